// The PC keyboard: a key-down and key-up animate the hot spot that the keyboard table gives the
// key, as on the calculator's home platform, and the key's character performs.
#pragma once

class QKeyEvent;
class QWidget;

namespace window {

class TDispatcher;

// The value for the keyboard table: main-row and keypad digits and operators, Enter and Backspace.
// 0 (no hot spot) for every other key: Insert, Delete, Print, Help and the letters animate nothing.
int VirtualKeyOf(const QKeyEvent& event);

class TKeyboard
{
  public:
    // The hot spots are the window's own controls; both must outlive the keyboard.
    TKeyboard(const QWidget& window, TDispatcher& dispatch) : m_window(window), m_dispatch(dispatch) {}

    // A key event as the toolkit delivers it: key-down and character in one event, a release
    // with its auto-repeat flag.
    void KeyPressed(const QKeyEvent& event);
    void KeyReleased(const QKeyEvent& event);

    void FormKeyDown(int virtualKey);
    void FormKeyPress(char16_t character);
    void FormKeyUp(int virtualKey);

  private:
    const QWidget& m_window;
    TDispatcher& m_dispatch;
};

} // namespace window
