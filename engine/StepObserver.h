#pragma once

#include <string>
#include <string_view>

#include "engine/ExtendedFloat.h"

// What the conversion and the evaluation tell whoever watches them work, as
// they work. They call these only when handed an observer; without one they
// run exactly as they would without this header.
namespace calc {

// Told of every character of the conversion's input, in order: Read, then
// what that character did (any of the others but Finished), then Handled.
class ConversionObserver {
public:
    virtual ~ConversionObserver() = default;
    // `symbol` is the next character handled.
    virtual void Read(char symbol) = 0;
    // `op` was taken off the top of the operator stack and written out.
    virtual void Popped(char op) = 0;
    // `op` was put on the operator stack.
    virtual void Pushed(char op) = 0;
    // The "(" a ")" closes was taken off; it is written nowhere.
    virtual void OpenDropped() = 0;
    // A "^" found a "^" on top: it was written out, and the "^" stays.
    virtual void PowerKept() = 0;
    // A leading minus was written as "0,1,-,"; a Pushed('*') follows.
    virtual void LeadingMinusWritten() = 0;
    // The character read last is done: the operator stack (bottom to top)
    // and the output so far, valid only during the call.
    virtual void Handled(std::string_view stack, std::string_view output) = 0;
    // The conversion is done and returns `postfix`.
    virtual void Finished(std::string_view postfix) = 0;
};

// Told of every field of the postfix text that the evaluation uses, in
// order: Field, then Pushed or Applied; then TextEnded and Result, or Failed
// where an error ends it.
class EvaluationObserver {
public:
    virtual ~EvaluationObserver() = default;
    // The number text or the operator about to be used, valid during the call.
    virtual void Field(std::string_view text) = 0;
    // The number just read is on top of the value stack, as `value`.
    virtual void Pushed(const Extended& value) = 0;
    // The operator took the two topmost values off and put `value` there.
    virtual void Applied(const Extended& value) = 0;
    // Every field is used; the result is taken from the value stack next.
    virtual void TextEnded() = 0;
    // The evaluation returns `value`.
    virtual void Result(double value) = 0;
    // The evaluation throws EvaluationError with `message`: at the field
    // last reported, or, after TextEnded, when taking the result.
    virtual void Failed(const std::string& message) = 0;
};

}  // namespace calc
