/*
 * Checks what a history store leaves on disk and what it lists, for one store, for two stores on
 * one file and for two processes. Add saves at once, but a store with a file lists nothing until
 * its first Refresh, so tests call Refresh before they look at rows. Remove and Clear act on the
 * rows listed, and tests compare the file's bytes or a second store's reading with the result. The
 * tests that fork give the child a store of its own and learn of its failures through its exit
 * status.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "HistoryFixture.h"

namespace {

using history::HistoryStore;
using Removal = history::HistoryStore::Removal;

using Rows = std::vector<std::string>;

// Neither "calculator" nor "sub" exists at first, so the first Add has to create both folders and
// the file.
TEST_F(HistoryFolderTest, RecordsSurviveInAPrivateFileInAFolderMadeForThem) {
    const std::string path = PathOf("calculator/sub/history.txt");
    {
        HistoryStore store(path);
        store.Add(Calculation("1+2", "3"));
        store.Add({"2026-12-22T18:51:00+08:00", "1/0", "1,0,/,", true,
                   "Floating point division by zero."});
        // Compared while the store is still open, so a save put off until its destruction would
        // fail. The failed calculation carries "!" in the fourth field, and reading it back must
        // set `failed` again.
        EXPECT_EQ(
            Bytes(path),
            LineOf("1+2", "3") +
                "2026-12-22T18:51:00+08:00\t1/0\t1,0,/,\t!\tFloating point division by zero.\n")
            << "on disk as soon as Add returns";
        EXPECT_EQ(store.SaveProblem(), "");
    }
    struct stat file {
    }, folder{};
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    ASSERT_EQ(::stat(PathOf("calculator/sub").c_str(), &folder), 0);
    // The mask drops the file type and leaves the permissions: 0600 lets only the owner read and
    // write, and 0700 lets only the owner enter the folder.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    HistoryStore reopened(path);
    EXPECT_EQ(reopened.size(), 0u) << "nothing is read before it is asked for";
    reopened.Refresh();
    EXPECT_EQ(Listed(reopened), (Rows{"1+2 = 3", "1/0 = Floating point division by zero."}));
    EXPECT_TRUE(reopened.At(1)->failed);
}

TEST_F(HistoryFolderTest, RecordsAddedBeforeTheFirstReadAreListedOnce) {
    Write(FilePath(), LineOf("1", "1"));
    HistoryStore store(FilePath());
    // Goes to the file after "1" while nothing is listed yet. The second Refresh below must not
    // list it a second time.
    store.Add(Calculation("2", "2"));
    EXPECT_EQ(store.size(), 0u) << "until it is read, the file holds it, not memory";
    store.Refresh();
    store.Refresh();
    EXPECT_EQ(Listed(store), (Rows{"1 = 1", "2 = 2"}));
}

TEST_F(HistoryFolderTest, ATornLastLineIsSkippedAndTheNextRecordStartsAfreshLine) {
    // Twenty characters end inside the time, which is 25 long, so this piece has neither a tab nor
    // a newline.
    const std::string torn = LineOf("5*5", "25").substr(0, 20);
    Write(FilePath(), LineOf("1+1", "2") + torn);
    HistoryStore store(FilePath());
    store.Refresh();
    EXPECT_EQ(Listed(store), Rows{"1+1 = 2"});
    EXPECT_EQ(store.SkippedLines(), 0u) << "a torn last line is what a crash leaves, not damage";

    store.Add(Calculation("2+2", "4"));
    // The torn piece stays, and Add ends it with a newline before its own line. Without that the
    // new record would be glued to the piece and lost with it.
    EXPECT_EQ(Bytes(FilePath()), LineOf("1+1", "2") + torn + "\n" + LineOf("2+2", "4"));
    HistoryStore next(FilePath());
    next.Refresh();
    EXPECT_EQ(Listed(next), (Rows{"1+1 = 2", "2+2 = 4"}));
}

TEST_F(HistoryFolderTest, LinesThatAreNoRecordAreCountedAndTheFileIsNeverRewritten) {
    // The length 11 is needed because the text starts with a zero byte, where a plain literal
    // would end. Three lines count as damage: this one, one with six fields where a record has
    // five, and one a byte over the limit. The blank line at the end isn't counted.
    const std::string damaged = LineOf("1", "1") + std::string("\x00\xff\x13garbage\n", 11) +
                                "2026-12-22T18:50:02+08:00\tnewer\tformat\t=\t1\t2\n" +
                                std::string(history::kMaxLineBytes + 1, 'x') + "\n" +
                                LineOf("2", "2") + "\n";
    Write(FilePath(), damaged);
    HistoryStore store(FilePath());
    store.Refresh();
    EXPECT_EQ(Listed(store), (Rows{"1 = 1", "2 = 2"}));
    EXPECT_EQ(store.SkippedLines(), 3u);

    // Takes "1" off the list, and Clear then takes the "2" that remains, while the file keeps
    // both.
    EXPECT_EQ(store.Remove(Selected({0})), Removal::kListOnly);
    EXPECT_EQ(store.Clear(), Removal::kListOnly);
    EXPECT_NE(store.RewriteProblem().find("3 line(s)"), std::string::npos)
        << store.RewriteProblem();
    EXPECT_EQ(Bytes(FilePath()), damaged) << "a file it did not understand stays whole";
    EXPECT_EQ(store.size(), 0u) << "the rows leave the list all the same";
    store.Add(Calculation("3", "3"));
    EXPECT_EQ(Bytes(FilePath()), damaged + LineOf("3", "3")) << "appending is still safe";
}

TEST_F(HistoryFolderTest, RemoveAndClearRewriteTheFileKeepingWhatOthersAppended) {
    HistoryStore mine(FilePath());
    HistoryStore other(FilePath());
    for (const char* n : {"1", "2", "3", "4"}) mine.Add(Calculation(n, n));
    // Needed because records added before the first Refresh are not listed, and Remove works on
    // listed rows.
    mine.Refresh();
    other.Add(Calculation("other", "5"));

    // Rows 1 and 3 are the records "2" and "4". The other store's record came after the Refresh,
    // so it was not on screen but is kept and then listed.
    ASSERT_EQ(mine.Remove(Selected({1, 3})), Removal::kRemoved);
    EXPECT_EQ(Bytes(FilePath()), LineOf("1", "1") + LineOf("3", "3") + LineOf("other", "5"));
    EXPECT_EQ(Listed(mine), (Rows{"1 = 1", "3 = 3", "other = 5"}));
    struct stat file {};
    ASSERT_EQ(::stat(FilePath().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u) << "the rewritten file is as private";

    // This store last used the file before it was rewritten, and its record must still land in the
    // file now at that path.
    other.Add(Calculation("late", "6"));
    ASSERT_EQ(mine.Clear(), Removal::kRemoved);
    EXPECT_EQ(Bytes(FilePath()), LineOf("late", "6"))
        << "clearing removes what this window listed, not a record it never showed";
    mine.Refresh();
    EXPECT_EQ(Listed(mine), Rows{"late = 6"});
}

TEST_F(HistoryFolderTest, EachStoreListsItsOwnAtOnceAndTheOthersWithItInFileOrder) {
    HistoryStore a(FilePath());
    HistoryStore b(FilePath());
    a.Refresh();
    b.Refresh();
    a.Add(Calculation("a1", "1"));
    b.Add(Calculation("b1", "1"));
    // Another store's record is not noticed by itself: "b1" comes in with this store's next Add or
    // Refresh.
    EXPECT_EQ(Listed(a), (Rows{"a1 = 1"}));
    a.Add(Calculation("a2", "2"));
    EXPECT_EQ(Listed(a), (Rows{"a1 = 1", "b1 = 1", "a2 = 2"}))
        << "what another appended first comes in before its own next record";
    a.Refresh();
    EXPECT_EQ(Listed(a), (Rows{"a1 = 1", "b1 = 1", "a2 = 2"}));
    b.Refresh();
    EXPECT_EQ(Listed(b), (Rows{"a1 = 1", "b1 = 1", "a2 = 2"}));
    a.Refresh();
    EXPECT_EQ(a.size(), 3u) << "a second refresh adds nothing";

    // A file another process rewrote is read again in full.
    ASSERT_EQ(b.Remove(Selected({0})), Removal::kRemoved);
    a.Refresh();
    EXPECT_EQ(Listed(a), (Rows{"b1 = 1", "a2 = 2"}));
}

TEST_F(HistoryFolderTest, TwoProcessesAppendingAtOnceLoseAndTearNoRecord) {
    constexpr int kEach = 1000;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        // The child ends in _exit within this block, so it neither forks again in the loop nor
        // runs the checks meant for the parent.
        if (children[child] == 0) {
            HistoryStore store(FilePath());
            for (int i = 0; i < kEach; ++i) {
                store.Add(Calculation(std::to_string(child) + "+" + std::to_string(i), "1"));
            }
            ::_exit(store.SaveProblem().empty() ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HistoryStore store(FilePath());
    store.Refresh();
    EXPECT_EQ(store.SkippedLines(), 0u);
    ASSERT_EQ(store.size(), 2u * kEach);
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < store.size(); ++i) ++seen[store.At(i)->entry];
    // The keys are the entries, such as "0+17", so 2000 different ones among 2000 rows rule out a
    // record written twice in place of a lost one.
    EXPECT_EQ(seen.size(), 2u * kEach) << "every record once";
    for (int child = 0; child < 2; ++child) {
        int last = -1;
        for (std::size_t i = 0; i < store.size(); ++i) {
            const std::string entry = store.At(i)->entry;
            // The first character tells the process, and the number starts after "0+" or "1+".
            // Since `last` begins at -1, each process's first record has to be number 0.
            if (entry[0] != '0' + child) continue;
            const int n = std::stoi(entry.substr(2));
            EXPECT_EQ(n, last + 1) << "each process's records in its own order";
            last = n;
        }
    }
}

TEST_F(HistoryFolderTest, RewritesWhileAnotherProcessAppendsLoseNoneOfItsRecords) {
    constexpr int kMine = 40;
    constexpr int kTheirs = 1000;
    HistoryStore mine(FilePath());
    // Written before the fork, so all 40 records are in the file when the other process starts.
    for (int i = 0; i < kMine; ++i) mine.Add(Calculation("mine" + std::to_string(i), "1"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HistoryStore theirs(FilePath());
        for (int i = 0; i < kTheirs; ++i)
            theirs.Add(Calculation("theirs" + std::to_string(i), "1"));
        ::_exit(theirs.SaveProblem().empty() ? 0 : 1);
    }
    // Delete this window's records one at a time while the other appends.
    for (int removed = 0; removed < kMine; ++removed) {
        mine.Refresh();
        // One record goes per turn, so before each delete at least one "mine" is left and the
        // search ends within the list.
        std::size_t row = 0;
        while (mine.At(row)->entry.rfind("mine", 0) != 0) ++row;
        // No retry is needed as in a race of two deletes: the other process only appends, which
        // leaves the listed rows naming the same lines.
        ASSERT_EQ(mine.Remove(Selected({row})), Removal::kRemoved) << mine.RewriteProblem();
    }
    int status = 0;
    // The child must be done before the file is counted, or records still to come would look lost.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    HistoryStore after(FilePath());
    after.Refresh();
    EXPECT_EQ(after.SkippedLines(), 0u);
    // Exactly the other's 1000 records remain. This has to hold before the loop, which reads a row
    // for each number.
    ASSERT_EQ(after.size(), static_cast<std::size_t>(kTheirs));
    for (int i = 0; i < kTheirs; ++i)
        EXPECT_EQ(after.At(static_cast<std::size_t>(i))->entry, "theirs" + std::to_string(i));
}

TEST(SessionOnlyHistory, ReadsAndWritesNothing) {
    HistoryStore store("");
    store.Refresh();
    store.Add({"2026-12-22T18:50:02+08:00", "1+2", "1,2,+,", false, "3"});
    EXPECT_TRUE(store.SessionOnly());
    EXPECT_EQ(store.size(), 1u);
    // Remove succeeds with no file to rewrite: the row just leaves the list.
    EXPECT_EQ(store.Remove({{0, 0}}), Removal::kRemoved);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.SaveProblem(), "");
}

}  // namespace
