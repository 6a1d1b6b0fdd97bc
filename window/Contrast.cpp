#include "window/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor WithContrast(const QColor& background, const QColor& text, double ratio) {
    if (ContrastRatio(background, text) >= ratio) return background;
    // Light text wants a darker background, dark text a lighter one; the
    // hue and saturation stay, so the row still looks selected.
    const bool darken = Luminance(text) > 0.5;
    const QColor hsl = background.toHsl();
    QColor adjusted = background;
    for (int step = 1; step <= 255; ++step) {
        const int lightness = std::clamp(hsl.lightness() + (darken ? -step : step), 0, 255);
        // As it is drawn: eight bits a channel.
        adjusted = QColor(
            QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, hsl.alpha()).rgba());
        if (ContrastRatio(adjusted, text) >= ratio || lightness == 0 || lightness == 255) break;
    }
    return adjusted.toRgb();
}
