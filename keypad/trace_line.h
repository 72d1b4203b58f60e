// The trace line written after every operation key: "X, Y, Z, T - last key".
#pragma once

#include <array>
#include <string>

namespace keypad {

// Each value in the general number form (at most 15 significant digits, locale-free, "." as the
// decimal point), e.g. "7, 3, 0, 0 - 103".
std::string TraceLine(const std::array<double, 4>& stack, int lastKey);

} // namespace keypad
