// Copy and paste of the X line: what goes onto the clipboard and what a pasted text stands for.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace window {

// The number a pasted text stands for: optional blanks and sign, digits with at most one locale
// decimal separator, an optional exponent, optional blanks; no digit grouping. nullopt for any
// other text. A number beyond the range of a double throws engine::OverflowFault.
std::optional<double> PastedNumber(const QString& text, std::string_view decimalSeparator);

} // namespace window
