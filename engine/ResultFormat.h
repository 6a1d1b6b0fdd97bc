#pragma once

#include <string>

namespace calc {

// Writes a value as the result text: 15 significant digits (first rounded
// exactly to 18 digits, ties to even, then to 15 with the 16th digit rounding
// half up), trailing zeros dropped; fixed notation for decimal exponents from
// -3 to 15 ("0.0001", "1000"), scientific otherwise ("1E15", "1.5E-6").
// Zero of either sign is "0". `decimalSeparator` is written in place of the
// point. Infinities and NaN are never passed (the evaluation rejects them).
// Never throws except std::bad_alloc.
std::string FormatResult(double value, const std::string& decimalSeparator);

}  // namespace calc
