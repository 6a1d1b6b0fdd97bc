/*
 * Holds the wording for undo, redo and recall of the entry, and turns a refused key into a
 * sentence that gives the reason. The help sentences take the menu captions from the action
 * functions, so the two cannot drift apart.
 */
#include "window/EntryKeyTexts.h"

#include "engine/Symbols.h"

QString UndoEntryActionText() { return QStringLiteral("復原"); }
QString RedoEntryActionText() { return QStringLiteral("重做"); }

QString UndoEntryHelpText() {
    return QStringLiteral("復原算式的上一個變更（輸入欄選單「%1」）").arg(UndoEntryActionText());
}
QString RedoEntryHelpText() {
    return QStringLiteral("重做復原的變更（輸入欄選單「%1」）").arg(RedoEntryActionText());
}
QString RecallPreviousEntryHelpText() {
    return QStringLiteral("叫回上一筆計算的算式，不必開啟歷史紀錄視窗");
}
QString RecallNextEntryHelpText() { return QStringLiteral("叫回下一筆計算的算式"); }

QString KeyRefusalText(const calc::KeyRefusal& refusal) {
    const QString symbol(QLatin1Char(refusal.symbol));
    // Two reasons return here without reading `after`; only kAfter goes on to the sentence that
    // names it.
    switch (refusal.reason) {
        case calc::KeyRefusal::Reason::kSecondPoint:
            return QStringLiteral("「%1」不能輸入：這個數已經有小數點").arg(symbol);
        case calc::KeyRefusal::Reason::kNothingToClose:
            return QStringLiteral("「%1」不能輸入：沒有未配對的「(」").arg(symbol);
        case calc::KeyRefusal::Reason::kAfter: break;
    }
    QString text =
        QStringLiteral("「%1」不能接在「%2」後面").arg(symbol, QString(QLatin1Char(refusal.after)));
    // A "+" refused after "*" gets the sentence without this hint.
    if (refusal.symbol == '-' && calc::IsOperator(refusal.after)) {
        text += QStringLiteral("；負數請輸入 (-3)");
    }
    return text;
}
