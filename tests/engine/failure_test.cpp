// What every kind of failure reports and what it leaves on the stack.
#include "engine_fixture.h"

#include "engine/fp_faults.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Runs operations that must fail and compares what is left behind: the message or the fault, the
// stack, LastX and the entry flag. A table covers single operations from a loaded stack, and the
// tests after it follow a failure into the next operation, where LastX returns the operand and the
// message goes away. The constant here is 2^63, the first whole number above the largest signed
// 64-bit integer, which a double holds exactly.
constexpr double TwoPow63 = 9223372036854775808.0;

// A null message marks an invalid operation, which leaves Execute as InvalidOperationFault.
struct FailureCase
{
    const char* name;
    std::uint8_t code;
    Levels before;
    const char* message;
    // The failed operands are gone and the rest has moved down, with T copied. Division uses up
    // two, so {0, 5, 7, 8} leaves {7, 8, 8, 8}; a reciprocal uses up one and leaves {5, 7, 8, 8}.
    Levels after;
    AngleMode trigMode = AngleMode::Degrees;
};

void PrintTo(const FailureCase& row, std::ostream* out)
{
    *out << row.name;
}

class FailureTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(FailureTest, ReportsAndKeepsTheSettledState)
{
    const FailureCase& c = GetParam();
    TOrreryCalc calc;
    // Loads values that differ from the expected ones, such as LastX 42 and the flag off, so a
    // step that Execute leaves out shows up below.
    loadBeforeOperation(calc, c.trigMode, c.before, "old message");

    if (c.message == nullptr) {
        try {
            calc.Execute(c.code);
            // Reached only if Execute returns normally. The failure is not fatal, so the state is
            // still compared.
            ADD_FAILURE() << "no fault left Execute";
        } catch (const InvalidOperationFault& fault) {
            EXPECT_STREQ(fault.what(), "Invalid floating point operation");
        }
        // The fault carries its own text. ErrorText must be empty and not still hold "old
        // message".
        EXPECT_EQ(calc.ErrorText, "");
    } else {
        calc.Execute(c.code);
        EXPECT_EQ(calc.ErrorText, c.message);
    }
    EXPECT_EQ(stackOf(calc), c.after);
    EXPECT_EQ(calc.LastX, c.before[0]) << "LastX is set before anything can fail";
    EXPECT_TRUE(calc.ResultShown);
}

// Gives the null message a readable name in the table.
constexpr const char* Invalid = nullptr;

// Some rows sit close to a limit. 1E-198 is too large to count as zero, so 1E200 divided by it
// really runs and overflows at 1E398, while -1E-200 does count as zero. Zero by zero is "Divide by
// 0" for opDiv but an invalid operation for opPercentChange. PercentOverflow loses only X, so Y
// moves down, and the polar row keeps the finished angle of 45 although the radius, about 2.1E308,
// does not fit.
INSTANTIATE_TEST_SUITE_P(
    Engine, FailureTest,
    ::testing::Values(
        FailureCase{"DivByZero", opDiv, {0, 5, 7, 8}, "Divide by 0", {7, 8, 8, 8}},
        FailureCase{"DivByValuePassingZeroTest", opDiv, {-1e-200, 5, 7, 8}, "Divide by 0", {7, 8, 8, 8}},
        FailureCase{"DivZeroByZero", opDiv, {0, 0, 7, 8}, "Divide by 0", {7, 8, 8, 8}},
        FailureCase{"DivOverflowsWithTinyDivisor", opDiv, {1e-198, 1e200, 7, 8}, "Overflow", {7, 8, 8, 8}},
        FailureCase{"InvOfZero", opInv, {0, 5, 7, 8}, "Divide by 0", {5, 7, 8, 8}},
        FailureCase{"MulOverflow", opMul, {1e200, 1e200, 7, 8}, "Overflow", {7, 8, 8, 8}},
        FailureCase{"AddOverflow", opAdd, {1.7e308, 1.7e308, 7, 8}, "Overflow", {7, 8, 8, 8}},
        FailureCase{"SquareOverflow", opSquare, {1e155, 5, 7, 8}, "Overflow", {5, 7, 8, 8}},
        FailureCase{"ExpOf710Overflows", opExp, {710, 5, 7, 8}, "Overflow", {5, 7, 8, 8}},
        FailureCase{"ExpBeyondExtendedRange", opExp, {1e6, 5, 7, 8}, "Overflow", {5, 7, 8, 8}},
        FailureCase{"TenPow309Overflows", opTenPow, {309, 5, 7, 8}, "Overflow", {5, 7, 8, 8}},
        FailureCase{"TenPowBeyondExtendedRange", opTenPow, {5000, 5, 7, 8}, "Overflow", {5, 7, 8, 8}},
        FailureCase{"TenPowFractionalOverflow", opTenPow, {308.5, 5, 7, 8}, "Overflow", {5, 7, 8, 8}},
        FailureCase{"PowZeroToMinusOne", opPow, {-1, 0, 7, 8}, "Divide by 0", {7, 8, 8, 8}},
        FailureCase{"PowZeroToMinusHalf", opPow, {-0.5, 0, 7, 8}, "Divide by 0", {7, 8, 8, 8}},
        FailureCase{"PowNegativeBaseFractionalExponent", opPow, {0.5, -8, 7, 8}, Invalid, {7, 8, 8, 8}},
        FailureCase{"PowNegativeBaseHugeExponent", opPow, {1e10, -2, 7, 8}, Invalid, {7, 8, 8, 8}},
        FailureCase{"PercentChangeFromZero", opPercentChange, {5, 0, 7, 8}, "Divide by 0", {7, 8, 8, 8}},
        FailureCase{"PercentChangeZeroToZero", opPercentChange, {0, 0, 7, 8}, Invalid, {7, 8, 8, 8}},
        FailureCase{"PercentOverflow", opPercent, {1e300, 1e300, 7, 8}, "Overflow", {1e300, 7, 8, 8}},
        FailureCase{"LnOfZero", opLn, {0, 5, 7, 8}, "ln(0)", {5, 7, 8, 8}},
        FailureCase{"LnOfTinyNegativeIsLnOfZero", opLn, {-1e-250, 5, 7, 8}, "ln(0)", {5, 7, 8, 8}},
        FailureCase{"LnOfNegative", opLn, {-1, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"LogOfZero", opLog, {0, 5, 7, 8}, "log(0)", {5, 7, 8, 8}},
        FailureCase{"LogOfNegative", opLog, {-1000, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"SqrtOfNegative", opSqrt, {-4, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"AsinAboveOne", opAsin, {1.5, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"AcosBelowMinusOne", opAcos, {-1.0000000000000002, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{
            "TanOfTwoPow63Radians", opTan, {TwoPow63, 5, 7, 8}, Invalid, {5, 7, 8, 8}, AngleMode::Radians},
        FailureCase{"TanOfNinetyDegrees", opTan, {90, 5, 7, 8}, Invalid, {5, 7, 8, 8}, AngleMode::Degrees},
        FailureCase{
            "TanOfMinusThreeHundredGrads", opTan, {-300, 5, 7, 8}, Invalid, {5, 7, 8, 8}, AngleMode::Grads},
        FailureCase{"IntPartBeyondInt64", opIntPart, {1e19, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"IntPartAtTwoPow63", opIntPart, {TwoPow63, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"FracPartBeyondInt64", opFracPart, {-1e19, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"ToHoursBeyondInt64", opToHours, {1e19, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"FactorialBeyondInt64", opFactorial, {1e19, 5, 7, 8}, Invalid, {5, 7, 8, 8}},
        FailureCase{"FactorialOf171", opFactorial, {171, 5, 7, 8}, "Overflow", {5, 7, 8, 8}},
        FailureCase{"ToPolarKeepsAngleWhenRadiusOverflows",
                    opToPolar,
                    {1.5e308, 1.5e308, 7, 8},
                    "Overflow",
                    {45, 7, 8, 8}}),
    caseName<FailureCase>);

TEST(EngineFailure, LastXBringsBackTheLostOperand)
{
    TOrreryCalc calc;
    calc.Push(5);
    calc.Execute(opEnter);
    calc.Push(0);
    calc.Execute(opDiv);
    ASSERT_EQ(calc.ErrorText, "Divide by 0");
    calc.Execute(opLastX);
    EXPECT_EQ(calc.ErrorText, "");
    // Enter doubles the 5, so Z still holds a copy when the division has dropped 0 and 5. That
    // copy moves down to X, and opLastX pushes the lost 0 on top of it.
    EXPECT_EQ(stackOf(calc), (Levels{0, 5, 0, 0}));
    // X was 5 when opLastX ran, yet LastX is still 0: recalling the value does not record X anew.
    EXPECT_EQ(calc.LastX, 0);

    calc.Push(-9);
    // LastX holds -9 before the fault leaves Execute, so the operand can be recalled after an
    // exception as well.
    EXPECT_THROW(calc.Execute(opSqrt), InvalidOperationFault);
    calc.Execute(opLastX);
    EXPECT_EQ(calc.Stack[0], -9);
}

TEST(EngineFailure, NextOperationClearsTheMessage)
{
    TOrreryCalc calc;
    // A new calculator has 0 in X, so the reciprocal fails without a Push.
    calc.Execute(opInv);
    // Without a message here, the empty text checked below would prove nothing.
    ASSERT_EQ(calc.ErrorText, "Divide by 0");
    calc.Execute(opEnter);
    EXPECT_EQ(calc.ErrorText, "");
}

TEST(EngineFailure, CodeAboveTableRunsOnlyTheCommonSteps)
{
    TOrreryCalc calc;
    loadStack(calc, {3, 10, 7, 8});
    calc.ErrorText = "Overflow";
    calc.ResultShown = false;
    // No operation has this code, but the old message is still cleared, X is copied to LastX and
    // the flag is set. Only the stack stays as loaded.
    calc.Execute(200);
    EXPECT_EQ(calc.ErrorText, "");
    EXPECT_EQ(calc.LastX, 3);
    EXPECT_TRUE(calc.ResultShown);
    EXPECT_EQ(stackOf(calc), (Levels{3, 10, 7, 8}));
}

} // namespace
} // namespace engine::test
