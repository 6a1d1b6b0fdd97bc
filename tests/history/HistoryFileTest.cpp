// What the history file promises on every system: each line synced to the
// disk before the append returns, a failed sync leaving no part of a line,
// and a lock held by another program costing a bounded wait, not a frozen
// window.
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

#include "HistoryFixture.h"
#include "history/HistoryFile.h"

namespace {

using history::HistoryStore;
using history::SyncTarget;

using Rows = std::vector<std::string>;

// Every sync the file layer makes while it lives: what it synced, and which
// file or folder, as the system identifies it.
class SeenSyncs {
public:
    // One call the file layer made. On Windows the inode stays 0, so there two entries compare
    // equal whenever their targets do.
    struct Sync {
        SyncTarget target;
        std::uint64_t inode;
    };
    // ReplaceSync puts the lambda in place and hands back the function it replaced, which the
    // destructor needs. With `fail` at 0 a call goes on to SystemSync; with another value nothing
    // reaches the disk and the caller gets that value as its error. The lambda holds `this`, which
    // is why the object cannot be copied.
    explicit SeenSyncs(int fail = 0)
        : previous_(history::ReplaceSync([this, fail](SyncTarget target, std::intptr_t handle) {
              // Recorded before the outcome is known, so a sync made to fail is listed too.
              seen.push_back({target, InodeOf(handle)});
              return fail != 0 ? fail : history::SystemSync(target, handle);
          })) {}
    ~SeenSyncs() { history::ReplaceSync(std::move(previous_)); }
    SeenSyncs(const SeenSyncs&) = delete;
    SeenSyncs& operator=(const SeenSyncs&) = delete;

    // Asks through the open descriptor, so the answer is the file really synced, whatever its path
    // names by now. 0 stands for a failed fstat.
    static std::uint64_t InodeOf([[maybe_unused]] std::intptr_t handle) {
#if defined(_WIN32)
        return 0;
#else
        struct stat info {};
        return ::fstat(static_cast<int>(handle), &info) == 0 ? info.st_ino : 0;
#endif
    }
    // The same number reached by path, which lets a test write down the entry it expects and
    // compare it with one recorded from a handle.
    static std::uint64_t InodeOf([[maybe_unused]] const std::string& path) {
#if defined(_WIN32)
        return 0;
#else
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
#endif
    }

    // Declared before `previous_`, so it is already constructed when the initializer of
    // `previous_` installs the lambda that pushes to it.
    std::vector<Sync> seen;

private:
    history::SyncFunction previous_;
};

// Has to sit in the namespace of SeenSyncs: comparing two vectors of Sync finds it there by
// argument-dependent lookup.
bool operator==(const SeenSyncs::Sync& a, const SeenSyncs::Sync& b) {
    return a.target == b.target && a.inode == b.inode;
}
// GoogleTest finds this by the same lookup and prints "file 42" in a failed comparison in place of
// raw bytes.
void PrintTo(const SeenSyncs::Sync& sync, std::ostream* out) {
    *out << (sync.target == SyncTarget::FileData ? "file " : "folder ") << sync.inode;
}

TEST_F(HistoryFolderTest, EveryAppendIsSyncedAndANewFileItsFolderToo) {
    const std::string folder = PathOf("calculator");
    const std::string path = folder + "/history.txt";
    // Made before the store and so destroyed after it: whatever the store syncs from its first
    // append on is seen.
    SeenSyncs syncs;
    HistoryStore store(path);
    store.Add(Calculation("1+2", "3"));
    ASSERT_EQ(store.SaveProblem(), "");
    // The inodes can be looked up only now, since neither the folder nor the file was there before
    // Add made them.
    const auto file = SeenSyncs::Sync{SyncTarget::FileData, SeenSyncs::InodeOf(path)};
    [[maybe_unused]] const auto inFolder =
        SeenSyncs::Sync{SyncTarget::Folder, SeenSyncs::InodeOf(folder)};
    [[maybe_unused]] const auto above =
        SeenSyncs::Sync{SyncTarget::Folder, SeenSyncs::InodeOf(dir.path().toStdString())};
#if defined(_WIN32)
    // Windows makes a new file's entry durable with the file.
    EXPECT_EQ(syncs.seen, (std::vector<SeenSyncs::Sync>{file}));
#else
    // The order counts. A new entry lasts only once the folder holding it is synced, so the parent
    // comes first for "calculator", then "calculator" for history.txt, then the line itself.
    EXPECT_EQ(syncs.seen, (std::vector<SeenSyncs::Sync>{above, inFolder, file}))
        << "the folder made, the file made in it, its line";
#endif
    syncs.seen.clear();
    store.Add(Calculation("2+2", "4"));
    EXPECT_EQ(syncs.seen, (std::vector<SeenSyncs::Sync>{file})) << "each line, synced once";

    syncs.seen.clear();
    store.Refresh();
    // Row 0 is "1+2", the older of the two, so the file is rewritten with "2+2" alone.
    ASSERT_EQ(store.Remove({{0, 0}}), HistoryStore::Removal::kRemoved);
    EXPECT_EQ(Bytes(path), LineOf("2+2", "4"));
#if !defined(_WIN32)
    EXPECT_EQ(syncs.seen, (std::vector<SeenSyncs::Sync>{inFolder})) << "the rename, once made";
#endif
}

TEST_F(HistoryFolderTest, AnAppendSaysWhereItsLineStartsAfterATornLineToo) {
    struct Case {
        int line;
        const char* before;  // nullptr: no file
        const char* appended;
        // Where the first appended byte lands. "first\n" is 6 bytes, so the line starts at 6;
        // "first\nhal" is 9, and the added break makes it 10; "hal" is 3 and gives 4, the start of
        // the first of the two lines appended.
        std::int64_t offset;
    };
    const Case cases[] = {
        {__LINE__, nullptr, "a\n", 0},
        {__LINE__, "", "a\n", 0},
        {__LINE__, "first\n", "a\n", 6},
        // A crash's half line: the line starts after the break put before it.
        {__LINE__, "first\nhal", "a\n", 10},
        {__LINE__, "hal", "a\nb\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Clears what the case before left, or the nullptr case would find a file. The "" case
        // differs from it: there the file exists and is empty.
        QFile::remove(QString::fromStdString(FilePath()));
        if (c.before != nullptr) Write(FilePath(), c.before);
        const history::AppendOutcome outcome = history::AppendLine(FilePath(), c.appended);
        ASSERT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.offset, c.offset);
        history::FileReader reader;
        ASSERT_EQ(reader.Open(FilePath()), "");
        // The identity reported by the append has to be that of the file a reader finds at the
        // path afterwards.
        EXPECT_TRUE(outcome.id == reader.id());
        const std::string appended = c.appended;
        // Exactly as long as the appended text, so a full read that matches shows the offset is
        // right to the byte.
        std::string read(appended.size(), '\0');
        EXPECT_EQ(
            reader.ReadAt(outcome.offset, read.data(), static_cast<std::int64_t>(read.size())),
            static_cast<std::int64_t>(read.size()));
        EXPECT_EQ(read, appended);
    }
}

TEST_F(HistoryFolderTest, AFailedSyncLeavesNoPartOfTheLineAndSaysSo) {
    Write(FilePath(), LineOf("1", "1"));
    HistoryStore store(FilePath());
    store.Refresh();
#if defined(_WIN32)
    const int fault = ERROR_WRITE_FAULT;
    const std::string reason = qt_error_string(fault).trimmed().toStdString();
#else
    const int fault = EIO;
    const std::string reason = std::strerror(fault);
#endif
    {
        const SeenSyncs failing(fault);
        store.Add(Calculation("12345*2", "24690"));
    }
    EXPECT_NE(store.SaveProblem().find(reason), std::string::npos) << store.SaveProblem();
    EXPECT_NE(store.SaveProblem().find(FilePath()), std::string::npos) << store.SaveProblem();
    EXPECT_EQ(Bytes(FilePath()), LineOf("1", "1")) << "cut back to where it was";
    // The block's end has put the real sync back, so this append succeeds. It does not bring the
    // failed record along: the file gets "2" only, while the list keeps all three.
    store.Add(Calculation("2", "2"));
    store.Refresh();
    EXPECT_EQ(Bytes(FilePath()), LineOf("1", "1") + LineOf("2", "2"));
    EXPECT_EQ(Listed(store), (Rows{"1 = 1", "12345*2 = 24690", "2 = 2"}))
        << "the unsaved record stays in the list, once";
}

// Another program's hold on the file's lock, as long as it lives. A second
// open of the file conflicts with the first even in one process. On Windows
// the lock is on a file beside it.
class HeldLock {
public:
    // Tries once and does not wait. A lock someone else has shows as held() being false, which the
    // tests assert on before they go on.
    explicit HeldLock(const std::string& path) {
#if defined(_WIN32)
        const std::string lock = path + history::kWindowsLockEnding;
        // Shares reading, writing and deleting, so opening the lock file elsewhere still works and
        // only the lock itself stands in the way.
        handle_ = ::CreateFileW(QString::fromStdString(lock).toStdWString().c_str(),
                                GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        OVERLAPPED where{};
        // Locks a single byte at offset 0, the position the zeroed OVERLAPPED gives.
        held_ = handle_ != INVALID_HANDLE_VALUE &&
                ::LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                             &where);
#else
        // Creates the file when it is missing, so a lock can be held before any record is written.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
#endif
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool held() const { return held_; }
    // Closing the handle gives up the lock. The handle is reset as well, because the destructor
    // calls this again after a test has released early and must not close it twice.
    void Release() {
#if defined(_WIN32)
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
#else
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
#endif
        held_ = false;
    }

private:
#if defined(_WIN32)
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    bool held_ = false;
};

TEST_F(HistoryFolderTest, ALockHeldElsewhereKeepsRecordsWaitingAndTheyAreSavedInOrder) {
    Write(FilePath(), LineOf("1", "1"));
    {
        HistoryStore store(FilePath());
        store.Refresh();
        HeldLock other(FilePath());
        ASSERT_TRUE(other.held());
        // Without a bound on the wait these never return.
        store.Add(Calculation("2", "2"));
        // Added while "2" is still waiting, so the order of two waiting records is put to the
        // test, not just one.
        store.Add(Calculation("3", "3"));
        EXPECT_NE(store.SaveProblem().find(FilePath()), std::string::npos) << store.SaveProblem();
        EXPECT_NE(store.SaveProblem().find("locked"), std::string::npos) << store.SaveProblem();
        EXPECT_TRUE(store.SaveWaits()) << "the window says they wait, not that they are lost";
        EXPECT_EQ(Listed(store), (Rows{"1 = 1", "2 = 2", "3 = 3"}));
        EXPECT_EQ(Bytes(FilePath()), LineOf("1", "1"));
        other.Release();

        // This append finds the lock free and first writes what waits: "2", "3", then "4" after
        // the "1" already there.
        store.Add(Calculation("4", "4"));
        EXPECT_EQ(store.SaveProblem(), "") << "saved now, so nothing to say any more";
        EXPECT_FALSE(store.SaveWaits());
        EXPECT_EQ(Bytes(FilePath()),
                  LineOf("1", "1") + LineOf("2", "2") + LineOf("3", "3") + LineOf("4", "4"));
        store.Refresh();
        EXPECT_EQ(Listed(store), (Rows{"1 = 1", "2 = 2", "3 = 3", "4 = 4"}));
        // Row 1 is "2", one of the records saved late.
        ASSERT_EQ(store.Remove({{1, 1}}), HistoryStore::Removal::kRemoved)
            << store.RewriteProblem();
        EXPECT_EQ(Bytes(FilePath()), LineOf("1", "1") + LineOf("3", "3") + LineOf("4", "4"))
            << "a record saved late is in the file like any other";

        HeldLock again(FilePath());
        ASSERT_TRUE(again.held());
        store.Add(Calculation("5", "5"));
        // Let go with no store call after it, so only the store's destructor at the end of the
        // block can still write "5".
        again.Release();
    }
    EXPECT_EQ(Bytes(FilePath()),
              LineOf("1", "1") + LineOf("3", "3") + LineOf("4", "4") + LineOf("5", "5"))
        << "a record still waiting when the calculator closes is saved then";
}

}  // namespace

namespace {

TEST_F(HistoryFolderTest, DeletingTheFileWaitsForTheLockAndAMissingFileIsNoError) {
    Write(FilePath(), LineOf("1", "1"));
    {
        HeldLock other(FilePath());
        ASSERT_TRUE(other.held());
        // Returns with a problem while the lock is still held by this same thread, which a wait
        // without an end could not do.
        const std::string problem = history::DeleteHistoryFile(FilePath());
        EXPECT_NE(problem.find(FilePath()), std::string::npos) << problem;
        EXPECT_NE(problem.find("locked"), std::string::npos) << problem;
        EXPECT_EQ(Bytes(FilePath()), LineOf("1", "1")) << "an append held elsewhere is not cut";
    }
    EXPECT_EQ(history::DeleteHistoryFile(FilePath()), "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath())));
#if defined(_WIN32)
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath() + history::kWindowsLockEnding)))
        << "no lock file is left behind";
#endif
    EXPECT_EQ(history::DeleteHistoryFile(FilePath()), "") << "nothing left to delete";
    // The next record starts a new file.
    HistoryStore store(FilePath());
    // Added without a Refresh: the append itself has to create the file again.
    store.Add(Calculation("2", "2"));
    EXPECT_EQ(Bytes(FilePath()), LineOf("2", "2"));
}

}  // namespace
