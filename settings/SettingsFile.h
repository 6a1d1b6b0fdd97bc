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
    // saying what was wrong: the settings it names are their defaults (all
    // of them when `damaged`).
    std::string problem;
    // The file cannot be read or is no settings file: it is left as it is
    // until the user changes a setting, which then replaces it.
    bool damaged = false;
};

// Reads the settings. A missing file gives the defaults silently; an
// unreadable one, or one that is no settings file, gives the defaults, the
// problem and `damaged`, and so on Linux does a file that is no regular file
// or larger than 1 MiB, or one in an untrusted folder or behind another
// user's link. A value of the wrong type or out of range, or a key the file
// gives two values, gives that setting's default and names its key in the
// problem; a key written under [General] with its group (`result\decimals`)
// counts as that key, as QSettings reads it. The other settings are
// read as they stand. Keys this version does not know are ignored (and kept
// by every save). Never blocks, never writes. Never throws except
// std::bad_alloc.
LoadedSettings LoadSettings();

// Writes those of `after` that differ from `before`, key by key, so another
// calculator's change to another setting, and every key this version does
// not know, survive; with `replaceAll`, the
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
