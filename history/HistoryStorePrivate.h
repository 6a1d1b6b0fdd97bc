#pragma once

// What the history store's own files share; no other code includes it.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "history/HistoryStore.h"
#include "history/LineIndex.h"
#include "history/LinesHash.h"

namespace history {
namespace store_private {

constexpr std::size_t kFirstReadBytes = 4096;
constexpr std::size_t kLongReadBytes = std::size_t{1} << 20;

// How many parts at once a stretch of `bytes` is read in under `plan`: at
// most one for each core the window can spare, each at least
// plan.leastBytes long; 1 where the file is read in one place at a time.
std::int64_t PartsFor(const PartPlan& plan, std::int64_t bytes);

// Where each of the parts of `from` to `to` starts (PartsFor of them, fewer
// where lines are long), each at a line's start, and `to` after the last.
std::vector<std::int64_t> PartStarts(const FileReader& reader, const PartPlan& plan,
                                     std::int64_t from, std::int64_t to);

// Runs run(0) … run(parts - 1), each but the first on a thread of its own
// (on this one where no thread is to be had), and returns once all ended.
// `run` must not throw.
void RunInParts(std::size_t parts, const std::function<void(std::size_t)>& run);

// Lines a thread indexed, and how the reading ended: a failed read's errno,
// or what it threw, handed over to the thread that takes the lines in.
struct IndexedLines {
    LineIndex lines;
    std::size_t skipped = 0;
    std::int64_t end = 0;
    LinesHash hash;
    bool read = false;
    int error = 0;
    std::exception_ptr failure;

    // Runs index(lines, skipped, end, hash), which returns false with errno
    // set when it could not read; never throws.
    template <typename Index>
    void Run(const Index& index) noexcept {
        try {
            read = index(lines, skipped, end, hash);
            if (!read) error = errno;
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

}  // namespace store_private

// The lines between a long file's first and last ones, indexed on a thread
// while the list shows those two ends.
struct HistoryStore::Middle {
    // lines_'s row before which they go.
    std::size_t at = 0;
    // The fingerprint of the lines before it.
    LinesHash head;
    std::int64_t from = 0;
    std::int64_t to = 0;
    // The first rows, then what the thread indexes after them, so taking
    // them in copies only the last rows.
    store_private::IndexedLines indexed;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::thread thread;
};

}  // namespace history
