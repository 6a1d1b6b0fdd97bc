/*
 * Lets Fusion paint a control first, then draws the theme's edge line and focus ring over it.
 * drawPrimitive decides by element which of the two is added, and the helpers use the colours last
 * given to SetColours. Setting colours repaints nothing by itself; widgets show them when they are
 * next painted.
 */
#include "window/ThemeStyle.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include "window/ThemeColour.h"

// QProxyStyle takes ownership of the Fusion style made here.
ThemeStyle::ThemeStyle(const appearance::ThemeColours& colours)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    SetColours(colours);
}

void ThemeStyle::SetColours(const appearance::ThemeColours& colours) {
    edge = ColourOf(colours.edge);
    focus = ColourOf(colours.focus);
    // On a selected row the ring is drawn in the row's text colour, which
    // the selection keeps legible.
    focusOnSelection = ColourOf(colours.highlightedText);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Both are dereferenced below, so without either there is nothing to add.
    if (option == nullptr || painter == nullptr) return;
    switch (element) {
        case PE_PanelButtonCommand:
        case PE_FrameLineEdit:
        case PE_IndicatorCheckBox:
        case PE_IndicatorRadioButton:
            // Check boxes and radio buttons get just the edge here; a ring of theirs comes with
            // PE_FrameFocusRect.
            DrawEdge(element, *option, *painter);
            // Fusion marks the focus of these by a tint too faint to see.
            if ((element == PE_FrameLineEdit || element == PE_PanelButtonCommand) &&
                (option->state & State_HasFocus)) {
                DrawFocusRing(*option, *painter);
            }
            break;
        case PE_FrameFocusRect:
            // A push button's ring is its panel's.
            if (qobject_cast<const QPushButton*>(widget) == nullptr)
                DrawFocusRing(*option, *painter);
            break;
        default: break;
    }
}

void ThemeStyle::DrawEdge(PrimitiveElement element, const QStyleOption& option,
                          QPainter& painter) const {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edge, 1));
    // A one-pixel outline covers one pixel more than its rectangle each way: for a control 20
    // wide, a rectangle of 19 paints columns 0 to 19.
    const QRect rect = option.rect.adjusted(0, 0, -1, -1);
    if (element == PE_IndicatorRadioButton) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The half pixel centres the line inside the outermost pixels, so the smoothed circle is
        // not cut off at the edge.
        painter.drawEllipse(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.drawRect(rect);
    }
    painter.restore();
}

void ThemeStyle::DrawFocusRing(const QStyleOption& option, QPainter& painter) const {
    // Null when the option is of another type; then the state alone tells whether the row is
    // selected.
    const auto* focusRect = qstyleoption_cast<const QStyleOptionFocusRect*>(&option);
    const bool onSelection = option.state & State_Selected ||
                             (focusRect != nullptr && focusRect->backgroundColor.isValid() &&
                              focusRect->backgroundColor == option.palette.highlight().color());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    QPen pen(onSelection ? focusOnSelection : focus, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The pen reaches one pixel to each side of its line, so an inset of 1 keeps the ring inside:
    // at width 100 it covers 0 to 2 and 98 to 100.
    painter.drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter.restore();
}
