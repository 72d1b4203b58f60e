#include "tests/keypad/keypad_harness.h"

#include "keypad/key_codes.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace keypad_test {

namespace {

// clang-format off
const std::map<std::string, int, std::less<>> KeyNames{
    {"BS", keypad::KeyBack},     {"*", keypad::KeyMul},      {"/", keypad::KeyDiv},
    {"-", keypad::KeySub},       {"+", keypad::KeyAdd},      {"1/x", keypad::KeyInv},
    {"S+", keypad::KeySum},      {"CHS", keypad::KeyChs},    {"LOG", keypad::KeyPwr10},
    {"SIN", keypad::KeySin},     {"COS", keypad::KeyCos},    {"TAN", keypad::KeyTan},
    {"LN", keypad::KeyExp},      {"SQRT", keypad::KeySqrt},  {"XY", keypad::KeyExg},
    {"E", keypad::KeyEex},       {".", keypad::KeyPt},       {"ENTER", keypad::KeyEnter},
    {"RDN", keypad::KeyStackUp}, {"STO", keypad::KeySto},    {"RCL", keypad::KeyRcl},
    {"FIX", keypad::KeyFix},     {"SCI", keypad::KeySci},    {"ENG", keypad::KeyEng},
    {"DEG", keypad::KeyDeg},     {"RAD", keypad::KeyRad},    {"GRAD", keypad::KeyGrad},
    {"XEQ", keypad::KeyXeq},     {"EXIT", keypad::KeyClose},  {"ALL", keypad::KeyAll},
    {"RDX.", keypad::KeyRadixPoint}, {"RDX,", keypad::KeyRadixComma},
};
// clang-format on

int SlotOf(std::string_view token, std::string_view prefix)
{
    // Slots are written from 1 and used from 0: "top3" gives 2. "top7" gives 6 and is refused by
    // the range test, "top12" by the length test.
    const int slot = token[prefix.size()] - '1';
    if (token.size() != prefix.size() + 1 || slot < 0 || slot > 5)
        throw std::invalid_argument("bad slot: " + std::string(token));
    return slot;
}

} // namespace

bool Near(double a, double b)
{
    // The equality test comes first for equal infinities, whose difference is NaN and would fail
    // the second test. The tolerance shrinks with the values, so 1E-15 is not near 0.
    return a == b || std::fabs(a - b) <= 1e-12 * std::fmax(std::fabs(a), std::fabs(b));
}

std::string Labels(const keypad::DisplayModel& display)
{
    std::string joined;
    for (const auto& label : display.lbMenu)
        joined += (label.shown ? label.text : std::string()) + "|";
    // Drops the bar after the last label. Six hidden labels give six bars and so the five of
    // NoLabels.
    joined.pop_back();
    return joined;
}

Harness::Harness(const engine::NumberSeparators& separators)
{
    calc.Separators = separators;
    // The callback keeps the address of this harness, so the harness must stay where it was built.
    pad.Trace = [this](const std::string& line) { traces.push_back(line); };
}

void Harness::Start()
{
    pad.UpdateDisplay();
    pad.ExitMenu();
}

// The window's guard around KeyClick and paste: a fault goes to the error hook.
void Harness::Guard(const std::function<void()>& action)
{
    try {
        action();
    } catch (const engine::FloatingPointFault& fault) {
        faults.emplace_back(fault.what());
        pad.AppException(fault.what());
    }
}

void Harness::Click(int code)
{
    Guard([&] { pad.KeyClick(code); });
}

void Harness::Press(std::string_view keys)
{
    std::istringstream words{std::string(keys)};
    std::string token;
    while (words >> token) {
        if (token == "g") {
            pad.lbFClick(keypad::ShiftSender::ShiftKey);
        } else if (token == "f") {
            pad.lbFClick(keypad::ShiftSender::Other);
        } else if (token.size() == 1 && token[0] >= '0' && token[0] <= '9') {
            Click(token[0] - '0');
        } else if (token.starts_with("top")) {
            // A top-row key whose slot has no function ignores the click.
            const int code = pad.Display.topRowCodes[static_cast<std::size_t>(SlotOf(token, "top"))];
            if (code != keypad::KeyNone) Click(code);
        } else if (token.starts_with("lbl")) {
            const auto& label = pad.Display.lbMenu[static_cast<std::size_t>(SlotOf(token, "lbl"))];
            if (label.shown && label.code != keypad::KeyNone) Click(label.code);
        } else if (token.starts_with("paste:")) {
            Guard([&] { pad.Paste(token.substr(6)); });
        } else if (token.starts_with("#")) {
            int code = 0;
            std::from_chars(token.data() + 1, token.data() + token.size(), code);
            Click(code);
        } else if (const auto named = KeyNames.find(token); named != KeyNames.end()) {
            // EXIT's own click runs first; shifted, the window would save and close, which is no
            // keypad matter.
            if (named->second == keypad::KeyClose) (void)pad.ExitClick();
            Click(named->second);
        } else {
            throw std::invalid_argument("unknown key: " + token);
        }
    }
}

} // namespace keypad_test
