// The factorial and the gamma function behind the factorial key.
#include "engine/gamma.h"

#include "engine/extended_math.h"
#include "engine/fp_faults.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

using ext::Ext;
using ext::Store;

namespace {

// Coefficients c1..c25 of the power series 1/Gamma(z) = sum c_k z^k, as tabulated to 16 decimals
// by Abramowitz and Stegun (6.1.34). The table's small errors in the last places are kept on purpose:
// results must match the calculator this one emulates, not the true function.
constexpr std::array<double, 25> RecipGammaSeries = {
    1.0000000000000000,  0.5772156649015329,  -0.6558780715202538, -0.0420026350340952, 0.1665386113822915,
    -0.0421977345555443, -0.0096219715278770, 0.0072189432466630,  -0.0011651675918591, -0.0002152416741149,
    0.0001280502823882,  -0.0000201348547807, -0.0000012504934821, 0.0000011330272320,  -0.0000002056338417,
    0.0000000061160950,  0.0000000050020075,  -0.0000000011812746, 0.0000000001043427,  0.0000000000077823,
    -0.0000000000036968, 0.0000000000005100,  -0.0000000000000206, -0.0000000000000054, 0.0000000000000014,
};

// Gamma(a) for a in (-1, 1), a != 0: the series by Horner's rule, every step stored as a double,
// gives s with s * a = 1/Gamma(a).
double gammaNearZero(double a)
{
    double s = RecipGammaSeries.back();
    for (std::size_t k = RecipGammaSeries.size() - 1; k-- > 0;)
        s = Store(static_cast<Ext>(s) * a + RecipGammaSeries[k]);
    return Store(ext::Divide(1, static_cast<Ext>(s) * a));
}

} // namespace

double Factorial(double n)
{
    if (n <= 1) return 1;
    // 171! is beyond the double range; bigger n would only take longer to say so.
    if (n > 170) throw OverflowFault();
    double product = 1;
    for (double k = 2; k <= n; ++k)
        product = Store(static_cast<Ext>(product) * k);
    return product;
}

double Gamma(double x)
{
    if (static_cast<Ext>(ext::TruncToInt64(x)) == x) return x >= 1 ? Factorial(x - 1) : GammaPoleValue;

    const bool beyondOne = std::fabs(x) > 1;
    double a = x;
    double shift = 1; // (a - 1)(a - 2)...(a - n): Gamma(|x|) = Gamma(a - n) * shift
    if (beyondOne) {
        a = std::fabs(x);
        const double n = std::trunc(a);
        for (double i = 1; i <= n; ++i)
            shift = Store(static_cast<Ext>(shift) * (static_cast<Ext>(a) - i));
        a -= n;
    }

    double r = gammaNearZero(a);
    if (beyondOne) {
        r = Store(static_cast<Ext>(r) * shift);
        if (x < 0) {
            // Reflection: Gamma(x) = -pi / (x Gamma(-x) sin(pi x)).
            const Ext sinPiX = std::sin(ext::Pi * x);
            r = Store(ext::Divide(-ext::Pi, static_cast<Ext>(x) * r * sinPiX));
        }
    }
    return r;
}

double FactorialOf(double v)
{
    const std::int64_t nearest = ext::RoundToInt64(v);
    if (static_cast<Ext>(nearest) == v) return v >= 0 ? Factorial(v) : GammaPoleValue;
    return Gamma(Store(static_cast<Ext>(v) + 1));
}

} // namespace engine
