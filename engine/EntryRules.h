#pragma once

#include <string>

#include "EntryCounters.h"

namespace calc {

// Applies one of the symbols "0"-"9", ".", "+", "-", "*", "/", "^" to the entry
// text under the entry rules and updates `counters`. Returns the new text; a
// symbol that does not apply (or any other character) returns `text` unchanged
// and leaves `counters` alone. Never throws.
std::string AppendSymbol(std::string text, char symbol, EntryCounters& counters);

// "(": appended after an operator, or replaces the lone start text "0".
// Returns the text unchanged where it does not apply. Never throws.
std::string AppendOpenParen(std::string text, EntryCounters& counters);

// ")": appended after a digit while a "(" is open. Returns the text unchanged
// where it does not apply. Never throws.
std::string AppendCloseParen(std::string text, EntryCounters& counters);

// "C": returns the start text "0" and resets every counter. Never throws.
std::string ClearEntry(EntryCounters& counters);

// "BackSpace": removes the last character ("0" when nothing is left) and sets
// `counters` to what typing the remaining text from the start would give.
// Never throws.
std::string EraseLast(std::string text, EntryCounters& counters);

// Applies one entry command by its symbol: the symbols of AppendSymbol, "(",
// ")", 'C' for clear and '\b' for backspace. Other characters change nothing.
// Never throws.
std::string ApplyEntryCommand(std::string text, char command, EntryCounters& counters);

}  // namespace calc
