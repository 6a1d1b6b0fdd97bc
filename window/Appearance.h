#pragma once

#include <QPalette>

#include "appearance/Themes.h"
#include "settings/Settings.h"

// The palette every window of the application paints with under a theme:
// the same colours whether a window is active or not, and the disabled
// texts in the theme's own legible colour.
QPalette PaletteOf(const appearance::ThemeColours& colours);

// Colours every window of the application, open or still to come, boxes
// included, as `theme` does. The system's theme puts back the style and the
// palette the application had before any other theme; chosen first, it
// changes nothing at all. Call with a QApplication.
void UseTheme(settings::Theme theme);
