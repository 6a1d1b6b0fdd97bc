#include "app/HeldBackStderr.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>

#ifdef _WIN32
// No Xlib or libwayland there: nothing writes past Qt's message handler.
void HoldBackStderr() {}
std::string ReleaseStderr() { return {}; }
int RealStderr() { return 2; }
#else
namespace {

struct Held {
    int saved = -1;   // the real stderr, while held back
    int memory = -1;  // what fd 2 points at meanwhile
    struct sigaction previousAbort {};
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

// An abort while stderr is held back (assert, std::terminate, a sanitizer's
// report) would take its last words with it: they go out first.
extern "C" void OnAbortWhileHeld(int signal) {
    const Held& held = Current();
    if (held.saved != -1) {
        WriteHeldText(held);
        dup2(held.saved, STDERR_FILENO);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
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
    held = {saved, memory};
    struct sigaction action {};
    action.sa_handler = OnAbortWhileHeld;
    sigemptyset(&action.sa_mask);
    sigaction(SIGABRT, &action, &held.previousAbort);
}

std::string ReleaseStderr() {
    Held& held = Current();
    if (held.saved == -1) return {};
    sigaction(SIGABRT, &held.previousAbort, nullptr);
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
