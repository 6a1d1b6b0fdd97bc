#pragma once

#include <sstream>
#include <string>

#include "engine/EntryRules.h"
#include "engine/Symbols.h"

// Presses a space-separated list of buttons from the start state, as a user
// would: "1 + BS ." with BS for backspace and C for clear.
struct Entry {
    std::string text = calc::StartText;
    calc::EntryCounters counters;
};

inline Entry Press(const std::string& buttons) {
    Entry entry;
    std::istringstream in(buttons);
    for (std::string button; in >> button;) {
        const char command = button == "BS" ? calc::kBackSpaceCommand : button[0];
        entry.text = calc::ApplyEntryCommand(entry.text, command, entry.counters);
    }
    return entry;
}
