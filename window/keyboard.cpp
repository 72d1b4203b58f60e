#include "window/keyboard.h"

#include "keypad/keyboard_map.h"
#include "window/dispatcher.h"
#include "window/display_label.h"
#include "window/hot_spot.h"

#include <QKeyEvent>

#include <string>

namespace window {
namespace {

// The keyboard table's values for these keys: digit characters on the main row, VK_NUMPAD0 to
// VK_NUMPAD9 and the keypad operators, carriage return and backspace.
constexpr int MainRowZero = 48;
constexpr int KeypadZero = 96;
constexpr int KeypadMultiply = 106;
constexpr int KeypadAdd = 107;
constexpr int KeypadSubtract = 109;
constexpr int KeypadDecimal = 110;
constexpr int KeypadDivide = 111;
constexpr int Return = 13;
constexpr int Back = 8;

int KeypadValue(int key)
{
    switch (key) {
    case Qt::Key_Asterisk:
        return KeypadMultiply;
    case Qt::Key_Plus:
        return KeypadAdd;
    case Qt::Key_Minus:
        return KeypadSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return KeypadDecimal;
    case Qt::Key_Slash:
        return KeypadDivide;
    default:
        return 0;
    }
}

} // namespace

int VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? KeypadZero : MainRowZero) + (key - Qt::Key_0);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return Return;
    if (key == Qt::Key_Backspace) return Back;
    return keypad ? KeypadValue(key) : 0;
}

namespace {

keypad::NamedKey NamedKeyOf(int key)
{
    using keypad::NamedKey;
    switch (key) {
    case Qt::Key_Escape:
        return NamedKey::Escape;
    case Qt::Key_F1:
        return NamedKey::F1;
    case Qt::Key_F2:
        return NamedKey::F2;
    case Qt::Key_F3:
        return NamedKey::F3;
    case Qt::Key_F4:
        return NamedKey::F4;
    case Qt::Key_F5:
        return NamedKey::F5;
    case Qt::Key_F6:
        return NamedKey::F6;
    default:
        return NamedKey::None;
    }
}

} // namespace

bool TKeyboard::PressFocusedKey(const QKeyEvent& event)
{
    const bool ctrlReturn = (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
                            event.modifiers().testFlag(Qt::ControlModifier);
    if (!ctrlReturn) return false;
    QWidget* focused = m_window.focusWidget();
    if (auto* spot = qobject_cast<THotSpot*>(focused)) {
        spot->Click();
        return true;
    }
    if (auto* label = qobject_cast<TDisplayLabel*>(focused); label && label->Role() == LabelRole::MenuSlot) {
        label->Click();
        return true;
    }
    return false;
}

bool TKeyboard::PressBoundKey(const QKeyEvent& event)
{
    // Ctrl and Alt belong to the window's shortcuts and the desktop's; Shift only picks a character.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const keypad::NamedKey named = NamedKeyOf(event.key());
    const QString text = event.text();
    const char32_t character = text.size() == 1 ? text.at(0).unicode() : 0;
    const keypad::PcKeyBinding* binding = keypad::FindPcKeyBinding(named, character);
    if (!binding || binding->classic) return false;
    THotSpot* spot = FindHotSpotControl(m_window, std::string(binding->hotSpot).c_str());
    if (!spot) return false;
    spot->Press();
    if (!event.isAutoRepeat()) m_held.push_back({event.nativeScanCode(), event.key(), spot});
    m_press(*spot, binding->shift);
    return true;
}

void TKeyboard::FormKeyDown(int virtualKey)
{
    if (virtualKey <= 0) return;
    if (const auto image = keypad::KeyImageForChar(static_cast<std::uint16_t>(virtualKey)))
        if (THotSpot* spot = FindHotSpotControl(m_window, std::string(image->hotSpot).c_str())) spot->Press();
}

void TKeyboard::FormKeyUp(int virtualKey)
{
    if (virtualKey <= 0) return;
    if (const auto image = keypad::KeyImageForChar(static_cast<std::uint16_t>(virtualKey)))
        if (THotSpot* spot = FindHotSpotControl(m_window, std::string(image->hotSpot).c_str()))
            spot->Release(); // restores the picture, dispatches nothing
}

void TKeyboard::FormKeyPress(char16_t character)
{
    // The exponent key is reached by its code even while a soft menu gives the top-row key that
    // normally carries it another code; no picture and no click here.
    if (const auto code = keypad::FormKeyPressCode(character)) m_dispatch.KeyClick(*code);
}

void TKeyboard::KeyPressed(const QKeyEvent& event)
{
    if (PressFocusedKey(event) || PressBoundKey(event)) return;
    // Qt delivers key-down and character in one event: the key animates, the text performs.
    FormKeyDown(VirtualKeyOf(event));
    const QString text = event.text();
    if (text.size() == 1) FormKeyPress(text.at(0).unicode());
}

void TKeyboard::KeyReleased(const QKeyEvent& event)
{
    // Held keys repeat their press and character, as on the calculator's home platform; only the
    // last release restores the picture.
    if (event.isAutoRepeat()) return;
    FormKeyUp(VirtualKeyOf(event));
    for (auto held = m_held.begin(); held != m_held.end();) {
        const bool same = event.nativeScanCode() != 0 ? held->scanCode == event.nativeScanCode()
                                                      : held->qtKey == event.key();
        if (!same) {
            ++held;
            continue;
        }
        held->spot->Release(); // restores the picture, dispatches nothing
        held = m_held.erase(held);
    }
}

} // namespace window
