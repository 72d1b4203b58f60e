// Results and stack effects of every operation code.
#include "engine_fixture.h"

#include "engine/fp_faults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace engine::test {
namespace {

constexpr double Pi = std::numbers::pi;
// The magnitude in radians from which sine and cosine rows expect 0. It is a power of two and so
// exact as a double; neighbours just below it are 1024 apart, which is why a row uses TwoPow63 -
// 1024 as the last value still computed.
constexpr double TwoPow63 = 9223372036854775808.0;

struct OperationCase
{
    const char* name;
    // A raw byte, so that rows can also hold codes with no operation behind them, such as 37 and
    // 255.
    std::uint8_t code;
    // Need not be a named mode: the rows with 7 and 200 expect radians, so acos(-1) gives Pi
    // there.
    AngleMode trigMode;
    // Levels are listed from X up: X, Y, Z, T. In {3, 10, 7, 8} X is 3 and T is 8.
    Levels before;
    Levels after;
    double tolerance = 0; // relative, per level; 0 asks for the exact double
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const OperationCase& row, std::ostream* out)
{
    *out << row.name;
}

class OperationTest : public ::testing::TestWithParam<OperationCase>
{
};

// Runs one code on a loaded stack and checks the levels together with the side effects. The error
// text "Overflow" is handed in beforehand so that the later check for an empty text proves that a
// successful operation clears an old message. This holds for codes without an operation too.
TEST_P(OperationTest, GivesResultAndStackEffect)
{
    const OperationCase& c = GetParam();
    TOrreryCalc calc;
    loadBeforeOperation(calc, c.trigMode, c.before, "Overflow");

    calc.Execute(c.code);

    const Levels got = stackOf(calc);
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The tolerance is scaled by the expected value but never by less than 1. With 1e-15, an
        // expected 30 may be off by 3e-14, while an expected 0.5 may still be off by 1e-15. Levels
        // that an operation merely moves are held to the same bound as its result.
        if (c.tolerance == 0)
            EXPECT_EQ(got[i], c.after[i]) << "level " << i;
        else
            EXPECT_NEAR(got[i], c.after[i], c.tolerance * std::max(1.0, std::fabs(c.after[i])))
                << "level " << i;
    }
    // LastX receives the X from before the operation, even for codes that change no level. Only
    // opLastX leaves it alone; the 42 comes from loadBeforeOperation, as a new engine starts with
    // 0.
    EXPECT_EQ(calc.LastX, c.code == opLastX ? 42 : c.before[0]);
    EXPECT_EQ(calc.ErrorText, "");
    EXPECT_TRUE(calc.ResultShown);
}

// Short names keep the table rows readable.
constexpr AngleMode Deg = AngleMode::Degrees, Rad = AngleMode::Radians, Grad = AngleMode::Grads;

// Operations that use up two levels drop the stack and repeat T: {3, 10, 7, 8} becomes {13, 7, 8,
// 8} after opAdd. Percent is an exception: 15 percent of 200 gives 30 and keeps the 200 in Y.
// Percent change measures from Y: (75 - 50) / 50 gives 50. Polar form has the radius in X and the
// angle in Y. For 1.5125 hours, 0.5125 x 60 is 30.75 minutes and 0.75 x 60 is 45 seconds, hence
// 1.3045. Results too small for a double are 0 without an error, whereas intermediate overflow, as
// in the polar row with 1e200, must not spoil a representable result.
INSTANTIATE_TEST_SUITE_P(
    Engine, OperationTest,
    ::testing::Values(
        OperationCase{"AddGivesYPlusX", opAdd, Deg, {3, 10, 7, 8}, {13, 7, 8, 8}},
        OperationCase{"SubGivesYMinusX", opSub, Deg, {3, 10, 7, 8}, {7, 7, 8, 8}},
        OperationCase{"MulGivesYTimesX", opMul, Deg, {3, 10, 7, 8}, {30, 7, 8, 8}},
        OperationCase{"DivGivesYOverX", opDiv, Deg, {4, 10, 7, 8}, {2.5, 7, 8, 8}},
        OperationCase{"DivByTinyDivisorIsCarriedOut", opDiv, Deg, {1e-198, 1, 7, 8}, {1e198, 7, 8, 8}, 1e-15},
        OperationCase{"EnterCopiesX", opEnter, Deg, {3, 10, 7, 8}, {3, 3, 10, 7}},
        OperationCase{"PowTwoToTheTenth", opPow, Deg, {10, 2, 7, 8}, {1024, 7, 8, 8}},
        OperationCase{"PowZeroToTheZeroIsOne", opPow, Deg, {0, 0, 7, 8}, {1, 7, 8, 8}},
        OperationCase{"PowNegativeBaseIntegralExponent", opPow, Deg, {3, -8, 7, 8}, {-512, 7, 8, 8}},
        OperationCase{"PowNegativeIntegralExponent", opPow, Deg, {-2, 4, 7, 8}, {0.0625, 7, 8, 8}},
        OperationCase{"PowFractionalExponent", opPow, Deg, {0.5, 9, 7, 8}, {3, 7, 8, 8}, 1e-15},
        OperationCase{"PowZeroBasePositiveExponent", opPow, Deg, {2.5, 0, 7, 8}, {0, 7, 8, 8}},
        OperationCase{
            "PowHugeIntegralExponentUsesLogarithm", opPow, Deg, {4294967296.0, 1, 7, 8}, {1, 7, 8, 8}},
        OperationCase{
            "PowIntermediateBeyondDoubleRangeUnderflows", opPow, Deg, {-2, 1e200, 7, 8}, {0, 7, 8, 8}},
        OperationCase{"TenPowThree", opTenPow, Deg, {3, 10, 7, 8}, {1000, 10, 7, 8}},
        OperationCase{"TenPowMinusTwo", opTenPow, Deg, {-2, 10, 7, 8}, {0.01, 10, 7, 8}},
        OperationCase{"TenPowMinus400UnderflowsSilently", opTenPow, Deg, {-400, 10, 7, 8}, {0, 10, 7, 8}},
        OperationCase{"InvGivesReciprocal", opInv, Deg, {4, 10, 7, 8}, {0.25, 10, 7, 8}},
        OperationCase{"SinOfThirtyDegrees", opSin, Deg, {30, 10, 7, 8}, {0.5, 10, 7, 8}, 1e-15},
        OperationCase{"SinOfHalfPiRadians", opSin, Rad, {Pi / 2, 10, 7, 8}, {1, 10, 7, 8}},
        OperationCase{"SinOfHundredGrads", opSin, Grad, {100, 10, 7, 8}, {1, 10, 7, 8}},
        OperationCase{"SinOfTwoPow63RadiansIsZero", opSin, Rad, {TwoPow63, 10, 7, 8}, {0, 10, 7, 8}},
        OperationCase{"SinOfWholeTurnsInHugeDegreesIsZero", opSin, Deg, {1e300, 10, 7, 8}, {0, 10, 7, 8}},
        OperationCase{"SinJustBelowTwoPow63IsComputed",
                      opSin,
                      Rad,
                      {TwoPow63 - 1024, 10, 7, 8},
                      {static_cast<double>(std::sin(static_cast<long double>(TwoPow63 - 1024))), 10, 7, 8},
                      1e-15},
        OperationCase{"CosOfSixtyDegrees", opCos, Deg, {60, 10, 7, 8}, {0.5, 10, 7, 8}, 1e-15},
        OperationCase{"CosOfMinusTwoPow63RadiansIsZero", opCos, Rad, {-TwoPow63, 10, 7, 8}, {0, 10, 7, 8}},
        OperationCase{"TanOfFortyFiveDegrees", opTan, Deg, {45, 10, 7, 8}, {1, 10, 7, 8}, 1e-15},
        OperationCase{"AsinOfHalfInDegrees", opAsin, Deg, {0.5, 10, 7, 8}, {30, 10, 7, 8}, 1e-15},
        OperationCase{"AsinOfOneInGrads", opAsin, Grad, {1, 10, 7, 8}, {100, 10, 7, 8}},
        OperationCase{"AsinOfMinusOneInDegrees", opAsin, Deg, {-1, 10, 7, 8}, {-90, 10, 7, 8}},
        OperationCase{"AcosOfMinusOneInDegrees", opAcos, Deg, {-1, 10, 7, 8}, {180, 10, 7, 8}},
        OperationCase{"AcosOfOneIsZero", opAcos, Deg, {1, 10, 7, 8}, {0, 10, 7, 8}},
        OperationCase{"AtanOfOneInDegrees", opAtan, Deg, {1, 10, 7, 8}, {45, 10, 7, 8}},
        OperationCase{"AtanOfOneInRadians", opAtan, Rad, {1, 10, 7, 8}, {Pi / 4, 10, 7, 8}},
        OperationCase{
            "OtherTrigModeComputesInRadians", opSin, AngleMode{7}, {Pi / 2, 10, 7, 8}, {1, 10, 7, 8}},
        OperationCase{
            "OtherTrigModeGivesAnglesInRadians", opAcos, AngleMode{200}, {-1, 10, 7, 8}, {Pi, 10, 7, 8}},
        OperationCase{"SwapExchangesXAndY", opSwap, Deg, {3, 10, 7, 8}, {10, 3, 7, 8}},
        OperationCase{"LnOfE", opLn, Deg, {std::numbers::e, 10, 7, 8}, {1, 10, 7, 8}},
        OperationCase{"LogOfThousand", opLog, Deg, {1000, 10, 7, 8}, {3, 10, 7, 8}},
        OperationCase{"LogOfTinyButNotZero", opLog, Deg, {1e-198, 10, 7, 8}, {-198, 10, 7, 8}, 1e-15},
        OperationCase{"NegFlipsSign", opNeg, Deg, {3, 10, 7, 8}, {-3, 10, 7, 8}},
        OperationCase{"ExpOfOne", opExp, Deg, {1, 10, 7, 8}, {std::numbers::e, 10, 7, 8}},
        OperationCase{"ExpOfMinus800UnderflowsSilently", opExp, Deg, {-800, 10, 7, 8}, {0, 10, 7, 8}},
        OperationCase{"SquareOfMinusThree", opSquare, Deg, {-3, 10, 7, 8}, {9, 10, 7, 8}},
        OperationCase{"AbsOfMinusThree", opAbs, Deg, {-3, 10, 7, 8}, {3, 10, 7, 8}},
        OperationCase{"IntPartTruncatesTowardZero", opIntPart, Deg, {-2.7, 10, 7, 8}, {-2, 10, 7, 8}},
        OperationCase{"IntPartAtLowestInteger", opIntPart, Deg, {-TwoPow63, 10, 7, 8}, {-TwoPow63, 10, 7, 8}},
        OperationCase{"FracPartKeepsSign", opFracPart, Deg, {-2.7, 10, 7, 8}, {-0.7, 10, 7, 8}, 1e-15},
        OperationCase{"SqrtOfTwo", opSqrt, Deg, {2, 10, 7, 8}, {std::numbers::sqrt2, 10, 7, 8}},
        OperationCase{"RollDownPutsXIntoT", opRollDown, Deg, {3, 10, 7, 8}, {10, 7, 8, 3}},
        OperationCase{"RollUpPushesT", opRollUp, Deg, {3, 10, 7, 8}, {8, 3, 10, 7}},
        OperationCase{"LastXPushesLastX", opLastX, Deg, {3, 10, 7, 8}, {42, 3, 10, 7}},
        OperationCase{"ToRadIgnoresTrigMode", opToRad, Grad, {180, 10, 7, 8}, {Pi, 10, 7, 8}},
        OperationCase{"ToDegIgnoresTrigMode", opToDeg, Rad, {Pi, 10, 7, 8}, {180, 10, 7, 8}},
        OperationCase{"FactorialOfFive", opFactorial, Deg, {5, 10, 7, 8}, {120, 10, 7, 8}},
        OperationCase{"PercentKeepsY", opPercent, Deg, {15, 200, 7, 8}, {30, 200, 7, 8}},
        OperationCase{"PercentChange", opPercentChange, Deg, {75, 50, 7, 8}, {50, 7, 8, 8}},
        OperationCase{"ToRectFromDegrees", opToRect, Deg, {2, 30, 7, 8}, {std::sqrt(3.0), 1, 7, 8}, 1e-15},
        OperationCase{"ToPolarInDegrees", opToPolar, Deg, {std::sqrt(3.0), 1, 7, 8}, {2, 30, 7, 8}, 1e-15},
        OperationCase{
            "ToPolarSecondQuadrant", opToPolar, Deg, {-1, 1, 7, 8}, {std::numbers::sqrt2, 135, 7, 8}, 1e-15},
        OperationCase{"ToPolarOfOriginIsZero", opToPolar, Deg, {0, 0, 7, 8}, {0, 0, 7, 8}},
        OperationCase{"ToPolarSquaresBeyondDoubleRange",
                      opToPolar,
                      Deg,
                      {1e200, 1e200, 7, 8},
                      {std::numbers::sqrt2 * 1e200, 45, 7, 8},
                      1e-15},
        OperationCase{"ToHms", opToHms, Deg, {1.5125, 10, 7, 8}, {1.3045, 10, 7, 8}, 1e-15},
        OperationCase{"ToHours", opToHours, Deg, {1.3045, 10, 7, 8}, {1.5125, 10, 7, 8}},
        OperationCase{"CodeAboveTableChangesNoLevel", 37, Deg, {3, 10, 7, 8}, {3, 10, 7, 8}},
        OperationCase{"HighestCodeChangesNoLevel", 255, Deg, {3, 10, 7, 8}, {3, 10, 7, 8}}),
    caseName<OperationCase>);

// Kept out of the table because its exact comparison treats -0.0 and 0.0 as equal. A new engine
// already has 0 in X.
TEST(EngineOperations, NegOfZeroGivesNegativeZero)
{
    TOrreryCalc calc;
    calc.Execute(opNeg);
    EXPECT_TRUE(std::signbit(calc.Stack[0]));
}

// The addition leaves {13, 7, 8, 8} with 3 in LastX. The first recall gives {3, 13, 7, 8}, the
// second {3, 3, 13, 7}. If recalling stored the old X as other codes do, LastX would become 13 and
// the second recall would push that.
TEST(EngineOperations, LastXTwicePushesTheSameValueTwice)
{
    TOrreryCalc calc;
    loadStack(calc, {3, 10, 7, 8});
    calc.Execute(opAdd);
    calc.Execute(opLastX);
    calc.Execute(opLastX);
    EXPECT_EQ(stackOf(calc), (Levels{3, 3, 13, 7}));
    EXPECT_EQ(calc.LastX, 3);
}

TEST(EngineOperations, RandomValuesLieInUnitIntervalOnTwoPowMinus32Grid)
{
    TOrreryCalc calc;
    std::set<double> seen;
    for (int i = 0; i < 2000; ++i) {
        calc.Execute(opRandom);
        const double r = calc.Stack[0];
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        // Scaling by 2^32 with ldexp is exact, so the product is whole exactly when the value is a
        // multiple of 2^-32.
        ASSERT_EQ(std::ldexp(r, 32), std::trunc(std::ldexp(r, 32))) << r;
        seen.insert(r);
    }
    // Among 2^32 possible values, 2000 fair draws hardly ever collide. The bound still allows nine
    // repeats, so chance can't reasonably fail the test, but a short cycle does.
    EXPECT_GT(seen.size(), 1990u) << "the generator repeats itself";
}

// Both engines are built back to back, so a seed taken from a coarse clock alone would give them
// the same sequence. Eight values are compared because a single one could agree by chance.
TEST(EngineOperations, RandomSequenceDiffersBetweenEngines)
{
    TOrreryCalc first;
    TOrreryCalc second;
    std::vector<double> a, b;
    for (int i = 0; i < 8; ++i) {
        first.Execute(opRandom);
        second.Execute(opRandom);
        a.push_back(first.Stack[0]);
        b.push_back(second.Stack[0]);
    }
    EXPECT_NE(a, b) << "two engines made one after the other must be seeded differently";
}

// Every code, also those that fail, leaves the registers and the modes alone.
TEST(EngineOperations, NoCodeTouchesRegistersOrModes)
{
    // The range runs past the end of the operation table, so unassigned codes are covered as well.
    for (int code = 0; code < 40; ++code) {
        // The zeros provoke domain errors such as division by zero and the logarithm of zero; the
        // 1e300 pair provokes overflow, for example in a product.
        for (const Levels& levels : {Levels{3, 10, 7, 8}, Levels{0, 0, 0, 0}, Levels{-1e300, 1e300, -2, 2}}) {
            // A new engine for each combination keeps the effects of one failing code from
            // reaching the next.
            TOrreryCalc calc;
            loadStack(calc, levels);
            // These settings differ from the constructor's degrees, fixed display and 9 places, so
            // a code that reset them would be noticed.
            calc.TrigMode = Rad;
            calc.Mode = DisplayMode::Engineering;
            calc.FixLen = 4;
            // Each register gets its own nonzero value, which makes clearing, swapping or
            // overwriting visible.
            for (std::size_t r = 0; r < calc.Reg.size(); ++r)
                calc.Reg[r] = static_cast<double>(r) + 0.5;
            const auto registers = calc.Reg;
            // A fault is an accepted outcome here, and the checks below run whether or not one was
            // thrown. An exception the handler doesn't match fails the test.
            try {
                calc.Execute(static_cast<std::uint8_t>(code));
            } catch (const InvalidOperationFault&) {
            }
            EXPECT_EQ(calc.Reg, registers) << "code " << code;
            EXPECT_EQ(calc.TrigMode, Rad) << "code " << code;
            EXPECT_EQ(calc.Mode, DisplayMode::Engineering) << "code " << code;
            EXPECT_EQ(calc.FixLen, 4) << "code " << code;
            // A failing code must not leave an infinity or a NaN behind on the stack, where later
            // operations would pick it up.
            for (const double level : calc.Stack)
                EXPECT_TRUE(std::isfinite(level)) << "code " << code;
        }
    }
}

} // namespace
} // namespace engine::test
