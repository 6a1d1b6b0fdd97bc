#pragma once

#include <cstddef>
#include <vector>

#include "history/HistoryStore.h"

namespace history {

// The rule "keep the last N": `rows` (ranges of the `listed` rows to remove,
// in order, none overlapping) and, when `keep` is not 0, the oldest other
// rows beyond the newest `keep` of those that stay, which the rewrite
// removing `rows` takes along. Sorted by their first row. Never throws
// except std::bad_alloc.
std::vector<HistoryStore::RowRange> WithRowsBeyondTheBound(std::vector<HistoryStore::RowRange> rows,
                                                           std::size_t listed, int keep);

}  // namespace history
