// Operations on both sides of the edges of their rules, where a one-character slip in a comparison
// or a constant would move the edge: the whole powers done by repeated squaring, the zero test,
// the largest factorial and the smallest power of ten.
#include "engine_fixture.h"

#include "engine/fp_faults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine::test {
namespace {

enum class Outcome { Value, Message, Invalid };

struct EdgeCase
{
    const char* name;
    std::uint8_t code;
    Levels before;
    Outcome outcome;
    Levels after;
    const char* message = "";
    double tolerance = 0; // relative, for X only; 0 asks for the exact double
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EdgeTest : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(EdgeTest, FallsOnItsSideOfTheEdge)
{
    const EdgeCase& c = GetParam();
    TOrreryCalc calc;
    loadBeforeOperation(calc, AngleMode::Degrees, c.before, "Overflow");
    if (c.outcome == Outcome::Invalid) {
        EXPECT_THROW(calc.Execute(c.code), InvalidOperationFault);
    } else {
        calc.Execute(c.code);
    }
    EXPECT_EQ(calc.ErrorText, c.message);
    const Levels got = stackOf(calc);
    if (c.tolerance == 0)
        EXPECT_EQ(got[0], c.after[0]);
    else
        EXPECT_NEAR(got[0], c.after[0], c.tolerance * std::fabs(c.after[0]));
    EXPECT_EQ((Levels{0, got[1], got[2], got[3]}), (Levels{0, c.after[1], c.after[2], c.after[3]}));
    EXPECT_EQ(calc.LastX, c.before[0]);
    EXPECT_TRUE(calc.ResultShown);
}

constexpr double ZeroLimit = 1e-199;
const double AboveZeroLimit = std::nextafter(1e-199, 1.0); // the next double up
constexpr auto V = Outcome::Value;
constexpr auto M = Outcome::Message;
constexpr auto I = Outcome::Invalid;

INSTANTIATE_TEST_SUITE_P(
    Engine, EdgeTest,
    ::testing::Values(
        // Whole exponents up to 2147483647 in magnitude are squared out, so a negative base works.
        EdgeCase{"MinusOneToTheLargestSquaredPower", opPow, {2147483647, -1, 7, 8}, V, {-1, 7, 8, 8}},
        EdgeCase{
            "MinusOneToTheLargestNegativeSquaredPower", opPow, {-2147483647, -1, 7, 8}, V, {-1, 7, 8, 8}},
        EdgeCase{"MinusOneToTheFirstPowerBeyondSquaring", opPow, {2147483648, -1, 7, 8}, I, {7, 8, 8, 8}},
        EdgeCase{
            "MinusOneToTheFirstNegativePowerBeyondSquaring", opPow, {-2147483648, -1, 7, 8}, I, {7, 8, 8, 8}},
        // A magnitude of 1E-199 is still zero; the next double up is not.
        EdgeCase{"DivByZeroLimit", opDiv, {ZeroLimit, 3, 7, 8}, M, {7, 8, 8, 8}, "Divide by 0"},
        EdgeCase{"DivByMinusZeroLimit", opDiv, {-ZeroLimit, 3, 7, 8}, M, {7, 8, 8, 8}, "Divide by 0"},
        EdgeCase{"DivByNextAboveZeroLimit",
                 opDiv,
                 {AboveZeroLimit, 3, 7, 8},
                 V,
                 {2.9999999999999997e199, 7, 8, 8}},
        EdgeCase{"InvOfZeroLimit", opInv, {ZeroLimit, 5, 7, 8}, M, {5, 7, 8, 8}, "Divide by 0"},
        EdgeCase{
            "InvOfNextAboveZeroLimit", opInv, {AboveZeroLimit, 5, 7, 8}, V, {9.999999999999999e198, 5, 7, 8}},
        EdgeCase{"LnOfZeroLimit", opLn, {ZeroLimit, 5, 7, 8}, M, {5, 7, 8, 8}, "ln(0)"},
        EdgeCase{"LnOfMinusZeroLimit", opLn, {-ZeroLimit, 5, 7, 8}, M, {5, 7, 8, 8}, "ln(0)"},
        EdgeCase{
            "LnOfNextAboveZeroLimit", opLn, {AboveZeroLimit, 5, 7, 8}, V, {-458.21443350581507, 5, 7, 8}},
        EdgeCase{"LnOfNextBelowMinusZeroLimit", opLn, {-AboveZeroLimit, 5, 7, 8}, I, {5, 7, 8, 8}},
        EdgeCase{"LogOfZeroLimit", opLog, {ZeroLimit, 5, 7, 8}, M, {5, 7, 8, 8}, "log(0)"},
        EdgeCase{"LogOfNextAboveZeroLimit", opLog, {AboveZeroLimit, 5, 7, 8}, V, {-199, 5, 7, 8}},
        // x! fits the double range up to 170.6243769563...; no intermediate leaves it before.
        // 170.62! is mpmath's gamma(171.62) at 60 digits, rounded to the nearest double.
        EdgeCase{"FactorialOf170Point6",
                 opFactorial,
                 {170.6, 5, 7, 8},
                 V,
                 {1.585896909667302865e308, 5, 7, 8},
                 "",
                 1e-13},
        EdgeCase{
            "FactorialOf170Point62", opFactorial, {170.62, 5, 7, 8}, V, {0x1.f49ac9f1924ccp+1023, 5, 7, 8}},
        EdgeCase{"FactorialOf170Point6244Overflows",
                 opFactorial,
                 {170.6244, 5, 7, 8},
                 M,
                 {5, 7, 8, 8},
                 "Overflow"},
        // 10^4932 is the largest whole power of ten in the extended range; its reciprocal underflows
        // silently, while 10^4933 already leaves the range.
        EdgeCase{"TenPowMinus4932UnderflowsToZero", opTenPow, {-4932, 5, 7, 8}, V, {0, 5, 7, 8}},
        EdgeCase{"TenPowMinus4933Overflows", opTenPow, {-4933, 5, 7, 8}, M, {5, 7, 8, 8}, "Overflow"},
        EdgeCase{"TenPowMinus5000Overflows", opTenPow, {-5000, 5, 7, 8}, M, {5, 7, 8, 8}, "Overflow"}),
    caseName<EdgeCase>);

} // namespace
} // namespace engine::test
