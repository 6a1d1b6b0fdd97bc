#pragma once

#include <string>

namespace calc {

class EvaluationObserver;

// Evaluates a postfix text in the format InfixToPostfix writes: numbers are
// runs of digits and "." (always ".", whatever the locale), converted when a
// "," follows them or the text ends; "+", "-", "*", "/", "^" apply to the two
// topmost values. Arithmetic is in extended precision; returns the bottom of
// the value stack rounded to a double. One pass, linear in the text's length.
// Throws EvaluationError with the message shown to the user:
//   "'<number>' is not a valid floating point value"  malformed or too large
//   "Floating point division by zero"                 x / 0, 0 ^ negative
//   "Invalid floating point operation"                0 / 0, negative ^ fraction
//   "Floating point overflow"                         beyond extended or double
//   "Operator <op> is missing an operand"             fewer than two values
//   "Expression has no value"                         no number at all
double EvaluatePostfix(std::string postfix);

// The same evaluation, telling `observer` (when not null) each field it
// uses and each value it stacks, and the result or the error. Throws as
// above, and what the observer throws.
double EvaluatePostfix(std::string postfix, EvaluationObserver* observer);

}  // namespace calc
