#include "history/HistoryStore.h"

#include <algorithm>
#include <utility>

#include "history/HistoryStorePrivate.h"

namespace history {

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
                indexed_.AddLine(std::string_view(line).substr(0, line.size() - 1));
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
    // Rewritten in place since (an editor), the file holds other records at
    // the listed offsets: the rows would name lines the user never saw.
    LinesHash keptLines;
    if (!ReadsAsIndexed(split, keptLines)) {
        Reindex();
        return Removal::kListChanged;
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
    indexed_ = keptLines;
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
