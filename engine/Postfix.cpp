/*
 * Turns infix text into comma-separated postfix in one left-to-right pass with an operator stack.
 * Number characters go straight to the output, while operators wait on the stack until one that
 * binds no tighter, a ")" or the "=" writes them out. The text has to end in "=", since operators
 * still waiting are not written without it: "1+2*3=" gives "1,2,3,*,,+,". Feed does the work and
 * Take then hands the output over.
 */
#include "engine/Postfix.h"

#include <string_view>

#include "engine/Symbols.h"

namespace calc {
namespace {

bool IsMultiplicative(char c) { return c == '*' || c == '/' || c == '^'; }

class Converter {
public:
    explicit Converter(std::size_t length) { out_.reserve(2 * length); }

    void Feed(std::string_view infix) {
        for (std::size_t i = 0; i < infix.size(); ++i) {
            const char c = infix[i];
            if (IsNumberChar(c)) {
                out_ += c;
            } else if (c == '(') {
                stack_ += c;
            } else if (c == ')') {
                CloseGroup();
            } else if (c == '*' || c == '/') {
                out_ += ',';
                // Operators that bind as tightly or tighter go out first, which makes "8/4/2"
                // group from the left; a waiting "+" or "-" stays for later.
                PopWhile(IsMultiplicative);
                stack_ += c;
            } else if (c == '^') {
                PushPower();
            } else if (c == '+' || c == '-') {
                const bool leadingMinus = c == '-' && (i == 0 || infix[i - 1] == '(');
                leadingMinus ? PushLeadingMinus() : PushAdditive(c);
            } else if (c == '=') {
                Finish();
            }
        }
    }

    std::string Take() { return std::move(out_); }

private:
    // Writes and pops operators while `keep` holds for the top, never past "(".
    template <class Pred>
    void PopWhile(Pred keep) {
        while (!stack_.empty() && stack_.back() != '(' && keep(stack_.back())) {
            out_ += stack_.back();
            out_ += ',';
            stack_.pop_back();
        }
    }

    void CloseGroup() {
        out_ += ',';
        PopWhile([](char) { return true; });
        // An unmatched ")" (possible after clear) finds no "(" and pops nothing.
        if (!stack_.empty()) stack_.pop_back();
    }

    // "^" only ever takes a "^" off, so powers group left to right.
    void PushPower() {
        out_ += ',';
        if (!stack_.empty() && stack_.back() == '^') {
            // The "^" written is the earlier one, and the one left on the stack now stands for the
            // new: "2^3^2=" gives "2,3,^,2,^,", which is 64.
            out_ += "^,";
        } else {
            stack_ += '^';
        }
    }

    void PushLeadingMinus() {
        out_ += ",0,1,-,";
        // The minus becomes a factor of -1 whose "*" waits below a following "^", so "-2^2=" is
        // -(2^2), not (-2)^2.
        stack_ += '*';
    }

    void PushAdditive(char c) {
        out_ += ',';
        PopWhile([](char) { return true; });
        stack_ += c;
    }

    void Finish() {
        while (!stack_.empty()) {
            out_ += ',';
            out_ += stack_.back();
            out_ += ',';
            stack_.pop_back();
        }
    }

    std::string out_;
    // Pending operators and "(", its last character the top.
    std::string stack_;
};

}  // namespace

std::string InfixToPostfix(std::string infix) {
    Converter converter(infix.size());
    converter.Feed(infix);
    return converter.Take();
}

}  // namespace calc
