/*
 * Records what the conversion and the evaluation of one entry report, and rebuilds a single step
 * as text on request. The callbacks append small rows or amend the last one, and a row keeps only
 * the index of its stack's top: popping moves that index and leaves the element in place, so
 * earlier rows can still walk their own chains. Order matters: Read opens the row that the later
 * conversion calls amend, and Field sets the text that the next Pushed, Applied or Failed takes
 * up. The rows handed out hold views into strings kept here, so they must not be used after Clear.
 */
#include "engine/EqualsSteps.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <utility>

#include "engine/EqualsCommand.h"
#include "engine/EvaluationError.h"
#include "engine/ResultFormat.h"
#include "engine/Symbols.h"

namespace calc {

EqualsSteps::EqualsSteps(std::string decimalSeparator) : separator_(std::move(decimalSeparator)) {}

void EqualsSteps::Clear(std::size_t entryLength, std::string decimalSeparator) {
    separator_ = std::move(decimalSeparator);
    conversion_.clear();
    operators_.clear();
    operatorTop_ = kNone;
    postfix_.clear();
    evaluation_.clear();
    values_.clear();
    valueTop_ = kNone;
    fields_.clear();
    pendingFrom_ = pendingLength_ = 0;
    textEnded_ = false;
    result_ = 0;
    message_.clear();
    // One row a symbol and "="; about as many fields, and numbers, as symbols.
    conversion_.reserve(entryLength + 1);
    evaluation_.reserve(entryLength + 1);
    values_.reserve(entryLength + 1);
    fields_.reserve(entryLength);
}

EqualsSteps::Index EqualsSteps::Checked(std::size_t size) {
    // kNone itself marks an empty stack, so the largest size or index let through is one below it,
    // 4294967294.
    if (size >= kNone) throw std::bad_alloc();
    return static_cast<Index>(size);
}

// ---- Conversion -----------------------------------------------------------

void EqualsSteps::Read(char symbol) {
    Checked(conversion_.size());
    // The row starts with the stack as it stood before the symbol; Handled overwrites the top and
    // the output length once the symbol is done.
    conversion_.push_back({symbol, 0, false, false, false, 0, operatorTop_, 0});
}

void EqualsSteps::Popped(char) {
    // The node stays in operators_ because earlier rows may still reach it. The row only counts
    // it; ConversionRowAt finds the character again by walking down.
    operatorTop_ = operators_[operatorTop_].below;
    ++conversion_.back().taken;
}

void EqualsSteps::Pushed(char op) {
    operators_.push_back({op, operatorTop_, Depth(operators_, operatorTop_) + 1});
    operatorTop_ = static_cast<Index>(operators_.size() - 1);
    conversion_.back().pushed = op;
}

void EqualsSteps::OpenDropped() {
    // Moves the top as Popped does but leaves `taken` alone, so the dropped element is not listed
    // among the operators written out.
    operatorTop_ = operators_[operatorTop_].below;
    conversion_.back().openDropped = true;
}

void EqualsSteps::PowerKept() { conversion_.back().powerKept = true; }
void EqualsSteps::LeadingMinusWritten() { conversion_.back().leadingMinus = true; }

void EqualsSteps::Handled(std::string_view, std::string_view output) {
    conversion_.back().top = operatorTop_;
    // A length is enough because each row's output is cut from the front of the final text. Until
    // Finished stores that text, the rows show an empty output.
    conversion_.back().outputLength = Checked(output.size());
}

void EqualsSteps::Finished(std::string_view postfix) { postfix_.assign(postfix); }

EqualsSteps::ConversionRow EqualsSteps::ConversionRowAt(std::size_t row) const {
    const Conversion& step = conversion_[row];
    ConversionRow shown;
    shown.symbol = step.symbol;
    shown.pushed = step.pushed;
    shown.openDropped = step.openDropped;
    shown.powerKept = step.powerKept;
    shown.leadingMinus = step.leadingMinus;
    // What was taken off lay on top of the stack the row before left.
    Index node = row == 0 ? kNone : conversion_[row - 1].top;
    // With "+*" on the stack before and two taken, the walk gives "*+", the order in which they
    // were popped.
    for (std::size_t i = 0; i < step.taken; ++i) {
        shown.taken += operators_[node].value;
        node = operators_[node].below;
    }
    shown.stack.resize(Depth(operators_, step.top));
    node = step.top;
    // The chain runs from the top down, so the text is filled from its end; the depth kept in the
    // top node gave its size.
    for (std::size_t i = shown.stack.size(); i-- > 0; node = operators_[node].below) {
        shown.stack[i] = operators_[node].value;
    }
    shown.output = std::string_view(postfix_).substr(0, step.outputLength);
    return shown;
}

// ---- Evaluation -----------------------------------------------------------

void EqualsSteps::Field(std::string_view text) {
    // An offset is kept, not a view, since fields_ may move its characters as it grows.
    pendingFrom_ = Checked(fields_.size());
    pendingLength_ = Checked(text.size());
    fields_ += text;
}

void EqualsSteps::Pushed(const Extended& value) {
    values_.push_back({value, valueTop_, Depth(values_, valueTop_) + 1});
    valueTop_ = Checked(values_.size() - 1);
    evaluation_.push_back({EvaluationRow::Kind::kNumber, pendingFrom_, pendingLength_, valueTop_});
}

void EqualsSteps::Applied(const Extended& value) {
    // Needs two values on the stack, which the evaluator checks before it applies an operator.
    // With 1, 2, 3 in nodes 0, 1, 2, a "*" adds node 3 holding 6 above node 0 at depth 2: the
    // stack is now 1, 6, while the older rows still see 1, 2, 3.
    const Index under = values_[values_[valueTop_].below].below;
    values_.push_back({value, under, Depth(values_, under) + 1});
    valueTop_ = Checked(values_.size() - 1);
    evaluation_.push_back(
        {EvaluationRow::Kind::kOperator, pendingFrom_, pendingLength_, valueTop_});
}

void EqualsSteps::TextEnded() { textEnded_ = true; }

void EqualsSteps::Result(double value) {
    result_ = value;
    evaluation_.push_back({EvaluationRow::Kind::kResult, 0, 0, valueTop_});
}

void EqualsSteps::Failed(const std::string& message) {
    message_ = message;
    // An error after the text's end belongs to the result, not to the last field read, so it gets
    // an empty field.
    const Index length = textEnded_ ? 0 : pendingLength_;
    evaluation_.push_back({EvaluationRow::Kind::kError, pendingFrom_, length, valueTop_});
}

std::string EqualsSteps::ValueText(const Extended& extended) const {
    const double value = extended.ToDouble();
    // Only a step between others can lie beyond the double range; the result
    // never does. Such a value is written as a bound.
    if (std::isinf(value)) {
        return (value < 0 ? "<" : ">") + FormatResult(std::copysign(DBL_MAX, value), separator_);
    }
    return FormatResult(value, separator_);
}

std::vector<Extended> EqualsSteps::ValuesFrom(Index top) const {
    std::vector<Extended> values(Depth(values_, top));
    for (std::size_t i = values.size(); i-- > 0; top = values_[top].below) {
        values[i] = values_[top].value;
    }
    return values;
}

EqualsSteps::Index EqualsSteps::TopBefore(std::size_t evaluationRow) const {
    return evaluationRow == 0 ? kNone : evaluation_[evaluationRow - 1].top;
}

EqualsSteps::EvaluationRow EqualsSteps::EvaluationRowAt(std::size_t row) const {
    const Evaluation& step = evaluation_[row];
    EvaluationRow shown;
    shown.kind = step.kind;
    shown.field = std::string_view(fields_).substr(step.fieldFrom, step.fieldLength);
    const std::vector<Extended> stack = ValuesFrom(step.top);
    for (const Extended& value : stack) shown.stack.push_back(ValueText(value));
    // Tested on the field rather than the kind, so that a failed operator shows its operands too:
    // for "3,0,/" the error row has 3 on the left and 0 on the right.
    const bool isOperator = shown.field.size() == 1 && IsOperator(shown.field[0]);
    const Index before = TopBefore(row);
    if (isOperator && step.kind != EvaluationRow::Kind::kResult && Depth(values_, before) >= 2) {
        shown.right = ValueText(values_[before].value);
        shown.left = ValueText(values_[values_[before].below].value);
    }
    switch (step.kind) {
        case EvaluationRow::Kind::kNumber:
        // Both kinds put their value on the stack in the same step, so the stack is not empty here
        // and its top is that value.
        case EvaluationRow::Kind::kOperator: shown.value = shown.stack.back(); break;
        case EvaluationRow::Kind::kResult: shown.value = FormatResult(result_, separator_); break;
        case EvaluationRow::Kind::kError: shown.value = message_; break;
    }
    return shown;
}

std::size_t EqualsSteps::TextSize() const {
    // A value takes at most 22 characters ("<-1.79769313486232E308" with a
    // separator of up to a few bytes); a message less than 80.
    constexpr std::size_t kValue = 24;
    std::size_t size = 0;
    for (const Conversion& step : conversion_) {
        size += 16 + step.taken + Depth(operators_, step.top) + step.outputLength;
    }
    for (const Evaluation& step : evaluation_) {
        // The three values are left, right and value. A first row for "12" counts 16 + 2 + 72 + 80
        // + 24 = 194.
        size += 16 + step.fieldLength + 3 * kValue + 80 + kValue * Depth(values_, step.top);
    }
    return size;
}

EqualsSteps StepsOfEquals(const std::string& entry, std::string decimalSeparator) {
    EqualsSteps steps(decimalSeparator);
    // Outside the try, so whatever the conversion throws reaches the caller. Below, only an
    // EvaluationError is swallowed; a std::bad_alloc from recording still passes through.
    const std::string postfix = PostfixOfEntry(entry, &steps);
    try {
        ResultOfPostfix(postfix, decimalSeparator, &steps);
    } catch (const EvaluationError&) {
        // Recorded as the last step.
    }
    return steps;
}

}  // namespace calc
