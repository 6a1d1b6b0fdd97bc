#include "settings/ConfigPath.h"

#include <QFile>
#include <cstdlib>

#include "history/DefaultPath.h"

namespace settings {

QString ConfigFilePath() {
    // Not Qt's own location: it takes a relative XDG_CONFIG_HOME as it is,
    // giving each working folder settings of its own, and without HOME it
    // writes to /.config.
    const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The password database is asked only when needed: it may be a network's.
    const auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
    const std::string passwordHome =
        absolute(xdgConfigHome) || absolute(home) ? std::string() : history::PasswordHome();
    const std::string config = history::XdgFolder(xdgConfigHome, home, passwordHome, "/.config");
    if (config.empty()) return {};
    return QFile::decodeName(config.c_str()) + QStringLiteral("/calculator/calculator.conf");
}

}  // namespace settings
