#include "app/HeldBackStderr.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "identity/Identity.h"

#ifdef _WIN32
// No Xlib or libwayland there: nothing writes past Qt's message handler.
void HoldBackStderr() {}
std::string ReleaseStderr() { return {}; }
int RealStderr() { return 2; }
#else
namespace {

// The signals that end a process with a core dump: an abort (assert,
// std::terminate, a sanitizer's report), GLib's g_error (SIGTRAP), a crash.
constexpr int kFatalSignals[] = {SIGABRT, SIGTRAP, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGSYS};

struct Held {
    int saved = -1;                                         // the real stderr, while held back
    int memory = -1;                                        // what fd 2 points at meanwhile
    struct sigaction previous[std::size(kFatalSignals)]{};  // what they did before
};

Held& Current() {
    static Held held;
    return held;
}

// Copies what was held back to the real stderr; async-signal-safe.
void WriteHeldText(const Held& held) {
    char buffer[4096];
    ssize_t got = 0;
    off_t at = 0;
    while ((got = pread(held.memory, buffer, sizeof buffer, at)) > 0) {
        if (write(held.saved, buffer, static_cast<std::size_t>(got)) != got) return;
        at += got;
    }
}

// The line after the held-back text, made before any signal can come.
char FatalLine[160];

void PrepareFatalLine() {
    std::snprintf(FatalLine, sizeof FatalLine,
                  "%s: cannot open the window: it stopped on a fatal signal while starting; the "
                  "lines above say why\n",
                  calc::identity::kProgramName);
}

// A fatal signal while stderr is held back would take the libraries' last
// words with it: they go out, then the line, and the start ends with status 1.
extern "C" void OnFatalSignalWhileHeld(int) {
    const Held& held = Current();
    if (held.saved != -1) {
        WriteHeldText(held);
        [[maybe_unused]] const ssize_t written =
            write(held.saved, FatalLine, std::strlen(FatalLine));
    }
    _exit(1);
}

}  // namespace

void HoldBackStderr() {
    Held& held = Current();
    if (held.saved != -1) return;
    std::fflush(stderr);
    const int memory = memfd_create("calculator-stderr", MFD_CLOEXEC);
    if (memory == -1) return;
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved == -1 || dup2(memory, STDERR_FILENO) == -1) {
        if (saved != -1) close(saved);
        close(memory);
        return;
    }
    held.saved = saved;
    held.memory = memory;
    PrepareFatalLine();
    struct sigaction action {};
    action.sa_handler = OnFatalSignalWhileHeld;
    sigemptyset(&action.sa_mask);
    // A second fault inside the handler ends the process as it would have.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        sigaction(kFatalSignals[i], &action, &held.previous[i]);
    }
}

std::string ReleaseStderr() {
    Held& held = Current();
    if (held.saved == -1) return {};
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        sigaction(kFatalSignals[i], &held.previous[i], nullptr);
    }
    std::fflush(stderr);
    dup2(held.saved, STDERR_FILENO);
    close(held.saved);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    off_t at = 0;
    while ((got = pread(held.memory, buffer, sizeof buffer, at)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    close(held.memory);
    held = {};
    return text;
}

int RealStderr() { return Current().saved != -1 ? Current().saved : STDERR_FILENO; }
#endif
