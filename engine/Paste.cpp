#include "engine/Paste.h"

#include <cstdio>
#include <optional>

#include "engine/EntryRules.h"
#include "engine/KeyCharacters.h"
#include "engine/Symbols.h"

namespace calc {
namespace {

bool IsEntrySymbol(char key) {
    return key != '\0' && (IsNumberChar(key) || IsOperator(key) || key == '(' || key == ')');
}

// The character as the message shows it: itself, or its code for the
// invisible ones.
std::string Shown(char32_t c) {
    char buffer[16];
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c < 0xE000) ||
        c > 0x10FFFF) {
        std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
        return buffer;
    }
    std::string utf8;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return utf8;
}

std::string Refusal(std::size_t index, char32_t c, const char* why) {
    return "無法貼上：第 " + std::to_string(index + 1) + " 個字元「" + Shown(c) + "」" + why +
           "；算式沒有改變。";
}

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
    PasteResult result{text, equals.has_value(), {}};
    EntryCounters next = counters;
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const char32_t c = pasted[i];
        if (IsPasteSpace(c) || i == equals) continue;
        const char key = KeyOfCharacter(c);
        if (key == '=') return {text, false, Refusal(i, c, "只能放在最後")};
        if (!IsEntrySymbol(key)) return {text, false, Refusal(i, c, "不是計算機的按鍵")};
        const bool zeroIgnored = key == '0' && next.EntryState == 0 && result.text.back() != ')';
        const bool refused = !EditEntryText(result.text, key, next);
        if (refused && !zeroIgnored) return {text, false, Refusal(i, c, "在這個位置不能輸入")};
    }
    counters = next;
    return result;
}

}  // namespace calc
