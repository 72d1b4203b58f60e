// Sine, cosine and tangent: degrees and grads are reduced exactly before they become radians.
#include "engine/trig.h"

#include "engine/fp_faults.h"

#include <cmath>

namespace engine::trig {

using ext::Ext;

namespace {

// From 2^63 radians on, the sine and cosine are taken as 0 and the tangent fails.
constexpr double RadianLimit = 9223372036854775808.0;

struct Unit
{
    double quarterTurn;
    Ext toRadians;
};
constexpr Unit Degrees{90, ext::DegToRad};
constexpr Unit Grads{100, ext::GradToRad};

const Unit* exactUnit(AngleMode trigMode)
{
    switch (trigMode) {
    case AngleMode::Degrees:
        return &Degrees;
    case AngleMode::Grads:
        return &Grads;
    default:
        return nullptr; // radians, and whatever an edited settings file holds
    }
}

// angle = quadrant quarter turns + rest, with quadrant taken modulo 4 and rest (in radians) within
// an eighth of a turn. Every step before the conversion of rest is exact in binary floating point:
// the remainder of a whole turn, and the distance to the nearest multiple of a quarter turn within
// it (the two lie within a factor of two of each other), so an angle people type keeps its exact
// place on the circle.
struct Reduced
{
    int quadrant;
    Ext rest;
};

Reduced reduce(double angle, const Unit& unit)
{
    // Only a caller that bypasses Push can hand these in; they fail as their radian value did.
    if (std::isnan(angle)) throw InvalidOperationFault();
    if (std::isinf(angle)) throw OverflowFault();
    const double withinTurn = std::fmod(angle, 4 * unit.quarterTurn);
    // rint rather than nearbyint: the inexact flag is never trapped, and saving the floating-point
    // environment would cost more than the whole reduction.
    const double quarters = std::rint(withinTurn / unit.quarterTurn);
    const double rest = withinTurn - quarters * unit.quarterTurn;
    return {static_cast<int>(quarters) & 3, rest * unit.toRadians};
}

// The folds by symmetry give -0 where the true value is plain 0 (the cosine of 90 degrees), which
// the engineering display would show with a sign.
Ext unsignedZero(Ext value)
{
    return value == 0 ? 0 : value;
}

Ext sineOfReduced(const Reduced& r)
{
    switch (r.quadrant) {
    case 0:
        return std::sin(r.rest);
    case 1:
        return std::cos(r.rest);
    case 2:
        return -std::sin(r.rest);
    default:
        return -std::cos(r.rest);
    }
}

Ext cosineOfReduced(const Reduced& r)
{
    return sineOfReduced({(r.quadrant + 1) & 3, r.rest});
}

} // namespace

Ext Sine(double angle, AngleMode trigMode)
{
    const Unit* unit = exactUnit(trigMode);
    if (unit == nullptr) return std::fabs(angle) >= RadianLimit ? 0 : std::sin(static_cast<Ext>(angle));
    // A zero angle keeps its sign, as it does in radians.
    if (angle == 0) return angle;
    return unsignedZero(sineOfReduced(reduce(angle, *unit)));
}

Ext Cosine(double angle, AngleMode trigMode)
{
    const Unit* unit = exactUnit(trigMode);
    if (unit == nullptr) return std::fabs(angle) >= RadianLimit ? 0 : std::cos(static_cast<Ext>(angle));
    return unsignedZero(cosineOfReduced(reduce(angle, *unit)));
}

Ext Tangent(double angle, AngleMode trigMode)
{
    const Unit* unit = exactUnit(trigMode);
    if (unit == nullptr) {
        if (std::fabs(angle) >= RadianLimit) throw InvalidOperationFault();
        return std::tan(static_cast<Ext>(angle));
    }
    if (angle == 0) return angle;
    const Reduced r = reduce(angle, *unit);
    if (r.quadrant % 2 == 0) return unsignedZero(std::tan(r.rest));
    if (r.rest == 0) throw InvalidOperationFault(); // a pole
    return -1 / std::tan(r.rest);
}

} // namespace engine::trig
