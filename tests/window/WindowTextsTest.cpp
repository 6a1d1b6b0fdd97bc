#include "window/WindowTexts.h"

#include <gtest/gtest.h>

namespace {

using Reason = calc::PasteRefusal::Reason;

TEST(PasteRefusalText, NamesTheCharacterItsPlaceAndWhy) {
    struct Case {
        int line;
        calc::PasteRefusal refusal;
        const char* text;
    };
    const Case cases[] = {
        {__LINE__,
         {2, U'e', Reason::kNotAKey},
         "無法貼上：第 2 個字元「e」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {4, U'.', Reason::kRefusedHere},
         "無法貼上：第 4 個字元「.」在這個位置不能輸入；算式沒有改變。"},
        {__LINE__,
         {12, U'=', Reason::kEqualsBeforeTheEnd},
         "無法貼上：第 12 個字元「=」只能放在最後；算式沒有改變。"},
        // Beyond ASCII, as itself: two, three and four bytes of UTF-8.
        {__LINE__,
         {1, U'é', Reason::kNotAKey},
         "無法貼上：第 1 個字元「é」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {6, U'ｅ', Reason::kNotAKey},
         "無法貼上：第 6 個字元「ｅ」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {3, U'😀', Reason::kNotAKey},
         "無法貼上：第 3 個字元「😀」不是計算機的按鍵；算式沒有改變。"},
        // What does not show, by its code: controls, a lone surrogate.
        {__LINE__,
         {2, U'\b', Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+0008」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x7F, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+007F」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x85, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+0085」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {1, 0xD800, Reason::kNotAKey},
         "無法貼上：第 1 個字元「U+D800」不是計算機的按鍵；算式沒有改變。"},
        // What would show nothing, or reorder or break the message, by its
        // code: zero width space, right-to-left mark and override, a
        // combining mark, a noncharacter, the line separator, an em space,
        // a private-use character and an unassigned code point.
        {__LINE__,
         {2, 0x200B, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+200B」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x200F, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+200F」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x202E, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+202E」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x2067, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+2067」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x0301, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+0301」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0xFFFF, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+FFFF」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x2028, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+2028」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x2003, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+2003」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0xE000, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+E000」不是計算機的按鍵；算式沒有改變。"},
        // Letters and a symbol that draw as a blank: the Hangul fillers
        // (choseong, jungseong, compatibility, half-width), the empty
        // braille pattern.
        {__LINE__,
         {2, 0x115F, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+115F」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x1160, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+1160」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x3164, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+3164」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0xFFA0, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+FFA0」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x2800, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+2800」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x10FFFD, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+10FFFD」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, 0x0378, Reason::kNotAKey},
         "無法貼上：第 2 個字元「U+0378」不是計算機的按鍵；算式沒有改變。"},
        // A right-to-left letter shows as itself, isolated (U+2068 ...
        // U+2069) so that it cannot reorder the message around it.
        {__LINE__,
         {2, U'א', Reason::kNotAKey},
         "無法貼上：第 2 個字元「\u2068א\u2069」不是計算機的按鍵；算式沒有改變。"},
        {__LINE__,
         {2, U'ب', Reason::kNotAKey},
         "無法貼上：第 2 個字元「\u2068ب\u2069」不是計算機的按鍵；算式沒有改變。"},
        // A "%" in the text is not a placeholder.
        {__LINE__,
         {3, U'%', Reason::kNotAKey},
         "無法貼上：第 3 個字元「%」不是計算機的按鍵；算式沒有改變。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(PasteRefusalText(c.refusal).toStdString(), c.text);
    }
}

}  // namespace
