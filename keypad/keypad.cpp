#include "keypad/keypad.h"

#include "engine/fp_faults.h"
#include "keypad/entry_line.h"
#include "keypad/key_codes.h"
#include "keypad/soft_menus.h"
#include "keypad/trace_line.h"

#include <numbers>

namespace keypad {

// Keeps a reference, so the calculator must outlive the keypad.
Keypad::Keypad(engine::TOrreryCalc& calc) : m_calc(calc) {}

// The steps of one key press, in their order; the prompts and the digit entry end the key early.
// A prompt keeps the shift whether its key faults or not.
void Keypad::KeyClick(int code)
{
    m_refreshWanted = true;
    if (FixPrompt) {
        HandleFixPrompt(code);
        return;
    }
    if (HandleStoPrompt(code) || HandleRclPrompt(code)) return;
    // A key whose action faults is finished all the same: its shift is spent, so that the next key
    // is not taken under it. The message is the error hook's to show.
    try {
        PerformKey(code);
    } catch (...) {
        m_gShift = false;
        m_fShift = false;
        ShowShifts();
        throw;
    }
}

void Keypad::PerformKey(int code)
{
    DropEntryCursor();

    if (IsDigitCode(code) && !m_gShift && !m_fShift) {
        EnterDigit(code);
        return;
    }

    // Opening a soft menu ends a keyed number like an operation key, so the number is kept; with
    // nothing keyed it leaves the stack-lift rule of a preceding ENTER alone.
    const bool opensMenu = m_gShift && (code == KeyChs || code == KeyEex);
    const bool editing = IsEntryEditingCode(code);
    const bool endsEntry = !m_calc.ResultShown && (!editing || opensMenu);
    if (endsEntry) EndEntry();
    if (!editing || endsEntry) {
        LastKey = code;
        m_enterLeftCopy = code == KeyEnter && !m_gShift && !m_fShift;
    }

    const KeyRow* row = FindKeyRow(code);
    if (row != nullptr) Perform(m_gShift ? row->gShift : m_fShift ? row->fShift : row->plain);

    m_gShift = false;
    if (m_refreshWanted) UpdateDisplay();
    m_fShift = false;
    ShowShifts();

    if (Trace) Trace(TraceLine(m_calc.Stack, LastKey));
}

void Keypad::Perform(KeyBinding binding)
{
    switch (binding.action) {
    case KeyAction::None:
    case KeyAction::Digit: // unshifted digits never get here: digit entry took them
        break;
    case KeyAction::Execute:
        m_calc.Execute(binding.value);
        break;
    case KeyAction::Backspace:
        Backspace();
        break;
    case KeyAction::ChangeSign:
        ChangeSign();
        break;
    case KeyAction::Exponent:
        EnterExponent();
        break;
    case KeyAction::Point:
        EnterPoint();
        break;
    case KeyAction::Enter:
        PushCopyOfX();
        break;
    case KeyAction::PushPi:
        m_calc.Push(std::numbers::pi);
        break;
    case KeyAction::StorePrompt:
        OpenPrompt(StoPrompt, "STO _");
        break;
    case KeyAction::RecallPrompt:
        OpenPrompt(RclPrompt, "RCL _");
        break;
    case KeyAction::Angle:
        SetAngle(static_cast<engine::AngleMode>(binding.value));
        break;
    case KeyAction::OpenAngleMenu:
        OpenMenu(AngleMenu);
        break;
    case KeyAction::OpenDisplayMenu:
        OpenMenu(DisplayMenu);
        break;
    case KeyAction::DigitsItem: {
        const auto mode = static_cast<engine::DisplayMode>(binding.value);
        ChooseDigitsItem(mode, mode == engine::DisplayMode::Fixed        ? "FIX _"
                               : mode == engine::DisplayMode::Scientific ? "SCI _"
                                                                         : "ENG _");
        break;
    }
    case KeyAction::AngleItem: {
        const auto trigMode = static_cast<engine::AngleMode>(binding.value);
        ChooseAngleItem(trigMode, trigMode == engine::AngleMode::Radians ? "rad"
                                  : trigMode == engine::AngleMode::Grads ? "grad"
                                                                         : "");
        break;
    }
    case KeyAction::AllItem:
        ChooseAllItem();
        break;
    case KeyAction::RadixItem: {
        const auto radix = static_cast<engine::RadixMark>(binding.value);
        ChooseRadixItem(radix, radix == engine::RadixMark::Comma ? "," : ".");
        break;
    }
    }
}

// Y is rendered first: DisplayX consumes a pending message, which so appears on both lines once.
void Keypad::UpdateDisplay()
{
    Display.lbYDisplay = m_calc.FormatValue(m_calc.Stack[1]);
    // Read before DisplayX, which uses the message up; the flag makes a following ENTER push 0.
    m_xLineIsMessage = !m_calc.ErrorText.empty();
    Display.lbDisplay = m_calc.DisplayX();
    ShowShifts();
}

// A click toggles its own shift and drops the other, so g and f are never set together. The X line
// is untouched, so a number being keyed goes on.
void Keypad::lbFClick(ShiftSender sender)
{
    if (sender == ShiftSender::ShiftKey) {
        m_gShift = !m_gShift;
        m_fShift = false;
    } else {
        m_fShift = !m_fShift;
        m_gShift = false;
    }
    ShowShifts();
}

void Keypad::ShowShifts()
{
    Display.imShift = m_gShift;
    Display.imFShift = m_fShift;
}

void Keypad::AppException(const std::string& message)
{
    // A fault from outside the keys may come while a number is being keyed: it goes in first, as
    // under an operation key. One that does not fit the stack is given up for the message.
    if (!m_calc.ResultShown) {
        try {
            EndPendingEntry();
        } catch (const engine::FloatingPointFault&) {
            m_calc.ResultShown = true;
        }
    }
    m_calc.ErrorText = message.find("floating") != std::string::npos ? "Invalid Data" : message;
    UpdateDisplay();
}

// The mode is stored first because the annunciator is read back from it.
void Keypad::SetAngle(engine::AngleMode trigMode)
{
    m_calc.TrigMode = trigMode;
    ShowStoredTrigMode();
}

void Keypad::ShowStoredTrigMode()
{
    switch (m_calc.TrigMode) {
    case engine::AngleMode::Degrees:
        Display.lbTrig = "";
        break;
    case engine::AngleMode::Radians:
        Display.lbTrig = "RAD";
        break;
    case engine::AngleMode::Grads:
        Display.lbTrig = "GRAD";
        break;
    default: // only an edited settings file gets here; the annunciator keeps its text
        break;
    }
}

void Keypad::DropEntryCursor()
{
    if (!Display.lbDisplay.empty() && Display.lbDisplay.back() == EntryCursor)
        SetXLine(Display.lbDisplay.substr(0, Display.lbDisplay.size() - 1));
}

// Entry and prompt texts come through here, so the message flag falls together with the message
// they replace.
void Keypad::SetXLine(std::string text)
{
    Display.lbDisplay = std::move(text);
    m_xLineIsMessage = false;
}

} // namespace keypad
