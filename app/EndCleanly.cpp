#include "app/EndCleanly.h"

#include <QCoreApplication>
#include <cstdlib>
#include <utility>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#endif

namespace {

// What exit() is to run; empty once the main block ends on its own.
std::function<void()>& BeforeExit() {
    static std::function<void()> beforeExit;
    return beforeExit;
}

void RunBeforeExit() {
    std::function<void()> run;
    std::swap(run, BeforeExit());
    if (run) run();
}

#if defined(Q_OS_UNIX)
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};
int signalPipe[2] = {-1, -1};

// Only what is safe in a handler: one byte down the pipe, which the loop
// reads. A second signal ends the program at once, as if none were caught.
extern "C" void OnEndingSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    std::signal(number, SIG_DFL);
    errno = saved;
}
#endif

}  // namespace

struct EndCleanly::Signals {
#if defined(Q_OS_UNIX)
    std::unique_ptr<QSocketNotifier> notifier;
#endif
};

EndCleanly::EndCleanly(std::function<void()> beforeExit) : signals_(std::make_unique<Signals>()) {
    static const bool registered = std::atexit(RunBeforeExit) == 0;
    if (registered) BeforeExit() = std::move(beforeExit);
#if defined(Q_OS_UNIX)
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    signals_->notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(signals_->notifier.get(), &QSocketNotifier::activated, [] {
        char byte;
        while (::read(signalPipe[0], &byte, 1) == 1) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kEndingSignals) sigaction(number, &action, nullptr);
#endif
}

EndCleanly::~EndCleanly() {
    BeforeExit() = nullptr;
#if defined(Q_OS_UNIX)
    if (signals_->notifier == nullptr) return;
    for (const int number : kEndingSignals) std::signal(number, SIG_DFL);
    signals_->notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
#endif
}
