// The keypad: turns key codes into number entry, prompts, soft menus and engine operations, holds
// the shift states and refreshes the display model. It never touches a widget.
#pragma once

#include "engine/orrery_calc.h"
#include "keypad/display_model.h"

#include <functional>
#include <string>
#include <vector>

namespace keypad {

// Who clicked a shift control: the shift key toggles g, every other sender (the angle annunciator,
// the hidden f controls) toggles f.
enum class ShiftSender { ShiftKey, Other };

class Keypad {
public:
    explicit Keypad(engine::TOrreryCalc& calc);

    // One key press. Faults of the engine's floating-point kind (engine/fp_faults.h) leave it
    // unhandled, with the display not refreshed and the shift kept; the caller passes them to
    // AppException.
    void KeyClick(int code);
    void UpdateDisplay();
    bool IsShifted() const { return m_gShift; }
    bool IsFShifted() const { return m_fShift; }
    void lbFClick(ShiftSender sender);

    void ShowMenu(const std::vector<std::string>& texts, const std::vector<int>& codes);
    void ExitMenu();

    // The error hook's logic: a message containing "floating" shows as "Invalid Data", any other as
    // it stands; then the display is refreshed.
    void AppException(const std::string& message);

    engine::TOrreryCalc& Calc() { return m_calc; }
    DisplayModel Display;
    bool FixPrompt = false;
    bool StoPrompt = false;
    bool RclPrompt = false;
    int LastKey = 0;

    // Receives the trace line of every operation key ("X, Y, Z, T - code"); may be empty.
    std::function<void(const std::string&)> Trace;

private:
    engine::TOrreryCalc& m_calc;
    bool m_gShift = false;
    bool m_fShift = false;
};

} // namespace keypad
