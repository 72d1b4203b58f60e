// Presses and releases on the key hot spots and the display's controls: feedback, click, dispatch.
#include "tests/window/window_fixture.h"

#include "window/skin_image.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Sends mouse events to keys and labels and reads the outcome from the display lines, the shift
// flags, the recorded tones and grabbed pictures. A press changes the key's picture and sounds the
// click; the release is what hands the key's code to the calculator, so the display is read after
// it. The shift and an open menu are state left by earlier clicks that decides what the next key
// or label does. Tests that count tones wait for the recorder between clicks, because presses
// close together share one click.
TEST_F(WindowTest, PressShowsTheKeyPushedInAndReleaseRestoresTheSkin)
{
    window::THotSpot* five = spot("im5");
    // Taken before the press, as the reference for both the pushed-in picture and the restored
    // one.
    const QImage skin = shotOf(five);
    QTest::mousePress(five, Qt::LeftButton, {}, five->rect().center());
    EXPECT_TRUE(five->IsPressed());
    EXPECT_NE(shotOf(five), skin);
    EXPECT_EQ(xLine(), "0.000000000"); // nothing is dispatched on the press
    // One click is two recorded tones, so waiting for 2 means waiting for one whole click.
    ASSERT_TRUE(m_tone.waitFor(2, 2s));
    EXPECT_EQ(m_tone.played(), (std::vector<std::pair<int, int>>{{600, 1}, {800, 2}}));
    QTest::mouseRelease(five, Qt::LeftButton, {}, five->rect().center());
    EXPECT_FALSE(five->IsPressed());
    EXPECT_EQ(shotOf(five), skin);
    EXPECT_EQ(xLine(), "5_");
}

struct ReleaseCase
{
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    const char* name;
    QPoint offset; // from the key's top-left corner; the key is 31 x 22
    bool dispatches;
};

void PrintTo(const ReleaseCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReleaseRuleTest : public WindowTest, public ::testing::WithParamInterface<ReleaseCase>
{
};

// Only the side of the release matters, not whether it is on the key: x = 40 lies past the 31
// pixel width and still enters the 5, while x = -4 drops it. The key springs back in either case.
TEST_P(ReleaseRuleTest, DispatchesUnlessReleasedToTheLeft)
{
    window::THotSpot* five = spot("im5");
    QTest::mousePress(five, Qt::LeftButton, {}, five->rect().center());
    QTest::mouseRelease(five, Qt::LeftButton, {}, GetParam().offset);
    EXPECT_FALSE(five->IsPressed());
    EXPECT_EQ(xLine(), GetParam().dispatches ? "5_" : "0.000000000");
}

INSTANTIATE_TEST_SUITE_P(HotSpot, ReleaseRuleTest,
                         ::testing::Values(ReleaseCase{"Inside", {15, 10}, true},
                                           ReleaseCase{"LeftOfTheKey", {-4, 10}, false},
                                           ReleaseCase{"RightOfTheKey", {40, 10}, true},
                                           ReleaseCase{"AboveTheKey", {15, -6}, true},
                                           ReleaseCase{"BelowTheKey", {15, 30}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a key, the shift key, EXIT and a menu label alike: no press, no click, no dispatch.
TEST_F(WindowTest, RightButtonOnlyOpensThePopUp)
{
    // Leaves a menu open, 2 in Y and an unfinished 3 in X, so that a stray dispatch from the
    // controls below has something to disturb.
    clicks({"imG", "imEex", "im2", "imEnter", "im3"});
    ASSERT_TRUE(m_tone.waitFor(2, 2s));
    QTest::qWait(300); // the clicks above have all sounded
    // The clicks above may have merged, so their number is not fixed; the test compares with this
    // count instead of a constant.
    const std::size_t tones = m_tone.played().size();
    const auto rightClick = [this](QWidget* control) {
        const std::string name = control->objectName().toStdString();
        QTest::mousePress(control, Qt::RightButton, {}, control->rect().center());
        // The cast gives null for a menu label, which has no pressed state to check.
        if (auto* key = qobject_cast<window::THotSpot*>(control)) {
            EXPECT_FALSE(key->IsPressed()) << name;
        }
        QTest::mouseRelease(control, Qt::RightButton, {}, control->rect().center());
        // Polls, as the pop-up may open only once events are processed. It is closed again so that
        // the next control is tried without a pop-up in front.
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(m_window->Menu().PopupMenu1()));
        m_window->Menu().PopupMenu1()->close();
        EXPECT_EQ(xLine(), "3_") << name;
        EXPECT_FALSE(m_window->IsShifted()) << name;
    };
    for (const char* name : {"imAdd", "im5", "imG", "imClose", "imSum"})
        rightClick(spot(name));
    rightClick(label("lbMenu1"));
    EXPECT_TRUE(label("lbMenu1")->isVisible()); // the menu stays open
    // Gives a wrongly started click time to be recorded before the count is compared.
    QTest::qWait(300);
    EXPECT_EQ(m_tone.played().size(), tones);
    // 2 + 3 = 5 shows that the stack and the open entry came through all the right clicks.
    click("imAdd");
    EXPECT_EQ(xLine(), "5.000000000");
}

TEST_F(WindowTest, ShiftKeyTogglesTheShiftAndDispatchesNothing)
{
    click("im5");
    // Lets the click of the 5 finish, so that the shift key's click is recorded as two more tones,
    // 4 in all.
    ASSERT_TRUE(m_tone.waitFor(2, 2s));
    click("imG");
    EXPECT_TRUE(m_window->IsShifted());
    EXPECT_TRUE(m_window->Display().imShift->isVisible());
    EXPECT_EQ(xLine(), "5_");
    EXPECT_TRUE(m_tone.waitFor(4, 2s)); // the shift key clicks like any key
    click("imG");
    EXPECT_FALSE(m_window->IsShifted());
    EXPECT_FALSE(m_window->Display().imShift->isVisible());
}

TEST_F(WindowTest, MenuLabelDispatchesItsCodeWithoutPictureOrClick)
{
    click("imG");
    ASSERT_TRUE(m_tone.waitFor(2, 2s)); // presses closer together than one click merge into it
    click("imChs");                     // the angle menu
    // MenuLabels counts from 0, so index 1 is slot 2 and index 3 is slot 4.
    ASSERT_TRUE(m_window->Display().MenuLabels[1]->isVisible());
    EXPECT_EQ(m_window->Display().MenuLabels[1]->text(), "RAD");
    EXPECT_FALSE(m_window->Display().MenuLabels[3]->isVisible()); // slot 4 is empty
    // The menu takes the place of the Y line, and the X line moves up from 72 to 54 until the menu
    // is left.
    EXPECT_FALSE(m_window->Display().lbYDisplay->isVisible());
    EXPECT_EQ(m_window->Display().lbDisplay->y(), 54);
    EXPECT_EQ(m_window->Display().lbX->y(), 56);
    ASSERT_TRUE(m_tone.waitFor(4, 2s));

    clickLabel(m_window->Display().MenuLabels[5]); // "POLAR" has no function
    EXPECT_TRUE(m_window->Display().MenuLabels[5]->isVisible());
    clickLabel(m_window->Display().MenuLabels[1]);
    EXPECT_EQ(m_window->Display().lbTrig->text(), "rad");
    EXPECT_FALSE(m_window->Display().MenuLabels[1]->isVisible());
    EXPECT_TRUE(m_window->Display().lbYDisplay->isVisible());
    EXPECT_EQ(m_window->Display().lbDisplay->y(), 72);
    // Leaves time for a stray click from the labels to show up in the count.
    QTest::qWait(50);
    EXPECT_EQ(m_tone.played().size(), 4u); // two key clicks, none for the labels
}

// With the menu open, the key does what a click on the label of its slot does: imInv stands for
// MenuLabels[1].
TEST_F(WindowTest, TopRowKeyCarriesTheMenuCodeWhileTheMenuIsShown)
{
    clicks({"imG", "imChs", "imInv"}); // slot 2 of the angle menu: RAD
    EXPECT_EQ(m_window->Display().lbTrig->text(), "rad");
    EXPECT_EQ(spot("imInv")->Tag, 104); // back to 1/x once the menu is left
}

TEST_F(WindowTest, AngleAnnunciatorReachesTheFShiftInDegrees)
{
    window::TDisplayLabel* trig = m_window->Display().lbTrig;
    ASSERT_TRUE(trig->text().isEmpty()); // degrees
    // In degrees the label has no text, yet it must stay wide enough for its longest one to give
    // the mouse something to hit.
    EXPECT_GE(trig->width(), QFontMetrics(trig->font()).horizontalAdvance("GRAD"));
    EXPECT_TRUE(trig->toolTip().contains("f shift"));
    // ENTER finishes the entry, so f 0 works on X = 3 and gives 3! = 6.
    clicks({"im3", "imEnter"});
    clickLabel(trig);
    EXPECT_TRUE(m_window->Keypad().IsFShifted());
    click("im0"); // f 0: factorial
    EXPECT_EQ(xLine(), "6.000000000");
}

TEST_F(WindowTest, ExitLeavesTheMenuAndShiftedExitStoresAndCloses)
{
    clicks({"imG", "imEex"});
    ASSERT_TRUE(m_window->Display().MenuLabels[0]->isVisible());
    click("imClose");
    EXPECT_FALSE(m_window->Display().MenuLabels[0]->isVisible());
    EXPECT_TRUE(m_window->isVisible());
    // Leaving a menu stores nothing. As no file exists yet, finding one at the end proves that the
    // shifted key wrote it.
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));

    clicks({"im4", "imG", "imClose"});
    EXPECT_FALSE(m_window->isVisible());
    ASSERT_TRUE(std::filesystem::exists(settingsFile()));
}

struct AccessibleCase
{
    // Names the hot spot to look up and also the test, so a key can appear only once in the list.
    const char* spot;
    const char* name;
    const char* descriptionPart;
};

void PrintTo(const AccessibleCase& row, std::ostream* out)
{
    *out << row.spot;
}

class AccessibleTest : public WindowTest, public ::testing::WithParamInterface<AccessibleCase>
{
};

// The name must match exactly, the description only in part. The expected strings hold characters
// beyond ASCII, hence the conversion from UTF-8.
TEST_P(AccessibleTest, NamesTheKeyAndItsShiftedFunctions)
{
    window::THotSpot* key = spot(GetParam().spot);
    EXPECT_EQ(key->accessibleName().toStdString(), GetParam().name);
    EXPECT_TRUE(key->accessibleDescription().contains(QString::fromUtf8(GetParam().descriptionPart)))
        << key->accessibleDescription().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    HotSpot, AccessibleTest,
    ::testing::Values(AccessibleCase{"imSin", "SIN", "g: ASIN"}, AccessibleCase{"imSTO", "STO", "f: FP"},
                      AccessibleCase{"im0", "0", "f: x!"}, AccessibleCase{"imSqrt", "\u221Ax", "g: x\u00B2"},
                      AccessibleCase{"im9", "9", "g: GRAD"}, AccessibleCase{"imSum", "y\u02E3", "g: %"},
                      AccessibleCase{"imG", "shift", "g shift"}),
    [](const auto& info) { return std::string(info.param.spot); });

// Looks for three phrases instead of the whole tip, so the wording around them can change freely.
TEST_F(WindowTest, ExitKeyTellsWhatItDoes)
{
    const QString tip = spot("imClose")->toolTip();
    EXPECT_TRUE(tip.contains("leaves a soft menu")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Escape")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("g: OFF stores the calculator's state and closes it")) << tip.toStdString();
}

} // namespace
