/*
 * Builds the texts a screen reader is given from the lines and counts passed in.
 */
#include "window/SpokenTexts.h"

QString HistoryRowSpoken(const QString& line, std::size_t row, std::size_t rows) {
    return QStringLiteral("%1，第 %2 筆，共 %3 筆")
        .arg(line)
        .arg(static_cast<qulonglong>(row))
        .arg(static_cast<qulonglong>(rows));
}

QString HistoryDeletedSpoken(const QString& line, std::size_t count) {
    // `line` is used for a single record only.
    if (count == 1) return line;
    return QStringLiteral("%1 筆紀錄").arg(static_cast<qulonglong>(count));
}

QString SpokenPart(const QString& text, bool end) {
    constexpr qsizetype kSpoken = 200;
    if (text.size() <= kSpoken) return text;
    // A cut text has 201 characters, the "…" included.
    return end ? QChar(0x2026) + text.right(kSpoken) : text.left(kSpoken) + QChar(0x2026);
}
