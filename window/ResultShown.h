#pragma once

#include <string>

#include "settings/Settings.h"

// `result`, a result text as "=" writes it (15 significant digits, the
// locale's decimal separator), as the result field and the history list
// show it: rounded to N decimals, or to at most N, when the settings ask for it, and with the
// locale's digit groups when they do. Never throws except std::bad_alloc.
std::string ShownResult(const std::string& result, const settings::Settings& settings);

// The same as a copy or an insert takes it: rounded as shown, but never
// with digit groups, so it pastes back as a number anywhere. Never throws
// except std::bad_alloc.
std::string CopyOfResult(const std::string& result, const settings::Settings& settings);
