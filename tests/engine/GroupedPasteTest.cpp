#include <gtest/gtest.h>

#include <string>

#include "engine/GroupedPaste.h"

namespace {

TEST(WithoutDigitGroups, TakesOutOnlyCorrectGroups) {
    struct Case {
        int line;
        const char32_t* pasted;
        char32_t group;
        char32_t point;
        const char32_t* entered;
    };
    const Case cases[] = {
        {__LINE__, U"1,234.50", U',', U'.', U"1234.50"},
        {__LINE__, U"1,234,567", U',', U'.', U"1234567"},
        {__LINE__, U"12,000+1,234.5=", U',', U'.', U"12000+1234.5="},
        {__LINE__, U"(1,000)*2", U',', U'.', U"(1000)*2"},
        {__LINE__, U"１,２３４", U',', U'.', U"１２３４"},
        {__LINE__, U"1\u202f234,5", U'\u202f', U',', U"1234,5"},
        // Wrong groups stay as pasted, for the paste to refuse.
        {__LINE__, U"12,34", U',', U'.', U"12,34"},
        {__LINE__, U"1,2345", U',', U'.', U"1,2345"},
        {__LINE__, U"1234,567", U',', U'.', U"1234,567"},
        // A middle group of the wrong size, whatever the groups around it.
        {__LINE__, U"1,23,456", U',', U'.', U"1,23,456"},
        {__LINE__, U"1,2345,678", U',', U'.', U"1,2345,678"},
        {__LINE__, U"1,234,56,789", U',', U'.', U"1,234,56,789"},
        {__LINE__, U"1,234,567+1,23,456", U',', U'.', U"1234567+1,23,456"},
        {__LINE__, U"1,,234", U',', U'.', U"1,,234"},
        {__LINE__, U"1,234,", U',', U'.', U"1,234,"},
        {__LINE__, U",234", U',', U'.', U",234"},
        {__LINE__, U"1,", U',', U'.', U"1,"},
        // After a point there is no whole part.
        {__LINE__, U"0.123,456", U',', U'.', U"0.123,456"},
        {__LINE__, U"1,234.567,890", U',', U'.', U"1234.567,890"},
        // Nothing grouped, nothing changed.
        {__LINE__, U"1234.5", U',', U'.', U"1234.5"},
        {__LINE__, U"", U',', U'.', U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const calc::UngroupedPaste out =
            calc::WithoutDigitGroups(c.pasted, c.group, c.point, calc::DigitGrouping{});
        EXPECT_EQ(out.text, c.entered);
    }
}

TEST(WithoutDigitGroups, GroupsOfTheLocale) {
    // Indian grouping: 3 next to the point, then 2.
    const calc::DigitGrouping indian{3, 2, 1};
    EXPECT_EQ(calc::WithoutDigitGroups(U"12,34,567", U',', U'.', indian).text, U"1234567");
    EXPECT_EQ(calc::WithoutDigitGroups(U"1,234,567", U',', U'.', indian).text, U"1,234,567");
    EXPECT_EQ(calc::WithoutDigitGroups(U"1,23,45,678", U',', U'.', indian).text, U"12345678");
    EXPECT_EQ(calc::WithoutDigitGroups(U"1,23,456,789", U',', U'.', indian).text, U"1,23,456,789");
    // A locale that groups from five digits on does not write "1.234".
    const calc::DigitGrouping fromFive{3, 3, 2};
    EXPECT_EQ(calc::WithoutDigitGroups(U"1 234", U' ', U',', fromFive).text, U"1 234");
    EXPECT_EQ(calc::WithoutDigitGroups(U"12 345", U' ', U',', fromFive).text, U"12345");
}

TEST(WithoutDigitGroups, PositionsPointIntoThePastedText) {
    const calc::UngroupedPaste out =
        calc::WithoutDigitGroups(U"1,234,567x", U',', U'.', calc::DigitGrouping{});
    ASSERT_EQ(out.text, U"1234567x");
    // "x" is the 8th entered and the 10th pasted character.
    EXPECT_EQ(calc::PastedPosition(out, 8), 10u);
    EXPECT_EQ(calc::PastedPosition(out, 1), 1u);
    EXPECT_EQ(calc::PastedPosition(out, 2), 3u);
    EXPECT_EQ(calc::PastedPosition(out, 5), 7u);
}

}  // namespace
