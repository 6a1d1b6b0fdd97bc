/*
 * Fixes how a result text is turned into the text on display. RoundResultText gives a set number
 * of decimals, AtMostDecimalsText does the same rounding but drops the zeros at the end, and
 * GroupDigits puts separators into the whole part. All three work on decimal text, not on a
 * double, and hand back text that is no number of the given locale unchanged, such as an error
 * message. One test starts from an entry and goes through postfix text and result text to the
 * rounding.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/EqualsCommand.h"
#include "engine/ResultDisplay.h"

namespace {

// The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
// 2.67. On the text the dropped digit is a 5, which gives 2.68. Rows such as 2.5 to 3 also rule
// out rounding halves to even.
TEST(RoundResultText, HalfAwayFromZeroOnTheShownDigits) {
    struct Case {
        // The row's own __LINE__, so that a failure names the row and not just the shared check in
        // the loop.
        int line;
        const char* text;
        int decimals;
        // Part of the test for a number: "2.5" with "," as separator comes back as it is, even
        // with 0 decimals asked for.
        const char* separator;
        const char* rounded;
    };
    // The first dropped digit decides, after small numbers are written out. "-1.5E-6" is
    // -0.0000015: with 6 decimals the dropped 5 gives -0.000002, with 5 decimals the dropped 1
    // leaves only zeros and the sign goes too. A carry can lengthen the number, as 9.995 to 10.00,
    // but in E notation it raises the exponent instead: 9.999E20 becomes 1.00E21.
    const Case cases[] = {
        // The binary residue of close amounts subtracted.
        {__LINE__, "0.939999999999998", 2, ".", "0.94"},
        {__LINE__, "-0.939999999999998", 2, ".", "-0.94"},
        // Halves go away from zero, decided on the decimal text.
        {__LINE__, "2.675", 2, ".", "2.68"},
        {__LINE__, "-2.675", 2, ".", "-2.68"},
        {__LINE__, "2.665", 2, ".", "2.67"},
        {__LINE__, "0.5", 0, ".", "1"},
        {__LINE__, "-0.5", 0, ".", "-1"},
        {__LINE__, "1.5", 0, ".", "2"},
        {__LINE__, "2.5", 0, ".", "3"},
        {__LINE__, "2.4999", 0, ".", "2"},
        {__LINE__, "0.333333333333333", 2, ".", "0.33"},
        {__LINE__, "0.666666666666667", 2, ".", "0.67"},
        // Exactly N digits, padded.
        {__LINE__, "2", 2, ".", "2.00"},
        {__LINE__, "7", 0, ".", "7"},
        {__LINE__, "0.1", 10, ".", "0.1000000000"},
        {__LINE__, "0.12345678905", 10, ".", "0.1234567891"},
        {__LINE__, "123456789012345", 2, ".", "123456789012345.00"},
        // Carries through the point.
        {__LINE__, "9.995", 2, ".", "10.00"},
        {__LINE__, "-99.96", 1, ".", "-100.0"},
        {__LINE__, "999.5", 0, ".", "1000"},
        // A zero shows no sign.
        {__LINE__, "-0.001", 2, ".", "0.00"},
        {__LINE__, "-0.4", 0, ".", "0"},
        {__LINE__, "0", 3, ".", "0.000"},
        // The locale's separator.
        {__LINE__, "2,675", 2, ",", "2,68"},
        {__LINE__, "1234,5", 0, ",", "1235"},
        // Below 10^15 the number is written in fixed notation, so a residue
        // rounds to zero and a small number to its N digits.
        {__LINE__, "-1.04E-17", 2, ".", "0.00"},
        {__LINE__, "1.04E-17", 15, ".", "0.000000000000000"},
        {__LINE__, "1.5E-6", 2, ".", "0.00"},
        {__LINE__, "1.5E-6", 0, ".", "0"},
        {__LINE__, "-1.5E-6", 6, ".", "-0.000002"},
        {__LINE__, "-1.5E-6", 5, ".", "0.00000"},
        {__LINE__, "1.23456789012345E-5", 10, ".", "0.0000123457"},
        {__LINE__, "1.23456789012345E-5", 15, ".", "0.000012345678901"},
        {__LINE__, "9.96E-5", 1, ".", "0.0"},
        {__LINE__, "9.96E-5", 4, ".", "0.0001"},
        {__LINE__, "5E-5", 4, ".", "0.0001"},
        {__LINE__, "4.9999E-5", 4, ".", "0.0000"},
        {__LINE__, "-5E-5", 4, ".", "-0.0001"},
        {__LINE__, "9.5E-5", 3, ".", "0.000"},
        {__LINE__, "3,33333333333333E-7", 2, ",", "0,00"},
        {__LINE__, "1E-4000", 15, ".", "0.000000000000000"},
        {__LINE__, "1.5E3", 2, ".", "1500.00"},
        {__LINE__, "9.99999999999999E14", 0, ".", "999999999999999"},
        // From 10^15 on, E notation stays, with N digits after the
        // mantissa's point.
        {__LINE__, "-1.23456789012345E20", 3, ".", "-1.235E20"},
        {__LINE__, "9.999E20", 2, ".", "1.00E21"},
        {__LINE__, "1E15", 2, ".", "1.00E15"},
        {__LINE__, "4,5E300", 0, ",", "5E300"},
        // No result text of this locale: left as it is.
        {__LINE__, "1234567,891", 2, ".", "1234567,891"},
        {__LINE__, "2.5", 0, ",", "2.5"},
        {__LINE__, "Floating point division by zero.", 2, ".", "Floating point division by zero."},
        {__LINE__, "", 2, ".", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(calc::RoundResultText(c.text, c.decimals, c.separator), c.rounded);
    }
}

TEST(RoundResultText, RoundsWhatEqualsShows) {
    // The whole road: the entry, its 15-digit result, then the rounding.
    struct Case {
        int line;
        const char* entry;
        const char* shown;
        const char* rounded;
    };
    // In decimal arithmetic the last entry is exactly 0 and the first exactly 0.94. What binary
    // fractions leave over shows up in the 15 digits, and rounding to two decimals removes it.
    const Case cases[] = {
        {__LINE__, "86251.76-86250.82", "0.939999999999998", "0.94"},
        {__LINE__, "1/3", "0.333333333333333", "0.33"},
        {__LINE__, "2.675", "2.675", "2.68"},
        {__LINE__, "0.1+0.2", "0.3", "0.30"},
        {__LINE__, "504.99-375-35-5-30-59.99", "-1.04083408558608E-17", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The separator given here must be the one given to the rounding below, or the rounding
        // would not take the text for a number.
        const std::string shown = calc::ResultOfPostfix(calc::PostfixOfEntry(c.entry), ".");
        // Checked apart from the rounding, so a failure shows which of the two stages changed.
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(calc::RoundResultText(shown, 2, "."), c.rounded);
    }
}

TEST(AtMostDecimalsText, RoundsThenDropsTrailingZeros) {
    struct Case {
        int line;
        const char* text;
        int decimals;
        const char* separator;
        const char* shown;
    };
    // Only zeros after the point may go: 9.995 rounds to 10.00 and shows as 10, and 100 stays 100.
    // Rounding comes first because it can make new zeros, as when 0.939999999999998 becomes
    // 0.940000000 at 9 decimals and then 0.94. In E notation the mantissa is trimmed and the
    // exponent kept, so 1.00E21 shows as 1E21.
    const Case cases[] = {
        {__LINE__, "0.939999999999998", 2, ".", "0.94"},
        {__LINE__, "0.939999999999998", 9, ".", "0.94"},
        {__LINE__, "0.939999999999998", 15, ".", "0.939999999999998"},
        {__LINE__, "0.333333333333333", 9, ".", "0.333333333"},
        {__LINE__, "0.666666666666667", 9, ".", "0.666666667"},
        {__LINE__, "2", 9, ".", "2"},
        {__LINE__, "100", 2, ".", "100"},
        {__LINE__, "2.5", 2, ".", "2.5"},
        {__LINE__, "2.675", 2, ".", "2.68"},
        {__LINE__, "2.5", 0, ".", "3"},
        {__LINE__, "9.995", 2, ".", "10"},
        {__LINE__, "-0.001", 2, ".", "0"},
        {__LINE__, "-1.04E-17", 2, ".", "0"},
        {__LINE__, "-1.5E-6", 9, ".", "-0.0000015"},
        {__LINE__, "1.5E-6", 6, ".", "0.000002"},
        {__LINE__, "1.5E-6", 5, ".", "0"},
        {__LINE__, "-2,50", 2, ",", "-2,5"},
        {__LINE__, "1234,001", 2, ",", "1234"},
        {__LINE__, "1.5E20", 9, ".", "1.5E20"},
        {__LINE__, "9.9999E20", 2, ".", "1E21"},
        {__LINE__, "1234567,891", 2, ".", "1234567,891"},
        {__LINE__, "Floating point division by zero.", 2, ".", "Floating point division by zero."},
        {__LINE__, "", 2, ".", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(calc::AtMostDecimalsText(c.text, c.decimals, c.separator), c.shown);
    }
}

TEST(GroupDigits, GroupsTheWholePartOnly) {
    struct Case {
        int line;
        const char* text;
        const char* point;
        // A string and not a single char, since a separator such as U+202F takes several bytes in
        // UTF-8.
        const char* group;
        calc::DigitGrouping grouping;
        const char* grouped;
    };
    // The numbers are the size of the group next to the point, the size of the groups further
    // left, and the fewest digits that must stand before the first separator.
    const calc::DigitGrouping threes{3, 3, 1};
    const calc::DigitGrouping indian{3, 2, 1};
    // 1234 would leave one digit before the separator, fewer than 2, so it stays whole; 12345
    // leaves two and becomes 12.345.
    const calc::DigitGrouping fromFive{3, 3, 2};
    // The minus sign is no digit to count: -123.4567 gets no separator after the sign, and the
    // decimals are not grouped either.
    const Case cases[] = {
        {__LINE__, "1234567.891", ".", ",", threes, "1,234,567.891"},
        {__LINE__, "-1234", ".", ",", threes, "-1,234"},
        {__LINE__, "123", ".", ",", threes, "123"},
        {__LINE__, "-123.4567", ".", ",", threes, "-123.4567"},
        {__LINE__, "123456", ".", ",", threes, "123,456"},
        {__LINE__, "1234567,5", ",", ".", threes, "1.234.567,5"},
        {__LINE__, "1234567", ".", "\u202f", threes, "1\u202f234\u202f567"},
        {__LINE__, "1234567", ".", ",", indian, "12,34,567"},
        {__LINE__, "1234", ",", ".", fromFive, "1234"},
        {__LINE__, "12345", ",", ".", fromFive, "12.345"},
        // E notation is never grouped.
        {__LINE__, "1.5E20", ".", ",", threes, "1.5E20"},
        {__LINE__, "0.00", ".", ",", threes, "0.00"},
        {__LINE__, "1234567,891", ".", ",", threes, "1234567,891"},
        {__LINE__, "Overflow 12345", ".", ",", threes, "Overflow 12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The point comes before the group separator here, the other way round from
        // WithoutDigitGroups.
        EXPECT_EQ(calc::GroupDigits(c.text, c.point, c.group, c.grouping), c.grouped);
    }
}

}  // namespace
