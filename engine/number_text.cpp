// Locale-free conversions between doubles and the short texts of the settings file, the clipboard,
// the entry line and the trace line.
#include "engine/number_text.h"

#include "engine/decimal_digits.h"
#include "engine/fp_faults.h"

#include <charconv>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr int GeneralDigits = 15;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string FloatToText(double value, std::string_view decimalSeparator)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    detail::Digits digits = detail::SignificantDigits(value, GeneralDigits);
    while (digits.count > 1 && digits.d[static_cast<std::size_t>(digits.count - 1)] == '0')
        --digits.count;
    const std::string_view significant(digits.d.data(), static_cast<std::size_t>(digits.count));

    std::string out = value < 0 ? "-" : "";
    // Written as 0.d1d2... x 10^e: plain from e = -3 (one ten-thousandth) up to e = 15.
    const int e = digits.exponent + 1;
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out.append("0")
                .append(decimalSeparator)
                .append(static_cast<std::size_t>(-e), '0')
                .append(significant);
        } else {
            const auto integerDigits = static_cast<std::size_t>(e);
            out.append(significant.substr(0, integerDigits));
            if (significant.size() < integerDigits)
                out.append(integerDigits - significant.size(), '0');
            else if (significant.size() > integerDigits)
                out.append(decimalSeparator).append(significant.substr(integerDigits));
        }
        return out;
    }
    out.push_back(significant[0]);
    if (significant.size() > 1) out.append(decimalSeparator).append(significant.substr(1));
    out.push_back('E');
    out.append(std::to_string(digits.exponent));
    return out;
}

std::optional<double> TryTextToFloat(std::string_view text, std::string_view decimalSeparator)
{
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    auto digitRun = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    skipBlanks();
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::string_view integerDigits = digitRun();
    bool hasSeparator = false;
    std::string_view fractionDigits;
    if (!decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
        hasSeparator = true;
        i += decimalSeparator.size();
        fractionDigits = digitRun();
    }
    if (integerDigits.empty() && !hasSeparator) return std::nullopt;
    bool exponentNegative = false;
    std::string_view exponentDigits;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        exponentNegative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        exponentDigits = digitRun();
    }
    skipBlanks();
    if (i != text.size()) return std::nullopt;

    // The decimal exponent, saturated: anything beyond a few thousand decides nothing more.
    long long exponent = 0;
    for (const char c : exponentDigits)
        exponent = std::min(exponent * 10 + (c - '0'), 100000LL);
    if (exponentNegative) exponent = -exponent;

    // Leading zeros carry no value; the position of the first significant digit tells overflow
    // (beyond the double range: a fault) from underflow (a denormal or zero, silently).
    std::string mantissa(integerDigits);
    mantissa.append(fractionDigits);
    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) return negative ? -0.0 : 0.0;
    // The value is 0.d1d2... x 10^magnitude with d1 the first significant digit.
    const long long magnitude =
        static_cast<long long>(integerDigits.size()) - static_cast<long long>(first) + exponent;
    if (magnitude > 310) throw OverflowFault();
    if (magnitude < -330) return negative ? -0.0 : 0.0;

    std::string normal = "0.";
    normal.append(mantissa, first, std::string::npos);
    normal.append("e").append(std::to_string(magnitude));
    double value = 0;
    const auto parsed = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) throw OverflowFault();
        value = 0;
    }
    if (std::isinf(value)) throw OverflowFault();
    return negative ? -value : value;
}

} // namespace engine
