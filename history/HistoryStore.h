#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "history/HistoryFile.h"
#include "history/RecordFormat.h"

// The records a history window lists, oldest first, and the file behind
// them. Records are kept as their file lines and parsed only when asked for,
// so a list of a million costs one scan to load.
namespace history {

class HistoryStore {
public:
    // `path` empty: nothing is read or written, the list holds this
    // session's records only.
    explicit HistoryStore(std::string path);
    // Saves the records still waiting for another process's lock, if it can.
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Brings in what the file holds and the list does not: the whole file
    // the first time (records added before stay, in file order), later what
    // other processes appended since. A file replaced or shortened since is
    // read again in full. Never throws except std::bad_alloc.
    void Refresh();

    // Appends `record` to the file, on disk before this returns, and to the
    // list (before the first Refresh, only when it is not on disk: the
    // Refresh reads it). When it cannot be saved it is kept in the list all
    // the same and the reason is noted (SaveProblem). When another process
    // holds the file's lock for over kLockWait, it waits in the list and is
    // saved before the next record, in order (or when the store goes), and
    // the reason is noted until then. Never throws except std::bad_alloc.
    void Add(const Record& record);

    std::size_t size() const { return rows_.size(); }
    // The record in row `row` (< size()). Never throws except std::bad_alloc.
    Record At(std::size_t row) const;

    // Removes the rows (each < size()) from the list and the file, which is
    // rewritten atomically. A file that holds lines this program cannot read
    // is not rewritten: the rows go from the list only, and false is
    // returned with the reason in RewriteProblem(). Never throws except
    // std::bad_alloc.
    bool Remove(std::vector<std::size_t> rows);
    // Remove of every row.
    bool Clear();

    bool SessionOnly() const { return path_.empty(); }
    const std::string& Path() const { return path_; }
    // The first reason a record could not be saved; empty while none failed.
    const std::string& SaveProblem() const { return saveProblem_; }
    // Why the file could not be read at the last Refresh; empty when it could.
    const std::string& ReadProblem() const { return readProblem_; }
    // Why the last Remove or Clear left the file as it was.
    const std::string& RewriteProblem() const { return rewriteProblem_; }
    // Lines of the file skipped because they are no record (garbage, too
    // long, a wrong field count); a torn last line is not counted.
    std::size_t SkippedLines() const { return skipped_; }

private:
    struct Row {
        std::size_t arenaAt;
        std::size_t length;
        // Where the line starts in the file; -1 for a record only in memory,
        // kWaitingForLock for one to save once the lock is had.
        std::int64_t fileAt;
    };
    static constexpr std::int64_t kWaitingForLock = -2;
    struct Scan {
        std::vector<Row> rows;
        std::size_t skipped = 0;
        // The end of the last whole line, where the next read starts.
        std::int64_t end = 0;
    };

    std::string_view LineOf(const Row& row) const;
    // The records of `bytes`, which start at `base` in the file and at
    // `arenaAt` in the arena; lines at `skip` offsets are left out.
    static Scan ScanLines(std::string_view bytes, std::int64_t base, std::size_t arenaAt,
                          const std::set<std::int64_t>& skip);
    // The whole file's bytes become the arena, the rows its records, followed
    // by the records only in memory.
    void ReplaceFileRows(std::string bytes, FileId id);
    // Records other processes appended since the last read, in file order.
    void MergeAppended(std::string_view bytes);
    // Appends the rows waiting for the lock and then `line` (empty: none) in
    // one write; returns where `line` starts in the file, -1 when it is not
    // saved, kWaitingForLock when it waits with the others.
    std::int64_t SaveAfterWaiting(std::string_view line);

    std::string path_;
    std::string arena_;
    std::vector<Row> rows_;
    bool loaded_ = false;
    FileId fileId_;
    std::int64_t readUpTo_ = 0;
    // Offsets of this session's records appended since the last read.
    std::set<std::int64_t> ownSinceRead_;
    std::size_t skipped_ = 0;
    std::string saveProblem_;
    // Some rows may wait for the lock (a flag, so "=" scans no rows else).
    bool waiting_ = false;
    // The problem is a lock held too long, which goes once the rows waiting
    // for it are saved.
    bool waitingProblem_ = false;
    std::string readProblem_;
    std::string rewriteProblem_;
};

}  // namespace history
