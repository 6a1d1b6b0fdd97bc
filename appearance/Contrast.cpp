/*
 * Converts sRGB channels to linear light, weighs them into one luminance and compares two
 * luminances as a ratio.
 */
#include "appearance/Contrast.h"

#include <algorithm>
#include <cmath>

namespace appearance {
namespace {

// One channel from its gamma-encoded value to linear light.
double Linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    // Channel 10 (0.0392) still takes the straight part, 11 (0.0431) the power curve.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

double ContrastRatio(Rgb one, Rgb other) {
    const double a = RelativeLuminance(one);
    const double b = RelativeLuminance(other);
    // The 0.05 keeps the divisor above zero for black: against white, 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace appearance
