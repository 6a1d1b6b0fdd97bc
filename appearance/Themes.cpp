/*
 * Maps a theme setting to a fixed set of colours, built from constants on each call with no shared
 * state. Light, dark and high contrast each fill every field, including the contrast floor that
 * goes with their texts. The result can be empty, so callers must test it before reading a colour.
 */
#include "appearance/Themes.h"

namespace appearance {

std::optional<ThemeColours> ColoursOf(settings::Theme theme) {
    switch (theme) {
        case settings::Theme::kSystem: return std::nullopt;
        case settings::Theme::kLight:
            // Designated initialisers must follow the declaration order in ThemeColours; a
            // textContrast left out would still compile, as 0.
            return ThemeColours{
                .window = RgbOf(0xf0f0f0),
                .windowText = RgbOf(0x000000),
                .base = RgbOf(0xffffff),
                .text = RgbOf(0x000000),
                .disabledText = RgbOf(0x5f5f5f),
                .button = RgbOf(0xe1e1e1),
                .buttonText = RgbOf(0x000000),
                .highlight = RgbOf(0x0a58ca),
                .highlightedText = RgbOf(0xffffff),
                .focus = RgbOf(0x0a58ca),
                .edge = RgbOf(0x6e6e6e),
                .textContrast = kTextContrast,
            };
        case settings::Theme::kDark:
            // A light selection with dark text: a dark one could not keep
            // both its text and the focus ring beside it legible.
            return ThemeColours{
                .window = RgbOf(0x202020),
                .windowText = RgbOf(0xf0f0f0),
                .base = RgbOf(0x121212),
                .text = RgbOf(0xf0f0f0),
                .disabledText = RgbOf(0xa0a0a0),
                .button = RgbOf(0x2d2d2d),
                .buttonText = RgbOf(0xf0f0f0),
                .highlight = RgbOf(0x8ab4f8),
                .highlightedText = RgbOf(0x000000),
                .focus = RgbOf(0x8ab4f8),
                .edge = RgbOf(0x9a9a9a),
                .textContrast = kTextContrast,
            };
        case settings::Theme::kHighContrast:
            // Window, field and button are all black here, so the white edge is what sets a
            // control apart. Unlike in the other two themes, the focus colour differs from the
            // highlight.
            return ThemeColours{
                .window = RgbOf(0x000000),
                .windowText = RgbOf(0xffffff),
                .base = RgbOf(0x000000),
                .text = RgbOf(0xffffff),
                .disabledText = RgbOf(0xc0c0c0),
                .button = RgbOf(0x000000),
                .buttonText = RgbOf(0xffffff),
                .highlight = RgbOf(0xffff00),
                .highlightedText = RgbOf(0x000000),
                .focus = RgbOf(0x00ffff),
                .edge = RgbOf(0xffffff),
                .textContrast = kHighContrastText,
            };
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it gets
    // the system theme's answer.
    return std::nullopt;
}

}  // namespace appearance
