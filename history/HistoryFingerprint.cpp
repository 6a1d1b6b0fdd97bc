#include <algorithm>
#include <cerrno>
#include <exception>
#include <vector>

#include "history/HistoryStore.h"
#include "history/HistoryStorePrivate.h"

// Whether the file still holds the lines the store indexed: what a program
// that rewrote it in place changed, told before a Delete drops lines by
// their offsets.
namespace history {

namespace {

// The fingerprints of the lines of one part: all of them, and those a
// rewrite keeps.
struct Fingerprints {
    LinesHash all;
    LinesHash kept;
    bool read = false;
    // What a thread's part threw, rethrown by the thread that joins them.
    std::exception_ptr failure;
};

}  // namespace

bool HistoryStore::ReadsAsIndexed(const Split& split, LinesHash& kept) const {
    kept = LinesHash();
    // A file holding lines that are no record is never rewritten: the
    // rewrite says so, whatever the file holds now.
    if (skipped_ != 0) return true;
    // Which lines a rewrite leaves out: all within the rows' ranges when it
    // copies the stretches between them, else each listed row's own line
    // (an empty line among them stays).
    const bool byRange = CanCopyStretches(split);
    const auto rangeEnd = [this](std::size_t end) {
        return end < lines_.size() ? lines_[end] : readUpTo_;
    };
    // The first row starting at or after `at`.
    const auto rowAt = [this](std::int64_t at) {
        std::size_t low = 0;
        std::size_t high = lines_.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            (lines_[middle] < at ? low = middle + 1 : high = middle);
        }
        return low;
    };
    const auto fingerprint = [&](std::int64_t from, std::int64_t to) {
        Fingerprints found;
        auto range = split.lines.begin();
        std::size_t row = rowAt(from);
        const auto dropped = [&](std::int64_t start) {
            if (byRange) {
                while (range != split.lines.end() && rangeEnd(range->second) <= start) ++range;
                return range != split.lines.end() && start >= lines_[range->first];
            }
            while (row < lines_.size() && lines_[row] < start) ++row;
            return row < lines_.size() && lines_[row] == start && Dropped(split, row);
        };
        const ReadBlock read = [this](std::int64_t at, char* into, std::int64_t size) {
            return reader_->ReadAt(at, into, size);
        };
        found.read = ForEachLine(
            read, from, to, kMaxLineBytes,
            [&](std::int64_t start, std::int64_t, std::string_view text, LineKind kind) {
                // As the index reads them.
                if (kind == LineKind::kTorn) return;
                found.all.AddLine(text);
                if (!dropped(start)) found.kept.AddLine(text);
            });
        return found;
    };
    // In parts at once, each starting at a line's start, as the index was read.
    const std::vector<std::int64_t> starts =
        store_private::PartStarts(*reader_, plan_.parts, 0, readUpTo_);
    std::vector<Fingerprints> done(starts.size() - 1);
    store_private::RunInParts(done.size(), [&](std::size_t part) noexcept {
        try {
            done[part] = fingerprint(starts[part], starts[part + 1]);
        } catch (...) {
            done[part].failure = std::current_exception();
        }
    });
    LinesHash now;
    for (const Fingerprints& part : done) {
        if (part.failure) std::rethrow_exception(part.failure);
        if (!part.read) return false;
        now.Join(part.all);
        kept.Join(part.kept);
    }
    return now == indexed_;
}

}  // namespace history
