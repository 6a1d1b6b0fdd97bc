#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/GtkOpenGlOff.h"

namespace {

std::optional<QByteArray> GdkGl() {
    if (!qEnvironmentVariableIsSet("GDK_GL")) return std::nullopt;
    return qgetenv("GDK_GL");
}

// GTK's OpenGL is off only while Qt starts, and only when the user left
// GDK_GL alone; afterwards the environment is as it was.
// Sets GDK_GL to `value`, or unsets it.
void SetGdkGl(const std::optional<QByteArray>& value) {
    if (value) {
        qputenv("GDK_GL", *value);
    } else {
        qunsetenv("GDK_GL");
    }
}

TEST(GtkOpenGlOffTest, DisablesOnlyAnUnsetSettingAndOnlyDuringStartUp) {
    struct Case {
        int line;
        std::optional<QByteArray> before;
        std::optional<QByteArray> during;
    };
    const Case cases[] = {
        {__LINE__, std::nullopt, QByteArray("disable")},
        {__LINE__, QByteArray("always"), QByteArray("always")},
        {__LINE__, QByteArray(""), QByteArray("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetGdkGl(c.before);
        TurnGtkOpenGlOffForStartUp();
        EXPECT_EQ(GdkGl(), c.during);
        RestoreGtkOpenGlSetting();
        EXPECT_EQ(GdkGl(), c.before);
    }
    qunsetenv("GDK_GL");
}

#ifdef Q_OS_UNIX
// GDK_GL as a program started by fork and exec sees it.
std::string ChildsGdkGl() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c", "printf %s \"${GDK_GL-unset}\"", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string seen;
    char buffer[64];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return seen;
}

// A program started while Qt starts (a session bus GTK launches) outlives the
// calculator: it gets the user's environment, not the start-up's setting.
TEST(GtkOpenGlOffTest, ChildrenStartedMeanwhileSeeTheUsersSetting) {
    struct Case {
        int line;
        std::optional<QByteArray> before;
        const char* childSees;
    };
    const Case cases[] = {
        {__LINE__, std::nullopt, "unset"},
        {__LINE__, QByteArray("always"), "always"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetGdkGl(c.before);
        TurnGtkOpenGlOffForStartUp();
        EXPECT_EQ(ChildsGdkGl(), c.childSees);
        RestoreGtkOpenGlSetting();
        EXPECT_EQ(ChildsGdkGl(), c.childSees);
    }
    qunsetenv("GDK_GL");
}
#endif

}  // namespace
