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
