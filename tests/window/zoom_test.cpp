// The window's sizes: every control scales from the design, clicks at a size reach the keys they
// reach at 100 %, the Size submenu, the keys and the wheel choose the size, and it is stored.
#include "tests/window/window_fixture.h"

#include "window/hot_spot_table.h"
#include "window/skin_image.h"
#include "window/zoom_fit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <fstream>

namespace {

// Whether a press anywhere in the rectangle (window pixels) reaches the key.
bool AnswersOnAllOf(const window::THotSpot& key, const QRect& rect)
{
    const QRegion area = key.mask().translated(key.pos());
    return area.intersected(rect) == QRegion(rect);
}

// Design rectangles scaled by hand, which the window must reproduce.
TEST_F(DesignSizeWindowTest, ScalesEveryControlAndComesBackToTheDesignRectangles)
{
    m_window->WindowZoom().SetZoom(150);
    EXPECT_EQ(m_window->size(), QSize(366, 623));
    EXPECT_TRUE(AnswersOnAllOf(*spot("im5"), QRect(164, 440, 46, 33)));
    EXPECT_EQ(m_window->Display().lbDisplay->geometry(), QRect(62, 108, 261, 32));
    EXPECT_EQ(m_window->Display().imShift->geometry(), QRect(68, 66, 27, 15));
    EXPECT_EQ(m_window->Display().lbDisplay->font().pixelSize(), 29);
    EXPECT_EQ(m_window->imRoot->size(), QSize(366, 623));
    const QImage shot = m_window->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(366, 623) * m_window->devicePixelRatioF());
    EXPECT_EQ(shot.pixelColor(QPoint(300, 69) * m_window->devicePixelRatioF()), QColor(107, 131, 107));

    m_window->WindowZoom().SetZoom(100);
    EXPECT_EQ(m_window->size(), QSize(244, 415));
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (entry.role == window::HotSpotRole::PaintedOnly) continue;
        EXPECT_TRUE(AnswersOnAllOf(*spot(entry.name), entry.rect)) << entry.name;
    }
    EXPECT_EQ(m_window->Display().lbDisplay->geometry(), QRect(41, 72, 174, 21));
    EXPECT_EQ(m_window->Display().lbDisplay->font().pixelSize(), 19);
}

TEST_F(DesignSizeWindowTest, KeepsTheMenuLayoutAtAnySize)
{
    clicks({"imG", "imChs"}); // the angle menu moves the X line up
    m_window->WindowZoom().SetZoom(300);
    EXPECT_EQ(m_window->Display().lbDisplay->y(), 162);
    EXPECT_EQ(m_window->Display().MenuLabels[0]->geometry(), QRect(66, 234, 93, 54));
    m_window->WindowZoom().SetZoom(100);
    EXPECT_EQ(m_window->Display().lbDisplay->y(), 54);
    EXPECT_EQ(m_window->Display().MenuLabels[0]->geometry(), QRect(22, 78, 31, 18));
}

// The 5 key is (109, 293, 31, 22) in the design, so its centre is (124.5, 304). That gives about
// (187, 456) at 150 % and (373, 912) at 300 %.
struct KeyCentre
{
    const char* key; // the hot spot expected, "" for the bare skin
    QPoint at150;    // window pixels at 150 %
    QPoint at300;    // and at 300 %
};

// An empty key is printed as "the case", so that a failure on the bare skin is readable.
void PrintTo(const KeyCentre& c, std::ostream* os)
{
    *os << (*c.key ? c.key : "the case") << " at (" << c.at150.x() << ", " << c.at150.y() << ") and ("
        << c.at300.x() << ", " << c.at300.y() << ")";
}

class ZoomClickTest : public DesignSizeWindowTest, public ::testing::WithParamInterface<KeyCentre>
{
};

TEST_P(ZoomClickTest, ReachesTheKeyOfTheDesign)
{
    m_window->WindowZoom().SetZoom(150);
    EXPECT_EQ(pressedAt(GetParam().at150), GetParam().key) << "at 150 %";
    m_window->WindowZoom().SetZoom(300);
    EXPECT_EQ(pressedAt(GetParam().at300), GetParam().key) << "at 300 %";
}

// The centres of the design's hot spots times 1.5 and 3, and a few points near their edges.
INSTANTIATE_TEST_SUITE_P(
    Zoom, ZoomClickTest,
    ::testing::Values(KeyCentre{"imSum", {50, 235}, {100, 470}}, KeyCentre{"imXEQ", {326, 235}, {652, 471}},
                      KeyCentre{"imSTO", {47, 289}, {94, 579}}, KeyCentre{"imTan", {322, 291}, {643, 582}},
                      KeyCentre{"imEnter", {77, 346}, {154, 691}},
                      KeyCentre{"imBack", {325, 346}, {651, 693}}, KeyCentre{"im7", {119, 399}, {238, 798}},
                      KeyCentre{"imDiv", {316, 400}, {631, 801}}, KeyCentre{"im5", {187, 456}, {373, 912}},
                      KeyCentre{"imG", {49, 510}, {97, 1020}}, KeyCentre{"im2", {184, 510}, {369, 1020}},
                      KeyCentre{"imSub", {321, 508}, {642, 1015}},
                      KeyCentre{"imClose", {55, 561}, {109, 1122}}, KeyCentre{"im0", {121, 564}, {243, 1128}},
                      KeyCentre{"imPt", {187, 565}, {375, 1131}}, KeyCentre{"imAdd", {320, 561}, {640, 1122}},
                      KeyCentre{"im8", {163, 385}, {325, 769}}, // just inside 8's upper left corner
                      KeyCentre{"", {153, 395}, {300, 790}}),   // between 7 and 8: the case
    [](const auto& info) {
        // Test names need to be unique and free of punctuation. The x at 300 % tells the two
        // points on 8 apart: im8At325 is the corner one, and the bare skin gives CaseAt300.
        return std::string(*info.param.key ? info.param.key : "Case") + "At" +
               std::to_string(info.param.at300.x());
    });

TEST_F(DesignSizeWindowTest, KeysWorkAtTheLargestSize)
{
    m_window->WindowZoom().SetZoom(300);
    clicks({"im7", "imEnter", "im5", "imMul"});
    EXPECT_EQ(xLine(), "35.000000000");
}

TEST_F(DesignSizeWindowTest, SizeSubmenuChecksTheCurrentSizeAndChoosesOne)
{
    QStringList captions;
    for (const QAction* item : m_window->Menu().mnSize()->actions())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{"100 %", "125 %", "150 %", "200 %", "250 %", "300 %"}));
    EXPECT_TRUE(m_window->Menu().mnSizes[0]->isChecked());
    m_window->Menu().mnSizes[4]->trigger();
    EXPECT_EQ(m_window->WindowZoom().Zoom(), 250);
    EXPECT_EQ(m_window->size(), QSize(610, 1038));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(m_window->Menu().mnSizes[i]->isChecked(), i == 4) << i;
}

TEST_F(DesignSizeWindowTest, CtrlPlusMinusAndZeroStepThroughTheSizes)
{
    const auto key = [this](int code, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(m_window.get(), static_cast<Qt::Key>(code), modifiers);
        return m_window->WindowZoom().Zoom();
    };
    EXPECT_EQ(key(Qt::Key_Minus), 100) << "the smallest size stays";
    EXPECT_EQ(key(Qt::Key_Plus), 125);
    EXPECT_EQ(key(Qt::Key_Equal), 150) << "Ctrl+= is Ctrl+plus without Shift";
    EXPECT_EQ(key(Qt::Key_Plus), 200);
    EXPECT_EQ(key(Qt::Key_Plus), 250);
    EXPECT_EQ(key(Qt::Key_Plus), 300);
    EXPECT_EQ(key(Qt::Key_Plus), 300) << "the largest size stays";
    EXPECT_EQ(key(Qt::Key_Minus), 250);
    EXPECT_EQ(key(Qt::Key_0), 100);
    EXPECT_TRUE(m_window->Menu().mnSizes[0]->isChecked());
    EXPECT_EQ(xLine(), "0.000000000") << "the keys typed no digit and no operation";
}

// Under an X server without a window manager the window has the keyboard without being active and
// the keys arrive as key events: the same sizes, also from the keypad and with Shift for plus.
TEST_F(DesignSizeWindowTest, SizeKeysWorkWhenTheWindowHasTheKeyboardWithoutBeingActive)
{
    QApplication::setActiveWindow(nullptr);
    const auto send = [this](int code, Qt::KeyboardModifiers modifiers, const char* text) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, QString::fromLatin1(text));
        QApplication::sendEvent(m_window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, QString::fromLatin1(text));
        QApplication::sendEvent(m_window.get(), &release);
        return m_window->WindowZoom().Zoom();
    };
    EXPECT_EQ(send(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+"), 125);
    EXPECT_EQ(send(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+"), 150);
    EXPECT_EQ(send(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "-"), 125);
    EXPECT_EQ(send(Qt::Key_0, Qt::ControlModifier, "0"), 100);
    EXPECT_EQ(xLine(), "0.000000000");
    EXPECT_FALSE(spot("imAdd")->IsPressed());
    EXPECT_FALSE(spot("imSub")->IsPressed());
}

int Wheel(window::TOrreryMain& w, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(120, 300);
    QWheelEvent wheel(at, w.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &wheel);
    return w.WindowZoom().Zoom();
}

TEST_F(DesignSizeWindowTest, CtrlWheelStepsThroughTheSizesAndAPlainWheelDoesNothing)
{
    EXPECT_EQ(Wheel(*m_window, 120, Qt::NoModifier), 100);
    EXPECT_EQ(Wheel(*m_window, 120, Qt::ControlModifier), 125);
    EXPECT_EQ(Wheel(*m_window, 240, Qt::ControlModifier), 200);
    EXPECT_EQ(Wheel(*m_window, 60, Qt::ControlModifier), 200) << "half a notch waits for the other half";
    EXPECT_EQ(Wheel(*m_window, 60, Qt::ControlModifier), 250);
    EXPECT_EQ(Wheel(*m_window, -120, Qt::ControlModifier), 200);
    EXPECT_EQ(Wheel(*m_window, -1200, Qt::ControlModifier), 100);
}

TEST_F(DesignSizeWindowTest, StoresTheSizeAndAStartComesBackAtIt)
{
    m_window->WindowZoom().SetZoom(200);
    m_window->Menu().Close1->trigger();
    const std::string stored = ReadBytes(settingsFile());
    EXPECT_NE(stored.find("\r\nZoom=200\r\n"), std::string::npos) << stored;

    window::TOrreryMain restarted(m_tone, settingsFile());
    EXPECT_EQ(restarted.WindowZoom().Zoom(), 200);
    EXPECT_EQ(restarted.size(), QSize(488, 830));
    EXPECT_TRUE(AnswersOnAllOf(*restarted.HotSpot("im5"), QRect(218, 586, 62, 44)));
    EXPECT_TRUE(restarted.Menu().mnSizes[3]->isChecked());
}

// The stored Zoom of the file as the window saves it now.
std::string SavedZoom(window::TOrreryMain& w, const std::filesystem::path& file)
{
    w.Settings().SaveSettings();
    const std::string stored = ReadBytes(file);
    const std::size_t at = stored.find("\r\nZoom=");
    return at == std::string::npos ? "none" : stored.substr(at + 7, stored.find("\r\n", at + 2) - at - 7);
}

// A window started from a settings file that holds only a position and a size.
std::unique_ptr<window::TOrreryMain> StartedAt(RecordingTone& tone, const std::filesystem::path& file,
                                               const char* stored)
{
    std::ofstream(file, std::ios::binary) << "[OrreryMain]\r\n" << stored;
    return std::make_unique<window::TOrreryMain>(tone, file);
}

// The square screen holds 200 % at most (250 % is 1038 pixels high). The size chosen on a larger
// screen is what the file keeps while the window shows what fits; a step from the size shown makes
// a new choice, and a step that changes nothing keeps the old one.
TEST_F(WindowTest, AStoredSizeTheScreenCannotHoldIsShownFittedAndStaysChosen)
{
    m_window.reset();
    m_window = StartedAt(m_tone, settingsFile(), "Left=1700\r\nTop=50\r\nZoom=300\r\n");
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QApplication::setActiveWindow(m_window.get());
    ASSERT_EQ(m_window->pos(), QPoint(1700, 50));

    EXPECT_EQ(m_window->WindowZoom().Zoom(), 200);
    EXPECT_EQ(m_window->size(), QSize(488, 830));
    EXPECT_TRUE(m_window->Menu().mnSizes[3]->isChecked());
    EXPECT_EQ(SavedZoom(*m_window, settingsFile()), "300");

    QTest::keyClick(m_window.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(m_window->WindowZoom().Zoom(), 200) << "the screen holds nothing larger";
    EXPECT_EQ(SavedZoom(*m_window, settingsFile()), "300");

    QTest::keyClick(m_window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(m_window->WindowZoom().Zoom(), 150);
    EXPECT_EQ(m_window->size(), QSize(366, 623));
    EXPECT_EQ(SavedZoom(*m_window, settingsFile()), "150");

    m_window->move(100, 100); // back on the tall screen, which holds every size
    QTest::keyClick(m_window.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(SavedZoom(*m_window, settingsFile()), "200");
}

// Picking a size in the menu makes it the chosen one, also the size already shown.
TEST_F(WindowTest, PickingTheSizeShownMakesItTheChosenOne)
{
    m_window.reset();
    m_window = StartedAt(m_tone, settingsFile(), "Left=1700\r\nTop=50\r\nZoom=300\r\n");
    ASSERT_EQ(m_window->WindowZoom().Zoom(), 200);
    m_window->Menu().mnSizes[3]->trigger();
    EXPECT_EQ(m_window->WindowZoom().Zoom(), 200);
    EXPECT_EQ(SavedZoom(*m_window, settingsFile()), "200");
}

TEST_F(DesignSizeWindowTest, AGrownWindowThatWouldBeOutOfReachComesBackOntoTheScreen)
{
    m_window->move(-5000, -5000);
    m_window->WindowZoom().SetZoom(150);
    const QRect screen = m_window->screen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(m_window->frameGeometry())) << m_window->x() << "," << m_window->y();
    EXPECT_GE(m_window->x(), screen.left());
    EXPECT_GE(m_window->y(), screen.top());
}

struct FitCase
{
    const char* name;
    int wanted;
    QSize available;
    int expected;
};

class LargestZoomThatFitsTest : public ::testing::TestWithParam<FitCase>
{
};

// The window's sizes at 100 % to 300 %: 244 x 415, 305 x 519, 366 x 623, 488 x 830, 610 x 1038 and
// 732 x 1245.
TEST_P(LargestZoomThatFitsTest, ChoosesTheLargestOfferedSizeUpToTheWantedOneThatFits)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(window::LargestZoomThatFits(c.wanted, QRect(QPoint(40, 30), c.available)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, LargestZoomThatFitsTest,
    ::testing::Values(FitCase{"LargestOnATallScreen", 300, {2560, 1400}, 300},
                      FitCase{"ThreeHundredOnAThousandPixelScreen", 300, {1920, 1000}, 200},
                      FitCase{"TwoHundredFiftyOnAThousandPixelScreen", 250, {1920, 1000}, 200},
                      FitCase{"ExactlyTheWindowsSize", 150, {366, 623}, 150},
                      FitCase{"OnePixelTooNarrow", 150, {365, 623}, 125},
                      FitCase{"OnePixelTooShort", 150, {366, 622}, 125},
                      FitCase{"SmallerThanWantedStays", 125, {2560, 1440}, 125},
                      FitCase{"NothingFitsGivesTheSmallest", 200, {640, 400}, 100},
                      FitCase{"NoScreenLimitsNothing", 300, {0, 0}, 300}),
    [](const auto& info) { return std::string(info.param.name); });

struct FirstStartCase
{
    int availableHeight;
    int expected;
};

class FirstStartZoomTest : public ::testing::TestWithParam<FirstStartCase>
{
};

TEST_P(FirstStartZoomTest, TakesTheLargestSizeWithinFortyFivePercentOfTheHeight)
{
    EXPECT_EQ(window::FirstStartZoom(QRect(0, 0, 3840, GetParam().availableHeight)), GetParam().expected);
}

// 415 pixels is 45 % of 922, 519 of 1153.3, 623 of 1384.4, 830 of 1844.4, 1038 of 2306.7 and
// 1245 of 2766.7.
INSTANTIATE_TEST_SUITE_P(
    Zoom, FirstStartZoomTest,
    ::testing::Values(FirstStartCase{600, 100}, FirstStartCase{1000, 100}, FirstStartCase{1153, 100},
                      FirstStartCase{1154, 125}, FirstStartCase{1440, 150}, FirstStartCase{1600, 150},
                      FirstStartCase{2160, 200}, FirstStartCase{2400, 250}, FirstStartCase{2880, 300}),
    [](const auto& info) { return "Height" + std::to_string(info.param.availableHeight); });

struct ResizeCase
{
    const char* name;
    QPoint at;     // where the window is before the change
    int from, to;  // the size before, and the one asked for
    QPoint placed; // where it is after the change
    int zoom;      // the size it took
};

void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResizeTest : public DesignSizeWindowTest, public ::testing::WithParamInterface<ResizeCase>
{
};

// On the test screens: 1600 x 1400 at (0, 0) and 1000 x 1000 at (1600, 0).
TEST_P(ResizeTest, LeavesAllOfTheWindowOnItsScreenAndItsCornerWhereThatAllows)
{
    const ResizeCase& c = GetParam();
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the suite runs on its two offscreen screens";
    m_window->WindowZoom().SetZoom(c.from);
    ASSERT_EQ(m_window->WindowZoom().Zoom(), c.from);
    m_window->move(c.at);
    m_window->WindowZoom().SetZoom(c.to);
    EXPECT_EQ(m_window->WindowZoom().Zoom(), c.zoom);
    EXPECT_EQ(m_window->pos(), c.placed);
    const QRect screen = QGuiApplication::screenAt(QRect(c.at, QSize(1, 1)).center())->availableGeometry();
    EXPECT_TRUE(screen.contains(m_window->geometry()))
        << m_window->x() << "," << m_window->y() << " " << m_window->width() << "x" << m_window->height();
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, ResizeTest,
    ::testing::Values(
        ResizeCase{"GrowsInPlaceWhereItFits", {100, 100}, 100, 300, {100, 100}, 300},
        ResizeCase{"GrowsBackFromTheLowerRight", {1300, 900}, 100, 200, {1112, 570}, 200},
        ResizeCase{"ShrinksInPlace", {0, 0}, 300, 100, {0, 0}, 100},
        ResizeCase{"StopsAtTheLargestSizeTheSmallerScreenHolds", {1700, 50}, 100, 300, {1700, 50}, 200},
        ResizeCase{"MovesUpOnTheSmallerScreen", {2300, 500}, 100, 250, {2112, 170}, 200},
        ResizeCase{"ShrinkingBringsAStrayWindowBack", {1500, 1300}, 150, 125, {1295, 881}, 125}),
    [](const auto& info) { return std::string(info.param.name); });

// The Size submenu greys out the sizes that the window's screen cannot hold, as the screen is when
// it opens.
TEST_F(DesignSizeWindowTest, SizeSubmenuOffersOnlyTheSizesTheScreenHolds)
{
    const auto offered = [this](QPoint at) {
        m_window->move(at);
        QMenu* sizes = m_window->Menu().mnSize();
        sizes->popup(at);
        std::vector<bool> enabled;
        for (const QAction* item : m_window->Menu().mnSizes)
            enabled.push_back(item->isEnabled());
        sizes->hide();
        return enabled;
    };
    EXPECT_EQ(offered({1700, 50}), (std::vector<bool>{true, true, true, true, false, false}))
        << "1000 x 1000";
    EXPECT_EQ(offered({100, 100}), std::vector<bool>(6, true)) << "1600 x 1400";
}

// A first start on the 1400-pixel screen: 150 % is 623 pixels, 44.5 % of it; 200 % would be 59 %.
TEST_F(WindowTest, AFirstStartTakesTheLargestSizeWithinFortyFivePercentOfTheScreen)
{
    EXPECT_EQ(m_window->WindowZoom().Zoom(), 150);
    EXPECT_EQ(m_window->size(), QSize(366, 623));
    EXPECT_TRUE(m_window->Menu().mnSizes[2]->isChecked());
}

TEST_F(WindowTest, AStoredSizeIsKeptAndAFileWithoutOneStartsAsAFirstStartDoes)
{
    m_window.reset();
    std::ofstream(settingsFile(), std::ios::binary) << "[OrreryMain]\r\nLeft=40\r\nTop=30\r\n";
    window::TOrreryMain withoutSize(m_tone, settingsFile());
    EXPECT_EQ(withoutSize.WindowZoom().Zoom(), 150);
    std::ofstream(settingsFile(), std::ios::binary) << "[OrreryMain]\r\nLeft=40\r\nTop=30\r\nZoom=125\r\n";
    window::TOrreryMain withSize(m_tone, settingsFile());
    EXPECT_EQ(withSize.WindowZoom().Zoom(), 125);
    EXPECT_EQ(withSize.pos(), QPoint(40, 30));
}

} // namespace
