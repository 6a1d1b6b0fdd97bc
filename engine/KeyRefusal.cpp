/*
 * Works out from the entry's last character, its count of open parentheses and its point flag
 * whether a key would be refused, and changes nothing in the entry.
 */
#include "engine/KeyRefusal.h"

#include "engine/Symbols.h"

namespace calc {

std::optional<KeyRefusal> WhyKeyRefused(const Entry& entry, char symbol) noexcept {
    // back() needs at least one character, so an empty entry is answered first, with no refusal.
    if (entry.text.empty()) return std::nullopt;
    const char last = entry.text.back();
    const bool start = entry.text == StartText;
    const auto after = [&] { return KeyRefusal{symbol, last, KeyRefusal::Reason::kAfter}; };
    if (IsDigit(symbol)) {
        // A "0" the state ignores is a leading zero, not a refusal.
        if (last == ')') return after();
        return std::nullopt;
    }
    switch (symbol) {
        case '.':
            if (last == ')') return after();
            if (entry.counters.PointFlag != 0) {
                return KeyRefusal{symbol, last, KeyRefusal::Reason::kSecondPoint};
            }
            return std::nullopt;
        case '-':
            // After "(" this is a leading minus and is allowed; after an operator or a point it is
            // refused, so "2*" then "-" gives kAfter.
            if (start || last == '(' || last == ')' || IsDigit(last)) return std::nullopt;
            return after();
        case '(':
            if (start || IsOperator(last)) return std::nullopt;
            return after();
        case ')':
            // Tested before the last character, so ")" after "1+" with nothing open gives
            // kNothingToClose, not kAfter.
            if (entry.counters.OpenParens <= 0) {
                return KeyRefusal{symbol, last, KeyRefusal::Reason::kNothingToClose};
            }
            if (!IsDigit(last)) return after();
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace calc
