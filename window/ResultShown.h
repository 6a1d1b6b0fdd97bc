#pragma once

#include <string>

#include "settings/Settings.h"

// `result`, a result text as "=" writes it (15 significant digits, the
// locale's decimal separator), as the settings show it: rounded to N
// decimals, or to at most N, when they ask for it, and with the locale's
// digit groups when they do and `grouped` (a copy never carries them).
// Never throws except std::bad_alloc.
std::string ShownResult(const std::string& result, const settings::Settings& settings,
                        bool grouped);
