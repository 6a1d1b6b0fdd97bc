/*
 * Checks that text sent to stderr after HoldBackStderr is handed back by ReleaseStderr, and that a
 * fatal signal in between still brings it out. The first test uses this process's own stderr; the
 * second forks a child for each signal, since the child ends, and reads its stderr through a pipe.
 */
#include "app/HeldBackStderr.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(HeldBackStderr, WhatWasWrittenComesBackAndStderrIsRestored) {
    const int before = RealStderr();
    HoldBackStderr();
    EXPECT_NE(RealStderr(), STDERR_FILENO);
    std::fputs("from stdio, ", stderr);
    // Goes straight to the descriptor, past stdio, so both routes are covered. stderr is
    // unbuffered, which puts the fputs text first.
    ASSERT_EQ(write(STDERR_FILENO, "from fd 2", 9), 9);
    EXPECT_EQ(ReleaseStderr(), "from stdio, from fd 2");
    EXPECT_EQ(RealStderr(), before);
    EXPECT_EQ(ReleaseStderr(), "") << "nothing is held any more";
}

// A fatal signal while stderr is held back (an assert, std::terminate, a
// sanitizer's report, GLib's g_error, a crash) still shows what was written
// before it, then one line, and the start ends with status 1.
TEST(HeldBackStderr, AFatalSignalWritesWhatWasHeldBackAndOneLine) {
    struct Case {
        int line;
        int signal;
    };
    const Case cases[] = {
        {__LINE__, SIGABRT}, {__LINE__, SIGTRAP}, {__LINE__, SIGSEGV}, {__LINE__, SIGBUS},
        {__LINE__, SIGILL},  {__LINE__, SIGFPE},  {__LINE__, SIGSYS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int pipe_ends[2];
        ASSERT_EQ(pipe(pipe_ends), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The pipe has to be stderr before the hold starts, so that it is the real stderr the
            // held text returns to.
            dup2(pipe_ends[1], STDERR_FILENO);
            close(pipe_ends[0]);
            close(pipe_ends[1]);
            HoldBackStderr();
            std::fputs("said before the signal\n", stderr);
            std::fflush(stderr);
            std::raise(c.signal);
            // Reached only if raise returns; status 0 then fails the check for 1.
            _exit(0);
        }
        // While the parent holds a write end open, read never reports the end and the loop below
        // would hang.
        close(pipe_ends[1]);
        std::string said;
        char buffer[256];
        for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipe_ends[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(said,
                  "said before the signal\n"
                  "calculator: cannot open the window: it stopped on a fatal signal while "
                  "starting; the lines above say why\n");
    }
}

}  // namespace
