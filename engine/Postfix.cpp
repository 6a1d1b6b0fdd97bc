/*
 * Turns infix text into postfix in one pass: numbers go straight to the output, while operators
 * wait on a stack until one that binds no tighter, a ")" or the "=" releases them. Commas end the
 * fields, and two in a row are normal. The same converter serves watched and unwatched runs, its
 * report type deciding whether each step reaches an observer.
 */
#include "engine/Postfix.h"

#include <string_view>

#include "engine/StepObserver.h"
#include "engine/Symbols.h"

namespace calc {
namespace {

// "^" belongs here because "*" and "/" must release a waiting power too: "2*3^2*4=" gives
// "2,3,2,^,*,4,*,".
bool IsMultiplicative(char c) { return c == '*' || c == '/' || c == '^'; }

// Reports nothing, and compiles to nothing: the conversion nobody watches.
struct Unwatched {
    void Read(char) {}
    void Popped(char) {}
    void Pushed(char) {}
    void OpenDropped() {}
    void PowerKept() {}
    void LeadingMinusWritten() {}
    void Handled(std::string_view, std::string_view) {}
};

// Hands each report on to the observer.
struct Watched {
    // Held by reference, so the observer must outlive the conversion.
    ConversionObserver& observer;
    void Read(char c) { observer.Read(c); }
    void Popped(char op) { observer.Popped(op); }
    void Pushed(char op) { observer.Pushed(op); }
    void OpenDropped() { observer.OpenDropped(); }
    void PowerKept() { observer.PowerKept(); }
    void LeadingMinusWritten() { observer.LeadingMinusWritten(); }
    void Handled(std::string_view stack, std::string_view out) { observer.Handled(stack, out); }
};

template <class Report>
class Converter {
public:
    // Twice the length is a starting capacity, not a limit: "-5=" grows to the 11 characters
    // ",0,1,-,5,*,".
    Converter(std::size_t length, Report report) : report_(report) { out_.reserve(2 * length); }

    void Feed(std::string_view infix) {
        for (std::size_t i = 0; i < infix.size(); ++i) {
            const char c = infix[i];
            report_.Read(c);
            Handle(infix, i);
            report_.Handled(stack_, out_);
        }
    }

    // Moves the output away, so it is called once, after Feed.
    std::string Take() { return std::move(out_); }

private:
    // One character's rule.
    void Handle(std::string_view infix, std::size_t i) {
        const char c = infix[i];
        if (IsNumberChar(c)) {
            out_ += c;
        } else if (c == '(') {
            Push(c);
        } else if (c == ')') {
            CloseGroup();
        } else if (c == '*' || c == '/') {
            out_ += ',';
            PopWhile(IsMultiplicative);
            Push(c);
        } else if (c == '^') {
            PushPower();
        } else if (c == '+' || c == '-') {
            // The test for i == 0 comes first, which keeps infix[i - 1] inside the text.
            const bool leadingMinus = c == '-' && (i == 0 || infix[i - 1] == '(');
            leadingMinus ? PushLeadingMinus() : PushAdditive(c);
        } else if (c == '=') {
            Finish();
        }
    }

    void Push(char c) {
        stack_ += c;
        report_.Pushed(c);
    }

    void Pop() {
        const char top = stack_.back();
        stack_.pop_back();
        report_.Popped(top);
    }

    // Writes and pops operators while `keep` holds for the top, never past "(".
    template <class Pred>
    void PopWhile(Pred keep) {
        while (!stack_.empty() && stack_.back() != '(' && keep(stack_.back())) {
            out_ += stack_.back();
            out_ += ',';
            Pop();
        }
    }

    void CloseGroup() {
        out_ += ',';
        // Stops at the matching "(", so whatever is still on the stack afterwards is that "(".
        PopWhile([](char) { return true; });
        // An unmatched ")" (possible after clear) finds no "(" and pops nothing.
        if (!stack_.empty()) {
            stack_.pop_back();
            report_.OpenDropped();
        }
    }

    // "^" only ever takes a "^" off, so powers group left to right.
    void PushPower() {
        out_ += ',';
        if (!stack_.empty() && stack_.back() == '^') {
            // Stands for a pop and a push of the same operator, so the stack is left alone:
            // "2^3^2=" gives "2,3,^,2,^,", which is 64.
            out_ += "^,";
            report_.PowerKept();
        } else {
            Push('^');
        }
    }

    // Multiplies by 0-1. Nothing needs popping first, as the stack is empty or has "(" on top. A
    // later "^" goes above this "*", so "-2^2" is -(2^2).
    void PushLeadingMinus() {
        out_ += ",0,1,-,";
        report_.LeadingMinusWritten();
        Push('*');
    }

    void PushAdditive(char c) {
        out_ += ',';
        // Releases "+" and "-" as well, so equal operators run left to right: "5-3-1" is (5-3)-1.
        PopWhile([](char) { return true; });
        Push(c);
    }

    // Puts a comma on both sides of each operator, so "1+2*3=" ends in "*,,+,".
    void Finish() {
        while (!stack_.empty()) {
            out_ += ',';
            out_ += stack_.back();
            out_ += ',';
            Pop();
        }
    }

    Report report_;
    std::string out_;
    // Pending operators and "(", its last character the top.
    std::string stack_;
};

}  // namespace

std::string InfixToPostfix(std::string infix) {
    Converter<Unwatched> converter(infix.size(), {});
    converter.Feed(infix);
    return converter.Take();
}

std::string InfixToPostfix(std::string infix, ConversionObserver* observer) {
    // Without an observer the unwatched conversion runs, and Finished is not called.
    if (observer == nullptr) return InfixToPostfix(std::move(infix));
    Converter<Watched> converter(infix.size(), {*observer});
    converter.Feed(infix);
    std::string postfix = converter.Take();
    observer->Finished(postfix);
    return postfix;
}

}  // namespace calc
