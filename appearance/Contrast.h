#pragma once

#include <cstdint>

namespace appearance {

// An sRGB colour, 8 bits a channel.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour 0xRRGGBB.
constexpr Rgb RgbOf(std::uint32_t hex) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex)};
}

// The relative luminance of `colour` as WCAG 2 defines it: 0 for black,
// 1 for white. Never throws.
double RelativeLuminance(Rgb colour);

// The WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black
// and white); symmetric. Never throws.
double ContrastRatio(Rgb one, Rgb other);

// The least ratios the themes keep: text, and what marks a control (its
// edge, the focus ring).
inline constexpr double kTextContrast = 4.5;
inline constexpr double kHighContrastText = 7.0;
inline constexpr double kControlContrast = 3.0;

}  // namespace appearance
