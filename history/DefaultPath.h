#pragma once

#include <string>

namespace history {

// The file's name in the application's data folder.
inline constexpr char kFileName[] = "history.txt";

// The history file in the user's data folder for this application
// ($XDG_DATA_HOME/calculator/history.txt on Linux); empty when the user has
// no home to keep it in (the history then stays in the window). Needs the
// application object's name.
std::string DefaultPath();

// The user's data folder by the XDG rule: $XDG_DATA_HOME when it is an
// absolute path, else `home`/.local/share, where `home` is $HOME when that
// is absolute, else the password database's home (`passwordHome`); empty
// when neither is. Null stands for a variable that is not set.
std::string DataHome(const char* xdgDataHome, const char* home, const std::string& passwordHome);

// A user's folder by the XDG rule, for any of its variables: `variable`
// when it is an absolute path, else `belowHome` under `home` by the rule
// above; empty when there is no absolute home. Null stands for a variable
// that is not set.
std::string XdgFolder(const char* variable, const char* home, const std::string& passwordHome,
                      const char* belowHome);

// The effective user's home as the password database names it; empty when
// it names none (and on systems without one).
std::string PasswordHome();

}  // namespace history
