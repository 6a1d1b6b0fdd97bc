#pragma once

#include <QWidget>
#include <memory>

// A bare Qt window with the calculator's widgets, font, captions and places:
// 4 labels, 4 read-only fields, a panel with 2 group boxes and 21 buttons in
// a scroll area. It does what any Qt program does by default, so it is the
// floor the calculator's start-up is measured against.
std::unique_ptr<QWidget> BareWindow();
