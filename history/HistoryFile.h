#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "history/DiskSync.h"

// The history file on disk: reading it, appending one line, and rewriting it
// whole. Appends and rewrites of every process hold one exclusive lock on the
// file, so two calculators never tear a line and a rewrite never drops a line
// another process appended meanwhile. Errors are returned, never thrown;
// their texts name what failed, the path and the system's reason.
//
// The file is used only in a folder of the user's own that no other user may
// write to, and a link in its place only when the user made it: otherwise
// another user could choose the file the history goes to. A missing folder is
// created (mode 0700, and the missing folders above it) only under a folder of
// the user's own, so root running with a user's HOME never makes the user's
// folders root's.
namespace history {

// How long an append or a rewrite waits for another process's lock on the
// file before it gives up, so "=" never freezes the window for long.
inline constexpr std::chrono::milliseconds kLockWait{1000};

// On Windows, where an open file cannot be replaced, the lock is on a file
// beside it named after it with this ending (history.txt.lock), kept for
// good: removing it would let two processes lock two different files.
inline constexpr char kWindowsLockEnding[] = ".lock";

// Which file a path named, to tell a file that only grew from one that was
// replaced since.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

struct ReadOutcome {
    // False when there is no file yet, which is no error.
    bool exists = false;
    // False for a device or a pipe (e.g. a link to /dev/null): nothing is read.
    bool regular = false;
    FileId id;
    // The file's whole size when it was read.
    std::int64_t size = 0;
    // The bytes from the offset asked for to the end.
    std::string bytes;
    // Why the file could not be read; empty when it could.
    std::string error;
};

// Reads `path` from byte `offset` to its end. Never throws except
// std::bad_alloc.
ReadOutcome ReadFileFrom(const std::string& path, std::int64_t offset);

struct AppendOutcome {
    // Where the line starts in the file; -1 when it was not written, or was
    // written to something that is not a regular file.
    std::int64_t offset = -1;
    FileId id;
    // Why the line is not on disk; empty when it is.
    std::string error;
    // True when another process held the lock for longer than kLockWait:
    // nothing was written, and the same append may well succeed later.
    bool busy = false;
};

// Appends `line` (ending in "\n"; several lines are written as one) to `path`
// in one write and syncs it to the disk before it returns. Creates the file
// with mode 0600 and a missing folder with mode 0700, and syncs the folder
// after creating the file. When the file does not end in "\n" (a line torn
// by a crash), the line starts on a fresh one. A write or sync that fails
// (a full disk, a size limit) is undone: the file is cut back to its size
// before, so no part of a line stays. Never throws except std::bad_alloc.
AppendOutcome AppendLine(const std::string& path, std::string_view line);

// Given the file's present bytes, the new bytes; nullopt leaves the file as
// it is, with the reason in `why`.
using Edit = std::function<std::optional<std::string>(std::string_view bytes, std::string& why)>;

struct RewriteOutcome {
    bool rewritten = false;
    FileId id;
    // What was written, when it was.
    std::string bytes;
    std::string error;
};

// Reads the whole file under the lock, lets `edit` decide its new bytes, and
// replaces it atomically (QSaveFile): a reader sees the old file or the new
// one, never half of one, and syncs the folder after. The new file keeps
// the old one's owner and group, or the rewrite is refused. A missing file
// is edited as empty. Refuses files that are not regular, and gives up
// after kLockWait when another process holds the lock. Never throws except std::bad_alloc and what
// `edit` throws.
RewriteOutcome RewriteFile(const std::string& path, const Edit& edit);

}  // namespace history
