// The PC keyboard's keys for the calculator as one table: which calculator key each typed character
// or named key presses, under which shift. The window dispatches from it, the keys' tool tips name
// their keyboard keys from it, and the manual page and the README list it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace keypad {

// A key that types no character of its own.
enum class NamedKey : std::uint8_t { None, Escape, F1, F2, F3, F4, F5, F6 };

// The shift a binding presses its calculator key under: Keep takes the key under the shift that is
// set (so the keyboard's g key then "s" is ASIN), G and F set that shift first.
enum class BindingShift : std::uint8_t { Keep, G, F };

struct PcKeyBinding
{
    NamedKey key;             // NamedKey::None for a typed character
    char32_t character;       // the typed character of a character binding
    std::string_view hotSpot; // the calculator key's control, "imSin"
    int code;                 // the code that key carries outside the soft menus; -1 for the shifts
    BindingShift shift;
    // The calculator's own character table: these animate through key-down and key-up of the keys
    // that its value table names, never through the character. Every other binding shows its key
    // pressed while the PC key is down.
    bool classic;
    std::string_view function; // the calculator key's legend in that shift, as the docs name it
};

std::span<const PcKeyBinding> PcKeyBindings();

// The calculator key and shift of a binding: two bindings with the same target press the same.
constexpr bool SameTarget(const PcKeyBinding& a, const PcKeyBinding& b)
{
    return a.hotSpot == b.hotSpot && a.shift == b.shift;
}

// The binding of a typed character, or of a named key (then `character` is ignored), or none.
const PcKeyBinding* FindPcKeyBinding(NamedKey key, char32_t character);

// How the docs and tool tips name the PC key: "s", "Escape", "F1", "Space", "Return".
std::string PcKeyName(const PcKeyBinding& binding);

// The bindings as the manual page's KEYS list (roff) and as the README's table (Markdown), one
// entry per calculator key and shift in the table's order, its PC keys joined.
std::string PcKeyBindingsRoff();
std::string PcKeyBindingsMarkdown();

} // namespace keypad
