/*
 * Pins down three text helpers for an error box: the title made from a program's file name, the
 * point put at the end of a message, and the shortening of very long numbers inside it. Each test
 * passes literal input and compares the returned string.
 */
#include <gtest/gtest.h>

#include "window/ErrorBox.h"

namespace {

TEST(ApplicationTitle, NameUpToTheFirstPointWithTheRestInLowerCase) {
    EXPECT_EQ(ApplicationTitle("calculator"), "calculator");
    EXPECT_EQ(ApplicationTitle("Project1.exe"), "Project1");
    EXPECT_EQ(ApplicationTitle("MyCALC.v2.exe"), "Mycalc");
}

TEST(ErrorBoxText, PointAddedAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(ErrorBoxText("Operator + is missing an operand"),
              "Operator + is missing an operand.");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    // The rule goes by character code, not by grammar: '?' (0x3F) sorts after '.' (0x2E) and gets
    // a point, while '!' (0x21) sorts before it and gets none.
    EXPECT_EQ(ErrorBoxText("Why?"), "Why?.");
    EXPECT_EQ(ErrorBoxText("Wait!"), "Wait!");
    EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(WithLongNumbersShortened, NumbersPastFortyCharactersShowTheirEndsAndLength) {
    // Forty characters is the longest number left whole; at 41 only the first 20 and the last 20
    // remain, around an ellipsis.
    const QString forty = QStringLiteral("1234567890").repeated(4);
    struct Case {
        int line;
        QString message;
        const char* shown;
    };
    const Case cases[] = {
        {__LINE__, "Floating point overflow", "Floating point overflow"},
        {__LINE__, "'" + forty + "' is not a valid floating point value",
         "'1234567890123456789012345678901234567890' is not a valid floating point value"},
        {__LINE__, "'" + forty + "5' is not a valid floating point value",
         "'12345678901234567890…23456789012345678905 (41 digits)' is not a valid floating "
         "point value"},
        // A point counts as a character of the number, not as a digit.
        {__LINE__, forty + "." + forty, "12345678901234567890…12345678901234567890 (80 digits)"},
        // Each number on its own; what lies between them is kept.
        {__LINE__, forty + "1 and 2 and " + forty + "12",
         "12345678901234567890…23456789012345678901 (41 digits) and 2 and "
         "12345678901234567890…34567890123456789012 (42 digits)"},
        {__LINE__, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(WithLongNumbersShortened(c.message).toStdString(), c.shown);
    }
}

}  // namespace
