/*
 * Holds a piece of work until a window is first exposed, then queues it on the event loop. The
 * watcher filters the widget's events until it is shown, then those of its native window, where
 * exposure arrives.
 */
#include "window/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

// Waits for the window to be shown, then for its first exposure.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& target, std::function<void()> then)
        : QObject(&target), window(target), work(std::move(then)) {
        target.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window && event->type() == QEvent::Show && window.windowHandle()) {
            window.removeEventFilter(this);
            window.windowHandle()->installEventFilter(this);
        } else if (watched == window.windowHandle() && event->type() == QEvent::Expose &&
                   window.windowHandle()->isExposed()) {
            window.windowHandle()->removeEventFilter(this);
            // The filter runs before the window handles the exposure, so the work must be queued
            // to come after the paint; it is dropped if the window is destroyed first.
            QTimer::singleShot(0, &window, std::move(work));
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window;
    std::function<void()> work;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> work) {
    new FirstPaintWatch(window, std::move(work));
}
