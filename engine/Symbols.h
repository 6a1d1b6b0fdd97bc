#pragma once

#include <string_view>

// The characters the calculator's texts are made of, in one place: the entry
// text, the postfix text and the commands that edit the entry.
namespace calc {

inline constexpr std::string_view kDigits = "0123456789";
// Every binary operator, in the order the buttons list them; "^" is the power.
inline constexpr std::string_view kOperators = "+-*/^";

// Entry commands that are not symbols of the entry text.
inline constexpr char kClearCommand = 'C';
inline constexpr char kBackSpaceCommand = '\b';

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A number is a run of digits and points, in the entry and in postfix text.
constexpr bool IsNumberChar(char c) { return IsDigit(c) || c == '.'; }
constexpr bool IsOperator(char c) { return kOperators.find(c) != kOperators.npos; }
// The symbols an entry text is made of: the number characters, the operators
// and the parentheses.
constexpr bool IsEntrySymbol(char c) {
    return IsNumberChar(c) || IsOperator(c) || c == '(' || c == ')';
}

}  // namespace calc
