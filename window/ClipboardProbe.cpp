#include "window/ClipboardProbe.h"

#include <QClipboard>
#include <QGuiApplication>

#ifdef CALC_WITH_XCB
#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <algorithm>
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

struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};
using Event = std::unique_ptr<xcb_generic_event_t, Free>;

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

// An unmapped window to receive the owner's answers, told of changes to its
// properties: the owner of a large text hands it over piece by piece there.
xcb_window_t Requestor(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    return window;
}

struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray value;
};

// One read of the clipboard: the connection, the window the answers come
// to, the property they are put in, and the one deadline for everything.
class Transfer {
public:
    Transfer(xcb_connection_t* connection, int screen, std::chrono::milliseconds wait)
        : c(connection),
          deadline(wait),
          window(Requestor(connection, screen)),
          property(Atom(connection, "CALCULATOR_CLIPBOARD")) {}

    // Asks the owner of `selection` for it as `target`; the answer's
    // property, or nothing when the owner refused. False at the deadline.
    bool Convert(xcb_atom_t selection, xcb_atom_t target, std::optional<Property>& answer) {
        xcb_convert_selection(c, window, selection, target, property, XCB_CURRENT_TIME);
        xcb_flush(c);
        const Event event = WaitFor([this](const xcb_generic_event_t& e) {
            return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t&>(e).requestor == window;
        });
        if (event == nullptr) return false;
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*event);
        answer.reset();
        if (notify.property != XCB_ATOM_NONE) answer = Take();
        return true;
    }

    // The pieces of an incremental transfer after its INCR property was
    // taken: each piece is put in the property, the end is an empty one.
    bool ReceivePieces(QByteArray& value) {
        while (true) {
            const Event event = WaitFor([this](const xcb_generic_event_t& e) {
                if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
                const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(e);
                return change.window == window && change.atom == property &&
                       change.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (event == nullptr) return false;
            const Property piece = Take();
            if (piece.value.isEmpty()) return true;
            value += piece.value;
        }
    }

private:
    // Reads the property whole and deletes it, which tells an incremental
    // sender to put the next piece. The server answers, not the owner.
    Property Take() {
        constexpr std::uint32_t kWordsPerRead = 1u << 20;
        Property read;
        std::uint32_t offset = 0;
        while (true) {
            const xcb_get_property_cookie_t cookie = xcb_get_property(
                c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kWordsPerRead);
            const std::unique_ptr<xcb_get_property_reply_t, Free> reply(
                xcb_get_property_reply(c, cookie, nullptr));
            if (reply == nullptr) break;
            read.type = reply->type;
            const int length = xcb_get_property_value_length(reply.get());
            read.value.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              length);
            if (reply->bytes_after == 0 || length <= 0) break;
            offset += static_cast<std::uint32_t>(length) / 4;
        }
        xcb_delete_property(c, window, property);
        xcb_flush(c);
        return read;
    }

    // The next event `matches` accepts, others dropped; nothing at the
    // deadline or when the connection broke.
    template <typename Match>
    Event WaitFor(Match matches) {
        pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
        while (true) {
            while (Event event{xcb_poll_for_event(c)}) {
                if (matches(*event)) return event;
            }
            if (xcb_connection_has_error(c) != 0) return nullptr;
            const auto left = static_cast<int>(deadline.remainingTime());
            if (left <= 0) return nullptr;
            poll(&descriptor, 1, left);
        }
    }

    xcb_connection_t* c;
    QDeadlineTimer deadline;
    xcb_window_t window;
    xcb_atom_t property;
};

// The best of the text formats the owner lists, or none.
xcb_atom_t TextTarget(xcb_connection_t* c, const std::optional<Property>& targets) {
    const xcb_atom_t preferred[] = {Atom(c, "UTF8_STRING"), Atom(c, "text/plain;charset=utf-8"),
                                    XCB_ATOM_STRING};
    // An owner that will not list its formats may still give the text.
    if (!targets || targets->value.size() < static_cast<qsizetype>(sizeof(xcb_atom_t))) {
        return preferred[0];
    }
    const auto* listed = reinterpret_cast<const xcb_atom_t*>(targets->value.constData());
    const auto count = static_cast<std::size_t>(targets->value.size()) / sizeof(xcb_atom_t);
    for (const xcb_atom_t format : preferred) {
        if (std::find(listed, listed + count, format) != listed + count) return format;
    }
    return XCB_ATOM_NONE;
}

ClipboardRead ReadX11(std::chrono::milliseconds wait) {
    int screen = 0;
    const Connection connection(xcb_connect(QtDisplayName(), &screen));
    if (xcb_connection_has_error(connection.get()) != 0) return {};
    xcb_connection_t* c = connection.get();
    const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
    if (Owner(c, clipboard) == XCB_WINDOW_NONE) return {ClipboardOwner::kNone, std::nullopt};
    Transfer transfer(c, screen, wait);
    const ClipboardRead silent{ClipboardOwner::kSilent, std::nullopt};
    std::optional<Property> targets;
    if (!transfer.Convert(clipboard, Atom(c, "TARGETS"), targets)) return silent;
    const xcb_atom_t target = TextTarget(c, targets);
    if (target == XCB_ATOM_NONE) return {ClipboardOwner::kNone, std::nullopt};
    std::optional<Property> text;
    if (!transfer.Convert(clipboard, target, text)) return silent;
    if (!text) return {ClipboardOwner::kNone, std::nullopt};
    if (text->type == Atom(c, "INCR")) {
        text->value.clear();
        if (!transfer.ReceivePieces(text->value)) return silent;
    }
    if (target == XCB_ATOM_STRING)
        return {ClipboardOwner::kAnswers, QString::fromLatin1(text->value)};
    return {ClipboardOwner::kAnswers, QString::fromUtf8(text->value)};
}

#endif

}  // namespace

ClipboardRead ReadClipboard(std::chrono::milliseconds wait) {
#ifdef CALC_WITH_XCB
    // Our own clipboard is answered by this thread, which the read blocks.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QGuiApplication::clipboard()->ownsClipboard()) {
        return {};
    }
    return ReadX11(wait);
#else
    static_cast<void>(wait);
    return {};
#endif
}
