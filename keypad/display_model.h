// What the calculator's display shows, as plain data: the keypad writes it, the window paints it.
#pragma once

#include "keypad/key_codes.h"

#include <array>
#include <string>

namespace keypad {

// Window pixels of the X line's top edge in the two layouts; the X tag sits XTagOffset below it.
inline constexpr int TwoLineXLineTop = 72;
inline constexpr int MenuXLineTop = 54;
inline constexpr int XTagOffset = 2;

struct MenuLabel
{
    std::string text;
    int code = KeyNone; // key code dispatched by a click on the label
    bool shown = false;
};

struct DisplayModel
{
    std::string lbDisplay;  // X line: keyed number, prompt or rendered X
    std::string lbYDisplay; // Y line
    std::string lbX = "X:";
    std::string lbY = "Y:";
    bool yShown = true; // Y line and Y tag; false in the menu layout
    int xLineTop = TwoLineXLineTop;
    std::array<MenuLabel, 6> lbMenu; // lbMenu1 .. lbMenu6
    std::array<int, 6> topRowCodes = StandardTopRowCodes;
    std::string lbTrig = "rad"; // angle annunciator (design text until the settings set it)
    bool imShift = false;       // shift annunciator shown: exactly while g is set
    bool imFShift = false;      // f annunciator shown: exactly while f is set

    int xTagTop() const { return xLineTop + XTagOffset; } // the X tag follows the X line
};

} // namespace keypad
