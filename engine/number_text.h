// Locale-free conversions between doubles and the short texts of the settings file, the clipboard,
// the entry line and the trace line. The decimal separator is handed in (one character, UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct NumberSeparators;

// The general number form: at most 15 significant digits (rounded at the 15th), trailing zeros
// removed, no digit grouping. Plain notation from 1E-4 up to below 1E15, otherwise "1.5E-5" /
// "1E15" (no "+", no leading exponent zeros). Zero is "0"; non-finite values "INF", "-INF", "NAN".
std::string FloatToText(double value, std::string_view decimalSeparator);

// The strict text-to-number form shared by paste, the settings file and the entry line: optional
// blanks, an optional sign, digits with at most one decimal separator, an optional "E"/"e" with an
// optional sign and optional digits, optional blanks, nothing else; at least one digit or the
// separator. Returns nullopt for any other text. A value beyond the double range throws
// OverflowFault (engine/fp_faults.h); one below it becomes a denormal or zero.
std::optional<double> TryTextToFloat(std::string_view text, std::string_view decimalSeparator);

// A pasted text (UTF-8) as a number: the strict form above, after white space of any kind (blanks,
// tabs, line ends, Unicode spaces) is taken off both ends and the thousands separator is taken out
// of the integer digits where it stands as a rendering puts it: after a first group of one to three
// digits, before every further group of exactly three. A text with an exponent has no grouping; its
// decimal mark is the separator or, where that is absent, a full stop (the engineering form's).
// nullopt for any other text; a value beyond the double range throws OverflowFault.
std::optional<double> TryPastedTextToFloat(std::string_view text, const NumberSeparators& separators);

} // namespace engine
