#include "app/ApplicationSetUp.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "app/GroupBoxFrameStyle.h"
#include "app/InputContextWarmUp.h"
#include "app/MissingFontReport.h"
#include "app/PaintingThread.h"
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
    KeepOnePaintingThread();
}

std::optional<std::string> WhyNoWindow(const QWidget& shown) {
    const std::string prefix = std::string(calc::identity::kProgramName) +
                               ": cannot open the window: the platform " +
                               QGuiApplication::platformName().toStdString();
    const std::string hint = "; set QT_QPA_PLATFORM to xcb or wayland, or leave it unset";
    // It makes a window all the same, one that never shows what is drawn.
    if (QGuiApplication::platformName() == QLatin1String("vkkhrdisplay")) {
        return prefix + " shows only Vulkan surfaces, not widgets" + hint;
    }
    const QWindow* window = shown.windowHandle();
    if (window != nullptr && window->handle() != nullptr) return std::nullopt;
    return prefix + " made no window for it" + hint;
}

void StartIdleWork(QWidget& window) {
    WarmUpInputContextWhenIdle(window);
    ReportMissingCaptionFontWhenIdle(window);
}
