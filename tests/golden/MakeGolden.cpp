// Writes the golden table of "=": entries, their postfix texts, and the
// double and result text each must give (or the error it must raise), to
// standard output. With --check FILE it compares FILE with what it would
// write instead.
//
// Nothing here comes from the engine's conversion or arithmetic, which the
// table checks (the engine's entry rules and "="'s completeness check only
// say which entries can be typed and calculated). The value of an entry is
// worked out from the entry itself, by a parser of the conversion's order of
// operations; the postfix text is written by a writer of the conversion's
// rules of its own, and evaluated too: both must agree, or the generator
// stops. Every operation is done by MPFR at several hundred bits (more when
// needed), and the result rounded once to the 80-bit format by integer
// rounding of our own (ties to even, gradual underflow); the final value is
// rounded to a double the same way, and the result text is written by the
// rules of the result format, from MPFR's exact decimal digits.
//
// Rows: entry, postfix text, the double's bits in hex (or "error"), and the
// result text (or the error's message), separated by tabs.
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Entry.h"
#include "engine/EqualsCommand.h"

namespace {

// A value held at high precision; MPFR's exponent range is set wide in main.
class Big {
public:
    explicit Big(mpfr_prec_t precision) { mpfr_init2(x_, precision); }
    Big(const Big& other) : Big(mpfr_get_prec(other.x_)) { mpfr_set(x_, other.x_, MPFR_RNDN); }
    Big& operator=(const Big& other) {
        mpfr_set_prec(x_, mpfr_get_prec(other.x_));
        mpfr_set(x_, other.x_, MPFR_RNDN);
        return *this;
    }
    ~Big() { mpfr_clear(x_); }
    mpfr_ptr get() { return x_; }
    mpfr_srcptr get() const { return x_; }

private:
    mpfr_t x_;
};

struct Format {
    mpfr_prec_t precision;
    mpfr_exp_t smallestUlp;  // the subnormals' step: 2^smallestUlp
    mpfr_exp_t overflowAt;   // values from 2^overflowAt up are too large
};
constexpr Format kExtended = {64, -16445, 16384};
constexpr Format kDouble = {53, -1074, 1024};

enum class Rounding { kDone, kOverflow, kNeedsMorePrecision };

// Rounds `x` (the correctly rounded result of a computation at high
// precision, `exact` telling whether no rounding happened) to `format`:
// scaled so that the format's last place is 1, rounded to an integer with
// ties to even, scaled back. An inexact x that lies on a midpoint of the
// format could be on either side of it, so the caller tries again with more
// bits.
Rounding RoundTo(const Format& format, Big& x, bool exact) {
    if (mpfr_zero_p(x.get())) return Rounding::kDone;
    if (mpfr_inf_p(x.get())) return Rounding::kOverflow;
    const mpfr_exp_t ulp =
        std::max<mpfr_exp_t>(mpfr_get_exp(x.get()) - format.precision, format.smallestUlp);
    Big scaled = x;
    mpfr_mul_2si(scaled.get(), scaled.get(), -ulp, MPFR_RNDN);
    Big fraction = scaled;
    mpfr_frac(fraction.get(), scaled.get(), MPFR_RNDN);
    if (!exact && mpfr_cmp_d(fraction.get(), 0.5) == 0) return Rounding::kNeedsMorePrecision;
    if (!exact && mpfr_cmp_d(fraction.get(), -0.5) == 0) return Rounding::kNeedsMorePrecision;
    mpfr_rint(x.get(), scaled.get(), MPFR_RNDN);
    mpfr_mul_2si(x.get(), x.get(), ulp, MPFR_RNDN);
    if (!mpfr_zero_p(x.get()) && mpfr_get_exp(x.get()) > format.overflowAt) {
        return Rounding::kOverflow;
    }
    return Rounding::kDone;
}

// `compute(result)` at growing precision until it rounds unambiguously to
// the extended format; returns nothing on overflow.
template <typename Compute>
std::optional<Big> Extended(Compute compute) {
    for (mpfr_prec_t precision = 512;; precision *= 4) {
        Big x(precision);
        const bool exact = compute(x.get()) == 0;
        switch (RoundTo(kExtended, x, exact)) {
            case Rounding::kDone: return x;
            case Rounding::kOverflow: return std::nullopt;
            case Rounding::kNeedsMorePrecision: break;
        }
    }
}

class Failure {
public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

const char kDivisionByZero[] = "Floating point division by zero";
const char kInvalid[] = "Invalid floating point operation";
const char kOverflow[] = "Floating point overflow";

Big Finite(std::optional<Big> value) {
    if (!value) throw Failure(kOverflow);
    return *value;
}

Big Number(const std::string& text) {
    const Failure notANumber("'" + text + "' is not a valid floating point value");
    std::string digits;
    std::size_t points = 0, fraction = 0;
    for (const char c : text) {
        if (c == '.') {
            ++points;
        } else {
            digits += c;
            if (points > 0) ++fraction;
        }
    }
    if (points > 1) throw notANumber;
    if (digits.empty()) digits = "0";
    const std::string scaled = digits + "e-" + std::to_string(fraction);
    const std::optional<Big> value = Extended(
        [&](mpfr_ptr x) { return mpfr_strtofr(x, scaled.c_str(), nullptr, 10, MPFR_RNDN); });
    if (!value) throw notANumber;
    return *value;
}

Big Apply(char op, const Big& a, const Big& b) {
    const mpfr_srcptr x = a.get(), y = b.get();
    switch (op) {
        case '+': return Finite(Extended([&](mpfr_ptr r) { return mpfr_add(r, x, y, MPFR_RNDN); }));
        case '-': return Finite(Extended([&](mpfr_ptr r) { return mpfr_sub(r, x, y, MPFR_RNDN); }));
        case '*': return Finite(Extended([&](mpfr_ptr r) { return mpfr_mul(r, x, y, MPFR_RNDN); }));
        case '/':
            if (mpfr_zero_p(y)) throw Failure(mpfr_zero_p(x) ? kInvalid : kDivisionByZero);
            return Finite(Extended([&](mpfr_ptr r) { return mpfr_div(r, x, y, MPFR_RNDN); }));
        default:
            if (mpfr_zero_p(x) && mpfr_sgn(y) < 0) throw Failure(kDivisionByZero);
            if (mpfr_sgn(x) < 0 && !mpfr_integer_p(y)) throw Failure(kInvalid);
            return Finite(Extended([&](mpfr_ptr r) { return mpfr_pow(r, x, y, MPFR_RNDN); }));
    }
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

Failure MissingOperand(char op) {
    return Failure(std::string("Operator ") + op + " is missing an operand");
}

// The postfix text's extended value: numbers are pushed at their closing
// "," (and at the end of the text), operators take the two topmost values,
// the result is the bottom one.
Big EvaluateExtended(const std::string& postfix) {
    std::vector<Big> stack;
    std::string number;
    const auto push = [&] {
        stack.push_back(Number(number));
        number.clear();
    };
    for (std::size_t i = 0; i < postfix.size(); ++i) {
        const char c = postfix[i];
        if (IsNumberChar(c)) {
            number += c;
        } else if (c == ',') {
            if (i > 0 && IsNumberChar(postfix[i - 1])) push();
        } else if (IsOperator(c)) {
            if (stack.size() < 2) throw MissingOperand(c);
            const Big b = stack.back();
            stack.pop_back();
            stack.back() = Apply(c, stack.back(), b);
        }
    }
    if (!number.empty()) push();
    if (stack.empty()) throw Failure("Expression has no value");
    return stack.front();
}

// The entry's extended value, worked out from the entry, not from a postfix
// text, in the usual order of operations: "^" binds tighter than "*" and "/",
// and those tighter than "+" and "-"; each of them, "^" too, groups left to
// right (2^3^2 is 64, 8/2^2/2 is 1); a leading minus (first, or after "(")
// multiplies its term by -1, as a factor before the term's first one (-2^2
// is -4). Values go on a stack in the order the postfix text would store
// them, so that an operator missing an operand (5++3, (*5)) fails as the
// postfix text's evaluation does.
class InfixValue {
public:
    explicit InfixValue(const std::string& entry) : entry_(entry) {}

    Big Evaluate() {
        Sum();
        if (at_ != entry_.size()) Unhandled();
        if (stack_.empty()) throw Failure("Expression has no value");
        return stack_.front();
    }

private:
    char Peek() const { return at_ < entry_.size() ? entry_[at_] : '\0'; }
    char Next() { return entry_[at_++]; }

    [[noreturn]] void Unhandled() const {
        std::cerr << "the generator cannot evaluate " << entry_ << " (at " << at_ << ")\n";
        std::exit(2);
    }

    void Apply(char op) {
        if (stack_.size() < 2) throw MissingOperand(op);
        const Big b = stack_.back();
        stack_.pop_back();
        stack_.back() = ::Apply(op, stack_.back(), b);
    }

    void Sum() {
        Term(/*leadingMinus=*/Peek() == '-');
        while (Peek() == '+' || Peek() == '-') {
            const char op = Next();
            Term(false);
            Apply(op);
        }
    }

    void Term(bool leadingMinus) {
        if (leadingMinus) {
            Next();
            Big minusOne(64);
            mpfr_set_si(minusOne.get(), -1, MPFR_RNDN);
            stack_.push_back(minusOne);
            Power();
            Apply('*');
        } else {
            Power();
        }
        while (Peek() == '*' || Peek() == '/') {
            const char op = Next();
            Power();
            Apply(op);
        }
    }

    void Power() {
        Operand();
        while (Peek() == '^') {
            Next();
            Operand();
            Apply('^');
        }
    }

    // A number or a parenthesised sum; nothing, where an operator follows an
    // operator or "(".
    void Operand() {
        if (Peek() == '(') {
            Next();
            Sum();
            if (Peek() != ')') Unhandled();
            Next();
            return;
        }
        std::string number;
        while (IsNumberChar(Peek())) number += Next();
        if (number.empty()) return;
        if (Peek() == '(') Unhandled();
        // (An entry that is one number alone has no "," to close it in its
        // postfix text; "=" shows that number all the same.)
        stack_.push_back(Number(number));
    }

    const std::string& entry_;
    std::size_t at_ = 0;
    std::vector<Big> stack_;
};

// The postfix text of `entry`, written by the conversion's rules: one pass,
// one operator stack ("*" and "/" take off every "*", "/" and "^" down to
// "(", "^" only a "^", "+" and "-" everything down to "("), the commas where
// the rules write them.
std::string PostfixText(const std::string& entry) {
    const std::string text = entry + "=";
    std::string out, stack;
    const auto popOne = [&] {
        out += stack.back();
        out += ',';
        stack.pop_back();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsNumberChar(c)) {
            out += c;
        } else if (c == '(') {
            stack += '(';
        } else if (c == ')') {
            out += ',';
            while (!stack.empty() && stack.back() != '(') popOne();
            if (!stack.empty()) stack.pop_back();
        } else if (c == '*' || c == '/') {
            out += ',';
            while (!stack.empty() &&
                   (stack.back() == '*' || stack.back() == '/' || stack.back() == '^')) {
                popOne();
            }
            stack += c;
        } else if (c == '^') {
            out += ',';
            if (!stack.empty() && stack.back() == '^') {
                out += "^,";
            } else {
                stack += '^';
            }
        } else if (c == '+' || c == '-') {
            out += ',';
            if (c == '-' && (i == 0 || text[i - 1] == '(')) {
                out += "0,1,-,";
                stack += '*';
            } else {
                while (!stack.empty() && stack.back() != '(') popOne();
                stack += c;
            }
        } else if (c == '=') {
            while (!stack.empty()) {
                out += ',';
                popOne();
            }
        }
    }
    return out;
}

// The extended value as a double.
double ToDouble(Big value) {
    if (RoundTo(kDouble, value, true) == Rounding::kOverflow) throw Failure(kOverflow);
    return mpfr_get_d(value.get(), MPFR_RNDN);  // exact: it is a double now
}

// The result text: the double's exact value rounded to 18 significant
// digits (ties to even), then to 15 with the 16th digit rounding half up.
std::string ResultText(double value) {
    if (value == 0) return "0";
    Big exact(64);
    mpfr_set_d(exact.get(), std::fabs(value), MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char* raw = mpfr_get_str(nullptr, &exponent, 10, 18, exact.get(), MPFR_RNDN);
    std::string digits(raw);
    mpfr_free_str(raw);
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int i = 14;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
            digits[static_cast<std::size_t>(i)] = '0';
        }
        if (i < 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = value < 0 ? "-" : "";
    const long e = exponent;
    const auto size = static_cast<long>(digits.size());
    if (e >= -3 && e <= 15) {
        if (e <= 0) return text + "0." + std::string(static_cast<std::size_t>(-e), '0') + digits;
        if (size <= e) return text + digits + std::string(static_cast<std::size_t>(e - size), '0');
        return text + digits.substr(0, static_cast<std::size_t>(e)) + "." +
               digits.substr(static_cast<std::size_t>(e));
    }
    text += digits.substr(0, 1);
    if (size > 1) text += "." + digits.substr(1);
    return text + "E" + std::to_string(e - 1);
}

// The entry as the entry rules type it, or nothing when they would refuse
// part of it or "=" would not calculate it.
bool Typeable(const std::string& entry) {
    const calc::Entry typed = calc::TypedFromStart(entry);
    return typed.text == entry && calc::IsCompleteEntry(typed.text, typed.counters);
}

// The table's last two fields for the value `evaluate()` gives: the
// double's bits and its result text, or "error" and the message.
template <typename Evaluate>
std::string Outcome(Evaluate evaluate) {
    try {
        const double value = ToDouble(evaluate());
        char bits[32];
        std::snprintf(bits, sizeof bits, "%016llx",
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
        return std::string(bits) + "\t" + ResultText(value);
    } catch (const Failure& failure) {
        return "error\t" + failure.message();
    }
}

// The entry's row. The value comes from the entry; the postfix text, which
// the table gives the engine's converter to match, must evaluate to it too.
std::string Row(const std::string& entry) {
    const std::string postfix = PostfixText(entry);
    const std::string outcome = Outcome([&] { return InfixValue(entry).Evaluate(); });
    const std::string ofPostfix = Outcome([&] { return EvaluateExtended(postfix); });
    if (outcome != ofPostfix) {
        std::cerr << "the entry and its postfix text disagree:\n  " << entry << "\t" << outcome
                  << "\n  " << postfix << "\t" << ofPostfix << "\n";
        std::exit(3);
    }
    return entry + "\t" + postfix + "\t" + outcome + "\n";
}

std::string Repeat(const std::string& term, const std::string& op, int count) {
    std::string text = term;
    for (int i = 1; i < count; ++i) text += op + term;
    return text;
}

// Chosen by hand: the power cases that platforms' powl get wrong, the ends
// of the extended and double ranges, subnormals of both, ties in every
// rounding, long numbers and long sums, and each error.
// The exact decimal text of 2^-16446, half the smallest subnormal: 11,496
// significant digits after 4,950 zeros.
std::string HalfTheSmallestSubnormal() {
    Big half(8);
    mpfr_set_ui_2exp(half.get(), 1, -16446, MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char* raw = mpfr_get_str(nullptr, &exponent, 10, 12000, half.get(), MPFR_RNDN);
    std::string digits(raw);
    mpfr_free_str(raw);
    digits.erase(digits.find_last_not_of('0') + 1);
    return "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
}

std::vector<std::string> HardCases() {
    const std::string largest = "(2-1/2^63)*2^16383";
    // Ties decided by a digit past the 12,000th significant one.
    const std::string tie = "18446744073709551617." + std::string(13000, '0');
    const std::string half = HalfTheSmallestSubnormal();
    const std::string toOne = "*2^16000*2^445";
    const std::string smallest = "0.5^16445";
    std::vector<std::string> cases = {
        // Powers.
        "0.943992^9",
        "1.0000001^2147483647",
        "0.9999999^2147483647",
        "1.0000001^4294967296",
        "2^64",
        "2^0.5",
        "2^1.5",
        "2^(0-1)",
        "10^(0-3)",
        "1.5^2",
        "3^40",
        "3^41",
        "7^23",
        "1.1^1000",
        "0.5^0.5",
        "(0-2)^3",
        "(0-2)^64",
        "0^0",
        "2^0",
        "0^5",
        "1^2147483647",
        "(0-8)^(1/3)",
        "(-0)^0.5",
        "(-0)^3",
        "(-0)^(-1)",
        "-0",
        "(0-2)^0.5",
        "0^(0-1)",
        "10^4931",
        "10^4932",
        "10^(0-4951)",
        "2^16383",
        "2^16384",
        "0.5^16382",
        "0.5^16446",
        "0.5^16445*2^16000*2^445",
        "1.5^(0-1)",
        "9^0.5",
        "27^(1/3)",
        "1.0000001^(0-2147483647)",
        // The ends of the extended range.
        largest + "/2^16383",
        largest + "*2",
        "(2-1/2^64)*2^16383",
        largest + "/2^16000/2^383",
        largest + "-" + largest,
        // Beyond the extended range on the way, back in the double range after.
        "2^16383*2/2^16000/2^383",
        "10^4931*10/10^4931",
        "10^4932*1.18/10^4932",
        "10^4932*1.19/10^4932",
        "(2-1/2^64)*2^16383/2^16383",
        "(0.943992^9)-0.5952711356644774",
        smallest + "*2^16000*2^445",
        "0.75*" + smallest + "*2^16000*2^445",
        "1.5*" + smallest + "*2^16000*2^445",
        "2.5*" + smallest + "*2^16000*2^445",
        "0.5*" + smallest + "*2^16000*2^445",
        "(1+1/2^10)*0.5^16440*2^16000*2^440",
        "(1+1/2^60)*0.5^16440*2^16000*2^440",
        smallest + "/2",
        smallest + "/3*2^16000*2^445",
        "0.5^16382/3*2^16000*2^382",
        "1/10^4940*10^4940",
        // The ends of the double range.
        "2^1024",
        "2^1024-2^970",
        "2^1024-2^970-2^960",
        "2^1023*2-2^971",
        "0.5^1074",
        "0.5^1075",
        "0.5^1075*3",
        "0.5^1075*1.5",
        "0.5^1022",
        "0.5^1022-0.5^1074",
        "2^(0-1074)*0.5",
        "179769313486231570814527423731704356798070567525844996598917476803157260"
        "780028538760589558632766878171540458953514382464234321326889464182768467"
        "546703537516986049910576551282076245490090389328944075868508455133942304"
        "583236903222948165808559332123348274797826204144723168738177180919299881"
        "250404026184124858368",
        "10^308*1.7976931348623158",
        "10^308*1.7976931348623159",
        "10^309/10",
        "10^(0-323)*4.9",
        "10^(0-324)*2.4",
        "10^(0-324)*2.5",
        "10^(0-324)*2.6",
        // Ties and near-ties at the 15th digit of the result text.
        "0.1234567890123455",
        "0.1234567890123445",
        "1.000000000000005",
        "2.000000000000005",
        "999999999999999.5",
        "9999999999999995",
        "0.9999999999999995",
        "0.3333333333333335",
        "1000000000000000",
        "999999999999999",
        "123456789012345",
        "1234567890123456",
        "0.0001",
        "0.00001",
        "0.0000015",
        "0.00012345678901234567",
        "1/3",
        "2/3",
        "0.1+0.2",
        "1-0.9",
        "0.1*3",
        "100/7",
        // Number texts: leading zeros and points, more digits than any format.
        "18446744073709551617-18446744073709551616",
        "18446744073709551619-18446744073709551616",
        "18446744073709551621-18446744073709551616",
        "9223372036854775808+1-9223372036854775808",
        "0.1000000000000000055511151231257827",
        "0.1000000000000000055511151231257828",
        "3.14159265358979323846264338327950288419716939",
        "1" + std::string(4932, '0'),
        "1" + std::string(4931, '0') + "/10^4931",
        "0." + std::string(4950, '0') + "1*10^4951",
        "0." + std::string(5000, '0') + "1",
        tie + "-18446744073709551616",
        tie + "1-18446744073709551616",
        half + toOne,
        half + std::string(2000, '0') + "1" + toOne,
        half.substr(0, half.size() - 1) + "4" + std::string(2000, '9') + toOne,
        // Errors.
        "1/0",
        "0/0",
        "(0-1)/0",
        "10^4931*10",
        "10^4932+1",
        "-10^4932",
        "-(10^4932)",
        "10^400",
        "5++3",
        "(*5)",
        "1+2*3",
        "(1+2)*3",
        "-5",
        "-(2+3)",
        "8/2^2/2",
        "2^3^2",
        // Long sums.
        Repeat("0.1", "+", 1000),
        Repeat("1", "+", 5000),
        Repeat("0.3", "-", 700),
        Repeat("1.0000001", "*", 2000),
        Repeat("3", "/", 400),
        Repeat("1.01", "^", 3),
    };
    return cases;
}

// Random entries that the entry rules can type.
class Maker {
public:
    explicit Maker(std::uint32_t seed) : random_(seed) {}

    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

    // A decimal number of 1 to `maxDigits` digits with a point somewhere or
    // nowhere.
    std::string Decimal(int maxDigits) {
        const int count = Pick(1, maxDigits);
        std::string digits;
        for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + Pick(0, 9));
        const int point = Pick(-count, count);
        if (point > 0) digits.insert(static_cast<std::size_t>(point), ".");
        return digits;
    }

    // An expression of numbers and `operators`, with parentheses and
    // leading minuses.
    std::string Expression(const std::string& operators, int depth, int maxDigits) {
        std::string text = Operand(operators, depth, maxDigits);
        for (int terms = Pick(1, 5); terms > 0; --terms) {
            text += operators[static_cast<std::size_t>(
                Pick(0, static_cast<int>(operators.size()) - 1))];
            text += Operand(operators, depth, maxDigits);
        }
        return text;
    }

private:
    std::string Operand(const std::string& operators, int depth, int maxDigits) {
        if (depth < 2 && Pick(0, 4) == 0) {
            const std::string minus = Pick(0, 3) == 0 ? "-" : "";
            return "(" + minus + Expression(operators, depth + 1, maxDigits) + ")";
        }
        return Decimal(maxDigits);
    }

    std::mt19937 random_;
};

void AddRandom(std::vector<std::string>& entries, int count, std::uint32_t seed,
               const std::string& operators, int maxDigits) {
    Maker maker(seed);
    for (int made = 0; made < count;) {
        std::string entry = maker.Expression(operators, 0, maxDigits);
        if (maker.Pick(0, 5) == 0) entry = "-" + entry;
        if (!Typeable(entry)) continue;
        entries.push_back(entry);
        ++made;
    }
}

// Powers with small and fractional exponents, and bases that reach the
// ends of the ranges.
void AddRandomPowers(std::vector<std::string>& entries, int count, std::uint32_t seed) {
    Maker maker(seed);
    for (int made = 0; made < count;) {
        std::string entry;
        switch (maker.Pick(0, 3)) {
            case 0: entry = maker.Decimal(8) + "^" + std::to_string(maker.Pick(0, 40)); break;
            case 1: entry = maker.Decimal(6) + "^" + maker.Decimal(4); break;
            case 2:
                entry = maker.Decimal(3) + "^" + std::to_string(maker.Pick(300, 20000)) + "/" +
                        maker.Decimal(3) + "^" + std::to_string(maker.Pick(300, 20000));
                break;
            default: entry = maker.Expression("+-*/^", 0, 6); break;
        }
        if (!Typeable(entry)) continue;
        entries.push_back(entry);
        ++made;
    }
}

// The value of `entry` to 16 digits in fixed notation, when it is a number
// that notation writes in a short text.
std::optional<std::string> SixteenDigits(const std::string& entry) {
    try {
        const Big value = InfixValue(entry).Evaluate();
        if (!mpfr_regular_p(value.get())) return std::nullopt;
        mpfr_exp_t exponent = 0;
        char* raw = mpfr_get_str(nullptr, &exponent, 10, 16, value.get(), MPFR_RNDN);
        std::string digits(raw[0] == '-' ? raw + 1 : raw);
        mpfr_free_str(raw);
        if (exponent < -20 || exponent > 25) return std::nullopt;
        if (exponent <= 0)
            return "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
        const auto whole = static_cast<std::size_t>(exponent);
        if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
        return digits.substr(0, whole) + "." + digits.substr(whole);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// Rows that show every bit of an extended result: (entry) minus its value
// to 16 digits leaves the last 11 or so of its 64 bits, which the double of
// the result keeps, so a result one unit off in the last place shows.
void AddResiduals(std::vector<std::string>& entries, std::size_t from, std::size_t every) {
    const std::size_t end = entries.size();
    for (std::size_t i = from; i < end; i += every) {
        const std::optional<std::string> approximation = SixteenDigits(entries[i]);
        if (!approximation) continue;
        const Big value = InfixValue(entries[i]).Evaluate();
        const std::string residual =
            "(" + entries[i] + ")" + (mpfr_sgn(value.get()) > 0 ? "-" : "+") + *approximation;
        if (Typeable(residual)) entries.push_back(residual);
    }
}

std::string Table() {
    std::vector<std::string> entries = HardCases();
    const std::size_t randomFrom = entries.size();
    AddRandom(entries, 2000, 1, "+-*/", 20);
    AddRandom(entries, 500, 2, "+-*/", 40);
    const std::size_t powersFrom = entries.size();
    AddRandomPowers(entries, 1000, 3);
    AddResiduals(entries, randomFrom, 4);
    AddResiduals(entries, powersFrom, 2);
    std::ostringstream out;
    out << "# entry\tpostfix text\tdouble bits or error\tresult text or message\n";
    for (const std::string& entry : entries) {
        if (!Typeable(entry)) {
            std::cerr << "not typeable: " << entry << "\n";
            std::exit(2);
        }
        out << Row(entry);
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    const std::string table = Table();
    if (argc == 3 && std::string(argv[1]) == "--check") {
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream file;
        file << in.rdbuf();
        if (file.str() == table) return 0;
        std::cerr << argv[2] << " is not what this generator writes; regenerate it with\n  "
                  << argv[0] << " > " << argv[2] << "\n";
        return 1;
    }
    std::cout << table;
    return 0;
}
