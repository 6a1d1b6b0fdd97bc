#pragma once

#include <string>
#include <string_view>

#include "engine/EntryCounters.h"

namespace calc {

struct PasteResult {
    // The entry text after the paste; the text as it was when refused.
    std::string text;
    // The pasted text ended in "=": calculate now, as a typed "=" would.
    bool calculate = false;
    // Empty when the paste was entered; otherwise why nothing was (UTF-8),
    // naming the first offending character and its position.
    std::string refusal;
};

// Enters `pasted` after the entry `text` as if its characters were typed one
// by one under the entry rules, all or nothing. White space (IsPasteSpace) is
// skipped and full-width forms count as their keys (KeyOfCharacter); a final
// "=" asks for the calculation. The paste is refused as a whole, leaving
// `text` and `counters` as they were, when a character is no entry symbol
// (letters, "C", backspace, an "=" before the end ...) or the rules would
// refuse a symbol where it stands; the one refusal that changes no value, a
// leading "0" the rules ignore, is allowed. Linear in the length of both
// texts. Never throws except std::bad_alloc.
[[nodiscard]] PasteResult PasteIntoEntry(const std::string& text, std::u32string_view pasted,
                                         EntryCounters& counters);

}  // namespace calc
