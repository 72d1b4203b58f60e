// What the calculator's display shows, as plain data: the keypad writes it, the window paints it.
#pragma once

#include <array>
#include <string>

namespace keypad {

struct MenuLabel {
    std::string text;
    int code = -1;     // key code dispatched by a click on the label; -1: no function
    bool shown = false;
};

struct DisplayModel {
    std::string lbDisplay;             // X line: keyed number, prompt or rendered X
    std::string lbYDisplay;            // Y line
    std::string lbX = "X:";
    std::string lbY = "Y:";
    bool yShown = true;                // Y line and Y tag; false in the menu layout
    int xLineTop = 72;                 // window pixels: 72 two-line layout, 54 menu layout
    int xTagTop = 74;                  // always xLineTop + 2
    std::array<MenuLabel, 6> lbMenu;   // lbMenu1 .. lbMenu6
    std::array<int, 6> topRowCodes{105, 104, 112, 107, 111, 201};  // Σ+, 1/x, √x, LOG, LN, XEQ
    std::string lbTrig = "rad";        // angle annunciator (design text until the settings set it)
    bool imShift = false;              // shift annunciator shown
};

} // namespace keypad
