#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "history/HistoryStore.h"
#include "history/HistoryStorePrivate.h"

// Whether the file still holds the bytes the store indexed: what a program
// that rewrote it in place changed, told before a Delete drops lines by
// their offsets.
namespace history {

namespace {

using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The fingerprints of the bytes from `from` to `to`: all of them, and those
// outside `drops` (ordered, not overlapping).
struct Fingerprints {
    StretchHash all;
    StretchHash kept;
    bool read = true;
    // What a thread's part threw, rethrown by the thread that joins them.
    std::exception_ptr failure;
};

Fingerprints FingerprintsOf(const FileReader& reader, std::int64_t from, std::int64_t to,
                            const Ranges& drops) {
    Fingerprints found;
    std::string block(store_private::kLongReadBytes, '\0');
    auto drop =
        std::lower_bound(drops.begin(), drops.end(), from,
                         [](const auto& range, std::int64_t at) { return range.second <= at; });
    for (std::int64_t at = from; at < to;) {
        const std::int64_t got = reader.ReadAt(
            at, block.data(), std::min(static_cast<std::int64_t>(block.size()), to - at));
        if (got <= 0) {
            found.read = false;
            return found;
        }
        const std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        found.all.Add(bytes);
        // What of the block lies outside the drops.
        for (std::int64_t piece = at; piece < at + got;) {
            while (drop != drops.end() && drop->second <= piece) ++drop;
            const std::int64_t keptEnd =
                drop == drops.end() ? at + got : std::min(drop->first, at + got);
            if (piece < keptEnd) {
                found.kept.Add(bytes.substr(static_cast<std::size_t>(piece - at),
                                            static_cast<std::size_t>(keptEnd - piece)));
                piece = keptEnd;
            } else {
                piece = std::min(drop->second, at + got);
            }
        }
        at += got;
    }
    return found;
}

}  // namespace

bool HistoryStore::ReadsAsIndexed(const Split& split, StretchHash& kept) const {
    kept = StretchHash();
    // A file holding lines that are no record is never rewritten: the
    // rewrite says so, whatever the file holds now.
    if (skipped_ != 0) return true;
    // The lines a rewrite leaves out: each selected row's line whole, in
    // order. Lines that are no row (empty ones) lie between them only where
    // the rewrite copies stretches, which drops them with their range.
    Ranges drops;
    if (CanCopyStretches(split)) {
        for (const auto& [first, end] : split.lines) {
            drops.emplace_back(lines_[first], end < lines_.size() ? lines_[end] : readUpTo_);
        }
    } else {
        for (const auto& [first, end] : split.lines) {
            for (std::size_t row = first; row < end; ++row) {
                std::int64_t next = row + 1 < lines_.size() ? lines_[row + 1] : readUpTo_;
                // An empty line before the next row stays.
                char before = '\n';
                while (next - 1 > lines_[row] && reader_->ReadAt(next - 2, &before, 1) == 1 &&
                       before == '\n') {
                    --next;
                }
                // Rows one after another are one range.
                if (!drops.empty() && drops.back().second == lines_[row]) {
                    drops.back().second = next;
                } else {
                    drops.emplace_back(lines_[row], next);
                }
            }
        }
    }
    // In parts at once, each on a thread, as the index was read.
    const std::int64_t parts = store_private::PartsFor(plan_.parts, readUpTo_);
    std::vector<Fingerprints> done(static_cast<std::size_t>(parts));
    const auto run = [&](std::size_t part) noexcept {
        const auto at = [&](std::size_t cut) {
            return readUpTo_ * static_cast<std::int64_t>(cut) / parts;
        };
        try {
            done[part] = FingerprintsOf(*reader_, at(part), at(part + 1), drops);
        } catch (...) {
            done[part].failure = std::current_exception();
        }
    };
    store_private::RunInParts(done.size(), run);
    StretchHash now;
    for (const Fingerprints& part : done) {
        if (part.failure) std::rethrow_exception(part.failure);
        if (!part.read) return false;
        now.Join(part.all);
        kept.Join(part.kept);
    }
    return now == indexed_;
}

}  // namespace history
