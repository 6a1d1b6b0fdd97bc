#include "settings/ConfigPath.h"

#include <QFile>
#include <cstdlib>

#include "history/DefaultPath.h"

namespace settings {

QString ConfigFilePath() {
    // Not Qt's own location: it takes a relative XDG_CONFIG_HOME as it is,
    // giving each working folder settings of its own, and without HOME it
    // writes to /.config.
    const std::string config = history::XdgFolder(
        std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), history::PasswordHome(), "/.config");
    if (config.empty()) return {};
    return QFile::decodeName(config.c_str()) + QStringLiteral("/calculator/calculator.conf");
}

}  // namespace settings
