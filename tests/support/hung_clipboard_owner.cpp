// A CLIPBOARD owner that never answers, for the tests of paste: it takes the selection and then
// leaves every request unanswered; with --incr it begins an incremental transfer and never sends a
// piece. It answers after all with --pieces TEXT, in an incremental transfer of pieces of three
// bytes, as owners of large texts do, and with --latin1 TEXT, which refuses UTF8_STRING and gives
// TEXT as STRING, as old programs do. Prints "owner" once it owns the selection and "request" for
// each request it gets; ends with "lost" when another client takes the selection, or when it is
// killed.
// Usage: hung_clipboard_owner [--incr | --pieces TEXT | --latin1 TEXT]   (on $DISPLAY)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void Say(const char* word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

// Tells the requestor that its request is answered in `property` (none: refused).
void Notify(xcb_connection_t* c, const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

// The start of an incremental transfer: the announced size in the property, then the notice.
void BeginIncrementally(xcb_connection_t* c, const xcb_selection_request_event_t& request, xcb_atom_t incr)
{
    const uint32_t size = 1 << 20;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incr, 32, 1, &size);
    Notify(c, request, request.property);
}

// STRING only: UTF8_STRING and every other target is refused.
void AnswerAsString(xcb_connection_t* c, const xcb_selection_request_event_t& request, const char* text)
{
    if (request.target != XCB_ATOM_STRING) {
        Notify(c, request, XCB_ATOM_NONE);
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(std::strlen(text)), text);
    Notify(c, request, request.property);
}

// A transfer in pieces under way: the next piece goes into the property once the requestor has
// deleted the last.
struct Transfer
{
    xcb_window_t requestor = 0;
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    const char* rest = nullptr; // nullptr: no transfer, or its empty last piece has gone
};

void SendNextPiece(xcb_connection_t* c, Transfer& transfer)
{
    const std::size_t length = std::min<std::size_t>(3, std::strlen(transfer.rest));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                        static_cast<uint32_t>(length), transfer.rest);
    xcb_flush(c);
    transfer.rest = length == 0 ? nullptr : transfer.rest + length;
}

} // namespace

int main(int argc, char** argv)
{
    const bool incremental = argc > 1 && std::strcmp(argv[1], "--incr") == 0;
    const char* pieces = argc > 2 && std::strcmp(argv[1], "--pieces") == 0 ? argv[2] : nullptr;
    const char* latin1 = argc > 2 && std::strcmp(argv[1], "--latin1") == 0 ? argv[2] : nullptr;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) return 2;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
    const xcb_atom_t incr = Atom(c, "INCR");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    const bool owns = owner && owner->owner == window;
    std::free(owner);
    if (!owns) return 3;
    Say("owner");
    Transfer transfer;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            Say("request");
            const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (pieces) {
                // The requestor's deletions of the property ask for each next piece.
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &mask);
                transfer = {request.requestor, request.property, request.target, pieces};
            }
            if (incremental || pieces) BeginIncrementally(c, request, incr);
            if (latin1) AnswerAsString(c, request, latin1);
        } else if (type == XCB_PROPERTY_NOTIFY && transfer.rest) {
            const auto& change = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change.window == transfer.requestor && change.atom == transfer.property &&
                change.state == XCB_PROPERTY_DELETE)
                SendNextPiece(c, transfer);
        } else if (type == XCB_SELECTION_CLEAR) {
            Say("lost");
            std::free(event);
            break;
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
