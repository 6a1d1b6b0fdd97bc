/*
 * Puts things at the history path that refuse or swallow writes, then drives the store through
 * refreshing, adding and removing. Records have to stay in the session list in each case, while
 * the reported problem depends on whether the system call fails or merely discards the data.
 */
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "HistoryFixture.h"

namespace {

using history::HistoryStore;
using Removal = history::HistoryStore::Removal;

// Whatever stands in the file's place, a calculation is never lost from the
// session and the reason is given once.
TEST_F(HistoryFolderTest, AFileThatCannotBeWrittenKeepsRecordsInMemoryAndSaysWhyOnce) {
    struct Case {
        int line;
        const char* what;
        std::function<std::string()> make;
        // The reason as the system words it in the present locale.
        int reason;
    };
    // Each maker builds its obstacle inside the fixture's folder and returns the path to open.
    // They run in the loop below, one just before its store is made.
    const Case cases[] = {
        {__LINE__, "a folder in its place",
         [this] {
             const std::string path = PathOf("folder");
             QDir().mkpath(QString::fromStdString(path));
             return path;
         },
         EISDIR},
        {__LINE__, "a full disk",
         [this] {
             const std::string path = PathOf("full");
             // Opening /dev/full works and writing to it fails, so this case reaches the write
             // itself. The other two fail because of what the path names.
             EXPECT_EQ(::symlink("/dev/full", path.c_str()), 0);
             return path;
         },
         ENOSPC},
        {__LINE__, "a file below a plain file",
         [this] {
             Write(PathOf("plain"), "");
             return PathOf("plain/history.txt");
         },
         ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.what);
        const std::string path = c.make();
        HistoryStore store(path);
        store.Refresh();
        store.Add(Calculation("1+2", "3"));
        // A copy of the whole text, so that the check after the second record notices any change
        // in it.
        const std::string first = store.SaveProblem();
        EXPECT_NE(first.find(std::strerror(c.reason)), std::string::npos) << first;
        EXPECT_NE(first.find(path), std::string::npos) << first;
        store.Add(Calculation("2+2", "4"));
        EXPECT_EQ(store.SaveProblem(), first) << "said once";
        EXPECT_EQ(Listed(store), (std::vector<std::string>{"1+2 = 3", "2+2 = 4"}));
        store.Refresh();
        EXPECT_EQ(store.size(), 2u) << "a refresh keeps records that never reached the file";
    }
}

TEST_F(HistoryFolderTest, ALinkToDevNullKeepsTheSessionOnlyWithoutComplaint) {
    // Writes to /dev/null succeed and reads find nothing. The second refresh therefore sees an
    // empty file although the record was accepted, and must not drop it from the list.
    ASSERT_EQ(::symlink("/dev/null", FilePath().c_str()), 0);
    HistoryStore store(FilePath());
    store.Refresh();
    store.Add(Calculation("1", "1"));
    store.Refresh();
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.SaveProblem(), "");
    EXPECT_EQ(store.ReadProblem(), "");
    EXPECT_EQ(store.Remove(Selected({0})), Removal::kRemoved)
        << "a record only in memory goes without a rewrite";
    EXPECT_EQ(store.size(), 0u);
}

}  // namespace
