// The PC keyboard's two tables: which hot spot a key or character value animates, and which key
// code a typed character performs. Pure functions of the value; the window maps its toolkit's keys.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace keypad {

// A hot spot of the skin: its control name ("imBack") and the key code it carries.
struct KeyImage
{
    std::string_view hotSpot;
    int code;
    friend bool operator==(const KeyImage&, const KeyImage&) = default;
};

struct KeyImageRow
{
    std::uint16_t value; // a character code; on Windows also the virtual-key code of key-down/up
    KeyImage image;
};

// Every value that maps to a hot spot. None of these hot spots is a top-row key, so the soft
// menus never change their codes.
std::span<const KeyImageRow> KeyImageTable();

// The hot spot for a character or key value, or none.
std::optional<KeyImage> KeyImageForChar(std::uint16_t value);

// The key code that a typed character performs, or none: "E" and "e" the exponent key (114), a
// blank the change-of-sign key (106), any other character through KeyImageForChar. The exponent
// comes first, so "e" is never the digit 5 that its value would give.
std::optional<int> FormKeyPressCode(char32_t character);

} // namespace keypad
