#pragma once

#include <string>

#include "engine/EntryCounters.h"

// What the "=" command decides and shows, from the entry text to the result
// text; the window only moves these texts into its fields.
namespace calc {

// The status text "=" shows for an entry it cannot calculate (UTF-8).
inline constexpr char IncompleteMessage[] = "算式不完整！";

// True when "=" may calculate `entry`: no "(" is open and the entry ends in a
// digit or ")". Never throws.
bool IsCompleteEntry(const std::string& entry, const EntryCounters& counters);

class ConversionObserver;
class EvaluationObserver;

// The postfix text "=" shows for a complete entry. Never throws, but what
// `observer` throws; `observer`, when not null, is told each step.
std::string PostfixOfEntry(const std::string& entry, ConversionObserver* observer = nullptr);

// The result text for a postfix text as shown: EvaluatePostfix, then
// FormatResult with `decimalSeparator`. Throws EvaluationError as
// EvaluatePostfix does. `observer`, when not null, is told each step.
std::string ResultOfPostfix(const std::string& postfix, const std::string& decimalSeparator,
                            EvaluationObserver* observer = nullptr);

}  // namespace calc
