// What each history mode asks of the history: where records go, whether
// they are made, and whether the bound on them applies.
#include <gtest/gtest.h>

#include "history/HistoryModes.h"

namespace {

using settings::HistoryMode;

TEST(HistoryModes, OnlyTheHistoryOnDiskReadsTheFileAndIsBounded) {
    struct Case {
        int line;
        HistoryMode mode;
        const char* path;
        const char* storePath;
        bool records;
        int bound;  // with keepLast 500
    };
    const Case cases[] = {
        {__LINE__, HistoryMode::kAlways, "/h/history.txt", "/h/history.txt", true, 500},
        // Started without a file: on disk means nowhere.
        {__LINE__, HistoryMode::kAlways, "", "", true, 500},
        {__LINE__, HistoryMode::kThisSession, "/h/history.txt", "", true, 0},
        {__LINE__, HistoryMode::kNever, "/h/history.txt", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(history::StorePathFor(c.mode, c.path), c.storePath);
        EXPECT_EQ(history::RecordsCalculations(c.mode), c.records);
        EXPECT_EQ(history::BoundFor(c.mode, 500), c.bound);
        EXPECT_EQ(history::BoundFor(c.mode, 0), 0) << "no bound chosen, none applies";
    }
}

}  // namespace
