#pragma once

#include <sstream>
#include <string>

#include "engine/EntryRules.h"
#include "engine/Symbols.h"

// An entry text with its counters, from the start state on.
struct Entry {
    std::string text = calc::StartText;
    calc::EntryCounters counters;
};

// Types `text` key by key from the start state, as the keyboard would.
inline Entry Typed(const std::string& text) {
    Entry entry;
    for (const char c : text) {
        entry.text = calc::ApplyEntryCommand(std::move(entry.text), c, entry.counters);
    }
    return entry;
}

// Presses a space-separated list of buttons from the start state, as a user
// would: "1 + BS ." with BS for backspace and C for clear.
inline Entry Press(const std::string& buttons) {
    Entry entry;
    std::istringstream in(buttons);
    for (std::string button; in >> button;) {
        const char command = button == "BS" ? calc::kBackSpaceCommand : button[0];
        entry.text = calc::ApplyEntryCommand(entry.text, command, entry.counters);
    }
    return entry;
}
