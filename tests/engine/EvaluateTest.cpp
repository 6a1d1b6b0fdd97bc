/*
 * Evaluates postfix texts and checks the resulting double or the exact error message. A postfix
 * text is a run of numbers and operators ended by commas, in which empty pieces between commas are
 * skipped. Each test fills a table and hands it to ExpectValues or ExpectErrors. Many rows sit at
 * the edge of a number format, because the arithmetic runs in extended precision and the result is
 * rounded to double only at the end.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "ExpectError.h"
#include "engine/Evaluate.h"
#include "engine/EvaluationError.h"

namespace {

// Postfix text and the double it must give.
struct ValueCase {
    int line;
    const char* postfix;
    double value;
};

// Postfix text and the whole message of the EvaluationError it must raise.
struct ErrorCase {
    int line;
    const char* postfix;
    const char* message;
};

// Takes a pointer range so that tables of different lengths share one loop.
void ExpectValues(const ValueCase* begin, const ValueCase* end) {
    for (const ValueCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->line);
        // Compares for exact equality, with no tolerance, so an extra rounding step in the
        // evaluation would fail here.
        EXPECT_EQ(calc::EvaluatePostfix(c->postfix), c->value) << c->postfix;
    }
}

void ExpectErrors(const ErrorCase* begin, const ErrorCase* end) {
    for (const ErrorCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->line);
        SCOPED_TRACE(c->postfix);
        // The message is compared in full, so rewording an error in the engine breaks these rows.
        EXPECT_THROW_MSG(calc::EvaluatePostfix(c->postfix), calc::EvaluationError, c->message);
    }
}

constexpr char kDivByZero[] = "Floating point division by zero";
constexpr char kInvalid[] = "Invalid floating point operation";
constexpr char kOverflow[] = "Floating point overflow";

TEST(EvaluatePostfix, Arithmetic) {
    const ValueCase cases[] = {
        {__LINE__, "1,2,+,", 3},
        {__LINE__, "1,2,3,*,,+,", 7},
        {__LINE__, "1,2,+,,3,*,", 9},
        {__LINE__, "8,2,-,", 6},
        {__LINE__, "8,2,/,", 4},
        {__LINE__, ",0,1,-,5,*,", -5},
        {__LINE__, "8,2,2,^,/,2,/,", 1},
        {__LINE__, "8,2,2,^,/,2,*,", 4},
        {__LINE__, "2,3,2,^,*,4,*,", 72},
        {__LINE__, "2,3,^,2,^,", 64},
        // Evaluation follows the text as written, whatever order produced it.
        {__LINE__, "8,2,2,^,2,/,,/,", 4},
        {__LINE__, "8,2,2,^,2,*,,/,", 1},
        {__LINE__, "5,07,+,", 12},
        {__LINE__, "5,", 5},
        {__LINE__, "5,0", 5},
        {__LINE__, "5,.5", 5},
        {__LINE__, "1,2,+,9,", 3},
        {__LINE__, "0.1,0.2,+,", 0.3},
        // 2^63 + 1 needs 64 significand bits: exact in extended, lost in double.
        {__LINE__, "9223372036854775808,1,+,9223372036854775808,-,", 1},
        {__LINE__, "1,3,/,3,*,", 1},
        {__LINE__, "10,0,5000,-,^,", 0},
        {__LINE__, "1,10,4930,^,/,", 0},
    };
    ExpectValues(std::begin(cases), std::end(cases));
}

TEST(EvaluatePostfix, LoneNumberIsItsOwnValue) {
    // The postfix text of a lone number has no closing comma, yet it is the value.
    const ValueCase cases[] = {
        {__LINE__, "5", 5},
        {__LINE__, "0", 0},
        {__LINE__, "1.25", 1.25},
    };
    ExpectValues(std::begin(cases), std::end(cases));
}

// Negative numbers are made by subtraction, so "0,2,-,3,^," is (-2)^3 = -8 and "2,0,1,-,,^," is
// 2^-1 = 0.5. Doubling sqrt(2.0) is exact, which makes it a fair expected value for 2^1.5.
TEST(EvaluatePostfix, PowerIsTheRealPower) {
    // a^b is the real power in extended precision, also for fractional and
    // negative exponents, at a cost that does not grow with the exponent.
    const ValueCase cases[] = {
        {__LINE__, "2,0,^,", 1},
        {__LINE__, "2,0,1,-,,^,", 0.5},
        {__LINE__, "2,0.5,^,", std::sqrt(2.0)},
        {__LINE__, "2,1.5,^,", 2 * std::sqrt(2.0)},
        {__LINE__, "1.5,2,^,", 2.25},
        {__LINE__, "0,0,^,", 1},
        {__LINE__, "0,5,^,", 0},
        {__LINE__, "2,64,^,", 18446744073709551616.0},
        {__LINE__, "0,2,-,3,^,", -8},
        {__LINE__, "0,2,-,2,^,", 4},
        {__LINE__, "1,2147483647,^,", 1},
    };
    ExpectValues(std::begin(cases), std::end(cases));
}

// Overflow is raised at two limits. 10^4932 still fits the extended format but twice that does
// not, while 2*10^308 passes in extended and fails on becoming a double, whose largest value is
// about 1.8*10^308. Zero over zero counts as invalid, not as a division by zero.
TEST(EvaluatePostfix, FloatingPointErrors) {
    const ErrorCase cases[] = {
        {__LINE__, "1,0,/,", kDivByZero},
        {__LINE__, "0,1,-,0,/,", kDivByZero},
        {__LINE__, "0,0,/,", kInvalid},
        {__LINE__, "0,0,1,-,^,", kDivByZero},
        {__LINE__, "0,8,-,0.5,^,", kInvalid},
        {__LINE__, "10,5000,^,", kOverflow},
        {__LINE__, "10,4000,^,10,4000,^,*,", kOverflow},
        {__LINE__, "10,4932,^,10,4932,^,+,", kOverflow},
        {__LINE__, "0,10,4932,^,-,10,4932,^,-,", kOverflow},
        {__LINE__, "10,4932,^,0.01,/,", kOverflow},
        // Fits the extended range but not a double.
        {__LINE__, "10,400,^,", kOverflow},
        {__LINE__, "2,1,/,10,308,^,*,", kOverflow},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
}

// The error names the operator that ran short: in "5,,3,*,,+," the product 5*3 succeeds and the
// "+" then finds only 15.
TEST(EvaluatePostfix, OperatorWithoutOperands) {
    // Entries like 5++3 or (*5) leave an operator with one value: an error,
    // never a read outside the stack.
    const ErrorCase cases[] = {
        {__LINE__, "5,,+,3,+,", "Operator + is missing an operand"},
        {__LINE__, ",5,*,", "Operator * is missing an operand"},
        {__LINE__, "5,,3,*,,+,", "Operator + is missing an operand"},
        {__LINE__, ",1,+,", "Operator + is missing an operand"},
        {__LINE__, "^,", "Operator ^ is missing an operand"},
        {__LINE__, "2,/,", "Operator / is missing an operand"},
        {__LINE__, "2,-,", "Operator - is missing an operand"},
        {__LINE__, ",,,", "Expression has no value"},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
}

TEST(EvaluatePostfix, NumbersAreReadWithAPointInAnyLocale) {
    // Numbers are always read with ".", correctly rounded, whatever the locale.
    const ValueCase cases[] = {
        {__LINE__, ".,", 0},          {__LINE__, ".5,", 0.5},  {__LINE__, "5.,", 5},
        {__LINE__, "007.250,", 7.25}, {__LINE__, "0.1,", 0.1},
    };
    ExpectValues(std::begin(cases), std::end(cases));
    // 17 digits and 292 zeros make a 309-digit number, 1.7976931348623157*10^308, which must read
    // as the largest double.
    EXPECT_EQ(calc::EvaluatePostfix("17976931348623157" + std::string(292, '0') + ","), DBL_MAX);

    // 10^5000 is beyond even the extended range. Written out as digits it is reported as an
    // invalid number, whereas computing it with "^" is reported as overflow.
    const std::string huge = "1" + std::string(5000, '0');
    const ErrorCase errors[] = {
        {__LINE__, "1.5.3,", "'1.5.3' is not a valid floating point value"},
        {__LINE__, "1..,", "'1..' is not a valid floating point value"},
        {__LINE__, "2,1.5.3", "'1.5.3' is not a valid floating point value"},
    };
    // The last row shows that a final number without its comma is still read and checked, though
    // it would not change the value.
    ExpectErrors(std::begin(errors), std::end(errors));
    EXPECT_THROW_MSG(calc::EvaluatePostfix(huge + ","), calc::EvaluationError,
                     "'" + huge + "' is not a valid floating point value");
}

}  // namespace
