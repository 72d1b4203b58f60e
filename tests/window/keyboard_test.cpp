// The PC keyboard: key-down shows the key pressed, the character performs it, key-up restores it.
#include "tests/window/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

struct KeyCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Empty for keys that type no character, such as Insert and Delete.
    const char* text;
    const char* animated; // the hot spot shown pressed while the key is down, or nullptr
    const char* xLine;    // after the keystroke, from X = 0
};

// Prints the row's name in GoogleTest's messages in place of its raw bytes.
void PrintTo(const KeyCase& row, std::ostream* out)
{
    *out << row.name;
}

class KeyboardTest : public WindowTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyboardTest, AnimatesFromTheKeyAndPerformsTheCharacterOnce)
{
    const KeyCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    QTest::sendKeyEvent(QTest::Press, m_window.get(), c.key, text, c.modifiers);
    // Every hot spot is asked, not just the expected one, so a keystroke that presses a second key
    // fails as well.
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (entry.role == window::HotSpotRole::PaintedOnly) continue;
        // The null check has to come first: comparing a std::string with a null pointer is
        // undefined.
        const bool expected = c.animated && std::string(entry.name) == c.animated;
        EXPECT_EQ(spot(entry.name)->IsPressed(), expected) << entry.name;
    }
    // Read while the key is still down: the character acts on the press, and the same text is
    // expected after the release.
    EXPECT_EQ(xLine(), c.xLine);
    // The wait is long where the tone must come and short where it must not, because a silent row
    // waits its whole time. The seven rows without animation take about 0.7 s that way instead of
    // 14 s.
    EXPECT_EQ(m_tone.waitFor(2, c.animated ? 2000ms : 100ms), c.animated != nullptr);
    QTest::sendKeyEvent(QTest::Release, m_window.get(), c.key, text, c.modifiers);
    if (c.animated) {
        EXPECT_FALSE(spot(c.animated)->IsPressed());
    }
    EXPECT_EQ(xLine(), c.xLine); // the release performs nothing
}

// The pairs of rows show what decides. Key_Period enters the point with and without the keypad
// modifier, but only the keypad's presses the key; Key_A acts as 1 in lower case and does nothing
// with Shift.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyboardTest,
    ::testing::Values(
        KeyCase{"MainRowDigit", Qt::Key_5, Qt::NoModifier, "5", "im5", "5_"},
        KeyCase{"KeypadDigit", Qt::Key_7, Qt::KeypadModifier, "7", "im7", "7_"},
        KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, "\r", "imEnter", "0.000000000"},
        KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "imEnter", "0.000000000"},
        KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", "imBack", "0.000000000"},
        KeyCase{"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, "+", "imAdd", "0.000000000"},
        KeyCase{"KeypadDecimal", Qt::Key_Period, Qt::KeypadModifier, ".", "imPt", "."},
        KeyCase{"MainRowPointIsNotAnimated", Qt::Key_Period, Qt::NoModifier, ".", nullptr, "."},
        KeyCase{"CommaEntersTheSeparator", Qt::Key_Comma, Qt::NoModifier, ",", nullptr, "."},
        KeyCase{"LetterActsAsADigit", Qt::Key_A, Qt::NoModifier, "a", nullptr, "1_"},
        KeyCase{"LetterEIsTheExponent", Qt::Key_E, Qt::NoModifier, "e", nullptr, "1E"},
        KeyCase{"UpperCaseLetterDoesNothing", Qt::Key_A, Qt::ShiftModifier, "A", nullptr, "0.000000000"},
        KeyCase{"InsertDoesNothing", Qt::Key_Insert, Qt::NoModifier, "", nullptr, "0.000000000"},
        KeyCase{"DeleteDoesNothing", Qt::Key_Delete, Qt::NoModifier, "", nullptr, "0.000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ExponentCharacterReachesTheExponentWhileTheDisplayMenuIsShown)
{
    clicks({"imG", "imEex"}); // the display menu gives the LN key the ENG item
    // Taken with the menu already open, so the comparison below shows that typing the exponent
    // left the menu's code on the key. The "e" must start an exponent, "1E", and not choose the
    // ENG item that the key carries meanwhile.
    const int menuCode = spot("imExp")->Tag;
    QTest::keyClick(m_window.get(), Qt::Key_E, Qt::NoModifier);
    EXPECT_EQ(xLine(), "1E");
    EXPECT_EQ(spot("imExp")->Tag, menuCode);
    EXPECT_TRUE(m_window->Display().MenuLabels[4]->isVisible());
}

TEST_F(WindowTest, MainRowOperatorPerformsWithoutAnimating)
{
    // This leaves 2 in Y and 3 in X with the entry still open, so one multiplication gives 6.
    QTest::keyClicks(m_window.get(), "2\r3");
    QTest::sendKeyEvent(QTest::Press, m_window.get(), Qt::Key_Asterisk, QStringLiteral("*"),
                        Qt::ShiftModifier);
    // Asked between press and release; after the release the key would be up in any case.
    EXPECT_FALSE(spot("imMul")->IsPressed());
    QTest::sendKeyEvent(QTest::Release, m_window.get(), Qt::Key_Asterisk, QStringLiteral("*"),
                        Qt::ShiftModifier);
    EXPECT_EQ(xLine(), "6.000000000");
}

// A key-up is not a mouse release: whoever listens to the key's mouse releases hears none of it,
// and the key's picture comes back up without the key being performed a second time.
TEST_F(WindowTest, KeyUpIsAReleaseWithoutDispatchNotAMouseRelease)
{
    window::THotSpot* seven = spot("im7");
    QSignalSpy mouseReleases(seven, &window::THotSpot::released);
    QSignalSpy keyUps(seven, &window::THotSpot::releasedWithoutDispatch);
    QTest::sendKeyEvent(QTest::Press, m_window.get(), Qt::Key_7, QStringLiteral("7"), Qt::KeypadModifier);
    // Without this the test would prove nothing, as a key that never went down has no release to
    // report.
    ASSERT_TRUE(seven->IsPressed());
    QTest::sendKeyEvent(QTest::Release, m_window.get(), Qt::Key_7, QStringLiteral("7"), Qt::KeypadModifier);
    EXPECT_FALSE(seven->IsPressed());
    // Exactly one signal of the one kind and none of the other. The X line then shows a single 7;
    // a key performed twice would show "77_".
    EXPECT_EQ(keyUps.count(), 1);
    EXPECT_EQ(mouseReleases.count(), 0);
    EXPECT_EQ(xLine(), "7_");
}

} // namespace
