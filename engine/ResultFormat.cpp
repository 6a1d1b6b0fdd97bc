#include "engine/ResultFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace calc {
namespace {

constexpr int kExactDigits = 18;
constexpr int kShownDigits = 15;

// Significant digits of |value| and E, so that |value| = 0.D x 10^E.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The 18 digits come from to_chars, which converts the binary value exactly
// and rounds ties to even, and unlike printf ignores the process's locale
// (Qt sets it from the environment); no decimal arithmetic of ours can drift.
Decimal ExactDigits(double magnitude) {
    char buffer[64] = {};
    std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::scientific,
                  kExactDigits - 1);
    // buffer is "d.ddddddddddddddddde[+-]x".
    Decimal d;
    d.digits += buffer[0];
    d.digits.append(buffer + 2, kExactDigits - 1);
    d.exponent = std::atoi(buffer + kExactDigits + 2) + 1;
    return d;
}

// Keeps 15 digits, rounding half up on the 16th, and drops trailing zeros.
Decimal RoundToShown(Decimal d) {
    const bool roundUp = d.digits[kShownDigits] >= '5';
    d.digits.resize(kShownDigits);
    if (roundUp) {
        int i = kShownDigits - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits = "1";
            d.exponent += 1;
        } else {
            d.digits[static_cast<std::size_t>(i)] += 1;
        }
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

std::string Fixed(const Decimal& d, const std::string& separator) {
    if (d.exponent <= 0) {
        return "0" + separator + std::string(static_cast<std::size_t>(-d.exponent), '0') + d.digits;
    }
    const auto whole = static_cast<std::size_t>(d.exponent);
    if (d.digits.size() <= whole) return d.digits + std::string(whole - d.digits.size(), '0');
    return d.digits.substr(0, whole) + separator + d.digits.substr(whole);
}

std::string Scientific(const Decimal& d, const std::string& separator) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += separator + d.digits.substr(1);
    return text + "E" + std::to_string(d.exponent - 1);
}

}  // namespace

std::string FormatResult(double value, const std::string& decimalSeparator) {
    if (value == 0) return "0";
    const Decimal d = RoundToShown(ExactDigits(std::fabs(value)));
    const std::string sign = value < 0 ? "-" : "";
    const bool fixed = d.exponent >= -3 && d.exponent <= 15;
    return sign + (fixed ? Fixed(d, decimalSeparator) : Scientific(d, decimalSeparator));
}

}  // namespace calc
