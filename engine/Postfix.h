#pragma once

#include <string>

namespace calc {

// Converts an entry text with "=" appended (e.g. "(1+2)*3=") to the
// comma-separated postfix text shown to the user ("1,2,+,,3,*,"). One pass,
// linear in the length of `infix`. A leading minus (at the start or after "(")
// becomes "0,1,-," and a later "*". Characters other than digits, ".", the
// operators, parentheses and "=" are skipped. Never throws.
std::string InfixToPostfix(std::string infix);

}  // namespace calc
