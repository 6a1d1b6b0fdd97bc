#pragma once

#include <optional>

#include "appearance/Contrast.h"
#include "settings/Settings.h"

namespace appearance {

// The colours of one theme, by what they paint.
struct ThemeColours {
    // The window's background and its captions.
    Rgb window, windowText;
    // A field's background and text; placeholder and disabled text.
    Rgb base, text, disabledText;
    // A button's face and caption.
    Rgb button, buttonText;
    // A selected row and its text.
    Rgb highlight, highlightedText;
    // The ring round the control with the focus.
    Rgb focus;
    // The edge of a button, a field, a check box or a radio button.
    Rgb edge;
    // The least contrast of every text with its background.
    double textContrast;
};

// The colours `theme` paints with; none for the system's own theme, which
// the calculator leaves as the desktop set it. Never throws.
std::optional<ThemeColours> ColoursOf(settings::Theme theme);

}  // namespace appearance
