#pragma once

#include <string>

namespace history {

// The file's name in the application's data folder.
inline constexpr char kFileName[] = "history.txt";

// The history file in the user's data folder for this application
// ($XDG_DATA_HOME/calculator/history.txt on Linux). Needs the application
// object's name.
std::string DefaultPath();

}  // namespace history
