#include "history/LineIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t kGiB = std::int64_t{1} << 30;

// Line starts on both sides of 4 GiB and 8 GiB, and one stretch that skips
// a whole 4 GiB: what a file of many gigabytes gives.
const std::vector<std::int64_t> kStarts = {
    0,
    61,
    4 * kGiB - 1,
    4 * kGiB,
    4 * kGiB + 5,
    8 * kGiB - 3,
    8 * kGiB + 7,
    16 * kGiB + 1,
    16 * kGiB + 2,
    20 * kGiB + 9,
};

std::vector<std::int64_t> StartsOf(const history::LineIndex& index) {
    std::vector<std::int64_t> starts;
    for (std::size_t row = 0; row < index.size(); ++row) starts.push_back(index[row]);
    return starts;
}

TEST(LineIndex, HoldsStartsBeyondFourGibibytes) {
    history::LineIndex index;
    for (const std::int64_t start : kStarts) index.push_back(start);
    EXPECT_EQ(StartsOf(index), kStarts);
}

// Appending an index that was built apart (a part read on another thread)
// gives what pushing its starts one by one gives, wherever the split falls.
TEST(LineIndex, AppendsAnIndexBuiltApart) {
    for (std::size_t split = 0; split <= kStarts.size(); ++split) {
        SCOPED_TRACE(split);
        history::LineIndex first;
        history::LineIndex later;
        for (std::size_t i = 0; i < kStarts.size(); ++i) {
            (i < split ? first : later).push_back(kStarts[i]);
        }
        first.append(later);
        EXPECT_EQ(StartsOf(first), kStarts);
        // And it goes on from there.
        first.push_back(24 * kGiB);
        EXPECT_EQ(first[first.size() - 1], 24 * kGiB);
    }
}

TEST(LineIndex, KeepsTheFirstLinesAndGrowsAgainFromThem) {
    for (std::size_t keep = 0; keep <= kStarts.size(); ++keep) {
        SCOPED_TRACE(keep);
        history::LineIndex index;
        for (const std::int64_t start : kStarts) index.push_back(start);
        index.truncate(keep);
        const std::vector<std::int64_t> kept(kStarts.begin(),
                                             kStarts.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_EQ(StartsOf(index), kept);
        index.push_back(32 * kGiB + 3);
        EXPECT_EQ(index[keep], 32 * kGiB + 3);
        if (keep > 0) {
            EXPECT_EQ(index[keep - 1], kStarts[keep - 1]);
        }
    }
}

}  // namespace
