// A logout ends programs by SIGTERM or SIGHUP, a display gone by the
// toolkit's exit(): each must end the calculator as closing it does.
#include "app/EndCleanly.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

TEST(EndCleanly, AnEndingSignalQuitsTheLoopAndASecondOneIsNotCaught) {
    struct Case {
        int line;
        int number;
    };
    const Case cases[] = {{__LINE__, SIGTERM}, {__LINE__, SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool ranBeforeExit = false;
        {
            const EndCleanly ending([&ranBeforeExit] { ranBeforeExit = true; });
            // Without the signal quitting the loop, the loop ends here with 7.
            QTimer::singleShot(20000, [] { QCoreApplication::exit(7); });
            QTimer::singleShot(0, [&c] { ::raise(c.number); });
            EXPECT_EQ(QApplication::exec(), 0);
            struct sigaction now {};
            sigaction(c.number, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL) << "a second signal ends the program at once";
        }
        EXPECT_FALSE(ranBeforeExit) << "only exit() runs it";
    }
}

TEST(EndCleanly, ExitRunsWhatMustBeDoneBeforeButNotOnceTheMainBlockEnded) {
    struct Case {
        int line;
        bool ended;  // the object went before exit()
        const char* said;
    };
    const Case cases[] = {{__LINE__, false, "saved"}, {__LINE__, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            {
                const int out = pipe[1];
                auto* ending = new EndCleanly(
                    [out] { [[maybe_unused]] const ssize_t written = ::write(out, "saved", 5); });
                if (c.ended) delete ending;
            }
            std::exit(1);
        }
        ::close(pipe[1]);
        std::string said;
        char buffer[16];
        ssize_t got;
        while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) said.append(buffer, got);
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(said, c.said);
    }
}

// Qt's Wayland client says its connection broke on its event thread and on
// the window's, and each then ends the process with _exit(): the work runs
// once, and neither thread goes on until it is done. Other words run nothing.
TEST(EndCleanly, TheLostWaylandConnectionsWordsRunWhatMustBeDoneOnceWhileBothThreadsWait) {
    std::atomic<int> runs{0};
    std::atomic<bool> done{false};
    std::atomic<int> wentOnBeforeDone{0};
    {
        EndCleanly ending([&] {
            ++runs;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            done = true;
        });
        ending.WatchForLostWayland();
        qWarning("The window could not be raised");
        EXPECT_EQ(runs, 0) << "other words run nothing";
        const auto say = [&] {
            qWarning("The Wayland connection broke. Did the Wayland compositor die?");
            if (!done) ++wentOnBeforeDone;
        };
        std::thread events(say);
        say();
        events.join();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(wentOnBeforeDone, 0) << "a thread went on to _exit() while the work still ran";
    qWarning("The Wayland connection broke. Did the Wayland compositor die?");
    EXPECT_EQ(runs, 1) << "once the object is gone, nothing runs";
}

}  // namespace
