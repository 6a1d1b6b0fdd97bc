#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "history/HistoryStore.h"
#include "history/HistoryStorePrivate.h"

// The store's index: the whole file read the first time, a long one by its
// ends first and its middle on a thread, in parts at once, and what other
// programs appended since.
namespace history {

using store_private::IndexedLines;
using store_private::kFirstReadBytes;

namespace {

// A guess at the lines of a file, to size the index once: records are
// rarely shorter.
constexpr std::int64_t kTypicalLineBytes = 48;
// What a failed read of the file at `path` says.
std::string CannotRead(const std::string& path, int error) {
    return "cannot read " + path + ": " + std::strerror(error);
}

// Reads of `reader` that fail with ECANCELED once `cancel` is set.
ReadBlock ReadOf(const FileReader& reader, const std::atomic<bool>* cancel) {
    return [&reader, cancel](std::int64_t at, char* into, std::int64_t size) -> std::int64_t {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            errno = ECANCELED;
            return -1;
        }
        return reader.ReadAt(at, into, size);
    };
}

// Where the first line starting at or after `at` starts; `size` when none does.
std::int64_t NextLineStart(const FileReader& reader, std::int64_t at, std::int64_t size) {
    std::array<char, kFirstReadBytes> block;
    for (at = std::max<std::int64_t>(at - 1, 0); at < size;) {
        const std::int64_t got =
            reader.ReadAt(at, block.data(), static_cast<std::int64_t>(block.size()));
        if (got <= 0) return size;
        if (const void* found = std::memchr(block.data(), '\n', static_cast<std::size_t>(got))) {
            return at + (static_cast<const char*>(found) - block.data()) + 1;
        }
        at += got;
    }
    return size;
}

// Where the last line before `size` starts: after the last "\n" before the
// one that ends it.
std::int64_t LastLineStart(const FileReader& reader, std::int64_t size) {
    std::array<char, kFirstReadBytes> block;
    for (std::int64_t end = size - 1; end > 0;) {
        const std::int64_t at =
            std::max<std::int64_t>(end - static_cast<std::int64_t>(block.size()), 0);
        const std::int64_t got = reader.ReadAt(at, block.data(), end - at);
        if (got != end - at) return 0;
        for (std::int64_t i = got; i > 0; --i) {
            if (block[static_cast<std::size_t>(i - 1)] == '\n') return at + i;
        }
        end = at;
    }
    return 0;
}

}  // namespace

namespace store_private {

std::int64_t PartsFor(const PartPlan& plan, std::int64_t bytes) {
    // A long file is read in parts on several threads; Qt's file stands in
    // for pread elsewhere and reads one at a time.
#if defined(_WIN32)
    static_cast<void>(plan);
    static_cast<void>(bytes);
    return 1;
#else
    constexpr unsigned kMostThreads = 16;
    // Every core but the one the window needs to keep answering, and two
    // where there are no more.
    const auto threads = static_cast<std::int64_t>(
        plan.most != 0 ? plan.most
                       : std::clamp(std::thread::hardware_concurrency(), 3U, kMostThreads + 1) - 1);
    return std::clamp<std::int64_t>(bytes / std::max<std::int64_t>(plan.leastBytes, 1), 1, threads);
#endif
}

std::vector<std::int64_t> PartStarts(const FileReader& reader, const PartPlan& plan,
                                     std::int64_t from, std::int64_t to) {
    const std::int64_t size = to - from;
    const std::int64_t parts = PartsFor(plan, size);
    std::vector<std::int64_t> starts{from};
    for (std::int64_t part = 1; part < parts; ++part) {
        const std::int64_t at = NextLineStart(reader, from + size * part / parts, to);
        if (at > starts.back() && at < to) starts.push_back(at);
    }
    starts.push_back(to);
    return starts;
}

void RunInParts(std::size_t parts, const std::function<void(std::size_t)>& run) {
    std::vector<std::thread> workers;
    for (std::size_t part = 1; part < parts; ++part) {
        try {
            workers.emplace_back(run, part);
        } catch (const std::system_error&) {
            // No thread to be had: this one runs the part.
            run(part);
        }
    }
    if (parts != 0) run(0);
    for (std::thread& worker : workers) worker.join();
}

}  // namespace store_private

bool HistoryStore::IndexLines(const FileReader& reader, std::int64_t from, std::int64_t to,
                              LineIndex& lines, std::size_t& skipped, std::int64_t& end,
                              LinesHash& hash, const std::atomic<bool>* cancel) {
    // Counted in this thread's own variables and handed back once: the
    // parts' results sit side by side, and writing them on every line would
    // have the threads fight over one cache line.
    LineIndex found = std::move(lines);
    std::size_t unread = skipped;
    std::int64_t last = from;
    LinesHash read;
    const bool whole = ForEachLine(
        ReadOf(reader, cancel), from, to, kMaxLineBytes,
        [&](std::int64_t start, std::int64_t length, std::string_view text, LineKind kind) {
            // A torn last line is what a crash leaves, not damage.
            if (kind == LineKind::kTorn) return;
            last = start + length + 1;
            read.AddLine(text);
            // An empty line is what two fresh starts after a
            // torn line leave.
            if (length == 0) return;
            if (kind == LineKind::kWhole && IsRecordLine(text)) {
                found.push_back(start);
            } else {
                ++unread;
            }
        });
    lines = std::move(found);
    skipped = unread;
    end = last;
    hash.Join(read);
    return whole;
}

bool HistoryStore::IndexInParts(const FileReader& reader, const PartPlan& plan, std::int64_t from,
                                std::int64_t to, LineIndex& lines, std::size_t& skipped,
                                std::int64_t& end, LinesHash& hash,
                                const std::atomic<bool>* cancel) {
    if (store_private::PartsFor(plan, to - from) <= 1) {
        return IndexLines(reader, from, to, lines, skipped, end, hash, cancel);
    }
    // Each part holds whole lines but the last, which may end torn.
    const std::vector<std::int64_t> starts = store_private::PartStarts(reader, plan, from, to);
    std::vector<IndexedLines> done(starts.size() - 1);
    // Sized here, not in the threads: what a thread allocates can stay with
    // its arena once freed.
    for (std::size_t part = 0; part < done.size(); ++part) {
        done[part].lines.reserve(
            static_cast<std::size_t>((starts[part + 1] - starts[part]) / kTypicalLineBytes));
    }
    const auto run = [&](std::size_t part) {
        done[part].Run(
            [&](LineIndex& found, std::size_t& unread, std::int64_t& last, LinesHash& read) {
                return IndexLines(reader, starts[part], starts[part + 1], found, unread, last, read,
                                  cancel);
            });
    };
    store_private::RunInParts(done.size(), run);
    std::size_t total = 0;
    for (const IndexedLines& part : done) {
        if (part.failure) std::rethrow_exception(part.failure);
        if (!part.read) {
            errno = part.error;
            return false;
        }
        total += part.lines.size();
    }
    lines.reserve(lines.size() + total);
    for (IndexedLines& part : done) {
        lines.append(part.lines);
        skipped += part.skipped;
        hash.Join(part.hash);
        // Each part goes once copied, so the index is never held twice.
        part.lines = LineIndex();
    }
    end = done.back().end;
    return true;
}

void HistoryStore::Reindex() {
    CancelIndex();
    incomplete_ = false;
    auto reader = std::make_shared<FileReader>();
    readProblem_ = reader->Open(path_);
    if (!readProblem_.empty()) return;
    const std::int64_t size = reader->Size();
    if (IndexEndsFirst(reader, size)) return;
    LineIndex lines;
    lines.reserve(static_cast<std::size_t>(size / kTypicalLineBytes));
    std::size_t skipped = 0;
    std::int64_t end = 0;
    LinesHash hash;
    if (!IndexInParts(*reader, plan_.parts, 0, size, lines, skipped, end, hash)) {
        readProblem_ = CannotRead(path_, errno);
        return;
    }
    // Records that never reached the file follow the file's.
    for (Unsaved& row : unsaved_) row.afterFileRows = lines.size();
    lines_ = std::move(lines);
    reader_ = std::move(reader);
    fileId_ = reader_->id();
    readUpTo_ = end;
    indexed_ = hash;
    skipped_ = skipped;
    loaded_ = true;
    ++generation_;
}

bool HistoryStore::IndexEndsFirst(const std::shared_ptr<const FileReader>& reader,
                                  std::int64_t size) {
    if (size <= plan_.wholeBytes) return false;
    const std::int64_t headEnd = NextLineStart(*reader, std::min(plan_.headBytes, size), size);
    std::int64_t tailStart =
        NextLineStart(*reader, std::max<std::int64_t>(size - plan_.tailBytes, 0), size);
    // The newest record is listed however long it is.
    if (tailStart >= size) tailStart = LastLineStart(*reader, size);
    if (tailStart <= headEnd) return false;
    auto middle = std::make_unique<Middle>();
    LineIndex lines;
    std::size_t skipped = 0;
    std::int64_t end = 0;
    LinesHash tail;
    if (!IndexLines(*reader, 0, headEnd, middle->indexed.lines, skipped, end, middle->head) ||
        !IndexLines(*reader, tailStart, size, lines, skipped, end, tail)) {
        readProblem_ = CannotRead(path_, errno);
        return true;
    }
    middle->at = middle->indexed.lines.size();
    middle->from = headEnd;
    middle->to = tailStart;
    // What the thread adds goes after a copy of the first rows.
    LineIndex listed;
    listed.reserve(middle->indexed.lines.size() + lines.size());
    listed.append(middle->indexed.lines);
    listed.append(lines);
    middle->indexed.lines.reserve(static_cast<std::size_t>(size / kTypicalLineBytes));
    Middle* running = middle.get();
    const auto index = [running, reader, starts = plan_.middleStarts, parts = plan_.parts] {
        running->indexed.Run(
            [&](LineIndex& found, std::size_t& unread, std::int64_t& last, LinesHash& read) {
                if (starts) starts();
                return IndexInParts(*reader, parts, running->from, running->to, found, unread, last,
                                    read, &running->cancel);
            });
        running->done.store(true, std::memory_order_release);
    };
    try {
        middle->thread = std::thread(index);
    } catch (const std::system_error&) {
        // No thread to be had: the middle is read now.
        index();
    }
    for (Unsaved& row : unsaved_) row.afterFileRows = listed.size();
    lines_ = std::move(listed);
    reader_ = reader;
    fileId_ = reader_->id();
    readUpTo_ = end;
    indexed_ = tail;
    skipped_ = skipped;
    loaded_ = true;
    middle_ = std::move(middle);
    ++generation_;
    return true;
}

void HistoryStore::CancelIndex() {
    if (middle_ == nullptr) return;
    middle_->cancel.store(true);
    if (middle_->thread.joinable()) middle_->thread.join();
    middle_.reset();
}

HistoryStore::Inserted HistoryStore::Settle() {
    if (middle_ == nullptr || !middle_->done.load(std::memory_order_acquire)) return {};
    return TakeMiddle();
}

HistoryStore::Inserted HistoryStore::AwaitIndex() {
    if (middle_ == nullptr) return {};
    return TakeMiddle();
}

HistoryStore::Inserted HistoryStore::TakeMiddle() {
    if (middle_->thread.joinable()) middle_->thread.join();
    std::unique_ptr<Middle> middle = std::move(middle_);
    if (middle->indexed.failure || !middle->indexed.read) {
        // The ends stay listed; what lies between is read again next time.
        incomplete_ = true;
        if (middle->indexed.failure) std::rethrow_exception(middle->indexed.failure);
        readProblem_ = CannotRead(path_, middle->indexed.error);
        return {};
    }
    const std::size_t count = middle->indexed.lines.size() - middle->at;
    LineIndex& lines = middle->indexed.lines;
    for (std::size_t row = middle->at; row < lines_.size(); ++row) lines.push_back(lines_[row]);
    lines_ = std::move(lines);
    skipped_ += middle->indexed.skipped;
    // The bytes below readUpTo_ now are the head's, the middle's, and those
    // from the tail on.
    LinesHash whole = middle->head;
    whole.Join(middle->indexed.hash);
    whole.Join(indexed_);
    indexed_ = whole;
    // Every unsaved row follows the file's rows it was listed after, and
    // all of those came after the first ones.
    for (Unsaved& row : unsaved_) {
        if (row.afterFileRows >= middle->at) row.afterFileRows += count;
    }
    ++generation_;
    return {middle->at, count};
}

void HistoryStore::Refresh() {
    if (path_.empty()) return;
    if (loaded_ && !incomplete_) {
        FileReader now;
        const std::string error = now.Open(path_);
        char before = '\n';
        // The same file, only grown: its lines stay where they were.
        if (error.empty() && now.exists() && now.id() == fileId_ && now.Size() >= readUpTo_ &&
            (readUpTo_ == 0 || now.ReadAt(readUpTo_ - 1, &before, 1) == 1) && before == '\n') {
            const std::size_t had = lines_.size();
            std::size_t skipped = skipped_;
            std::int64_t end = 0;
            LinesHash hash = indexed_;
            bool read = false;
            try {
                read = IndexLines(now, readUpTo_, now.Size(), lines_, skipped, end, hash);
            } catch (...) {
                lines_.truncate(had);
                throw;
            }
            if (read) {
                skipped_ = skipped;
                readUpTo_ = end;
                indexed_ = hash;
                reader_ = std::make_shared<const FileReader>(std::move(now));
                readProblem_.clear();
                return;
            }
            lines_.truncate(had);
        }
    }
    Reindex();
}

}  // namespace history
