// True trigonometric values in quad precision from libquadmath.
#include "tests/engine/trig_reference.h"

#include <quadmath.h>

#include <cmath>
#include <limits>

namespace engine::test {

namespace {

const Quad QuadPi = 4 * atanq(1);

// Half a turn in the unit, or empty for radians.
std::optional<Quad> halfTurn(AngleMode trigMode)
{
    if (trigMode == AngleMode::Degrees) return Quad{180};
    if (trigMode == AngleMode::Grads) return Quad{200};
    return std::nullopt;
}

// An angle within one turn, folded into [-half / 2, half / 2] by sin(a) = sin(half - a); every
// step is exact in quad precision for angles that came from doubles.
Quad sineWithinTurn(Quad a, Quad half)
{
    if (a > half) a -= 2 * half;
    if (a < -half) a += 2 * half;
    if (a > half / 2) a = half - a;
    if (a < -half / 2) a = -half - a;
    return sinq(a * QuadPi / half);
}

} // namespace

Quad ReferenceSine(double angle, AngleMode trigMode)
{
    const auto half = halfTurn(trigMode);
    if (!half) return sinq(angle);
    return sineWithinTurn(fmodq(angle, 2 * *half), *half);
}

Quad ReferenceCosine(double angle, AngleMode trigMode)
{
    const auto half = halfTurn(trigMode);
    if (!half) return cosq(angle);
    return sineWithinTurn(fmodq(angle, 2 * *half) + *half / 2, *half);
}

std::optional<Quad> ReferenceTangent(double angle, AngleMode trigMode)
{
    const Quad cosine = ReferenceCosine(angle, trigMode);
    if (cosine == 0) return std::nullopt;
    return ReferenceSine(angle, trigMode) / cosine;
}

double UlpError(double got, Quad reference)
{
    if (reference == 0) return got == 0 ? 0 : std::numeric_limits<double>::infinity();
    const Quad magnitude = fabsq(reference);
    const int exponent = magnitude < 0x1p-1022 ? -1022 : ilogbq(magnitude);
    const Quad ulp = ldexpq(1, exponent - 52);
    return static_cast<double>(fabsq(Quad{got} - reference) / ulp);
}

} // namespace engine::test
