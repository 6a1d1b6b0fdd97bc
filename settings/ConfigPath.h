#pragma once

#include <QString>

// Where the settings file lives on Linux and the BSDs, by the same XDG rule
// as the history's folder.
namespace settings {

// $XDG_CONFIG_HOME/calculator/calculator.conf when XDG_CONFIG_HOME is an
// absolute path, else the same below ~/.config, ~ being $HOME when absolute,
// else the password database's home; empty when there is no home at all (the
// settings then live for this run only).
QString ConfigFilePath();

}  // namespace settings
