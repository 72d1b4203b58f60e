// Extended-precision arithmetic with the explicit checks that stand in for floating-point traps.
#include "engine/extended_math.h"

#include "engine/fp_faults.h"

#include <cmath>

namespace engine::ext {

namespace {
// 2^63: the first magnitude outside the signed 64-bit range, exactly representable.
constexpr Ext TwoPow63 = 9223372036854775808.0L;

std::int64_t checkedInt64(Ext whole)
{
    if (std::isnan(whole) || whole >= TwoPow63 || whole < -TwoPow63) throw InvalidOperationFault();
    return static_cast<std::int64_t>(whole);
}
} // namespace

bool IsZero(Ext value)
{
    return std::fabs(value) <= ZeroLimit;
}

double Store(Ext value)
{
    if (std::isnan(value)) throw InvalidOperationFault();
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) throw OverflowFault();
    return stored;
}

Ext Checked(Ext value)
{
    if (std::isnan(value)) throw InvalidOperationFault();
    if (std::isinf(value)) throw OverflowFault();
    return value;
}

Ext Divide(Ext numerator, Ext denominator)
{
    if (denominator == 0) {
        if (numerator == 0 || std::isnan(numerator)) throw InvalidOperationFault();
        throw DivisionByZeroFault();
    }
    return Checked(numerator / denominator);
}

Ext Sqrt(Ext value)
{
    if (value < 0) throw InvalidOperationFault();
    return std::sqrt(value);
}

std::int64_t TruncToInt64(Ext value)
{
    return checkedInt64(std::trunc(value));
}

std::int64_t RoundToInt64(Ext value)
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return checkedInt64(std::nearbyint(value));
}

Ext IntPower(Ext base, std::int64_t exponent)
{
    std::uint64_t remaining =
        exponent < 0 ? 0 - static_cast<std::uint64_t>(exponent) : static_cast<std::uint64_t>(exponent);
    Ext result = 1;
    Ext square = base;
    while (remaining != 0) {
        if (remaining & 1) result = Checked(result * square);
        remaining >>= 1;
        // Square only while bits remain, so no needless square leaves the range.
        if (remaining != 0) square = Checked(square * square);
    }
    return exponent < 0 ? Divide(1, result) : result;
}

Ext Power(Ext base, Ext exponent)
{
    if (exponent == 0) return 1;
    if (base == 0 && exponent > 0) return 0;
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L)
        return IntPower(base, static_cast<std::int64_t>(exponent));
    if (base < 0) throw InvalidOperationFault();
    if (base == 0) throw DivisionByZeroFault(); // ln 0 is minus infinity
    return Checked(std::exp(exponent * std::log(base)));
}

} // namespace engine::ext
