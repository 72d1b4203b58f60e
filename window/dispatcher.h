// The one road from the window into the keypad: every change of the keypad runs here and is
// followed by a repaint of the display, so that no caller can leave the controls showing a model
// that is no longer the keypad's.
#pragma once

#include "keypad/keypad.h"
#include "window/display_panel.h"

namespace window {

class TDispatcher
{
  public:
    TDispatcher(keypad::Keypad& keypad, TDisplayPanel& display) : m_keypad(keypad), m_display(display) {}

    // Runs change(keypad), then paints the display model it leaves. A fault that leaves the change
    // skips the repaint, as it leaves the keypad's own refresh undone; the error hook paints.
    template <class Change> void Run(Change&& change)
    {
        change(m_keypad);
        m_display.Render(m_keypad.Display);
    }

    void KeyClick(int code)
    {
        Run([code](keypad::Keypad& k) { k.KeyClick(code); });
    }

  private:
    keypad::Keypad& m_keypad;
    TDisplayPanel& m_display;
};

} // namespace window
