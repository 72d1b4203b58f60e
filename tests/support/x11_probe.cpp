// What the end-to-end scripts need of the X server beyond xdotool and xprop: the startup
// notification messages that launches send to the root window, the close request a task bar sends
// to the window manager, and a fresh server time for a launcher's startup id.
// Usage:
//   x11_probe startup-messages   prints each complete startup message on a line of its own, until
//                                killed; "listening" first, once nothing can be missed any more
//   x11_probe close <window>     asks the window manager to close the window (_NET_CLOSE_WINDOW)
//   x11_probe time               prints the server's current time, as launchers put it in "_TIME"
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

int StartupMessages(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t begin = Atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(c, "_NET_STARTUP_INFO");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr); // the mask is in place
    std::printf("listening\n");
    std::fflush(stdout);
    std::map<xcb_window_t, std::string> pending; // messages come in pieces, per sending window
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->format == 8 && (message->type == begin || message->type == more)) {
                std::string& text = pending[message->window];
                if (message->type == begin) text.clear();
                const char* data = reinterpret_cast<const char*>(message->data.data8);
                const std::size_t length = strnlen(data, 20);
                text.append(data, length);
                if (length < 20) {
                    std::printf("%s\n", text.c_str());
                    std::fflush(stdout);
                    pending.erase(message->window);
                }
            }
        }
        std::free(event);
    }
    return 0;
}

int Close(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(c, "_NET_CLOSE_WINDOW");
    message.data.data32[1] = 2; // on behalf of the user, as a task bar or pager asks
    char event[32] = {};
    std::memcpy(event, &message, sizeof message);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   event);
    // A round trip before leaving: a server that sees the connection close first may drop what it
    // has not read yet.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return 0;
}

// A property change on a window of our own carries the server's time in its notification.
int Time(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, "t");
    xcb_flush(c);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            std::printf("%u\n", reinterpret_cast<xcb_property_notify_event_t*>(event)->time);
            std::free(event);
            return 0;
        }
        std::free(event);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s startup-messages | close <window> | time\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11_probe: cannot reach the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::string command = argv[1];
    int status = 2;
    if (command == "startup-messages") status = StartupMessages(c, screen->root);
    if (command == "close" && argc > 2)
        status = Close(c, screen->root, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    if (command == "time") status = Time(c, screen->root);
    xcb_disconnect(c);
    return status;
}
