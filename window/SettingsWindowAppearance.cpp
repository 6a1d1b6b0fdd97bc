/*
 * Holds the theme and zoom part of the settings window. BuildWidgets calls BuildAppearance for the
 * group box, ShowSettings calls ShowAppearance to fill it, and ApplyWidgets calls ReadAppearance
 * to read it back. The controls must be built before the other two run.
 */
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "appearance/Zoom.h"
#include "window/AppearanceTexts.h"
#include "window/SettingsWindow.h"

QGroupBox* TSettingsWindow::BuildAppearance() {
    const AppearanceTexts& texts = AppearanceWindowTexts();
    auto* group = new QGroupBox(texts.group, this);
    // The theme buttons get the group box as parent, which is what makes them exclude each other.
    const auto radio = [group](const QString& text, const char* name) {
        auto* button = new QRadioButton(text, group);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    themeSystem = radio(texts.system, "ThemeSystem");
    themeLight = radio(texts.light, "ThemeLight");
    themeDark = radio(texts.dark, "ThemeDark");
    themeHighContrast = radio(texts.highContrast, "ThemeHighContrast");
    zoom = new QSpinBox(group);
    zoom->setObjectName(QStringLiteral("Zoom"));
    // Set before valueChanged is connected below, so moving the value into range applies nothing.
    zoom->setRange(appearance::kLeastZoom, appearance::kMostZoom);
    zoom->setSingleStep(appearance::kZoomStep);
    zoom->setSuffix(texts.zoomUnit);
    // Works on a copy, as the texts are const, and removes only this exact key mark; a label with
    // another Alt key would keep it in the name.
    zoom->setAccessibleName(QString(texts.zoom).remove(QStringLiteral("(&Z)")));
    auto* zoomLabel = new QLabel(texts.zoom, group);
    // The spin box has no Alt key of its own; the label's key moves the focus to it.
    zoomLabel->setBuddy(zoom);
    auto* themes = new QHBoxLayout;
    for (QRadioButton* button : {themeSystem, themeLight, themeDark, themeHighContrast}) {
        themes->addWidget(button);
        connect(button, &QAbstractButton::toggled, this, &TSettingsWindow::ApplyWidgets);
    }
    themes->addStretch();
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(zoom);
    zoomRow->addStretch();
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(themes);
    layout->addLayout(zoomRow);
    connect(zoom, &QSpinBox::valueChanged, this, &TSettingsWindow::ApplyWidgets);
    return group;
}

void TSettingsWindow::ShowAppearance(const settings::Settings& now) {
    // ShowSettings does not block these five, so they are blocked here.
    const QSignalBlocker blockers[] = {QSignalBlocker(themeSystem), QSignalBlocker(themeLight),
                                       QSignalBlocker(themeDark), QSignalBlocker(themeHighContrast),
                                       QSignalBlocker(zoom)};
    themeSystem->setChecked(now.theme == settings::Theme::kSystem);
    themeLight->setChecked(now.theme == settings::Theme::kLight);
    themeDark->setChecked(now.theme == settings::Theme::kDark);
    themeHighContrast->setChecked(now.theme == settings::Theme::kHighContrast);
    zoom->setValue(now.zoom);
}

// Writes theme and zoom into `chosen` even when it returns false: with no button on, the theme
// reads kSystem, so the caller must not apply `chosen` then.
bool TSettingsWindow::ReadAppearance(settings::Settings& chosen) const {
    chosen.theme = themeHighContrast->isChecked() ? settings::Theme::kHighContrast
                   : themeDark->isChecked()       ? settings::Theme::kDark
                   : themeLight->isChecked()      ? settings::Theme::kLight
                                                  : settings::Theme::kSystem;
    chosen.zoom = zoom->value();
    // Between a radio button turning off and its neighbour on, none is.
    return themeSystem->isChecked() || themeLight->isChecked() || themeDark->isChecked() ||
           themeHighContrast->isChecked();
}
