/*
 * Clicks whole calculations through the window and reads its entry, postfix, result and status
 * fields back. Each test's clicks build on what the earlier ones left, so their order matters. A
 * box is awaited before the click that raises it.
 */
#include "FormFixture.h"

namespace {

TEST_F(FormTest, EqualsShowsPostfixAndResult) {
    ClickButtons("1 + 2 =");
    EXPECT_EQ(Text("LOutput"), "1,2,+,");
    EXPECT_EQ(Text("ResultOutput"), "3");
    EXPECT_EQ(Text("InputSec"), "1+2");
    // The entry still holds "1+2", so this calculates "1+2+3".
    ClickButtons("+ 3 =");
    EXPECT_EQ(Text("LOutput"), "1,2,+,3,+,");
    EXPECT_EQ(Text("ResultOutput"), "6");
    EXPECT_EQ(Text("States"), "");
}

TEST_F(FormTest, IncompleteEntryShowsTheStatusAndKeepsTheResult) {
    ClickButtons("( 1 + 2 ) * 3 =");
    ClickButtons("+ =");
    EXPECT_EQ(Text("States"), QStringLiteral("算式不完整！"));
    EXPECT_EQ(Text("LOutput"), "1,2,+,,3,*,");
    EXPECT_EQ(Text("ResultOutput"), "9");
    ClickButtons("4 =");
    EXPECT_EQ(Text("ResultOutput"), "13");
    EXPECT_EQ(Text("States"), QStringLiteral("算式不完整！")) << "the status is never cleared";
}

TEST_F(FormTest, ErrorShowsABoxAndTheWindowGoesOn) {
    ClickButtons("7 =");
    // Set up before the clicks, because a modal box would hold them up until something closes it.
    const auto seen = CloseNextBox(form.get());
    ClickButtons("C 1 / 0 =");
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->text, "Floating point division by zero.");
    EXPECT_EQ(seen->title, "window_tests");
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->buttons, 1);
    EXPECT_EQ(Text("LOutput"), "1,0,/,") << "the postfix text is shown before the error";
    EXPECT_EQ(Text("ResultOutput"), "7") << "the result text is kept";
    EXPECT_EQ(Text("InputSec"), "1/0");

    // Backspace removes the "0", leaving "1/4".
    ClickButtons("BS 4 =");
    EXPECT_EQ(Text("ResultOutput"), Shown("0.25"));
}

}  // namespace
