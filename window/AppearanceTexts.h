#pragma once

#include <QString>

// The texts of the appearance: the settings window's group and the zoom
// keys' actions.
struct AppearanceTexts {
    QString group, system, light, dark, highContrast, zoom, zoomUnit;
};
const AppearanceTexts& AppearanceWindowTexts();
QString ZoomInActionText();
QString ZoomOutActionText();
QString ZoomResetActionText();
