// The factorial and the gamma function behind the factorial key.
#include "engine/gamma.h"

#include "engine/extended_math.h"
#include "engine/fp_faults.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

using ext::Ext;
using ext::Store;

namespace {

// From here on Stirling's series converges to far below the extended precision's last place; below,
// the recurrence Gamma(x) = Gamma(x + n) / (x (x + 1) ... (x + n - 1)) brings the argument up.
constexpr Ext StirlingFrom = 20;

// Stirling's series for ln Gamma(z) - ((z - 1/2) ln z - z + ln(2 pi) / 2): the coefficients
// B(2k) / (2k (2k - 1)) of z^-(2k - 1), k = 1 to 9, with B(2k) the Bernoulli numbers. At z = 20 the
// first term left out is below 1E-25.
constexpr std::array<Ext, 9> StirlingSeries = {
    1.0L / 12,        -1.0L / 360, 1.0L / 1260,       -1.0L / 1680,      1.0L / 1188,
    -691.0L / 360360, 1.0L / 156,  -3617.0L / 122400, 43867.0L / 244188,
};

constexpr Ext SqrtTwoPi = 2.506628274631000502415765284811045253L;

// Gamma(z) for z >= StirlingFrom: sqrt(2 pi) z^(z - 1/2) e^-z e^series, each factor in extended
// precision, which holds z^(z - 1/2) far beyond the double range (about 1E382 at z = 171.6).
Ext stirlingGamma(Ext z)
{
    const Ext w = 1 / (z * z);
    Ext series = StirlingSeries.back();
    for (std::size_t k = StirlingSeries.size() - 1; k-- > 0;)
        series = series * w + StirlingSeries[k];
    return SqrtTwoPi * std::pow(z, z - 0.5L) * std::exp(-z) * std::exp(series / z);
}

// Gamma(x) for x > 0, not whole, in extended precision. Every factor x + k of the recurrence is exact
// for an x of at most 54 significant bits from 1/2 on (at most 59 bits then), and a rounded one for
// a smaller x moves the result by far less than a unit of the double.
Ext positiveGamma(Ext x)
{
    Ext z = x;
    Ext product = 1;
    while (z < StirlingFrom) {
        product *= z;
        z += 1;
    }
    return stirlingGamma(z) / product;
}

// sin(pi x) with the argument reduced exactly: x - 2 round(x / 2) and its distance from +-1 are
// exact, so only the one product with pi is rounded before the sine.
Ext sinPi(Ext x)
{
    const Ext r = std::remainder(x, 2.0L); // in [-1, 1]
    const Ext t = r > 0.5L ? 1 - r : r < -0.5L ? -1 - r : r;
    return std::sin(ext::Pi * t);
}

// Gamma(x) for x not whole, in extended precision, stored as a double.
double gammaOfFraction(Ext x)
{
    // Gamma(171.7) is beyond the double range already; larger arguments need not be formed.
    constexpr Ext BeyondRange = 171.7L;
    if (x > 0) {
        if (x > BeyondRange) throw OverflowFault();
        return Store(positiveGamma(x));
    }
    // Reflection: Gamma(x) = -pi / (x Gamma(-x) sin(pi x)). Gamma(-x) beyond the double range is an
    // overflow, although the true result is tiny.
    if (x < -BeyondRange) throw OverflowFault();
    const Ext mirrored = positiveGamma(-x);
    if (mirrored > static_cast<Ext>(std::numeric_limits<double>::max())) throw OverflowFault();
    return Store(ext::Divide(-ext::Pi, x * mirrored * sinPi(x)));
}

// n! for whole n in 0..170 as the exact integer (base 2^32 limbs), rounded once to the double.
double exactFactorial(int n)
{
    std::vector<std::uint32_t> limbs{1}; // least significant first
    for (std::uint64_t k = 2; k <= static_cast<std::uint64_t>(n); ++k) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = limb * k + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    // The top 64 bits, with every lower bit folded into the last one: converting those to a double
    // rounds as the whole number would round (the folded bit lies below the double's last place).
    const std::size_t top = limbs.size() - 1;
    const int topBits = 32 - std::countl_zero(limbs[top]);
    const int bits = static_cast<int>(top) * 32 + topBits;
    if (bits <= 64) {
        std::uint64_t value = 0;
        for (std::size_t i = limbs.size(); i-- > 0;)
            value = value << 32 | limbs[i];
        return static_cast<double>(value);
    }
    const int dropped = bits - 64;
    std::uint64_t head = 0;
    bool sticky = false;
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        for (int b = 0; b < 32; ++b) {
            const int position = static_cast<int>(i) * 32 + b;
            const bool bit = (limbs[i] >> b & 1U) != 0;
            if (position < dropped)
                sticky = sticky || bit;
            else if (bit)
                head |= std::uint64_t{1} << (position - dropped);
        }
    }
    if (sticky) head |= 1;
    return std::ldexp(static_cast<double>(head), dropped);
}

} // namespace

double Factorial(double n)
{
    if (n <= 1) return 1;
    // 171! is beyond the double range; bigger n would only take longer to say so.
    if (n > 170) throw OverflowFault();
    return exactFactorial(static_cast<int>(n));
}

double Gamma(double x)
{
    if (static_cast<Ext>(ext::TruncToInt64(x)) == x) return x >= 1 ? Factorial(x - 1) : GammaPoleValue;
    return gammaOfFraction(x);
}

// v + 1 is formed in extended precision: exact for every v of magnitude 1/2 or more and rounded far
// below a unit of the result for smaller ones. Rounded to a double it would move the result by up
// to some hundred units of its last place (near 128).
double FactorialOf(double v)
{
    const std::int64_t nearest = ext::RoundToInt64(v);
    if (static_cast<Ext>(nearest) == v) return v >= 0 ? Factorial(v) : GammaPoleValue;
    return gammaOfFraction(static_cast<Ext>(v) + 1);
}

} // namespace engine
