#pragma once

#include <QString>
#include <string>

#include "settings/Settings.h"

// The settings on disk, through QSettings in the platform's usual place:
// $XDG_CONFIG_HOME/calculator/calculator.conf on Linux, the registry under
// HKEY_CURRENT_USER\Software\calculator on Windows.
namespace settings {

struct LoadedSettings {
    Settings settings;
    // Empty when the settings were read as they stand; otherwise one line
    // saying what was wrong, and `settings` are the defaults.
    std::string problem;
    // The file holds something this program does not read as its settings:
    // it is left as it is until the user changes a setting.
    bool damaged = false;
};

// Reads the settings. A missing file gives the defaults silently; an
// unreadable or damaged one (not a settings file, an unknown entry, a value
// of the wrong type or out of range) gives the defaults and the problem, and
// so on Linux does a file that is no regular file or larger than 1 MiB, or
// one in an untrusted folder or behind another user's link. Never blocks,
// never writes. Never throws except std::bad_alloc.
LoadedSettings LoadSettings();

// Writes those of `after` that differ from `before`, key by key, so another
// calculator's change to another setting survives; with `replaceAll`, the
// store's whole content becomes `after` (a damaged file is replaced). The
// file is replaced atomically under QSettings' lock. On Linux nothing is
// written into an untrusted folder or through another user's link, folders
// are made only under the user's own, the file keeps its owner, and a lock
// is waited for only while a process on this machine that still runs holds
// it, two seconds at most. Returns why it could not be written,
// empty on success. Never throws except std::bad_alloc.
std::string SaveSettings(const Settings& before, const Settings& after, bool replaceAll);

// Where the settings are kept, for the user to read; on Linux empty when the
// user has no home.
QString SettingsLocation();

}  // namespace settings
