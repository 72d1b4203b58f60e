// Exact decimal digits of doubles and extended values, rounded half away from zero: the digit
// source of every number text the engine writes. Locale-free.
#pragma once

#include <array>

namespace engine::detail {

inline constexpr int MaxDigits = 19;

// |value| = d[0].d[1]d[2]...d[count-1] x 10^exponent, digits as ASCII, d[0] != '0'; for a zero value
// all digits are '0' and exponent is 0.
struct Digits
{
    std::array<char, MaxDigits> d{};
    int count = 0;
    int exponent = 0;
};

// The exact decimal expansion of |value| rounded half away from zero to count (1..19) significant
// digits.
Digits SignificantDigits(double value, int count);

// The same for an extended value.
Digits SignificantDigits(long double value, int count);

// Drops the zeros at the end of the digits, keeping at least one digit; the exponent stays.
void DropTrailingZeros(Digits& digits);

// The one 15-digit form of a double that ALL, the trace line and the settings file write: the exact
// expansion rounded once, half away from zero, at the 15th significant digit, trailing zeros
// dropped.
Digits GeneralDigits(double value);

} // namespace engine::detail
