/*
 * Fetches the clipboard text by having its owner write it into a property of a hidden window, then
 * reading that property back, whole or piece by piece. A Session holds the connection, the window
 * and one fixed deadline, so the second conversion attempt and the steps of an incremental
 * transfer all draw on the same time. Waiting for the owner happens in Session::next, which also
 * watches the cancel descriptor. ClipboardSelectionReader runs the whole read on a thread and ends
 * it early through a pipe.
 */
#include "platform/x11_selection.h"

#include "codec/utf8.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// xcb allocates replies and events with malloc, so they must go back through free and not delete.
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// STRING is ISO 8859-1: each byte is the code point of its number.
std::string Latin1ToUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    // Without the unsigned cast, a byte such as 0xE9 would be negative where char is signed, and
    // not code point 233.
    for (const char c : bytes)
        codec::AppendUtf8(text, static_cast<unsigned char>(c));
    return text;
}

// How a wait in Session::next ended; OutcomeOf translates the endings other than Event for the
// caller.
enum class Wait { Event, TimedOut, Cancelled, Failed };

// One connection, one unmapped window that receives the text, and the deadline of the read.
class Session
{
  public:
    Session(const std::string& display, Clock::time_point deadline, int cancelFd)
        : m_deadline(deadline), m_cancelFd(cancelFd)
    {
        int screenNumber = 0;
        // xcb_connect returns a connection object even on failure, never null, so the destructor
        // can disconnect it whatever happened here. An early return leaves m_ready false.
        m_c = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
        if (xcb_connection_has_error(m_c)) return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        // Walks to the display's default screen; rem reaches 0 when the number lies beyond the
        // last one.
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0) return;
        m_window = xcb_generate_id(m_c);
        // Property changes tell the steps of an incremental transfer.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        m_ready = true;
    }
    ~Session()
    {
        // A window id of 0 means the constructor stopped before making a window.
        if (m_window != 0 && !xcb_connection_has_error(m_c)) xcb_destroy_window(m_c, m_window);
        xcb_disconnect(m_c);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The connection can break at any later request, so its state is asked for again each time.
    bool ready() const { return m_ready && !xcb_connection_has_error(m_c); }
    xcb_connection_t* connection() const { return m_c; }
    xcb_window_t window() const { return m_window; }

    xcb_atom_t atom(const char* name)
    {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The next event of our window that `wanted` picks, within the deadline.
    template <class Wanted> Wait next(Wanted wanted, Reply<xcb_generic_event_t>& event)
    {
        // Requests such as the conversion may still sit in xcb's buffer, and the owner cannot
        // answer what was never sent.
        xcb_flush(m_c);
        for (;;) {
            // The queue is emptied before sleeping, because waiting for a reply may already have
            // read events off the socket, and poll() would not report those. Events that `wanted`
            // turns down are dropped for good, including errors of unchecked requests, which
            // arrive here as type 0.
            while (xcb_generic_event_t* raw = xcb_poll_for_event(m_c)) {
                event.reset(raw);
                if (wanted(*event)) return Wait::Event;
            }
            if (xcb_connection_has_error(m_c)) return Wait::Failed;
            // Rounding up makes 0.4 ms left a wait of 1 ms; rounding down would report a timeout
            // too early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now());
            if (left.count() <= 0) return Wait::TimedOut;
            pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_cancelFd, POLLIN, 0}};
            const int ready = ::poll(fds, m_cancelFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
            // A signal only sends the loop round again, with the time left worked out anew.
            if (ready < 0 && errno != EINTR) return Wait::Failed;
            // The byte stays in the pipe, so a later wait on the same descriptor is cancelled too.
            if (m_cancelFd >= 0 && (fds[1].revents & POLLIN)) return Wait::Cancelled;
        }
    }

  private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    bool m_ready = false;
    const Clock::time_point m_deadline;
    const int m_cancelFd;
};

// Callers come here only when no event was found; Event is listed to complete the switch.
SelectionOutcome OutcomeOf(Wait wait)
{
    switch (wait) {
    case Wait::TimedOut:
        return SelectionOutcome::TimedOut;
    case Wait::Cancelled:
        return SelectionOutcome::Cancelled;
    case Wait::Failed:
    case Wait::Event:
        break;
    }
    return SelectionOutcome::Failed;
}

// The property's value, deleted from the window as the protocol asks, in one piece of at most
// maxBytes; nullopt when the value is longer.
std::optional<std::string> TakeProperty(Session& s, xcb_atom_t property, std::size_t maxBytes,
                                        xcb_atom_t& type)
{
    // The length is asked for in units of 4 bytes and reaches past maxBytes, so a longer value
    // shows. With maxBytes 10, 12 bytes are requested: a value of 11 fails the length test, and
    // one of 13 leaves bytes_after at 1. The server deletes the property only when nothing is left
    // over.
    const auto longs = static_cast<std::uint32_t>(maxBytes / 4 + 1);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        s.connection(),
        xcb_get_property(s.connection(), 1, s.window(), property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs),
        nullptr));
    type = XCB_ATOM_NONE;
    if (!reply) return std::string();
    type = reply->type;
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    if (reply->bytes_after > 0 || length > maxBytes) return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

// An incremental transfer: the owner puts one piece after the other into the property, each
// after we deleted the last, and an empty piece at the end.
SelectionText TakeIncrementally(Session& s, xcb_atom_t property, std::size_t maxBytes)
{
    SelectionText result;
    for (;;) {
        Reply<xcb_generic_event_t> event;
        const Wait wait = s.next(
            [&](const xcb_generic_event_t& e) {
                // Our own deletions raise property events as well. Taking one for a new piece
                // would read an empty property and end the transfer early, hence the test for a
                // new value.
                if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
                const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(e);
                return change.window == s.window() && change.atom == property &&
                       change.state == XCB_PROPERTY_NEW_VALUE;
            },
            event);
        // Pieces received so far are dropped, so a caller never gets half a text.
        if (wait != Wait::Event) return {OutcomeOf(wait), {}};
        xcb_atom_t type = XCB_ATOM_NONE;
        // The limit covers the sum of the pieces: with maxBytes 100 and 60 received, a piece of 50
        // exceeds the 40 left. The subtraction cannot wrap, since each accepted piece fits what
        // was left.
        const std::optional<std::string> piece =
            TakeProperty(s, property, maxBytes - result.utf8.size(), type);
        if (!piece) return {SelectionOutcome::TooLong, {}};
        if (piece->empty()) break;
        result.utf8 += *piece;
    }
    result.outcome = SelectionOutcome::Text;
    return result;
}

// One conversion of the selection to the target; NoText when the owner refuses it.
SelectionText Convert(Session& s, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property,
                      xcb_atom_t incr, std::size_t maxBytes)
{
    xcb_convert_selection(s.connection(), s.window(), selection, target, property, XCB_CURRENT_TIME);
    Reply<xcb_generic_event_t> event;
    const Wait wait = s.next(
        [&](const xcb_generic_event_t& e) {
            // The mask removes the top bit, which is set on events another client sent, as the
            // owner's answer is.
            return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t&>(e).requestor == s.window();
        },
        event);
    if (wait != Wait::Event) return {OutcomeOf(wait), {}};
    const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*event);
    // With no owner, the server itself answers with no property, so this case does not wait for
    // the deadline.
    if (notify.property == XCB_ATOM_NONE) return {SelectionOutcome::NoText, {}};
    xcb_atom_t type = XCB_ATOM_NONE;
    const std::optional<std::string> value = TakeProperty(s, notify.property, maxBytes, type);
    if (!value) return {SelectionOutcome::TooLong, {}};
    // An INCR value is only a size hint and is thrown away. Reading it also deleted the property,
    // which tells the owner to begin, so the first piece can be waited for at once.
    if (type == incr) return TakeIncrementally(s, notify.property, maxBytes);
    return {SelectionOutcome::Text, *value};
}

} // namespace

SelectionText ReadClipboardSelection(const std::string& display, std::chrono::milliseconds timeout,
                                     std::size_t maxBytes, int cancelFd)
{
    // The deadline is fixed before connecting, so a fallback to STRING gets only the time that
    // remains.
    Session s(display, Clock::now() + timeout, cancelFd);
    if (!s.ready()) return {SelectionOutcome::Failed, {}};
    const xcb_atom_t clipboard = s.atom("CLIPBOARD");
    const xcb_atom_t utf8 = s.atom("UTF8_STRING");
    const xcb_atom_t incr = s.atom("INCR");
    const xcb_atom_t property = s.atom("ORRERY_PASTE");
    // A connection that broke during the lookups would leave atoms at XCB_ATOM_NONE.
    if (!s.ready()) return {SelectionOutcome::Failed, {}};
    SelectionText read = Convert(s, clipboard, utf8, property, incr, maxBytes);
    // Only a refusal leads to the second attempt; a timeout, a cancellation or too long a text is
    // final.
    if (read.outcome == SelectionOutcome::NoText) {
        read = Convert(s, clipboard, XCB_ATOM_STRING, property, incr, maxBytes);
        // maxBytes was applied to the Latin-1 bytes, so the converted text may be up to twice as
        // long.
        if (read.outcome == SelectionOutcome::Text) read.utf8 = Latin1ToUtf8(read.utf8);
    }
    return read;
}

ClipboardSelectionReader::ClipboardSelectionReader(std::string display, std::chrono::milliseconds timeout,
                                                   std::size_t maxBytes)
    : m_display(std::move(display)), m_timeout(timeout), m_maxBytes(maxBytes)
{
    // Without a pipe both ends are -1 and a read ends by its own outcome or deadline alone.
    // Non-blocking mode keeps the destructor's write from hanging.
    if (::pipe2(m_cancel, O_CLOEXEC | O_NONBLOCK) != 0) m_cancel[0] = m_cancel[1] = -1;
}

ClipboardSelectionReader::~ClipboardSelectionReader()
{
    // The order matters: the byte wakes the thread, the join waits for it, and only then may the
    // descriptors it polls be closed.
    if (m_cancel[1] >= 0) (void)!::write(m_cancel[1], "x", 1);
    if (m_thread.joinable()) m_thread.join();
    for (const int fd : m_cancel)
        if (fd >= 0) ::close(fd);
}

bool ClipboardSelectionReader::start(Done done)
{
    // Testing and setting in one step lets only one of two simultaneous callers go on.
    if (m_reading.exchange(true)) return false;
    // The last read has returned from its thread's body, or is about to: joining costs nothing.
    if (m_thread.joinable()) m_thread.join();
    m_thread = std::thread([this, done = std::move(done)] {
        SelectionText read = ReadClipboardSelection(m_display, m_timeout, m_maxBytes, m_cancel[0]);
        // Cleared before done runs, so a start() from another thread is accepted by then, though
        // its join waits for done to return. done itself must not call start() or destroy the
        // reader, as both join the thread it runs on.
        m_reading = false;
        done(std::move(read));
    });
    return true;
}

} // namespace platform
