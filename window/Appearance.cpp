#include "window/Appearance.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <optional>

#include "window/ThemeStyle.h"

namespace {

QColor ColourOf(appearance::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The style the application had before a theme took its place, kept alive
// (QApplication deletes a style it replaces when it owns it) for the
// system's theme to put back.
QPointer<QStyle>& SystemStyle() {
    static QPointer<QStyle> style;
    return style;
}

// Owned by the application, so the kept style goes with it.
QObject* SystemStyleKeeper() {
    static QPointer<QObject> keeper;
    if (keeper == nullptr) keeper = new QObject(qApp);
    return keeper;
}

}  // namespace

QPalette PaletteOf(const appearance::ThemeColours& colours) {
    QPalette palette;
    const QColor button = ColourOf(colours.button);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, ColourOf(colours.window));
        palette.setColor(group, QPalette::WindowText, ColourOf(colours.windowText));
        palette.setColor(group, QPalette::Base, ColourOf(colours.base));
        palette.setColor(group, QPalette::AlternateBase, ColourOf(colours.base));
        palette.setColor(group, QPalette::Text, ColourOf(colours.text));
        palette.setColor(group, QPalette::ToolTipBase, ColourOf(colours.base));
        palette.setColor(group, QPalette::ToolTipText, ColourOf(colours.text));
        palette.setColor(group, QPalette::PlaceholderText, ColourOf(colours.disabledText));
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, ColourOf(colours.buttonText));
        palette.setColor(group, QPalette::BrightText, ColourOf(colours.text));
        palette.setColor(group, QPalette::Highlight, ColourOf(colours.highlight));
        palette.setColor(group, QPalette::HighlightedText, ColourOf(colours.highlightedText));
        palette.setColor(group, QPalette::Link, ColourOf(colours.focus));
        palette.setColor(group, QPalette::LinkVisited, ColourOf(colours.focus));
    }
    // Disabled: the same backgrounds, the texts greyed but still legible.
    const QColor disabled = ColourOf(colours.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Window, ColourOf(colours.window));
    palette.setColor(QPalette::Disabled, QPalette::Base, ColourOf(colours.window));
    palette.setColor(QPalette::Disabled, QPalette::AlternateBase, ColourOf(colours.window));
    palette.setColor(QPalette::Disabled, QPalette::Button, button);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, ColourOf(colours.highlight));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText,
                     ColourOf(colours.highlightedText));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText,
          QPalette::BrightText, QPalette::ToolTipText, QPalette::Link, QPalette::LinkVisited}) {
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    // The bevels Fusion draws from these follow the button's face.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Light, button.lighter(150));
        palette.setColor(group, QPalette::Midlight, button.lighter(125));
        palette.setColor(group, QPalette::Mid, button.darker(150));
        palette.setColor(group, QPalette::Dark, button.darker(200));
        palette.setColor(group, QPalette::Shadow, QColor(Qt::black));
    }
    return palette;
}

void UseTheme(settings::Theme theme) {
    const std::optional<appearance::ThemeColours> colours = appearance::ColoursOf(theme);
    auto* themed = qobject_cast<ThemeStyle*>(QApplication::style());
    if (!colours) {
        if (themed == nullptr || SystemStyle() == nullptr) return;
        // The style QApplication takes back it owns again; the themed one
        // it deletes. An empty palette is the style's and the desktop's own.
        QApplication::setStyle(SystemStyle());
        QApplication::setPalette(QPalette());
        return;
    }
    if (themed == nullptr) {
        SystemStyle() = QApplication::style();
        SystemStyle()->setParent(SystemStyleKeeper());
        themed = new ThemeStyle(*colours);
        QApplication::setStyle(themed);
    } else {
        themed->SetColours(*colours);
    }
    QApplication::setPalette(PaletteOf(*colours));
}
