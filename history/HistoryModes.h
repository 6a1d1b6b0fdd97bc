#pragma once

#include <string>

#include "settings/Settings.h"

// What each of the settings' history modes asks of the history.
namespace history {

// The file a store under `mode` reads and writes: `path` (empty when the
// calculator started without one) when the history is kept on disk, none
// otherwise, so this session's records stay in memory. Never throws except
// std::bad_alloc.
std::string StorePathFor(settings::HistoryMode mode, const std::string& path);

// Whether a calculation is recorded at all. Never throws.
bool RecordsCalculations(settings::HistoryMode mode);

// The bound on the records the file keeps (0: none): `keepLast` for a
// history on disk, none for one that is not saved. Never throws.
int BoundFor(settings::HistoryMode mode, int keepLast);

}  // namespace history
