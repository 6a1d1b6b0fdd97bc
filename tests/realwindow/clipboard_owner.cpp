// A clipboard owner that misbehaves on purpose, for the paste's real-window
// test. It takes the X clipboard, prints "owner", answers the question for
// its formats (TARGETS: UTF8_STRING), and then, asked for the text:
//   stall    never answers;
//   die      exits without a word;
//   trickle  hands TEXT over in pieces of one byte (INCR), one a second;
//   give     does the same without waiting.
// Usage: clipboard_owner MODE TEXT
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Asks the server for the atom of a name, creating it if there is none, and waits for the answer.
// A failed request gives XCB_ATOM_NONE. The reply belongs to the caller of xcb, so it is freed
// here.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Tells the requestor that its request is settled: the answer lies in `property`, or XCB_ATOM_NONE
// refuses it. The property must be written before this call, since the requestor may read it as
// soon as the event arrives. The other fields repeat the request so that the two can be matched.
void Notify(xcb_connection_t* c, const xcb_selection_request_event_t& request,
            xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

// Waits until the requestor deleted `property`: its sign for the next piece.
void AwaitDeletion(xcb_connection_t* c, xcb_window_t requestor, xcb_atom_t property) {
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        // The top bit only marks an event sent by another client, so it is masked off. The cast is
        // reached only once the type fits; events of other kinds are dropped while waiting.
        const bool deleted = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && [&] {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            return change->window == requestor && change->atom == property &&
                   change->state == XCB_PROPERTY_DELETE;
        }();
        std::free(event);
        if (deleted) return;
    }
    // No event means that the connection is lost.
    std::exit(1);
}

void GiveInPieces(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                  std::string_view text, xcb_atom_t incr, bool slowly) {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Must come before the property is written: a deletion made before this took effect would go
    // unreported, and the wait below would miss it.
    xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &mask);
    const auto size = static_cast<std::uint32_t>(text.size());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incr, 32, 1,
                        &size);
    Notify(c, request, request.property);
    // One turn more than there are bytes. For "ab" the requestor deletes the INCR property and
    // gets a, deletes that and gets b, deletes that and gets the empty piece. A character of
    // several bytes is cut between pieces.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        AwaitDeletion(c, request.requestor, request.property);
        if (slowly) sleep(1);
        // The last piece is empty: the end of the text.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            request.target, 8, i < text.size() ? 1 : 0, text.data() + i);
        xcb_flush(c);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipboard_owner stall|die|trickle|give TEXT\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string text = argv[2];
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // Never mapped: the window exists only to own the selection.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
    const xcb_atom_t targets = Atom(c, "TARGETS");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_atom_t incr = Atom(c, "INCR");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    // Taking the selection has no reply of its own, so the owner is asked back. The answer also
    // shows that the server has handled the request before "owner" is printed.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    if (owner == nullptr || owner->owner != window) return 1;
    std::free(owner);
    std::printf("owner\n");
    // Into a pipe, the line would otherwise stay in the buffer while the loop below waits.
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
            const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                // The formats are answered in every mode; the modes part only when the text is
                // asked for.
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
                Notify(c, request, request.property);
            } else if (request.target == utf8 && mode == "stall") {
                while (true) pause();
            } else if (request.target == utf8 && mode == "die") {
                // Leaves the request unanswered; the server then destroys the window, and the
                // clipboard has no owner.
                _exit(0);
            } else if (request.target == utf8) {
                // Any mode but stall and die ends up here, and only trickle sleeps between the
                // pieces.
                GiveInPieces(c, request, text, incr, mode == "trickle");
            } else {
                Notify(c, request, XCB_ATOM_NONE);
            }
        }
        std::free(event);
    }
    return 0;
}
