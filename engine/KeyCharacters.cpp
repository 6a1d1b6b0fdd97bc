/*
 * Classifies single characters by fixed rules, without state: one function finds the key, the
 * other recognises skipped white space.
 */
#include "engine/KeyCharacters.h"

#include <string_view>

namespace calc {
namespace {

// The full-width block mirrors ASCII 0x21-0x7E at U+FF01-U+FF5E.
constexpr char32_t kFullWidthOffset = 0xFF01 - 0x21;
constexpr std::string_view kFullWidthKeys = "0123456789+-*/^().=";

}  // namespace

char KeyOfCharacter(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    switch (c) {
        case U'×': return '*';
        case U'÷': return '/';
        case U'−': return '-';
        default: break;
    }
    if (c >= 0xFF01 && c <= 0xFF5E) {
        // For example, U+FF15 less the offset 0xFEE0 is 0x35, the digit "5".
        const char ascii = static_cast<char>(c - kFullWidthOffset);
        // Full-width letters lie in the block too, but are not listed and so give '\0'.
        if (kFullWidthKeys.find(ascii) != std::string_view::npos) return ascii;
    }
    return '\0';
}

bool IsPasteSpace(char32_t c) {
    switch (c) {
        case U' ':
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U'\u00A0':
        case U'\u3000': return true;
        default: return false;
    }
}

}  // namespace calc
