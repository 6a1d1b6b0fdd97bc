#pragma once

#include <string>

#include "engine/ResultDisplay.h"

// The window's locale's digit grouping, as Qt's locale writes numbers.

// The group separator (UTF-8), "," under C and zh_TW, "." under de_DE.
// Never throws except std::bad_alloc.
std::string LocaleGroupSeparator();

// The group sizes the locale writes ("1,234,567": 3 and 3). Never throws
// except std::bad_alloc.
calc::DigitGrouping LocaleDigitGrouping();

// The group separator when a paste may read it as one: a single character
// that presses no key, is not the decimal separator and is not skipped as
// white space; 0 otherwise (de_DE's "." is the point key). Never throws.
char32_t PastableGroupSeparator();
