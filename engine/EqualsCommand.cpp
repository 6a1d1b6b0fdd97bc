/*
 * Splits "=" into a completeness check, a conversion to postfix and an evaluation of that postfix
 * text.
 */
#include "engine/EqualsCommand.h"

#include "engine/Evaluate.h"
#include "engine/Postfix.h"
#include "engine/ResultFormat.h"
#include "engine/Symbols.h"

namespace calc {

bool IsCompleteEntry(const std::string& entry, const EntryCounters& counters) {
    if (counters.OpenParens != 0 || entry.empty()) return false;
    // back() needs the empty test above.
    const char last = entry.back();
    // Refuses "1+" and "1.", accepts "(1+2)".
    return last == ')' || IsDigit(last);
}

std::string PostfixOfEntry(const std::string& entry, ConversionObserver* observer) {
    // The "=" goes on a copy, so the caller's entry stays unchanged.
    return InfixToPostfix(entry + "=", observer);
}

std::string ResultOfPostfix(const std::string& postfix, const std::string& decimalSeparator,
                            EvaluationObserver* observer) {
    return FormatResult(EvaluatePostfix(postfix, observer), decimalSeparator);
}

}  // namespace calc
