#pragma once

#include <QDialog>

#include "settings/Settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class UserSettings;

// The settings window 設定: every change applies at once, to every window
// of the calculator, and is saved. Usable with the keyboard alone: each
// choice has its Alt key, Tab walks them, Escape or 關閉 closes.
class TSettingsWindow : public QDialog {
    Q_OBJECT

public:
    TSettingsWindow(UserSettings& settings, QWidget* parent);

signals:
    // The history was turned from saved to this session or never.
    void HistoryNoLongerSaved();

private:
    void BuildWidgets();
    void ShowSettings(const settings::Settings& now);
    settings::Settings FromWidgets() const;
    void ApplyWidgets();
    // The theme and the zoom. ReadAppearance is false while no theme is
    // checked.
    QGroupBox* BuildAppearance();
    void ShowAppearance(const settings::Settings& now);
    bool ReadAppearance(settings::Settings& chosen) const;

    UserSettings& settings_;
    QRadioButton* historyAlways = nullptr;
    QRadioButton* historySession = nullptr;
    QRadioButton* historyNever = nullptr;
    QCheckBox* keepLast = nullptr;
    QSpinBox* keepLastCount = nullptr;
    QRadioButton* significant = nullptr;
    QRadioButton* fixedDecimals = nullptr;
    QSpinBox* decimals = nullptr;
    QCheckBox* grouping = nullptr;
    QCheckBox* enterCalculates = nullptr;
    QCheckBox* alwaysOnTop = nullptr;
    QLabel* notSaved = nullptr;
    QRadioButton* themeSystem = nullptr;
    QRadioButton* themeLight = nullptr;
    QRadioButton* themeDark = nullptr;
    QRadioButton* themeHighContrast = nullptr;
    QSpinBox* zoom = nullptr;
    QRadioButton* atMostDecimals = nullptr;
    QSpinBox* maxDecimals = nullptr;
    QCheckBox* escapeClears = nullptr;
    QCheckBox* explainRefusals = nullptr;
};
