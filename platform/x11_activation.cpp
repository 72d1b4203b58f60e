/*
 * Brings a window forward by messages to its root window and then ends the startup notification of
 * the launch that asked for it. ActivateX11Window drives the rest: it filters the id, takes the
 * launch time from it, sends the activation and then the removal text in pieces. The string
 * functions need no connection. Atom and RootOf each wait for the X server's reply, whereas the
 * messages get no answer.
 */
#include "platform/x11_activation.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The 0 asks the server to create the atom if nobody has yet. A failed request gives
// XCB_ATOM_NONE, and free() accepts the null reply.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A display can have several screens, so the root is asked of the window itself. XCB_WINDOW_NONE
// means the request failed, as it does for a window already gone.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return root;
}

// Client messages to the root window, as EWMH and the startup notification protocol send them.
void SendToRoot(xcb_connection_t* connection, xcb_window_t root, std::uint32_t mask,
                const xcb_client_message_event_t& message)
{
    char event[32] = {};
    std::memcpy(event, &message, sizeof message);
    xcb_send_event(connection, 0, root, mask, event);
}

} // namespace

bool RelayableStartupId(std::string_view startupId)
{
    // An empty id passes. Bytes from 0x80 up fail whether char is signed or not.
    return startupId.size() <= LongestStartupId &&
           std::all_of(startupId.begin(), startupId.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

std::optional<std::uint32_t> StartupTime(std::string_view startupId)
{
    const std::size_t at = startupId.rfind("_TIME");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view digits = startupId.substr(at + 5);
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    // The number must fill the rest of the id: "x_TIME1234" gives 1234, but "x_TIME", "x_TIME12a"
    // and "x_TIME4294967296", one past 32 bits, give nullopt.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return time;
}

std::string StartupRemoveMessage(std::string_view startupId)
{
    std::string message = "remove: ID=";
    if (startupId.find_first_of(" \"\\") == std::string_view::npos) return message += startupId;
    message += '"';
    for (const char c : startupId) {
        // Inside the quotes these two need a backslash: the id a"b becomes "a\"b".
        if (c == '"' || c == '\\') message += '\\';
        message += c;
    }
    return message += '"';
}

void ActivateX11Window(xcb_connection_t* connection, std::uint32_t window, std::string_view requestedId)
{
    const std::string_view startupId = RelayableStartupId(requestedId) ? requestedId : std::string_view();
    const xcb_window_t root = RootOf(connection, window);
    if (root == XCB_WINDOW_NONE) return;
    const std::optional<std::uint32_t> time = StartupTime(startupId);

    xcb_client_message_event_t activate = {};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = window;
    activate.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    activate.data.data32[0] = time ? 1 : 2; // an application with its launch's time, or the user
    activate.data.data32[1] = time.value_or(XCB_CURRENT_TIME);
    SendToRoot(connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
               activate);

    if (!startupId.empty()) {
        // The text goes in pieces of 20 bytes, the first under its own type, up to and with its NUL.
        const std::string text = StartupRemoveMessage(startupId);
        xcb_client_message_event_t piece = {};
        piece.response_type = XCB_CLIENT_MESSAGE;
        piece.format = 8;
        piece.window = window;
        piece.type = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
        const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
        // Counts the NUL, which tells the receiver that the text is complete. A plain id of 10
        // characters makes 11 + 10 + 1 = 22 bytes, hence two messages.
        const std::size_t length = text.size() + 1;
        for (std::size_t sent = 0; sent < length; sent += 20) {
            // Clears what the previous piece left, as the last one may be shorter than 20 bytes.
            std::memset(piece.data.data8, 0, 20);
            std::memcpy(piece.data.data8, text.c_str() + sent, std::min<std::size_t>(20, length - sent));
            SendToRoot(connection, root, XCB_EVENT_MASK_PROPERTY_CHANGE, piece);
            piece.type = more;
        }
    }
    xcb_flush(connection);
}

} // namespace platform
