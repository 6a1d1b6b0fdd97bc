#include "engine/GroupedPaste.h"

#include <vector>

#include "engine/KeyCharacters.h"

namespace calc {
namespace {

// A digit key however it is written: ASCII or full-width.
bool IsDigit(char32_t c) {
    const char key = KeyOfCharacter(c);
    return key >= '0' && key <= '9';
}

// True when a whole part, split at the separators into groups of these
// sizes (the leftmost first), is grouped as the locale writes it.
bool InCorrectGroups(const std::vector<std::size_t>& sizes, const DigitGrouping& grouping) {
    if (sizes.size() < 2) return false;
    const auto primary = static_cast<std::size_t>(grouping.primary);
    const auto secondary = static_cast<std::size_t>(grouping.secondary);
    if (sizes.back() != primary) return false;
    for (std::size_t i = 1; i + 1 < sizes.size(); ++i) {
        if (sizes[i] != secondary) return false;
    }
    const std::size_t first = sizes.front();
    if (first == 0 || first > secondary) return false;
    // A number too short for the locale to group is not written grouped.
    std::size_t total = 0;
    for (const std::size_t size : sizes) total += size;
    return total >= primary + static_cast<std::size_t>(grouping.minimum);
}

}  // namespace

UngroupedPaste WithoutDigitGroups(std::u32string_view pasted, char32_t groupSeparator,
                                  char32_t decimalPoint, const DigitGrouping& grouping) {
    UngroupedPaste out;
    out.text.reserve(pasted.size());
    const auto isPoint = [&](char32_t c) { return c == U'.' || c == decimalPoint; };
    const auto inNumber = [&](char32_t c) { return IsDigit(c) || c == groupSeparator; };
    std::size_t i = 0;
    while (i < pasted.size()) {
        if (isPoint(pasted[i])) {
            // Digits after a point are copied as they stand: a separator
            // among them stays, and the paste refuses it.
            out.text += pasted[i++];
            while (i < pasted.size() && inNumber(pasted[i])) out.text += pasted[i++];
            continue;
        }
        if (!IsDigit(pasted[i])) {
            out.text += pasted[i++];
            continue;
        }
        const std::size_t start = i;
        std::vector<std::size_t> sizes{0};
        for (; i < pasted.size() && inNumber(pasted[i]); ++i) {
            if (pasted[i] == groupSeparator) {
                sizes.push_back(0);
            } else {
                ++sizes.back();
            }
        }
        const bool ungroup = InCorrectGroups(sizes, grouping);
        for (std::size_t at = start; at < i; ++at) {
            if (ungroup && pasted[at] == groupSeparator) {
                out.removed.push_back(at);
            } else {
                out.text += pasted[at];
            }
        }
    }
    return out;
}

std::size_t PastedPosition(const UngroupedPaste& ungrouped, std::size_t position) {
    std::size_t at = position - 1;
    for (const std::size_t removed : ungrouped.removed) {
        if (removed > at) break;
        ++at;
    }
    return at + 1;
}

}  // namespace calc
