// The PC keyboard: a key-down and key-up animate the hot spot that the keyboard table gives the
// key, as on the calculator's home platform, and the key's character performs. The keys bound
// beyond that table press their calculator key: shown pressed while the PC key is down.
#pragma once

#include "keypad/key_bindings.h"

#include <cstdint>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace window {

class TDispatcher;
class THotSpot;

// The value for the keyboard table: main-row and keypad digits and operators, Enter and Backspace.
// 0 (no hot spot) for every other key: Insert, Delete, Print, Help and the letters animate nothing.
int VirtualKeyOf(const QKeyEvent& event);

class TKeyboard
{
  public:
    // Performs a bound calculator key under the binding's shift, as its click would.
    using PressKey = std::function<void(THotSpot& key, keypad::BindingShift shift)>;

    // The hot spots are the window's own controls; both must outlive the keyboard.
    TKeyboard(const QWidget& window, TDispatcher& dispatch, PressKey press)
        : m_window(window), m_dispatch(dispatch), m_press(std::move(press))
    {
    }

    // A key event as the toolkit delivers it: key-down and character in one event, a release
    // with its auto-repeat flag.
    void KeyPressed(const QKeyEvent& event);
    void KeyReleased(const QKeyEvent& event);

    void FormKeyDown(int virtualKey);
    void FormKeyPress(char16_t character);
    void FormKeyUp(int virtualKey);

  private:
    // Ctrl+Return (Ctrl+Enter on the keypad) clicks the key or soft-menu label that has the focus:
    // Return and Space themselves are ENTER and the change of sign wherever the focus is. True when
    // the event was that key and some key had the focus.
    bool PressFocusedKey(const QKeyEvent& event);
    // A binding beyond the calculator's own table: its key pressed until the PC key comes up.
    bool PressBoundKey(const QKeyEvent& event);

    struct HeldKey
    {
        std::uint32_t scanCode; // the PC key's, which stays the same whatever modifier is let go first
        int qtKey;              // where a synthetic event has no scan code
        THotSpot* spot;
    };

    const QWidget& m_window;
    TDispatcher& m_dispatch;
    PressKey m_press;
    std::vector<HeldKey> m_held;
};

} // namespace window
