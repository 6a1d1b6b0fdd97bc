#pragma once

// What both fuzz targets check of the engine's answers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "engine/ResultFormat.h"
#include "engine/Symbols.h"

namespace fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool condition, const std::string& what) {
    if (!condition) Fail(what);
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
    Check(end != nullptr && *end == '\0', "the result text '" + text + "' is a number");
    const long double exact = value;
    const long double tolerance =
        std::max(std::fabs(exact) * 1e-14L,
                 static_cast<long double>(std::numeric_limits<double>::denorm_min()));
    Check(std::fabs(back - exact) <= tolerance,
          "the result text '" + text + "' reads back to the value");
}

}  // namespace fuzz
