#include "history/HistoryStore.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace history {
namespace {

// Calls `line(offset, text)` for every line of `bytes` that ends in "\n";
// returns where the unterminated rest, if any, starts.
template <class Line>
std::size_t ForEachLine(std::string_view bytes, Line line) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const void* found = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
        if (found == nullptr) break;
        const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        line(start, bytes.substr(start, end - start));
        start = end + 1;
    }
    return start;
}

}  // namespace

HistoryStore::HistoryStore(std::string path) : path_(std::move(path)) {}

HistoryStore::~HistoryStore() {
    try {
        if (waiting_) SaveAfterWaiting({});
    } catch (const std::bad_alloc&) {
        // The records stay unsaved, as they would if the lock stayed held.
    }
}

std::int64_t HistoryStore::SaveAfterWaiting(std::string_view line) {
    std::string lines;
    std::vector<Row*> waiting;
    for (Row& row : rows_) {
        if (!waiting_) break;
        if (row.fileAt != kWaitingForLock) continue;
        waiting.push_back(&row);
        lines += LineOf(row);
        lines += '\n';
    }
    lines += line;
    if (lines.empty()) return -1;
    AppendOutcome appended = AppendLine(path_, lines);
    if (appended.busy) {
        waiting_ = true;
        if (saveProblem_.empty()) {
            saveProblem_ = appended.error + "; the record waits and is saved with the next one";
            waitingProblem_ = true;
        }
        return kWaitingForLock;
    }
    waiting_ = false;
    if (waitingProblem_) {
        saveProblem_.clear();
        waitingProblem_ = false;
    }
    if (!appended.error.empty() && saveProblem_.empty()) saveProblem_ = std::move(appended.error);
    // Written to something that keeps nothing, or not at all: in memory only.
    std::int64_t at = appended.error.empty() ? appended.offset : -1;
    for (Row* row : waiting) {
        row->fileAt = at;
        if (at < 0) continue;
        ownSinceRead_.insert(at);
        at += static_cast<std::int64_t>(row->length) + 1;
    }
    if (at >= 0 && !line.empty()) ownSinceRead_.insert(at);
    return at;
}

std::string_view HistoryStore::LineOf(const Row& row) const {
    return std::string_view(arena_).substr(row.arenaAt, row.length);
}

Record HistoryStore::At(std::size_t row) const {
    // Every line in the arena passed IsRecordLine, or was written by
    // FormatLine, on its way in.
    return *ParseLine(LineOf(rows_[row]));
}

HistoryStore::Scan HistoryStore::ScanLines(std::string_view bytes, std::int64_t base,
                                           std::size_t arenaAt,
                                           const std::set<std::int64_t>& skip) {
    Scan scan;
    scan.rows.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    const std::size_t rest = ForEachLine(bytes, [&](std::size_t at, std::string_view line) {
        const std::int64_t fileAt = base + static_cast<std::int64_t>(at);
        // An empty line is what two fresh starts after a torn line leave.
        if (line.empty() || skip.count(fileAt) != 0) return;
        if (!IsRecordLine(line)) {
            ++scan.skipped;
            return;
        }
        scan.rows.push_back({arenaAt + at, line.size(), fileAt});
    });
    scan.end = base + static_cast<std::int64_t>(rest);
    return scan;
}

void HistoryStore::ReplaceFileRows(std::string bytes, FileId id) {
    // The file's bytes are the arena as they are, no copy of a long file;
    // records that never reached the file follow them.
    Scan scan = ScanLines(bytes, 0, 0, {});
    for (const Row& row : rows_) {
        if (row.fileAt >= 0) continue;
        scan.rows.push_back({bytes.size(), row.length, row.fileAt});
        bytes += LineOf(row);
    }
    arena_ = std::move(bytes);
    rows_ = std::move(scan.rows);
    skipped_ = scan.skipped;
    readUpTo_ = scan.end;
    fileId_ = id;
    ownSinceRead_.clear();
    loaded_ = true;
}

void HistoryStore::MergeAppended(std::string_view bytes) {
    Scan scan = ScanLines(bytes, readUpTo_, arena_.size(), ownSinceRead_);
    arena_ += bytes;
    // Rows from before the last read stay where they are; this session's
    // rows since then and the other processes' new ones go in file order. A
    // row only in memory keeps its place after the row before it.
    const auto since = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const Row& row) { return row.fileAt >= readUpTo_; });
    struct Keyed {
        std::int64_t key;
        Row row;
    };
    std::vector<Keyed> merged;
    std::int64_t key = readUpTo_ - 1;
    for (auto row = since; row != rows_.end(); ++row) {
        if (row->fileAt >= 0) key = row->fileAt;
        merged.push_back({key, *row});
    }
    for (const Row& row : scan.rows) merged.push_back({row.fileAt, row});
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    rows_.erase(since, rows_.end());
    for (const Keyed& keyed : merged) rows_.push_back(keyed.row);
    skipped_ += scan.skipped;
    readUpTo_ = scan.end;
    ownSinceRead_.clear();
}

void HistoryStore::Refresh() {
    if (path_.empty()) return;
    ReadOutcome read = ReadFileFrom(path_, loaded_ ? readUpTo_ : 0);
    const bool grewOnly = loaded_ && read.exists && read.id == fileId_ && read.size >= readUpTo_;
    if (loaded_ && !grewOnly && read.error.empty()) read = ReadFileFrom(path_, 0);
    readProblem_ = read.error;
    if (!read.error.empty()) return;
    if (grewOnly) {
        MergeAppended(read.bytes);
    } else {
        ReplaceFileRows(std::move(read.bytes), read.id);
    }
}

void HistoryStore::Add(const Record& record) {
    const std::string line = FormatLine(record);
    std::int64_t fileAt = -1;
    if (!path_.empty()) {
        if (line.size() - 1 > kMaxLineBytes) {
            if (saveProblem_.empty()) saveProblem_ = "a record is too long to save";
        } else {
            fileAt = SaveAfterWaiting(line);
        }
    }
    // Until the first read the file holds it; the list keeps only what
    // never reached the file, so a window never opened costs no memory.
    if (fileAt >= 0 && !loaded_) return;
    rows_.push_back({arena_.size(), line.size() - 1, fileAt});
    arena_.append(line, 0, line.size() - 1);
}

bool HistoryStore::Remove(std::vector<std::size_t> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The file's lines to drop, by their text: a line another process moved
    // by a rewrite of its own is still found, and identical lines are
    // interchangeable.
    std::unordered_map<std::string_view, std::size_t> drop;
    std::vector<Row> kept;
    kept.reserve(rows_.size() - std::min(rows.size(), rows_.size()));
    auto next = rows.begin();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (next != rows.end() && *next == i) {
            ++next;
            if (rows_[i].fileAt >= 0) ++drop[LineOf(rows_[i])];
        } else {
            kept.push_back(rows_[i]);
        }
    }
    rewriteProblem_.clear();
    if (path_.empty() || drop.empty()) {
        rows_ = std::move(kept);
        return true;
    }
    RewriteOutcome outcome = RewriteFile(
        path_, [&drop](std::string_view bytes, std::string& why) -> std::optional<std::string> {
            std::string out;
            out.reserve(bytes.size());
            std::size_t unreadable = 0;
            const std::size_t rest = ForEachLine(bytes, [&](std::size_t, std::string_view line) {
                if (!line.empty() && !IsRecordLine(line)) ++unreadable;
                const auto found = drop.find(line);
                if (found != drop.end() && found->second > 0) {
                    --found->second;
                    return;
                }
                out += line;
                out += '\n';
            });
            if (unreadable != 0) {
                why = std::to_string(unreadable) +
                      " line(s) of the file are no record this program reads; the file is left as "
                      "it is";
                return std::nullopt;
            }
            // A torn last line stays as it was.
            out += bytes.substr(rest);
            return out;
        });
    if (!outcome.rewritten) {
        rows_ = std::move(kept);
        rewriteProblem_ = outcome.error;
        return false;
    }
    rows_ = std::move(kept);
    ReplaceFileRows(std::move(outcome.bytes), outcome.id);
    return true;
}

bool HistoryStore::Clear() {
    std::vector<std::size_t> all(rows_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return Remove(std::move(all));
}

}  // namespace history
