// Exact decimal digits of doubles and extended values, rounded half away from zero.
#include "engine/decimal_digits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::detail {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int MaxPow5 = 27; // 5^27 < 2^64, so a 64-bit significand times it fits in 128 bits

constexpr std::array<std::uint64_t, MaxPow5 + 1> Pow5 = [] {
    std::array<std::uint64_t, MaxPow5 + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= MaxPow5; ++i)
        table[i] = table[i - 1] * 5;
    return table;
}();

constexpr std::array<std::uint64_t, MaxDigits + 1> Pow10 = [] {
    std::array<std::uint64_t, MaxDigits + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= MaxDigits; ++i)
        table[i] = table[i - 1] * 10;
    return table;
}();

void writeDigits(std::uint64_t n, int count, int exponent, Digits& out)
{
    out.count = count;
    out.exponent = exponent;
    for (int i = count - 1; i >= 0; --i, n /= 10)
        out.d[static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
}

Digits zeroDigits(int count)
{
    Digits out;
    writeDigits(0, count, 0, out);
    return out;
}

constexpr Wide WidePow10(int n)
{
    Wide power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

// value = significand x 2^exp2. Exact integer arithmetic whenever the scaled value
// significand x 10^k x 2^exp2 (k = count - 1 - decimal exponent) can be formed in 128 bits: k >= 0
// multiplies by 5^k and shifts, k < 0 divides by 10^-k; together about 1E-10 to 1E38. Returns false
// outside that range.
bool scaledDigits(std::uint64_t significand, int exp2, int count, Digits& out)
{
    const int topExp2 = exp2 + 63 - std::countl_zero(significand);
    // A lower bound of the decimal exponent, at most one too low.
    int exponent = static_cast<int>(std::floor(topExp2 * 0.30102999566398119521));
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        const int k = count - 1 - exponent;
        if (k > MaxPow5) return false;
        Wide n = 0;
        bool roundUp = false;
        if (k >= 0) {
            const Wide scaled = static_cast<Wide>(significand) * Pow5[static_cast<std::size_t>(k)];
            const int shift = -(exp2 + k); // digits = scaled x 2^-shift
            if (shift <= 0) {
                n = scaled << -shift;
            } else if (shift < 128) {
                n = scaled >> shift;
                const Wide rest = scaled - (n << shift);
                roundUp = rest >= (static_cast<Wide>(1) << (shift - 1));
            } else {
                return false;
            }
        } else {
            // digits = significand x 2^exp2 / 10^-k: numerator and denominator in 128 bits.
            const int up = std::max(exp2, 0);
            const int down = std::max(-exp2, 0);
            if (-k > 38 || topExp2 >= 126 || down > 127 - 4 * -k) return false;
            const Wide numerator = static_cast<Wide>(significand) << up;
            const Wide denominator = WidePow10(-k) << down;
            n = numerator / denominator;
            roundUp = 2 * (numerator - n * denominator) >= denominator;
        }
        if (n >= Pow10[static_cast<std::size_t>(count)]) continue;
        int finalExponent = exponent;
        if (roundUp && ++n == Pow10[static_cast<std::size_t>(count)]) {
            n = Pow10[static_cast<std::size_t>(count - 1)];
            ++finalExponent;
        }
        writeDigits(static_cast<std::uint64_t>(n), count, finalExponent, out);
        return true;
    }
    return false;
}

// Doubles outside the scaled range. to_chars writes them correctly rounded (ties to even) at any
// precision, exactly from 767 significant digits on. A first look with four guard digits after
// the kept ones settles the rounding half away from zero unless the guard reads 5000 or 4999,
// which only the exact expansion can tell apart from a tie (about one value in 500).
Digits libraryDigits(double value, int count)
{
    constexpr int GuardDigits = 4;
    constexpr int ExactDigits = 780;
    char text[ExactDigits + 32];
    for (const int printedDigits : {count + GuardDigits, ExactDigits}) {
        const auto printed =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, printedDigits - 1);
        // text is d.ddd...e+x: digit i of the significand stands at i, or at i + 1 behind the point.
        const auto digitAt = [&](int index) { return text[index == 0 ? 0 : index + 1]; };
        bool allZeros = true;
        bool allNines = true;
        for (int i = count + 1; i < count + GuardDigits; ++i) {
            allZeros = allZeros && digitAt(i) == '0';
            allNines = allNines && digitAt(i) == '9';
        }
        const char decider = digitAt(count);
        const bool unsettled = (decider == '5' && allZeros) || (decider == '4' && allNines);
        if (unsettled && printedDigits != ExactDigits) continue;

        const char* exponentAt = std::find(text, printed.ptr, 'e');
        int exponent = 0;
        std::from_chars(exponentAt + (exponentAt[1] == '+' ? 2 : 1), printed.ptr, exponent);
        std::uint64_t n = 0;
        for (int i = 0; i < count; ++i)
            n = n * 10 + static_cast<std::uint64_t>(digitAt(i) - '0');
        if (decider >= '5' && ++n == Pow10[static_cast<std::size_t>(count)]) {
            n = Pow10[static_cast<std::size_t>(count - 1)];
            ++exponent;
        }
        Digits out;
        writeDigits(n, count, exponent, out);
        return out;
    }
    return zeroDigits(count); // not reached: the exact expansion always settles
}

} // namespace

Digits SignificantDigits(double value, int count)
{
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value)) return zeroDigits(count);
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exp2 = -1074;
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
        exp2 = biased - 1075;
    }
    Digits out;
    if (scaledDigits(significand, exp2, count, out)) return out;
    return libraryDigits(value, count);
}

Digits SignificantDigits(long double value, int count)
{
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value)) return zeroDigits(count);
    if (value == static_cast<long double>(static_cast<double>(value)))
        return SignificantDigits(static_cast<double>(value), count);
    // The x87 format: a 64-bit significand with explicit integer bit, then 15 exponent bits.
    std::uint64_t significand = 0;
    std::uint16_t biasedExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&biasedExponent, reinterpret_cast<const char*>(&value) + sizeof significand,
                sizeof biasedExponent);
    const int exp2 = std::max<int>(biasedExponent & 0x7FFF, 1) - 16383 - 63;
    Digits out;
    if (scaledDigits(significand, exp2, count, out)) return out;
    // Extended values reach here only far outside the engineering mantissa range [1, 1000),
    // where the double nearest is as good as the display can tell.
    return SignificantDigits(static_cast<double>(value), count);
}

void DropTrailingZeros(Digits& digits)
{
    while (digits.count > 1 && digits.d[static_cast<std::size_t>(digits.count - 1)] == '0')
        --digits.count;
}

Digits GeneralDigits(double value)
{
    constexpr int GeneralDigitCount = 15;
    Digits digits = SignificantDigits(value, GeneralDigitCount);
    DropTrailingZeros(digits);
    return digits;
}

} // namespace engine::detail
