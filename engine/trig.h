// Sine, cosine and tangent of an angle in the calculator's angle units (TrigMode: 0 degrees,
// 1 radians, 2 grads; any other value counts as radians).
#pragma once

#include "engine/extended_math.h"

#include <cstdint>

namespace engine::trig {

// Degrees and grads give the double nearest the true value at every finite angle: sine and cosine
// of multiples of 90 degrees (100 grads) are exactly 0, 1 or -1. In radians, from 2^63 on, the
// sine and cosine are 0.
ext::Ext Sine(double angle, std::uint8_t trigMode);
ext::Ext Cosine(double angle, std::uint8_t trigMode);

// Fails as an invalid operation at a pole (an odd multiple of 90 degrees or 100 grads) and for a
// radian angle of 2^63 or more.
ext::Ext Tangent(double angle, std::uint8_t trigMode);

} // namespace engine::trig
