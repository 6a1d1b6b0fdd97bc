#pragma once

#include <QString>
#include <cstddef>

// What a screen reader is told beyond what the windows show.

// A history row as a screen reader reads it: its line and where it stands,
// "2^10 = 1024，第 2 筆，共 5 筆" (`row` counted from 1).
QString HistoryRowSpoken(const QString& line, std::size_t row, std::size_t rows);
// What is announced when the history's records were deleted: the one
// record's line, or how many.
QString HistoryDeletedSpoken(const QString& line, std::size_t count);

// `text` as an announcement says it: whole up to 200 characters, longer
// cut to its first 200 (or, with `end`, its last), with "…" where it was
// cut, so a ten-million-symbol entry is not read out.
QString SpokenPart(const QString& text, bool end);
