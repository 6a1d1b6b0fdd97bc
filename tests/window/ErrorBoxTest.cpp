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
    EXPECT_EQ(ErrorBoxText("Why?"), "Why?.");
    EXPECT_EQ(ErrorBoxText("Wait!"), "Wait!");
    EXPECT_EQ(ErrorBoxText(""), "");
}

}  // namespace
