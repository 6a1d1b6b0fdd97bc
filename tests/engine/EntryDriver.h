#pragma once

#include <sstream>
#include <string>

#include "engine/Entry.h"
#include "engine/Symbols.h"

using calc::Entry;

// Types `text` key by key from the start state, as the keyboard would.
inline Entry Typed(const std::string& text) { return calc::TypedFromStart(text); }

// Presses a space-separated list of buttons from the start state, as a user
// would: "1 + BS ." with BS for backspace and C for clear.
inline Entry Press(const std::string& buttons) {
    std::istringstream in(buttons);
    std::string keys;
    for (std::string button; in >> button;) {
        keys += button == "BS" ? calc::kBackSpaceCommand : button[0];
    }
    return calc::TypedFromStart(keys);
}
