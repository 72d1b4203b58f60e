// The value forms of the settings file as they are read: integers, Booleans, numbers, register keys.
#include "tests/settings/settings_fixture.h"

#include <cmath>

namespace {

// Each row stores a piece of settings text, reads it back and lets its own predicate judge the
// outcome, so covering another form takes only another row. The parameterized test stores, reads
// and checks in that order, and the predicate sees the window and calculator the read worked on as
// well as its result. Rows with rejected integers expect the value the field has without them,
// such as 517 for the left edge. A separate test sets values by hand and checks that reading an
// unrelated key leaves them alone.
struct FormCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its instantiation.
    const char* name;
    // May carry several settings joined by \r\n, as the row AllKeepsTheMode does.
    const char* line;
    std::function<bool(const settings::WindowSettings&, const engine::TOrreryCalc&,
                       const settings::SettingsReadResult&)>
        holds;
};

// GoogleTest finds this overload through the namespace of FormCase; without it a failure would
// show the row as raw bytes.
void PrintTo(const FormCase& row, std::ostream* out)
{
    *out << row.name;
}

// SettingsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsForm : public SettingsTest, public ::testing::WithParamInterface<FormCase>
{
};

TEST_P(SettingsForm, IsReadAsStored)
{
    StoreLine(GetParam().line);
    const settings::SettingsReadResult result = Read();
    // A rejected value does not make the read incomplete: "Left=4.5" must pass here as well.
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(GetParam().holds(m_window, m_calc, result))
        << "left " << m_window.left << " top " << m_window.top << " sound " << m_window.sound << " mode "
        << int(m_calc.Mode) << " trig " << int(m_calc.TrigMode) << " fix " << m_calc.FixLen << " lastx "
        << m_calc.LastX << " x " << m_calc.Stack[0] << " reg1 " << m_calc.Reg[1];
}

using W = const settings::WindowSettings&;
using C = const engine::TOrreryCalc&;
using R = const settings::SettingsReadResult&;

// Hex is taken modulo 2^32 into a signed value: $FFFFFFFF is 4294967295, less 4294967296 gives -1.
// The modes keep one byte, so 258 (0x102) becomes 2, Engineering, and -1 becomes 255 although that
// may name no mode. FixLen is stored without a range check.
INSTANTIATE_TEST_SUITE_P(
    Integers, SettingsForm,
    ::testing::Values(
        FormCase{"Decimal", "Left=1024", [](W w, C, R) { return w.left == 1024; }},
        FormCase{"Negative", "Top=-35", [](W w, C, R) { return w.top == -35; }},
        FormCase{"PlusSign", "Top=+35", [](W w, C, R) { return w.top == 35; }},
        FormCase{"DollarHex", "Left=$1F", [](W w, C, R) { return w.left == 31; }},
        FormCase{"ZeroXHex", "Left=0x1f", [](W w, C, R) { return w.left == 31; }},
        FormCase{"UpperZeroXHex", "Left=0X10", [](W w, C, R) { return w.left == 16; }},
        FormCase{"HexWrapsInto32Bits", "Left=$FFFFFFFF", [](W w, C, R) { return w.left == -1; }},
        FormCase{"NegativeHex", "Left=-$10", [](W w, C, R) { return w.left == -16; }},
        FormCase{"Smallest32Bit", "Left=-2147483648", [](W w, C, R) { return w.left == -2147483648; }},
        FormCase{"BlanksAndQuotesAround", "Left = \"42\" ", [](W w, C, R) { return w.left == 42; }},
        FormCase{"LetterCaseOfName", "LEFT=7", [](W w, C, R) { return w.left == 7; }},
        FormCase{"FractionIsNoInteger", "Left=4.5", [](W w, C, R) { return w.left == 517; }},
        FormCase{"BlankInsideIsNoInteger", "Left=4 5", [](W w, C, R) { return w.left == 517; }},
        FormCase{"ModeKeepsLow8Bits", "Orrery.Mode=258",
                 [](W, C c, R) { return c.Mode == engine::DisplayMode::Engineering; }},
        FormCase{"NegativeTrigModeKeepsLow8Bits", "Orrery.TrigMode=-1",
                 [](W, C c, R) { return c.TrigMode == engine::AngleMode{255}; }},
        FormCase{"FixLenOutOfRangeIsTaken", "Orrery.FixLen=-3", [](W, C c, R) { return c.FixLen == -3; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Switches are read as integers, where any nonzero value means on. Words are not understood: "off"
// and "no" leave the switch on, because that is its value beforehand.
INSTANTIATE_TEST_SUITE_P(
    Booleans, SettingsForm,
    ::testing::Values(
        FormCase{"SoundHexZeroIsOff", "Sound=0x0", [](W w, C, R) { return !w.sound; }},
        FormCase{"SoundTextKeepsDefault", "Sound=off", [](W w, C, R) { return w.sound; }},
        FormCase{"SoundAnyNonzeroIsOn", "Sound=-4", [](W w, C, R) { return w.sound; }},
        FormCase{"StayOnTopZero", "StayOnTop=0", [](W, C, R r) { return r.stayOnTop == false; }},
        FormCase{"StayOnTopTwo", "StayOnTop=2", [](W, C, R r) { return r.stayOnTop == true; }},
        FormCase{"StayOnTopTextKeepsCurrent", "StayOnTop=no", [](W, C, R r) { return r.stayOnTop == true; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A single comma serves as the decimal separator, but never as a grouping mark: "1,234.5" is
// rejected rather than read as 1234.5. Hex is valid for integers only. The exact comparisons
// require the text to convert to the same double as the C++ literal.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SettingsForm,
    ::testing::Values(
        FormCase{"Plain", "Orrery.LastX=-2.25", [](W, C c, R) { return c.LastX == -2.25; }},
        FormCase{"Exponent", "Orrery.LastX=1.5E-5", [](W, C c, R) { return c.LastX == 1.5e-5; }},
        FormCase{"LowerExponentWithSign", "Orrery.LastX=2e+3", [](W, C c, R) { return c.LastX == 2000; }},
        FormCase{"SeparatorFirst", "Orrery.LastX=.5", [](W, C c, R) { return c.LastX == 0.5; }},
        FormCase{"BelowRangeIsZero", "Orrery.LastX=1E-400", [](W, C c, R) { return c.LastX == 0; }},
        FormCase{"CommaOfTheOtherLocaleIsTheSeparator", "Orrery.LastX=1,5",
                 [](W, C c, R) { return c.LastX == 1.5; }},
        FormCase{"CommaWithExponent", "Orrery.Reg[1]=-2,5E-3", [](W, C c, R) { return c.Reg[1] == -0.0025; }},
        FormCase{"BothMarksAreNoNumber", "Orrery.LastX=1,234.5", [](W, C c, R) { return c.LastX == 0; }},
        FormCase{"TwoCommasAreNoNumber", "Orrery.LastX=1,2,3", [](W, C c, R) { return c.LastX == 0; }},
        FormCase{"OtherMarkAfterExponentIsNoNumber", "Orrery.LastX=1E2,5",
                 [](W, C c, R) { return c.LastX == 0; }},
        FormCase{"HexIsNoNumber", "Orrery.LastX=0x10", [](W, C c, R) { return c.LastX == 0; }},
        FormCase{"StackLevel", "Orrery.Stack[3]=4", [](W, C c, R) { return c.Stack[3] == 4; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Quotes and outer blanks are stripped before the mark is compared, and only a lone "." or ","
// selects a fixed mark; other text, even empty, means Locale.
INSTANTIATE_TEST_SUITE_P(
    DisplayOptions, SettingsForm,
    ::testing::Values(
        FormCase{"AllOn", "DisplayAll=1", [](W, C c, R) { return c.DisplayAll; }},
        FormCase{"AllOnInHex", "DisplayAll=0x1", [](W, C c, R) { return c.DisplayAll; }},
        FormCase{"AllOff", "DisplayAll=0", [](W, C c, R) { return !c.DisplayAll; }},
        FormCase{"AllTextKeepsTheDefault", "DisplayAll=yes", [](W, C c, R) { return !c.DisplayAll; }},
        FormCase{"AllKeepsTheMode", "Orrery.Mode=2\r\nDisplayAll=1",
                 [](W, C c, R) { return c.DisplayAll && c.Mode == engine::DisplayMode::Engineering; }},
        FormCase{"FullStop", "Radix=.", [](W, C c, R) { return c.Radix == engine::RadixMark::Point; }},
        FormCase{"Comma", "Radix=,", [](W, C c, R) { return c.Radix == engine::RadixMark::Comma; }},
        FormCase{"QuotedCommaWithBlanks", "Radix = \",\" ",
                 [](W, C c, R) { return c.Radix == engine::RadixMark::Comma; }},
        FormCase{"OtherMarkFollowsTheLocale", "Radix=;",
                 [](W, C c, R) { return c.Radix == engine::RadixMark::Locale; }},
        FormCase{"TwoMarksFollowTheLocale", "Radix=.,",
                 [](W, C c, R) { return c.Radix == engine::RadixMark::Locale; }},
        FormCase{"EmptyFollowsTheLocale",
                 "Radix=", [](W, C c, R) { return c.Radix == engine::RadixMark::Locale; }},
        FormCase{"WordFollowsTheLocale", "Radix=comma",
                 [](W, C c, R) { return c.Radix == engine::RadixMark::Locale; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys ignore letter case but otherwise must match exactly, so [01] does not reach Reg[1]. Indexes
// end at 9; the last row compares the whole array, so a stray write to any register would fail it.
INSTANTIATE_TEST_SUITE_P(
    Registers, SettingsForm,
    ::testing::Values(
        FormCase{"RegisterKey", "Orrery.Reg[1]=3", [](W, C c, R) { return c.Reg[1] == 3; }},
        FormCase{"RegisterKeyAnyCase", "ORRERY.REG[1]=3", [](W, C c, R) { return c.Reg[1] == 3; }},
        FormCase{"LeadingZeroIsAnotherKey", "Orrery.Reg[01]=3", [](W, C c, R) { return c.Reg[1] == 0; }},
        FormCase{"RegisterTenIsIgnored", "Orrery.Reg[10]=3",
                 [](W, C c, R) { return c.Reg == std::array<double, 10>{}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing key keeps the current value itself, also one that its text form would round.
TEST_F(SettingsTest, MissingKeysKeepTheCurrentValues)
{
    // Left and sound differ from their defaults, 517 and on, so a read that reset them would be
    // noticed.
    m_window = {3, 4, false, false};
    m_calc.LastX = 1.0 / 3.0;
    // The next double above 1, about 1.00000000000000022; written with 15 significant digits it
    // would come back as 1.
    m_calc.Stack[2] = std::nextafter(1.0, 2.0);
    m_calc.Mode = engine::DisplayMode::Scientific;
    StoreLine("Other=1");
    const settings::SettingsReadResult result = Read();
    EXPECT_EQ(m_window.left, 3);
    EXPECT_EQ(m_window.top, 4);
    EXPECT_FALSE(m_window.sound);
    EXPECT_EQ(result.stayOnTop, false);
    // EXPECT_EQ compares exactly, whereas EXPECT_DOUBLE_EQ would let a difference of a few
    // last-place units pass.
    EXPECT_EQ(m_calc.LastX, 1.0 / 3.0);
    EXPECT_EQ(m_calc.Stack[2], std::nextafter(1.0, 2.0));
    EXPECT_EQ(m_calc.Mode, engine::DisplayMode::Scientific);
}

} // namespace
