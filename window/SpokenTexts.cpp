#include "window/SpokenTexts.h"

QString HistoryRowSpoken(const QString& line, std::size_t row, std::size_t rows) {
    return QStringLiteral("%1，第 %2 筆，共 %3 筆")
        .arg(line)
        .arg(static_cast<qulonglong>(row))
        .arg(static_cast<qulonglong>(rows));
}

QString HistoryDeletedSpoken(const QString& line, std::size_t count) {
    if (count == 1) return line;
    return QStringLiteral("%1 筆紀錄").arg(static_cast<qulonglong>(count));
}
