/*
 * Computes the value of a postfix text in one pass over its characters, with a stack of extended
 * values. Evaluator gathers digits into a number, stacks it at its comma and lets each operator
 * replace the two topmost values by one; Feed must run before Result. The arithmetic itself does
 * not throw, so the small functions around it turn bad operands and infinities into
 * EvaluationError, which keeps every stacked value finite. The Report parameter decides whether an
 * observer hears of the steps.
 */
#include "engine/Evaluate.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/EvaluationError.h"
#include "engine/ExtendedFloat.h"
#include "engine/StepObserver.h"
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
    // No value comes back both for a second point, as in "1.2.3", and for a number beyond the
    // extended range, so the two share one message. A lone "." is read as 0.
    const std::optional<Extended> value = Extended::FromDecimal(text);
    if (!value) ThrowNotANumber(text);
    return *value;
}

Extended Finite(const Extended& value) {
    if (value.IsInfinite()) throw EvaluationError(kOverflow);
    return value;
}

Extended Divide(const Extended& a, const Extended& b) {
    // Tested before dividing: 5 / 0 would give an infinity, which Finite would report as an
    // overflow, and 0 / 0 a NaN, which Finite lets through.
    if (b.IsZero()) throw EvaluationError(a.IsZero() ? kInvalidOperation : kDivisionByZero);
    return Finite(a / b);
}

Extended Power(const Extended& base, const Extended& exponent) {
    if (base.IsZero() && exponent.IsNegative()) throw EvaluationError(kDivisionByZero);
    // A negative base needs a whole exponent: (-2)^3 is -8, but (-8)^0.5 would be a NaN that
    // Finite does not catch.
    if (base.IsNegative() && !exponent.IsInteger()) throw EvaluationError(kInvalidOperation);
    return Finite(Pow(base, exponent));
}

Extended Apply(char op, const Extended& a, const Extended& b) {
    switch (op) {
        case '+': return Finite(a + b);
        case '-': return Finite(a - b);
        case '*': return Finite(a * b);
        case '/': return Divide(a, b);
        // Whatever operator has no case above is computed as a power, so a new one in IsOperator
        // needs its own case here.
        default: return Power(a, b);
    }
}

// Reports nothing, and compiles to nothing: the evaluation nobody watches.
struct Unwatched {
    void Field(std::string_view) {}
    void Pushed(const Extended&) {}
    void Applied(const Extended&) {}
    void TextEnded() {}
};

// Hands each report on to the observer.
struct Watched {
    EvaluationObserver& observer;
    void Field(std::string_view text) { observer.Field(text); }
    void Pushed(const Extended& value) { observer.Pushed(value); }
    void Applied(const Extended& value) { observer.Applied(value); }
    void TextEnded() { observer.TextEnded(); }
};

template <class Report>
class Evaluator {
public:
    explicit Evaluator(Report report) : report_(report) {}

    // A number must be closed by its comma before an operator uses it: "1,2,+" stacks 1, then 2,
    // and leaves 3.
    void Feed(std::string_view postfix) {
        for (std::size_t i = 0; i < postfix.size(); ++i) {
            const char c = postfix[i];
            if (IsNumberChar(c)) {
                number_ += c;
            } else if (c == ',') {
                // Empty fields between commas mean nothing.
                if (i > 0 && IsNumberChar(postfix[i - 1])) PushNumber();
            } else if (IsOperator(c)) {
                ApplyOperator(c);
            }
        }
        // A lone number has no closing comma but is still the value.
        if (!number_.empty()) PushNumber();
        // Comes after the last number is stacked, so an observer can tell a field's error from one
        // raised in Result.
        report_.TextEnded();
    }

    double Result() const {
        if (stack_.empty()) throw EvaluationError(kNoValue);
        const double result = stack_.front().ToDouble();
        // A second overflow check, since 10^400 fits the extended range but not a double. Such a
        // value may still occur between steps.
        if (std::isinf(result)) throw EvaluationError(kOverflow);
        return result;
    }

private:
    void PushNumber() {
        // Reported before parsing, so a malformed number is known to the observer when the error
        // follows. The view holds only until number_ is cleared.
        report_.Field(number_);
        stack_.push_back(ParseNumber(number_));
        number_.clear();
        report_.Pushed(stack_.back());
    }

    void ApplyOperator(char op) {
        report_.Field(std::string_view(&op, 1));
        if (stack_.size() < 2) {
            throw EvaluationError(MissingOperandMessage(op));
        }
        // The top is the right operand: "8,2,/" is 4.
        const Extended b = stack_.back();
        stack_.pop_back();
        stack_.back() = Apply(op, stack_.back(), b);
        report_.Applied(stack_.back());
    }

    Report report_;
    // The digits and points of the number being read, until its "," comes.
    std::string number_;
    // Operand values; back() is the top, the result is front().
    std::vector<Extended> stack_;
};

}  // namespace

double EvaluatePostfix(std::string postfix) {
    Evaluator<Unwatched> evaluator({});
    evaluator.Feed(postfix);
    return evaluator.Result();
}

double EvaluatePostfix(std::string postfix, EvaluationObserver* observer) {
    if (observer == nullptr) return EvaluatePostfix(std::move(postfix));
    Evaluator<Watched> evaluator({*observer});
    double result = 0;
    try {
        evaluator.Feed(postfix);
        result = evaluator.Result();
    } catch (const EvaluationError& error) {
        observer->Failed(error.what());
        throw;
    }
    // Outside the try, so that an exception from this call is not reported as a failed evaluation.
    observer->Result(result);
    return result;
}

}  // namespace calc
