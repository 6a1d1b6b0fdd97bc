/*
 * Calculates a postfix text in one pass over a stack of extended values. Feed gathers digits and
 * points into a pending number, pushes it at a comma or at the end of the text, and lets an
 * operator replace the two top values with their result. Infinite results and invalid operands
 * become an EvaluationError before anything is stored, so the stack holds finite values. Result
 * comes after Feed and does the one rounding to double.
 */
#include "engine/Evaluate.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/EvaluationError.h"
#include "engine/ExtendedFloat.h"
#include "engine/Symbols.h"

namespace calc {
namespace {

constexpr char kDivisionByZero[] = "Floating point division by zero";
constexpr char kInvalidOperation[] = "Invalid floating point operation";
constexpr char kOverflow[] = "Floating point overflow";
constexpr char kNoValue[] = "Expression has no value";

std::string MissingOperandMessage(char op) {
    return std::string("Operator ") + op + " is missing an operand";
}

[[noreturn]] void ThrowNotANumber(const std::string& text) {
    throw EvaluationError("'" + text + "' is not a valid floating point value");
}

// Numbers are written with "." whatever the user's locale; the conversion is
// correctly rounded however many digits there are.
Extended ParseNumber(const std::string& text) {
    // A lone "." has no digits and reads as 0; a second point or a value beyond the extended range
    // gives nullopt.
    const std::optional<Extended> value = Extended::FromDecimal(text);
    if (!value) ThrowNotANumber(text);
    return *value;
}

Extended Finite(const Extended& value) {
    if (value.IsInfinite()) throw EvaluationError(kOverflow);
    return value;
}

Extended Divide(const Extended& a, const Extended& b) {
    // Tested before dividing, because a / 0 gives an infinity that Finite would report as
    // overflow, and 0 / 0 gives a NaN that Finite would let through.
    if (b.IsZero()) throw EvaluationError(a.IsZero() ? kInvalidOperation : kDivisionByZero);
    return Finite(a / b);
}

Extended Power(const Extended& base, const Extended& exponent) {
    if (base.IsZero() && exponent.IsNegative()) throw EvaluationError(kDivisionByZero);
    // Pow would return a NaN here, which Finite does not catch.
    if (base.IsNegative() && !exponent.IsInteger()) throw EvaluationError(kInvalidOperation);
    return Finite(Pow(base, exponent));
}

Extended Apply(char op, const Extended& a, const Extended& b) {
    switch (op) {
        case '+': return Finite(a + b);
        case '-': return Finite(a - b);
        case '*': return Finite(a * b);
        case '/': return Divide(a, b);
        default: return Power(a, b);
    }
}

class Evaluator {
public:
    void Feed(std::string_view postfix) {
        for (std::size_t i = 0; i < postfix.size(); ++i) {
            const char c = postfix[i];
            if (IsNumberChar(c)) {
                number_ += c;
            } else if (c == ',') {
                // Empty fields between commas mean nothing.
                if (i > 0 && IsNumberChar(postfix[i - 1])) PushNumber();
            } else if (IsOperator(c)) {
                // A pending number is not pushed here, so its comma must come before the operator:
                // "1,2,+" gives 3, while "1,2+" finds one value and throws.
                ApplyOperator(c);
            }
        }
        // A lone number has no closing comma but is still the value.
        if (!number_.empty()) PushNumber();
    }

    double Result() const {
        if (stack_.empty()) throw EvaluationError(kNoValue);
        // Values left above the bottom one are ignored: "1,2," gives 1.
        const double result = stack_.front().ToDouble();
        // A value such as 10^400 is finite in extended precision but too large for a double.
        if (std::isinf(result)) throw EvaluationError(kOverflow);
        return result;
    }

private:
    void PushNumber() {
        stack_.push_back(ParseNumber(number_));
        number_.clear();
    }

    void ApplyOperator(char op) {
        if (stack_.size() < 2) {
            throw EvaluationError(MissingOperandMessage(op));
        }
        // The right operand was pushed last, so "8,2,/" takes 2 as b and computes 8 / 2.
        const Extended b = stack_.back();
        stack_.pop_back();
        stack_.back() = Apply(op, stack_.back(), b);
    }

    // The digits and points of the number being read, until its "," comes.
    std::string number_;
    // Operand values; back() is the top, the result is front().
    std::vector<Extended> stack_;
};

}  // namespace

double EvaluatePostfix(std::string postfix) {
    Evaluator evaluator;
    evaluator.Feed(postfix);
    return evaluator.Result();
}

}  // namespace calc
