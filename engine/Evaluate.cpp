#include "engine/Evaluate.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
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

// Digits, at most one point, digits: the only form the entry can produce.
bool IsNumberForm(std::string_view text) {
    bool seenPoint = false;
    for (const char c : text) {
        if (c == '.') {
            if (seenPoint) return false;
            seenPoint = true;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// Numbers are written with "." whatever the user's locale, so they are read
// in the C locale; strtold rounds correctly however many digits there are.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

[[noreturn]] void ThrowNotANumber(const std::string& text) {
    throw EvaluationError("'" + text + "' is not a valid floating point value");
}

Extended ParseNumber(const std::string& text) {
    if (!IsNumberForm(text)) ThrowNotANumber(text);
    if (text.find_first_of(kDigits) == std::string::npos) return 0;  // a lone "."
    errno = 0;
    const Extended value = strtold_l(text.c_str(), nullptr, CLocale());
    // ERANGE also reports underflow, which stays silent.
    if (errno == ERANGE && std::isinf(value)) ThrowNotANumber(text);
    return value;
}

Extended Finite(Extended value) {
    if (std::isinf(value)) throw EvaluationError(kOverflow);
    return value;
}

Extended Divide(Extended a, Extended b) {
    if (b == 0) throw EvaluationError(a == 0 ? kInvalidOperation : kDivisionByZero);
    return Finite(a / b);
}

Extended Power(Extended base, Extended exponent) {
    if (base == 0 && exponent < 0) throw EvaluationError(kDivisionByZero);
    if (base < 0 && std::trunc(exponent) != exponent) throw EvaluationError(kInvalidOperation);
    return Finite(std::pow(base, exponent));
}

Extended Apply(char op, Extended a, Extended b) {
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
                ApplyOperator(c);
            }
        }
        // A lone number has no closing comma but is still the value.
        if (!number_.empty()) PushNumber();
    }

    double Result() const {
        if (stack_.empty()) throw EvaluationError(kNoValue);
        const double result = static_cast<double>(stack_.front());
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
