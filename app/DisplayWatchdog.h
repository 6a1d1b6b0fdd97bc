#pragma once

#include <string>

// A display that accepts the connection and never answers (a stalled X
// server, a dead SSH tunnel) would hold the start for ever inside Qt. The
// watchdog ends it with one line instead.

// The environment variable that sets the wait, and the wait without it.
inline constexpr char kDisplayTimeoutVariable[] = "CALCULATOR_DISPLAY_TIMEOUT";
inline constexpr unsigned kDefaultDisplayTimeoutSeconds = 10;

// The wait in seconds that `value` (the variable's text, or null when unset)
// asks for: a whole number of seconds, 0 for no limit. Unset, empty or not
// such a number gives the default. Never throws.
unsigned DisplayTimeoutSeconds(const char* value);

// The display a start would open, as the watchdog names it: "the Wayland
// display NAME" when Qt tries Wayland first (-platform or QT_QPA_PLATFORM
// name it, or neither names a platform and WAYLAND_DISPLAY is set or the
// session is a Wayland one), else "display NAME" with the value of a
// -display option in argv or $DISPLAY, "(none)" when neither is set.
std::string DisplayName(int argc, char* argv[]);

// After `seconds` (none for 0), unless disarmed first, writes
// "calculator: cannot open the window: DISPLAY did not answer ..." to
// the file descriptor `reportFd` and ends the process with status 1. Uses
// SIGALRM. Never throws.
void ArmDisplayWatchdog(unsigned seconds, const std::string& display, int reportFd);
void DisarmDisplayWatchdog();
