// What only a POSIX system can set up around the settings file: FIFOs and
// devices in its place, other users' folders and links, locks of other
// machines, and the XDG rule's variables.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <string>

#include "settings/GuardedFile.h"
#include "settings/PromptLock.h"
#include "settings/SettingsFile.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/ScopedVariable.h"

namespace {

using settings::Settings;
using testing_child::InChild;
using testing_child::IsRoot;
using testing_child::Nobody;
using testing_child::ScopedVariable;
using testing_child::User;

// Root's tests of other users' files: CI runs as root, so there they run.
#define SKIP_UNLESS_ROOT()                                                \
    if (!IsRoot()) {                                                      \
        ASSERT_EQ(std::getenv("CI"), nullptr) << "CI runs these as root"; \
        GTEST_SKIP() << "only root can make files of other users";        \
    }

// "" when `text` holds `part`, else what it holds instead.
std::string Holding(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos ? "" : "\"" + text + "\" lacks \"" + part + "\"";
}

Settings Grouped() {
    Settings s;
    s.grouping = true;
    return s;
}

class SettingsFileUnixTest : public testing::Test {
protected:
    void SetUp() override { QDir(Folder()).removeRecursively(); }
    void TearDown() override {
        ::chmod(Native(Folder()).c_str(), 0700);
        QFile::remove(Path());
        QDir(Folder()).removeRecursively();
    }

    static QString Folder() {
        return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/calculator");
    }
    static QString Path() { return Folder() + QStringLiteral("/calculator.conf"); }
    static std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }
    static std::string PathText() { return Native(Path()); }

    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return "(missing)";
        return file.readAll();
    }
    static struct stat StatOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }
    static void Own(const std::string& path, User user) {
        ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0) << path;
    }

    // What a load and then a save said wrong, checked in a child process,
    // so that a read that never ends or eats all memory fails the case.
    static std::string LoadAndSaveRefused(const std::string& reason, const User* as = nullptr) {
        return InChild(
            [&] {
#if !defined(__SANITIZE_ADDRESS__)
                // (AddressSanitizer reserves terabytes of address space of its
                // own; there the time limit alone tells an endless read.)
                const rlimit memory{rlim_t{1} << 31, rlim_t{1} << 31};
                ::setrlimit(RLIMIT_AS, &memory);
#endif
                const settings::LoadedSettings loaded = settings::LoadSettings();
                std::string problem = Holding(loaded.problem, reason) +
                                      Holding(loaded.problem, PathText()) +
                                      Holding(loaded.problem, "using the defaults");
                if (loaded.problem.find('\n') != std::string::npos) problem += " two lines";
                if (!(loaded.settings == Settings{})) problem += " not the defaults";
                const std::string saved = settings::SaveSettings(Settings{}, Grouped(), true);
                problem +=
                    Holding(saved, "could not be saved in " + PathText()) + Holding(saved, reason);
                return problem;
            },
            as, 20);
    }
};

// The cases only root can set up (files of other users); a build as a user
// skips them, and only them.
using SettingsFileAsRootTest = SettingsFileUnixTest;

// Whatever stands in the file's place is looked at before it is read: the
// defaults and one line, never a window frozen on a FIFO or a calculator
// grown until the system ends it.
TEST_F(SettingsFileUnixTest, OnlyARegularFileOfBoundedSizeIsReadOrReplaced) {
    struct Case {
        int line;
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {__LINE__, "a FIFO", [] { ASSERT_EQ(::mkfifo(PathText().c_str(), 0600), 0); },
         "is no regular file"},
        {__LINE__, "a link to an endless device",
         [] { ASSERT_EQ(::symlink("/dev/zero", PathText().c_str()), 0); }, "is no regular file"},
        {__LINE__, "a file one byte past 1 MiB",
         [] {
             Write(Path(),
                   "[result]\ngrouping=true\n" + QByteArray(1 << 20, '\n').left((1 << 20) - 22));
         },
         "is larger than 1 MiB"},
        {__LINE__, "a file of 3 GiB with holes",
         [] {
             Write(Path(), "[result]\ngrouping=true\n");
             ASSERT_EQ(::truncate(PathText().c_str(), off_t{3} << 30), 0);
         },
         "is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.what);
        QDir().mkpath(Folder());
        c.make();
        const struct stat before = StatOf(PathText());
        EXPECT_EQ(LoadAndSaveRefused(c.reason), "");
        const struct stat after = StatOf(PathText());
        EXPECT_EQ(after.st_ino, before.st_ino) << "left in place";
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(
            QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
            1)
            << "no lock or temporary file left";
        QFile::remove(Path());
    }
}

TEST_F(SettingsFileUnixTest, AFileOfExactly1MiBIsReadAndAByteOrderMarkIsNoDamage) {
    struct Case {
        int line;
        QByteArray bytes;
    };
    const QByteArray entry = "[result]\ngrouping=true\n";
    const Case cases[] = {
        {__LINE__, "\xEF\xBB\xBF" + entry},
        {__LINE__,
         "\xEF\xBB\xBF"
         "; written by hand\n" +
             entry},
        {__LINE__, entry + QByteArray((1 << 20) - entry.size(), '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(Path(), c.bytes);
        const settings::LoadedSettings loaded = settings::LoadSettings();
        EXPECT_EQ(loaded.problem, "");
        EXPECT_FALSE(loaded.damaged);
        EXPECT_EQ(loaded.settings, Grouped());
        QFile::remove(Path());
    }
}

// Another user could put a link there, and choose the file a save writes.
TEST_F(SettingsFileUnixTest, AFolderOthersCanWriteToIsNeitherReadNorWritten) {
    const mode_t modes[] = {0777, 0770, 0730, 01777};
    for (const mode_t mode : modes) {
        SCOPED_TRACE(mode);
        Write(Path(), "[result]\ndecimals=4\n");
        ASSERT_EQ(::chmod(Native(Folder()).c_str(), mode), 0);
        EXPECT_EQ(
            LoadAndSaveRefused("cannot use " + Native(Folder()) + ": other users can write to it"),
            "");
        EXPECT_EQ(Read(Path()), "[result]\ndecimals=4\n");
        ::chmod(Native(Folder()).c_str(), 0700);
        QDir(Folder()).removeRecursively();
    }
}

// A link in the file's place made by another user is theirs to aim: root
// following it would overwrite whatever it names.
TEST_F(SettingsFileAsRootTest, ALinkAnotherUserMadeIsNeitherReadNorWrittenThrough) {
    SKIP_UNLESS_ROOT();
    const User nobody = Nobody();
    const User root{0, 0};
    struct Case {
        int line;
        const char* who;
        const User* as;     // who runs the calculator; null: root
        const User* maker;  // who made the link
    };
    const Case cases[] = {
        {__LINE__, "root, a link of nobody", nullptr, &nobody},
        {__LINE__, "nobody, a link of root", &nobody, &root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.who);
        QTemporaryDir home;
        const QString config = home.path() + QStringLiteral("/config");
        const QString target = home.path() + QStringLiteral("/chosen");
        Write(target, "[window]\nalwaysOnTop=true\n");
        ASSERT_EQ(::mkdir(Native(config).c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(Native(config + QStringLiteral("/calculator")).c_str(), 0700), 0);
        const std::string link = Native(config + QStringLiteral("/calculator/calculator.conf"));
        ASSERT_EQ(::symlink(Native(target).c_str(), link.c_str()), 0);
        Own(link, *c.maker);
        if (c.as != nullptr) {
            for (const QString& path :
                 {home.path(), config, config + QStringLiteral("/calculator"), target}) {
                Own(Native(path), *c.as);
            }
        }
        const ScopedVariable variable("XDG_CONFIG_HOME");
        ::setenv("XDG_CONFIG_HOME", Native(config).c_str(), 1);
        EXPECT_EQ(InChild(
                      [&] {
                          const std::string reason =
                              "cannot open " + link + ": it is a link another user made";
                          const settings::LoadedSettings loaded = settings::LoadSettings();
                          std::string problem = Holding(loaded.problem, reason);
                          if (loaded.settings.alwaysOnTop) problem += " read through the link";
                          problem +=
                              Holding(settings::SaveSettings(Settings{}, Grouped(), true), reason);
                          return problem;
                      },
                      c.as, 20),
                  "");
        EXPECT_EQ(Read(target), "[window]\nalwaysOnTop=true\n");
        EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
    }
}

// Root with a user's HOME (sudo -E, su without -): the user's folders stay
// the user's, or the user could never save settings again.
TEST_F(SettingsFileAsRootTest, RootMakesNoFolderInAnotherUsersHome) {
    SKIP_UNLESS_ROOT();
    const User nobody = Nobody();
    QTemporaryDir home;
    const std::string homePath = Native(home.path());
    Own(homePath, nobody);
    const ScopedVariable config("XDG_CONFIG_HOME");
    const ScopedVariable homeVariable("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", homePath.c_str(), 1);
    const std::string path = homePath + "/.config/calculator/calculator.conf";
    ASSERT_EQ(settings::SettingsLocation().toStdString(), path);
    EXPECT_EQ(settings::SaveSettings(Settings{}, Grouped(), true),
              "the settings could not be saved in " + path + ": cannot create " + homePath +
                  "/.config/calculator: " + homePath + " belongs to another user");
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".config"))));

    // The user's own save makes the folders, and root then leaves them be.
    ASSERT_EQ(InChild([] { return settings::SaveSettings(Settings{}, Grouped(), true); }, &nobody),
              "");
    EXPECT_EQ(StatOf(homePath + "/.config").st_uid, nobody.uid);
    EXPECT_EQ(StatOf(path).st_uid, nobody.uid);
    const QByteArray theirs = Read(QString::fromStdString(path));
    const std::string reason =
        "cannot use " + homePath + "/.config/calculator: it belongs to another user";
    EXPECT_EQ(Holding(settings::LoadSettings().problem, reason), "");
    EXPECT_EQ(Holding(settings::SaveSettings(Grouped(), Settings{}, false), reason), "");
    EXPECT_EQ(Read(QString::fromStdString(path)), theirs);
}

TEST_F(SettingsFileAsRootTest, ASaveKeepsTheFilesOwnerAndGroup) {
    SKIP_UNLESS_ROOT();
    const User nobody = Nobody();
    Write(Path(), "[result]\ngrouping=true\n");
    Own(PathText(), nobody);
    ASSERT_EQ(settings::SaveSettings(Grouped(), Settings{}, false), "");
    EXPECT_EQ(Read(Path()), "[result]\ngrouping=false\n");
    const struct stat info = StatOf(PathText());
    EXPECT_EQ(info.st_uid, nobody.uid);
    EXPECT_EQ(info.st_gid, nobody.gid);
}

// Relative paths would give each working folder settings of its own.
TEST_F(SettingsFileUnixTest, TheFileFollowsTheXdgRuleAsTheHistoryDoes) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    const std::string passwordHome = user->pw_dir;
    struct Case {
        int line;
        const char* xdgConfigHome;
        const char* home;
        std::string path;
    };
    const Case cases[] = {
        {__LINE__, "/elsewhere", "/home/someone", "/elsewhere/calculator/calculator.conf"},
        {__LINE__, "relative", "/home/someone", "/home/someone/.config/calculator/calculator.conf"},
        {__LINE__, "", "/home/someone", "/home/someone/.config/calculator/calculator.conf"},
        {__LINE__, nullptr, nullptr, passwordHome + "/.config/calculator/calculator.conf"},
        {__LINE__, "relative", "home", passwordHome + "/.config/calculator/calculator.conf"},
    };
    const ScopedVariable config("XDG_CONFIG_HOME");
    const ScopedVariable home("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto set = [](const char* name, const char* value) {
            if (value != nullptr) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        };
        set("XDG_CONFIG_HOME", c.xdgConfigHome);
        set("HOME", c.home);
        EXPECT_EQ(settings::SettingsLocation().toStdString(), c.path);
    }
}

// A lock whose holder cannot be asked (another machine), or that names this
// very process (a crash, and the id given again), or one half written, made
// QSettings wait on the window's thread until it was 30 s old.
TEST_F(SettingsFileUnixTest, ALockThatCannotBeJudgedIsNotWaitedFor) {
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    struct Case {
        int line;
        QByteArray lock;
        bool taken;
        const char* holder;
    };
    const Case cases[] = {
        {__LINE__, "4242\ncalculator\nelsewhere.invalid\n", false,
         "process 4242 on elsewhere.invalid"},
        {__LINE__, self + "\n" + name + "\n" + here + "\n", true, ""},
        {__LINE__, self + "\n" + name + "\n\n", true, ""},
        // Half written by a process that ended at once.
        {__LINE__, "", true, ""},
        {__LINE__, "garbage", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString lockPath = Path() + QStringLiteral(".lock");
        Write(Path(), "[result]\ngrouping=true\n");
        Write(lockPath, c.lock);
        {
            QLockFile lock(lockPath);
            QString holder;
            EXPECT_EQ(settings::TakeLockPromptly(lock, 10, holder), c.taken);
            EXPECT_EQ(holder.toStdString(), c.holder);
        }
        EXPECT_EQ(QFileInfo::exists(lockPath), !c.taken);
        Write(lockPath, c.lock);
        const std::string saved = settings::SaveSettings(Grouped(), Settings{}, false);
        if (c.taken) {
            EXPECT_EQ(saved, "");
            EXPECT_EQ(Read(Path()), "[result]\ngrouping=false\n");
        } else {
            EXPECT_EQ(saved, "the settings could not be saved in " + PathText() + ": its lock " +
                                 PathText() + ".lock is held by " + c.holder);
            EXPECT_EQ(Read(Path()), "[result]\ngrouping=true\n");
        }
        QDir(Folder()).removeRecursively();
    }
}

}  // namespace
