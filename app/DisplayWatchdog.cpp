#include "app/DisplayWatchdog.h"

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "identity/Identity.h"

#ifndef _WIN32
namespace {

// Set before the alarm is armed and only read by the handler, which may
// call nothing but async-signal-safe functions: the line is ready made.
std::string& ReadyLine() {
    static std::string line;
    return line;
}
volatile sig_atomic_t ReportFd = STDERR_FILENO;

extern "C" void OnDisplayTimeout(int) {
    const std::string& line = ReadyLine();
    [[maybe_unused]] const ssize_t written = write(ReportFd, line.data(), line.size());
    _exit(1);
}

}  // namespace
#endif

unsigned DisplayTimeoutSeconds(const char* value) {
    if (value == nullptr || *value == '\0') return kDefaultDisplayTimeoutSeconds;
    const std::string_view text = value;
    unsigned seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return kDefaultDisplayTimeoutSeconds;
    }
    return seconds;
}

std::string DisplayName(int argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-display" || argument == "--display") return argv[i + 1];
    }
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

#ifdef _WIN32
// Windows' own window system is local and always answers.
void ArmDisplayWatchdog(unsigned, const std::string&, int) {}
void DisarmDisplayWatchdog() {}
#else
void ArmDisplayWatchdog(unsigned seconds, const std::string& display, int reportFd) {
    if (seconds == 0) return;
    ReadyLine() = std::string(calc::identity::kProgramName) + ": cannot open the window: display " +
                  (display.empty() ? "(none)" : display) + " did not answer within " +
                  std::to_string(seconds) + " s; check the X server or the SSH tunnel, or set " +
                  kDisplayTimeoutVariable + " to the seconds to wait\n";
    ReportFd = reportFd;
    struct sigaction action {};
    action.sa_handler = OnDisplayTimeout;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(seconds);
}

void DisarmDisplayWatchdog() {
    alarm(0);
    signal(SIGALRM, SIG_DFL);
}
#endif
