// What every key code does with no shift, with the g shift and with the f shift, as one table.
#pragma once

#include <cstdint>

namespace keypad {

// What a key does. The actions that differ only in a mode or a mark take it from the binding's value.
enum class KeyAction : std::uint8_t {
    None,    // only the common steps: end the entry, set LastKey, refresh, clear the shift
    Digit,   // digit entry; the dispatcher takes unshifted digits before the table
    Execute, // engine operation: the value is its TOrreryOp code
    Backspace,
    ChangeSign,
    Exponent,
    Point,
    Enter, // push a copy of X
    PushPi,
    StorePrompt,
    RecallPrompt,
    Angle, // shifted 7, 8, 9: the angle mode of the value with the upper-case annunciator
    OpenAngleMenu,
    OpenDisplayMenu,
    // Soft-menu items.
    DigitsItem, // FIX, SCI, ENG: the value is the DisplayMode
    AngleItem,  // DEG, RAD, GRAD: the value is the AngleMode
    AllItem,
    RadixItem, // RDX. and RDX,: the value is the RadixMark
};

struct KeyBinding
{
    KeyAction action = KeyAction::None;
    std::uint8_t value = 0; // the operation code, the mode or the mark the action takes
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
