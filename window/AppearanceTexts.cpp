/*
 * Holds the Traditional Chinese wording for the appearance settings and the zoom actions.
 */
#include "window/AppearanceTexts.h"

const AppearanceTexts& AppearanceWindowTexts() {
    // Filled by position, so the order must stay that of the struct's fields.
    static const AppearanceTexts texts{
        QStringLiteral("外觀"),     QStringLiteral("跟隨系統(&Y)"), QStringLiteral("淺色(&I)"),
        QStringLiteral("深色(&K)"), QStringLiteral("高對比(&H)"),   QStringLiteral("縮放(&Z)"),
        QStringLiteral(" %"),
    };
    return texts;
}

QString ZoomInActionText() { return QStringLiteral("放大視窗"); }
QString ZoomOutActionText() { return QStringLiteral("縮小視窗"); }
QString ZoomResetActionText() { return QStringLiteral("視窗恢復原大小"); }
