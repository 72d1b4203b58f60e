// The factorial key: whole numbers, the gamma path, poles and overflow.
#include "engine_fixture.h"

#include "engine/fp_faults.h"
#include "engine/gamma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace engine::test {
namespace {

// Checks the factorial key from two sides: a table of rows goes through a calculator with four
// loaded levels, and other tests call Factorial and Gamma directly. The table test compares X and
// the level above it once the key has run. Further tests cover overflow, the display of a pole and
// agreement with the C library. Calculators are built inside the tests, so no state passes between
// them.
struct FactorialCase
{
    const char* name;
    double v;
    double expected;
    double tolerance; // relative; 0 asks for the exact double
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would list the raw bytes of the row.
void PrintTo(const FactorialCase& row, std::ostream* out)
{
    *out << row.name;
}

class FactorialTest : public ::testing::TestWithParam<FactorialCase>
{
};

TEST_P(FactorialTest, GivesTheValue)
{
    const FactorialCase& c = GetParam();
    TOrreryCalc calc;
    loadStack(calc, {c.v, 7, 8, 9});
    calc.Execute(opFactorial);
    ASSERT_EQ(calc.ErrorText, "");
    // The relative bound needs the magnitude: for -1.5 the expected value is negative, and a
    // signed bound below zero could not be met. For 0.5 the allowed difference is 0.886 * 5e-12,
    // about 4.4e-12.
    if (c.tolerance == 0)
        EXPECT_EQ(calc.Stack[0], c.expected);
    else
        EXPECT_NEAR(calc.Stack[0], c.expected, std::fabs(c.expected) * c.tolerance);
    EXPECT_EQ(calc.Stack[1], 7);
}

// The worked values are given to 12 significant digits: within half a unit of the 12th.
constexpr double Digits12 = 5e-12;

// The last row has a wider tolerance because its expected value carries 11 digits, whose half unit
// is about 2.6e-11 of the value and so more than Digits12 allows.
INSTANTIATE_TEST_SUITE_P(
    Engine, FactorialTest,
    ::testing::Values(FactorialCase{"Zero", 0, 1, 0}, FactorialCase{"One", 1, 1, 0},
                      FactorialCase{"Five", 5, 120, 0}, FactorialCase{"Twenty", 20, 2432902008176640000.0, 0},
                      FactorialCase{"HundredSeventy", 170, 7.257415615307994e306, 0},
                      FactorialCase{"MinusOneIsPole", -1, 1e308, 0},
                      FactorialCase{"MinusThreeIsPole", -3, 1e308, 0},
                      FactorialCase{"MinusHundredSeventyIsPole", -170, 1e308, 0},
                      FactorialCase{"LowestInt64IsPole", -9223372036854775808.0, 1e308, 0},
                      FactorialCase{"Half", 0.5, 0.886226925453, Digits12},
                      FactorialCase{"MinusHalf", -0.5, 1.77245385091, Digits12},
                      FactorialCase{"TwoAndHalfTakesGammaPath", 2.5, 3.32335097045, Digits12},
                      FactorialCase{"MinusOneAndHalfIsNegative", -1.5, -3.54490770181, Digits12},
                      FactorialCase{"MinusTwoAndHalf", -2.5, 2.36327180121, Digits12},
                      FactorialCase{"TenAndHalf", 10.5, 11899423.0840, Digits12},
                      FactorialCase{"HundredSeventyAndHalf", 170.5, 9.48336756682e307, Digits12},
                      FactorialCase{"TinyPositiveRoundsToOne", 1e-17, 1, 0},
                      FactorialCase{"MinusHundredSeventyTwoAndHalfIsDenormal", -172.5, 1.9316265431e-310,
                                    1e-9}),
    caseName<FactorialCase>);

TEST(EngineFactorial, ReportsOverflowAndKeepsTheRest)
{
    for (const double v : {171.0, 1e18, 170.7, -173.5}) {
        TOrreryCalc calc;
        loadStack(calc, {v, 7, 8, 9});
        calc.Execute(opFactorial);
        EXPECT_EQ(calc.ErrorText, "Overflow") << v;
        // The failed operand leaves the stack: 7 moves down to X and 9 stands in the top two
        // levels, while LastX still holds the operand.
        EXPECT_EQ(stackOf(calc), (Levels{7, 8, 9, 9})) << v;
        EXPECT_EQ(calc.LastX, v);
    }
}

TEST(EngineFactorial, PoleShowsAsExponentForm)
{
    TOrreryCalc calc;
    calc.Push(-3);
    calc.Execute(opFactorial);
    EXPECT_EQ(calc.DisplayX(), "1.00000000E+308");
}

TEST(EngineFactorial, WholeNumbersBuildTheProductUpward)
{
    double product = 1;
    for (int n = 2; n <= 170; ++n) {
        // The comparison is exact, so the order of the factors matters: from 23! on the product no
        // longer fits the 53 bits of a double, and another order could end in a different last
        // bit.
        product *= n;
        ASSERT_EQ(Factorial(n), product) << n;
    }
    // 171! is about 1.24e309, above the largest double of about 1.8e308.
    EXPECT_THROW(Factorial(171), OverflowFault);
}

// Against the C library's gamma function: the tabulated series gives about 14 good digits.
TEST(EngineGamma, AgreesWithLibraryGammaAwayFromPoles)
{
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> spread(-30, 60);
    for (int i = 0; i < 3000; ++i) {
        const double x = spread(random);
        if (std::fabs(x - std::round(x)) < 1e-3) continue;
        const long double reference = std::tgamma(static_cast<long double>(x));
        ASSERT_NEAR(Gamma(x), reference, std::fabs(reference) * 2e-14) << x;
    }
}

TEST(EngineGamma, WholeArgumentsAndPoles)
{
    EXPECT_EQ(Gamma(1), 1);
    EXPECT_EQ(Gamma(2), 1);
    EXPECT_EQ(Gamma(6), 120);
    EXPECT_EQ(Gamma(0), 1e308);
    EXPECT_EQ(Gamma(-4), 1e308);
    // 1e19 lies beyond the signed 64-bit range, which ends near 9.22e18, and is expected to raise
    // a different fault from the overflow of Factorial(171).
    EXPECT_THROW(Gamma(1e19), InvalidOperationFault);
}

} // namespace
} // namespace engine::test
