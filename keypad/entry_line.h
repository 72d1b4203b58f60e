// The X line while a number is keyed: the entry's length limit and cursor, and the keyed text read
// back as a number.
#pragma once

#include "engine/orrery_calc.h"

#include <cstddef>
#include <string_view>

namespace keypad {

// A digit is accepted only while the entry line, without its cursor, is shorter than this
// (characters, not bytes; sign, separator and exponent included).
inline constexpr std::size_t EntryLengthLimit = 12;
inline constexpr char EntryCursor = '_';

// The number a text stands for, 0 when it stands for none: thousands separators are removed, then
// the text converts as the strict number form of engine/number_text.h. Throws
// engine::OverflowFault for a value beyond the double range.
double EntryValue(std::string_view text, const engine::NumberSeparators& separators);

} // namespace keypad
