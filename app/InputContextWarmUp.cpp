#include "app/InputContextWarmUp.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr quint32 kXkbShiftL = 0xffe1;  // XKB_KEY_Shift_L

QPlatformInputContext* ComposeInputContext() {
    QPlatformInputContext* context = QGuiApplicationPrivate::platformIntegration()->inputContext();
    // The compose context names itself so; an input method's context does not.
    if (context == nullptr || context->objectName() != QLatin1String("QComposeInputContext")) {
        return nullptr;
    }
    return context;
}

class WarmUp : public QObject {
public:
    explicit WarmUp(QWidget& window) : QObject(&window), handle(*window.windowHandle()) {
        handle.installEventFilter(this);
        // The table is read only while a field that takes input has the
        // focus, which may come after the first paint.
        connect(qApp, &QGuiApplication::focusObjectChanged, this, [this] { TryWhenIdle(); });
        // Both may have come while the window was being shown.
        TryWhenIdle();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The window paints while it handles its expose event.
        if (event->type() == QEvent::Expose) TryWhenIdle();
        return false;
    }

private:
    void TryWhenIdle() {
        if (!handle.isExposed() || waiting) return;
        waiting = true;
        // A zero timer fires once the events already queued are handled.
        QTimer::singleShot(0, this, [this] {
            waiting = false;
            Try();
        });
    }

    void Try() {
        QPlatformInputContext* context = ComposeInputContext();
        if (context == nullptr) {
            deleteLater();
            return;
        }
        if (!context->inputMethodAccepted()) return;
        // Shift is a modifier: the composer reads its table for it and then
        // ignores it, so no sequence starts or ends.
        const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 0, kXkbShiftL, 0);
        context->filterEvent(&shift);
        deleteLater();
    }

    QWindow& handle;
    bool waiting = false;
};

}  // namespace

void WarmUpInputContextWhenIdle(QWidget& window) { new WarmUp(window); }
