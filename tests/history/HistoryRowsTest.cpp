// Which record a row names, and what two calculators editing one file at
// once leave in it.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "HistoryFixture.h"

namespace {

using history::HistoryStore;
using Removal = history::HistoryStore::Removal;
using Lines = std::vector<std::string>;

// The file's lines as "entry = result", in order.
Lines FileRows(const std::string& path) {
    // A store of its own, so the rows come from the bytes on disk and not from the listing of the
    // store under test; a test can then check the two apart.
    HistoryStore store(path);
    store.Refresh();
    EXPECT_EQ(store.SkippedLines(), 0u) << "no torn or foreign line";
    Lines rows;
    for (std::size_t i = 0; i < store.size(); ++i) {
        const history::Record record = store.At(i).value();
        rows.push_back(record.entry + " = " + record.result);
    }
    return rows;
}

// Rows with the same text differ only in their place, so each case names rows by number and
// expects the others to keep their order. A range includes both its ends: {3, 4} takes two rows.
// Ranges may overlap: {1, 1} with {0, 2} empties a file of three.
TEST_F(HistoryFolderTest, DeleteRemovesTheSelectedLineNeverItsTwin) {
    struct Case {
        int line;
        Lines file;
        std::vector<HistoryStore::RowRange> selected;
        Lines after;
    };
    const Case cases[] = {
        // "0=", "9+0=", "0=" within one second: End, Delete.
        {__LINE__, {"0 = 0", "9+0 = 9", "0 = 0"}, {{2, 2}}, {"0 = 0", "9+0 = 9"}},
        {__LINE__, {"0 = 0", "9+0 = 9", "0 = 0"}, {{0, 0}}, {"9+0 = 9", "0 = 0"}},
        {__LINE__,
         {"1 = 1", "0 = 0", "2 = 2", "0 = 0", "0 = 0"},
         {{3, 4}},
         {"1 = 1", "0 = 0", "2 = 2"}},
        {__LINE__,
         {"0 = 0", "1 = 1", "0 = 0", "1 = 1", "0 = 0"},
         {{2, 2}, {4, 4}},
         {"0 = 0", "1 = 1", "1 = 1"}},
        {__LINE__, {"0 = 0", "0 = 0", "0 = 0"}, {{1, 1}, {0, 2}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string bytes;
        for (const std::string& row : c.file) {
            // Splits at the first " = ", which is three long: in "9+0 = 9" it stands at 3, so the
            // entry is "9+0" and the result starts at 6.
            const auto equals = row.find(" = ");
            bytes += LineOf(row.substr(0, equals), row.substr(equals + 3));
        }
        Write(FilePath(), bytes);
        HistoryStore store(FilePath());
        store.Refresh();
        EXPECT_EQ(store.Remove(c.selected), Removal::kRemoved) << store.RewriteProblem();
        // The listing is checked without a Refresh in between: the delete itself has to leave it
        // in step with the file.
        EXPECT_EQ(Listed(store), c.after);
        EXPECT_EQ(FileRows(FilePath()), c.after);
    }
}

// Two stores on one file stand for two calculators. A row number means what it means in the
// listing of the store that is asked, and that listing may be older than the file.
TEST_F(HistoryFolderTest, ADeleteAfterAnotherCalculatorsEditNeverHitsTheWrongLine) {
    Write(FilePath(), LineOf("1", "1") + LineOf("2", "2") + LineOf("3", "3"));
    HistoryStore mine(FilePath());
    HistoryStore theirs(FilePath());
    mine.Refresh();
    theirs.Refresh();

    // Appended meanwhile: the rows still name the same lines.
    theirs.Add(Calculation("4", "4"));
    EXPECT_EQ(mine.Remove(Selected({1})), Removal::kRemoved);
    EXPECT_EQ(FileRows(FilePath()), (Lines{"1 = 1", "3 = 3", "4 = 4"}));
    // "4" came from the other store, yet it is listed here: a delete that goes through also takes
    // in what was appended.
    EXPECT_EQ(Listed(mine), (Lines{"1 = 1", "3 = 3", "4 = 4"}));

    // Deleted meanwhile: row 1 ("3") would now be another line, so nothing
    // goes and the list is read again.
    theirs.Refresh();
    // The file holds 1, 3, 4 here. Once row 0 goes, row 1 of the file is "4", while `mine` still
    // lists "3" there.
    ASSERT_EQ(theirs.Remove(Selected({0})), Removal::kRemoved);
    EXPECT_EQ(mine.Remove(Selected({1})), Removal::kListChanged);
    EXPECT_EQ(FileRows(FilePath()), (Lines{"3 = 3", "4 = 4"}));
    EXPECT_EQ(Listed(mine), (Lines{"3 = 3", "4 = 4"}));
    EXPECT_EQ(mine.Clear(), Removal::kRemoved) << "a fresh listing deletes again";
    EXPECT_EQ(FileRows(FilePath()), Lines{});
}

TEST_F(HistoryFolderTest, ALineMovedByAProgramThatDoesNotLockStopsTheDelete) {
    struct Case {
        int line;
        std::size_t row;
    };
    // The middle line's edges move by one byte: every row's line but the
    // last starts or ends where none does now.
    const Case cases[] = {{__LINE__, 0}, {__LINE__, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(FilePath(), LineOf("1", "1") + LineOf("22", "22") + LineOf("3", "3"));
        HistoryStore store(FilePath());
        store.Refresh();
        // Rewritten in place, the same size: the file is the one listed.
        const std::string edited = LineOf("12", "12") + LineOf("2", "2") + LineOf("3", "3");
        {
            // ReadWrite opens the file without truncating it, so the bytes go over the old ones in
            // the same file. The block closes it again, which flushes the write before Remove
            // reads.
            QFile file(QString::fromStdString(FilePath()));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_EQ(file.write(edited.data(), static_cast<qint64>(edited.size())),
                      static_cast<qint64>(edited.size()));
        }
        EXPECT_EQ(store.Remove(Selected({c.row})), Removal::kListChanged);
        EXPECT_EQ(Bytes(FilePath()), edited) << "left as it is";
        EXPECT_EQ(Listed(store), (Lines{"12 = 12", "2 = 2", "3 = 3"})) << "and listed again";
    }
}

// Records of one length, as a day's sums are: an edit that moves whole
// lines leaves every listed offset at a line's start, on another record.
TEST_F(HistoryFolderTest, ARecordMovedUnderAListedOffsetStopsTheDeleteOfARowNeverShown) {
    // Counting from 100 to 299 keeps every number at three digits, so all lines have one length,
    // and "999+1" below has it too.
    std::vector<std::string> records;
    for (int i = 0; i < 200; ++i) records.push_back(LineOf(std::to_string(100 + i) + "+1", "x"));
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line;
        return bytes;
    };
    // A line added in front moves every record down by one: where row 120, "220+1", was listed,
    // the file now has "219+1".
    std::vector<std::string> lineAdded = records;
    lineAdded.insert(lineAdded.begin(), LineOf("999+1", "x"));
    // Here row 120 still holds its own record and only row 150 differs, so comparing the selected
    // line alone would let the delete through.
    std::vector<std::string> lineChanged = records;
    lineChanged[150] = LineOf("999+1", "x");
    // The 200 lines take more than 1024 bytes, so under this plan the two ends are listed first
    // and the middle, with row 120 in it, is indexed on a thread.
    history::IndexPlan endsFirst;
    endsFirst.wholeBytes = 1024;
    endsFirst.headBytes = 300;
    endsFirst.tailBytes = 300;
    struct Case {
        int line;
        std::string edited;  // written over the file in place, as an editor saves
        history::IndexPlan plan;
    };
    const Case cases[] = {
        {__LINE__, joined(lineAdded), {}},
        {__LINE__, joined(lineAdded), endsFirst},
        {__LINE__, joined(lineChanged), {}},
        {__LINE__, joined(lineChanged), endsFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(FilePath(), joined(records));
        HistoryStore store(FilePath(), c.plan);
        store.Refresh();
        // With `endsFirst` the rows of the middle count only once they are indexed, so size() has
        // to wait for them.
        static_cast<void>(store.AwaitIndex());
        ASSERT_EQ(store.size(), records.size());
        {
            QFile file(QString::fromStdString(FilePath()));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_EQ(file.write(c.edited.data(), static_cast<qint64>(c.edited.size())),
                      static_cast<qint64>(c.edited.size()));
        }
        // Row 120 was never read since it was listed.
        EXPECT_EQ(store.Remove(Selected({120})), Removal::kListChanged);
        EXPECT_EQ(Bytes(FilePath()), c.edited) << "left as it is";
        // The refused delete started a new listing, and under `endsFirst` that one has a middle to
        // wait for as well.
        static_cast<void>(store.AwaitIndex());
        EXPECT_EQ(store.size(),
                  static_cast<std::size_t>(std::count(c.edited.begin(), c.edited.end(), '\n')))
            << "listed again";
        EXPECT_EQ(store.Remove(Selected({120})), Removal::kRemoved) << "the new listing deletes";
    }
}

// The entry alone is as long as a whole line may be, so the record cannot fit on one. It is tried
// without a file (the empty path) and with one. Refresh comes before Add because a store that was
// never read lists nothing it adds.
TEST_F(HistoryFolderTest, ARecordTooLongForTheFileStaysListedWhole) {
    const std::string entry(history::kMaxLineBytes, '1');
    for (const std::string& path : {std::string(), FilePath()}) {
        SCOPED_TRACE(path);
        HistoryStore store(path);
        store.Refresh();
        store.Add(Calculation(entry, "1"));
        ASSERT_EQ(store.size(), 1u);
        const auto record = store.At(0);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->entry.size(), entry.size());
        const HistoryStore::Shown shown = store.ShownAt(0, 100);
        EXPECT_EQ(shown.record.entry, entry.substr(0, 100));
        EXPECT_TRUE(shown.entryCut);
        EXPECT_FALSE(shown.resultCut);
    }
}

// The entry ends in one character of three bytes, to show that At gives back the full text to its
// last byte. The result holds a tab and a backslash, which have to come back as themselves; at
// three characters it is under the limit of 5 and so is not cut.
TEST_F(HistoryFolderTest, ALongLineIsShownCutWithoutBeingHeld) {
    const std::string entry = std::string(3'000'000, '7') + "\xe4\xb8\x80";
    Write(FilePath(), LineOf(entry, "9\t\\") + LineOf("1", "1"));
    HistoryStore store(FilePath());
    store.Refresh();
    ASSERT_EQ(store.size(), 2u);
    const HistoryStore::Shown shown = store.ShownAt(0, 5);
    EXPECT_EQ(shown.record.entry, "77777");
    EXPECT_TRUE(shown.entryCut);
    EXPECT_EQ(shown.record.result, "9\t\\") << "escapes undone, whole when it fits";
    EXPECT_FALSE(shown.resultCut);
    // The row after the long line has to be found at its own start, whatever was skipped of the
    // first.
    EXPECT_EQ(store.ShownAt(1, 5).record.entry, "1");
    EXPECT_EQ(store.At(0)->entry, entry);
}

// A store that was not refreshed writes records to the file and lists none of them, so its size
// stays 0 until the first Refresh finds all 2001: the one before the measurement and the 2000
// within it.
TEST_F(HistoryFolderTest, AStoreNeverReadKeepsNothingOfWhatItSaved) {
    HistoryStore store(FilePath());
    store.Add(Calculation("0", "0"));
    // Measured after a first Add, so that what is allocated once is not counted. The limit of 2000
    // bytes for 2000 records is less than one byte each, which leaves no room for even a small
    // note per record.
    const std::size_t before = ::mallinfo2().uordblks;
    for (int i = 0; i < 2000; ++i) store.Add(Calculation("1+2", "3"));
    const std::size_t after = ::mallinfo2().uordblks;
    EXPECT_LT(after, before + 2000) << "heap grew by " << after - before << " bytes";
    EXPECT_EQ(store.size(), 0u);
    store.Refresh();
    EXPECT_EQ(store.size(), 2001u);
}

// Runs `theirs` in a child process while `mine` runs here; true when the
// child finished well.
bool RunBeside(const std::function<bool()>& theirs, const std::function<void()>& mine) {
    // The child leaves through _exit, so it never returns into the test runner or runs the
    // parent's exit handlers. A failed EXPECT there would not reach the parent: `theirs` has to
    // report by its return value, which becomes the exit code. When fork fails, `mine` is not run
    // at all.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) ::_exit(theirs() ? 0 : 1);
    mine();
    int status = 0;
    // The exit code means something only if the child exited by itself; one ended by a signal
    // counts as a failure.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The numbers of `rows` written "who+n = 1", in order, for one writer.
std::vector<int> NumbersOf(const Lines& rows, const std::string& who) {
    // For "a", the row "a+12 = 1" passes the prefix test and leaves "12 = 1", of which stoi reads
    // 12 and stops at the space.
    std::vector<int> numbers;
    for (const std::string& row : rows) {
        if (row.rfind(who + "+", 0) == 0) numbers.push_back(std::stoi(row.substr(who.size() + 1)));
    }
    return numbers;
}

// Removes this process's first listed record of `who` whose number
// `pick` accepts, again after a fresh listing when another rewrote the file.
bool RemoveFirst(HistoryStore& store, const std::string& who,
                 const std::function<bool(int)>& pick) {
    // Row numbers hold for one listing only, so each round lists again and searches from the top.
    // There is no limit on the rounds: the loop counts on the other writer making a finite number
    // of edits.
    for (;;) {
        store.Refresh();
        std::size_t row = 0;
        for (; row < store.size(); ++row) {
            const std::string entry = store.At(row).value().entry;
            if (entry.rfind(who + "+", 0) == 0 && pick(std::stoi(entry.substr(who.size() + 1))))
                break;
        }
        if (row == store.size()) return false;
        const Removal removal = store.Remove({{row, row}});
        if (removal == Removal::kRemoved) return true;
        // The record did not leave the file, and trying again is not the answer; kListChanged goes
        // round once more.
        if (removal == Removal::kListOnly) return false;
    }
}

// Each writer touches only its own records, "a+n" here and "b+n" in the child, so what must be
// left of each is known however the two interleave. Of the numbers 0 to 59 the 30 even ones are
// deleted and 1, 3 ... 59 stay.
TEST_F(HistoryFolderTest, TwoProcessesEditingAtOnceLeaveEverySurvivorInItsPlace) {
    constexpr int kEach = 60;
    const auto even = [](int n) { return n % 2 == 0; };
    const auto odds = [] {
        std::vector<int> numbers;
        for (int n = 1; n < kEach; n += 2) numbers.push_back(n);
        return numbers;
    };
    std::vector<int> all(kEach);
    for (int n = 0; n < kEach; ++n) all[static_cast<std::size_t>(n)] = n;
    struct Case {
        int line;
        const char* what;
        // The file before: both writers' records, interleaved.
        bool seeded;
        std::function<bool(HistoryStore&)> theirs;
        std::function<void(HistoryStore&)> mine;
        std::vector<int> theirsLeft;
        std::vector<int> mineLeft;
    };
    const Case cases[] = {
        {__LINE__, "append / delete", false,
         [](HistoryStore& s) {
             for (int n = 0; n < kEach; ++n) s.Add(Calculation("b+" + std::to_string(n), "1"));
             // The child's failures travel by return value, while the `mine` functions, run in the
             // test's own process, can use EXPECT.
             return s.SaveProblem().empty();
         },
         [&](HistoryStore& s) {
             for (int n = 0; n < kEach; ++n) s.Add(Calculation("a+" + std::to_string(n), "1"));
             for (int n = 0; n < kEach / 2; ++n) EXPECT_TRUE(RemoveFirst(s, "a", even));
         },
         all, odds()},
        {__LINE__, "delete / delete", true,
         [&](HistoryStore& s) {
             for (int n = 0; n < kEach / 2; ++n) {
                 if (!RemoveFirst(s, "b", even)) return false;
             }
             return true;
         },
         [&](HistoryStore& s) {
             for (int n = 0; n < kEach / 2; ++n) EXPECT_TRUE(RemoveFirst(s, "a", even));
         },
         odds(), odds()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.what);
        std::string seed;
        // Without `seeded` the loop ends at once and the file starts empty.
        for (int n = 0; c.seeded && n < kEach; ++n) {
            seed += LineOf("a+" + std::to_string(n), "1") + LineOf("b+" + std::to_string(n), "1");
        }
        Write(FilePath(), seed);
        EXPECT_TRUE(RunBeside(
            [&] {
                // Each process opens its store after the fork, so neither inherits a listing or an
                // open file from the other.
                HistoryStore theirs(FilePath());
                return c.theirs(theirs);
            },
            [&] {
                HistoryStore mine(FilePath());
                c.mine(mine);
            }));
        const Lines rows = FileRows(FilePath());
        EXPECT_EQ(NumbersOf(rows, "b"), c.theirsLeft);
        EXPECT_EQ(NumbersOf(rows, "a"), c.mineLeft);
        if (c.seeded) {
            // Interleaved as they were written: a+1, b+1, a+3, b+3 ...
            for (std::size_t i = 0; i + 1 < rows.size(); i += 2) {
                // Dropping "a+" and "b+" leaves "1 = 1" for both rows of a pair; a record put back
                // in another place would break the match.
                EXPECT_EQ(rows[i].substr(2), rows[i + 1].substr(2)) << i;
            }
        }
    }
}

// Clear may take only what its own listing held. If b+0 to b+9 are listed and b+10 is appended
// before the clear, b+10 stays. Each clear so takes a run from the front, and the survivors are
// consecutive numbers up to 299.
TEST_F(HistoryFolderTest, AClearRacingAnAppendKeepsWhatItNeverListed) {
    constexpr int kTheirs = 300;
    Write(FilePath(), LineOf("mine", "1"));
    EXPECT_TRUE(RunBeside(
        [&] {
            HistoryStore theirs(FilePath());
            for (int n = 0; n < kTheirs; ++n)
                theirs.Add(Calculation("b+" + std::to_string(n), "1"));
            return theirs.SaveProblem().empty();
        },
        [&] {
            HistoryStore mine(FilePath());
            for (int i = 0; i < 30; ++i) {
                mine.Refresh();
                const Removal removal = mine.Clear();
                // Being overtaken by the other writer is allowed; failing to rewrite the file is
                // not.
                EXPECT_NE(removal, Removal::kListOnly) << mine.RewriteProblem();
            }
        }));
    // What survives is what no clear had listed: the last of theirs, whole
    // and in order, up to their very last.
    const Lines rows = FileRows(FilePath());
    const std::vector<int> left = NumbersOf(rows, "b");
    EXPECT_EQ(left.size(), rows.size()) << "mine is gone";
    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.back(), kTheirs - 1);
    for (std::size_t i = 1; i < left.size(); ++i) EXPECT_EQ(left[i], left[i - 1] + 1) << i;
}

}  // namespace
