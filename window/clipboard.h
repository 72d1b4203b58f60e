// Copy and paste of the X line: what goes onto the clipboard and what a pasted text stands for.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace keypad {
class Keypad;
}

namespace platform {
class ClipboardSelectionReader;
}

namespace window {

// The desktop's CLIPBOARD for the calculator: the X line goes out as shown, a number comes in.
// The X11 primary selection is left alone.
class TClipboard
{
  public:
    // Receives the text of a paste (UTF-8), to be read as a number by the keypad.
    using PastedHandler = std::function<void(const std::string& text)>;

    // `keypad` gives the X line as shown; it must outlive the clipboard.
    TClipboard(const keypad::Keypad& keypad, PastedHandler pasted);
    ~TClipboard();

    // The X line exactly as shown: a value with its separators, an entry with its cursor, a prompt
    // or a message.
    void Copy1Click();
    // Reads the clipboard and hands its text to the handler (the window's: the keypad's Paste).
    // On X11, when another program owns the clipboard, the text is read on a thread of the
    // clipboard's own and handed over later, on the UI thread, through a queued call (its error
    // then reaches the application's event guard): the window never waits for an owner that may
    // not answer. A read that gets no text within a second, or more than a mebibyte of it, pastes
    // nothing; a paste while a read is still going on is dropped. Elsewhere, and from the calculator's own
    // Copy, it is read at once.
    void Paste1Click();

  private:
    void Deliver(const QString& text);

    const keypad::Keypad& m_keypad;
    PastedHandler m_pasted;
    QObject m_receiver; // the UI thread's end of the reads of other programs' clipboards
    bool m_pastePending = false;
    // Destroyed before m_receiver: its thread, which posts to the receiver, ends first.
    std::unique_ptr<platform::ClipboardSelectionReader> m_reader;
};

} // namespace window
