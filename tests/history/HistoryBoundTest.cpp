// "Keep the last N": a removal takes along the oldest rows beyond the
// newest N of those that stay.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "history/HistoryBound.h"

namespace {

using Range = history::HistoryStore::RowRange;

std::set<std::size_t> RowsOf(const std::vector<Range>& ranges) {
    std::set<std::size_t> rows;
    for (const Range& range : ranges) {
        for (std::size_t row = range.first; row <= range.last; ++row) rows.insert(row);
    }
    return rows;
}

TEST(WithRowsBeyondTheBound, TakesTheOldestRowsThatWouldStayBeyondTheBound) {
    struct Case {
        int line;
        std::size_t listed;
        int keep;
        std::vector<Range> selected;
        std::set<std::size_t> removed;
    };
    const Case cases[] = {
        // No bound: only the selection.
        {__LINE__, 10, 0, {{2, 3}}, {2, 3}},
        // Nothing selected: the oldest go until ten minus them is five.
        {__LINE__, 10, 5, {}, {0, 1, 2, 3, 4}},
        // The newest selected: four of the nine that stay go, the oldest.
        {__LINE__, 10, 5, {{9, 9}}, {0, 1, 2, 3, 9}},
        // Taken from the gaps, oldest first, around the selection.
        {__LINE__, 10, 5, {{1, 1}, {4, 4}}, {0, 1, 2, 3, 4}},
        {__LINE__, 10, 3, {{1, 1}, {4, 4}}, {0, 1, 2, 3, 4, 5, 6}},
        {__LINE__, 10, 2, {{0, 0}, {5, 6}}, {0, 1, 2, 3, 4, 5, 6, 7}},
        // Within the bound already: only the selection.
        {__LINE__, 10, 20, {{3, 3}}, {3}},
        {__LINE__, 10, 3, {{0, 6}}, {0, 1, 2, 3, 4, 5, 6}},
        {__LINE__, 10, 10, {}, {}},
        // All of it selected.
        {__LINE__, 4, 1, {{0, 3}}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Range> all =
            history::WithRowsBeyondTheBound(c.selected, c.listed, c.keep);
        EXPECT_EQ(RowsOf(all), c.removed);
        // In order and apart, as a removal takes them.
        for (std::size_t i = 1; i < all.size(); ++i) EXPECT_GT(all[i].first, all[i - 1].last);
        for (const Range& range : all) EXPECT_LT(range.last, c.listed);
    }
}

}  // namespace
