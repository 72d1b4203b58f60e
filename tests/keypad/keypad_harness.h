// Drives a keypad the way the window does: named keys, the shift controls, EXIT's own click
// handler, top-row keys and menu labels, and the error hook for faults that leave KeyClick.
#pragma once

#include "engine/fp_faults.h"
#include "engine/orrery_calc.h"
#include "keypad/keypad.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace keypad_test {

inline const engine::NumberSeparators PointComma{".", ","};
inline const engine::NumberSeparators CommaPoint{",", "."};
// The C locale's marks: a full stop and no grouping.
inline const engine::NumberSeparators PointUngrouped{".", ""};
// Multi-byte separators: the Arabic decimal and thousands marks (two bytes each in UTF-8).
inline const engine::NumberSeparators ArabicMarks{"\u066B", "\u066C"};
inline const engine::NumberSeparators CommaNarrowSpace{",", "\u202F"};

// Equal, or apart by at most 1E-12 of the larger magnitude.
bool Near(double a, double b);

// The menu label texts joined by "|", "" for a hidden label.
std::string Labels(const keypad::DisplayModel& display);
// What Labels gives while no label is shown.
inline constexpr const char* NoLabels = "|||||";

struct Harness
{
    explicit Harness(const engine::NumberSeparators& separators);

    // Start-up as the window does it: display refreshed, then the two-line layout.
    void Start();

    // Keys separated by blanks: "0".."9", "BS", "*", "/", "-", "+", "1/x", "S+", "CHS", "LOG",
    // "SIN", "COS", "TAN", "LN", "SQRT", "XY", "E", ".", "ENTER", "RDN", "STO", "RCL", "XEQ",
    // "EXIT", the menu item codes "FIX".."GRAD", "ALL", "RDX.", "RDX,", "g" (shift key), "f" (angle
    // annunciator), "top1".."top6" (a top-row key, with the code it carries now), "lbl1".."lbl6" (a menu
    // label click), "#n" (raw code n), "paste:TEXT" (Paste of TEXT, which holds no blank).
    void Press(std::string_view keys);
    void Click(int code);
    void Guard(const std::function<void()>& action);

    engine::TOrreryCalc calc;
    keypad::Keypad pad{calc};
    std::vector<std::string> traces;
    std::vector<std::string> faults;
};

} // namespace keypad_test
