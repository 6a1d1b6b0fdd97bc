#pragma once

#include <string>

class QKeyEvent;

// The locale's decimal separator as a key. The result field writes it
// ("0,25" under de_DE), so the entry must read it back: typed or pasted, it
// presses the point. Where the locale writes ".", "," stays no key.

// The window's locale's decimal separator, or 0 when it is "." (or not a
// single character). Never throws.
char32_t LocaleDecimalSeparator();

// The point key's character for `c` when `c` is `separator` (not 0), else
// `c`. Never throws.
char32_t AsPointIfSeparator(char32_t c, char32_t separator);

// `text` with every `separator` (not 0) turned into ".". Never throws except
// std::bad_alloc.
std::u32string WithSeparatorsAsPoints(std::u32string text, char32_t separator);

// True for the keypad's decimal key, which is the point key in every locale
// whatever character the keyboard layout gives it. Never throws.
bool IsKeypadDecimalKey(const QKeyEvent& key);
