/*
 * Chooses a box's parent by comparing the topmost ancestors of two windows.
 */
#include "window/BoxParent.h"

#include <QApplication>
#include <QWidget>

namespace {

QWidget* Root(QWidget* widget) {
    while (widget->parentWidget() != nullptr) widget = widget->parentWidget();
    return widget;
}

}  // namespace

QWidget* WindowUserIsIn(QWidget* window) {
    QWidget* active = QApplication::activeWindow();
    // No window is active while another program has the focus.
    if (active == nullptr || window == nullptr) return window;
    return Root(active) == Root(window) ? active : window;
}
