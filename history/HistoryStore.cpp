#include "history/HistoryStore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace history {
namespace {

// A guess at the lines of a file, to size the index once: records are
// rarely shorter.
constexpr std::int64_t kTypicalLineBytes = 48;
constexpr std::size_t kFirstReadBytes = 4096;
constexpr std::size_t kLongReadBytes = std::size_t{1} << 20;
// A long file is indexed in parts on several threads, each at least this
// long; Qt's file stands in for pread elsewhere and reads one at a time.
constexpr std::int64_t kLeastPartBytes = std::int64_t{8} << 20;
constexpr unsigned kMostThreads = 16;
#if defined(_WIN32)
constexpr bool kConcurrentReads = false;
#else
constexpr bool kConcurrentReads = true;
#endif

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

// `text` cut to at most `maxBytes`, at a character's start; true when
// anything was cut.
bool CutAtCharacter(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return false;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return true;
}

// The same for a field as the file writes it, never inside an escape.
bool CutEscaped(std::string& text, std::size_t maxBytes) {
    if (!CutAtCharacter(text, maxBytes)) return false;
    std::size_t slashes = 0;
    while (slashes < text.size() && text[text.size() - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 != 0) text.pop_back();
    return true;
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

// Lines a thread indexed, and how the reading ended: a failed read's errno,
// or what it threw, handed over to the thread that takes the lines in.
struct IndexedLines {
    LineIndex lines;
    std::size_t skipped = 0;
    std::int64_t end = 0;
    bool read = false;
    int error = 0;
    std::exception_ptr failure;

    // Runs index(lines, skipped, end), which returns false with errno set
    // when it could not read; never throws.
    template <typename Index>
    void Run(const Index& index) noexcept {
        try {
            read = index(lines, skipped, end);
            if (!read) error = errno;
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

}  // namespace

// The lines between a long file's first and last ones, indexed on a thread
// while the list shows those two ends.
struct HistoryStore::Middle {
    // lines_'s row before which they go.
    std::size_t at = 0;
    std::int64_t from = 0;
    std::int64_t to = 0;
    // The first rows, then what the thread indexes after them, so taking
    // them in copies only the last rows.
    IndexedLines indexed;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::thread thread;
};

HistoryStore::HistoryStore(std::string path, IndexPlan plan)
    : path_(std::move(path)), plan_(std::move(plan)) {}

HistoryStore::Place HistoryStore::Locate(std::size_t row) const {
    // Unsaved row j stands at afterFileRows + j, which grows with j.
    std::size_t low = 0;
    std::size_t high = unsaved_.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (unsaved_[mid].afterFileRows + mid < row) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    if (low < unsaved_.size() && unsaved_[low].afterFileRows + low == row) return {true, low};
    return {false, row - low};
}

bool HistoryStore::IndexLines(const FileReader& reader, std::int64_t from, std::int64_t to,
                              LineIndex& lines, std::size_t& skipped, std::int64_t& end,
                              const std::atomic<bool>* cancel) {
    // Counted in this thread's own variables and handed back once: the
    // parts' results sit side by side, and writing them on every line would
    // have the threads fight over one cache line.
    LineIndex found = std::move(lines);
    std::size_t unread = skipped;
    std::int64_t last = from;
    const bool read = ForEachLine(
        ReadOf(reader, cancel), from, to, kMaxLineBytes,
        [&](std::int64_t start, std::int64_t length, std::string_view text, LineKind kind) {
            // A torn last line is what a crash leaves, not damage.
            if (kind == LineKind::kTorn) return;
            last = start + length + 1;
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
    return read;
}

bool HistoryStore::IndexInParts(const FileReader& reader, std::int64_t from, std::int64_t to,
                                LineIndex& lines, std::size_t& skipped, std::int64_t& end,
                                const std::atomic<bool>* cancel) {
    // Every core but the one the window needs to keep answering, and two
    // where there are no more.
    const auto threads = static_cast<std::int64_t>(
        std::clamp(std::thread::hardware_concurrency(), 3U, kMostThreads + 1) - 1);
    const std::int64_t size = to - from;
    const std::int64_t parts =
        kConcurrentReads ? std::min(threads, size / kLeastPartBytes) : std::int64_t{1};
    if (parts <= 1) return IndexLines(reader, from, to, lines, skipped, end, cancel);
    // Each part starts at a line's start, so each holds whole lines but the
    // last, which may end torn.
    std::vector<std::int64_t> starts{from};
    for (std::int64_t part = 1; part < parts; ++part) {
        const std::int64_t at = NextLineStart(reader, from + size * part / parts, to);
        if (at > starts.back() && at < to) starts.push_back(at);
    }
    starts.push_back(to);
    std::vector<IndexedLines> done(starts.size() - 1);
    // Sized here, not in the threads: what a thread allocates can stay with
    // its arena once freed.
    for (std::size_t part = 0; part < done.size(); ++part) {
        done[part].lines.reserve(
            static_cast<std::size_t>((starts[part + 1] - starts[part]) / kTypicalLineBytes));
    }
    const auto run = [&](std::size_t part) {
        done[part].Run([&](LineIndex& found, std::size_t& unread, std::int64_t& last) {
            return IndexLines(reader, starts[part], starts[part + 1], found, unread, last, cancel);
        });
    };
    std::vector<std::thread> workers;
    for (std::size_t part = 1; part < done.size(); ++part) {
        try {
            workers.emplace_back(run, part);
        } catch (const std::system_error&) {
            // No thread to be had: this one reads the part.
            run(part);
        }
    }
    run(0);
    for (std::thread& worker : workers) worker.join();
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
    if (!IndexInParts(*reader, 0, size, lines, skipped, end)) {
        readProblem_ = CannotRead(path_, errno);
        return;
    }
    // Records that never reached the file follow the file's.
    for (Unsaved& row : unsaved_) row.afterFileRows = lines.size();
    lines_ = std::move(lines);
    reader_ = std::move(reader);
    fileId_ = reader_->id();
    readUpTo_ = end;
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
    if (!IndexLines(*reader, 0, headEnd, middle->indexed.lines, skipped, end) ||
        !IndexLines(*reader, tailStart, size, lines, skipped, end)) {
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
    const auto index = [running, reader, starts = plan_.middleStarts] {
        running->indexed.Run([&](LineIndex& found, std::size_t& unread, std::int64_t& last) {
            if (starts) starts();
            return IndexInParts(*reader, running->from, running->to, found, unread, last,
                                &running->cancel);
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
            bool read = false;
            try {
                read = IndexLines(now, readUpTo_, now.Size(), lines_, skipped, end);
            } catch (...) {
                lines_.truncate(had);
                throw;
            }
            if (read) {
                skipped_ = skipped;
                readUpTo_ = end;
                reader_ = std::make_shared<const FileReader>(std::move(now));
                readProblem_.clear();
                return;
            }
            lines_.truncate(had);
        }
    }
    Reindex();
}

HistoryStore::~HistoryStore() {
    CancelIndex();
    SaveWaiting();
}

void HistoryStore::SaveWaiting() noexcept {
    try {
        bool saved = false;
        if (waiting_) SaveAfterWaiting({}, saved);
    } catch (const std::bad_alloc&) {
        // The records stay unsaved, as they would if the lock stayed held.
    }
}

AppendOutcome HistoryStore::SaveAfterWaiting(std::string_view line, bool& savedWaiting) {
    savedWaiting = false;
    std::string lines;
    std::size_t waitingRows = 0;
    for (const Unsaved& row : unsaved_) {
        if (!waiting_) break;
        if (!row.waiting) continue;
        lines += FormatLine(row.record);
        ++waitingRows;
    }
    lines += line;
    if (lines.empty()) return {};
    AppendOutcome appended = AppendLine(path_, lines);
    if (appended.busy) {
        waiting_ = true;
        if (saveProblem_.empty()) {
            saveProblem_ = appended.error + "; the record waits and is saved with the next one";
            waitingProblem_ = true;
        }
        return appended;
    }
    waiting_ = false;
    if (waitingProblem_) {
        saveProblem_.clear();
        waitingProblem_ = false;
    }
    if (!appended.error.empty()) {
        if (saveProblem_.empty()) saveProblem_ = appended.error;
        // Not saved after all: they stay in memory only.
        for (Unsaved& row : unsaved_) row.waiting = false;
        return appended;
    }
    if (waitingRows != 0) {
        // Now the file's: a Refresh lists them where the file has them.
        std::erase_if(unsaved_, [](const Unsaved& row) { return row.waiting; });
        savedWaiting = true;
        ++generation_;
    }
    return appended;
}

void HistoryStore::Add(const Record& record) {
    const std::string line = FormatLine(record);
    bool waiting = false;
    if (!path_.empty()) {
        bool savedWaiting = false;
        if (line.size() - 1 > kMaxLineBytes) {
            if (saveProblem_.empty()) saveProblem_ = "a record is too long to save";
        } else if (AppendOutcome appended = SaveAfterWaiting(line, savedWaiting); appended.busy) {
            waiting = true;
        } else if (appended.error.empty() && appended.offset >= 0) {
            // Until the first read the file holds it and nothing is kept.
            if (!loaded_) return;
            if (!savedWaiting && appended.id == fileId_ && appended.offset == readUpTo_) {
                lines_.push_back(appended.offset);
                readUpTo_ += static_cast<std::int64_t>(line.size());
            } else {
                // Others appended or rewrote meanwhile, or rows that waited
                // went in first: the file's lines first.
                Refresh();
            }
            return;
        }
    }
    unsaved_.push_back({lines_.size(), record, waiting});
}

bool HistoryStore::ReadLine(std::int64_t start, std::string& line) const {
    line.clear();
    std::size_t block = kFirstReadBytes;
    for (std::int64_t at = start;;) {
        const std::size_t had = line.size();
        line.resize(had + block);
        const std::int64_t got =
            reader_->ReadAt(at, line.data() + had, static_cast<std::int64_t>(block));
        if (got <= 0) return false;
        line.resize(had + static_cast<std::size_t>(got));
        if (const auto end = line.find('\n', had); end != std::string::npos) {
            line.resize(end);
            return true;
        }
        if (line.size() > kMaxLineBytes) return false;
        at += got;
        block = kLongReadBytes;
    }
}

std::optional<Record> HistoryStore::At(std::size_t row) const {
    const Place place = Locate(row);
    if (place.unsaved) return unsaved_[place.index].record;
    std::string line;
    if (!ReadLine(lines_[place.index], line)) return std::nullopt;
    return ParseLine(line);
}

HistoryStore::Shown HistoryStore::ShownAt(std::size_t row, std::size_t maxBytes) const {
    Shown shown;
    const Place place = Locate(row);
    if (place.unsaved) {
        const Record& whole = unsaved_[place.index].record;
        shown.record.time = whole.time;
        shown.record.failed = whole.failed;
        const auto cut = [maxBytes](const std::string& text, std::string& into) {
            into = text.substr(0, maxBytes + 1);
            return CutAtCharacter(into, maxBytes);
        };
        shown.entryCut = cut(whole.entry, shown.record.entry);
        shown.postfixCut = cut(whole.postfix, shown.record.postfix);
        shown.resultCut = cut(whole.result, shown.record.result);
        return shown;
    }
    // The line's five fields, each kept up to `maxBytes` as written, however
    // long the line: a 10^7-symbol record is read through, never held.
    std::array<std::string, 5> fields;
    std::array<bool, 5> cut{};
    const std::size_t keep = maxBytes + 1;
    std::size_t field = 0;
    std::string block(kFirstReadBytes, '\0');
    bool ended = false;
    for (std::int64_t at = lines_[place.index]; !ended;) {
        const std::int64_t got =
            reader_->ReadAt(at, block.data(), static_cast<std::int64_t>(block.size()));
        if (got <= 0) break;
        std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        while (!bytes.empty()) {
            const std::size_t stop = bytes.find_first_of("\t\n");
            const std::string_view piece = bytes.substr(0, stop);
            std::string& into = fields[field];
            const std::size_t room = keep - std::min(keep, into.size());
            into.append(piece.substr(0, room));
            cut[field] = cut[field] || piece.size() > room;
            if (stop == std::string_view::npos) break;
            if (bytes[stop] == '\n') {
                ended = true;
                break;
            }
            if (field + 1 < fields.size()) ++field;
            bytes.remove_prefix(stop + 1);
        }
        at += got;
        if (block.size() < kLongReadBytes) block.resize(kLongReadBytes);
    }
    const auto text = [&](std::size_t i, bool& wasCut) {
        wasCut = CutEscaped(fields[i], maxBytes) || cut[i];
        return UnescapeField(fields[i]);
    };
    bool timeCut = false;
    shown.record.time = text(0, timeCut);
    shown.record.entry = text(1, shown.entryCut);
    shown.record.postfix = text(2, shown.postfixCut);
    shown.record.failed = fields[3] == "!";
    shown.record.result = text(4, shown.resultCut);
    return shown;
}

HistoryStore::Before HistoryStore::RowsBefore(std::size_t row) const {
    const Place place = Locate(row);
    if (place.unsaved) return {row - place.index, place.index};
    return {place.index, row - place.index};
}

HistoryStore::Split HistoryStore::SplitRows(std::vector<RowRange> rows) const {
    std::sort(rows.begin(), rows.end(),
              [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
    Split split;
    split.unsaved.assign(unsaved_.size(), false);
    std::size_t done = 0;
    for (const RowRange& range : rows) {
        const std::size_t first = std::max(range.first, done);
        const std::size_t end = std::min(range.last + 1, size());
        if (first >= end) continue;
        done = end;
        const Before from = RowsBefore(first);
        const Before to = RowsBefore(end);
        for (std::size_t j = from.unsaved; j < to.unsaved; ++j) split.unsaved[j] = true;
        if (from.lines == to.lines) continue;
        if (!split.lines.empty() && split.lines.back().second == from.lines) {
            split.lines.back().second = to.lines;
        } else {
            split.lines.emplace_back(from.lines, to.lines);
        }
    }
    return split;
}

void HistoryStore::DropUnsaved(const Split& split) {
    std::vector<Unsaved> kept;
    for (std::size_t j = 0; j < unsaved_.size(); ++j) {
        if (split.unsaved[j]) continue;
        // It keeps its place after the file rows that stay.
        std::size_t after = unsaved_[j].afterFileRows;
        for (const auto& [first, end] : split.lines) {
            if (first < unsaved_[j].afterFileRows) {
                after -= std::min(end, unsaved_[j].afterFileRows) - first;
            }
        }
        kept.push_back({after, std::move(unsaved_[j].record)});
    }
    unsaved_ = std::move(kept);
}

bool HistoryStore::Dropped(const Split& split, std::size_t line) {
    const auto range =
        std::upper_bound(split.lines.begin(), split.lines.end(), line,
                         [](std::size_t row, const std::pair<std::size_t, std::size_t>& r) {
                             return row < r.first;
                         });
    return range != split.lines.begin() && line < std::prev(range)->second;
}

bool HistoryStore::CanCopyStretches(const Split& split) const {
#if defined(_WIN32)
    // Windows rewrites through QSaveFile's own writes, line by line.
    static_cast<void>(split);
    return false;
#else
    // Every line below readUpTo_ was read as a record, and no line of it is
    // left unlisted.
    return !split.lines.empty() && middle_ == nullptr && !incomplete_ && skipped_ == 0;
#endif
}

HistoryStore::Removal HistoryStore::Rewrite(const Split& split, const Progress& progress) {
    if (incomplete_) {
        rewriteProblem_ = readProblem_.empty()
                              ? "cannot rewrite " + path_ + ": it was not read whole"
                              : readProblem_;
        return Removal::kListOnly;
    }
    // Every listed line is met in file order as the rewrite streams by; the
    // ones that stay are indexed where they land.
    LineIndex kept;
    std::size_t row = 0;
    auto range = split.lines.begin();
    std::int64_t shift = 0;
    bool strayed = false;
    RewriteRequest request;
    request.listedId = fileId_;
    request.listedEnd = readUpTo_;
    const bool copy = CanCopyStretches(split);
    if (copy) {
        // Worked out before the file is touched: running out of memory here
        // leaves file and list as they were.
        kept = Kept(split, shift);
        request.copyStretches = true;
        for (const auto& [first, end] : split.lines) {
            request.dropRanges.emplace_back(lines_[first],
                                            end < lines_.size() ? lines_[end] : readUpTo_);
        }
    } else {
        request.drop = [&](std::int64_t start) {
            // A listed line that starts no line here: the index is not of this file.
            for (; row < lines_.size() && lines_[row] < start; ++row) strayed = true;
            if (row == lines_.size() || lines_[row] != start) return false;
            while (range != split.lines.end() && range->second <= row) ++range;
            const bool drop = range != split.lines.end() && row >= range->first;
            if (!drop) kept.push_back(start - shift);
            ++row;
            return drop;
        };
        request.dropped = [&](std::int64_t, std::int64_t length) { shift += length; };
        request.check = [&]() -> std::string {
            if (strayed || row != lines_.size()) {
                return "cannot rewrite " + path_ + ": its lines are not where they were read";
            }
            return {};
        };
    }
    request.progress = progress;
    RewriteOutcome outcome = RewriteFile(path_, request);
    if (outcome.changedSinceListed) {
        Reindex();
        return Removal::kListChanged;
    }
    if (!outcome.rewritten) {
        rewriteProblem_ = std::move(outcome.error);
        return Removal::kListOnly;
    }
    DropUnsaved(split);
    lines_ = std::move(kept);
    fileId_ = outcome.id;
    readUpTo_ -= shift;
    reader_ = std::make_shared<FileReader>();
    // What others appended meanwhile, and the new file to read rows from.
    Refresh();
    return Removal::kRemoved;
}

LineIndex HistoryStore::Kept(const Split& split, std::int64_t& shift) const {
    LineIndex kept;
    shift = 0;
    std::size_t row = 0;
    // The rows before the first range stay where they were.
    if (!split.lines.empty()) {
        kept = lines_;
        kept.truncate(split.lines.front().first);
        row = split.lines.front().first;
    }
    for (const auto& [first, end] : split.lines) {
        for (; row < first; ++row) kept.push_back(lines_[row] - shift);
        shift += (end < lines_.size() ? lines_[end] : readUpTo_) - lines_[first];
        row = end;
    }
    for (; row < lines_.size(); ++row) kept.push_back(lines_[row] - shift);
    return kept;
}

HistoryStore::Removal HistoryStore::Remove(std::vector<RowRange> rows, const Progress& progress) {
    rewriteProblem_.clear();
    // The rows were counted without the lines still being indexed: those
    // from `first` on move down past them, and a range across the gap keeps
    // to the rows it spanned.
    if (const Inserted moved = AwaitIndex(); moved.count != 0) {
        std::vector<RowRange> shifted;
        for (const RowRange& range : rows) {
            if (range.last < moved.first) {
                shifted.push_back(range);
            } else if (range.first >= moved.first) {
                shifted.push_back({range.first + moved.count, range.last + moved.count});
            } else {
                shifted.push_back({range.first, moved.first - 1});
                shifted.push_back({moved.first + moved.count, range.last + moved.count});
            }
        }
        rows = std::move(shifted);
    }
    const Split split = SplitRows(std::move(rows));
    ++generation_;
    if (path_.empty() || split.lines.empty() || !loaded_) {
        DropUnsaved(split);
        return Removal::kRemoved;
    }
    const Removal removal = Rewrite(split, progress);
    if (removal == Removal::kListOnly) {
        // The file stays whole; the rows leave the list all the same.
        LineIndex kept;
        for (std::size_t line = 0; line < lines_.size(); ++line) {
            if (!Dropped(split, line)) kept.push_back(lines_[line]);
        }
        DropUnsaved(split);
        lines_ = std::move(kept);
    }
    return removal;
}

HistoryStore::Removal HistoryStore::Clear(const Progress& progress) {
    AwaitIndex();
    if (size() == 0) return Removal::kRemoved;
    return Remove({{0, size() - 1}}, progress);
}

}  // namespace history
