#include "app/ApplicationSetUp.h"

#include <QApplication>
#include <QString>

#include "app/GroupBoxFrameStyle.h"
#include "app/InputContextWarmUp.h"
#include "app/MissingFontReport.h"
#include "app/StartUp.h"
#include "app/ToolkitTranslation.h"
#include "identity/Identity.h"

void SetUpApplication(QApplication& application) {
    UseGroupBoxFrameStyle();
    // Ties the window to its desktop entry, for its icon and name on Wayland.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopFileName()));
    // The history's folder is named after the program, not its file name.
    QCoreApplication::setApplicationName(QString::fromLatin1(calc::identity::kProgramName));
    // Without it Qt's own texts stay English beside Chinese captions.
    InstallToolkitTranslation(application);
}

void StartIdleWork(QWidget& window) {
    WarmUpInputContextWhenIdle(window);
    ReportMissingCaptionFontWhenIdle(window);
}
