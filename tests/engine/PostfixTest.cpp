/*
 * Checks the text that calc::InfixToPostfix writes for a typed entry. Each test holds a table of
 * entries and hands its rows to ExpectPostfix, which closes the entry with "=" and compares the
 * whole text. The commas count too, so a doubled or lost one fails its row.
 */
#include <gtest/gtest.h>

#include "engine/Postfix.h"

namespace {

struct Case {
    int line;
    const char* entry;
    const char* postfix;
};

void ExpectPostfix(const Case& c) {
    // The EXPECT below has one source line for all rows, so the trace tells which row failed.
    SCOPED_TRACE(c.line);
    EXPECT_EQ(calc::InfixToPostfix(std::string(c.entry) + "="), c.postfix) << c.entry;
}

TEST(InfixToPostfix, PrecedenceAndParentheses) {
    // At "=" each operator still waiting gets a comma before and after it: 1+2*3 ends in "*,,+,".
    // In 1-2-3 the second "-" takes off the first without the extra comma, giving "1,2,-,3,-,".
    const Case cases[] = {
        {__LINE__, "5", "5"},
        {__LINE__, "0", "0"},
        {__LINE__, "(5)", "5,"},
        {__LINE__, "1+2", "1,2,+,"},
        {__LINE__, "1+2*3", "1,2,3,*,,+,"},
        {__LINE__, "(1+2)*3", "1,2,+,,3,*,"},
        {__LINE__, "1-2-3", "1,2,-,3,-,"},
        {__LINE__, "8/4/2", "8,4,/,2,/,"},
        {__LINE__, "1+2*3-4", "1,2,3,*,+,4,-,"},
        {__LINE__, "2^3^2", "2,3,^,2,^,"},
        {__LINE__, "2*3^2", "2,3,2,^,,*,"},
        {__LINE__, "2^3*2", "2,3,^,2,*,"},
        {__LINE__, "2*(3+4)", "2,3,4,+,,*,"},
        {__LINE__, "1.5+.5", "1.5,.5,+,"},
        {__LINE__, "5+07", "5,07,+,"},
        {__LINE__, "(5)0", "5,0"},
    };
    for (const Case& c : cases) ExpectPostfix(c);
}

TEST(InfixToPostfix, MultiplyAndDivideGroupLeftToRight) {
    // "*" and "/" take off every "*", "/" and "^" down to "(", so 8/2^2/2 is
    // (8/4)/2.
    const Case cases[] = {
        {__LINE__, "8/2^2/2", "8,2,2,^,/,2,/,"},
        {__LINE__, "8/2^2*2", "8,2,2,^,/,2,*,"},
        {__LINE__, "2*3^2*4", "2,3,2,^,*,4,*,"},
        {__LINE__, "8/2/2*3", "8,2,/,2,/,3,*,"},
        {__LINE__, "1+8/2^2/2", "1,8,2,2,^,/,2,/,,+,"},
        {__LINE__, "2*(8/2^2/2)", "2,8,2,2,^,/,2,/,,*,"},
    };
    for (const Case& c : cases) ExpectPostfix(c);
}

TEST(InfixToPostfix, LeadingMinusAndOddEntries) {
    // A leading minus becomes 0-1 and a multiplication, so -3^2 squares 3 first and gives -9.
    // Operators missing an operand, as in 5++3, still convert without an error.
    const Case cases[] = {
        {__LINE__, "-5", ",0,1,-,5,*,"},
        {__LINE__, "-(2+3)", ",0,1,-,2,3,+,,*,"},
        {__LINE__, "(-3)*2", ",0,1,-,3,*,,2,*,"},
        {__LINE__, "-2*3", ",0,1,-,2,*,3,*,"},
        {__LINE__, "-3^2", ",0,1,-,3,2,^,,*,"},
        {__LINE__, "5++3", "5,,+,3,+,"},
        {__LINE__, "(*5)", ",5,*,"},
        {__LINE__, "5+3)", "5,3,+,"},
        {__LINE__, "5)", "5,"},
    };
    for (const Case& c : cases) ExpectPostfix(c);
}

}  // namespace
