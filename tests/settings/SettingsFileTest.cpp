#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SettingsWriter.h"
#include "settings/SettingsFile.h"

namespace {

using settings::HistoryMode;
using settings::Settings;

// Each test starts with no settings file and no settings folder.
class SettingsFileTest : public testing::Test {
protected:
    // Deletes the whole calculator folder below XDG_CONFIG_HOME, so that variable must point to a
    // folder made for the tests.
    void SetUp() override { QDir(Folder()).removeRecursively(); }
    void TearDown() override {
        // The permissions come first: a test may have made the folder read-only, and then nothing
        // in it could be deleted. A plain file may also stand in the folder's place when a test
        // stops early, hence the two ways of removing it.
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile(Folder()).remove();
        QDir(Folder()).removeRecursively();
    }

    static QString Folder() {
        return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/calculator");
    }
#if defined(_WIN32)
    static QString Path() { return Folder() + QStringLiteral("/calculator.ini"); }
#else
    static QString Path() { return Folder() + QStringLiteral("/calculator.conf"); }
#endif
    // Whether taking away a permission keeps this process out: not for
    // root, and not on Windows, whose files have no POSIX modes.
    static bool PermissionsBind() {
#if defined(_WIN32)
        return false;
#else
        return ::geteuid() != 0;
#endif
    }

    static void Write(const QByteArray& bytes) {
        QDir().mkpath(Folder());
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The file's bytes as they are.
    static QByteArray ReadRaw() {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    // The file QSettings wrote, its lines ended with LF (it writes CR LF on
    // Windows).
    static QByteArray Read() {
#if defined(_WIN32)
        return ReadRaw().replace("\r\n", "\n");
#else
        return ReadRaw();
#endif
    }

    static Settings Changed() {
        Settings s;
        s.history = HistoryMode::kThisSession;
        s.keepLast = 500;
        s.fixedDecimals = true;
        s.decimals = 0;
        s.grouping = true;
        s.alwaysOnTop = true;
        s.enterCalculates = true;
        s.theme = settings::Theme::kHighContrast;
        s.zoom = 175;
        s.maxDecimals = 15;
        s.escapeClears = true;
        s.explainRefusals = true;
        return s;
    }
};

TEST_F(SettingsFileTest, LivesInTheUsersConfigFolder) {
    EXPECT_EQ(QFileInfo(settings::SettingsLocation()).absoluteFilePath(),
              QFileInfo(Path()).absoluteFilePath());
}

TEST_F(SettingsFileTest, AMissingFileIsTheDefaultsAndIsNotCreated) {
    const settings::LoadedSettings loaded = settings::LoadSettings();
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_EQ(loaded.problem, "");
    EXPECT_FALSE(loaded.damaged);
    // Loading must not even create the folder, which SetUp has removed.
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(SettingsFileTest, WhatIsSavedIsReadBack) {
    ASSERT_EQ(settings::SaveSettings(Settings{}, Changed(), false), "");
    const settings::LoadedSettings loaded = settings::LoadSettings();
    EXPECT_EQ(loaded.problem, "");
    EXPECT_EQ(loaded.settings, Changed());
    // Only what changed is written: a default stays out of the file.
    Settings one;
    one.grouping = true;
    // Cleared so that the file shows the second save alone, without the entries of the first.
    QDir(Folder()).removeRecursively();
    ASSERT_EQ(settings::SaveSettings(Settings{}, one, false), "");
    EXPECT_EQ(Read(), "[result]\ngrouping=true\n");
}

TEST_F(SettingsFileTest, ThemesAndZoomsAreReadByTheirNames) {
    struct Case {
        int line;
        QByteArray bytes;
        settings::Theme theme;
        int zoom;
    };
    const Case cases[] = {
        {__LINE__, "[appearance]\ntheme=system\n", settings::Theme::kSystem, 100},
        {__LINE__, "[appearance]\ntheme=light\nzoom=100\n", settings::Theme::kLight, 100},
        {__LINE__, "[appearance]\ntheme=dark\nzoom=125\n", settings::Theme::kDark, 125},
        {__LINE__, "[appearance]\ntheme=highContrast\nzoom=200\n", settings::Theme::kHighContrast,
         200},
        // A zoom between the steps of the keys is still a zoom.
        {__LINE__, "[appearance]\nzoom=130\n", settings::Theme::kSystem, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(c.bytes);
        const settings::LoadedSettings loaded = settings::LoadSettings();
        EXPECT_EQ(loaded.problem, "");
        EXPECT_EQ(loaded.settings.theme, c.theme);
        EXPECT_EQ(loaded.settings.zoom, c.zoom);
        QDir(Folder()).removeRecursively();
    }
}

TEST_F(SettingsFileTest, TheResultChoicesAndKeyChoicesAreReadAsWritten) {
    const auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    struct Case {
        int line;
        QByteArray bytes;
        Settings read;
    };
    const Case cases[] = {
        // Files of earlier versions read as they did.
        {__LINE__, "[result]\ndisplay=significant\n", Settings{}},
        {__LINE__, "[result]\ndisplay=decimals\ndecimals=3\n", with([](Settings& s) {
             s.fixedDecimals = true;
             s.decimals = 3;
         })},
        // The third choice keeps its own count, 9 until one is chosen.
        {__LINE__, "[result]\ndisplay=atMost\n",
         with([](Settings& s) { s.atMostDecimals = true; })},
        {__LINE__, "[result]\natMostDecimals=15\ndisplay=atMost\n", with([](Settings& s) {
             s.atMostDecimals = true;
             s.maxDecimals = 15;
         })},
        {__LINE__, "[result]\natMostDecimals=0\ndisplay=decimals\n", with([](Settings& s) {
             s.fixedDecimals = true;
             s.maxDecimals = 0;
         })},
        {__LINE__, "[keys]\nescapeClears=true\n", with([](Settings& s) { s.escapeClears = true; })},
        {__LINE__, "[keys]\nexplainRefusals=true\nescapeClears=false\n",
         with([](Settings& s) { s.explainRefusals = true; })},
        // A group's key written under [General] is that key, as QSettings reads it.
        {__LINE__, "[General]\nresult\\decimals=4\nresult\\display=decimals\n",
         with([](Settings& s) {
             s.fixedDecimals = true;
             s.decimals = 4;
         })},
        // One key given the same value twice loses nothing.
        {__LINE__, "[keys]\nescapeClears=true\n[General]\nkeys\\escapeClears=true\n",
         with([](Settings& s) { s.escapeClears = true; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(c.bytes);
        const settings::LoadedSettings loaded = settings::LoadSettings();
        EXPECT_EQ(loaded.problem, "");
        EXPECT_EQ(loaded.settings, c.read);
        QDir(Folder()).removeRecursively();
    }
    // Saved, the choice is named; the count goes with it.
    const Settings atMost = with([](Settings& s) {
        s.atMostDecimals = true;
        s.maxDecimals = 2;
    });
    ASSERT_EQ(settings::SaveSettings(Settings{}, atMost, false), "");
    // (In the order QSettings writes them: by name here, as set on Windows.)
    const QByteArray saved = Read();
    EXPECT_TRUE(saved == "[result]\natMostDecimals=2\ndisplay=atMost\n" ||
                saved == "[result]\ndisplay=atMost\natMostDecimals=2\n")
        << saved.toStdString();
    EXPECT_EQ(settings::LoadSettings().settings, atMost);
}

TEST_F(SettingsFileTest, AWrongValueIsItsOwnDefaultNamedInOneLineAndLeftAsItWas) {
    struct Case {
        int line;
        QByteArray bytes;
        std::vector<const char*> named;  // what the line names, and nothing else
        Settings read;
    };
    Settings grouped;
    grouped.grouping = true;
    Settings keepThirty;
    keepThirty.keepLast = 30;
    keepThirty.enterCalculates = true;
    Settings fixedDecimals;
    fixedDecimals.fixedDecimals = true;
    const Case cases[] = {
        {__LINE__, "[result]\ndecimals=abc\n", {"result/decimals"}, {}},
        {__LINE__, "[result]\ndecimals=11\n", {"result/decimals"}, {}},
        {__LINE__, "[result]\ndecimals=-1\n", {"result/decimals"}, {}},
        {__LINE__, "[result]\ngrouping=yes\n", {"result/grouping"}, {}},
        {__LINE__, "[result]\ndisplay=3\n", {"result/display"}, {}},
        {__LINE__, "[history]\nmode=sometimes\n", {"history/mode"}, {}},
        {__LINE__, "[history]\nkeepLast=1e3\n", {"history/keepLast"}, {}},
        {__LINE__, "[history]\nkeepLast=1000000001\n", {"history/keepLast"}, {}},
        {__LINE__, "[window]\nalwaysOnTop=1\n", {"window/alwaysOnTop"}, {}},
        {__LINE__, "[appearance]\ntheme=Dark\n", {"appearance/theme"}, {}},
        {__LINE__, "[appearance]\nzoom=99\n", {"appearance/zoom"}, {}},
        {__LINE__, "[appearance]\nzoom=201\n", {"appearance/zoom"}, {}},
        {__LINE__, "[appearance]\nzoom=150%\n", {"appearance/zoom"}, {}},
        {__LINE__, "[result]\natMostDecimals=16\n", {"result/atMostDecimals"}, {}},
        {__LINE__, "[result]\ndisplay=atmost\n", {"result/display"}, {}},
        {__LINE__, "[keys]\nescapeClears=on\n", {"keys/escapeClears"}, {}},
        // Values QSettings reads as something other than text.
        {__LINE__, "[result]\ndecimals=@Invalid()\n", {"result/decimals"}, {}},
        {__LINE__, "[result]\ngrouping=@Rect(1 2 3 4)\n", {"result/grouping"}, {}},
        {__LINE__, "[history]\nmode=@Variant(broken)\n", {"history/mode"}, {}},
        // One key given two values: QSettings keeps one without a word, and
        // not always the last.
        {__LINE__,
         "[General]\nresult\\decimals=3\n[result]\ndecimals=5\ndisplay=decimals\n",
         {"result/decimals"},
         fixedDecimals},
        {__LINE__, "[result]\ngrouping=true\ngrouping=false\n", {"result/grouping"}, {}},
        {__LINE__, "[history]\nmode=never\n[history]\nmode=session\n", {"history/mode"}, {}},
        // The good entries beside a wrong one stay as saved.
        {__LINE__, "[result]\ngrouping=true\ndecimals=99\n", {"result/decimals"}, grouped},
        {__LINE__,
         "[history]\nkeepLast=30\nmode=weekly\n[keys]\nenterCalculates=true\n"
         "[window]\nalwaysOnTop=on\n",
         {"history/mode", "window/alwaysOnTop"},
         keepThirty},
    };
    // QSettings knows a file it read by its size and time: no two rows may
    // match in both, or the second reads the first one's entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(c.bytes);
        const settings::LoadedSettings loaded = settings::LoadSettings();
        EXPECT_EQ(loaded.settings, c.read);
        EXPECT_FALSE(loaded.damaged);
        EXPECT_EQ(loaded.problem.find('\n'), std::string::npos);
        EXPECT_NE(loaded.problem.find(Path().toStdString()), std::string::npos) << loaded.problem;
        for (const char* key :
             {"history/mode", "history/keepLast", "result/display", "result/decimals",
              "result/grouping", "window/alwaysOnTop", "keys/enterCalculates"}) {
            const bool named = std::find_if(c.named.begin(), c.named.end(), [key](const char* n) {
                                   return std::string(n) == key;
                               }) != c.named.end();
            EXPECT_EQ(loaded.problem.find(key) != std::string::npos, named)
                << key << " in " << loaded.problem;
        }
        EXPECT_NE(loaded.problem.find("using the defaults"), std::string::npos) << loaded.problem;
        EXPECT_EQ(Read(), c.bytes);
        QDir(Folder()).removeRecursively();
    }
}

TEST_F(SettingsFileTest, AFileThatIsNoSettingsFileIsTheDefaultsAndLeftAsItWas) {
    struct Case {
        int line;
        QByteArray bytes;
    };
    const Case cases[] = {
        {__LINE__, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {__LINE__, "[result]\ngrouping=true\nthis line is no setting\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(c.bytes);
        const settings::LoadedSettings loaded = settings::LoadSettings();
        EXPECT_EQ(loaded.settings, Settings{});
        EXPECT_TRUE(loaded.damaged);
        EXPECT_EQ(loaded.problem.find('\n'), std::string::npos);
        EXPECT_NE(loaded.problem.find(Path().toStdString()), std::string::npos) << loaded.problem;
        EXPECT_NE(loaded.problem.find("using the defaults"), std::string::npos) << loaded.problem;
        EXPECT_EQ(ReadRaw(), c.bytes);
        QDir(Folder()).removeRecursively();
    }
}

TEST_F(SettingsFileTest, AFileFromANewerVersionKeepsItsKeysThroughEveryChange) {
    // A newer version's section, key in a known section, and value of a
    // known key, beside values this version reads.
    Write(
        "[future]\nsound=chime\n[history]\nkeepLast=30\nmode=weekly\n"
        "[result]\ngrouping=true\nrounding=upward\n");
    // As a calculator does: what it read is `before`, a change is `after`.
    settings::LoadedSettings loaded = settings::LoadSettings();
    EXPECT_FALSE(loaded.damaged);
    EXPECT_EQ(loaded.problem.find("rounding"), std::string::npos) << loaded.problem;
    EXPECT_EQ(loaded.problem.find("future"), std::string::npos) << loaded.problem;
    Settings expected;
    expected.keepLast = 30;
    expected.grouping = true;
    EXPECT_EQ(loaded.settings, expected);
    const auto change = [&](const std::function<void(Settings&)>& edit) {
        Settings after = loaded.settings;
        edit(after);
        ASSERT_EQ(settings::SaveSettings(loaded.settings, after, loaded.damaged), "");
        loaded = settings::LoadSettings();
        EXPECT_EQ(loaded.settings, after);
        QSettings file(Path(), QSettings::IniFormat);
        EXPECT_EQ(file.value(QStringLiteral("future/sound")).toString(), "chime");
        EXPECT_EQ(file.value(QStringLiteral("result/rounding")).toString(), "upward");
    };
    change([](Settings& s) { s.alwaysOnTop = true; });
    EXPECT_TRUE(Read().contains("mode=weekly\n")) << "a value it cannot use stays";
    change([](Settings& s) { s.grouping = false; });
    change([](Settings& s) { s.history = HistoryMode::kNever; });
    EXPECT_EQ(loaded.problem, "");
}

TEST_F(SettingsFileTest, TheFirstChangeReplacesADamagedFileWholeAndSaysWhetherItDid) {
    const QByteArray damaged = "[result]\ngrouping=true\nthis line is no setting\n";
    Settings after;
    after.alwaysOnTop = true;
    if (PermissionsBind()) {
        Write(damaged);
        ASSERT_TRUE(settings::LoadSettings().damaged);
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_NE(settings::SaveSettings(Settings{}, after, true), "");
        EXPECT_EQ(Read(), damaged);
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(Folder()).removeRecursively();
    }
    Write(damaged);
    ASSERT_TRUE(settings::LoadSettings().damaged);
    ASSERT_EQ(settings::SaveSettings(Settings{}, after, true), "");
    const settings::LoadedSettings loaded = settings::LoadSettings();
    EXPECT_EQ(loaded.problem, "");
    EXPECT_EQ(loaded.settings, after);
}

TEST_F(SettingsFileTest, AnUnreadableFileIsTheDefaultsAndLeftAlone) {
    // A folder where the file should be cannot be read, even by root.
    ASSERT_TRUE(QDir().mkpath(Path()));
    const settings::LoadedSettings loaded = settings::LoadSettings();
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_TRUE(loaded.damaged);
    EXPECT_NE(loaded.problem.find("cannot be read"), std::string::npos) << loaded.problem;
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    if (PermissionsBind()) {
        QDir(Folder()).removeRecursively();
        Write("[result]\ngrouping=true\n");
        QFile::setPermissions(Path(), QFileDevice::Permissions{});
        EXPECT_NE(settings::LoadSettings().problem.find("cannot be read"), std::string::npos);
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(Read(), "[result]\ngrouping=true\n");
    }
}

TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenSaysSoAndChangesNothing) {
    // A file where the folder should be cannot be written into, even by root.
    QDir().mkpath(QFileInfo(Folder()).path());
    {
        QFile blocker(Folder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    EXPECT_NE(settings::SaveSettings(Settings{}, Changed(), false), "");
    QFile blocker(Folder());
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), "not a folder");
    blocker.close();
    blocker.remove();
    if (PermissionsBind()) {
        Write("[result]\ngrouping=true\n");
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner);
        Settings grouped;
        grouped.grouping = true;
        EXPECT_NE(settings::SaveSettings(grouped, Changed(), false), "");
        EXPECT_EQ(Read(), "[result]\ngrouping=true\n");
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// A second calculator changing one setting again and again: a forked child
// where there is fork (also under a cross build's emulator, which cannot
// start a program of its own), settings_writer started on Windows.
class Writer {
public:
    Writer(bool grouping, int count) {
#if defined(_WIN32)
        process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/settings_writer"),
                       {grouping ? QStringLiteral("grouping") : QStringLiteral("decimals"),
                        QString::number(count)});
        started_ = process_.waitForStarted();
#else
        pid_ = ::fork();
        // The child must end here, or it would return into the test and run the rest of it a
        // second time. _exit also skips the exit handlers and buffered output it inherited from
        // the parent.
        if (pid_ == 0) ::_exit(ChangeOneSettingRepeatedly(grouping, count));
        started_ = pid_ > 0;
#endif
    }
    bool started() const { return started_; }
    // Waits a moment; true while the writer still runs.
    bool StillRunning() {
#if defined(_WIN32)
        process_.waitForFinished(1);
        return process_.state() != QProcess::NotRunning;
#else
        // A child can be reaped only once, so after that the stored result answers and waitpid is
        // not called again.
        if (done_) return false;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            done_ = true;
            return false;
        }
        ::usleep(1000);
        return true;
#endif
    }
    // Once it ended: whether it saved every change.
    bool SavedEveryChange() const {
#if defined(_WIN32)
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
#else
        // Holds only after StillRunning has returned false, which is what fills in the status. A
        // writer killed by a signal counts as failed.
        return done_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
#endif
    }

private:
    bool started_ = false;
#if defined(_WIN32)
    QProcess process_;
#else
    pid_t pid_ = -1;
    int status_ = 0;
    bool done_ = false;
#endif
};

// On Windows the settings live in the registry, not in this file, so what a
// reader sees of the file while another program replaces it is no concern
// of the calculator there.
#if !defined(_WIN32)
TEST_F(SettingsFileTest, TwoCalculatorsChangingSettingsAtOnceKeepBothAndNeverTearTheFile) {
    // Each writer changes its own setting 200 times; a reader looks on.
    Writer grouping(true, 201);
    Writer decimals(false, 200);
    ASSERT_TRUE(grouping.started());
    ASSERT_TRUE(decimals.started());
    int looks = 0;
    for (;;) {
        const bool groupingRuns = grouping.StillRunning();
        const bool decimalsRun = decimals.StillRunning();
        if (!groupingRuns && !decimalsRun) break;
        const settings::LoadedSettings seen = settings::LoadSettings();
        EXPECT_EQ(seen.problem, "") << "look " << looks;
        ++looks;
    }
    EXPECT_TRUE(grouping.SavedEveryChange());
    EXPECT_TRUE(decimals.SavedEveryChange());
    const settings::LoadedSettings last = settings::LoadSettings();
    EXPECT_EQ(last.problem, "");
    EXPECT_TRUE(last.settings.grouping);
    EXPECT_EQ(last.settings.decimals, 7);
    EXPECT_GT(looks, 0);
}
#endif

}  // namespace
