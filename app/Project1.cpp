// The main block: starts the application, creates the window, runs the loop.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/Unit1.h"

namespace {

// Qt aborts with a core dump when it cannot reach a display; say why instead.
bool DisplayReachable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') return true;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    // A local X display ":N" or ":N.S" listens on a socket we can look for.
    const std::string name(display);
    if (name.front() != ':') return true;
    const std::string number = name.substr(1, name.find('.') - 1);
    return QFileInfo::exists(QString::fromStdString("/tmp/.X11-unix/X" + number));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!DisplayReachable()) {
        std::fputs(
            "calculator: no display to open the window on (set DISPLAY, or run under Xvfb)\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    TForm1 form;
    form.show();
    return QApplication::exec();
}
