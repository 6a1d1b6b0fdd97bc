// A long file listed by its two ends first, the lines between them indexed
// on a thread: what the list holds before and after they come in, and what
// an append or a delete meanwhile does.
#include <future>

#include "HistoryFixture.h"

namespace {

using history::HistoryStore;
using history::IndexPlan;
using Removal = history::HistoryStore::Removal;
using Rows = std::vector<std::string>;

// The indexing thread waits at the start until the test lets it go.
class HeldIndexTest : public HistoryFolderTest {
protected:
    // Plans small enough that a few hundred records make a long file.
    IndexPlan Held(std::int64_t headBytes = 300, std::int64_t tailBytes = 300) {
        IndexPlan plan;
        plan.wholeBytes = 1024;
        plan.headBytes = headBytes;
        plan.tailBytes = tailBytes;
        plan.middleStarts = [go = go.get_future().share()] { go.wait(); };
        return plan;
    }
    void LetGo() {
        if (!letGo) go.set_value();
        letGo = true;
    }
    // Declared after the store: lets the thread go whatever the test did,
    // so the store's end never waits on it.
    struct LetGoAtEnd {
        HeldIndexTest* test;
        ~LetGoAtEnd() { test->LetGo(); }
    };

    // "i = i" for i in [first, end).
    static Rows Numbered(int first, int end) {
        Rows rows;
        for (int i = first; i < end; ++i)
            rows.push_back(std::to_string(i) + " = " + std::to_string(i));
        return rows;
    }
    void WriteNumbered(int records) {
        std::string bytes;
        for (int i = 0; i < records; ++i) bytes += LineOf(std::to_string(i), std::to_string(i));
        Write(FilePath(), bytes);
    }
    static Rows Joined(Rows a, const Rows& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    std::promise<void> go;
    bool letGo = false;
};

TEST_F(HeldIndexTest, TheEndsAreListedAtOnceAndTheRowsBetweenSettleInOrder) {
    struct Case {
        int line;
        int records;
        std::int64_t headBytes;
        std::int64_t tailBytes;
        // Listed before the thread is let go: whole, or the two ends.
        bool whole;
    };
    const Case cases[] = {
        {__LINE__, 300, 300, 300, false},
        // The ends are cut at line starts, whatever the byte counts.
        {__LINE__, 300, 1, 1, false},
        {__LINE__, 300, 1000, 5000, false},
        // Short enough to index whole.
        {__LINE__, 20, 300, 300, true},
        // Ends that meet: nothing between them.
        {__LINE__, 300, 6000, 6000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        go = {};
        letGo = false;
        WriteNumbered(c.records);
        HistoryStore store(FilePath(), Held(c.headBytes, c.tailBytes));
        const LetGoAtEnd letGoAtEnd{this};
        store.Refresh();
        const Rows all = Numbered(0, c.records);
        if (c.whole) {
            LetGo();
            EXPECT_FALSE(store.Indexing());
            EXPECT_EQ(Listed(store), all);
            continue;
        }
        ASSERT_TRUE(store.Indexing());
        const std::size_t shown = store.size();
        ASSERT_GE(shown, 2u);
        ASSERT_LT(shown, all.size());
        const Rows listed = Listed(store);
        EXPECT_EQ(listed.front(), "0 = 0") << "the oldest record is reachable at once";
        EXPECT_EQ(listed.back(), all.back()) << "and the newest";
        EXPECT_EQ(store.Settle().count, 0u) << "nothing comes in before it is indexed";
        LetGo();
        const HistoryStore::Inserted inserted = store.AwaitIndex();
        EXPECT_FALSE(store.Indexing());
        EXPECT_EQ(inserted.count, all.size() - shown);
        EXPECT_EQ(Listed(store), all);
        // The rows before `first` are the first ones listed.
        EXPECT_EQ(Rows(listed.begin(), listed.begin() + static_cast<long>(inserted.first)),
                  Numbered(0, static_cast<int>(inserted.first)));
    }
}

TEST_F(HeldIndexTest, RecordsAppendedWhileIndexingFollowTheFilesInOrder) {
    WriteNumbered(300);
    HistoryStore mine(FilePath(), Held());
    const LetGoAtEnd letGoAtEnd{this};
    HistoryStore theirs(FilePath());
    mine.Refresh();
    ASSERT_TRUE(mine.Indexing());
    mine.Add(Calculation("mine", "1"));
    theirs.Add(Calculation("theirs", "2"));
    mine.Add(Calculation("mine again", "3"));
    const Rows appended{"mine = 1", "theirs = 2", "mine again = 3"};
    const Rows listed = Listed(mine);
    EXPECT_EQ(Rows(listed.end() - 3, listed.end()), appended);
    LetGo();
    while (mine.Settle().count == 0 && mine.Indexing()) {
    }
    EXPECT_EQ(Listed(mine), Joined(Numbered(0, 300), appended));
    mine.Refresh();
    EXPECT_EQ(Listed(mine), Joined(Numbered(0, 300), appended)) << "listed once";
}

TEST_F(HeldIndexTest, ARecordKeptOnlyInTheListStaysAfterTheFilesRows) {
    WriteNumbered(300);
    HistoryStore store(FilePath(), Held());
    const LetGoAtEnd letGoAtEnd{this};
    store.Refresh();
    ASSERT_TRUE(store.Indexing());
    // Another program's lock cannot be faked here; a record too long for
    // the file is kept in the list alone all the same.
    store.Add(Calculation(std::string(history::kMaxLineBytes, '1'), "1"));
    const std::size_t shown = store.size();
    EXPECT_EQ(store.At(shown - 1)->result, "1");
    LetGo();
    store.AwaitIndex();
    ASSERT_EQ(store.size(), 301u);
    EXPECT_EQ(store.At(299)->entry, "299");
    EXPECT_EQ(store.At(300)->entry.size(), history::kMaxLineBytes);
}

TEST_F(HeldIndexTest, ADeleteWhileIndexingRemovesTheRowsThatWereShown) {
    struct Case {
        int line;
        // Rows as listed before the index came in: 0 the oldest, -1 the
        // newest, -2 the one before it; {first, last} a range.
        std::vector<std::pair<int, int>> selected;
        Rows gone;
    };
    const Case cases[] = {
        {__LINE__, {{-1, -1}}, {"299 = 299"}},
        {__LINE__, {{0, 0}, {-2, -2}}, {"0 = 0", "298 = 298"}},
        // A range across the gap keeps to the rows it spanned on screen.
        {__LINE__, {{-3, -1}}, {"297 = 297", "298 = 298", "299 = 299"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        go = {};
        letGo = false;
        WriteNumbered(300);
        HistoryStore store(FilePath(), Held());
        const LetGoAtEnd letGoAtEnd{this};
        store.Refresh();
        ASSERT_TRUE(store.Indexing());
        const auto rowOf = [&](int row) {
            return static_cast<std::size_t>(row < 0 ? static_cast<int>(store.size()) + row : row);
        };
        std::vector<HistoryStore::RowRange> selected;
        for (const auto& [first, last] : c.selected)
            selected.push_back({rowOf(first), rowOf(last)});
        LetGo();
        EXPECT_EQ(store.Remove(selected), Removal::kRemoved) << store.RewriteProblem();
        Rows left;
        for (const std::string& row : Numbered(0, 300)) {
            if (std::find(c.gone.begin(), c.gone.end(), row) == c.gone.end()) left.push_back(row);
        }
        EXPECT_EQ(Listed(store), left);
        HistoryStore reread(FilePath());
        reread.Refresh();
        EXPECT_EQ(Listed(reread), left);
    }
}

TEST_F(HeldIndexTest, ARangeFromTheFirstRowsToTheLastSkipsTheRowsNotYetShown) {
    WriteNumbered(300);
    HistoryStore store(FilePath(), Held());
    const LetGoAtEnd letGoAtEnd{this};
    store.Refresh();
    ASSERT_TRUE(store.Indexing());
    const std::size_t shown = store.size();
    LetGo();
    ASSERT_EQ(store.Remove({{0, shown - 1}}), Removal::kRemoved) << store.RewriteProblem();
    EXPECT_EQ(store.size(), 300u - shown) << "what was off screen stays";
    EXPECT_EQ(store.Clear(), Removal::kRemoved);
    EXPECT_EQ(Bytes(FilePath()), "");
}

TEST_F(HeldIndexTest, AFileReplacedWhileIndexingIsListedAgainWhole) {
    WriteNumbered(300);
    HistoryStore store(FilePath(), Held());
    const LetGoAtEnd letGoAtEnd{this};
    store.Refresh();
    ASSERT_TRUE(store.Indexing());
    // Replaced by another program's rewrite: the index under way is of the
    // old file and goes.
    const std::string fresh = PathOf("fresh.txt");
    Write(fresh, LineOf("a", "1") + LineOf("b", "2"));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(FilePath())));
    ASSERT_TRUE(QFile::rename(QString::fromStdString(fresh), QString::fromStdString(FilePath())));
    LetGo();
    store.Refresh();
    EXPECT_FALSE(store.Indexing());
    EXPECT_EQ(Listed(store), (Rows{"a = 1", "b = 2"}));
    EXPECT_EQ(store.AwaitIndex().count, 0u);
}

}  // namespace
