// True sine, cosine and tangent in the calculator's angle units, in quad precision (113 bits), and
// the distance of a double from such a value in units in the last place.
#pragma once

#include "engine/orrery_calc.h"

#include <optional>

namespace engine::test {

using Quad = __float128;

// Degrees and grads are reduced exactly in quad precision and folded into a quarter turn around
// zero by symmetries other than the engine's own.
Quad ReferenceSine(double angle, AngleMode trigMode);
Quad ReferenceCosine(double angle, AngleMode trigMode);
// Empty at a pole.
std::optional<Quad> ReferenceTangent(double angle, AngleMode trigMode);

// |got - reference| in units of the last place of the double nearest the reference; an exact zero
// reference allows only an exact zero.
double UlpError(double got, Quad reference);

} // namespace engine::test
