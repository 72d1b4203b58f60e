#include "window/keyboard.h"

#include "keypad/keyboard_map.h"
#include "window/hot_spot.h"
#include "window/orrery_main.h"

#include <QAction>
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

void TOrreryMain::FormKeyDown(int virtualKey)
{
    if (virtualKey <= 0) return;
    if (const auto image = keypad::KeyImageForChar(static_cast<std::uint16_t>(virtualKey)))
        if (THotSpot* spot = HotSpot(std::string(image->hotSpot).c_str()))
            imMouseDown(spot, Qt::LeftButton, 0, 0);
}

void TOrreryMain::FormKeyUp(int virtualKey)
{
    if (virtualKey <= 0) return;
    if (const auto image = keypad::KeyImageForChar(static_cast<std::uint16_t>(virtualKey)))
        if (THotSpot* spot = HotSpot(std::string(image->hotSpot).c_str()))
            imMouseUp(spot, Qt::LeftButton, -1, -1); // restores the picture, dispatches nothing
}

void TOrreryMain::FormKeyPress(char16_t character)
{
    // The exponent key is reached by its code even while a soft menu gives the top-row key that
    // normally carries it another code; no picture and no click here.
    if (const auto code = keypad::FormKeyPressCode(character)) {
        m_keypad->KeyClick(*code);
        RenderDisplay();
    }
}

// The clipboard's keys normally arrive as shortcuts, before the key event. A window that has the
// keyboard without being the active window (an X server without a window manager hands the
// keyboard to the window under the pointer) gets them here instead.
bool TOrreryMain::ClipboardKey(const QKeyEvent& event)
{
    const QKeySequence pressed(event.keyCombination());
    for (QAction* action : {Copy1, Paste1}) {
        if (action->shortcuts().contains(pressed)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

void TOrreryMain::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (ClipboardKey(*event)) return;
    // Qt delivers key-down and character in one event: the key animates, the text performs.
    Guarded([&] {
        FormKeyDown(VirtualKeyOf(*event));
        const QString text = event->text();
        if (text.size() == 1) FormKeyPress(text.at(0).unicode());
    });
}

void TOrreryMain::keyReleaseEvent(QKeyEvent* event)
{
    // Held keys repeat their press and character, as on the calculator's home platform; only the
    // last release restores the picture.
    if (!event->isAutoRepeat()) Guarded([&] { FormKeyUp(VirtualKeyOf(*event)); });
    event->accept();
}

} // namespace window
