// Sine, cosine, tangent and polar-to-rectangular at random angles against quad-precision true
// values: the largest error in units in the last place, printed per unit, function and kind of
// angle, must stay within one unit.
#include "engine_fixture.h"

#include "engine/fp_faults.h"
#include "tests/engine/trig_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace engine::test {
namespace {

constexpr AngleMode Deg = AngleMode::Degrees, Rad = AngleMode::Radians, Grad = AngleMode::Grads;
constexpr double MaxUlps = 1.0;
constexpr int AnglesPerKind = 4000;

struct AngleKind
{
    const char* name;
    std::function<double(std::mt19937_64&)> draw;
};

double logUniform(std::mt19937_64& random, double low, double high)
{
    const double magnitude =
        std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
    return random() % 2 ? magnitude : -magnitude;
}

// The kinds of angle a user keys or a calculation leaves: typed decimals, any double of a few
// turns, tiny angles, large ones and huge ones.
const AngleKind DegreeKinds[] = {
    {"two decimals within 4 turns",
     [](std::mt19937_64& r) { return std::uniform_int_distribution<int>(-144000, 144000)(r) / 100.0; }},
    {"any double within 2 turns",
     [](std::mt19937_64& r) { return std::uniform_real_distribution<double>(-720, 720)(r); }},
    {"tiny, 1E-12 to 1", [](std::mt19937_64& r) { return logUniform(r, 1e-12, 1); }},
    {"large, 1E3 to 1E18", [](std::mt19937_64& r) { return logUniform(r, 1e3, 1e18); }},
    {"huge, 1E18 to 1E308", [](std::mt19937_64& r) { return logUniform(r, 1e18, 1e308); }},
};

const AngleKind RadianKinds[] = {
    {"any double within 1000",
     [](std::mt19937_64& r) { return std::uniform_real_distribution<double>(-1000, 1000)(r); }},
    {"tiny, 1E-12 to 1", [](std::mt19937_64& r) { return logUniform(r, 1e-12, 1); }},
};

struct Worst
{
    double ulps = 0; // the largest error where the true value is not zero
    double angle = 0;
    int count = 0;
    int withinOne = 0;
    int wrong =
        0; // not zero where the true value is zero, or a fault where a value was due, or none at a pole
};

// Returns the stack after the operation, or nothing when it failed as an invalid operation.
std::optional<Levels> execute(AngleMode trigMode, std::uint8_t code, Levels stack)
{
    TOrreryCalc calc;
    calc.TrigMode = trigMode;
    calc.Stack = stack;
    try {
        calc.Execute(code);
    } catch (const InvalidOperationFault&) {
        return std::nullopt;
    }
    return stackOf(calc);
}

void note(Worst& worst, double got, Quad reference, double angle)
{
    ++worst.count;
    const double ulps = UlpError(got, reference);
    if (ulps <= 1) ++worst.withinOne;
    if (reference == 0) {
        if (got != 0) ++worst.wrong;
    } else if (ulps > worst.ulps) {
        worst.ulps = ulps;
        worst.angle = angle;
    }
}

struct Probe
{
    Worst sine, cosine, tangent, toRect;
};

Probe probe(AngleMode trigMode, const AngleKind& kind, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> radius(0.1, 100);
    Probe p;
    for (int i = 0; i < AnglesPerKind; ++i) {
        const double a = kind.draw(random);
        const Quad sine = ReferenceSine(a, trigMode);
        const Quad cosine = ReferenceCosine(a, trigMode);
        if (const auto got = execute(trigMode, opSin, {a, 0, 0, 0}))
            note(p.sine, (*got)[0], sine, a);
        else
            ++p.sine.wrong;
        if (const auto got = execute(trigMode, opCos, {a, 0, 0, 0}))
            note(p.cosine, (*got)[0], cosine, a);
        else
            ++p.cosine.wrong;
        const auto tangent = ReferenceTangent(a, trigMode);
        const auto got = execute(trigMode, opTan, {a, 0, 0, 0});
        if (got && tangent)
            note(p.tangent, (*got)[0], *tangent, a);
        else if (got || tangent)
            ++p.tangent.wrong;
        const double r = radius(random);
        if (const auto rect = execute(trigMode, opToRect, {r, a, 0, 0})) {
            note(p.toRect, (*rect)[0], r * cosine, a);
            note(p.toRect, (*rect)[1], r * sine, a);
        } else {
            ++p.toRect.wrong;
        }
    }
    return p;
}

void report(const char* unit, const char* kind, const char* function, const Worst& w)
{
    std::printf("%-8s %-28s %-4s max %10.4g ulp at %-24.17g within 1 ulp %6.2f %%, wrong %d\n", unit, kind,
                function, w.ulps, w.angle, 100.0 * w.withinOne / std::max(w.count, 1), w.wrong);
    EXPECT_LE(w.ulps, MaxUlps) << unit << ", " << kind << ", " << function << " at " << w.angle;
    EXPECT_EQ(w.wrong, 0) << unit << ", " << kind << ", " << function
                          << ": not zero at a zero, or invalid where a value was due, or a value at a pole";
}

void probeUnit(const char* unit, AngleMode trigMode, const AngleKind* kinds, std::size_t count)
{
    std::mt19937_64 random(0x7216 + static_cast<unsigned>(trigMode));
    for (std::size_t k = 0; k < count; ++k) {
        const Probe p = probe(trigMode, kinds[k], random);
        report(unit, kinds[k].name, "sin", p.sine);
        report(unit, kinds[k].name, "cos", p.cosine);
        report(unit, kinds[k].name, "tan", p.tangent);
        report(unit, kinds[k].name, "->R", p.toRect);
    }
}

TEST(EngineTrigAccuracy, DegreesWithinOneUlp)
{
    probeUnit("degrees", Deg, DegreeKinds, std::size(DegreeKinds));
}

TEST(EngineTrigAccuracy, GradsWithinOneUlp)
{
    probeUnit("grads", Grad, DegreeKinds, std::size(DegreeKinds));
}

TEST(EngineTrigAccuracy, RadiansWithinOneUlp)
{
    probeUnit("radians", Rad, RadianKinds, std::size(RadianKinds));
}

} // namespace
} // namespace engine::test
