// Sine, cosine and tangent of an angle in the calculator's angle units (any angle mode beyond
// grads, which only an edited settings file can hold, counts as radians).
#pragma once

#include "engine/extended_math.h"
#include "engine/orrery_calc.h"

namespace engine::trig {

// Degrees and grads give the double nearest the true value at every finite angle: sine and cosine
// of multiples of 90 degrees (100 grads) are exactly 0, 1 or -1. In radians, from 2^63 on, the
// sine and cosine are 0.
ext::Ext Sine(double angle, AngleMode trigMode);
ext::Ext Cosine(double angle, AngleMode trigMode);

// Fails as an invalid operation at a pole (an odd multiple of 90 degrees or 100 grads) and for a
// radian angle of 2^63 or more.
ext::Ext Tangent(double angle, AngleMode trigMode);

} // namespace engine::trig
