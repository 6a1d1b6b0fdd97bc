#pragma once

#include <string>

namespace calc {

// How a locale groups the digits of a whole number, counted from the point:
// `primary` digits next to it, then groups of `secondary` (3 and 3 for
// "1,234,567"; 3 and 2 for "12,34,567"). A number of fewer than `minimum`
// digits plus `primary` is not grouped ("1234" but "12 345" with 2).
struct DigitGrouping {
    int primary = 3;
    int secondary = 3;
    int minimum = 1;
};

// Rounds `text`, a result text as FormatResult writes it ("-12.345",
// "1.5E-6", with `decimalSeparator` for its point), to exactly `decimals`
// digits after the point (0 to 15), half away from zero on its decimal
// digits: "2.675" gives "2.68" with 2, "2" gives "2.00", "-0.001" gives
// "0.00" (no minus on a zero). A magnitude below 10^15 is written in fixed
// notation whatever its form ("-1.04E-17" gives "0.00", "5E-3" gives
// "0.01"); a larger one keeps its E notation, the digits after the
// mantissa's point rounded and the exponent following a carry ("9.99E20"
// with 1 gives "1.0E21"). Any other text (another locale's separator, an
// error message) comes back as it is. Linear in the text's length. Never
// throws except std::bad_alloc.
std::string RoundResultText(const std::string& text, int decimals,
                            const std::string& decimalSeparator);

// `text` rounded as RoundResultText does, then without the trailing zeros
// of its digits after the point, nor a point left last ("0.939999999999998"
// gives "0.94" with 2, "2" gives "2", "1.50E20" gives "1.5E20"). Any other
// text comes back as it is. Linear in the text's length. Never throws
// except std::bad_alloc.
std::string AtMostDecimalsText(const std::string& text, int decimals,
                               const std::string& decimalSeparator);

// `text`, a result text as RoundResultText or FormatResult writes it, with
// `groupSeparator` between the groups of its whole part ("1234567.5" gives
// "1,234,567.5"); the digits after the point and an E notation's exponent
// are never grouped, nor is a mantissa, nor any other text. Never throws
// except std::bad_alloc.
std::string GroupDigits(const std::string& text, const std::string& decimalSeparator,
                        const std::string& groupSeparator, const DigitGrouping& grouping);

}  // namespace calc
