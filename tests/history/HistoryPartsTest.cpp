// A file indexed in several parts at once: wherever the parts are cut,
// every record is listed once, in order, the whole file read the first time
// as much as the middle of a long one.
#include <algorithm>

#include "HistoryFixture.h"

namespace {

using history::HistoryStore;
using history::IndexPlan;
using Rows = std::vector<std::string>;

class HistoryPartsTest : public HistoryFolderTest {
protected:
    // Records of one length: "00000 = 00000", "00001 = 00001", ...
    static std::string Padded(int i) {
        const std::string digits = std::to_string(i);
        return std::string(5 - std::min<std::size_t>(digits.size(), 5), '0') + digits;
    }
    static std::string Records(int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes += LineOf(Padded(i), Padded(i));
        return bytes;
    }
    static Rows Numbered(int count) {
        Rows rows;
        for (int i = 0; i < count; ++i) rows.push_back(Padded(i) + " = " + Padded(i));
        return rows;
    }
};

TEST_F(HistoryPartsTest, EveryRecordIsListedInOrderWhereverThePartsAreCut) {
    struct Case {
        int line;
        int records;
        unsigned parts;
        // A crash's half line after the records.
        bool tornEnd;
    };
    // Parts are cut at equal shares of the bytes: of the whole file, on a
    // line start where `records` is a multiple of `parts`; of a long file's
    // middle (all but its first and last line), where `records` - 2 is.
    const Case cases[] = {
        {__LINE__, 400, 1, false},
        {__LINE__, 400, 2, false},
        {__LINE__, 401, 2, false},
        {__LINE__, 402, 2, false},
        {__LINE__, 1000, 5, false},
        {__LINE__, 1002, 5, false},
        {__LINE__, 1003, 5, false},
        {__LINE__, 1000, 5, true},
        {__LINE__, 1003, 5, true},
        {__LINE__, 401, 2, true},
        // More parts than lines: no part is empty, none read twice.
        {__LINE__, 3, 5, false},
    };
    for (const Case& c : cases) {
        std::string bytes = Records(c.records);
        if (c.tornEnd) bytes += LineOf("torn", "1").substr(0, 20);
        // The first read whole, and the middle of a long file on its thread.
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(testing::Message() << "line " << c.line << (whole ? " whole" : " middle"));
            Write(FilePath(), bytes);
            IndexPlan plan;
            plan.parts.most = c.parts;
            plan.parts.leastBytes = static_cast<std::int64_t>(bytes.size()) / (c.parts + 1) + 1;
            if (whole) {
                plan.wholeBytes = std::int64_t{1} << 30;
            } else {
                plan.wholeBytes = 1;
                plan.headBytes = 1;
                plan.tailBytes = 1;
            }
            HistoryStore store(FilePath(), plan);
            store.Refresh();
            store.AwaitIndex();
            EXPECT_FALSE(store.Indexing());
            EXPECT_EQ(Listed(store), Numbered(c.records));
            // Where the index ends decides where the next record is read.
            HistoryStore theirs(FilePath());
            theirs.Add(Calculation("next", "1"));
            store.Refresh();
            Rows expected = Numbered(c.records);
            expected.push_back("next = 1");
            EXPECT_EQ(Listed(store), expected);
        }
    }
}

}  // namespace
