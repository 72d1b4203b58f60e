// The trace line of operation keys and the error hook's message rule.
#include "keypad/trace_line.h"
#include "tests/keypad/keypad_harness.h"

#include <gtest/gtest.h>

namespace keypad_test {
namespace {

using Lines = std::vector<std::string>;

// The lines are the complete trace expected, so a line too many fails a case just as a missing one
// does.
struct TraceCase
{
    const char* name;
    const char* keys;
    Lines lines;
};

void PrintTo(const TraceCase& c, std::ostream* os)
{
    *os << c.keys;
}

class TraceTest : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(TraceTest, WritesOneLinePerKeyThatReachesTheOperations)
{
    Harness h(CommaPoint); // the trace is locale-free
    h.Start();
    h.Press(GetParam().keys);
    // A line holds the four stack values and the last operation key. After "3 ENTER 4 . CHS" the
    // point and CHS each write a line, but both repeat ENTER's stack and its code 116. In "1 E 4 0
    // 0 ENTER" the only line comes from E, with code 0 as no operation came before; ENTER faults
    // on 1E400, beyond the range of a double, and adds none.
    EXPECT_EQ(h.traces, GetParam().lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keypad, TraceTest, ::testing::Values(
    TraceCase{"DigitsWriteNothing", "1 2 3", {}},
    TraceCase{"EnterAndAdd", "3 ENTER 4 +", {"3, 3, 0, 0 - 116", "7, 0, 0, 0 - 103"}},
    TraceCase{"EditingKeysKeepLastKey", "3 ENTER 4 . CHS", {"3, 3, 0, 0 - 116", "3, 3, 0, 0 - 116", "3, 3, 0, 0 - 116"}},
    TraceCase{"FifteenSignificantDigits", "1 ENTER 3 /", {"1, 1, 0, 0 - 116", "0.333333333333333, 0, 0, 0 - 101"}},
    TraceCase{"PromptKeysWriteNothing", "4 STO + 5", {"4, 0, 0, 0 - 118"}},
    TraceCase{"FaultingEnterWritesNothing", "1 E 4 0 0 ENTER", {"0, 0, 0, 0 - 0"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TraceLine, LargeAndSmallValuesUseExponentForm)
{
    // Negative zero must lose its sign. The second minus at the end belongs to the code -1, the
    // first is the separator.
    EXPECT_EQ(keypad::TraceLine({1e20, -2.5e-7, 0.5, -0.0}, -1), "1E20, -2.5E-7, 0.5, 0 - -1");
}

struct HookCase
{
    const char* name;
    const char* message;
    const char* shown;
};

void PrintTo(const HookCase& row, std::ostream* out)
{
    *out << row.name;
}

class ErrorHookTest : public ::testing::TestWithParam<HookCase>
{
};

TEST_P(ErrorHookTest, ShowsMessageOnceOnBothLinesKeepingState)
{
    Harness h(PointComma);
    // Four different values, so that a lifted, dropped or swapped stack would show in the
    // comparison below.
    h.calc.Stack = {2, 3, 4, 5};
    h.Start();
    // Opens the STO prompt and sets the shift, so that the checks below can tell whether the hook
    // clears either of them.
    h.Press("STO g");
    // The cases show that letter case counts: "floating point" in small letters is replaced by
    // "Invalid Data", while "Floating point division by zero" is shown unchanged.
    h.pad.AppException(GetParam().message);
    EXPECT_EQ(h.pad.Display.lbDisplay, GetParam().shown);
    EXPECT_EQ(h.pad.Display.lbYDisplay, GetParam().shown);
    EXPECT_TRUE(h.pad.StoPrompt);
    EXPECT_TRUE(h.pad.IsShifted());
    EXPECT_TRUE(h.pad.Display.imShift);
    EXPECT_EQ(h.calc.Stack, (std::array<double, 4>{2, 3, 4, 5}));
    // The message lasts only until the next refresh, which brings back the first two stack values.
    h.pad.UpdateDisplay();
    EXPECT_EQ(h.pad.Display.lbDisplay, "2.000000000");
    EXPECT_EQ(h.pad.Display.lbYDisplay, "3.000000000");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keypad, ErrorHookTest, ::testing::Values(
    HookCase{"InvalidOperationBecomesInvalidData", "Invalid floating point operation", "Invalid Data"},
    HookCase{"ConversionMessageBecomesInvalidData", "'x' is not a valid floating point value", "Invalid Data"},
    HookCase{"CapitalFloatingStaysAsItIs", "Floating point division by zero", "Floating point division by zero"},
    HookCase{"OtherMessageStaysAsItIs", "Access violation", "Access violation"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace keypad_test
