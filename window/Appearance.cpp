#include "window/Appearance.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <optional>
#include <utility>

#include "window/ThemeColour.h"
#include "window/ThemeStyle.h"

namespace {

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
    using Role = QPalette::ColorRole;
    const std::pair<Role, appearance::Rgb> active[] = {
        {Role::Window, colours.window},
        {Role::WindowText, colours.windowText},
        {Role::Base, colours.base},
        {Role::AlternateBase, colours.base},
        {Role::Text, colours.text},
        {Role::ToolTipBase, colours.base},
        {Role::ToolTipText, colours.text},
        {Role::PlaceholderText, colours.disabledText},
        {Role::Button, colours.button},
        {Role::ButtonText, colours.buttonText},
        {Role::BrightText, colours.text},
        {Role::Highlight, colours.highlight},
        {Role::HighlightedText, colours.highlightedText},
        {Role::Link, colours.focus},
        {Role::LinkVisited, colours.focus},
    };
    // Disabled: the same backgrounds, the texts greyed but still legible.
    const std::pair<Role, appearance::Rgb> disabled[] = {
        {Role::Window, colours.window},           {Role::Base, colours.window},
        {Role::AlternateBase, colours.window},    {Role::Button, colours.button},
        {Role::Highlight, colours.highlight},     {Role::HighlightedText, colours.highlightedText},
        {Role::WindowText, colours.disabledText}, {Role::Text, colours.disabledText},
        {Role::ButtonText, colours.disabledText}, {Role::PlaceholderText, colours.disabledText},
        {Role::BrightText, colours.disabledText}, {Role::ToolTipText, colours.disabledText},
        {Role::Link, colours.disabledText},       {Role::LinkVisited, colours.disabledText},
    };
    QPalette palette;
    for (const auto& [role, rgb] : active) {
        palette.setColor(QPalette::Active, role, ColourOf(rgb));
        palette.setColor(QPalette::Inactive, role, ColourOf(rgb));
    }
    for (const auto& [role, rgb] : disabled)
        palette.setColor(QPalette::Disabled, role, ColourOf(rgb));
    // The bevels Fusion draws from these follow the button's face.
    const QColor button = ColourOf(colours.button);
    const std::pair<Role, QColor> bevels[] = {
        {Role::Light, button.lighter(150)}, {Role::Midlight, button.lighter(125)},
        {Role::Mid, button.darker(150)},    {Role::Dark, button.darker(200)},
        {Role::Shadow, QColor(Qt::black)},
    };
    for (const auto& [role, colour] : bevels) palette.setColor(QPalette::All, role, colour);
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
