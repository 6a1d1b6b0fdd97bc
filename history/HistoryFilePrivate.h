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

// What one system does at each step of a rewrite of the file it holds
// under the lock; RewriteLocked runs the steps in order.
struct RewriteSteps {
    // The file as it is under the lock.
    FileId id;
    std::int64_t size = 0;
    // Writes what the request keeps into the replacement; why not.
    std::function<std::string(QSaveFile&)> write;
    // Makes the written replacement the file; false when it could not, with
    // `why` set unless QSaveFile's own reason says it.
    std::function<bool(QSaveFile&, std::string& why)> replace;
    // Once replaced: the new file's id, and what the system does after.
    std::function<FileId()> replaced;
};

// The rewrite on every system: refuses a file changed since the caller
// listed it, writes the replacement through QSaveFile, and says what failed
// in the same words everywhere. Never throws except std::bad_alloc and what
// the steps and the request's functions throw.
RewriteOutcome RewriteLocked(const std::string& path, const RewriteRequest& request,
                             const RewriteSteps& steps);

}  // namespace history::file_private
