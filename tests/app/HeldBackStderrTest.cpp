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
    ASSERT_EQ(write(STDERR_FILENO, "from fd 2", 9), 9);
    EXPECT_EQ(ReleaseStderr(), "from stdio, from fd 2");
    EXPECT_EQ(RealStderr(), before);
    EXPECT_EQ(ReleaseStderr(), "") << "nothing is held any more";
}

// An abort while stderr is held back (an assert, std::terminate, a
// sanitizer's report) still shows what was written before it.
TEST(HeldBackStderr, AnAbortWritesWhatWasHeldBack) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        dup2(pipe_ends[1], STDERR_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        HoldBackStderr();
        std::fputs("said before the abort\n", stderr);
        std::fflush(stderr);
        std::abort();
    }
    close(pipe_ends[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    EXPECT_EQ(said, "said before the abort\n");
}

}  // namespace
