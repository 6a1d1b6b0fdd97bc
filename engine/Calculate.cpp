/*
 * Takes a typed entry to its result text in two steps, through a postfix string that the caller
 * passes from one to the other.
 */
#include "Calculate.h"

#include "Evaluate.h"
#include "Postfix.h"
#include "ResultFormat.h"

namespace calc {

// Trusts the counters to match the entry; "1+" and "2." fail on their last character, "(1" on its
// open parenthesis.
bool IsCompleteEntry(const std::string& entry, const EntryCounters& counters) {
    if (counters.OpenParens != 0 || entry.empty()) return false;
    const char last = entry.back();
    return last == ')' || (last >= '0' && last <= '9');
}

// Adds the "=" itself, so callers pass the entry without one.
std::string PostfixOfEntry(const std::string& entry) { return InfixToPostfix(entry + "="); }

std::string ResultOfPostfix(const std::string& postfix, const std::string& decimalSeparator) {
    return FormatResult(EvaluatePostfix(postfix), decimalSeparator);
}

}  // namespace calc
