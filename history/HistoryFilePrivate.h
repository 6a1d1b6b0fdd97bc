#pragma once

// What the history file's code on every system shares; no other code
// includes it.
#include <QSaveFile>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "history/HistoryFile.h"

namespace history::file_private {

std::string FolderOf(const std::string& path);

// Writes bytes on; false when it could not (the reason is the sink's own).
using WriteBytes = std::function<bool(std::string_view)>;
WriteBytes WriterOf(QSaveFile& save);

// Writes what `request` keeps of the file from `from` on to `sink`; returns
// why it stopped, or nothing once all is written.
std::string StreamKept(const ReadBlock& read, std::int64_t from, std::int64_t size,
                       const RewriteRequest& request, const WriteBytes& sink,
                       const std::function<std::string()>& writeError, const std::string& path);

}  // namespace history::file_private
