#pragma once

#include <optional>

#include "engine/Entry.h"

namespace calc {

// Why the entry rules refuse a symbol where the entry stands.
struct KeyRefusal {
    enum class Reason {
        // The symbol may not follow the entry's last character, `after`.
        kAfter,
        // A point, and the number being typed has one already.
        kSecondPoint,
        // A ")" with no "(" open.
        kNothingToClose,
    };
    char symbol = '\0';
    char after = '\0';
    Reason reason = Reason::kAfter;

    friend bool operator==(const KeyRefusal&, const KeyRefusal&) = default;
};

// Why pressing `symbol` (a digit, ".", an operator, "(" or ")") after
// `entry` changes nothing, or nothing when it would change the entry or
// is no refusal: a "0" the rules ignore at a number's start, "C" and
// BackSpace. Constant time. Never throws.
std::optional<KeyRefusal> WhyKeyRefused(const Entry& entry, char symbol) noexcept;

}  // namespace calc
