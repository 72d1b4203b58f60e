// The keypad: turns key codes into number entry, prompts, soft menus and engine operations, holds
// the shift states and refreshes the display model. It never touches a widget.
#pragma once

#include "engine/orrery_calc.h"
#include "keypad/display_model.h"
#include "keypad/key_table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace keypad {

struct SoftMenu;

// Who clicked a shift control: the shift key toggles g, every other sender (the angle annunciator,
// the hidden f controls) toggles f.
enum class ShiftSender { ShiftKey, Other };

class Keypad
{
  public:
    explicit Keypad(engine::TOrreryCalc& calc);

    // One key press. Faults of the engine's floating-point kind (engine/fp_faults.h) leave it
    // unhandled, with the display not refreshed; the shift is spent as after any finished key. The
    // caller passes them to AppException.
    void KeyClick(int code);
    void UpdateDisplay();
    bool IsShifted() const { return m_gShift; }
    bool IsFShifted() const { return m_fShift; }
    void lbFClick(ShiftSender sender);

    // Up to six texts and codes; missing ones give an empty text and code -1.
    void ShowMenu(const std::vector<std::string>& texts, const std::vector<int>& codes);
    void ExitMenu();
    // EXIT's own click, which comes before its key code: unshifted it leaves the menu and gives
    // false; with the g shift it gives true, and the window stores everything and closes.
    bool ExitClick();

    // Ends a number being keyed as an operation key would and shows the stack; nothing when no
    // number is being keyed. Storing the state on close calls it first. An entry beyond the double
    // range faults and is gone.
    void EndPendingEntry();
    // A pasted text (keypad/entry_line.cpp): a number, as engine::TryPastedTextToFloat reads it with
    // the display's marks, ends a number being keyed and is pushed; any other text changes nothing,
    // the entry included. A prompt stays pending. A number beyond the double range faults once the
    // keyed number is in.
    void Paste(std::string_view text);

    // The error hook's logic: a number being keyed goes into the stack first; then a message
    // containing "floating" shows as "Invalid Data", any other as it stands. The message stands for
    // no entry: the next digit starts a new one.
    void AppException(const std::string& message);

    // The angle annunciator as start-up shows a stored TrigMode: "", "RAD" or "GRAD"; any other
    // value leaves the text as it is.
    void ShowStoredTrigMode();

    engine::TOrreryCalc& Calc() { return m_calc; }
    const engine::TOrreryCalc& Calc() const { return m_calc; }
    DisplayModel Display;
    bool FixPrompt = false;
    bool StoPrompt = false;
    bool RclPrompt = false;
    int LastKey = 0;

    // Receives the trace line of every operation key ("X, Y, Z, T - code"); may be empty.
    std::function<void(const std::string&)> Trace;

  private:
    void PerformKey(int code);
    // Number entry (keypad/entry_line.cpp): steps of KeyClick.
    void EnterDigit(int digit);
    void EnterPoint();
    void EnterExponent();
    void ChangeSign();
    void Backspace();
    void EndEntry();
    void PushEntry();

    // Register prompts (keypad/prompts.cpp): true when the prompt was pending and took the key.
    bool HandleStoPrompt(int code);
    bool HandleRclPrompt(int code);

    void Perform(KeyBinding binding);
    // ENTER on a finished value (keypad/entry_line.cpp): a copy of X as it is stored, not as it is
    // shown.
    void PushCopyOfX();
    // The angle mode with its annunciator as the angle keys show it.
    void SetAngle(engine::AngleMode trigMode);
    void HandleFixPrompt(int code);
    void OpenPrompt(bool& flag, std::string_view text);
    void OpenMenu(const SoftMenu& menu);
    void ChooseDigitsItem(engine::DisplayMode mode, std::string_view prompt);
    void ChooseAngleItem(engine::AngleMode trigMode, std::string_view annunciator);
    void ChooseAllItem();
    void ChooseRadixItem(engine::RadixMark radix, std::string_view mark);
    void SetXLine(std::string text);
    void DropEntryCursor();
    // The shift annunciators as the shift states stand.
    void ShowShifts();
    double XLineValue() const;

    engine::TOrreryCalc& m_calc;
    bool m_gShift = false;
    bool m_fShift = false;
    // Cleared by the editing and prompt actions that leave the X line as they wrote it.
    bool m_refreshWanted = true;
    // The X line shows a message, which stands for no value of the stack.
    bool m_xLineIsMessage = false;
    // The last operation key was a plain ENTER: the copy it left in X is replaced by the number
    // keyed next, whatever key ends that number, instead of being lifted. A shifted ENTER (LASTx,
    // RAND) leaves a result like any other operation.
    bool m_enterLeftCopy = false;
};

} // namespace keypad
