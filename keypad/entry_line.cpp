// The number entry line: the X line text is the only store of the number being keyed.
#include "keypad/entry_line.h"

#include "codec/utf8.h"
#include "engine/fp_faults.h"
#include "engine/number_text.h"
#include "keypad/key_codes.h"
#include "keypad/keypad.h"

#include <optional>
#include <string>

namespace keypad {

double EntryValue(std::string_view text, const engine::NumberSeparators& separators)
{
    std::string plain(text);
    if (!separators.thousands.empty()) {
        for (auto at = plain.find(separators.thousands); at != std::string::npos;
             at = plain.find(separators.thousands, at))
            plain.erase(at, separators.thousands.size());
    }
    return engine::TryTextToFloat(plain, separators.decimal).value_or(0.0);
}

// The X line holds the keyed number here, typed with the separator of the display.
double Keypad::XLineValue() const
{
    return EntryValue(Display.lbDisplay, m_calc.DisplaySeparators());
}

void Keypad::EnterDigit(int digit)
{
    const char character = static_cast<char>('0' + digit);
    if (m_calc.ResultShown)
        SetXLine(std::string{character, EntryCursor});
    else if (codec::Utf8Length(Display.lbDisplay) < EntryLengthLimit)
        SetXLine(Display.lbDisplay + character + EntryCursor);
    m_calc.ResultShown = false;
}

void Keypad::EnterPoint()
{
    m_refreshWanted = false;
    const std::string& separator = m_calc.DisplaySeparators().decimal;
    if (m_calc.ResultShown) {
        SetXLine(separator);
        m_calc.ResultShown = false;
    } else if (Display.lbDisplay.find(separator) == std::string::npos) {
        SetXLine(Display.lbDisplay + separator);
    }
}

void Keypad::EnterExponent()
{
    m_refreshWanted = false;
    if (m_calc.ResultShown)
        SetXLine("1E");
    else if (Display.lbDisplay.find('E') == std::string::npos)
        SetXLine(Display.lbDisplay + 'E');
    m_calc.ResultShown = false;
}

// Behind an "E" the sign belongs to the exponent; the mantissa's sign is then out of reach.
void Keypad::ChangeSign()
{
    if (m_calc.ResultShown) {
        m_calc.Execute(engine::opNeg);
        return;
    }
    m_refreshWanted = false;
    std::string text = Display.lbDisplay;
    if (text.empty()) return;
    const auto exponent = text.find('E');
    const auto signAt = exponent == std::string::npos ? 0 : exponent + 1;
    if (signAt < text.size() && text[signAt] == '-')
        text.erase(signAt, 1);
    else
        text.insert(signAt, 1, '-');
    SetXLine(std::move(text));
}

void Keypad::Backspace()
{
    if (m_calc.ResultShown) {
        m_calc.Pop();
        m_calc.Push(0.0);
        return;
    }
    if (codec::Utf8Length(Display.lbDisplay) <= 1) {
        // The entry is dropped; the refresh shows X as it was before the entry began.
        m_calc.ResultShown = true;
        return;
    }
    m_refreshWanted = false;
    SetXLine(codec::DropLastUtf8Char(Display.lbDisplay));
}

void Keypad::EndEntry()
{
    // Set first: an entry too large for a double faults below, shows its message once and is then
    // gone, instead of the message being taken for keyed digits.
    m_calc.ResultShown = true;
    if (m_enterLeftCopy) {
        // ENTER left a copy of X: the keyed number takes its place instead of lifting the stack.
        m_calc.Stack[0] = XLineValue();
        return;
    }
    PushEntry();
}

void Keypad::PushEntry()
{
    m_calc.Push(XLineValue());
    UpdateDisplay();
}

void Keypad::EndPendingEntry()
{
    if (m_calc.ResultShown) return;
    DropEntryCursor();
    EndEntry();
    // The entry took the place of ENTER's copy or lifted the stack: either way the copy is spent.
    m_enterLeftCopy = false;
    UpdateDisplay();
}

void Keypad::Paste(std::string_view text)
{
    std::optional<double> value;
    bool beyondRange = false;
    try {
        value = engine::TryPastedTextToFloat(text, m_calc.DisplaySeparators());
    } catch (const engine::OverflowFault&) {
        beyondRange = true;
    }
    if (!value && !beyondRange) return;
    EndPendingEntry();
    if (beyondRange) throw engine::OverflowFault();
    m_calc.Push(*value);
    m_enterLeftCopy = false;
    UpdateDisplay();
}

// A keyed number is already in X when ENTER gets here, as typed. A message on the X line stands for
// no value: ENTER then pushes 0.
void Keypad::PushCopyOfX()
{
    m_calc.Push(m_xLineIsMessage ? 0.0 : m_calc.Stack[0]);
    UpdateDisplay();
}

} // namespace keypad
