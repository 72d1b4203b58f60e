// The window as a whole: dragging, the pop-up menu and its options, and the stored state.
#include "tests/window/window_fixture.h"

#include "window/skin_image.h"
#include "window/window_drag.h"

#include "about/frm_about.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <fstream>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST_F(WindowTest, DraggingTheBareSkinMovesTheWindowByThePointersMovement)
{
    QWidget* skin = m_window->imRoot;
    const QPoint start = m_window->pos();
    QTest::mousePress(skin, Qt::LeftButton, {}, QPoint(5, 120));
    EXPECT_EQ(m_window->Drag().DragOrigin(), QPoint(5, 120));
    QTest::mouseMove(skin, QPoint(35, 140));
    QTest::mouseRelease(skin, Qt::LeftButton, {}, QPoint(35, 140));
    EXPECT_EQ(m_window->pos(), start + QPoint(30, 20));
    EXPECT_EQ(m_window->Drag().DragOrigin(), QPoint(-1, -1));
}

// The second gesture starts and ends on the 5 key, which is 31 x 22 at 100 %. Its release at (25,
// 15) is still inside, so it counts as a click and types the digit, while the window must not
// follow the pointer.
TEST_F(WindowTest, PlainClickOnTheSkinOrDragFromAKeyLeavesTheWindowInPlace)
{
    const QPoint start = m_window->pos();
    QTest::mouseClick(m_window->imRoot, Qt::LeftButton, {}, QPoint(5, 120));
    window::THotSpot* five = spot("im5");
    QTest::mousePress(five, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(five, QPoint(25, 15));
    QTest::mouseRelease(five, Qt::LeftButton, {}, QPoint(25, 15));
    EXPECT_EQ(m_window->pos(), start);
    EXPECT_EQ(xLine(), "5_");
}

TEST_F(WindowTest, PopUpMenuHoldsItsItemsInOrder)
{
    QStringList names;
    QStringList captions;
    for (const QAction* action : m_window->Menu().PopupMenu1()->actions()) {
        names << action->objectName();
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(names, (QStringList{"mnSound", "mnShowOnDesktop", "mnStayOnTop", "mnSizeMenu", "mnLanguageMenu",
                                  "N1", "Copy1", "Paste1", "N3", "About1", "N2", "Close1"}));
    EXPECT_EQ(captions, (QStringList{"Sound", "Show On Desktop", "Stay On Top", "Size", "Language", "-",
                                     "Copy", "Paste", "-", "About", "-", "Close"}));
    EXPECT_TRUE(m_window->Menu().mnSound->isChecked());
    EXPECT_TRUE(m_window->Menu().mnStayOnTop->isChecked());
    EXPECT_EQ(m_window->Menu().Copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_EQ(m_window->Menu().Paste1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
}

TEST_F(WindowTest, SoundOffSilencesTheNextPressAndWritesNothing)
{
    m_window->Menu().mnSound->trigger();
    EXPECT_FALSE(m_window->Settings().Options().sound);
    EXPECT_FALSE(m_window->Menu().mnSound->isChecked());
    click("im5");
    EXPECT_FALSE(m_tone.waitFor(1, 100ms));
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

// The sound device is readied once the window shows, so that the first press clicks at once; with
// Sound off the program does not reach for it until Sound is switched on.
TEST_F(WindowTest, TheSoundDeviceIsReadiedAfterTheFirstFrameWhileSoundIsOn)
{
    // The first frame's signal reaches the window through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_tone.prepared() == 1; }, 2000));
    EXPECT_FALSE(m_tone.waitFor(1, 100ms)); // readied without a click

    m_window.reset();
    std::ofstream(settingsFile(), std::ios::binary) << "[OrreryMain]\r\nSound=0\r\n";
    m_window = std::make_unique<window::TOrreryMain>(m_tone, settingsFile());
    ASSERT_FALSE(m_window->Settings().Options().sound);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::qWait(300); // past the first frame
    EXPECT_EQ(m_tone.prepared(), 1);
    m_window->Menu().mnSound->trigger();
    EXPECT_TRUE(m_tone.waitForPrepared(2, 2s));
    EXPECT_FALSE(m_tone.waitFor(1, 100ms));
}

TEST_F(WindowTest, StayOnTopOffStoresAtOnceAndKeepsTheWindowShownInPlace)
{
    const QPoint at = m_window->pos();
    m_window->Menu().mnStayOnTop->trigger();
    EXPECT_FALSE(m_window->Settings().Options().stayOnTop);
    EXPECT_FALSE(m_window->Menu().mnStayOnTop->isChecked());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_window->pos(), at);
    EXPECT_FALSE(m_window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // The option's save runs on the settings' own thread.
    m_window->Settings().WaitForSaves();
    EXPECT_NE(ReadBytes(settingsFile()).find("StayOnTop=0"), std::string::npos);

    m_window->Menu().mnStayOnTop->trigger();
    EXPECT_TRUE(m_window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    m_window->Settings().WaitForSaves();
    EXPECT_NE(ReadBytes(settingsFile()).find("StayOnTop=1"), std::string::npos);
}

TEST_F(WindowTest, CloseItemStoresTheStateAndAStartRestoresIt)
{
    clicks({"im4", "imEnter", "im2", "imAdd"});
    m_window->move(500, 150);
    m_window->Menu().mnStayOnTop->trigger();
    m_window->Menu().Close1->trigger();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_NE(ReadBytes(settingsFile()).find("Orrery.Stack[0]=6"), std::string::npos);

    window::TOrreryMain restarted(m_tone, settingsFile());
    EXPECT_EQ(restarted.Display().lbDisplay->text(), "6.000000000");
    EXPECT_EQ(restarted.pos(), QPoint(500, 150));
    EXPECT_FALSE(restarted.Settings().Options().stayOnTop);
    EXPECT_FALSE(restarted.Menu().mnStayOnTop->isChecked());
    EXPECT_FALSE(restarted.IsShifted());
}

struct StoredPositionCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    const char* lines;
    QPoint expected; // on the offscreen platform's one 800 x 600 screen
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would print the raw bytes of the struct, pointers included.
void PrintTo(const StoredPositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredPosition : public WindowTest, public ::testing::WithParamInterface<StoredPositionCase>
{
};

// Whatever position the file holds, the window starts wholly on the screen.
TEST_P(StoredPosition, StartsWhollyOnTheScreen)
{
    // SetUp has already built a window without a file. It goes first, and the new one has to take
    // its position from the file in its constructor, because it is not shown before the checks.
    m_window.reset();
    // Binary mode keeps the line ends exactly as written on every platform.
    std::ofstream(settingsFile(), std::ios::binary) << "[OrreryMain]\r\n" << GetParam().lines;
    m_window = std::make_unique<window::TOrreryMain>(m_tone, settingsFile());
    const QRect available = m_window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(m_window->frameGeometry()))
        << "window at " << m_window->pos().x() << "," << m_window->pos().y();
    EXPECT_EQ(m_window->pos(), GetParam().expected);
}

// A window partly on the screen is pushed in by the least amount: Left=700 becomes 800 - 244 =
// 556, and Top=-300 becomes 0. One wholly outside goes to the design position (517, 169), and the
// good coordinate is dropped too, as with Left=100 in TopAtIntMax. Near the int limits the far
// edge does not fit an int: 2147483600 + 244 is past 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Window, StoredPosition,
    ::testing::Values(StoredPositionCase{"Inside", "Left=300\r\nTop=100\r\n", {300, 100}},
                      StoredPositionCase{"PartlyOffTheRight", "Left=700\r\nTop=100\r\n", {556, 100}},
                      StoredPositionCase{"PartlyOffTheTop", "Left=10\r\nTop=-300\r\n", {10, 0}},
                      StoredPositionCase{"TopAtIntMax", "Left=100\r\nTop=2147483647\r\n", {517, 169}},
                      StoredPositionCase{"LeftNearIntMax", "Left=2147483600\r\nTop=10\r\n", {517, 169}},
                      StoredPositionCase{
                          "BothAtIntMin", "Left=-2147483648\r\nTop=-2147483648\r\n", {517, 169}}),
    [](const auto& info) { return std::string(info.param.name); });

// The window of a start, shown as soon as it is placed, against the window built whole and then
// shown, from the same stored state.
struct ShownWhenPlacedCase
{
    const char* name;
    const char* lines; // the settings file's section; null: no file, a first start
};

void PrintTo(const ShownWhenPlacedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShownWhenPlaced : public WindowTest, public ::testing::WithParamInterface<ShownWhenPlacedCase>
{
  protected:
    std::filesystem::path stored(const char* name) const
    {
        const std::filesystem::path file = settingsFile().parent_path() / name;
        if (GetParam().lines) std::ofstream(file, std::ios::binary) << "[OrreryMain]\r\n" << GetParam().lines;
        return file;
    }
};

// Counts the paints that reach any widget, and the requests for one.
class PaintCounter : public QObject
{
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) ++paints;
        return false;
    }
};

// Every control in Tab's order: its name, whether it shows, where, what Tab and assistive
// technologies make of it.
std::vector<std::string> Controls(QWidget& window)
{
    std::vector<std::string> controls;
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
        controls.push_back(QStringLiteral("%1 shown=%2 at=%3,%4 %5x%6 focus=%7 name=%8 tip=%9")
                               .arg(w->objectName())
                               .arg(w->isVisible())
                               .arg(w->x())
                               .arg(w->y())
                               .arg(w->width())
                               .arg(w->height())
                               .arg(static_cast<int>(w->focusPolicy()))
                               .arg(w->accessibleName(), w->toolTip())
                               .toStdString());
    return controls;
}

// The window is the same, control for control and pixel for pixel, and none of it is painted
// before its building ends.
TEST_P(ShownWhenPlaced, IsTheWindowBuiltWholeThenShown)
{
    m_window.reset();
    window::TOrreryMain built(m_tone, stored("built.ini"));
    built.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&built));

    const std::filesystem::path earlyFile = stored("early.ini");
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    window::TOrreryMain early(m_tone, earlyFile, {QStringLiteral("Calculator")});
    qApp->removeEventFilter(&counter);
    EXPECT_TRUE(early.isVisible());
    EXPECT_EQ(counter.paints, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&early));

    EXPECT_EQ(early.windowTitle(), QStringLiteral("Calculator"));
    EXPECT_EQ(early.geometry(), built.geometry());
    EXPECT_EQ(early.mask(), built.mask());
    EXPECT_EQ(early.windowHandle()->flags(), built.windowHandle()->flags());
    EXPECT_EQ(early.WindowZoom().Zoom(), built.WindowZoom().Zoom());
    EXPECT_EQ(Controls(early), Controls(built));
    EXPECT_EQ(early.grab().toImage(), built.grab().toImage());
}

INSTANTIATE_TEST_SUITE_P(
    Window, ShownWhenPlaced,
    ::testing::Values(ShownWhenPlacedCase{"FirstStart", nullptr},
                      ShownWhenPlacedCase{"StoredSizeAndPlace", "Left=40\r\nTop=30\r\nZoom=125\r\n"},
                      ShownWhenPlacedCase{"NotOnTopAtTheDesignSize", "StayOnTop=0\r\nZoom=100\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, StartsAtTheDesignPositionInTheTwoLineLayout)
{
    EXPECT_EQ(m_window->pos(), QPoint(517, 169));
    EXPECT_EQ(m_window->size(), QSize(244, 415));
    EXPECT_EQ(m_window->Display().lbDisplay->geometry(), QRect(41, 72, 174, 21));
    EXPECT_EQ(m_window->Display().lbX->geometry(), QRect(24, 74, 17, 21));
    EXPECT_EQ(xLine(), "0.000000000");
    EXPECT_EQ(yLine(), "0.000000000");
    EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(std::filesystem::exists(settingsFile())); // nothing written until the first store
}

} // namespace

namespace {

// Start-up leaves the About box unmade, the first frame included; the first request makes it
// hidden and owned by the window, and every later one gets the same box.
TEST_F(WindowTest, AboutBoxIsMadeHiddenWhenFirstAskedFor)
{
    m_window.reset();
    m_window = std::make_unique<window::TOrreryMain>(m_tone, settingsFile());
    QSignalSpy firstFrame(m_window.get(), &window::TOrreryMain::FirstFrameShown);
    m_window->show();
    ASSERT_TRUE(firstFrame.wait());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->FrmAbout, nullptr);
    EXPECT_EQ(m_window->findChild<about::TFrmAbout*>(), nullptr);

    about::TFrmAbout& box = m_window->AboutBox();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.parent(), m_window.get());
    EXPECT_EQ(box.objectName(), QStringLiteral("FrmAbout"));
    EXPECT_EQ(&m_window->AboutBox(), &box);
    EXPECT_EQ(m_window->FrmAbout, &box);
}

// Start-up leaves the pop-up menu unmade too, the first frame included, and the window's shortcuts
// need none; the first right click makes the menu and opens it.
TEST_F(DesignSizeWindowTest, PopUpMenuIsMadeWhenItFirstOpensAndTheShortcutsNeedNone)
{
    m_window.reset();
    m_window = std::make_unique<window::TOrreryMain>(
        m_tone, settingsFile(), window::TOrreryMain::ShownWhenPlaced{QStringLiteral("Orrery")});
    QSignalSpy firstFrame(m_window.get(), &window::TOrreryMain::FirstFrameShown);
    ASSERT_TRUE(firstFrame.wait());
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(m_window.get());
    EXPECT_TRUE(m_window->findChildren<QMenu*>().isEmpty());
    EXPECT_EQ(m_window->Menu().Made(), nullptr);

    clicks({"im8", "imEnter"});
    QTest::keyClick(m_window.get(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("8.000000000"));
    QTest::keyClick(m_window.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(m_window->WindowZoom().Zoom(), 125);
    QTest::keyClick(m_window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(m_window->WindowZoom().Zoom(), 100);
    EXPECT_TRUE(m_window->findChildren<QMenu*>().isEmpty());

    window::THotSpot* five = spot("im5");
    QTest::mouseClick(five, Qt::RightButton, {}, five->rect().center());
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QMenu* menu = m_window->Menu().Made();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(menu->parent(), m_window.get());
    EXPECT_EQ(m_window->findChildren<QMenu*>().size(), 3); // with the Size and Language submenus
    EXPECT_EQ(m_window->Menu().PopupMenu1(), menu);
    menu->close();
}

} // namespace
