// Copy and paste of the X line: what goes onto the clipboard and what a pasted text stands for.
#pragma once

#include "engine/orrery_calc.h"

#include <QString>

#include <functional>
#include <optional>

namespace keypad {
class Keypad;
}

namespace window {

// The number a pasted text stands for, read with the display's separators as
// engine::TryPastedTextToFloat reads it: white space around it and digit grouping as the display
// writes it are taken. nullopt for any other text. A number beyond the range of a double throws
// engine::OverflowFault.
std::optional<double> PastedNumber(const QString& text, const engine::NumberSeparators& separators);

// The desktop's CLIPBOARD for the calculator: the X line goes out as shown, a number comes in.
// The X11 primary selection is left alone.
class TClipboard
{
  public:
    // Receives the number of a paste; a paste of anything else delivers nothing.
    using PastedHandler = std::function<void(double value)>;

    // `keypad` gives the X line as shown and the separators; it must outlive the clipboard.
    TClipboard(const keypad::Keypad& keypad, PastedHandler pasted);

    // The X line exactly as shown: a value with its separators, an entry with its cursor, a prompt
    // or a message.
    void Copy1Click();
    // Reads the clipboard and hands a number it holds to the handler, which pushes it whatever the
    // keypad's state. A number beyond the double range throws as PastedNumber does.
    void Paste1Click();

  private:
    const keypad::Keypad& m_keypad;
    PastedHandler m_pasted;
};

} // namespace window
