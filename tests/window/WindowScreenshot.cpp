// Writes a picture of the calculator window under the settings named on the
// command line, after a calculation and with the focus in the entry:
//   window_screenshot THEME ZOOM FILE.png
// THEME is a theme's name in the settings file (system, light, dark,
// highContrast). Drawn on the offscreen platform, with settings and history
// in folders of its own that go when it ends.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <string>

#include "window/Unit1.h"

namespace {

bool Until(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_screenshot THEME ZOOM FILE.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    QTemporaryDir data;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QDir().mkpath(config.filePath(QStringLiteral("calculator")));
    QFile settings(config.filePath(QStringLiteral("calculator/calculator.conf")));
    if (!settings.open(QIODevice::WriteOnly)) return 1;
    settings.write("[appearance]\ntheme=" + QByteArray(argv[1]) + "\nzoom=" + QByteArray(argv[2]) +
                   "\n");
    settings.close();

    QApplication application(argc, argv);
    TForm1 form(nullptr, std::string());
    form.show();
    form.activateWindow();
    const int zoom = QByteArray(argv[2]).toInt();
    const QSize design = form.size();
    // The settings apply once the window has painted.
    if (!Until([&] { return form.width() >= design.width() * zoom / 100; })) {
        std::fprintf(stderr, "window_screenshot: the zoom did not apply\n");
        return 1;
    }
    for (const char* caption : {"(", "1", "+", "2", ")", "*", "3", "="}) {
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String(caption)) button->click();
        }
    }
    form.findChild<QWidget*>(QStringLiteral("InputSec"))->setFocus(Qt::TabFocusReason);
    Until([&] { return QApplication::activeWindow() == &form; });
    QCoreApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "window_screenshot: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
