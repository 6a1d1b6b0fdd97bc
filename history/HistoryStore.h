#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryFile.h"
#include "history/LineIndex.h"
#include "history/LinesHash.h"
#include "history/RecordFormat.h"

// The records a history window lists, oldest first, and the file behind
// them. A record in the file is known by where its line starts in that file
// (an index of a few bytes a record) and read from the file only when asked
// for; a record the file does not hold (not saved, or no file) is kept
// whole. Nothing is read or kept before the first Refresh, so a window never
// opened costs nothing.
namespace history {

// How a long stretch of a file is split to be indexed on several threads at
// once: each part starts at a line's start.
struct PartPlan {
    // Each part is at least this long: a shorter stretch is one part.
    std::int64_t leastBytes = std::int64_t{8} << 20;
    // At most this many parts; 0: one for each core the window can spare.
    unsigned most = 0;
};

// How a long file is read the first time: its newest lines and its oldest
// are listed at once, the lines between them on a thread of their own.
struct IndexPlan {
    // Files up to this size are indexed whole before Refresh returns.
    std::int64_t wholeBytes = std::int64_t{4} << 20;
    // Of a longer file, about this much of its end and of its start.
    std::int64_t tailBytes = std::int64_t{1} << 20;
    std::int64_t headBytes = std::int64_t{64} << 10;
    // Runs on the indexing thread before it reads (a test holds it there).
    std::function<void()> middleStarts;
    PartPlan parts;
};

class HistoryStore {
public:
    // `path` empty: nothing is read or written, the list holds this
    // session's records only.
    explicit HistoryStore(std::string path, IndexPlan plan = {});
    // Saves the records still waiting for another process's lock, if it can.
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;
    // Saves the records still waiting for another process's lock, if the
    // lock comes within kLockWait; the ones it cannot save wait on. For a
    // program that ends without its destructors. Never throws.
    void SaveWaiting() noexcept;

    // Brings in what the file holds and the list does not: the whole file
    // the first time (records added before that stay, after the file's), later
    // what other processes appended since. A file replaced or shortened since
    // is indexed again in full. Never throws except std::bad_alloc; the list
    // is as it was when that is thrown. A long file read the first time
    // lists its first and last lines at once and the rest once Settle takes
    // them in.
    void Refresh();

    // Rows taken into the list: `count` of them now stand from row `first`
    // on, and the rows listed there before follow them.
    struct Inserted {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // True while the lines between a long file's first and last ones are
    // being indexed; size() does not count them yet.
    bool Indexing() const { return middle_ != nullptr; }
    // Takes in the lines indexed meanwhile, when they are all indexed;
    // never waits. Nothing inserted while Indexing() stays true. A read that
    // failed is noted as ReadProblem. Never throws except std::bad_alloc.
    Inserted Settle();
    // The same, waiting until they are.
    Inserted AwaitIndex();

    // Appends `record` to the file, on disk before this returns, and to the
    // list once the file has been read (with what others appended since).
    // When it cannot be saved it is kept in the list all the same and the
    // reason is noted (SaveProblem). When another process holds the file's
    // lock for over kLockWait, it waits in the list and is saved before the
    // next record, in order (or when the store goes), and the reason is noted
    // until then. Never throws except std::bad_alloc.
    void Add(const Record& record);

    std::size_t size() const { return lines_.size() + unsaved_.size(); }
    // The whole record in row `row` (< size()); nullopt when its line can no
    // longer be read back (the file was changed by a program that does not
    // lock it). Never throws except std::bad_alloc.
    std::optional<Record> At(std::size_t row) const;

    // The record in row `row` as a list shows it: each text field cut to at
    // most `maxBytes` bytes (whole characters), read from a long line
    // without holding it. Never throws except std::bad_alloc.
    struct Shown {
        Record record;
        bool entryCut = false;
        bool postfixCut = false;
        bool resultCut = false;
    };
    Shown ShownAt(std::size_t row, std::size_t maxBytes) const;

    // Rows `first` to `last`, both included.
    struct RowRange {
        std::size_t first;
        std::size_t last;
    };
    // Bytes streamed so far and in all, during a long rewrite.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    enum class Removal {
        // Gone from the list and from the file.
        kRemoved,
        // Gone from the list only; RewriteProblem() says why the file stays.
        kListOnly,
        // Nothing removed: another program rewrote the file since it was
        // listed (replaced it, or changed its listed bytes in place), so the
        // rows may name other records. The list is read again.
        kListChanged,
    };
    // Removes the rows (each < size()) from the list, first waiting for the
    // index (the rows are those listed when it was called), and their lines from the
    // file, which is streamed into its replacement atomically, keeping what
    // other processes appended meanwhile. A file that holds lines this
    // program cannot read is not rewritten. Never throws except
    // std::bad_alloc and what `progress` throws.
    Removal Remove(std::vector<RowRange> rows, const Progress& progress = {});
    // Remove of every listed row; records others appended since stay.
    Removal Clear(const Progress& progress = {});

    // Changes whenever rows may have moved or gone (not when rows are only
    // added at the end), so a view knows to lay out again.
    std::uint64_t Generation() const { return generation_; }

    bool SessionOnly() const { return path_.empty(); }
    // The first reason a record could not be saved; empty while none failed.
    const std::string& SaveProblem() const { return saveProblem_; }
    // True while the save problem is another process's lock: the records
    // wait and are saved with the next one.
    bool SaveWaits() const { return waitingProblem_; }
    // Why the file could not be read at the last Refresh; empty when it could.
    const std::string& ReadProblem() const { return readProblem_; }
    // Why the last Remove or Clear left the file as it was.
    const std::string& RewriteProblem() const { return rewriteProblem_; }
    // Lines of the file skipped because they are no record (garbage, too
    // long, a wrong field count); a torn last line is not counted.
    std::size_t SkippedLines() const { return skipped_; }

private:
    // A record the file does not hold, listed after the first
    // `afterFileRows` of the file's.
    struct Unsaved {
        std::size_t afterFileRows;
        Record record;
        // Kept out by another process's lock: saved with the next record.
        bool waiting = false;
    };
    struct Place {
        bool unsaved;
        // Into unsaved_, or into lines_.
        std::size_t index;
    };
    Place Locate(std::size_t row) const;
    // Where row ranges fall: ranges of lines_ [first, end), and unsaved_ rows.
    struct Split {
        std::vector<std::pair<std::size_t, std::size_t>> lines;
        std::vector<bool> unsaved;
    };
    Split SplitRows(std::vector<RowRange> rows) const;
    static bool Dropped(const Split& split, std::size_t line);
    // How many file rows and unsaved rows stand before row `row` (<= size()).
    struct Before {
        std::size_t lines;
        std::size_t unsaved;
    };
    Before RowsBefore(std::size_t row) const;
    void DropUnsaved(const Split& split);

    // Indexes the lines from `from` to `to` of `reader` onto `lines`, and
    // joins the fingerprint of the lines read up to `end` to `hash`; false
    // with errno set when a read failed or `cancel` was set.
    static bool IndexLines(const FileReader& reader, std::int64_t from, std::int64_t to,
                           LineIndex& lines, std::size_t& skipped, std::int64_t& end,
                           LinesHash& hash, const std::atomic<bool>* cancel = nullptr);
    // The same, a long stretch in parts at once.
    static bool IndexInParts(const FileReader& reader, const PartPlan& plan, std::int64_t from,
                             std::int64_t to, LineIndex& lines, std::size_t& skipped,
                             std::int64_t& end, LinesHash& hash,
                             const std::atomic<bool>* cancel = nullptr);
    // Whether the file's bytes below readUpTo_ are still the ones indexed (a
    // program that rewrote the file in place, as editors save, moves other
    // records under the listed offsets); sets `kept` to the fingerprint of
    // those bytes without `split`'s lines, which a rewrite leaves. Never
    // throws except std::bad_alloc.
    bool ReadsAsIndexed(const Split& split, LinesHash& kept) const;
    void Reindex();
    // Of a long file, its first and last lines now and the rest on a thread;
    // false when the file is short enough to index whole.
    bool IndexEndsFirst(const std::shared_ptr<const FileReader>& reader, std::int64_t size);
    // Stops the indexing thread and forgets what it read.
    void CancelIndex();
    // Takes in what the finished thread read.
    Inserted TakeMiddle();
    // Rewrites by copying the untouched stretches whole; false when the
    // index cannot vouch for them (then the line-by-line rewrite runs).
    bool CanCopyStretches(const Split& split) const;
    // The index once `split`'s rows are gone from the file; `shift` is
    // set to the bytes they took.
    LineIndex Kept(const Split& split, std::int64_t& shift) const;
    bool ReadLine(std::int64_t start, std::string& line) const;
    Removal Rewrite(const Split& split, const Progress& progress);
    // Appends the rows waiting for the lock and then `line` (empty: none) in
    // one write. Rows saved leave unsaved_ (`savedWaiting` says whether any
    // did); rows that cannot be saved stay, waiting again only when the lock
    // was held.
    AppendOutcome SaveAfterWaiting(std::string_view line, bool& savedWaiting);

    struct Middle;

    std::string path_;
    IndexPlan plan_;
    bool loaded_ = false;
    LineIndex lines_;
    // The lines being indexed on a thread, to go before row `at` of lines_.
    std::unique_ptr<Middle> middle_;
    // A middle that could not be read: the next Refresh indexes it all again
    // and no rewrite trusts the index.
    bool incomplete_ = false;
    std::vector<Unsaved> unsaved_;
    // The file the index is of, open, and the end of its last whole line.
    std::shared_ptr<const FileReader> reader_ = std::make_shared<FileReader>();
    FileId fileId_;
    std::int64_t readUpTo_ = 0;
    // The bytes below readUpTo_ as indexed; while the middle is indexed, of
    // those from its end on.
    LinesHash indexed_;
    std::uint64_t generation_ = 0;
    std::size_t skipped_ = 0;
    std::string saveProblem_;
    // Some rows may wait for the lock (a flag, so "=" scans no rows else).
    bool waiting_ = false;
    // The save problem is a lock held too long, which goes once the rows
    // waiting for it are saved.
    bool waitingProblem_ = false;
    std::string readProblem_;
    std::string rewriteProblem_;
};

}  // namespace history
