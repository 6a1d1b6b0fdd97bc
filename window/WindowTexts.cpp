/*
 * Supplies the wording the windows show, in Traditional Chinese. Most functions return a string
 * made from a literal, and those with parameters put them into numbered placeholders or join them
 * on. Help texts take menu captions from the caption functions, so a renamed item is renamed in
 * the help too. The two tables of texts are built on first use and handed out by reference. A
 * refused paste takes the longest path: its character is classified, spelled so that it can be
 * seen, and joined with the reason into one sentence.
 */
#include "window/WindowTexts.h"

#include <QChar>

#include "identity/Identity.h"

namespace {

// Characters a box cannot show as themselves: controls, format and bidi
// controls (U+200B, U+202E ...), combining marks with nothing to sit on,
// line and paragraph separators, spaces other than the blank, and code
// points with no character (lone surrogates, U+FFFF, unassigned), and the
// letters and the symbol that draw as a blank: the Hangul fillers and the
// empty braille pattern.
bool IsInvisible(char32_t c) {
    if (c > 0x10FFFF) return true;
    // Unicode counts these as letters or symbols, so the category switch below would let them
    // through; they have to be caught by value.
    constexpr char32_t kBlankLooking[] = {0x115F, 0x1160, 0x2800, 0x3164, 0xFFA0};
    for (const char32_t blank : kBlankLooking) {
        if (c == blank) return true;
    }
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return true;
        default: return false;
    }
}

// True for the two strong right-to-left classes, Hebrew-like letters (DirR) and Arabic-like ones
// (DirAL).
bool IsRightToLeft(char32_t c) {
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirR || direction == QChar::DirAL;
}

QString Shown(char32_t c) {
    // Tested before the direction, since marks such as U+200F are both invisible and right-to-left
    // and must be spelled out. The code is padded to four hex digits and grows when needed: 0x8
    // gives "U+0008", 0xE0001 gives "U+E0001".
    if (IsInvisible(c)) return QString::asprintf("U+%04X", static_cast<unsigned>(c));
    // One code point can take two UTF-16 units, which a single QChar could not hold. The length is
    // passed because c has no terminator after it.
    const QString character = QString::fromUcs4(&c, 1);
    // A right-to-left letter is kept in an isolate (FSI ... PDI), so it
    // cannot carry the brackets or the words around it along with it.
    if (IsRightToLeft(c)) return QChar(0x2068) + character + QChar(0x2069);
    return character;
}

// Gives the clause that follows the quoted character in PasteRefusalText, so it has no subject and
// no full stop of its own. A reason added to the enum without a case here would leave that place
// in the sentence empty.
QString Why(calc::PasteRefusal::Reason reason) {
    switch (reason) {
        case calc::PasteRefusal::Reason::kNotAKey: return QStringLiteral("不是計算機的按鍵");
        case calc::PasteRefusal::Reason::kEqualsBeforeTheEnd: return QStringLiteral("只能放在最後");
        case calc::PasteRefusal::Reason::kRefusedHere: return QStringLiteral("在這個位置不能輸入");
    }
    return {};
}

}  // namespace

QString SpelledCharacter(char32_t c) { return Shown(c); }

QString PasteActionText() { return QStringLiteral("貼上"); }
QString CopyResultActionText() { return QStringLiteral("複製結果"); }
QString HistoryActionText() { return QStringLiteral("歷史紀錄…"); }
QString HelpActionText() { return QStringLiteral("說明"); }
QString AboutActionText() { return QStringLiteral("關於"); }

QString QuitActionText() { return QStringLiteral("結束程式"); }
QString CloseActionText() { return QStringLiteral("關閉視窗"); }

QString PasteHelpText() {
    // The caption fills the quoted menu name: the text ends in 輸入欄選單「貼上」 for as long as
    // PasteActionText says 貼上.
    return QStringLiteral("貼上算式（輸入欄選單「%1」）").arg(PasteActionText());
}
QString CopyResultHelpText() {
    return QStringLiteral("複製選取的文字，沒有選取時複製運算值（運算值欄選單「%1」）")
        .arg(CopyResultActionText());
}
QString HistoryHelpText() {
    return QStringLiteral("開啟歷史紀錄視窗（選單「%1」）").arg(HistoryActionText());
}
QString HelpHelpText() { return QStringLiteral("本說明（選單「%1」）").arg(HelpActionText()); }
QString QuitHelpText() { return QStringLiteral("結束程式（在任何視窗）"); }
QString CloseHelpText() { return QStringLiteral("關閉所在的視窗"); }
QString HistoryWindowKeyHelpText(const QString& action) {
    return QStringLiteral("歷史紀錄視窗中：%1").arg(action);
}
QString FullWidthKeysHelpText() { return QStringLiteral("全形的數字與符號，同半形的按鍵"); }

QString OutOfMemoryText() {
    // The literal's characters are laid down at compile time, so making this string needs no heap,
    // which matters when memory has just run out. Filling a placeholder with arg() would allocate.
    return QStringLiteral("記憶體不足：這項操作沒有執行，各欄內容維持原狀。");
}

QString PasteRefusalText(const calc::PasteRefusal& refusal) {
    // The position is printed as it comes, with nothing added, so it has to count from 1 for 第 %1
    // 個 to be right. Position 3, "$" and kNotAKey give 第 3 個字元「$」不是計算機的按鍵. The two strings go in
    // with one arg() call, which does not look for placeholders inside what it has just inserted.
    return QStringLiteral("無法貼上：第 %1 個字元「%2」%3；算式沒有改變。")
        .arg(static_cast<qulonglong>(refusal.position))
        .arg(Shown(refusal.character), Why(refusal.reason));
}

QString ClipboardSilentText() {
    // The two seconds are part of the wording, not a parameter: whoever changes the wait for the
    // clipboard must change 兩秒 here too.
    return QStringLiteral(
        "無法貼上：剪貼簿沒有回應，提供剪貼內容的程式兩秒內沒有答覆；算式沒有改變。");
}

QString HistoryWindowTitle() { return QStringLiteral("歷史紀錄"); }

QString HistoryLineText(const QString& entry, const QString& result) {
    // Joined rather than filled in, so a percent sign in either text has no special meaning. "1+2"
    // and "3" give "1+2 = 3".
    return entry + QStringLiteral(" = ") + result;
}

QString HistoryRecordTip(const QString& postfix, const QString& time) {
    return QStringLiteral("後序表示法：%1\n時間：%2").arg(postfix, time);
}

QString HistoryRecallText() { return QStringLiteral("叫回算式"); }
QString HistoryInsertText() { return QStringLiteral("插入結果"); }
QString HistoryCopyText() { return QStringLiteral("複製"); }
QString HistoryDeleteText() { return QStringLiteral("刪除"); }
QString HistoryClearText() { return QStringLiteral("全部清除…"); }
QString HistoryClearQuestionTitle() { return QStringLiteral("全部清除"); }

QString HistoryClearQuestion(qsizetype count) {
    // Plain %1 prints the count without digit groups: 1200 appears as 1200.
    return QStringLiteral("要清除全部 %1 筆歷史紀錄嗎？清除後無法復原。").arg(count);
}

QString HistorySessionOnlyNotice() {
    // Spells out the command-line option, so it has to be kept in step with the option's name.
    return QStringLiteral("這次啟動不保存歷史紀錄（--no-history），只列出這次的計算。");
}

QString HistoryReadProblemNotice(const QString& problem) {
    return QStringLiteral("歷史紀錄無法讀取：%1").arg(problem);
}

QString HistorySaveProblemNotice(const QString& problem) {
    // A full stop follows the problem here, so the problem should come without one;
    // HistoryReadProblemNotice puts nothing after it.
    return QStringLiteral("歷史紀錄無法儲存：%1。這次的紀錄只留在這個視窗中。").arg(problem);
}

QString HistorySaveWaitsNotice(const QString& problem) {
    return QStringLiteral("歷史紀錄暫時無法儲存：%1。紀錄先留在這個視窗中，下一次計算時一併儲存。")
        .arg(problem);
}

QString HistorySkippedLinesNotice(qsizetype count) {
    return QStringLiteral("紀錄檔中有 %1 行無法讀取，已略過；檔案保持原樣。").arg(count);
}

QString HistoryRewriteProblemNotice(const QString& problem) {
    return QStringLiteral("刪除的紀錄只從這個視窗移除：%1。").arg(problem);
}

QString HistoryListedAgainNotice() {
    return QStringLiteral(
        "另一個程式在這段期間改動了紀錄檔，清單已重新讀取，沒有刪除任何紀錄；請再選一次。");
}

QString HistoryRewritingText() { return QStringLiteral("正在改寫歷史紀錄檔…"); }

QString HelpKeysHeader() { return QStringLiteral("按鍵"); }
QString HelpActionHeader() { return QStringLiteral("作用"); }

// The result is markup, and the three values go in unescaped, so none of them may contain "<" or
// "&" meant literally. The name is decoded as UTF-8 and can be in any script; version and licence
// are read as Latin-1, one character for each byte, and should stay ASCII.
QString AboutText() {
    // No homepage until the project has one that resolves.
    return QStringLiteral("<b>%1</b> %2<br>授權：%3")
        .arg(QString::fromUtf8(calc::identity::kDisplayName),
             QString::fromLatin1(calc::identity::kVersion),
             QString::fromLatin1(calc::identity::kLicense));
}

QString SettingsActionText() { return QStringLiteral("設定…"); }
QString SettingsHelpText() {
    return QStringLiteral("開啟設定視窗（選單「%1」）").arg(SettingsActionText());
}
QString AlwaysOnTopActionText() { return QStringLiteral("視窗置頂"); }
QString SettingsTitleText() { return QStringLiteral("設定"); }

const SettingsTexts& SettingsWindowTexts() {
    // Filled by position, so the order must be that of the fields in SettingsTexts. All are
    // QString: two swapped lines still compile and put captions on the wrong controls, and a
    // missing last line leaves its field empty. New fields go at the end of both lists. The letter
    // after "&" is the Alt key of a control; each is used once here, and a new caption needs a
    // free one. The unit 筆 begins with a blank to stand apart from its number.
    static const SettingsTexts texts{
        QStringLiteral("歷史紀錄"),
        QStringLiteral("保存在磁碟上(&A)"),
        QStringLiteral("只保留這次啟動的紀錄，不讀也不寫檔案(&S)"),
        QStringLiteral("不保留任何紀錄(&N)"),
        QStringLiteral("只保存最近的(&L)"),
        QStringLiteral(" 筆"),
        QStringLiteral("運算值"),
        QStringLiteral("15 位有效數字(&F)"),
        QStringLiteral("固定小數位數(&D)"),
        QStringLiteral("數字分位(&G)"),
        QStringLiteral("鍵盤與視窗"),
        QStringLiteral("Enter 鍵計算，如同按「=」(&E)"),
        QStringLiteral("視窗置頂(&T)"),
        QStringLiteral("關閉"),
        QStringLiteral("最多 N 位小數(&M)"),
        QStringLiteral("Esc 鍵清除，如同按「C」(&C)"),
        QStringLiteral("說明按鍵為何沒有作用(&W)"),
    };
    return texts;
}

QString SettingsLocationText(const QString& location) {
    return QStringLiteral("設定保存在：%1").arg(location);
}

QString SettingsNotSavedText(const QString& location) {
    // Matches UserSettings::Change, which applies the new settings even when saving fails; hence
    // the promise that they hold for this run.
    return QStringLiteral("設定無法儲存到 %1，變更只在這次啟動有效。").arg(location);
}

QString DeleteSavedHistoryTitleText() { return QStringLiteral("刪除歷史紀錄"); }

QString DeleteSavedHistoryText() {
    return QStringLiteral("要一併刪除已保存在磁碟上的歷史紀錄嗎？刪除後無法復原。");
}

QString DeleteSavedHistoryFailedText(const QString& why) {
    return QStringLiteral("磁碟上的歷史紀錄無法刪除：%1").arg(why);
}

QString HistorySessionText() {
    return QStringLiteral("設定為只保留這次啟動的紀錄：紀錄檔不讀也不寫，只列出這次的計算。");
}

QString HistoryNeverText() {
    return QStringLiteral("設定為不保留歷史紀錄：計算不會留下任何紀錄。");
}

QString HistoryBeyondBoundText(int keep, std::size_t beyond) {
    // Numbers bring no percent sign into the text, so the two calls can be chained: the first
    // fills %1, the second %2. Keep 100 and beyond 25 read as the latest 100 listed and 25 older
    // ones waiting to be removed.
    return QStringLiteral(
               "設定只保存最近的 %1 筆：只列出這些，較舊的 %2 筆會在下次刪除紀錄時從檔案移除。")
        .arg(keep)
        .arg(static_cast<qulonglong>(beyond));
}

QString ExportHistoryActionText() { return QStringLiteral("匯出…"); }
QString ExportHistoryTitleText() { return QStringLiteral("匯出歷史紀錄"); }
QString ExportHistoryFileName() { return QStringLiteral("歷史紀錄.txt"); }
// Qt's file dialog syntax: ";;" parts the filters and the brackets hold the patterns. Only the
// words before the brackets may be translated.
QString ExportHistoryFilterText() { return QStringLiteral("文字檔 (*.txt);;所有檔案 (*)"); }

QString ExportHistoryFailedText(const QString& path, const QString& why) {
    // Both strings go in at once because a path may itself contain a placeholder. With chained
    // calls a file named "%2.txt" would have the reason written into its name.
    return QStringLiteral("無法匯出到 %1：%2").arg(path, why);
}

QString ExportHeaderLine() {
    // Five columns parted by tabs: time, entry, postfix form, kind, and result or error message.
    // The rows written below it need the same five in the same order.
    return QStringLiteral("時間\t算式\t後序表示法\t類別\t運算值或錯誤訊息\n");
}

QString HistoryCloseActionText() { return QStringLiteral("關閉"); }

QString AnnouncedFieldText(const QString& field, const QString& text) {
    return QStringLiteral("%1：%2").arg(field, text);
}

QString StepsActionText() { return QStringLiteral("運算步驟…"); }
QString StepsHelpText() { return QStringLiteral("開啟運算步驟：上次計算的轉換與計算，一步一列"); }
QString StepsWindowTitle() { return QStringLiteral("運算步驟"); }
QString StepsConversionTitle() { return QStringLiteral("轉換"); }
QString StepsEvaluationTitle() { return QStringLiteral("計算"); }
QString StepsCopyText() { return QStringLiteral("複製"); }
QString StepsCloseText() { return QStringLiteral("關閉"); }

QString StepsNoneText() {
    return QStringLiteral("尚未計算：按「=」之後，這裡會列出轉換與計算的每一步。");
}

QString StepsTooLongToCopyText(std::size_t characters) {
    return QStringLiteral("運算步驟太長（約 %1 個字元），無法複製。")
        .arg(static_cast<qulonglong>(characters));
}

const StepsTexts& StepsWindowTexts() {
    // Filled by position as in SettingsWindowTexts, in the order of the StepsTexts fields. The
    // text for taking an operator off the stack keeps its %1, which the user of the table has to
    // fill with that operator. The leading minus is described as a multiplication by 0-1: for -5
    // the output becomes 0,1,-,5,* and that is (0-1)*5 = -5.
    static const StepsTexts texts{
        QStringLiteral("讀入"),
        QStringLiteral("動作"),
        QStringLiteral("運算子堆疊"),
        QStringLiteral("輸出"),
        QStringLiteral("欄位"),
        QStringLiteral("運算"),
        QStringLiteral("數值堆疊"),
        QStringLiteral("寫到輸出"),
        QStringLiteral("放入運算子堆疊"),
        QStringLiteral("取出「%1」寫到輸出"),
        QStringLiteral("取出「(」"),
        QStringLiteral("沒有「(」可取出"),
        QStringLiteral("寫出「^」，「^」留在堆疊"),
        QStringLiteral("寫出「0,1,-,」，放入「*」"),
        QStringLiteral("運算子堆疊已空"),
        QStringLiteral("略過"),
        QStringLiteral("放入數值堆疊"),
        QStringLiteral("結果"),
    };
    return texts;
}

QString ExportingHistoryText() { return QStringLiteral("正在匯出歷史紀錄…"); }

QString ExportOntoHistoryText(const QString& path) {
    return QStringLiteral("%1 是歷史紀錄檔本身，不能匯出到這個檔案。請另選一個檔名。").arg(path);
}

QString ExportNameTooLongText(const QString& name) {
    // The start of the name is enough to know it by.
    const QString shown = name.size() > 40 ? name.left(40) + QStringLiteral("…") : name;
    // Sizes are in UTF-16 units: a name of 40 is shown whole, one of 41 as its first 40 and the
    // ellipsis.
    return QStringLiteral("檔名「%1」太長，檔案系統不接受。請改用較短的檔名。").arg(shown);
}
