#pragma once

#include <string>

#include "engine/EntryCounters.h"

// The entry rules: what each button does to the entry text and its counters.
//
// One rule set, three doors to it:
// - AppendSymbol is the rule for the sixteen digit, point and operator
//   buttons alone; ApplyEntryCommand hands those symbols to it.
// - ApplyEntryCommand covers every entry button. It takes and returns the
//   text as a value, for code that presses buttons one at a time (the tests,
//   the fuzz targets).
// - EditEntryText is ApplyEntryCommand in place, and says whether the text
//   changed. The entry value (engine/Entry.h), which the window edits, and
//   paste use it, because the window lays the field out again only on a
//   change, and a symbol the rules refuse refuses the whole paste. Both cost
//   time linear in the change, not in the text.
// An empty text counts as StartText everywhere.
namespace calc {

// The entry text at start-up and after clear.
inline constexpr char StartText[] = "0";

// Applies one of the symbols "0"-"9", ".", "+", "-", "*", "/", "^" to the entry
// text under the entry rules and updates `counters`. Returns the new text; a
// symbol that does not apply (or any other character) returns `text` unchanged
// and leaves `counters` alone. Never throws except std::bad_alloc.
[[nodiscard]] std::string AppendSymbol(std::string text, char symbol, EntryCounters& counters);

// Applies one entry command: a symbol of AppendSymbol; "(" (after an operator,
// or in place of the lone start text); ")" (after a digit while a "(" is
// open); kClearCommand (back to StartText and the start counters); or
// kBackSpaceCommand (drops the last character, StartText when nothing is left,
// and sets `counters` to what typing the remaining text afresh would give).
// Returns the new text; other characters, or a command that does not apply,
// return `text` unchanged. Never throws except std::bad_alloc.
[[nodiscard]] std::string ApplyEntryCommand(std::string text, char command,
                                            EntryCounters& counters);

// ApplyEntryCommand on `text` in place. Returns whether the text changed: false
// when the rules refused the command (or it changed nothing). Never throws
// except std::bad_alloc.
bool EditEntryText(std::string& text, char command, EntryCounters& counters);

}  // namespace calc
