#include "history/HistoryModes.h"

namespace history {

std::string StorePathFor(settings::HistoryMode mode, const std::string& path) {
    // "This session" and "never" neither read nor write the file.
    return mode == settings::HistoryMode::kAlways ? path : std::string();
}

bool RecordsCalculations(settings::HistoryMode mode) {
    return mode != settings::HistoryMode::kNever;
}

int BoundFor(settings::HistoryMode mode, int keepLast) {
    return mode == settings::HistoryMode::kAlways ? keepLast : 0;
}

}  // namespace history
