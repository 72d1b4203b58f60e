// Display texts: the worked table in several locales, the edge cases and the message.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>

namespace engine::test {
namespace {

// Checks the texts that FormatValue and DisplayX give for a value under a display mode, a digit
// count and a pair of separators. Expected texts are written once with a point and a comma;
// localised rewrites them for the other entries of Locales, so one row covers them all. The ALL
// display has a table of its own, run under several modes to show that they do not matter. The
// single tests at the end cover the radix mark, the engineering exponent, error messages and the
// process locale. Calculators are built afresh for the checks, as DisplayX changes the state it
// reads.
struct Locale
{
    const char* name;
    NumberSeparators separators;
};

// Separators are strings, not single characters: the narrow space U+202F takes three bytes in
// UTF-8.
const Locale Locales[] = {
    {"PointAndComma", {".", ","}},
    {"CommaAndPoint", {",", "."}},
    {"PointWithoutGrouping", {".", ""}},
    {"CommaAndNarrowSpace", {",", "\u202F"}},
};

constexpr DisplayMode Fix = DisplayMode::Fixed, Sci = DisplayMode::Scientific, Eng = DisplayMode::Engineering;

// The count goes to FixLen unchanged, so a row may hold a negative one or one above 18 to pin how
// the mode treats it. In FIX and ENG it counts decimals, in SCI significant digits.
struct FormatCase
{
    const char* name;
    double value;
    DisplayMode mode;
    std::int32_t fixLen;
    const char* text; // with "." as decimal and "," as thousands separator
};

// This must stay in the namespace of FormatCase, or GoogleTest's lookup by argument type would
// miss it and print the row as bytes.
void PrintTo(const FormatCase& row, std::ostream* out)
{
    *out << row.name;
}

// The text under another locale: FIX and SCI follow its separators, ENG keeps its full stop.
std::string localised(const FormatCase& c, const NumberSeparators& separators)
{
    // ENG texts have no grouping either, so nothing needs replacing: even the mantissa that rounds
    // up to 1000.000 is written without a separator.
    if (c.mode == Eng) return c.text;
    std::string out;
    // One pass into a new string keeps the two marks apart. Replacing them one after the other
    // would mix them up when they swap roles: 1,234.5 would first become 1,234,5 and then 1.234.5
    // instead of 1.234,5.
    for (const char* p = c.text; *p != '\0'; ++p) {
        if (*p == '.')
            out += separators.decimal;
        else if (*p == ',')
            out += separators.thousands;
        else
            out += *p;
    }
    return out;
}

class FormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTest, RendersInEveryLocale)
{
    const FormatCase& c = GetParam();
    // The failures are non-fatal, so one row reports every locale that goes wrong, each by its
    // name.
    for (const Locale& locale : Locales) {
        TOrreryCalc calc;
        calc.Mode = c.mode;
        calc.FixLen = c.fixLen;
        calc.Separators = locale.separators;
        EXPECT_EQ(calc.FormatValue(c.value), localised(c, locale.separators)) << locale.name;
    }
}

// SCI counts significant digits and shows at least two, so 1234.5 with 4 gives 1.235E+003 and with
// 0 gives 1.2E+003. The value with twelve integer digits has six decimals left of its eighteen
// digits; the double nearest to it gives 123459 there, and the remaining three places are filled
// with zeros. ENG picks its exponent before rounding: 999999.9999999 has exponent 3, and its
// mantissa then rounds to 1000.000 without moving on to E6. ENG also keeps the sign of a negative
// zero, which FIX drops.
INSTANTIATE_TEST_SUITE_P(
    EngineWorkedTable, FormatTest,
    ::testing::Values(FormatCase{"FixFourDecimals", 1234.5, Fix, 4, "1,234.5000"},
                      FormatCase{"FixNineDecimals", 1234.5, Fix, 9, "1,234.500000000"},
                      FormatCase{"FixZero", 0, Fix, 9, "0.000000000"},
                      FormatCase{"FixSmallNegative", -0.000123, Fix, 9, "-0.000123000"},
                      FormatCase{"FixNoDecimalsRoundsHalfAway", 2.5, Fix, 0, "3"},
                      FormatCase{"FixNegativeRoundingToZeroHasNoSign", -1e-10, Fix, 9, "0.000000000"},
                      FormatCase{"FixZeroTestValueIsZero", 1e-300, Fix, 9, "0.000000000"},
                      FormatCase{"FixSwitchesToExponentAt1E12", 1e12, Fix, 9, "1.00000000E+012"},
                      FormatCase{"FixSwitchesToExponentBelow1EMinus12", 2.5e-13, Fix, 9, "2.50000000E-013"},
                      FormatCase{"FixShowsEighteenSignificantDigits", 123456789012.123456789, Fix, 9,
                                 "123,456,789,012.123459000"},
                      FormatCase{"SciFourDigits", 1234.5, Sci, 4, "1.235E+003"},
                      FormatCase{"SciZeroDigitsShowsTwo", 1234.5, Sci, 0, "1.2E+003"},
                      FormatCase{"SciNegativeExponent", 0.000123, Sci, 9, "1.23000000E-004"},
                      FormatCase{"SciZero", 0, Sci, 9, "0.00000000E+000"},
                      FormatCase{"SciTinyNegative", -5e-300, Sci, 3, "-5.00E-300"},
                      FormatCase{"EngThousands", 1234.5, Eng, 9, "1.234500000E3"},
                      FormatCase{"EngMicro", 0.000123, Eng, 9, "123.000000000E-6"},
                      FormatCase{"EngMicroFourDecimals", 0.000123, Eng, 4, "123.0000E-6"},
                      FormatCase{"EngNegative", -45678, Eng, 2, "-45.68E3"},
                      FormatCase{"EngNoDecimals", 5, Eng, 0, "5E0"},
                      FormatCase{"EngZero", 0, Eng, 9, "0.000000000E0"},
                      FormatCase{"EngNegativeZero", -0.0, Eng, 9, "-0.000000000E0"},
                      FormatCase{"EngRoundsUpToThousand", 999999.9999999, Eng, 3, "1000.000E3"}),
    caseName<FormatCase>);

// FIX uses plain digits strictly between 1E-12 and 1E12, so 1e-12 itself takes the exponent form.
// A count above 18 gives two decimals in FIX and fifteen digits in SCI, while ENG honours it. The
// double nearest 0.1 is about 0.10000000000000000555, which is why eighteen decimals end in 6.
// 125000000000000.0625 is exact as a double and has nineteen digits, so the eighteenth is a true
// tie and goes up from 2 to 3. ENG treats 5e-324 as zero when it picks the exponent, yet the sign
// still shows; 2e-199 is just outside that test and gets E-201.
INSTANTIATE_TEST_SUITE_P(
    EngineEdgeCases, FormatTest,
    ::testing::Values(FormatCase{"FixLargestFixedValue", 999999999999, Fix, 9, "999,999,999,999.000000000"},
                      FormatCase{"FixJustAbove1EMinus12IsFixed", 1.1e-12, Fix, 9, "0.000000000"},
                      FormatCase{"Fix1EMinus12IsExponent", 1e-12, Fix, 9, "1.00000000E-012"},
                      FormatCase{"FixHalfAtNinthDecimalRoundsUp", 5e-10, Fix, 9, "0.000000001"},
                      FormatCase{"FixBelowHalfAtNinthDecimal", 4.9e-10, Fix, 9, "0.000000000"},
                      FormatCase{"FixTieRoundsAwayFromZero", -0.125, Fix, 2, "-0.13"},
                      FormatCase{"FixCarryAddsAGroup", 999999.996, Fix, 2, "1,000,000.00"},
                      FormatCase{"FixZeroDecimalsHasNoPoint", 1234567.4, Fix, 0, "1,234,567"},
                      FormatCase{"FixEighteenDecimals", 0.1, Fix, 18, "0.100000000000000006"},
                      FormatCase{"FixNegativeZeroHasNoSign", -0.0, Fix, 9, "0.000000000"},
                      FormatCase{"FixExponentFormForHugeValue", -1.5e300, Fix, 4, "-1.500E+300"},
                      FormatCase{"FixLenAbove18GivesTwoDecimals", 3.14159, Fix, 19, "3.14"},
                      FormatCase{"NegativeFixLenGivesNoDecimals", 3.6, Fix, -4, "4"},
                      FormatCase{"SciOneDigitShowsTwo", 1234.5, Sci, 1, "1.2E+003"},
                      FormatCase{"SciCarryRaisesExponent", 9.9996, Sci, 4, "1.000E+001"},
                      FormatCase{"SciEighteenDigitsTieRoundsAway", 125000000000000.0625, Sci, 18,
                                 "1.25000000000000063E+014"},
                      FormatCase{"SciFixLenAbove18GivesFifteen", 1.0 / 3, Sci, 25, "3.33333333333333E-001"},
                      FormatCase{"NegativeFixLenGivesTwoSignificant", 1234.5, Sci, -1, "1.2E+003"},
                      FormatCase{"SciNegativeZeroHasNoSign", -0.0, Sci, 9, "0.00000000E+000"},
                      FormatCase{"SciDenormal", 5e-324, Sci, 4, "4.941E-324"},
                      FormatCase{"SciLargest", 1.7976931348623157e308, Sci, 18, "1.79769313486231571E+308"},
                      FormatCase{"EngExactNegativePowerOfTen", 0.001, Eng, 3, "1.000E-3"},
                      FormatCase{"EngJustBelowMultipleOfThree", 0.000999999988, Eng, 9, "0.999999988E-3"},
                      FormatCase{"EngTinyNegativeValueShowsSign", -1e-250, Eng, 4, "-0.0000E0"},
                      FormatCase{"EngFixLenAbove18IsKept", 1.5, Eng, 20, "1.50000000000000000000E0"},
                      FormatCase{"EngNegativeFixLenGivesNoDecimals", 1234.5, Eng, -2, "1E3"},
                      FormatCase{"EngDenormalPassesZeroTest", -5e-324, Eng, 3, "-0.000E0"},
                      FormatCase{"EngJustAboveZeroTest", 2e-199, Eng, 3, "200.000E-201"},
                      FormatCase{"InfinityShownPlainly", -HUGE_VAL, Fix, 9, "-INF"},
                      FormatCase{"NotANumberShownPlainly", NAN, Eng, 9, "NAN"},
                      FormatCase{"OtherModeGivesEmptyText", 1234.5, DisplayMode{3}, 9, ""},
                      FormatCase{"HighestModeGivesEmptyText", 1234.5, DisplayMode{255}, 9, ""}),
    caseName<FormatCase>);

// Beyond 10^27 the powers of ten are no longer exact in extended precision, so the mantissa
// carries the rounding of 10^e formed by repeated squaring (the reciprocal for a negative e); the
// texts below were worked out with exact rational arithmetic of those same steps, and most would
// come out differently with a double power of ten.
INSTANTIATE_TEST_SUITE_P(
    EngineEngineeringBeyondExactPowers, FormatTest,
    ::testing::Values(
        FormatCase{"Eng1E28", 1e28, Eng, 9, "10.000000000E27"},
        FormatCase{"Eng1E28SeventeenDecimals", 1e28, Eng, 17, "9.99999999999999958E27"},
        FormatCase{"Eng1EMinus28FifteenDecimals", 1e-28, Eng, 15, "99.999999999999997E-30"},
        FormatCase{"Eng1E30", 1e30, Eng, 9, "1.000000000E30"},
        FormatCase{"Eng1E30SeventeenDecimals", 1e30, Eng, 17, "1.00000000000000002E30"},
        FormatCase{"EngMinus1E30SeventeenDecimals", -1e30, Eng, 17, "-1.00000000000000002E30"},
        FormatCase{"Eng1EMinus30SeventeenDecimals", 1e-30, Eng, 17, "1.00000000000000008E-30"},
        FormatCase{"Eng8Point5E45SeventeenDecimals", 8.5e45, Eng, 17, "8.49999999999999956E45"},
        FormatCase{"EngMinus2Point5EMinus77FifteenDecimals", -2.5e-77, Eng, 15, "-24.999999999999998E-78"},
        FormatCase{"Eng2PowMinus100FifteenDecimals", 0x1p-100, Eng, 15, "788.860905221011805E-33"},
        FormatCase{"Eng7E200FifteenDecimals", 7e200, Eng, 15, "700.000000000000013E198"},
        FormatCase{"Eng1E300SeventeenDecimals", 1e300, Eng, 17, "1.00000000000000005E300"},
        FormatCase{"Eng1E308FifteenDecimals", 1e308, Eng, 15, "100.000000000000001E306"},
        FormatCase{"EngLargestDouble", 1.7976931348623157e308, Eng, 9, "179.769313486E306"},
        FormatCase{"EngLargestDoubleFifteenDecimals", 1.7976931348623157e308, Eng, 15,
                   "179.769313486231571E306"},
        FormatCase{"Eng1EMinus198SeventeenDecimals", 1e-198, Eng, 17, "0.99999999999999991E-198"},
        FormatCase{"EngAboveZeroTestFifteenDecimals", 4.5e-199, Eng, 15, "449.999999999999998E-201"}),
    caseName<FormatCase>);

// A row has no mode or digit count because the test tries several pairs of them on it, and the
// text must be the same for all.
struct AllCase
{
    const char* name;
    double value;
    const char* text; // with "." as decimal and "," as thousands separator
};

class AllDigitsTest : public ::testing::TestWithParam<AllCase>
{
};

// ALL owns the rendering: the mode and the digit count that FIX, SCI or ENG left do not show.
TEST_P(AllDigitsTest, RendersInEveryLocaleWhateverModeAndDigitCount)
{
    const AllCase& c = GetParam();
    for (const Locale& locale : Locales) {
        // DisplayMode{7} belongs to none of the three named modes. Without DisplayAll such a mode
        // gives an empty text, so this pair shows that ALL is decided before the mode is looked
        // at.
        for (const auto& [mode, fixLen] :
             {std::pair{Fix, 9}, std::pair{Sci, 2}, std::pair{Eng, 0}, std::pair{DisplayMode{7}, 18}}) {
            TOrreryCalc calc;
            calc.DisplayAll = true;
            calc.Mode = mode;
            calc.FixLen = fixLen;
            calc.Separators = locale.separators;
            // The row is wrapped as a FIX case whatever the mode under test, because ALL follows
            // the locale's separators. Passing the loop's mode would make localised return the
            // text unchanged for ENG, and 0.25 would then be expected where the locale writes
            // 0,25.
            EXPECT_EQ(calc.FormatValue(c.value),
                      localised(FormatCase{c.name, c.value, Fix, 0, c.text}, locale.separators))
                << locale.name << ", mode " << static_cast<int>(mode);
        }
    }
}

// The longest text is that of a negative value just above 1E-9 with fifteen digits: 26 characters.
INSTANTIATE_TEST_SUITE_P(
    EngineAllDigits, AllDigitsTest,
    ::testing::Values(AllCase{"Integer", 42, "42"}, AllCase{"Zero", 0, "0"},
                      AllCase{"NegativeZeroHasNoSign", -0.0, "0"},
                      AllCase{"ZeroTestValueIsZero", 1e-250, "0"}, AllCase{"Quarter", 0.25, "0.25"},
                      AllCase{"Third", 1.0 / 3, "0.333333333333333"},
                      AllCase{"TwoThirdsRoundsAtFifteenDigits", 2.0 / 3, "0.666666666666667"},
                      AllCase{"BinaryNoiseRoundsAway", 0.1 + 0.2, "0.3"},
                      AllCase{"GroupedLikeFix", 1234567.125, "1,234,567.125"},
                      AllCase{"NegativeGrouped", -1234.5, "-1,234.5"},
                      AllCase{"FractionCutAtFifteenDigits", 123456.789012345678, "123,456.789012346"},
                      AllCase{"FifteenDigitInteger", 999999999999999, "999,999,999,999,999"},
                      AllCase{"NegativeFifteenDigitInteger", -123456789012345, "-123,456,789,012,345"},
                      AllCase{"RoundingUpTo1E15GoesToExponentForm", 999999999999999.9, "1E+015"},
                      AllCase{"At1E15ExponentForm", 1e15, "1E+015"}, AllCase{"Large", 1e20, "1E+020"},
                      AllCase{"LargeNegativeWithDigits", -1.5e300, "-1.5E+300"},
                      AllCase{"Largest", 1.7976931348623157e308, "1.79769313486232E+308"},
                      AllCase{"TenMillionth", 1e-7, "0.0000001"},
                      AllCase{"NegativeTenMillionth", -1e-7, "-0.0000001"},
                      AllCase{"SmallestFixed", 1e-9, "0.000000001"},
                      AllCase{"RoundingUpTo1EMinus9StaysFixed", 9.9999999999999999e-10, "0.000000001"},
                      AllCase{"LongestText", -1.23456789012345e-9, "-0.00000000123456789012345"},
                      AllCase{"Below1EMinus9ExponentForm", 9.99999999999999e-10, "9.99999999999999E-010"},
                      AllCase{"LongestExponentForm", -1.23456789012345e-100, "-1.23456789012345E-100"},
                      AllCase{"JustAboveZeroTest", 2e-199, "2E-199"}),
    caseName<AllCase>);

TEST(EngineFormat, AllShowsAMessageInstead)
{
    TOrreryCalc calc;
    calc.DisplayAll = true;
    // The message is set directly, without a failing operation, so the test depends on FormatValue
    // alone.
    calc.ErrorText = "Overflow";
    EXPECT_EQ(calc.FormatValue(12.5), "Overflow");
}

// A chosen mark replaces the locale's pair in FIX and SCI; ENG writes its full stop as always.
TEST(EngineFormat, RadixMarkReplacesTheLocaleMarks)
{
    struct RadixCase
    {
        RadixMark radix;
        NumberSeparators locale;
        DisplayMode mode;
        const char* text;
    };
    // A chosen mark brings its own grouping mark with it: Point over the pair of comma and narrow
    // space gives 1,234,567.50, with commas and not narrow spaces between the groups. The count of
    // 2 means two decimals in FIX and ENG but two significant digits in SCI, hence 1.23E6 beside
    // 1,2E+006.
    const RadixCase cases[] = {
        {RadixMark::Comma, {".", ","}, Fix, "1.234.567,50"},
        {RadixMark::Point, {",", "."}, Fix, "1,234,567.50"},
        {RadixMark::Point, {",", "\u202F"}, Fix, "1,234,567.50"},
        {RadixMark::Comma, {".", ""}, Fix, "1.234.567,50"},
        {RadixMark::Locale, {".", ""}, Fix, "1234567.50"},
        {RadixMark::Locale, {",", "\u202F"}, Fix, "1\u202F234\u202F567,50"},
        {RadixMark::Comma, {".", ","}, Sci, "1,2E+006"},
        {RadixMark::Comma, {".", ","}, Eng, "1.23E6"},
    };
    for (const RadixCase& c : cases) {
        TOrreryCalc calc;
        calc.Separators = c.locale;
        calc.Radix = c.radix;
        calc.Mode = c.mode;
        calc.FixLen = 2;
        EXPECT_EQ(calc.FormatValue(1234567.5), c.text);
        // Formatting must work out the marks in use without writing them back, or a return to
        // RadixMark::Locale would no longer find the locale's own.
        EXPECT_EQ(calc.Separators.decimal, c.locale.decimal)
            << "the locale's marks stay for the settings file";
    }
}

TEST(EngineFormat, EngineeringDecimalsStayBounded)
{
    TOrreryCalc calc;
    calc.Mode = Eng;
    // ENG honours counts above 18, so it needs a limit of its own against a huge count. The test
    // does not fix that limit; it asks for a text under 1000 characters that still starts with the
    // right digits and ends with its exponent.
    calc.FixLen = INT_MAX;
    const std::string text = calc.FormatValue(1.5);
    EXPECT_EQ(text.substr(0, 6), "1.5000");
    EXPECT_EQ(text.substr(text.size() - 2), "E0");
    EXPECT_LT(text.size(), 1000u);
}

TEST(EngineFormat, EngExponentPicksMultiplesOfThree)
{
    // The exponent is rounded down to a multiple of three, not towards zero: 0.5 gives -3, for
    // 500E-3, and 0.000123 gives -6, for 123E-6. The sign of the value plays no part. Magnitudes
    // up to 1E-199 count as zero and give 0, while 1.1e-199 is just above and gives -201, for
    // 110E-201.
    const std::pair<double, int> cases[] = {{0, 0},      {1e-300, 0},    {-1e-199, 0},    {1, 0},
                                            {999.9, 0},  {1000, 3},      {-45678, 3},     {1e300, 300},
                                            {0.5, -3},   {0.001, -3},    {0.000123, -6},  {1e-12, -12},
                                            {5e-324, 0}, {2e-199, -201}, {1.1e-199, -201}};
    for (const auto& [value, exponent] : cases)
        EXPECT_EQ(TOrreryCalc::EngExponent(value), exponent) << value;
}

TEST(EngineFormat, MessageReplacesEveryValueUntilDisplayX)
{
    TOrreryCalc calc;
    calc.Push(7);
    calc.Execute(opInv);
    calc.Push(0);
    // This fails and drops its operand 0, so 1/7 from the first inversion is back in X. The last
    // check relies on that: had the 0 stayed, the display would show 0.000000000.
    calc.Execute(opInv);
    ASSERT_EQ(calc.ErrorText, "Divide by 0");
    // FormatValue only reads the message, while DisplayX returns it once and clears it. This check
    // therefore has to come before the call to DisplayX, after which a value would be formatted
    // again.
    EXPECT_EQ(calc.FormatValue(calc.Stack[1]), "Divide by 0") << "the Y line shows it too";
    EXPECT_EQ(calc.DisplayX(), "Divide by 0");
    EXPECT_EQ(calc.ErrorText, "");
    EXPECT_EQ(calc.DisplayX(), "0.142857143");
}

TEST(EngineFormat, MessageShowsInEveryMode)
{
    // DisplayMode{9} would give an empty text for a value, so the message has to be tested before
    // the mode is.
    for (const DisplayMode mode : {Fix, Sci, Eng, DisplayMode{9}}) {
        TOrreryCalc calc;
        calc.Mode = mode;
        calc.ErrorText = "Overflow";
        EXPECT_EQ(calc.FormatValue(12.5), "Overflow");
    }
}

// The process locale (set by the window's toolkit) must not reach the display texts.
TEST(EngineFormat, IgnoresTheProcessLocale)
{
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A null result means the locale was not changed, so the test can leave here without restoring
    // anything.
    if (german == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    TOrreryCalc calc;
    calc.Separators = {".", ","};
    // The new calculator is left in its starting state, FIX with nine decimals, which the expected
    // text relies on. German writes a comma as the decimal mark, so formatting that followed the
    // process locale would show up here.
    const std::string fixed = calc.FormatValue(1234.5);
    calc.Mode = Sci;
    const std::string scientific = calc.FormatValue(1234.5);
    // The locale belongs to the whole process, so it is put back before the checks. Left in place,
    // it would reach later tests that print or read numbers through the C library and expect a
    // point.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(fixed, "1,234.500000000");
    EXPECT_EQ(scientific, "1.23450000E+003");
}

} // namespace
} // namespace engine::test
