#pragma once

#include <string>

namespace calc {

class ConversionObserver;

// Converts an entry text with "=" appended (e.g. "(1+2)*3=") to the
// comma-separated postfix text shown to the user ("1,2,+,,3,*,"). One pass,
// linear in the length of `infix`. A leading minus (at the start or after "(")
// becomes "0,1,-," and a later "*". Characters other than digits, ".", the
// operators, parentheses and "=" are skipped. Never throws.
std::string InfixToPostfix(std::string infix);

// The same conversion, telling `observer` (when not null) each step as it
// takes it. Throws only what the observer throws.
std::string InfixToPostfix(std::string infix, ConversionObserver* observer);

}  // namespace calc
