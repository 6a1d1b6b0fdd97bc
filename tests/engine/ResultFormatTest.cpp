/*
 * Checks how calc::FormatResult writes a double: at most 15 significant digits, no trailing zeros,
 * and plain or E notation depending on size. The tables go through ExpectTexts with one separator
 * for the whole table, and the texts must match exactly.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/ResultFormat.h"

namespace {

struct Case {
    int line;
    double value;
    const char* text;
};

// Takes a half-open range, so tables of different lengths can share it; `end` is not read.
void ExpectTexts(const Case* begin, const Case* end, const std::string& separator) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->line);
        EXPECT_EQ(calc::FormatResult(c->value, separator), c->text);
    }
}

// Trailing zeros go after rounding: the square root of 2 rounds to 1.41421356237310 and shows 14
// digits. The notation is chosen after rounding too, so 999999999999999.5 rounds up to 10^15 and
// shows as 1E15.
TEST(FormatResult, FifteenSignificantDigits) {
    const Case cases[] = {
        {__LINE__, 7, "7"},
        {__LINE__, 1.0 / 3, "0.333333333333333"},
        {__LINE__, 2.0 / 3, "0.666666666666667"},
        {__LINE__, 0.1 + 0.2, "0.3"},
        {__LINE__, -2.5, "-2.5"},
        {__LINE__, 1000, "1000"},
        {__LINE__, 123456789012345, "123456789012345"},
        {__LINE__, 999999999999999, "999999999999999"},
        {__LINE__, 0.1, "0.1"},
        {__LINE__, std::sqrt(2.0), "1.4142135623731"},
        {__LINE__, 2 * std::sqrt(2.0), "2.82842712474619"},
        // 16th digit half up after exact rounding to 18 digits: the value is
        // 1.23456789012390499848..., which one rounding would shorten to ...390.
        {__LINE__, 1.234567890123905, "1.23456789012391"},
        {__LINE__, 0.1234567890123449, "0.123456789012345"},
        {__LINE__, 99999999999999.99, "100000000000000"},
        {__LINE__, 999999999999999.5, "1E15"},
    };
    ExpectTexts(std::begin(cases), std::end(cases), ".");
}

// Plain notation covers rounded sizes from 0.0001 up to 999999999999999; 0.00001 and 1e15 are the
// first on either side to use E. 5e-324 shows as 4.94065645841247E-324, the value of the smallest
// subnormal double, which that literal becomes.
TEST(FormatResult, FixedOrScientific) {
    const Case cases[] = {
        {__LINE__, 1e15, "1E15"},
        {__LINE__, 1234567890123456, "1.23456789012346E15"},
        {__LINE__, 18446744073709551616.0, "1.84467440737096E19"},
        {__LINE__, -1e20, "-1E20"},
        {__LINE__, 0.001, "0.001"},
        {__LINE__, 0.0001, "0.0001"},
        {__LINE__, 0.000123, "0.000123"},
        {__LINE__, 0.00001, "1E-5"},
        {__LINE__, 0.0000015, "1.5E-6"},
        {__LINE__, -0.0000015, "-1.5E-6"},
        {__LINE__, DBL_MAX, "1.79769313486232E308"},
        {__LINE__, DBL_MIN, "2.2250738585072E-308"},
        {__LINE__, 5e-324, "4.94065645841247E-324"},
    };
    ExpectTexts(std::begin(cases), std::end(cases), ".");
}

TEST(FormatResult, ZeroOfEitherSign) {
    EXPECT_EQ(calc::FormatResult(0.0, "."), "0");
    // Negative zero has its sign bit set, yet must not show as "-0".
    EXPECT_EQ(calc::FormatResult(-0.0, "."), "0");
}

// The separator is used in both notations and left out when no fraction follows.
TEST(FormatResult, WritesTheGivenSeparator) {
    const Case cases[] = {
        {__LINE__, 2.5, "2,5"},
        {__LINE__, 0.0001, "0,0001"},
        {__LINE__, 0.0000015, "1,5E-6"},
        {__LINE__, 1000, "1000"},
    };
    ExpectTexts(std::begin(cases), std::end(cases), ",");
}

}  // namespace
