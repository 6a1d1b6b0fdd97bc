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

namespace {

// The value of the option `name` (one dash or two) in argv, or null.
const char* OptionValue(int argc, char* argv[], std::string_view name) {
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--")) argument.remove_prefix(1);
        if (argument.size() == name.size() + 1 && argument.substr(1) == name) return argv[i + 1];
    }
    return nullptr;
}

std::string Environment(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

// Whether Qt tries Wayland first: asked for by name, or left to choose in a
// Wayland session.
bool WaylandFirst(int argc, char* argv[]) {
    const char* option = OptionValue(argc, argv, "platform");
    const std::string platform = option != nullptr ? option : Environment("QT_QPA_PLATFORM");
    if (!platform.empty()) return platform.starts_with("wayland");
    return !Environment("WAYLAND_DISPLAY").empty() || Environment("XDG_SESSION_TYPE") == "wayland";
}

}  // namespace

std::string DisplayName(int argc, char* argv[]) {
    if (WaylandFirst(argc, argv)) {
        const std::string name = Environment("WAYLAND_DISPLAY");
        return "the Wayland display " + (name.empty() ? std::string("wayland-0") : name);
    }
    const char* option = OptionValue(argc, argv, "display");
    const std::string name = option != nullptr ? option : Environment("DISPLAY");
    return "display " + (name.empty() ? std::string("(none)") : name);
}

#ifdef _WIN32
// Windows' own window system is local and always answers.
void ArmDisplayWatchdog(unsigned, const std::string&, int) {}
void DisarmDisplayWatchdog() {}
#else
void ArmDisplayWatchdog(unsigned seconds, const std::string& display, int reportFd) {
    if (seconds == 0) return;
    ReadyLine() = std::string(calc::identity::kProgramName) +
                  ": cannot open the window: " + display + " did not answer within " +
                  std::to_string(seconds) +
                  " s; check the display server or the SSH tunnel, or set " +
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
