// Reading a text back as a number, with the separators handed in.
#include "engine/fp_faults.h"
#include "keypad/entry_line.h"
#include "tests/keypad/keypad_harness.h"

#include <gtest/gtest.h>

namespace keypad_test {
namespace {

// Feeds texts and separator sets to keypad::EntryValue and compares the number that comes back.
// Text that forms no number gives 0 instead of a fault, an exponent without digits is left out,
// and grouping marks are dropped. A value too small for a double also becomes 0, while one too
// large throws and therefore has a test of its own.
struct ValueCase
{
    const char* name;
    const engine::NumberSeparators* separators;
    const char* text;
    double value;
};

void PrintTo(const ValueCase& row, std::ostream* out)
{
    *out << row.name;
}

class EntryValueTest : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(EntryValueTest, ConvertsOrGivesZero)
{
    const auto& c = GetParam();
    // EXPECT_DOUBLE_EQ accepts a difference of up to 4 units in the last place, so the last bit of
    // the decimal conversion does not decide the result.
    EXPECT_DOUBLE_EQ(keypad::EntryValue(c.text, *c.separators), c.value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keypad, EntryValueTest, ::testing::Values(
    ValueCase{"PlainDigits", &PointComma, "125", 125},
    ValueCase{"BlanksAroundAndPlus", &PointComma, "  +2.5E3 ", 2500},
    ValueCase{"LoneSeparatorIsZero", &PointComma, ".", 0},
    ValueCase{"LoneMinusIsZero", &PointComma, "-", 0},
    ValueCase{"ExponentWithoutDigits", &PointComma, "1E", 1},
    ValueCase{"ExponentSignWithoutDigits", &PointComma, "1E-", 1},
    ValueCase{"LowerCaseExponent", &PointComma, "1e2", 100},
    ValueCase{"SecondSeparatorIsZero", &PointComma, "1.2.3", 0},
    ValueCase{"SeparatorInExponentIsZero", &PointComma, "1E5.", 0},
    ValueCase{"MessageIsZero", &PointComma, "Divide by 0", 0},
    ValueCase{"CursorIsZero", &PointComma, "12_", 0},
    ValueCase{"GroupingRemoved", &PointComma, "1,234,567.25", 1234567.25},
    ValueCase{"CommaLocaleGroupingRemoved", &CommaPoint, "1.234,5", 1234.5},
    ValueCase{"CommaLocaleRejectsPoint", &CommaNarrowSpace, "1.5", 0},
    ValueCase{"MultiByteGroupingRemoved", &CommaNarrowSpace, "1\u202F234,5", 1234.5},
    ValueCase{"MultiByteDecimal", &ArabicMarks, "2\u066B5", 2.5},
    ValueCase{"BelowDoubleRangeIsZero", &PointComma, "1E-400", 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(EntryValue, BeyondDoubleRangeThrowsOverflow)
{
    EXPECT_THROW(keypad::EntryValue("1E400", PointComma), engine::OverflowFault);
    // The largest double is about 1.797693E308, so 1.8E308 lies just past it; the sign and the
    // decimal comma must not hide the overflow.
    EXPECT_THROW(keypad::EntryValue("-1,8E308", CommaPoint), engine::OverflowFault);
}

} // namespace
} // namespace keypad_test
