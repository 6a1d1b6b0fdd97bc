#include "app/EndCleanly.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

// Once, however many threads come: Qt's Wayland client says its connection
// is lost on its event thread and on the window's, each then ending the
// process, so each waits here until the work is done.
void RunBeforeExit() {
    static std::mutex running;
    const std::lock_guard<std::mutex> lock(running);
    std::function<void()> run;
    std::swap(run, BeforeExit());
    if (run) run();
}

// What handled Qt's messages before WatchForLostWayland; null for Qt's own.
QtMessageHandler previousHandler = nullptr;
bool watching = false;

// Qt's Wayland client says this before it ends the process with _exit(1),
// whether the compositor went away or the connection failed otherwise.
bool SaysTheWaylandConnectionIsLost(const QString& text) {
    return text.startsWith(QLatin1String("The Wayland connection "));
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    } else {
        // As Qt's own handler writes it.
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        std::fflush(stderr);
    }
    if (SaysTheWaylandConnectionIsLost(text)) RunBeforeExit();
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

void EndCleanly::WatchForLostWayland() {
    if (watching) return;
    previousHandler = qInstallMessageHandler(OnMessage);
    watching = true;
}

EndCleanly::~EndCleanly() {
    BeforeExit() = nullptr;
    if (watching) {
        qInstallMessageHandler(previousHandler);
        watching = false;
    }
#if defined(Q_OS_UNIX)
    if (signals_->notifier == nullptr) return;
    for (const int number : kEndingSignals) std::signal(number, SIG_DFL);
    signals_->notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
#endif
}
