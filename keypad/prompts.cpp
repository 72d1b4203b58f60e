// The store, recall and display-digits prompts: each waits on the X line for one more key.
#include "engine/fp_faults.h"
#include "keypad/key_codes.h"
#include "keypad/keypad.h"

#include <array>
#include <cmath>
#include <optional>

namespace keypad {

namespace {

struct PromptForm
{
    int code;
    char symbol;
};
constexpr std::array<PromptForm, 4> Forms{{{KeyMul, '*'}, {KeyDiv, '/'}, {KeySub, '-'}, {KeyAdd, '+'}}};

std::optional<char> FormSymbolOfKey(int code)
{
    for (const auto& form : Forms)
        if (form.code == code) return form.symbol;
    return std::nullopt;
}

std::string PromptText(std::string_view name, char symbol)
{
    return std::string(name) + symbol + " _";
}

// The arithmetic form is read back from the X line; any other text means the plain store or recall.
std::optional<char> FormSymbolOfLine(std::string_view line, std::string_view name)
{
    for (const auto& form : Forms)
        if (line == PromptText(name, form.symbol)) return form.symbol;
    return std::nullopt;
}

// Register first, X second, in plain double arithmetic. The faults are found by looking at the
// operands and the result, never by a hardware trap.
double Combine(double reg, char symbol, double x)
{
    double result = 0;
    switch (symbol) {
    case '/':
        if (x == 0) {
            if (reg == 0) throw engine::InvalidOperationFault();
            throw engine::DivisionByZeroFault();
        }
        result = reg / x;
        break;
    case '*':
        result = reg * x;
        break;
    case '-':
        result = reg - x;
        break;
    default:
        result = reg + x;
        break;
    }
    if (std::isnan(result)) throw engine::InvalidOperationFault();
    if (std::isinf(result)) throw engine::OverflowFault();
    return result;
}

} // namespace

void Keypad::OpenPrompt(bool& flag, std::string_view text)
{
    SetXLine(std::string(text));
    flag = true;
    m_refreshWanted = false;
}

bool Keypad::HandleStoPrompt(int code)
{
    if (!StoPrompt) return false;
    if (code == KeyBack || code == KeyClose) {
        StoPrompt = false;
        UpdateDisplay();
    } else if (const auto symbol = FormSymbolOfKey(code)) {
        SetXLine(PromptText("STO", *symbol));
    } else if (IsDigitCode(code)) {
        const auto form = FormSymbolOfLine(Display.lbDisplay, "STO");
        // A fault in the arithmetic ends the prompt too, so the next digit is no silent plain store.
        StoPrompt = false;
        double& reg = m_calc.Reg[static_cast<std::size_t>(code)];
        reg = form ? Combine(reg, *form, m_calc.Stack[0]) : m_calc.Stack[0];
        UpdateDisplay();
    }
    return true;
}

bool Keypad::HandleRclPrompt(int code)
{
    if (!RclPrompt) return false;
    if (code == KeyBack || code == KeyClose) {
        RclPrompt = false;
        UpdateDisplay();
    } else if (const auto symbol = FormSymbolOfKey(code)) {
        SetXLine(PromptText("RCL", *symbol));
    } else if (IsDigitCode(code)) {
        const auto form = FormSymbolOfLine(Display.lbDisplay, "RCL");
        RclPrompt = false;
        const double reg = m_calc.Reg[static_cast<std::size_t>(code)];
        m_calc.Push(form ? Combine(reg, *form, m_calc.Stack[0]) : reg);
        UpdateDisplay();
    }
    return true;
}

// A digit ends it, shifted or not; EXIT cancels it and leaves the digits as they were.
void Keypad::HandleFixPrompt(int code)
{
    if (code == KeyClose) {
        FixPrompt = false;
        UpdateDisplay();
        return;
    }
    if (!IsDigitCode(code)) return;
    m_calc.FixLen = code;
    UpdateDisplay();
    FixPrompt = false;
}

} // namespace keypad
