#include "window/WindowTexts.h"

#include <QChar>

namespace {

// Characters a box cannot show as themselves: controls, format and bidi
// controls (U+200B, U+202E ...), combining marks with nothing to sit on,
// line and paragraph separators, spaces other than the blank, and code
// points with no character (lone surrogates, U+FFFF, unassigned).
bool IsInvisible(char32_t c) {
    if (c > 0x10FFFF) return true;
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

bool IsRightToLeft(char32_t c) {
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirR || direction == QChar::DirAL;
}

QString Shown(char32_t c) {
    if (IsInvisible(c)) return QString::asprintf("U+%04X", static_cast<unsigned>(c));
    const QString character = QString::fromUcs4(&c, 1);
    // A right-to-left letter is kept in an isolate (FSI ... PDI), so it
    // cannot carry the brackets or the words around it along with it.
    if (IsRightToLeft(c)) return QChar(0x2068) + character + QChar(0x2069);
    return character;
}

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

QString OutOfMemoryText() {
    return QStringLiteral("記憶體不足：這項操作沒有執行，各欄內容維持原狀。");
}

QString PasteRefusalText(const calc::PasteRefusal& refusal) {
    return QStringLiteral("無法貼上：第 %1 個字元「%2」%3；算式沒有改變。")
        .arg(static_cast<qulonglong>(refusal.position))
        .arg(Shown(refusal.character), Why(refusal.reason));
}

QString ClipboardSilentText() {
    return QStringLiteral(
        "無法貼上：剪貼簿沒有回應，提供剪貼內容的程式兩秒內沒有答覆；算式沒有改變。");
}

QString SettingsActionText() { return QStringLiteral("設定…"); }
QString AlwaysOnTopActionText() { return QStringLiteral("視窗置頂"); }
QString SettingsTitleText() { return QStringLiteral("設定"); }

const SettingsTexts& SettingsWindowTexts() {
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
    };
    return texts;
}

QString SettingsLocationText(const QString& location) {
    return QStringLiteral("設定保存在：%1").arg(location);
}

QString SettingsNotSavedText(const QString& location) {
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
    return QStringLiteral("設定只保存最近的 %1 筆：較舊的 %2 筆會在下次刪除紀錄時一併移除。")
        .arg(keep)
        .arg(static_cast<qulonglong>(beyond));
}

QString ExportHistoryActionText() { return QStringLiteral("匯出…"); }
QString ExportHistoryTitleText() { return QStringLiteral("匯出歷史紀錄"); }
QString ExportHistoryFileName() { return QStringLiteral("歷史紀錄.txt"); }
QString ExportHistoryFilterText() { return QStringLiteral("文字檔 (*.txt);;所有檔案 (*)"); }

QString ExportHistoryFailedText(const QString& path, const QString& why) {
    return QStringLiteral("無法匯出到 %1：%2").arg(path, why);
}
