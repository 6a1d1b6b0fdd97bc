#include "window/WindowTexts.h"

namespace {

bool IsInvisible(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c < 0xE000) ||
           c > 0x10FFFF;
}

QString Shown(char32_t c) {
    if (IsInvisible(c)) return QString::asprintf("U+%04X", static_cast<unsigned>(c));
    return QString::fromUcs4(&c, 1);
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
