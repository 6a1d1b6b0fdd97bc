/*
 * Builds the path of the history file. On Unix other than macOS, DefaultPath gathers the
 * environment variables and the password database's home, DataHome picks the first absolute
 * choice, and the names set on the application become folders below it. Elsewhere Qt's data
 * location is used.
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

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
std::string PasswordHome() {
    const passwd* user = ::getpwuid(::geteuid());
    // A missing entry or home becomes an empty string, which DataHome rejects as not absolute.
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}
#endif

}  // namespace

std::string DataHome(const char* xdgDataHome, const char* home, const std::string& passwordHome) {
    if (IsAbsolute(xdgDataHome)) return xdgDataHome;
    if (IsAbsolute(home)) return std::string(home) + "/.local/share";
    if (IsAbsolute(passwordHome.c_str())) return passwordHome + "/.local/share";
    return {};
}

std::string DefaultPath() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Not Qt's data location: it takes a relative XDG_DATA_HOME as it is, and
    // without HOME it makes the history /.local/share's.
    const std::string data =
        DataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), PasswordHome());
    // Going on with an empty folder would give a path directly under the root.
    if (data.empty()) return {};
    std::string folder = data;
    for (const QString& name :
         {QCoreApplication::organizationName(), QCoreApplication::applicationName()}) {
        // An empty name is skipped, so it leaves no double slash.
        if (!name.isEmpty()) folder += "/" + name.toStdString();
    }
    return folder + "/" + kFileName;
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/" +
           kFileName;
#endif
}

}  // namespace history
