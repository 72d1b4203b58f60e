// The factorial and the gamma function behind the factorial key.
#pragma once

namespace engine {

// The result at a pole of gamma, that is the factorial of a negative whole number.
inline constexpr double GammaPoleValue = 1e308;

// n! for a whole n given as a double: 1 for n <= 1, else the exact product 2 x 3 x ... x n rounded
// once to the double. Throws OverflowFault from 171 on.
double Factorial(double n);

// Gamma(x) as a double, within one unit in the last place: Stirling's series in extended precision
// from 20 on, the recurrence below it and the reflection formula for negative x. Whole x >= 1 give
// (x - 1)!, whole x <= 0 the pole value. Throws OverflowFault when the result, or for negative x
// Gamma(-x), leaves the double range, and InvalidOperationFault for x outside the signed 64-bit
// range.
double Gamma(double x);

// The factorial key: v! for whole v (the pole value for negative v), else Gamma(v + 1) with v + 1
// taken in extended precision. Throws InvalidOperationFault for v outside the signed 64-bit range,
// OverflowFault as above.
double FactorialOf(double v);

} // namespace engine
