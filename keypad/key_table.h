// What every key code does with no shift, with the g shift and with the f shift, as one table.
#pragma once

#include <cstdint>

namespace keypad {

enum class KeyAction : std::uint8_t {
    None,    // only the common steps: end the entry, set LastKey, refresh, clear the shift
    Digit,   // digit entry; the dispatcher takes unshifted digits before the table
    Execute, // engine operation KeyBinding::op
    Backspace,
    ChangeSign,
    Exponent,
    Point,
    Enter, // push a copy of X
    PushPi,
    StorePrompt,
    RecallPrompt,
    Degrees, // shifted 7, 8, 9: angle mode with the upper-case annunciator
    Radians,
    Grads,
    AngleMenu,
    DisplayMenu,
    FixItem, // soft-menu items
    SciItem,
    EngItem,
    DegItem,
    RadItem,
    GradItem,
    AllItem,
    PointItem, // RDX.
    CommaItem, // RDX,
};

struct KeyBinding
{
    KeyAction action = KeyAction::None;
    std::uint8_t op = 0; // operation code, for KeyAction::Execute only
};

struct KeyRow
{
    int code;
    KeyBinding plain;
    KeyBinding gShift;
    KeyBinding fShift;
};

// The row of a code, or nullptr for a code that the table does not list (it acts as None).
const KeyRow* FindKeyRow(int code);

} // namespace keypad
