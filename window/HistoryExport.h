#pragma once

#include <QString>
#include <cstddef>
#include <functional>

namespace history {
class HistoryStore;
}

// Called now and then with the rows written and the rows in all.
using ExportProgress = std::function<void(std::size_t done, std::size_t total)>;

// Writes the records `store` lists from row `from` on (every one by
// default) to `path` as UTF-8 text: a header line,
// then one line a record with the history file's five fields, tab separated
// and escaped as there (the 15-digit result, not the shown one). Through
// QSaveFile: the file is whole or as it was, a write that failed (a full
// disk) included. Returns why it could not be written, empty on success.
// Never throws except std::bad_alloc and what `progress` throws.
QString ExportHistory(const history::HistoryStore& store, const QString& path, std::size_t from = 0,
                      const ExportProgress& progress = {});

// Whether `target` is the file `other` names: the same canonical path, or on
// POSIX systems the same file by another name (a hard link). False when
// either does not exist.
bool NamesTheSameFile(const QString& target, const QString& other);

// Whether the last part of `path` is longer than its folder's file system
// takes (255 bytes where the system does not say).
bool NameTooLong(const QString& path);
