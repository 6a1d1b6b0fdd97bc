#pragma once

#include <QColor>

#include "appearance/Contrast.h"

// `rgb` as Qt paints it.
inline QColor ColourOf(appearance::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }
