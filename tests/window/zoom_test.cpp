// The window's sizes: every control scales from the design, clicks at a size reach the keys they
// reach at 100 %, the Size submenu, the keys and the wheel choose the size, and it is stored.
#include "tests/window/window_fixture.h"

#include "window/hot_spot_table.h"
#include "window/skin_image.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

namespace {

// Design rectangles scaled by hand, which the window must reproduce.
TEST_F(WindowTest, ScalesEveryControlAndComesBackToTheDesignRectangles)
{
    m_window->WindowZoom().SetZoom(150);
    EXPECT_EQ(m_window->size(), QSize(366, 623));
    EXPECT_EQ(spot("im5")->geometry(), QRect(164, 440, 46, 33));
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
        EXPECT_EQ(spot(entry.name)->geometry(), entry.rect) << entry.name;
    }
    EXPECT_EQ(m_window->Display().lbDisplay->geometry(), QRect(41, 72, 174, 21));
    EXPECT_EQ(m_window->Display().lbDisplay->font().pixelSize(), 19);
}

TEST_F(WindowTest, KeepsTheMenuLayoutAtAnySize)
{
    clicks({"imG", "imChs"}); // the angle menu moves the X line up
    m_window->WindowZoom().SetZoom(300);
    EXPECT_EQ(m_window->Display().lbDisplay->y(), 162);
    EXPECT_EQ(m_window->Display().MenuLabels[0]->geometry(), QRect(66, 234, 93, 54));
    m_window->WindowZoom().SetZoom(100);
    EXPECT_EQ(m_window->Display().lbDisplay->y(), 54);
    EXPECT_EQ(m_window->Display().MenuLabels[0]->geometry(), QRect(22, 78, 31, 18));
}

struct KeyCentre
{
    const char* key; // the hot spot expected, "" for the bare skin
    QPoint at150;    // window pixels at 150 %
    QPoint at300;    // and at 300 %
};

void PrintTo(const KeyCentre& c, std::ostream* os)
{
    *os << (*c.key ? c.key : "the case") << " at (" << c.at150.x() << ", " << c.at150.y() << ") and ("
        << c.at300.x() << ", " << c.at300.y() << ")";
}

class ZoomClickTest : public WindowTest, public ::testing::WithParamInterface<KeyCentre>
{
  protected:
    // The hot spot that a press there reaches. The release goes far to the left of every key, so
    // that nothing is dispatched and no shift or close key acts.
    std::string PressedAt(QPoint at)
    {
        std::string pressed;
        std::vector<QMetaObject::Connection> spies;
        for (window::THotSpot* s : m_window->findChildren<window::THotSpot*>())
            spies.push_back(QObject::connect(s, &window::THotSpot::pressed,
                                             [&pressed, s] { pressed = s->objectName().toStdString(); }));
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(1, at.y()));
        for (const auto& spy : spies)
            QObject::disconnect(spy);
        return pressed;
    }
};

TEST_P(ZoomClickTest, ReachesTheKeyOfTheDesign)
{
    m_window->WindowZoom().SetZoom(150);
    EXPECT_EQ(PressedAt(GetParam().at150), GetParam().key) << "at 150 %";
    m_window->WindowZoom().SetZoom(300);
    EXPECT_EQ(PressedAt(GetParam().at300), GetParam().key) << "at 300 %";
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
        return std::string(*info.param.key ? info.param.key : "Case") + "At" +
               std::to_string(info.param.at300.x());
    });

TEST_F(WindowTest, KeysWorkAtTheLargestSize)
{
    m_window->WindowZoom().SetZoom(300);
    clicks({"im7", "imEnter", "im5", "imMul"});
    EXPECT_EQ(xLine(), "35.000000000");
}

TEST_F(WindowTest, SizeSubmenuChecksTheCurrentSizeAndChoosesOne)
{
    QStringList captions;
    for (const QAction* item : m_window->Menu().mnSize->actions())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{"100 %", "125 %", "150 %", "200 %", "250 %", "300 %"}));
    EXPECT_TRUE(m_window->Menu().mnSizes[0]->isChecked());
    m_window->Menu().mnSizes[4]->trigger();
    EXPECT_EQ(m_window->WindowZoom().Zoom(), 250);
    EXPECT_EQ(m_window->size(), QSize(610, 1038));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(m_window->Menu().mnSizes[i]->isChecked(), i == 4) << i;
}

TEST_F(WindowTest, CtrlPlusMinusAndZeroStepThroughTheSizes)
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
TEST_F(WindowTest, SizeKeysWorkWhenTheWindowHasTheKeyboardWithoutBeingActive)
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

TEST_F(WindowTest, CtrlWheelStepsThroughTheSizesAndAPlainWheelDoesNothing)
{
    EXPECT_EQ(Wheel(*m_window, 120, Qt::NoModifier), 100);
    EXPECT_EQ(Wheel(*m_window, 120, Qt::ControlModifier), 125);
    EXPECT_EQ(Wheel(*m_window, 240, Qt::ControlModifier), 200);
    EXPECT_EQ(Wheel(*m_window, 60, Qt::ControlModifier), 200) << "half a notch waits for the other half";
    EXPECT_EQ(Wheel(*m_window, 60, Qt::ControlModifier), 250);
    EXPECT_EQ(Wheel(*m_window, -120, Qt::ControlModifier), 200);
    EXPECT_EQ(Wheel(*m_window, -1200, Qt::ControlModifier), 100);
}

TEST_F(WindowTest, StoresTheSizeAndAStartComesBackAtIt)
{
    m_window->WindowZoom().SetZoom(200);
    m_window->Menu().Close1->trigger();
    const std::string stored = ReadBytes(settingsFile());
    EXPECT_NE(stored.find("\r\nZoom=200\r\n"), std::string::npos) << stored;

    window::TOrreryMain restarted(m_tone, settingsFile());
    EXPECT_EQ(restarted.WindowZoom().Zoom(), 200);
    EXPECT_EQ(restarted.size(), QSize(488, 830));
    EXPECT_EQ(restarted.HotSpot("im5")->geometry(), QRect(218, 586, 62, 44));
    EXPECT_TRUE(restarted.Menu().mnSizes[3]->isChecked());
}

TEST_F(WindowTest, AGrownWindowThatWouldBeOutOfReachComesBackOntoTheScreen)
{
    m_window->move(-5000, -5000);
    m_window->WindowZoom().SetZoom(150);
    const QRect screen = m_window->screen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(m_window->frameGeometry())) << m_window->x() << "," << m_window->y();
    EXPECT_GE(m_window->x(), screen.left());
    EXPECT_GE(m_window->y(), screen.top());
}

} // namespace
