#pragma once

#include <QString>
#include <cstddef>

namespace history {
class HistoryStore;
}

// Writes the records `store` lists from row `from` on (every one by
// default) to `path` as UTF-8 text: a header line,
// then one line a record with the history file's five fields, tab separated
// and escaped as there (the 15-digit result, not the shown one). Through
// QSaveFile: the file is whole or as it was. Returns why it could not be
// written, empty on success. Never throws except std::bad_alloc.
QString ExportHistory(const history::HistoryStore& store, const QString& path,
                      std::size_t from = 0);
