#pragma once

// Changes one setting `count` times, as a second calculator would: the
// grouping (`grouping`, ending on) or the decimals (otherwise, ending 7).
// Returns 0 when every change was saved, 1 otherwise.
int ChangeOneSettingRepeatedly(bool grouping, int count);

// Where settings go to the registry, the tests keep them in an INI file in
// $XDG_CONFIG_HOME instead, as on Linux; elsewhere nothing changes. Call
// before the first QSettings.
void KeepSettingsInTheTestFolder();
