/*
 * Checks where the history file is placed: a table passes candidate folders straight to
 * history::DataHome, and, except on Windows, a second test changes the real environment and
 * compares the whole path from history::DefaultPath.
 */
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <cstdlib>
#include <optional>
#include <string>

#include "history/DefaultPath.h"
#if !defined(_WIN32)
#include "tests/common/ScopedVariable.h"
#endif

namespace {

// The first absolute candidate wins: xdgDataHome as it stands, then home, then passwordHome, the
// last two with "/.local/share" added. Null, empty and relative values are passed over, so (null,
// "home", "/pw") gives "/pw/.local/share"; with no absolute candidate the result is empty.
TEST(DefaultPath, TheDataFolderFollowsTheXdgRule) {
    struct Case {
        int line;
        const char* xdgDataHome;
        const char* home;
        const char* passwordHome;
        const char* folder;
    };
    const Case cases[] = {
        {__LINE__, "/data", "/home/u", "/pw", "/data"},
        {__LINE__, nullptr, "/home/u", "/pw", "/home/u/.local/share"},
        {__LINE__, "", "/home/u", "/pw", "/home/u/.local/share"},
        // A relative path would put the history wherever the program was
        // started: the rule says to ignore it.
        {__LINE__, "data", "/home/u", "/pw", "/home/u/.local/share"},
        {__LINE__, "./data", "/home/u", "/pw", "/home/u/.local/share"},
        {__LINE__, nullptr, nullptr, "/pw", "/pw/.local/share"},
        {__LINE__, nullptr, "", "/pw", "/pw/.local/share"},
        {__LINE__, nullptr, "home", "/pw", "/pw/.local/share"},
        {__LINE__, "data", nullptr, "", ""},
        {__LINE__, nullptr, nullptr, "pw", ""},
    };
    for (const Case& c : cases) {
        // Every row fails at the same EXPECT_EQ, so the row's own line number is what identifies
        // it.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(history::DataHome(c.xdgDataHome, c.home, c.passwordHome), c.folder);
    }
}

#if !defined(_WIN32)
using Variable = testing_child::ScopedVariable;

TEST(DefaultPath, ARelativeDataHomeIsIgnoredForTheHome) {
    const Variable data("XDG_DATA_HOME");
    const Variable home("HOME");
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(history::DefaultPath(), "/home/someone/.local/share/" +
                                          QCoreApplication::applicationName().toStdString() +
                                          "/history.txt");
    ::unsetenv("HOME");
    // XDG_DATA_HOME is still relative here, so with HOME unset only the password entry is left to
    // supply a folder.
    const passwd* user = ::getpwuid(::geteuid());
    // Stops the test before a null entry's pw_dir would be read.
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(history::DefaultPath(), std::string(user->pw_dir) + "/.local/share/" +
                                          QCoreApplication::applicationName().toStdString() +
                                          "/history.txt")
        << "without HOME, the home the password database names";
}
#endif

}  // namespace
