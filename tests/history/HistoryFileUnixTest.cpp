// What only a POSIX system can set up: a size limit standing in for a full
// disk, other users, and permissions that bind only those who are not root.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "HistoryFixture.h"
#include "history/HistoryFile.h"
#include "tests/common/ChildProcess.h"

namespace {

using history::HistoryStore;

using Rows = std::vector<std::string>;

using testing_child::InChild;
using testing_child::IsRoot;
using testing_child::Nobody;
using testing_child::User;

// "" when `text` holds `part`, else what it holds instead.
std::string Holding(const std::string& text, const std::string& part) {
    // Success is the empty string, so the results of several checks can be joined with + and
    // compared with "" once.
    return text.find(part) != std::string::npos ? "" : "\"" + text + "\" lacks \"" + part + "\"";
}

// Root's tests of other users' files: CI runs as root, so there they run.
#define SKIP_UNLESS_ROOT()                                                \
    if (!IsRoot()) {                                                      \
        ASSERT_EQ(std::getenv("CI"), nullptr) << "CI runs these as root"; \
        GTEST_SKIP() << "only root can make files of other users";        \
    }

class HistoryFileUnixTest : public HistoryFolderTest {
protected:
    // lchown changes a link itself and not the file it points to. A failed ASSERT leaves only this
    // helper; the test calling it runs on.
    static void Own(const std::string& path, User user) {
        ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0) << path;
    }
    // lstat does not follow a link either. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value; on failure the caller gets a zeroed struct.
    static struct stat StatOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }
};

// A full disk or a size limit ends a write part way; the part is taken back,
// or the next line would end it into a record with a wrong result.
// The cases that make files of other users, which only root can: a package
// build, never root, skips them; CI runs them as root.
using HistoryFileAsRootTest = HistoryFileUnixTest;

TEST_F(HistoryFileUnixTest, AWriteCutShortByTheFileSizeLimitLeavesNoPartOfALine) {
    const std::string before = LineOf("1", "1");
    Write(FilePath(), before);
    const std::string path = FilePath();
    // The limit binds a whole process, and a lowered hard limit cannot be raised again without
    // privilege, so it is set in the child and the checks after it run unlimited.
    EXPECT_EQ(InChild([&] {
                  ::signal(SIGXFSZ, SIG_IGN);
                  // Soft and hard limit alike: the bytes already there plus 20, so a longer line
                  // is cut part way through and not refused from its first byte.
                  const rlimit limit{before.size() + 20, before.size() + 20};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
                  HistoryStore store(path);
                  store.Refresh();
                  store.Add(Calculation("12345*2", "24690"));
                  // The message must name both the system's reason and the file, and each missing
                  // part adds its own text.
                  std::string problem = Holding(store.SaveProblem(), std::strerror(EFBIG)) +
                                        Holding(store.SaveProblem(), path);
                  if (Listed(store) != Rows{"1 = 1", "12345*2 = 24690"}) problem += " not listed";
                  return problem;
              }),
              "");
    EXPECT_EQ(Bytes(FilePath()), before) << "cut back to the size it had";
    // A new store in the parent, where no limit holds. Its line has to follow the old bytes
    // directly, which it would not if part of the failed one were left.
    HistoryStore store(FilePath());
    store.Add(Calculation("2", "2"));
    EXPECT_EQ(Bytes(FilePath()), before + LineOf("2", "2"));
}

// QSaveFile keeps the last of what it was given in a buffer and, once that
// fails to reach the file, still replaces the old file with what did.
TEST_F(HistoryFileUnixTest, ARewriteCutShortByTheFileSizeLimitLeavesTheFileAsItWas) {
    struct Case {
        int line;
        const char* how;
        // Returns the error text. A rewrite that went through gives "rewritten", which lacks the
        // parts looked for below and so fails the case.
        std::function<std::string(const std::string&)> rewrite;
    };
    const Case cases[] = {
        {__LINE__, "line by line",
         [](const std::string& path) {
             history::FileReader reader;
             if (const std::string why = reader.Open(path); !why.empty()) return why;
             history::RewriteRequest request;
             // The request describes the file as it was read: its identity and the size up to
             // which its lines were listed.
             request.listedId = reader.id();
             request.listedEnd = reader.Size();
             // Called with the offset a line starts at, so only the first line, at 0, is dropped.
             request.drop = [](std::int64_t start) { return start == 0; };
             const history::RewriteOutcome outcome = history::RewriteFile(path, request);
             return outcome.rewritten ? std::string("rewritten") : outcome.error;
         }},
        {__LINE__, "stretches copied",
         [](const std::string& path) {
             HistoryStore store(path);
             store.Refresh();
             if (store.Remove({{0, 0}}) != HistoryStore::Removal::kListOnly)
                 return std::string("rewritten");
             return store.RewriteProblem();
         }},
    };
    std::string lines;
    // Forty records, from "0+1" with 1 to "39+1" with 40. The 39 that a rewrite keeps must come to
    // more than the 1024 bytes allowed below, so fewer or shorter lines could let it succeed.
    for (int i = 0; i < 40; ++i) lines += LineOf(std::to_string(i) + "+1", std::to_string(i + 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.how);
        // Written by the parent, outside the limit, and anew for each case.
        Write(FilePath(), lines);
        const std::string path = FilePath();
        EXPECT_EQ(InChild([&] {
                      ::signal(SIGXFSZ, SIG_IGN);
                      const rlimit limit{1024, 1024};
                      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
                      const std::string error = c.rewrite(path);
                      return Holding(error, "cannot rewrite " + path + ": ") +
                             Holding(error, std::strerror(EFBIG));
                  }),
                  "");
        EXPECT_EQ(Bytes(FilePath()), lines);
        // Hidden files are counted too, as a temporary file may start with a dot. The one left is
        // the history itself.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << "no temporary file left";
    }
}

TEST_F(HistoryFileUnixTest, AFileWithoutPermissionsIsNeitherReadNorWrittenAndLeftAlone) {
    // Root reads and writes past permissions: an unprivileged user tries.
    const User nobody = Nobody();
    // Stays null when the tests do not run as root: the child then keeps the current user, whom
    // the permissions bind already.
    const User* as = nullptr;
    if (IsRoot()) {
        // The other user needs the folder to create the file in it.
        Own(dir.path().toStdString(), nobody);
        as = &nobody;
    }
    const std::string path = FilePath();
    const std::string line = LineOf("1", "1");
    EXPECT_EQ(InChild(
                  [&] {
                      QFile file(QString::fromStdString(path));
                      if (!file.open(QIODevice::WriteOnly)) return std::string("cannot write");
                      file.write(line.data(), static_cast<qint64>(line.size()));
                      file.close();
                      // No permission bits at all, so even the owner is refused.
                      file.setPermissions(QFile::Permissions());
                      HistoryStore store(path);
                      store.Refresh();
                      std::string problem = Holding(store.ReadProblem(), std::strerror(EACCES));
                      store.Add(Calculation("2", "2"));
                      problem += Holding(store.SaveProblem(), std::strerror(EACCES));
                      // Nothing could be read, so the single row is the record just added.
                      if (store.size() != 1) problem += " the record is not listed";
                      // Given back before the child ends, or a parent that is not root could not
                      // read the bytes it compares below.
                      file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                      return problem;
                  },
                  as),
              "");
    EXPECT_EQ(Bytes(FilePath()), line);
}

// Another user could put a link there, and choose the file the next "="
// writes to.
TEST_F(HistoryFileUnixTest, AFolderOthersCanWriteToIsNotUsed) {
    struct Case {
        int line;
        // Group write alone is enough to refuse a folder, as in 0770 and 0730, and the sticky bit
        // in 01777 does not excuse write access for all.
        mode_t mode;
    };
    const Case cases[] = {
        {__LINE__, 0777},
        {__LINE__, 0770},
        {__LINE__, 0730},
        {__LINE__, 01777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string folder = PathOf(("open" + std::to_string(c.line)).c_str());
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // mkdir's mode is cut down by the umask, so the bits under test are set by chmod, which is
        // not.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        const std::string path = folder + "/history.txt";
        HistoryStore store(path);
        store.Refresh();
        EXPECT_EQ(store.ReadProblem(), "cannot use " + folder + ": other users can write to it");
        store.Add(Calculation("1", "1"));
        EXPECT_EQ(store.SaveProblem(), "cannot use " + folder + ": other users can write to it");
        EXPECT_EQ(store.size(), 1u);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
        // Nor is a file there deleted: the name may be another user's link.
        Write(path, LineOf("1", "1"));
        // The file was put there by the test itself, so the refusal is about the folder and not
        // about who owns the file.
        EXPECT_EQ(history::DeleteHistoryFile(path),
                  "cannot use " + folder + ": other users can write to it");
        EXPECT_EQ(Bytes(path), LineOf("1", "1"));
    }
}

TEST_F(HistoryFileAsRootTest, ALinkAnotherUserMadeIsNotFollowed) {
    // The macro returns from the test when it skips, so it has to stand in the test body, ahead of
    // the first step that needs root.
    SKIP_UNLESS_ROOT();
    const std::string target = PathOf("chosen");
    Write(target, "theirs\n");
    ASSERT_EQ(::symlink(target.c_str(), FilePath().c_str()), 0);
    // Changes the owner of the link alone; the target stays root's, so only the link can be the
    // reason for the refusal.
    Own(FilePath(), Nobody());
    HistoryStore store(FilePath());
    store.Add(Calculation("1", "1"));
    EXPECT_EQ(store.SaveProblem(),
              "cannot open " + FilePath() + ": it is a link another user made");
    EXPECT_EQ(Bytes(target), "theirs\n");
    // An empty request will do, as the link is refused whatever the request asks for.
    const history::RewriteOutcome rewrite = history::RewriteFile(FilePath(), {});
    EXPECT_FALSE(rewrite.rewritten);
    EXPECT_EQ(rewrite.error, "cannot open " + FilePath() + ": it is a link another user made");
    EXPECT_EQ(Bytes(target), "theirs\n");
}

// Root with a user's HOME (sudo -E, su without -): the user's history and
// folders stay the user's.
TEST_F(HistoryFileAsRootTest, RootLeavesAnotherUsersFolderAndHistoryAsTheyAre) {
    SKIP_UNLESS_ROOT();
    const User nobody = Nobody();
    const std::string home = dir.path().toStdString();
    Own(home, nobody);
    const std::string missing = home + "/.local/share/calculator/history.txt";
    HistoryStore fresh(missing);
    fresh.Add(Calculation("1", "1"));
    // Of the path only `home` exists, so its owner decides. The message names both the folder
    // wanted and the one that stood in the way.
    EXPECT_EQ(fresh.SaveProblem(), "cannot create " + home + "/.local/share/calculator: " + home +
                                       " belongs to another user");
    // The topmost missing folder was not made, so none of those below it was either.
    EXPECT_FALSE(QFile::exists(dir.filePath(".local")));

    const std::string folder = PathOf("calculator");
    // Made in a child running as the other user, so the folder is theirs from the start, with 0700
    // keeping out all but them and root.
    ASSERT_EQ(
        InChild([&] { return ::mkdir(folder.c_str(), 0700) == 0 ? "" : "no folder"; }, &nobody),
        "");
    const std::string path = folder + "/history.txt";
    ASSERT_EQ(InChild(
                  [&] {
                      HistoryStore theirs(path);
                      theirs.Add(Calculation("1", "1"));
                      return theirs.SaveProblem();
                  },
                  &nobody),
              "");
    HistoryStore store(path);
    store.Refresh();
    // Permissions would not stop root here, so it is the owner check that refuses.
    EXPECT_EQ(store.ReadProblem(), "cannot use " + folder + ": it belongs to another user");
    store.Add(Calculation("2", "2"));
    EXPECT_EQ(store.SaveProblem(), "cannot use " + folder + ": it belongs to another user");
    const history::RewriteOutcome rewrite = history::RewriteFile(path, {});
    EXPECT_FALSE(rewrite.rewritten);
    EXPECT_EQ(rewrite.error, "cannot use " + folder + ": it belongs to another user");
    EXPECT_EQ(Bytes(path), LineOf("1", "1"));
    EXPECT_EQ(StatOf(path).st_uid, nobody.uid);
}

TEST_F(HistoryFileAsRootTest, ARewriteKeepsTheFilesOwnerAndGroup) {
    SKIP_UNLESS_ROOT();
    const User nobody = Nobody();
    Write(FilePath(), LineOf("1", "1") + LineOf("2", "2"));
    // Sets user and group, both different from those of root, who runs the rewrite; a new file
    // left with its maker's ids would show below.
    Own(FilePath(), nobody);
    HistoryStore store(FilePath());
    store.Refresh();
    ASSERT_EQ(store.Remove({{0, 0}}), HistoryStore::Removal::kRemoved) << store.RewriteProblem();
    EXPECT_EQ(Bytes(FilePath()), LineOf("2", "2"));
    const struct stat info = StatOf(FilePath());
    EXPECT_EQ(info.st_uid, nobody.uid);
    EXPECT_EQ(info.st_gid, nobody.gid);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
