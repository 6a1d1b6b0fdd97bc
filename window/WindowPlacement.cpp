#include "window/WindowPlacement.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void PlaceBeside(QWidget& window, const QWidget& anchor) {
    const QRect beside = anchor.frameGeometry();
    // The window's frame is not known before it is shown; the anchor's is a
    // fair guess at it.
    const QSize frame = window.size() + (beside.size() - anchor.size());
    const int gap = 8;
    QPoint at(beside.right() + 1 + gap, beside.top());
    if (const QScreen* screen = anchor.screen()) {
        const QRect room = screen->availableGeometry();
        if (at.x() + frame.width() - 1 > room.right()) {
            const int left = beside.left() - gap - frame.width();
            at.setX(left >= room.left() ? left
                                        : std::max(room.left(), room.right() + 1 - frame.width()));
        }
        at.setY(std::clamp(at.y(), room.top(),
                           std::max(room.top(), room.bottom() + 1 - frame.height())));
    }
    window.move(at);
}

void FitOnScreen(QWidget& window, const QWidget& anchor) {
    const QScreen* screen = anchor.screen();
    if (screen == nullptr) return;
    const QSize frame = anchor.frameGeometry().size() - anchor.size();
    const QSize room = screen->availableGeometry().size() - frame;
    QSize size = window.sizeHint().boundedTo(room);
    // Wrapping text (the help's how-to) gets the height it needs at the width
    // it gets.
    if (const QLayout* layout = window.layout(); layout != nullptr && layout->hasHeightForWidth()) {
        size.setHeight(std::min(
            room.height(), std::max(size.height(), layout->totalHeightForWidth(size.width()))));
    }
    window.resize(size.expandedTo(window.minimumSizeHint().boundedTo(room)));
}
