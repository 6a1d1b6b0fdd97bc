#pragma once

// What the fuzz targets check of the engine's answers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "engine/Entry.h"
#include "engine/EqualsCommand.h"
#include "engine/Evaluate.h"
#include "engine/EvaluationError.h"
#include "engine/ResultFormat.h"
#include "engine/Symbols.h"

namespace fuzz {

[[noreturn]] inline void Fail(std::string_view what, std::string_view subject) {
    std::fprintf(stderr, "fuzz check failed: %.*s: %.*s\n", static_cast<int>(what.size()),
                 what.data(), static_cast<int>(subject.size()), subject.data());
    std::abort();
}

// The message is put together only on failure: CheckEntry checks once a
// character of the entry after every press, and a message of the whole
// entry built each time allocates memory cubic in the input's length.
inline void Check(bool condition, std::string_view what, std::string_view subject = {}) {
    if (!condition) Fail(what, subject);
}

// One of the messages EvaluatePostfix documents.
inline bool IsDocumentedMessage(std::string_view message) {
    for (const std::string_view fixed :
         {"Floating point division by zero", "Invalid floating point operation",
          "Floating point overflow", "Expression has no value"}) {
        if (message == fixed) return true;
    }
    constexpr std::string_view kNumberTail = "' is not a valid floating point value";
    if (message.size() > kNumberTail.size() + 1 && message.front() == '\'' &&
        message.ends_with(kNumberTail)) {
        return true;
    }
    constexpr std::string_view kOperator = "Operator ";
    constexpr std::string_view kMissing = " is missing an operand";
    return message.size() == kOperator.size() + 1 + kMissing.size() &&
           message.starts_with(kOperator) && message.ends_with(kMissing) &&
           calc::IsOperator(message[kOperator.size()]);
}

// The result text of a finite value reads back to it within 15 digits. It
// is read as a long double: rounded to 15 digits, the largest doubles
// (1.79769313486232E308) lie beyond the double range.
inline void CheckResultText(double value) {
    Check(std::isfinite(value), "a finite value");
    const std::string text = calc::FormatResult(value, ".");
    char* end = nullptr;
    const long double back = std::strtold(text.c_str(), &end);
    Check(end != nullptr && *end == '\0', "the result text is a number", text);
    const long double exact = value;
    const long double tolerance =
        std::max(std::fabs(exact) * 1e-14L,
                 static_cast<long double>(std::numeric_limits<double>::denorm_min()));
    Check(std::fabs(back - exact) <= tolerance, "the result text reads back to the value", text);
}

// The 21 buttons as entry commands, "=" last.
inline const std::string kButtons = std::string(calc::kDigits) + "." +
                                    std::string(calc::kOperators) + "()" + calc::kClearCommand +
                                    calc::kBackSpaceCommand + "=";

// Evaluates a postfix text: a value whose result text reads back to it, or
// one of the documented messages.
inline void CheckEvaluation(const std::string& postfix) {
    try {
        CheckResultText(calc::EvaluatePostfix(postfix));
    } catch (const calc::EvaluationError& error) {
        Check(IsDocumentedMessage(error.what()), "a documented message", error.what());
    }
}

// What the entry rules promise of every entry: only entry symbols, the
// parentheses counted, and counters that typing the text afresh would give.
inline void CheckEntry(const std::string& text, const calc::EntryCounters& counters) {
    Check(!text.empty(), "the entry is never empty");
    int open = 0;
    for (const char c : text) {
        Check(calc::IsEntrySymbol(c), "the entry holds only entry symbols", text);
        open += c == '(' ? 1 : c == ')' ? -1 : 0;
    }
    Check(open == counters.OpenParens, "the parentheses balance with OpenParens", text);

    const calc::Entry retyped = calc::TypedFromStart(text);
    Check(retyped.text == text, "typing the entry afresh gives it back", text);
    Check(retyped.counters == counters, "the counters are those of typing the entry", text);
}

// What "=" promises of an entry it may calculate.
inline void CheckEquals(const std::string& text, const calc::EntryCounters& counters) {
    if (calc::IsCompleteEntry(text, counters)) CheckEvaluation(calc::PostfixOfEntry(text));
}

}  // namespace fuzz
