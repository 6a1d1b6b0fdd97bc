#pragma once

#include <QColor>

// Contrast between colours as the Web Content Accessibility Guidelines
// measure it, for text drawn on a background.

// The contrast ratio of `a` and `b`: 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// `background`, made darker under light text or lighter under dark text,
// as little as it takes for `text` on it to reach `ratio` (at most 21);
// `background` itself when it already does.
QColor WithContrast(const QColor& background, const QColor& text, double ratio);
