// The general number text and the strict text-to-number conversion.
#include "engine/fp_faults.h"
#include "engine/number_text.h"
#include "engine/orrery_calc.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace engine {
namespace {

// Checks the conversions between doubles and text in both directions, and the looser reading of
// pasted text. FloatToText is compared with literal texts. TryTextToFloat and TryPastedTextToFloat
// have three outcomes that the tests keep apart: a value, an empty optional for text that is no
// number, and OverflowFault for a number too large for a double. Tables of rows feed most of these
// checks, and the separators are handed in with each call. Two later tests join the directions, by
// random round trips and under a process locale with a decimal comma.
struct ToTextCase
{
    double value;
    const char* text;
};

TEST(EngineNumberText, FloatToTextWritesTheGeneralForm)
{
    // The rows sit on both sides of the switch to an exponent: 999999999999999 is written out but
    // 1E15 is not, and 0.0001 is written out but 1E-5 is not. A negative zero loses its sign. The
    // literal 9999999999999999.0 is already 1E16 as a double, since above 2^53 only even whole
    // numbers exist.
    const ToTextCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e-5, "1E-5"},
        {1e-4, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E16"},
        {-1.5, "-1.5"},
        {1.5e20, "1.5E20"},
        {-2.5e-300, "-2.5E-300"},
        {1234.5, "1234.5"},
        {100, "100"},
        {0.1, "0.1"},
        {1.7976931348623157e308, "1.79769313486232E308"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const ToTextCase& c : cases)
        EXPECT_EQ(FloatToText(c.value, "."), c.text) << c.text;
    EXPECT_EQ(FloatToText(-1.5, ","), "-1,5");
    // The separator is a string, not a char: U+066B takes two bytes in UTF-8.
    EXPECT_EQ(FloatToText(2.5e-7, "\u066B"), "2\u066B5E-7");
}

TEST(EngineNumberText, FloatToTextRoundsTiesAtTheFifteenthDigitAwayFromZero)
{
    // 0.125 x 10^-? style exact ties: 1.00000000000000025 is not a double, but 2^-3 multiples are.
    EXPECT_EQ(FloatToText(12345678901234.25, "."), "12345678901234.3");
    // The 15th digit is the first decimal here. Rounding to even would give .8 as well; it is the
    // .25 above that tells the rules apart, .3 against .2.
    EXPECT_EQ(FloatToText(-12345678901234.75, "."), "-12345678901234.8");
    // Whole doubles with a 16th digit of 5 and nothing after it, above 1E15.
    EXPECT_EQ(FloatToText(1000000000000005, "."), "1.00000000000001E15");
    // The first 15 digits end in 266 and the 16th is 5, so rounding to even would stay at 266. The
    // minus sign shows that the tie moves away from zero, not upwards.
    EXPECT_EQ(FloatToText(-7898301063632665, "."), "-7.89830106363267E15");
    EXPECT_EQ(FloatToText(1000000000000025, "."), "1.00000000000003E15");
    EXPECT_EQ(FloatToText(10000000000000050, "."), "1.00000000000001E16");
    // And far beyond the 128-bit range: the largest double ends ...623157, so no tie but a plain
    // round-up at the 15th digit; 2^1000 and 2^-1000 against their known expansions.
    EXPECT_EQ(FloatToText(std::ldexp(1.0, 1000), "."), "1.07150860718627E301");
    // ldexp gives the power of two exactly, so a wrong digit can only come from the conversion.
    EXPECT_EQ(FloatToText(std::ldexp(1.0, -1000), "."), "9.33263618503219E-302");
}

struct FromTextCase
{
    const char* name;
    const char* text;
    // Empty means the text must be refused by an empty result, not by an exception.
    std::optional<double> value;
};

TEST(EngineNumberText, TryTextToFloatAcceptsOnlyTheStrictForm)
{
    // A mantissa needs at least a digit or a separator: "." is 0 and "1E" is 1, but "E5" and "-"
    // are refused. Blanks may surround the number but not split it or follow its sign, and a tab
    // does not count as a blank.
    const FromTextCase cases[] = {
        {"Integer", "42", 42.0},
        {"Blanks", "  -2.5E3  ", -2500.0},
        {"PlusSign", "+7", 7.0},
        {"LeadingSeparator", ".5", 0.5},
        {"TrailingSeparator", "5.", 5.0},
        {"SeparatorAlone", ".", 0.0},
        {"ExponentWithoutDigits", "1E", 1.0},
        {"LowerCaseExponent", "1e-3", 0.001},
        {"ExponentPlus", "2E+2", 200.0},
        {"TwoDecimalsAsKeyed", "2.000000000", 2.0},
        {"ManyDigits", "0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {"LongMantissaWithExponent", "123456789012345678901234567890E-20", 1234567890.1234567890123456789},
        {"LeadingZeros", "000000000000000000000001.5", 1.5},
        {"Denormal", "4.9406564584124654E-324", 5e-324},
        {"UnderflowIsZero", "1E-400", 0.0},
        {"ZeroWithHugeExponent", "0E999999", 0.0},
        {"Empty", "", std::nullopt},
        {"OnlyBlanks", "   ", std::nullopt},
        {"OnlySign", "-", std::nullopt},
        {"OnlyExponent", "E5", std::nullopt},
        {"ThousandsSeparator", "1,234.5", std::nullopt},
        {"TwoSeparators", "1.2.3", std::nullopt},
        {"EntryCursor", "12_", std::nullopt},
        {"TabIsNoBlank", "\t1", std::nullopt},
        {"Letters", "abc", std::nullopt},
        {"Hex", "0x10", std::nullopt},
        {"Infinity", "INF", std::nullopt},
        {"DoubleSign", "--1", std::nullopt},
        {"SignAfterBlanksOnly", "- 1", std::nullopt},
        {"BlankInside", "1 2", std::nullopt},
        {"TrailingGarbage", "1.5x", std::nullopt},
    };
    for (const FromTextCase& c : cases) {
        const std::optional<double> got = TryTextToFloat(c.text, ".");
        // Comparing optionals also fails when one side is empty, so a text wrongly taken or
        // wrongly refused shows up here.
        EXPECT_EQ(got, c.value) << c.name;
    }
}

TEST(EngineNumberText, TryTextToFloatUsesTheSeparatorHandedIn)
{
    EXPECT_EQ(TryTextToFloat("1,5", ","), 1.5);
    EXPECT_EQ(TryTextToFloat("1.5", ","), std::nullopt);
    EXPECT_EQ(TryTextToFloat("-3\u066B25", "\u066B"), -3.25);
    // Needs signbit because -0.0 == 0.0 would hide a lost sign. Reading keeps the sign that
    // FloatToText drops.
    EXPECT_TRUE(std::signbit(*TryTextToFloat("-0", ".")));
}

TEST(EngineNumberText, TryTextToFloatThrowsBeyondTheDoubleRange)
{
    // The third text lies more than half a unit above the largest double, so it cannot round down
    // to it. In the fourth the exponent 300 is in range and the 21 mantissa digits push the value
    // to 1E320. The last exponent does not even fit 64 bits.
    for (const char* text :
         {"1E400", "-1E400", "1.7976931348623159E308", "100000000000000000000E300", "1E99999999999999999999"})
        EXPECT_THROW(TryTextToFloat(text, "."), OverflowFault) << text;
    EXPECT_EQ(TryTextToFloat("1.7976931348623157E308", "."), 1.7976931348623157e308);
}

// A long mantissa moves the value's magnitude by its digit count: a large exponent must be taken
// whole before that count is added to it.
TEST(EngineNumberText, TryTextToFloatAddsTheDigitCountToTheWholeExponent)
{
    struct Row
    {
        std::string text;
        double value;
    };
    // In the first row the 1 stands at decimal place 200001, so the value is 1E-200001 x 1E200005
    // = 1E4. Cutting the exponent to some smaller limit before adding the digit count would turn
    // this into zero. The fourth row goes the other way: 1E250000 x 1E-250003 = 0.001.
    const Row rows[] = {
        {"0." + std::string(200000, '0') + "1E200005", 10000.0},
        {"-0." + std::string(300000, '0') + "25E300001", -2.5},
        {std::string(150000, '1') + "E-150500", 0.0},
        {"1" + std::string(250000, '0') + "E-250003", 0.001},
        {"0." + std::string(200000, '0') + "1E199000", 0.0}, // 1E-1001: below the double range
    };
    for (const Row& row : rows) {
        // Prints the length only, as the texts run to hundreds of thousands of characters.
        EXPECT_EQ(TryTextToFloat(row.text, "."), row.value) << row.text.size() << " characters";
    }
    // 1E-200001 x 1E200400 = 1E399, so the overflow is judged on the combined exponent.
    EXPECT_THROW(TryTextToFloat("0." + std::string(200000, '0') + "1E200400", "."), OverflowFault);
}

struct PastedCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Given per row because the same characters change meaning: "1.234,5000" is 1234.5 with Comma,
    // while "1.234,5" is refused with Point.
    NumberSeparators separators;
    const char* text;
    std::optional<double> value;
};

class PastedTextTest : public ::testing::TestWithParam<PastedCase>
{
};

TEST_P(PastedTextTest, TakesWhatARenderingOrACopyHoldsAndNothingElse)
{
    const PastedCase& c = GetParam();
    EXPECT_EQ(TryPastedTextToFloat(c.text, c.separators), c.value);
}

// The decimal separator comes first, the grouping separator second.
const NumberSeparators Point{".", ","};
// The full stop has two roles here. In plain text it groups, so "1.500" is 1500 and "1.5" is
// refused; before an exponent it is the decimal separator, so "-45.678E3" is -45678.
const NumberSeparators Comma{",", "."};
// U+202F is both the grouping separator and white space that may be trimmed, so a trailing one
// after "1 234" must not count as an unfinished group.
const NumberSeparators NarrowSpace{",", "\u202F"};
const NumberSeparators Ungrouped{".", ""};

// clang-format off
INSTANTIATE_TEST_SUITE_P(EngineNumberText, PastedTextTest, ::testing::Values(
    PastedCase{"Plain", Point, "2.000000000", 2.0},
    PastedCase{"TrailingLineEnd", Point, "2.5\n", 2.5},
    PastedCase{"TabsAndCrLf", Point, "\t-2.5E3\r\n", -2500.0},
    PastedCase{"EveryKindOfWhiteSpace", Point, " \t\v\f\u00A0\u2003\u3000 7 \u202F\u2028\u0085\r\n", 7.0},
    PastedCase{"GroupedAsRendered", Point, "1,234,567.25", 1234567.25},
    PastedCase{"GroupedNegative", Point, "-1,234.5", -1234.5},
    PastedCase{"GroupedWithPlus", Point, "+12,345", 12345.0},
    PastedCase{"ExponentFormIsNeverGrouped", Point, "1,234E3", std::nullopt},
    PastedCase{"CommaLocaleEngineeringFullStop", Comma, "-45.678E3", -45678.0},
    PastedCase{"CommaLocaleEngineeringOfFive", Comma, "5.000E0", 5.0},
    PastedCase{"CommaLocaleScientific", Comma, "1,235E+003", 1235.0},
    PastedCase{"CommaLocaleGroupedExponentForm", Comma, "1.234,5E3", std::nullopt},
    PastedCase{"NarrowSpaceEngineering", NarrowSpace, "2.50E-6", 2.5e-6},
    PastedCase{"GroupedAndWhiteSpace", Point, "\t1,000.5\n", 1000.5},
    PastedCase{"CommaLocaleCopy", Comma, "1.234,5000", 1234.5},
    PastedCase{"CommaLocaleMillions", Comma, "-1.234.567,5", -1234567.5},
    PastedCase{"CommaLocaleGroupOfThree", Comma, "1.500", 1500.0},
    PastedCase{"CommaLocalePointIsNoDecimal", Comma, "1.5", std::nullopt},
    PastedCase{"NarrowSpaceGrouping", NarrowSpace, "1\u202F234\u202F567,5", 1234567.5},
    PastedCase{"NarrowSpaceGroupingAndTrailingOne", NarrowSpace, "1\u202F234\u202F", 1234.0},
    PastedCase{"NoGroupingInThisLocale", Ungrouped, "1,234", std::nullopt},
    PastedCase{"GroupOfTwo", Point, "1,23", std::nullopt},
    PastedCase{"GroupOfFour", Point, "1,2345", std::nullopt},
    PastedCase{"FirstGroupOfFour", Point, "1234,567", std::nullopt},
    PastedCase{"SeparatorFirst", Point, ",123", std::nullopt},
    PastedCase{"SeparatorAfterSign", Point, "-,123", std::nullopt},
    PastedCase{"SeparatorLast", Point, "123,", std::nullopt},
    PastedCase{"SeparatorBeforeDecimal", Point, "123,.5", std::nullopt},
    PastedCase{"DoubledSeparator", Point, "1,,234", std::nullopt},
    PastedCase{"SeparatorInFraction", Point, "1.234,567", std::nullopt},
    PastedCase{"SeparatorInExponent", Point, "1E1,000", std::nullopt},
    PastedCase{"OtherLocalesGrouping", Point, "1.234,5", std::nullopt},
    PastedCase{"LineEndInside", Point, "1\n2", std::nullopt},
    PastedCase{"BlankInside", Point, "1 234", std::nullopt},
    PastedCase{"EntryWithCursor", Point, "12_", std::nullopt},
    PastedCase{"Words", Point, "Linux Mint 17.2", std::nullopt},
    PastedCase{"OnlyWhiteSpace", Point, " \r\n\t", std::nullopt},
    PastedCase{"Empty", Point, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(EngineNumberText, PastedTextBeyondTheDoubleRangeThrows)
{
    EXPECT_THROW(TryPastedTextToFloat(" 1E400\n", Point), OverflowFault);
    // Throws only if the full stop is taken as the decimal separator of an exponent form; taken as
    // grouping, the text would be refused with an empty result.
    EXPECT_THROW(TryPastedTextToFloat("1.000E400", Comma), OverflowFault);
}

// Correct rounding: every double survives its own shortest text and its 17-digit text.
TEST(EngineNumberText, RoundTripsEveryDouble)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(77);
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach the whole exponent range, denormals and both signs, which a uniform
        // distribution over values would hardly do.
        const double v = std::bit_cast<double>(random());
        // Infinities and NaNs have no text that the strict reader takes, and a NaN is not equal to
        // itself.
        if (!std::isfinite(v)) continue;
        char text[64];
        // to_chars writes no terminating null, so the view below takes its length from the
        // returned pointer.
        const auto shortest = std::to_chars(text, text + sizeof text, v);
        ASSERT_EQ(TryTextToFloat(std::string_view(text, static_cast<std::size_t>(shortest.ptr - text)), "."),
                  v);
        // 16 digits after the point make 17 significant ones, enough to identify a double.
        const auto longer = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 16);
        ASSERT_EQ(TryTextToFloat(std::string_view(text, static_cast<std::size_t>(longer.ptr - text)), "."),
                  v);
        // The settings file's 15 digits read back to within their rounding (half a unit of the
        // 15th digit, plus the final rounding to a double).
        const std::optional<double> back = TryTextToFloat(FloatToText(v, ","), ",");
        ASSERT_TRUE(back.has_value());
        // Half a unit of the 15th digit is at most 5E-15 of the value, reached near a mantissa of
        // 1; the rounding to a double adds about 1.1E-16.
        ASSERT_NEAR(*back, v, std::fabs(v) * 5.2e-15);
    }
}

TEST(EngineNumberText, IgnoresTheProcessLocale)
{
    // This locale has a decimal comma, so a conversion that followed it would write "1,5" and stop
    // reading "2.25" at the point.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::string text = FloatToText(1.5, ".");
    const std::optional<double> value = TryTextToFloat("2.25", ".");
    // Restored before the expectations, so that neither their output nor later tests run under the
    // changed locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "1.5");
    EXPECT_EQ(value, 2.25);
}

} // namespace
} // namespace engine
