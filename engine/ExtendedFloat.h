#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calc {

// An 80-bit extended value, exactly as the x87 unit holds one: a sign, a
// 64-bit significand and the x87 exponent range, with gradual underflow.
// Finite values run from the smallest subnormal 2^-16445 to just below
// 2^16384 (about 1.19e4932); beyond them are the infinities, and a NaN stands
// for an invalid operation. The value is plain data (no heap), so it copies
// like a double.
//
// Every operation is correctly rounded to that format, to nearest with ties
// to even, the way x87 rounds with its precision set to 64 bits: a result
// too large becomes an infinity, one too small a subnormal or zero. The same
// inputs give the same bits on every platform and compiler, since the
// arithmetic is done in software, not in the machine's own long double.
//
// Never throws; errors show as infinities and NaNs, as on the hardware with
// its exceptions masked. Callers decide what they mean.
class Extended {
public:
    // Positive zero.
    Extended() = default;

    // The value of a decimal text of digits with at most one "." among them
    // ("12", "0.5", ".5", "5."; no sign, no exponent), correctly rounded. A
    // text without digits is 0. Returns nullopt for a value beyond the
    // extended range, or a text of another form. Linear in the text's length.
    static std::optional<Extended> FromDecimal(std::string_view text);

    // The nearest double, ties to even; an infinity when the value is beyond
    // the double range (about 1.8e308), a subnormal or zero when it is below.
    double ToDouble() const;

    bool IsZero() const { return kind_ == Kind::kZero; }
    // Below zero: -0 is not, and neither is a NaN.
    bool IsNegative() const { return negative_ && kind_ != Kind::kZero && kind_ != Kind::kNaN; }
    bool IsInfinite() const { return kind_ == Kind::kInfinite; }
    // True for 0 and every finite value without a fraction.
    bool IsInteger() const;

    // Correctly rounded arithmetic (see above): a / 0 is an infinity of the
    // quotient's sign for a not 0, 0 / 0 is a NaN.
    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);

    // The real power base^exponent, correctly rounded, for any exponent:
    // x^0 is 1 (also 0^0); 0^negative is an infinity; a negative base with
    // a fractional exponent gives a NaN.
    friend Extended Pow(const Extended& base, const Extended& exponent);

    // Bit for bit: same kind, sign, exponent and significand (so -0 != +0).
    friend bool operator==(const Extended& a, const Extended& b) = default;

private:
    friend class ExtendedAccess;

    enum class Kind : std::uint8_t { kZero, kFinite, kInfinite, kNaN };

    // For finite values: |value| = significand_ * 2^(exponent_ - 64), with
    // the top bit of significand_ set (subnormals are written the same way,
    // their low bits zero). Unused for the other kinds.
    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = 0;
    Kind kind_ = Kind::kZero;
    bool negative_ = false;
};

}  // namespace calc
