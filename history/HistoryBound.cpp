#include "history/HistoryBound.h"

#include <algorithm>

namespace history {

std::vector<HistoryStore::RowRange> WithRowsBeyondTheBound(std::vector<HistoryStore::RowRange> rows,
                                                           std::size_t listed, int keep) {
    if (keep == 0) return rows;
    std::size_t selected = 0;
    for (const auto& range : rows) selected += range.last - range.first + 1;
    // Of the rows that stay, the oldest beyond the bound go too: they are
    // taken from the gaps between the selected ranges, oldest first.
    const std::size_t staying = listed - selected;
    std::size_t beyond =
        staying > static_cast<std::size_t>(keep) ? staying - static_cast<std::size_t>(keep) : 0;
    std::vector<HistoryStore::RowRange> all;
    std::size_t next = 0;
    for (const auto& range : rows) {
        if (beyond != 0 && range.first > next) {
            const std::size_t take = std::min(beyond, range.first - next);
            all.push_back({next, next + take - 1});
            beyond -= take;
        }
        next = range.last + 1;
    }
    if (beyond != 0) all.push_back({next, next + beyond - 1});
    all.insert(all.end(), rows.begin(), rows.end());
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

}  // namespace history
