#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/EntryCounters.h"

namespace calc {

// Why a paste went in not at all. The window words it; the engine only says
// which character stopped it.
struct PasteRefusal {
    enum class Reason {
        // No key presses the character (a letter, ",", "C", backspace ...).
        kNotAKey,
        // An "=" that is not the pasted text's last symbol.
        kEqualsBeforeTheEnd,
        // The entry rules refuse the symbol where it stands (a second point,
        // a digit after ")" ...).
        kRefusedHere,
    };
    // Where the character stands in the pasted text, counted from 1.
    std::size_t position = 0;
    // The character as pasted, before any full-width form became its key.
    char32_t character = 0;
    Reason reason = Reason::kNotAKey;

    friend bool operator==(const PasteRefusal&, const PasteRefusal&) = default;
};

struct PasteResult {
    // The entry text after the paste; the text as it was when refused.
    std::string text;
    // The pasted text ended in "=": calculate now, as a typed "=" would.
    bool calculate = false;
    // Set when nothing of the paste was entered.
    std::optional<PasteRefusal> refusal;
};

// Enters `pasted` after the entry `text` as if its characters were typed one
// by one under the entry rules (EditEntryText), all or nothing. White space
// (IsPasteSpace) is skipped and full-width forms count as their keys
// (KeyOfCharacter); a final "=" asks for the calculation. The paste is
// refused as a whole at its first offending character, leaving `text` and
// `counters` as they were, when a character is no entry symbol or the rules
// would refuse a symbol where it stands; the one refusal that changes no
// value, a leading "0" the rules ignore, is allowed. An empty `text` counts
// as StartText. Linear in the length of both texts. Never throws except
// std::bad_alloc.
[[nodiscard]] PasteResult PasteIntoEntry(const std::string& text, std::u32string_view pasted,
                                         EntryCounters& counters);

}  // namespace calc
