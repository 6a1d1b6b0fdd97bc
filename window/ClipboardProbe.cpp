#include "window/ClipboardProbe.h"

#include <QClipboard>
#include <QGuiApplication>

#ifdef CALC_WITH_XCB
#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace {

#ifdef CALC_WITH_XCB

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The display Qt opened, which -display may have chosen over $DISPLAY.
const char* QtDisplayName() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->display() != nullptr) return XDisplayString(x11->display());
    return std::getenv("DISPLAY");
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_window_t Owner(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply != nullptr ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return owner;
}

// An unmapped window to receive the owner's answer.
xcb_window_t Requestor(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    return window;
}

// Waits for the SelectionNotify that answers the request on `window`.
bool Answered(xcb_connection_t* connection, xcb_window_t window, std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool answer =
                (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                reinterpret_cast<xcb_selection_notify_event_t*>(event)->requestor == window;
            std::free(event);
            if (answer) return true;
        }
        if (xcb_connection_has_error(connection) != 0) return false;
        const auto left = static_cast<int>(deadline.remainingTime());
        if (left <= 0) return false;
        poll(&descriptor, 1, left);
    }
}

ClipboardOwner ProbeX11(std::chrono::milliseconds wait) {
    int screen = 0;
    const Connection connection(xcb_connect(QtDisplayName(), &screen));
    if (xcb_connection_has_error(connection.get()) != 0) return ClipboardOwner::kAnswers;
    xcb_connection_t* c = connection.get();
    const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
    const xcb_atom_t targets = Atom(c, "TARGETS");
    const xcb_atom_t property = Atom(c, "CALCULATOR_CLIPBOARD_PROBE");
    if (Owner(c, clipboard) == XCB_WINDOW_NONE) return ClipboardOwner::kNone;
    const xcb_window_t window = Requestor(c, screen);
    xcb_convert_selection(c, window, clipboard, targets, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    return Answered(c, window, wait) ? ClipboardOwner::kAnswers : ClipboardOwner::kSilent;
}

#endif

}  // namespace

ClipboardOwner ProbeClipboardOwner(std::chrono::milliseconds wait) {
#ifdef CALC_WITH_XCB
    // Our own clipboard is answered by this thread, which the probe blocks.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QGuiApplication::clipboard()->ownsClipboard()) {
        return ClipboardOwner::kAnswers;
    }
    return ProbeX11(wait);
#else
    static_cast<void>(wait);
    return ClipboardOwner::kAnswers;
#endif
}
