#pragma once

#include <QColor>
#include <QProxyStyle>

#include "appearance/Themes.h"

// Fusion as a theme chooses it, with what Fusion draws too faintly for the
// theme's contrast drawn over it: a line in the theme's edge colour round
// buttons, fields, check boxes and radio buttons, and a two-pixel ring in
// its focus colour round the control with the focus.
class ThemeStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit ThemeStyle(const appearance::ThemeColours& colours);

    void SetColours(const appearance::ThemeColours& colours);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    void DrawEdge(PrimitiveElement element, const QStyleOption& option, QPainter& painter) const;
    void DrawFocusRing(const QStyleOption& option, QPainter& painter) const;

    QColor edge;
    QColor focus;
    QColor focusOnSelection;
};
