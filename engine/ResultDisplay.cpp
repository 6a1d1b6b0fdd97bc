#include "engine/ResultDisplay.h"

#include <algorithm>
#include <cstdlib>

namespace calc {
namespace {

// A result text taken apart: sign, whole digits, digits after the point and
// what follows an "E" (the exponent's own text).
struct Parts {
    bool negative = false;
    std::string whole;
    std::string fraction;
    bool scientific = false;
    long exponent = 0;
};

Parts Split(const std::string& text, const std::string& separator) {
    Parts parts;
    std::string rest = text;
    if (!rest.empty() && rest.front() == '-') {
        parts.negative = true;
        rest.erase(0, 1);
    }
    if (const std::size_t e = rest.find('E'); e != std::string::npos) {
        parts.scientific = true;
        parts.exponent = std::strtol(rest.c_str() + e + 1, nullptr, 10);
        rest.resize(e);
    }
    // find returns 0 for an empty separator, which would put all digits in the fraction; the
    // emptiness test keeps them in the whole part.
    if (const std::size_t point = rest.find(separator);
        !separator.empty() && point != std::string::npos) {
        parts.whole = rest.substr(0, point);
        parts.fraction = rest.substr(point + separator.size());
    } else {
        parts.whole = rest;
    }
    if (parts.whole.empty()) parts.whole = "0";
    return parts;
}

// Adds one to the last digit of `digits`; true when it carried out of the
// first ("99" becomes "00").
bool Increment(std::string& digits) {
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

void RoundFraction(Parts& parts, std::size_t decimals) {
    // Only the first dropped digit decides, and it has to be read before resize cuts it off:
    // "0.2499" with 1 looks at the 4 and stays at 0.2.
    const bool up = parts.fraction.size() > decimals && parts.fraction[decimals] >= '5';
    parts.fraction.resize(decimals, '0');
    if (!up) return;
    // The whole part grows only when the fraction carries. An empty fraction counts as a carry,
    // which is how "2.5" with 0 decimals becomes "3". In "9.96" with 1 both parts carry to "0",
    // and the inserted 1 makes "10.0".
    if (Increment(parts.fraction) && Increment(parts.whole)) parts.whole.insert(0, "1");
    if (parts.scientific && parts.whole.size() > 1) {
        // 9.99E5 rounded up is 10.0E5: the mantissa keeps one digit.
        parts.fraction.insert(0, parts.whole.substr(1));
        // With 1 decimal, "9.96E5" arrives here as whole "10" and fraction "00"; the cuts leave
        // "1.0" and the exponent becomes 6.
        parts.fraction.resize(decimals);
        parts.whole.resize(1);
        parts.exponent += 1;
    }
}

bool AllDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text is a result text of this form: digits, at most one point, and an
// exponent of digits after an optional minus.
bool IsResultText(const std::string& text, const std::string& separator) {
    // Split fills in "0" for a missing whole part, so these texts have to be refused before it
    // hides that they hold no digits.
    if (text.empty() || text == "-" || text.front() == 'E') {
        return false;
    }
    const Parts parts = Split(text, separator);
    // A second point stays in the fraction and fails here, as in "1.2.3".
    if (!AllDigits(parts.whole) || !AllDigits(parts.fraction)) return false;
    const std::size_t e = text.find('E');
    if (e == std::string::npos) return true;
    // Tested as text, because the strtol in Split reads "5x" as 5 without complaint.
    const std::string exponent = text.substr(e + 1);
    const std::size_t from = !exponent.empty() && exponent.front() == '-' ? 1 : 0;
    return exponent.size() > from && AllDigits(exponent.substr(from));
}

bool IsZero(const Parts& parts) {
    const auto zero = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; });
    };
    return zero(parts.whole) && zero(parts.fraction);
}

// Below this decimal exponent a number's 15 digits fit in fixed notation.
constexpr long kFixedBelowExponent = 15;

// An E notation of a magnitude below 10^15 rewritten in fixed notation, as
// far as `decimals` digits and the one that rounds them need: "1.04E-17"
// with 2 becomes "0.00" and "0" to round (a zero), "5E-3" becomes "0.005".
void MakeFixed(Parts& parts, std::size_t decimals) {
    if (!parts.scientific || parts.exponent >= kFixedBelowExponent) return;
    std::string digits = parts.whole + parts.fraction;
    parts.scientific = false;
    if (parts.exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(parts.exponent) + parts.whole.size();
        if (digits.size() < wholeDigits) digits.resize(wholeDigits, '0');
        parts.whole = digits.substr(0, wholeDigits);
        parts.fraction = digits.substr(wholeDigits);
        return;
    }
    parts.whole = "0";
    // The zeros between the point and the mantissa's first digit.
    const auto zeros = static_cast<std::size_t>(-parts.exponent) - 1;
    if (zeros > decimals) {
        // Not even the rounding digit is reached: a zero at any N.
        parts.fraction.clear();
        return;
    }
    parts.fraction = std::string(zeros, '0') + digits;
}

}  // namespace

std::string RoundResultText(const std::string& text, int decimals,
                            const std::string& decimalSeparator) {
    if (!IsResultText(text, decimalSeparator)) return text;
    Parts parts = Split(text, decimalSeparator);
    const auto shown = static_cast<std::size_t>(std::max(decimals, 0));
    MakeFixed(parts, shown);
    RoundFraction(parts, shown);
    std::string rounded = parts.negative && !IsZero(parts) ? "-" : "";
    rounded += parts.whole;
    if (!parts.fraction.empty()) rounded += decimalSeparator + parts.fraction;
    if (parts.scientific) rounded += "E" + std::to_string(parts.exponent);
    return rounded;
}

std::string AtMostDecimalsText(const std::string& text, int decimals,
                               const std::string& decimalSeparator) {
    if (!IsResultText(text, decimalSeparator) || decimalSeparator.empty()) return text;
    std::string rounded = RoundResultText(text, decimals, decimalSeparator);
    const std::size_t e = rounded.find('E');
    std::string exponent = e == std::string::npos ? std::string() : rounded.substr(e);
    rounded.resize(rounded.size() - exponent.size());
    if (rounded.find(decimalSeparator) != std::string::npos) {
        while (rounded.back() == '0') rounded.pop_back();
        if (rounded.size() >= decimalSeparator.size() &&
            rounded.compare(rounded.size() - decimalSeparator.size(), decimalSeparator.size(),
                            decimalSeparator) == 0) {
            rounded.resize(rounded.size() - decimalSeparator.size());
        }
    }
    return rounded + exponent;
}

std::string GroupDigits(const std::string& text, const std::string& decimalSeparator,
                        const std::string& groupSeparator, const DigitGrouping& grouping) {
    if (text.find('E') != std::string::npos || groupSeparator.empty() ||
        !IsResultText(text, decimalSeparator)) {
        return text;
    }
    const std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    std::size_t end = decimalSeparator.empty() ? std::string::npos : text.find(decimalSeparator);
    if (end == std::string::npos) end = text.size();
    const auto digits = static_cast<int>(end - start);
    const int primary = std::max(grouping.primary, 1);
    // At least 1, so that the remainder below does not divide by zero.
    const int secondary = std::max(grouping.secondary, 1);
    if (digits < primary + std::max(grouping.minimum, 1)) return text;
    // Where separators go, counted in digits from the point.
    std::string grouped = text.substr(0, start);
    for (int i = 0; i < digits; ++i) {
        const int fromPoint = digits - i;
        // For "1234567" with 3 and 2, separators fall where 5 and 3 digits remain, giving
        // "12,34,567". The distance also fits at 7, but i is 0 there and no separator may lead.
        if (i != 0 && fromPoint >= primary && (fromPoint - primary) % secondary == 0) {
            grouped += groupSeparator;
        }
        grouped += text[start + static_cast<std::size_t>(i)];
    }
    grouped += text.substr(end);
    return grouped;
}

}  // namespace calc
