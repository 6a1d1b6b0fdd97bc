#pragma once

#include <QSaveFile>
#include <string>

namespace history {

// Writes out what `save` still buffers. QSaveFile::commit() (Qt 6.4)
// replaces the file and reports success even when that last write failed (a
// full disk, a size limit), so a caller flushes first and cancels on
// failure. Returns why the write failed, "" when all reached the file.
// Never throws except std::bad_alloc.
std::string FlushBeforeCommit(QSaveFile& save);

}  // namespace history
