#pragma once

// Changes one setting `count` times, as a second calculator would: the
// grouping (`grouping`, ending on) or the decimals (otherwise, ending 7).
// Returns 0 when every change was saved, 1 otherwise.
int ChangeOneSettingRepeatedly(bool grouping, int count);
