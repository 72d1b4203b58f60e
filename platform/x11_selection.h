// The X11 CLIPBOARD selection read on a connection of its own, off the UI thread and with a
// deadline, so that a selection owner that never answers holds up nobody.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace platform {

enum class SelectionOutcome {
    Text,      // the owner sent text, perhaps empty
    NoText,    // nobody owns the selection, or its owner offers no text
    TimedOut,  // the owner did not finish within the time given
    TooLong,   // the owner offers more text than the reader takes
    Failed,    // no connection to the display, or it broke
    Cancelled, // the read was called off
};

struct SelectionText
{
    SelectionOutcome outcome = SelectionOutcome::NoText;
    std::string utf8; // the text when the outcome is Text; STRING (Latin-1) text is converted
};

// Asks the owner of CLIPBOARD on the display (empty: $DISPLAY) for its text as UTF8_STRING, and
// as STRING when it refuses that, incremental transfers included, and waits at most `timeout` in
// all, or until cancelFd (when not -1) becomes readable. Blocks the calling thread meanwhile.
SelectionText ReadClipboardSelection(const std::string& display, std::chrono::milliseconds timeout,
                                     std::size_t maxBytes, int cancelFd = -1);

// Reads CLIPBOARD on a thread of its own, one read at a time.
class ClipboardSelectionReader
{
  public:
    // Called on the reading thread with what the read found.
    using Done = std::function<void(SelectionText)>;

    ClipboardSelectionReader(std::string display, std::chrono::milliseconds timeout, std::size_t maxBytes);
    // Calls off a read in progress and waits for its thread, which ends at once; its Done is then
    // called with Cancelled.
    ~ClipboardSelectionReader();
    ClipboardSelectionReader(const ClipboardSelectionReader&) = delete;
    ClipboardSelectionReader& operator=(const ClipboardSelectionReader&) = delete;

    // Starts a read. False, and done is never called, while the last read is still going on.
    bool start(Done done);

  private:
    const std::string m_display;
    const std::chrono::milliseconds m_timeout;
    const std::size_t m_maxBytes;
    int m_cancel[2] = {-1, -1}; // a pipe whose reading end becomes readable to call a read off
    std::atomic<bool> m_reading{false};
    std::thread m_thread;
};

} // namespace platform
