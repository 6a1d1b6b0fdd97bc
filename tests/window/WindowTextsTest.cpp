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

namespace {

// The settings' and the history's messages as a user reads them, word for
// word: a slip in the catalogue shows here, not first on a user's screen.
TEST(SettingsAndHistoryTexts, ReadAsWritten) {
    struct Case {
        int line;
        QString text;
        const char* reads;
    };
    const QString path = QStringLiteral("/home/u/.config/calculator/calculator.conf");
    const Case cases[] = {
        {__LINE__, SettingsTitleText(), "設定"},
        {__LINE__, SettingsLocationText(path),
         "設定保存在：/home/u/.config/calculator/calculator.conf"},
        {__LINE__, SettingsNotSavedText(path),
         "設定無法儲存到 /home/u/.config/calculator/calculator.conf，變更只在這次啟動有效。"},
        {__LINE__, DeleteSavedHistoryTitleText(), "刪除歷史紀錄"},
        {__LINE__, DeleteSavedHistoryText(),
         "要一併刪除已保存在磁碟上的歷史紀錄嗎？刪除後無法復原。"},
        {__LINE__, DeleteSavedHistoryFailedText(QStringLiteral("Permission denied")),
         "磁碟上的歷史紀錄無法刪除：Permission denied"},
        {__LINE__, HistorySessionText(),
         "設定為只保留這次啟動的紀錄：紀錄檔不讀也不寫，只列出這次的計算。"},
        {__LINE__, HistoryNeverText(), "設定為不保留歷史紀錄：計算不會留下任何紀錄。"},
        {__LINE__, HistoryBeyondBoundText(1000, 25),
         "設定只保存最近的 1000 筆：只列出這些，較舊的 25 筆會在下次刪除紀錄時從檔案移除。"},
        {__LINE__, HistoryWindowTitle(), "歷史紀錄"},
        {__LINE__, HistoryClearQuestion(1234), "要清除全部 1234 筆歷史紀錄嗎？清除後無法復原。"},
        {__LINE__, HistorySessionOnlyNotice(),
         "這次啟動不保存歷史紀錄（--no-history），只列出這次的計算。"},
        {__LINE__, HistoryReadProblemNotice(QStringLiteral("x")), "歷史紀錄無法讀取：x"},
        {__LINE__, HistorySaveProblemNotice(QStringLiteral("x")),
         "歷史紀錄無法儲存：x。這次的紀錄只留在這個視窗中。"},
        {__LINE__, HistorySaveWaitsNotice(QStringLiteral("x")),
         "歷史紀錄暫時無法儲存：x。紀錄先留在這個視窗中，下一次計算時一併儲存。"},
        {__LINE__, HistorySkippedLinesNotice(3), "紀錄檔中有 3 行無法讀取，已略過；檔案保持原樣。"},
        {__LINE__, HistoryRewriteProblemNotice(QStringLiteral("x")),
         "刪除的紀錄只從這個視窗移除：x。"},
        {__LINE__, HistoryListedAgainNotice(),
         "另一個程式在這段期間改動了紀錄檔，清單已重新讀取，沒有刪除任何紀錄；請再選一次。"},
        {__LINE__, HistoryRecordTip(QStringLiteral("1 2 +"), QStringLiteral("2027-01-03 12:00")),
         "後序表示法：1 2 +\n時間：2027-01-03 12:00"},
        {__LINE__, ExportHistoryTitleText(), "匯出歷史紀錄"},
        {__LINE__, ExportHistoryFileName(), "歷史紀錄.txt"},
        {__LINE__, ExportHistoryFailedText(QStringLiteral("/tmp/a.txt"), QStringLiteral("x")),
         "無法匯出到 /tmp/a.txt：x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.text.toStdString(), c.reads);
    }
}

}  // namespace
