// Sine, cosine, tangent and polar-to-rectangular at the angles people type, in degrees and grads,
// against their true values: exact where the true value is 0, 1, -1 or 0.5, the nearest double
// elsewhere, and the invalid operation at a pole of the tangent.
#include "engine_fixture.h"

#include "engine/fp_faults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine::test {
namespace {

constexpr AngleMode Deg = AngleMode::Degrees, Rad = AngleMode::Radians, Grad = AngleMode::Grads;

// Sines of the angles of the 15-degree and 22.5-degree circles, and the tangents that are no ratio
// of them; 30 significant digits, so the compiler's rounding gives the nearest double.
constexpr double S15 = 0.258819045102520762348898837624;  // (sqrt 6 - sqrt 2) / 4
constexpr double S45 = 0.707106781186547524400844362105;  // sqrt 2 / 2
constexpr double S60 = 0.866025403784438646763723170753;  // sqrt 3 / 2
constexpr double S75 = 0.965925826289068286749743199729;  // (sqrt 6 + sqrt 2) / 4
constexpr double T15 = 0.267949192431122706472553658494;  // 2 - sqrt 3
constexpr double T30 = 0.577350269189625764509148780502;  // 1 / sqrt 3
constexpr double T60 = 1.73205080756887729352744634151;   // sqrt 3
constexpr double T75 = 3.73205080756887729352744634151;   // 2 + sqrt 3
constexpr double S225 = 0.382683432365089771728459984030; // sin 22.5 degrees = sin 25 grads
constexpr double C225 = 0.923879532511286756128183189397; // cos 22.5 degrees
constexpr double T225 = 0.414213562373095048801688724210; // sqrt 2 - 1
constexpr double T675 = 2.41421356237309504880168872421;  // sqrt 2 + 1

constexpr std::optional<double> Pole = std::nullopt;

struct CirclePoint
{
    double angle;
    double sine;
    double cosine;
    std::optional<double> tangent;
};

// One turn in degrees, every 15 degrees.
const CirclePoint DegreeCircle[] = {
    {0, 0, 1, 0},           {15, S15, S75, T15},    {30, 0.5, S60, T30},    {45, S45, S45, 1},
    {60, S60, 0.5, T60},    {75, S75, S15, T75},    {90, 1, 0, Pole},       {105, S75, -S15, -T75},
    {120, S60, -0.5, -T60}, {135, S45, -S45, -1},   {150, 0.5, -S60, -T30}, {165, S15, -S75, -T15},
    {180, 0, -1, 0},        {195, -S15, -S75, T15}, {210, -0.5, -S60, T30}, {225, -S45, -S45, 1},
    {240, -S60, -0.5, T60}, {255, -S75, -S15, T75}, {270, -1, 0, Pole},     {285, -S75, S15, -T75},
    {300, -S60, 0.5, -T60}, {315, -S45, S45, -1},   {330, -0.5, S60, -T30}, {345, -S15, S75, -T15},
};

// One turn in grads, every 25 grads.
const CirclePoint GradCircle[] = {
    {0, 0, 1, 0},       {25, S225, C225, T225},    {50, S45, S45, 1},    {75, C225, S225, T675},
    {100, 1, 0, Pole},  {125, C225, -S225, -T675}, {150, S45, -S45, -1}, {175, S225, -C225, -T225},
    {200, 0, -1, 0},    {225, -S225, -C225, T225}, {250, -S45, -S45, 1}, {275, -C225, -S225, T675},
    {300, -1, 0, Pole}, {325, -C225, S225, -T675}, {350, -S45, S45, -1}, {375, -S225, C225, -T225},
};

struct AngleCase
{
    std::string name;
    AngleMode trigMode;
    double angle;
    double sine;
    double cosine;
    std::optional<double> tangent;
};

void PrintTo(const AngleCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string angleName(const char* unit, double angle)
{
    const long long whole = std::llround(angle);
    return std::string(unit) + (whole < 0 ? "Minus" : "") + std::to_string(whole < 0 ? -whole : whole);
}

// Every point of a circle, at each of its turns from -2 to +2.
template <std::size_t N>
void addTurns(std::vector<AngleCase>& cases, const char* unit, AngleMode trigMode,
              const CirclePoint (&circle)[N], double turn)
{
    for (int k = -2 * static_cast<int>(N); k <= 2 * static_cast<int>(N); ++k) {
        const CirclePoint& p = circle[static_cast<std::size_t>(
            (k % static_cast<int>(N) + static_cast<int>(N)) % static_cast<int>(N))];
        const double angle = std::floor(static_cast<double>(k) / N) * turn + p.angle;
        cases.push_back({angleName(unit, angle), trigMode, angle, p.sine, p.cosine, p.tangent});
    }
}

// Far beyond one turn, the remainder of a whole turn (worked out in integers) decides the value.
const AngleCase HugeAngles[] = {
    // 1E20 = 360 x 277777777777777777 + 280
    {"Deg1E20", Deg, 1e20, -0.984807753012208059366743, 0.1736481776669303488517166,
     -5.671281819617709530994418},
    {"Deg1E22", Deg, 1e22, -0.984807753012208059366743, 0.1736481776669303488517166,
     -5.671281819617709530994418},
    {"Grad1E20", Grad, 1e20, 0, 1, 0},
    // 6E20 degrees is beyond 2^63 radians; its remainder is 240
    {"Deg6E20", Deg, 6e20, -S60, -0.5, T60},
    {"Grad5E20", Grad, 5e20, 0, 1, 0},
    // 2^70: remainder 304 degrees, 224 grads
    {"Deg2Pow70", Deg, 0x1p70, -0.8290375725550416920063368, 0.5591929034707468301604281,
     -1.482560968512740254787157},
    {"Grad2Pow70", Grad, 0x1p70, -0.3681245526846779591569471, -0.9297764858882514036609426,
     0.3959280087977212604959451},
    // the double 1E300 is a whole number of turns in degrees, -1E300 grads is -160 grads
    {"Deg1E300", Deg, 1e300, 0, 1, 0},
    {"DegMinus1E300", Deg, -1e300, 0, 1, 0},
    {"GradMinus1E300", Grad, -1e300, -0.587785252292473129168706, -0.8090169943749474241022934,
     0.7265425280053608858954668},
    // the largest double: remainder 128 degrees
    {"DegLargestDouble", Deg, std::numeric_limits<double>::max(), 0.7880107536067219566939778,
     -0.6156614753256582796688111, -1.27994163219307878031103},
    // the largest poles: above them every double is a multiple of 4 (8 in grads), which no odd
    // multiple of 90 (100) is
    {"DegLargestPole", Deg, 18014398509481830.0, -1, 0, Pole},
    {"DegAboveLargestPole", Deg, 18014398509481832.0, -0.9993908270190957300062434,
     0.03489949670250097164599518, -28.63625328291560355075651},
    {"GradLargestPole", Grad, 36028797018963900.0, -1, 0, Pole},
};

std::vector<AngleCase> allAngles()
{
    std::vector<AngleCase> cases;
    addTurns(cases, "Deg", Deg, DegreeCircle, 360);
    addTurns(cases, "Grad", Grad, GradCircle, 400);
    cases.insert(cases.end(), std::begin(HugeAngles), std::end(HugeAngles));
    return cases;
}

// A zero result must be a plain zero: the engineering display shows a negative zero with its sign.
void expectValue(double got, double expected, const char* what)
{
    EXPECT_EQ(got, expected) << what;
    if (expected == 0) {
        EXPECT_FALSE(std::signbit(got)) << what << " is a negative zero";
    }
}

class ExactAngleTest : public ::testing::TestWithParam<AngleCase>
{
  protected:
    // Runs one operation on the stack (x, y, 7, 8) and checks the common steps.
    Levels run(std::uint8_t code, double x, double y)
    {
        TOrreryCalc calc;
        loadBeforeOperation(calc, GetParam().trigMode, {x, y, 7, 8}, "Overflow");
        calc.Execute(code);
        EXPECT_EQ(calc.LastX, x);
        EXPECT_EQ(calc.ErrorText, "");
        return stackOf(calc);
    }
};

TEST_P(ExactAngleTest, SineCosineAndTangentAreTheTrueValues)
{
    const AngleCase& c = GetParam();
    Levels after = run(opSin, c.angle, 10);
    expectValue(after[0], c.sine, "sine");
    EXPECT_EQ(after[1], 10);

    after = run(opCos, c.angle, 10);
    expectValue(after[0], c.cosine, "cosine");

    if (c.tangent) {
        after = run(opTan, c.angle, 10);
        expectValue(after[0], *c.tangent, "tangent");
    } else {
        TOrreryCalc calc;
        loadBeforeOperation(calc, c.trigMode, {c.angle, 10, 7, 8}, "Overflow");
        EXPECT_THROW(calc.Execute(opTan), InvalidOperationFault);
        EXPECT_EQ(stackOf(calc), (Levels{10, 7, 8, 8})) << "the angle is gone, nothing pushed";
        EXPECT_EQ(calc.LastX, c.angle);
        EXPECT_TRUE(calc.ResultShown);
    }
}

// A radius of 2 only doubles the exact values, so they must come out exact as well.
TEST_P(ExactAngleTest, ToRectGivesTheTrueCoordinates)
{
    const AngleCase& c = GetParam();
    const Levels after = run(opToRect, 2, c.angle);
    expectValue(after[0], 2 * c.cosine, "x");
    expectValue(after[1], 2 * c.sine, "y");
    EXPECT_EQ(after[2], 7);
    EXPECT_EQ(after[3], 8);
}

INSTANTIATE_TEST_SUITE_P(Engine, ExactAngleTest, ::testing::ValuesIn(allAngles()), caseName<AngleCase>);

// A zero angle keeps its sign where the function is odd, in every unit.
TEST(EngineTrigonometry, ZeroAngleKeepsItsSign)
{
    for (const AngleMode trigMode : {Deg, Rad, Grad}) {
        for (const double zero : {0.0, -0.0}) {
            for (const std::uint8_t code : {opSin, opTan}) {
                TOrreryCalc calc;
                calc.TrigMode = trigMode;
                calc.Stack[0] = zero;
                calc.Execute(code);
                EXPECT_EQ(calc.Stack[0], 0);
                EXPECT_EQ(std::signbit(calc.Stack[0]), std::signbit(zero))
                    << "mode " << static_cast<int>(trigMode) << " code " << int{code} << " of " << zero;
            }
            TOrreryCalc calc;
            calc.TrigMode = trigMode;
            calc.Stack[0] = zero;
            calc.Execute(opCos);
            EXPECT_EQ(calc.Stack[0], 1);
        }
    }
}

// Radians take the angle as it stands: the double nearest pi is not pi, and its sine is the
// double nearest the true sine of that double.
TEST(EngineTrigonometry, RadiansStayUnreduced)
{
    TOrreryCalc calc;
    calc.TrigMode = Rad;
    calc.Stack[0] = 3.141592653589793;
    calc.Execute(opSin);
    EXPECT_EQ(calc.Stack[0], 1.2246467991473532e-16);
    calc.Stack[0] = 3.141592653589793 / 2;
    calc.Execute(opTan);
    EXPECT_EQ(calc.Stack[0], 1.633123935319537e16);
}

} // namespace
} // namespace engine::test
