#include "window/LayoutZoom.h"

#include <QWidget>

#include "appearance/Zoom.h"

using appearance::Zoomed;

namespace {

QRect ZoomedRect(const QRect& design, int percent) {
    // Edges, not sizes, are scaled, so neighbours that touch keep touching.
    const int left = Zoomed(design.left(), percent);
    const int top = Zoomed(design.top(), percent);
    return QRect(QPoint(left, top), QPoint(Zoomed(design.left() + design.width(), percent) - 1,
                                           Zoomed(design.top() + design.height(), percent) - 1));
}

QSize ZoomedSize(const QSize& design, int percent) {
    return QSize(Zoomed(design.width(), percent), Zoomed(design.height(), percent));
}

}  // namespace

LayoutZoom::LayoutZoom(QWidget& window, QWidget& client)
    : window_(window),
      client_(client),
      windowDesign_(window.size()),
      clientDesign_(client.minimumSize()),
      fontDesign_(window.font()) {
    // The controls the layout names; what Qt adds inside them sizes itself.
    for (QWidget* widget : client.findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty() && !widget->isWindow()) {
            placed_.append({widget, widget->geometry()});
        }
    }
}

QFont LayoutZoom::ZoomedFont() const {
    QFont font = fontDesign_;
    if (percent_ != 100) font.setPointSizeF(fontDesign_.pointSizeF() * percent_ / 100.0);
    return font;
}

void LayoutZoom::Apply(int percent) {
    if (percent == percent_) return;
    percent_ = percent;
    window_.setFont(ZoomedFont());
    for (const Placed& placed : placed_) {
        if (placed.widget != nullptr)
            placed.widget->setGeometry(ZoomedRect(placed.design, percent));
    }
    client_.setMinimumSize(ZoomedSize(clientDesign_, percent));
    // A maximised or full-screen window keeps the size the desktop gave it.
    if (!(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        window_.resize(ZoomedSize(windowDesign_, percent));
    }
}
