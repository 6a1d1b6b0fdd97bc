#include "window/EntryKeyTexts.h"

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
