// The display texts against an independent reference: the C library's exact decimal expansion
// (printf of the value with enough digits to be exact, in the C locale), rounded to 18 significant
// digits and then at the display's place (ALL: at its 15th digit, once), half away from zero, by
// plain digit-string arithmetic.
#include "engine/number_text.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Digits d0.d1d2... x 10^exponent of a magnitude.
struct Expansion
{
    std::string digits;
    int exponent = 0;
};

// Exact digits: printf prints the exact binary value when given enough places.
Expansion exactExpansion(long double magnitude, int places)
{
    std::vector<char> text(static_cast<std::size_t>(places) + 32);
    std::snprintf(text.data(), text.size(), "%.*Le", places, magnitude);
    Expansion e;
    const char* p = text.data();
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') e.digits += *p;
    e.exponent = std::atoi(p + 1);
    return e;
}

// Keeps `count` digits (count may be 0 or negative), rounding half away from zero.
Expansion roundDigits(Expansion e, int count)
{
    if (count >= static_cast<int>(e.digits.size())) return e;
    const bool up = count >= 0 && e.digits[static_cast<std::size_t>(count)] >= '5';
    e.digits.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (!up) return e;
    if (e.digits.empty()) { // the rounding place lies just above the leading digit
        e.digits = "1";
        ++e.exponent;
        return e;
    }
    int i = static_cast<int>(e.digits.size()) - 1;
    while (i >= 0 && e.digits[static_cast<std::size_t>(i)] == '9')
        e.digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
        e.digits.insert(e.digits.begin(), '1');
        e.digits.pop_back();
        ++e.exponent;
    } else {
        ++e.digits[static_cast<std::size_t>(i)];
    }
    return e;
}

Expansion eighteenDigits(long double magnitude, int exactPlaces)
{
    return roundDigits(exactExpansion(magnitude, exactPlaces), 18);
}

char digitAt(const Expansion& e, int power) // the digit of weight 10^power
{
    const int index = e.exponent - power;
    return index >= 0 && index < static_cast<int>(e.digits.size()) ? e.digits[static_cast<std::size_t>(index)]
                                                                   : '0';
}

std::string plain(const Expansion& expanded, int decimals, const std::string& point, const std::string& group,
                  bool& nonZero)
{
    const Expansion e = roundDigits(expanded, expanded.exponent + 1 + decimals);
    std::string integer;
    for (int power = std::max(e.exponent, 0), n = 0; power >= 0; --power, ++n) {
        if (n > 0 && power % 3 == 2) integer += group;
        integer += digitAt(e, power);
    }
    std::string fraction;
    for (int power = -1; power >= -decimals; --power)
        fraction += digitAt(e, power);
    nonZero = (integer + fraction).find_first_not_of("0" + group) != std::string::npos;
    return decimals > 0 ? integer + point + fraction : integer;
}

std::string referenceFixed(double v, int decimals, const NumberSeparators& s)
{
    bool nonZero = false;
    const std::string text =
        plain(eighteenDigits(std::fabs(v), 800), decimals, s.decimal, s.thousands, nonZero);
    return (v < 0 && nonZero ? "-" : "") + text;
}

std::string referenceExponent(double v, int precision, const NumberSeparators& s)
{
    Expansion e = roundDigits(eighteenDigits(std::fabs(v), 800), precision);
    if (v == 0) e = {std::string(static_cast<std::size_t>(precision), '0'), 0};
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%03d", e.exponent < 0 ? '-' : '+', std::abs(e.exponent));
    // Appended piece by piece: GCC 12 at -O3 mistakes "literal" + std::string&& for an overlapping
    // copy (-Wrestrict).
    std::string text = v < 0 ? "-" : "";
    text += e.digits.substr(0, 1);
    text += s.decimal;
    text += e.digits.substr(1);
    text += exponent;
    return text;
}

// The engineering mantissa is v / 10^e with the power formed in extended precision; here the
// power is exact (|e| <= 27), and a negative power is the reciprocal of the positive one.
std::string referenceEngineering(double v, int decimals)
{
    const int e = TOrreryCalc::EngExponent(v);
    long double power = 1;
    for (int i = 0; i < std::abs(e); ++i)
        power *= 10;
    const long double m = e < 0 ? v / (1 / power) : v / power;
    bool nonZero = false;
    const std::string text = plain(eighteenDigits(std::fabs(m), 900), decimals, ".", "", nonZero);
    return (std::signbit(m) ? "-" : "") + text + "E" + std::to_string(e);
}

std::string referenceFormat(double v, DisplayMode mode, int fixLen, const NumberSeparators& s)
{
    const int digits = std::max(fixLen, 0);
    const int precision = digits > 18 ? 15 : std::max(digits, 2);
    if (mode == DisplayMode::Scientific) return referenceExponent(v, precision, s);
    if (mode == DisplayMode::Engineering) return referenceEngineering(v, digits);
    const bool zero = std::fabs(v) <= 1E-199L;
    const double magnitude =
        zero ? 0 : static_cast<double>(std::log10(std::fabs(static_cast<long double>(v))));
    if (magnitude > -12 && magnitude < 12) return referenceFixed(zero ? 0 : v, digits > 18 ? 2 : digits, s);
    return referenceExponent(v, precision, s);
}

// ALL: the exact expansion rounded once, at the 15th digit, trailing zeros dropped; plain digits
// from 1E-9 up to below 1E15, the exponent form outside.
std::string referenceAll(double v, const NumberSeparators& s)
{
    if (std::fabs(v) <= 1E-199L) return "0";
    Expansion e = roundDigits(exactExpansion(std::fabs(v), 800), 15);
    e.digits.erase(e.digits.find_last_not_of('0') + 1);
    std::string text = v < 0 ? "-" : "";
    if (e.exponent >= 15 || e.exponent < -9) {
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "E%c%03d", e.exponent < 0 ? '-' : '+', std::abs(e.exponent));
        text += e.digits.substr(0, 1);
        if (e.digits.size() > 1) {
            text += s.decimal;
            text += e.digits.substr(1);
        }
        text += exponent;
        return text;
    }
    bool nonZero = false;
    const int decimals = std::max(static_cast<int>(e.digits.size()) - 1 - e.exponent, 0);
    text += plain(e, decimals, s.decimal, s.thousands, nonZero);
    return text;
}

// Values of every kind: random bit patterns, short decimals, dyadic fractions (exact ties at the
// display's rounding place), and values whose expansion ends in a 5 just past the 18th digit.
std::vector<double> sampleValues(std::mt19937_64& random, bool engineeringRange)
{
    std::vector<double> values;
    std::uniform_int_distribution<int> small(0, 999999);
    std::uniform_int_distribution<int> shift(1, 12);
    std::uniform_int_distribution<int> decade(-12, 12);
    for (int i = 0; i < 120; ++i) {
        double bits = 0;
        do
            bits = std::bit_cast<double>(random());
        while (!std::isfinite(bits) ||
               (engineeringRange && (std::fabs(bits) < 1e-26 || std::fabs(bits) >= 1e27)));
        values.push_back(bits);
        values.push_back(small(random) * std::pow(10.0, decade(random)));
        values.push_back(-std::ldexp(small(random), -shift(random)));
        values.push_back(
            std::ldexp(std::ldexp(1.0, 52) + static_cast<double>(small(random)), -shift(random) - 4));
        values.push_back(std::uniform_real_distribution<double>(-1e12, 1e12)(random));
    }
    return values;
}

const NumberSeparators ReferenceLocales[] = {{".", ","}, {",", "."}, {".", ""}};

TEST(EngineFormatReference, FixedAndScientificMatchTheExactExpansion)
{
    std::mt19937_64 random(0x0BE11);
    const std::vector<double> values = sampleValues(random, false);
    for (const DisplayMode mode : {DisplayMode::Fixed, DisplayMode::Scientific}) {
        for (int fixLen = -1; fixLen <= 19; ++fixLen) {
            for (const NumberSeparators& separators : ReferenceLocales) {
                TOrreryCalc calc;
                calc.Mode = mode;
                calc.FixLen = fixLen;
                calc.Separators = separators;
                for (std::size_t i = 0; i < values.size(); i += 1 + (fixLen + i) % 3) {
                    const double v = values[i];
                    ASSERT_EQ(calc.FormatValue(v), referenceFormat(v, mode, fixLen, separators))
                        << "value " << std::hexfloat << v << " mode " << static_cast<int>(mode) << " FixLen "
                        << fixLen;
                }
            }
        }
    }
}

// Every value shows its fifteen rounded digits, never a trailing zero, in at most 26 characters,
// and the text pastes back to the double nearest those digits.
TEST(EngineFormatReference, AllMatchesTheExactExpansion)
{
    std::mt19937_64 random(0xA11);
    std::vector<double> values = sampleValues(random, false);
    values.push_back(7898301063632665);      // an exact tie at the 15th digit, above 1E15
    values.push_back(-1.234567890123455e-5); // a tie below 1E-4
    values.push_back(std::sqrt(113.0));      // 10.630145812734649..., once rounded ...346
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int exponent = -12; exponent <= 17; ++exponent) { // around both ends of the plain digits
        values.push_back(std::pow(10.0, exponent));
        values.push_back(-std::nextafter(std::pow(10.0, exponent), 0.0));
        for (int i = 0; i < 20; ++i)
            values.push_back(mantissa(random) * std::pow(10.0, exponent));
    }
    for (const NumberSeparators& separators : ReferenceLocales) {
        TOrreryCalc calc;
        calc.DisplayAll = true;
        calc.Separators = separators;
        for (const double v : values) {
            const std::string text = calc.FormatValue(v);
            ASSERT_EQ(text, referenceAll(v, separators)) << "value " << std::hexfloat << v;
            ASSERT_LE(std::count_if(text.begin(), text.end(), [](char b) { return (b & 0xC0) != 0x80; }), 26)
                << text;
            const Expansion rounded = roundDigits(exactExpansion(std::fabs(v), 800), 15);
            double nearest = 0;
            const std::string roundedText = rounded.digits.substr(0, 1) + "." + rounded.digits.substr(1) +
                                            "e" + std::to_string(rounded.exponent);
            std::from_chars(roundedText.data(), roundedText.data() + roundedText.size(), nearest);
            if (std::fabs(v) <= 1E-199) nearest = 0;
            ASSERT_EQ(TryPastedTextToFloat(text, separators), v < 0 ? -nearest : nearest)
                << text << " from " << std::hexfloat << v;
        }
    }
}

TEST(EngineFormatReference, EngineeringMatchesTheExactExpansion)
{
    std::mt19937_64 random(0xE4613);
    const std::vector<double> values = sampleValues(random, true);
    for (int fixLen = -1; fixLen <= 22; ++fixLen) {
        TOrreryCalc calc;
        calc.Mode = DisplayMode::Engineering;
        calc.FixLen = fixLen;
        calc.Separators = {",", "."};
        for (const double v : values) {
            ASSERT_EQ(calc.FormatValue(v),
                      referenceFormat(v, DisplayMode::Engineering, fixLen, calc.Separators))
                << "value " << std::hexfloat << v << " FixLen " << fixLen;
        }
    }
}

// At every magnitude, also where the power of ten is not exact: the text names the value, with a
// mantissa in [1, 1000) (or a hair below 1) and an exponent that is a multiple of three.
TEST(EngineFormatReference, EngineeringTextNamesTheValueAtEveryMagnitude)
{
    std::mt19937_64 random(0x5EED);
    TOrreryCalc calc;
    calc.Mode = DisplayMode::Engineering;
    calc.FixLen = 17;
    for (int i = 0; i < 20000; ++i) {
        const double v = std::bit_cast<double>(random());
        if (!std::isfinite(v) || std::fabs(v) <= 1e-199) continue;
        const std::string text = calc.FormatValue(v);
        const std::size_t e = text.find('E');
        ASSERT_NE(e, std::string::npos) << text;
        double mantissa = 0;
        int exponent = 0;
        std::from_chars(text.data(), text.data() + e, mantissa);
        std::from_chars(text.data() + e + 1, text.data() + text.size(), exponent);
        ASSERT_EQ(exponent % 3, 0) << text;
        ASSERT_GE(std::fabs(mantissa), 0.99999998) << text;
        ASSERT_LT(std::fabs(mantissa), 1000) << text;
        const long double named = mantissa * std::pow(10.0L, exponent);
        ASSERT_NEAR(static_cast<double>(named / v), 1.0, 1e-15) << text << " for " << std::hexfloat << v;
    }
}

} // namespace
} // namespace engine::test
