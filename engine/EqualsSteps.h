#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/StepObserver.h"

namespace calc {

// The steps of one "=" as its conversion and evaluation report them, kept
// compactly (a few words a step, the stacks shared between steps), so that
// recording costs time and memory linear in the entry; the texts of a step
// are written only when asked for. Values are written as the result is, 15
// significant digits with the decimal separator given; a value beyond the
// double range as ">1.79769313486232E308" (or "<-...").
class EqualsSteps final : public ConversionObserver, public EvaluationObserver {
public:
    explicit EqualsSteps(std::string decimalSeparator);

    // Forgets every step, keeping the memory for the next "=", with room
    // for an entry of `entryLength` symbols; values are written with
    // `decimalSeparator` from now on. Throws only std::bad_alloc.
    void Clear(std::size_t entryLength, std::string decimalSeparator);

    // One character of the conversion's input.
    struct ConversionRow {
        char symbol = 0;
        // The operators taken off the stack and written out, in that order.
        std::string taken;
        // The operator put on the stack, or 0.
        char pushed = 0;
        bool openDropped = false;
        bool powerKept = false;
        bool leadingMinus = false;
        // The operator stack after it, bottom to top.
        std::string stack;
        // The postfix text written so far.
        std::string_view output;
    };

    // One field of the postfix text, or the end.
    struct EvaluationRow {
        enum class Kind { kNumber, kOperator, kResult, kError };
        Kind kind = Kind::kNumber;
        // The number text or the operator; empty for the result, and for an
        // error that arose in taking it.
        std::string_view field;
        // An operator's operands, when the stack held two.
        std::string left, right;
        // The number's value, the operator's, the result, or the error message.
        std::string value;
        // The value stack after it, bottom to top.
        std::vector<std::string> stack;
    };

    std::size_t ConversionRowCount() const { return conversion_.size(); }
    // `row` below ConversionRowCount(). Time linear in the row's texts.
    ConversionRow ConversionRowAt(std::size_t row) const;
    std::size_t EvaluationRowCount() const { return evaluation_.size(); }
    // `row` below EvaluationRowCount(). Time linear in the row's texts.
    EvaluationRow EvaluationRowAt(std::size_t row) const;
    // The conversion's output, once finished.
    const std::string& Postfix() const { return postfix_; }
    // The characters ConversionRowAt and EvaluationRowAt would write over
    // every row, without writing them: what a copy of every step would take.
    std::size_t TextSize() const;

    // ConversionObserver
    void Read(char symbol) override;
    void Popped(char op) override;
    void Pushed(char op) override;
    void OpenDropped() override;
    void PowerKept() override;
    void LeadingMinusWritten() override;
    void Handled(std::string_view stack, std::string_view output) override;
    void Finished(std::string_view postfix) override;

    // EvaluationObserver
    void Field(std::string_view text) override;
    void Pushed(const Extended& value) override;
    void Applied(const Extended& value) override;
    void TextEnded() override;
    void Result(double value) override;
    void Failed(const std::string& message) override;

private:
    // Indices and lengths in 32 bits keep a step to a few words; more steps
    // than that would not fit in memory anyway (Read refuses them).
    using Index = std::uint32_t;
    static constexpr Index kNone = std::numeric_limits<Index>::max();

    // A stack shared between rows: each entry is one element with the index
    // of the one under it, so a row's stack is the chain from its top.
    template <class T>
    struct Node {
        T value;
        Index below;
        Index depth;
    };
    template <class T>
    static Index Depth(const std::vector<Node<T>>& nodes, Index top) {
        return top == kNone ? 0 : nodes[top].depth;
    }
    struct Conversion {
        char symbol;
        char pushed;
        bool openDropped, powerKept, leadingMinus;
        Index taken;
        Index top;
        Index outputLength;
    };
    struct Evaluation {
        EvaluationRow::Kind kind;
        // Into fields_; the result row's field is empty.
        Index fieldFrom, fieldLength;
        Index top;
    };

    static Index Checked(std::size_t size);
    std::string ValueText(const Extended& value) const;
    std::vector<Extended> ValuesFrom(Index top) const;
    Index TopBefore(std::size_t evaluationRow) const;

    std::string separator_;
    std::vector<Conversion> conversion_;
    std::vector<Node<char>> operators_;
    Index operatorTop_ = kNone;
    std::string postfix_;

    std::vector<Evaluation> evaluation_;
    // Values as the evaluation holds them; written as doubles only when shown.
    std::vector<Node<Extended>> values_;
    Index valueTop_ = kNone;
    // The fields' texts one after another.
    std::string fields_;
    Index pendingFrom_ = 0, pendingLength_ = 0;
    bool textEnded_ = false;
    double result_ = 0;
    // The error's message, when an error ended the evaluation.
    std::string message_;
};

// The steps of "=" on a complete `entry`: the very conversion and evaluation
// "=" runs, watched. An evaluation error ends the steps as it ends "=", and
// is their last row; it is not thrown. Throws only std::bad_alloc.
EqualsSteps StepsOfEquals(const std::string& entry, std::string decimalSeparator);

}  // namespace calc
