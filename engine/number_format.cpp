// Rendering numbers as display text: the fixed, exponent and engineering forms, and the message.
#include "engine/decimal_digits.h"
#include "engine/extended_math.h"
#include "engine/orrery_calc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

using ext::Ext;

namespace {

// The display expands every value to this many significant digits before rounding it.
constexpr int ExpansionDigits = 18;

// A settings file may hold any digit count; the engineering form uses it unchanged but never
// builds more decimals than this (beyond about 345 decimals they are zeros anyway).
constexpr int MaxEngDecimals = 400;

// Adds one unit at the last of the digits, carrying; 99.9 becomes 100 (shown as 1.00 x 10^2).
void roundUp(detail::Digits& digits)
{
    for (int i = digits.count - 1; i >= 0; --i) {
        char& c = digits.d[static_cast<std::size_t>(i)];
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
    digits.d[0] = '1';
    ++digits.exponent;
}

// Cuts the digits to `kept` significant ones, rounding half away from zero. kept may be zero or
// negative when the rounding place lies above the leading digit.
void roundTo(detail::Digits& digits, int kept)
{
    if (kept >= digits.count) return;
    const bool up = kept >= 0 && digits.d[static_cast<std::size_t>(kept)] >= '5';
    if (kept <= 0) {
        digits.count = up ? 1 : 0;
        if (up) {
            digits.d[0] = '1';
            digits.exponent += 1 - kept;
        }
        return;
    }
    digits.count = kept;
    if (up) roundUp(digits);
}

// The digits rounded at `decimals` places after the point, written as integer digits (at least
// one, grouped by `thousands`) and, if decimals > 0, the point and exactly `decimals` digits.
// Returns whether any digit shown is non-zero.
bool appendFixedDigits(std::string& out, detail::Digits digits, int decimals, std::string_view thousands,
                       std::string_view decimalPoint)
{
    roundTo(digits, digits.exponent + 1 + decimals);

    bool nonZero = false;
    auto digitAt = [&](int index) { // index 0 is the leading digit, of weight 10^exponent
        const char c = index >= 0 && index < digits.count ? digits.d[static_cast<std::size_t>(index)] : '0';
        nonZero = nonZero || c != '0';
        return c;
    };

    const int integerDigits = std::max(digits.exponent + 1, 1);
    const int firstIndex = digits.exponent + 1 - integerDigits;
    for (int i = 0; i < integerDigits; ++i) {
        if (i > 0 && !thousands.empty() && (integerDigits - i) % 3 == 0) out.append(thousands);
        out.push_back(digitAt(firstIndex + i));
    }
    if (decimals > 0) {
        out.append(decimalPoint);
        for (int j = 1; j <= decimals; ++j)
            out.push_back(digitAt(digits.exponent + j));
    }
    return nonZero;
}

std::string fixedForm(double value, int decimals, const NumberSeparators& separators)
{
    std::string digitsText;
    const bool nonZero = appendFixedDigits(digitsText, detail::SignificantDigits(value, ExpansionDigits),
                                           decimals, separators.thousands, separators.decimal);
    // A value that rounds to zero shows no sign.
    return nonZero && value < 0 ? "-" + digitsText : digitsText;
}

// "E", the exponent's sign (always) and at least three exponent digits: "E+003", "E-120".
void appendExponent(std::string& out, int exponent)
{
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const std::string magnitude = std::to_string(std::abs(exponent));
    out.append(magnitude.size() < 3 ? 3 - magnitude.size() : 0, '0').append(magnitude);
}

std::string exponentForm(double value, int precision, const NumberSeparators& separators)
{
    detail::Digits digits = detail::SignificantDigits(value, ExpansionDigits);
    roundTo(digits, precision);

    std::string out;
    if (value < 0) out.push_back('-');
    out.push_back(digits.d[0]);
    out.append(separators.decimal);
    out.append(digits.d.data() + 1, static_cast<std::size_t>(precision - 1));
    appendExponent(out, digits.exponent);
    return out;
}

// Every significant digit of a value: the 15 digits of the trace and the settings file, rounded
// once from the double, without trailing zeros; grouped like the fixed form from 1E-9 up to below
// 1E15, in the exponent form outside that span. The span is judged after the rounding, so
// 999999999999999.9 shows as 1E+015. A value that counts as zero shows "0".
std::string allForm(double value, const NumberSeparators& separators)
{
    constexpr int SmallestFixedExponent = -9;
    constexpr int FirstExponentFormExponent = 15;
    if (ext::IsZero(value)) return "0";
    const detail::Digits digits = detail::GeneralDigits(value);

    std::string out = value < 0 ? "-" : "";
    if (digits.exponent < SmallestFixedExponent || digits.exponent >= FirstExponentFormExponent) {
        out.push_back(digits.d[0]);
        if (digits.count > 1)
            out.append(separators.decimal)
                .append(digits.d.data() + 1, static_cast<std::size_t>(digits.count - 1));
        appendExponent(out, digits.exponent);
        return out;
    }
    const int decimals = std::max(digits.count - 1 - digits.exponent, 0);
    appendFixedDigits(out, digits, decimals, separators.thousands, separators.decimal);
    return out;
}

std::string engineeringForm(double value, int decimals)
{
    const int exponent = TOrreryCalc::EngExponent(value);
    const Ext mantissa = value / ext::IntPower(10, exponent);
    std::string out;
    if (std::signbit(mantissa)) out.push_back('-');
    appendFixedDigits(out, detail::SignificantDigits(mantissa, ExpansionDigits), decimals, {}, ".");
    out.push_back('E');
    out.append(std::to_string(exponent));
    return out;
}

} // namespace

const NumberSeparators& TOrreryCalc::DisplaySeparators() const
{
    static const NumberSeparators point{".", ","};
    static const NumberSeparators comma{",", "."};
    switch (Radix) {
    case RadixMark::Point:
        return point;
    case RadixMark::Comma:
        return comma;
    default: // the locale's own marks, also for a value an edited file might hold
        return Separators;
    }
}

std::string TOrreryCalc::FormatValue(double value) const
{
    if (!ErrorText.empty()) return ErrorText;
    if (Mode > DisplayMode::Engineering && !DisplayAll) return {};
    if (!std::isfinite(value)) // never stored by the engine; shown plainly should a caller hand one in
        return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    const NumberSeparators& separators = DisplaySeparators();
    if (DisplayAll) return allForm(value, separators);
    const int digits = std::max(FixLen, 0); // a negative count (from a settings file) renders as 0
    const int significant = digits > 18 ? 15 : std::max(digits, 2);
    switch (Mode) {
    case DisplayMode::Fixed: {
        if (ext::IsZero(value)) return fixedForm(0.0, digits > 18 ? 2 : digits, separators);
        const auto magnitude = static_cast<double>(std::log10(std::fabs(static_cast<Ext>(value))));
        if (magnitude > -12 && magnitude < 12) return fixedForm(value, digits > 18 ? 2 : digits, separators);
        return exponentForm(value, significant, separators);
    }
    case DisplayMode::Scientific:
        return exponentForm(value, significant, separators);
    default:
        return engineeringForm(value, std::min(digits, MaxEngDecimals));
    }
}

std::string TOrreryCalc::DisplayX()
{
    std::string text = FormatValue(Stack[0]);
    ErrorText.clear();
    return text;
}

int TOrreryCalc::EngExponent(double value)
{
    if (ext::IsZero(value) || !std::isfinite(value)) return 0;
    const double magnitude = static_cast<double>(std::log10(std::fabs(static_cast<Ext>(value))));
    // 2.99999999 rather than 3 keeps an exact negative power of ten at a mantissa of 1.
    const auto whole = static_cast<int>(magnitude >= 0 ? magnitude : magnitude - 2.99999999L);
    return 3 * (whole / 3);
}

} // namespace engine
