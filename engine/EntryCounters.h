#pragma once

#include <cstdint>

namespace calc {

// The three counters that steer what the next entry symbol may do. They are
// always the values that typing the current entry text from the start state
// would give, so they can be recomputed from the text alone.
struct EntryCounters {
    // Zero while the number being typed has no point yet.
    std::int32_t PointFlag = 0;
    // Unmatched "(" in the entry text.
    std::int32_t OpenParens = 0;
    // What a "0" does: 0 ignored, 1 appended, 2 appended and the state becomes 0.
    std::int32_t EntryState = 0;

    friend bool operator==(const EntryCounters&, const EntryCounters&) = default;
};

}  // namespace calc
