// The two soft menus, angle and display: the texts and key codes of their six labels.
#pragma once

#include "keypad/key_codes.h"

#include <array>
#include <string_view>

namespace keypad {

// Six texts and six codes; an empty text hides its label, code -1 marks a slot without a function.
struct SoftMenu
{
    std::array<std::string_view, 6> texts;
    std::array<int, 6> codes;
};

inline constexpr SoftMenu AngleMenu{{"DEG", "RAD", "GRAD", "", "RECT", "POLAR"},
                                    {KeyDeg, KeyRad, KeyGrad, KeyNone, KeyNone, KeyNone}};
inline constexpr SoftMenu DisplayMenu{{"FIX", "SCI", "ENG", "ALL", "RDX.", "RDX,"},
                                      {KeyFix, KeySci, KeyEng, KeyAll, KeyRadixPoint, KeyRadixComma}};

} // namespace keypad
