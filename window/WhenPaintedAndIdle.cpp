#include "window/WhenPaintedAndIdle.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

// Watches the widget until it has a window, then the window until it is
// exposed. The window paints while it handles its expose event, after the
// filters have seen it, so a zero timer queued then fires after that paint.
class PaintedAndIdle : public QObject {
public:
    PaintedAndIdle(QWidget& target, std::function<void()> then)
        : QObject(&target), window(target), work(std::move(then)) {
        if (target.windowHandle() != nullptr) {
            WatchHandle();
        } else {
            target.installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window) {
            if (event->type() == QEvent::Show && window.windowHandle() != nullptr) {
                window.removeEventFilter(this);
                WatchHandle();
            }
        } else if (event->type() == QEvent::Expose) {
            RunWhenExposed();
        }
        return false;
    }

private:
    void WatchHandle() {
        window.windowHandle()->installEventFilter(this);
        RunWhenExposed();
    }

    void RunWhenExposed() {
        if (queued || !window.windowHandle()->isExposed()) return;
        queued = true;
        window.windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            work();
            deleteLater();
        });
    }

    QWidget& window;
    std::function<void()> work;
    bool queued = false;
};

}  // namespace

void WhenPaintedAndIdle(QWidget& window, std::function<void()> work) {
    new PaintedAndIdle(window, std::move(work));
}
