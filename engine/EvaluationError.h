#pragma once

#include <stdexcept>

namespace calc {

// Raised when a postfix text cannot be evaluated; what() is the message shown
// to the user, e.g. "Floating point division by zero".
class EvaluationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace calc
