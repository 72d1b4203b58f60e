// The soft menus: the display's menu layout and the items that the six top-row keys carry in it.
#include "keypad/soft_menus.h"

#include "keypad/keypad.h"

namespace keypad {

void Keypad::ShowMenu(const std::vector<std::string>& texts, const std::vector<int>& codes)
{
    Display.yShown = false;
    Display.xLineTop = MenuXLineTop;
    for (std::size_t slot = 0; slot < Display.lbMenu.size(); ++slot) {
        MenuLabel& label = Display.lbMenu[slot];
        label.text = slot < texts.size() ? texts[slot] : std::string();
        label.code = slot < codes.size() ? codes[slot] : KeyNone;
        label.shown = !label.text.empty();
        Display.topRowCodes[slot] = label.code;
    }
}

// Hidden labels keep their texts and codes; hidden, they take no clicks.
void Keypad::ExitMenu()
{
    Display.topRowCodes = StandardTopRowCodes;
    Display.yShown = true;
    Display.xLineTop = TwoLineXLineTop;
    for (MenuLabel& label : Display.lbMenu)
        label.shown = false;
}

bool Keypad::ExitClick()
{
    if (IsShifted()) return true;
    ExitMenu();
    return false;
}

void Keypad::OpenMenu(const SoftMenu& menu)
{
    ShowMenu(std::vector<std::string>(menu.texts.begin(), menu.texts.end()),
             std::vector<int>(menu.codes.begin(), menu.codes.end()));
}

// The mode changes at once, and leaves ALL; the digit count waits for the prompt's digit.
void Keypad::ChooseDigitsItem(engine::DisplayMode mode, std::string_view prompt)
{
    OpenPrompt(FixPrompt, prompt);
    m_calc.Mode = mode;
    m_calc.DisplayAll = false;
    ExitMenu();
}

// ALL asks for no digit count: Mode and FixLen stay for the day FIX, SCI or ENG is chosen again.
void Keypad::ChooseAllItem()
{
    m_calc.DisplayAll = true;
    ExitMenu();
}

// The locale's own mark is no choice of the user's: the display follows the locale again, with the
// locale's grouping, also after a change of the locale.
void Keypad::ChooseRadixItem(engine::RadixMark radix, std::string_view mark)
{
    m_calc.Radix = m_calc.Separators.decimal == mark ? engine::RadixMark::Locale : radix;
    ExitMenu();
}

// The menu items write their own lower-case annunciator over the one the angle keys show.
void Keypad::ChooseAngleItem(engine::AngleMode trigMode, std::string_view annunciator)
{
    SetAngle(trigMode);
    Display.lbTrig = annunciator;
    ExitMenu();
}

} // namespace keypad
