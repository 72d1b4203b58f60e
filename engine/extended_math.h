// Extended-precision arithmetic with the explicit checks that stand in for floating-point traps.
#pragma once

#include <cstdint>

namespace engine::ext {

using Ext = long double;

// Magnitudes up to this count as zero for division, the reciprocal, the logarithms and the display.
inline constexpr Ext ZeroLimit = 1E-199L;

inline constexpr Ext Pi = 3.141592653589793238462643383279502884L;
inline constexpr Ext DegToRad = 0.017453292519943295769236907684886127L;   // pi / 180
inline constexpr Ext RadToDeg = 57.295779513082320876798154814105170332L;  // 180 / pi
inline constexpr Ext GradToRad = 0.015707963267948966192313216916397514L;  // pi / 200
inline constexpr Ext RadToGrad = 63.661977236758134307553505349005744814L; // 200 / pi

bool IsZero(Ext value);

// Rounds to the double that gets stored. Not-a-number fails as an invalid operation; a value
// beyond the double range is an overflow; values below it become denormals or zero silently.
double Store(Ext value);

// An extended intermediate: not-a-number is invalid, an infinity means the extended range was left.
Ext Checked(Ext value);

// Division with the outcomes of the hardware: 0/0 invalid, other x/0 division by zero.
Ext Divide(Ext numerator, Ext denominator);

// Square root; a negative operand is an invalid operation.
Ext Sqrt(Ext value);

// Whole part toward zero, or nearest with halves to even, through a signed 64-bit integer; a value
// whose result does not fit fails as an invalid operation.
std::int64_t TruncToInt64(Ext value);
std::int64_t RoundToInt64(Ext value);

// base to the power exponent: zero exponent gives 1, zero base with positive exponent 0, an integral
// exponent up to 2147483647 in magnitude repeated squaring, anything else exp(exponent * ln base).
Ext Power(Ext base, Ext exponent);

// base to a whole power by repeated squaring in extended precision; negative powers are reciprocals.
Ext IntPower(Ext base, std::int64_t exponent);

} // namespace engine::ext
