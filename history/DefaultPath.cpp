/*
 * Settles the path of the history file without touching the disk. On Unix systems other than
 * macOS, DefaultPath gathers two environment variables and PasswordHome's answer, XdgFolder picks
 * the base, and the names Qt holds are appended; elsewhere Qt's own data location is the base.
 */
#include "history/DefaultPath.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdlib>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <pwd.h>
#include <unistd.h>
#endif

namespace history {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string PasswordHome() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The entry lies in storage a later getpwuid may overwrite, so the home is returned as a
    // string of its own.
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
#else
    return {};
#endif
}

std::string XdgFolder(const char* variable, const char* home, const std::string& passwordHome,
                      const char* belowHome) {
    // An empty or relative value counts as unset: "data" with home "/home/u" gives
    // "/home/u/.local/share".
    if (IsAbsolute(variable)) return variable;
    if (IsAbsolute(home)) return home + std::string(belowHome);
    if (IsAbsolute(passwordHome.c_str())) return passwordHome + belowHome;
    return {};
}

std::string DataHome(const char* xdgDataHome, const char* home, const std::string& passwordHome) {
    return XdgFolder(xdgDataHome, home, passwordHome, "/.local/share");
}

std::string DefaultPath() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Not Qt's data location: it takes a relative XDG_DATA_HOME as it is, and
    // without HOME it makes the history /.local/share's.
    const std::string data =
        DataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), PasswordHome());
    // Going on with an empty base would build a path from the root.
    if (data.empty()) return {};
    std::string folder = data;
    for (const QString& name :
         {QCoreApplication::organizationName(), QCoreApplication::applicationName()}) {
        if (!name.isEmpty()) folder += "/" + name.toStdString();
    }
    return folder + "/" + kFileName;
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/" +
           kFileName;
#endif
}

}  // namespace history
