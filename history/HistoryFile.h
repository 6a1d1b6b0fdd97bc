#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/DiskSync.h"
#include "history/RecordFormat.h"

// The history file on disk: reading its lines, appending one line, and
// rewriting it as a stream. Appends and rewrites of every process hold one exclusive lock on the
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

// The file opened for reading, to read lines at offsets the caller found
// in it. It stays on the file it opened, even once a rewrite replaced the
// path, so offsets taken from it read what they were taken from.
class FileReader {
public:
    FileReader() = default;
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&& other) noexcept;
    ~FileReader();

    // Opens `path` without waiting on a pipe. The error is empty when it
    // opened, or when there is no file (then exists() is false). Never throws
    // except std::bad_alloc.
    std::string Open(const std::string& path);
    bool exists() const { return exists_; }
    // False for a device or a pipe (e.g. a link to /dev/null): nothing is read.
    bool regular() const { return regular_; }
    FileId id() const { return id_; }
    // The file's size now.
    std::int64_t Size() const;

    // Reads up to `size` bytes at `offset` into `into`; returns how many
    // (fewer at the end), or -1 with errno set. Never throws.
    std::int64_t ReadAt(std::int64_t offset, char* into, std::int64_t size) const;

private:
    bool exists_ = false;
    bool regular_ = false;
    FileId id_;
#if defined(_WIN32)
    // A QFile.
    void* file_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// What ForEachLine hands over of one line.
enum class LineKind {
    // Ended by "\n" (not included in the text).
    kWhole,
    // Longer than kMaxLineBytes: no text is kept.
    kTooLong,
    // The unterminated rest at the end, which a crash mid-write leaves.
    kTorn,
};

// Reads `read` (pread-like: offset, buffer, size; returns the count or -1)
// from `from` to `end` in blocks, calling `line(start, length, text, kind)`
// for each line in order (length without the "\n"), a torn rest included. Lines longer than
// `maxLine` are handed over without their text. Returns false when a read failed (errno set).
// Memory: one block and the longest line up to `maxLine`. Never throws except std::bad_alloc and
// what `line` throws.
using ReadBlock = std::function<std::int64_t(std::int64_t, char*, std::int64_t)>;
using LineVisitor = std::function<void(std::int64_t, std::int64_t, std::string_view, LineKind)>;
bool ForEachLine(const ReadBlock& read, std::int64_t from, std::int64_t end, std::size_t maxLine,
                 const LineVisitor& line);

// What a rewrite leaves out, decided line by line as it streams the file.
struct RewriteRequest {
    // The file the caller listed, and the end of what it listed: a file
    // replaced since, or shortened below that end, is not rewritten (the
    // caller's offsets would name other lines).
    FileId listedId;
    std::int64_t listedEnd = 0;
    // Called for each line starting below listedEnd, in file order; true
    // leaves the line out. Lines past listedEnd (appended by others since
    // the listing) are always kept.
    std::function<bool(std::int64_t start)> drop;
    // Called for each line left out, with its length, "\n" included.
    std::function<void(std::int64_t start, std::int64_t length)> dropped;
    // Called once all is streamed, before the file is replaced: a non-empty
    // text cancels the rewrite with that reason.
    std::function<std::string()> check;
    // Called now and then with the bytes done and the total.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // Set when the caller read every line below listedEnd as a record: then
    // `drop`, `dropped` and `check` are not called, the byte ranges
    // [first, second) below listedEnd are left out (each whole lines, in
    // order) and what lies between them is copied without being read line
    // by line. A range that does not start and end at a line's edge cancels
    // the rewrite. Lines past listedEnd are read and kept as ever.
    bool copyStretches = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> dropRanges;
};

struct RewriteOutcome {
    bool rewritten = false;
    // The file is not the one listed, or shorter than listedEnd: nothing was
    // written, the caller should list the file again.
    bool changedSinceListed = false;
    FileId id;
    std::string error;
};

// Streams the file under the lock into its replacement, leaving out what
// `request` drops, and replaces it atomically (QSaveFile): a reader sees the
// old file or the new one, never half of one, and syncs the folder after.
// The new file keeps the old one's owner and group, or the rewrite is
// refused. Refuses files that are not regular and files holding a line that
// is no record (nothing is written), and gives up after kLockWait when
// another process holds the lock. Memory: one block and the longest line.
// Never throws except std::bad_alloc and what the request's functions throw.
RewriteOutcome RewriteFile(const std::string& path, const RewriteRequest& request);

// Deletes the history file at `path` under its lock, after the checks an
// append makes (a folder others can write to, a link another user made), so
// another calculator's append is never cut in half; on Windows the lock
// file beside it goes too unless another program has it open. A missing
// file is no error. Returns why it could not delete, empty on success; gives
// up after kLockWait when another process holds the lock. Never throws
// except std::bad_alloc.
std::string DeleteHistoryFile(const std::string& path);

}  // namespace history
