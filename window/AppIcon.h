#pragma once

#include <QIcon>

class QWidget;

// The application's icon: the desktop's icon theme's icon named by the
// application id, or else the copy compiled into the program (the same
// images the package installs), so the window shows it also when run from a
// build folder.
QIcon ApplicationIcon();

// Gives `window` ApplicationIcon() right after its first paint: looking the
// icon up in the theme and handing every size to the window system would
// otherwise delay that paint by milliseconds. Call before the window shows.
void SetIconAfterFirstPaint(QWidget& window);
