/*
 * Joins the four stack values with comma and space, then replaces the last separator with a dash
 * and the key code.
 */
#include "keypad/trace_line.h"

#include "engine/number_text.h"

namespace keypad {

std::string TraceLine(const std::array<double, 4>& stack, int lastKey)
{
    std::string line;
    for (const double value : stack) {
        line += engine::FloatToText(value, ".");
        line += ", ";
    }
    line.resize(line.size() - 2);
    line += " - ";
    line += std::to_string(lastKey);
    return line;
}

} // namespace keypad
