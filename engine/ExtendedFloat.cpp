#include "engine/ExtendedFloat.h"

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <string>

namespace calc {

// MPFR does the arithmetic. Its numbers are 0.1xxx * 2^e; at 64 bits of
// precision, with the exponent range below and a subnormalize for results
// below the normal range, it rounds exactly as the x87 format does.
static_assert(GMP_NUMB_BITS == 64, "one GMP limb holds the 64-bit significand");

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// The largest finite value is just below 2^16384; an MPFR exponent e covers
// [2^(e-1), 2^e), so e is at most 16384.
constexpr mpfr_exp_t kMaxExponent = 16384;
// The smallest subnormal, 2^-16445, is 0.1 * 2^-16444.
constexpr mpfr_exp_t kMinExponent = -16444;
// The smallest normal value, 2^-16382, is 0.1 * 2^-16381.
constexpr mpfr_exp_t kMinNormalExponent = -16381;

// MPFR's exponent range is per thread; switch it to the x87 one while a
// result is brought into it, and put back what was there.
class X87Range {
public:
    X87Range() : min_(mpfr_get_emin()), max_(mpfr_get_emax()) {
        mpfr_set_emin(kMinExponent);
        mpfr_set_emax(kMaxExponent);
    }
    ~X87Range() {
        mpfr_set_emin(min_);
        mpfr_set_emax(max_);
    }
    X87Range(const X87Range&) = delete;
    X87Range& operator=(const X87Range&) = delete;

private:
    mpfr_exp_t min_;
    mpfr_exp_t max_;
};

}  // namespace

// Moves values between Extended and MPFR numbers whose one limb lives on the
// stack (MPFR's custom interface), so no operation allocates.
class ExtendedAccess {
public:
    // An MPFR number holding `value`; valid while this object lives.
    class Number {
    public:
        explicit Number(const Extended& value = Extended()) : limb_(value.significand_) {
            mpfr_custom_init(&limb_, kPrecision);
            mpfr_custom_init_set(number_, KindOf(value), value.exponent_, kPrecision, &limb_);
        }
        Number(const Number&) = delete;
        Number& operator=(const Number&) = delete;

        mpfr_ptr get() { return number_; }
        mpfr_srcptr get() const { return number_; }

    private:
        mp_limb_t limb_;
        mpfr_t number_;
    };

    static Extended ToExtended(const Number& number) {
        mpfr_srcptr x = number.get();
        Extended value;
        value.negative_ = mpfr_signbit(x) != 0;
        if (mpfr_nan_p(x)) {
            value.kind_ = Extended::Kind::kNaN;
            value.negative_ = false;
        } else if (mpfr_inf_p(x)) {
            value.kind_ = Extended::Kind::kInfinite;
        } else if (mpfr_zero_p(x)) {
            value.kind_ = Extended::Kind::kZero;
        } else {
            value.kind_ = Extended::Kind::kFinite;
            value.exponent_ = static_cast<std::int32_t>(mpfr_get_exp(x));
            value.significand_ = *static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
        }
        return value;
    }

    // Runs `operation(result)`, which returns MPFR's ternary value, then
    // brings the result into the x87 range: an infinity above it, a
    // subnormal or zero below its normal values. The operation itself runs in
    // MPFR's wide default range, where it is rounded once to 64 bits; the
    // ternary value lets the second step round as if there had been only one
    // (MPFR's power is also several times faster there).
    template <typename Operation>
    static Extended Rounded(Operation operation) {
        Number result;
        const int ternary = operation(result.get());
        if (!AlreadyInFormat(result.get())) {
            const X87Range range;
            mpfr_subnormalize(result.get(), mpfr_check_range(result.get(), ternary, MPFR_RNDN),
                              MPFR_RNDN);
        }
        return ToExtended(result);
    }

    // `n` exactly: 64 bits hold every such integer.
    static Extended FromInteger(std::uint64_t n) {
        Extended value;
        if (n == 0) return value;
        const int shift = std::countl_zero(n);
        value.kind_ = Extended::Kind::kFinite;
        value.significand_ = n << shift;
        value.exponent_ = 64 - shift;
        return value;
    }

private:
    // Zero, an infinity, a NaN, or a number in the range of x87's normal
    // values: nothing left to do.
    static bool AlreadyInFormat(mpfr_srcptr x) {
        if (!mpfr_regular_p(x)) return true;
        const mpfr_exp_t exponent = mpfr_get_exp(x);
        return exponent >= kMinNormalExponent && exponent <= kMaxExponent;
    }

    static int KindOf(const Extended& value) {
        int kind = MPFR_ZERO_KIND;
        switch (value.kind_) {
            case Extended::Kind::kZero: kind = MPFR_ZERO_KIND; break;
            case Extended::Kind::kFinite: kind = MPFR_REGULAR_KIND; break;
            case Extended::Kind::kInfinite: kind = MPFR_INF_KIND; break;
            case Extended::Kind::kNaN: return MPFR_NAN_KIND;
        }
        return value.negative_ ? -kind : kind;
    }
};

namespace {

using Access = ExtendedAccess;
using Number = ExtendedAccess::Number;

// The digits of a decimal text read as one integer, with the number of them
// after the point: the text's value is digits * 10^-fractionDigits.
struct DecimalDigits {
    bool wellFormed = true;
    bool anyDigit = false;
    std::size_t fractionDigits = 0;
    // The integer, while it fits 64 bits; `fits` is false once it does not.
    std::uint64_t integer = 0;
    bool fits = true;
};

DecimalDigits ReadDigits(std::string_view text) {
    DecimalDigits d;
    bool seenPoint = false;
    for (const char c : text) {
        if (c == '.') {
            if (seenPoint) d.wellFormed = false;
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') {
            d.wellFormed = false;
            continue;
        }
        d.anyDigit = true;
        if (seenPoint) ++d.fractionDigits;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (d.integer > (UINT64_MAX - digit) / 10) d.fits = false;
        if (d.fits) d.integer = d.integer * 10 + digit;
    }
    return d;
}

// 10^19 is the largest power of ten below 2^64.
constexpr std::size_t kExactPowersOfTen = 19;

std::uint64_t PowerOfTen(std::size_t n) {
    std::uint64_t power = 1;
    while (n-- > 0) power *= 10;
    return power;
}

// Every value halfway between two neighbouring extended values has at most
// 11,515 significant decimal digits (for the smallest, 2^-16446 * 65-bit
// integer, 16446 * log10(5) + 20 of them), so digits past the 12,000th decide
// only whether the text lies above such a value or on it: one nonzero digit
// stands for them all. That keeps the conversion linear in the text's
// length, however it ends.
constexpr std::size_t kDecidingDigits = 12000;

// The general case: MPFR reads the digits as one integer with a decimal
// exponent and no point, so the C library's locale cannot come into it.
Extended ReadAllDigits(std::string_view text, std::size_t fractionDigits) {
    std::string digits;
    digits.reserve(std::min(text.size(), kDecidingDigits + 1));
    // The decimal exponent of the last digit kept, as a count of digits.
    auto exponent = -static_cast<long long>(fractionDigits);
    bool sticky = false;
    for (const char c : text) {
        if (c == '.' || (c == '0' && digits.empty())) continue;
        if (digits.size() < kDecidingDigits) {
            digits += c;
        } else {
            ++exponent;
            sticky = sticky || c != '0';
        }
    }
    if (digits.empty()) return Extended();
    if (sticky) {
        digits += '1';
        --exponent;
    }
    const std::string scaled = digits + "e" + std::to_string(exponent);
    return Access::Rounded([&](mpfr_ptr result) {
        return mpfr_strtofr(result, scaled.c_str(), nullptr, 10, MPFR_RNDN);
    });
}

}  // namespace

std::optional<Extended> Extended::FromDecimal(std::string_view text) {
    const DecimalDigits d = ReadDigits(text);
    if (!d.wellFormed) return std::nullopt;
    if (!d.anyDigit) return Extended();
    // The common short number: an integer and a power of ten both exact in
    // 64 bits, so one correctly rounded division gives the value.
    if (d.fits && d.fractionDigits <= kExactPowersOfTen) {
        const Extended integer = Access::FromInteger(d.integer);
        if (d.fractionDigits == 0) return integer;
        return integer / Access::FromInteger(PowerOfTen(d.fractionDigits));
    }
    const Extended value = ReadAllDigits(text, d.fractionDigits);
    if (value.IsInfinite()) return std::nullopt;
    return value;
}

double Extended::ToDouble() const {
    const Number number(*this);
    return mpfr_get_d(number.get(), MPFR_RNDN);
}

bool Extended::IsInteger() const {
    const Number number(*this);
    return mpfr_integer_p(number.get()) != 0;
}

Extended operator+(const Extended& a, const Extended& b) {
    const Number x(a), y(b);
    return Access::Rounded(
        [&](mpfr_ptr result) { return mpfr_add(result, x.get(), y.get(), MPFR_RNDN); });
}

Extended operator-(const Extended& a, const Extended& b) {
    const Number x(a), y(b);
    return Access::Rounded(
        [&](mpfr_ptr result) { return mpfr_sub(result, x.get(), y.get(), MPFR_RNDN); });
}

Extended operator*(const Extended& a, const Extended& b) {
    const Number x(a), y(b);
    return Access::Rounded(
        [&](mpfr_ptr result) { return mpfr_mul(result, x.get(), y.get(), MPFR_RNDN); });
}

Extended operator/(const Extended& a, const Extended& b) {
    const Number x(a), y(b);
    return Access::Rounded(
        [&](mpfr_ptr result) { return mpfr_div(result, x.get(), y.get(), MPFR_RNDN); });
}

Extended Pow(const Extended& base, const Extended& exponent) {
    const Number x(base), y(exponent);
    return Access::Rounded(
        [&](mpfr_ptr result) { return mpfr_pow(result, x.get(), y.get(), MPFR_RNDN); });
}

}  // namespace calc
