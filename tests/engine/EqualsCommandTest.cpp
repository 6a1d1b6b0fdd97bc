#include <gtest/gtest.h>

#include "EntryDriver.h"
#include "engine/EqualsCommand.h"
#include "engine/EvaluationError.h"

namespace {

// What "=" does after a button sequence from the start: refuse (empty
// postfix), or show the postfix text and then the result text or an error.
struct Case {
    int line;
    const char* buttons;
    const char* postfix;  // "" when the entry is incomplete
    const char* result;   // the result text, or the error message
};

TEST(Calculate, DecidesFromTheEntryAndOpenParens) {
    const Case cases[] = {
        {__LINE__, "1 +", "", ""},
        {__LINE__, "( 5", "", ""},
        {__LINE__, "5 .", "", ""},
        {__LINE__, "(", "", ""},
        {__LINE__, "", "0", "0"},
        {__LINE__, "5", "5", "5"},
        {__LINE__, "1 + 2", "1,2,+,", "3"},
        {__LINE__, "1 + 2 * 3", "1,2,3,*,,+,", "7"},
        {__LINE__, "( 1 + 2 ) * 3", "1,2,+,,3,*,", "9"},
        {__LINE__, "- 5", ",0,1,-,5,*,", "-5"},
        {__LINE__, "8 / 2 ^ 2 / 2", "8,2,2,^,/,2,/,", "1"},
        {__LINE__, "2 ^ 0", "2,0,^,", "1"},
        {__LINE__, "2 ^ . 5", "2,.5,^,", "1.4142135623731"},
        {__LINE__, "2 ^ 6 4", "2,64,^,", "1.84467440737096E19"},
        {__LINE__, "1 / 3", "1,3,/,", "0.333333333333333"},
        {__LINE__, "( 5 ) BS )", "5,", "5"},
        {__LINE__, "1 / 0", "1,0,/,", "Floating point division by zero"},
        {__LINE__, "0 / 0", "0,0,/,", "Invalid floating point operation"},
        {__LINE__, "5 + + 3", "5,,+,3,+,", "Operator + is missing an operand"},
        {__LINE__, "1 . 5 ^ BS . 3", "1.53", "1.53"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SCOPED_TRACE(c.buttons);
        const Entry entry = Press(c.buttons);
        const bool complete = *c.postfix != '\0';
        ASSERT_EQ(calc::IsCompleteEntry(entry.text, entry.counters), complete);
        if (!complete) continue;
        const std::string postfix = calc::PostfixOfEntry(entry.text);
        EXPECT_EQ(postfix, c.postfix);
        try {
            EXPECT_EQ(calc::ResultOfPostfix(postfix, "."), c.result);
        } catch (const calc::EvaluationError& error) {
            EXPECT_EQ(std::string(error.what()), c.result);
        }
    }
}

}  // namespace

namespace {

// Nothing in the engine limits the entry: a million symbols typed one by one
// convert and evaluate whole.
TEST(Calculate, AMillionTypedSymbols) {
    std::string keys;
    for (int i = 0; i < 500000; ++i) keys += "1+";
    const Entry entry = Typed(keys + "1");
    ASSERT_EQ(entry.text.size(), 1000001u);
    ASSERT_TRUE(calc::IsCompleteEntry(entry.text, entry.counters));
    const std::string postfix = calc::PostfixOfEntry(entry.text);
    EXPECT_EQ(postfix.size(), 2000002u);  // "1", ",1,+" for every "+1", and a final ","
    EXPECT_EQ(calc::ResultOfPostfix(postfix, "."), "500001");
}

}  // namespace
