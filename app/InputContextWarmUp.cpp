#include "app/InputContextWarmUp.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "window/WhenPaintedAndIdle.h"

#ifdef CALC_WITH_XCB
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdint>
#endif

namespace {

// Qt picks the compose context when QT_IM_MODULE names none (or names it),
// and an input method's context otherwise.
bool ComposeContextInUse() {
    const QByteArray module = qgetenv("QT_IM_MODULE");
    return module.isEmpty() || module == "compose";
}

// The context reads its table only for a focus object that takes input.
bool FocusTakesInput() {
    QObject* focus = QGuiApplication::focusObject();
    if (focus == nullptr) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

#ifdef CALC_WITH_XCB
// Sends the window a press and a release of the left Shift through the X
// server, as the keyboard would: Qt hands every key from the server to the
// input context first. Shift is a modifier, so the composer reads its table
// for it, then ignores it and no sequence starts; the window presses nothing
// for it either. False off X11.
bool SendShiftThroughTheServer(const QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr || x11->connection() == nullptr) return false;
    const KeyCode shift = XKeysymToKeycode(x11->display(), XK_Shift_L);
    if (shift == 0) return false;
    const auto target = static_cast<xcb_window_t>(window.winId());
    for (const int type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t key{};
        key.response_type = static_cast<std::uint8_t>(type);
        key.detail = shift;
        key.time = XCB_CURRENT_TIME;
        key.root = static_cast<xcb_window_t>(DefaultRootWindow(x11->display()));
        key.event = target;
        key.child = XCB_WINDOW_NONE;
        key.same_screen = 1;
        // An empty mask sends the event to the client that made the window.
        xcb_send_event(x11->connection(), 0, target, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&key));
    }
    xcb_flush(x11->connection());
    return true;
}
#else
bool SendShiftThroughTheServer(const QWidget&) { return false; }
#endif

// Waits, from the first paint on, for a focus object that takes input
// (the focus may come after the paint), then warms the table up once.
class WarmUp : public QObject {
public:
    explicit WarmUp(QWidget& shown) : QObject(&shown), window(shown) {
        connect(qApp, &QGuiApplication::focusObjectChanged, this, [this] { TryWhenIdle(); });
        Try();
    }

private:
    void TryWhenIdle() {
        if (waiting) return;
        waiting = true;
        // A zero timer fires once the events already queued are handled.
        QTimer::singleShot(0, this, [this] {
            waiting = false;
            Try();
        });
    }

    void Try() {
        if (!FocusTakesInput()) return;
        SendShiftThroughTheServer(window);
        deleteLater();
    }

    QWidget& window;
    bool waiting = false;
};

}  // namespace

void WarmUpInputContextWhenIdle(QWidget& window) {
    if (!ComposeContextInUse()) return;
    WhenPaintedAndIdle(window, [&window] { new WarmUp(window); });
}
