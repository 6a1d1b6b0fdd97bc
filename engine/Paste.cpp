/*
 * Runs pasted characters through the entry rules on copies of the text and counters, so a refusal
 * midway leaves the caller's values untouched. A closing "=" is found first and kept out of the
 * entry; it only sets the request to calculate.
 */
#include "engine/Paste.h"

#include "engine/EntryRules.h"
#include "engine/KeyCharacters.h"
#include "engine/Symbols.h"

namespace calc {
namespace {

// Where the final "=" stands, if the text ends in one.
std::optional<std::size_t> FinalEquals(std::u32string_view pasted) {
    std::size_t end = pasted.size();
    while (end > 0 && IsPasteSpace(pasted[end - 1])) --end;
    if (end > 0 && KeyOfCharacter(pasted[end - 1]) == '=') return end - 1;
    return std::nullopt;
}

}  // namespace

PasteResult PasteIntoEntry(const std::string& text, std::u32string_view pasted,
                           EntryCounters& counters) {
    const std::optional<std::size_t> equals = FinalEquals(pasted);
    PasteResult result{text.empty() ? std::string(StartText) : text, equals.has_value(), {}};
    const auto refuse = [&text](std::size_t index, char32_t c, PasteRefusal::Reason reason) {
        return PasteResult{text, false, PasteRefusal{index + 1, c, reason}};
    };
    EntryCounters next = counters;
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const char32_t c = pasted[i];
        // Without a final "=", `equals` is empty and compares unequal to every index.
        if (IsPasteSpace(c) || i == equals) continue;
        const char key = KeyOfCharacter(c);
        if (key == '=') return refuse(i, c, PasteRefusal::Reason::kEqualsBeforeTheEnd);
        if (!IsEntrySymbol(key)) return refuse(i, c, PasteRefusal::Reason::kNotAKey);
        // Worked out before the edit, which may change both `next` and the text. back() is valid
        // because the text starts non-empty.
        const bool zeroIgnored = key == '0' && next.EntryState == 0 && result.text.back() != ')';
        const bool refused = !EditEntryText(result.text, key, next);
        if (refused && !zeroIgnored) return refuse(i, c, PasteRefusal::Reason::kRefusedHere);
    }
    // Reached only when no character was refused.
    counters = next;
    return result;
}

}  // namespace calc
