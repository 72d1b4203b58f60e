// Locale-free conversions between doubles and the short texts of the settings file, the clipboard,
// the entry line and the trace line.
#include "engine/number_text.h"

#include "engine/decimal_digits.h"
#include "engine/fp_faults.h"
#include "engine/orrery_calc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace engine {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The characters of Unicode's White_Space property in UTF-8: what terminals, spreadsheets and web
// pages leave around a copied number.
constexpr std::string_view WhiteSpace[] = {
    " ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

std::size_t whiteSpaceAt(std::string_view text, bool atEnd)
{
    for (const std::string_view space : WhiteSpace)
        if (atEnd ? text.ends_with(space) : text.starts_with(space)) return space.size();
    return 0;
}

std::string_view trimWhiteSpace(std::string_view text)
{
    while (const std::size_t size = whiteSpaceAt(text, false))
        text.remove_prefix(size);
    while (const std::size_t size = whiteSpaceAt(text, true))
        text.remove_suffix(size);
    return text;
}

// The integer digits with their thousands separators taken out, or nullopt when a separator stands
// anywhere a rendering would not put it.
std::optional<std::string> ungroupedDigits(std::string_view digits, std::string_view thousands)
{
    std::string plain;
    std::size_t groupStart = 0;
    for (bool first = true;; first = false) {
        const std::size_t at = digits.find(thousands, groupStart);
        const std::string_view group =
            digits.substr(groupStart, at == std::string_view::npos ? at : at - groupStart);
        const bool sized = first ? !group.empty() && group.size() <= 3 : group.size() == 3;
        if (!sized || !std::all_of(group.begin(), group.end(), isDigit)) return std::nullopt;
        plain.append(group);
        if (at == std::string_view::npos) return plain;
        groupStart = at + thousands.size();
    }
}

} // namespace

std::string FloatToText(double value, std::string_view decimalSeparator)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    const detail::Digits digits = detail::GeneralDigits(value);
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

    // The decimal exponent, saturated far beyond any text's length, so that adding the mantissa's
    // digit count below still gives the true magnitude of every text that can be held in memory.
    constexpr long long ExponentCap = 100'000'000'000'000'000LL;
    long long exponent = 0;
    for (const char c : exponentDigits)
        exponent = std::min(exponent * 10 + (c - '0'), ExponentCap);
    if (exponentNegative) exponent = -exponent;

    // Leading zeros carry no value; the position of the first significant digit tells overflow
    // (beyond the double range: a fault) from underflow (a denormal or zero, silently).
    std::string mantissa(integerDigits);
    mantissa.append(fractionDigits);
    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) return negative ? -0.0 : 0.0;
    // The value is 0.d1d2... x 10^magnitude with d1 the first significant digit. The digit counts
    // are below 2^48 and the exponent within the cap, so the sum stays far inside 64 bits.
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

std::optional<double> TryPastedTextToFloat(std::string_view text, const NumberSeparators& separators)
{
    const std::string_view number = trimWhiteSpace(text);
    // A text with an exponent is never grouped. The engineering form writes its mantissa with a full
    // stop whatever the mark, so there a full stop is the decimal mark when the mark itself is absent.
    if (number.find_first_of("Ee") != std::string_view::npos) {
        const bool fullStopMark = number.find(separators.decimal) == std::string_view::npos &&
                                  number.find('.') != std::string_view::npos;
        return TryTextToFloat(number, fullStopMark ? std::string_view(".") : separators.decimal);
    }
    const std::string_view thousands = separators.thousands;
    if (thousands.empty() || thousands == separators.decimal)
        return TryTextToFloat(number, separators.decimal);

    // Grouping belongs to the integer digits: after the sign, before the separator.
    const std::size_t integerStart = number.starts_with('-') || number.starts_with('+') ? 1 : 0;
    const std::size_t integerEnd = std::min(number.size(), number.find(separators.decimal, integerStart));
    const std::string_view integerDigits = number.substr(integerStart, integerEnd - integerStart);
    if (integerDigits.find(thousands) == std::string_view::npos)
        return TryTextToFloat(number, separators.decimal);
    const std::optional<std::string> plain = ungroupedDigits(integerDigits, thousands);
    if (!plain) return std::nullopt;
    std::string ungrouped(number.substr(0, integerStart));
    ungrouped.append(*plain).append(number.substr(integerEnd));
    return TryTextToFloat(ungrouped, separators.decimal);
}

} // namespace engine
