#pragma once

#include <QString>

class QWidget;

// The characters of the captions of `window` (its labels, buttons and group
// box titles) that its font cannot draw, with Qt's font fallback and all:
// each would show as a box. Empty when every caption draws. Never throws
// except std::bad_alloc.
QString CaptionCharactersWithoutGlyphs(const QWidget& window);
