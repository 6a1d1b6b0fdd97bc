#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ResultDisplay.h"

namespace calc {

// `pasted` with the group separators taken out of every number whose whole
// part is written in correct groups of `grouping` with `groupSeparator`
// ("1,234.50+12,000" gives "1234.50+12000" under 3 and 3). A number counts
// from a digit (ASCII or full-width) up to the first character that is
// neither a digit nor the separator; what follows a point ("." or
// `decimalPoint`) is never a whole part. Groups of the wrong size, or a
// separator at the start or the end, leave the number as it stands,
// separators and all, for the paste's rules to refuse. The caller passes only a separator that
// presses no key and that a paste does not skip, so nothing ambiguous is read here. Linear in the
// length of `pasted`. Never throws except std::bad_alloc.
struct UngroupedPaste {
    std::u32string text;
    // Where the separators taken out stood in `pasted`, from 0, ascending.
    std::vector<std::size_t> removed;
};
UngroupedPaste WithoutDigitGroups(std::u32string_view pasted, char32_t groupSeparator,
                                  char32_t decimalPoint, const DigitGrouping& grouping);

// The position in the pasted text, from 1, of the character at `position`
// (from 1) of `ungrouped.text`. Never throws.
std::size_t PastedPosition(const UngroupedPaste& ungrouped, std::size_t position);

}  // namespace calc
