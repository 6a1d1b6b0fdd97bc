#pragma once

#include <optional>
#include <string>
#include <vector>

// What the program does before any window: the command line, and the one
// line it prints when no window can be opened.

// What the command line asks for. Qt's own options (-platform NAME ...) are
// left for QApplication.
struct CommandLine {
    enum class Action { OpenWindow, PrintHelp, PrintVersion, Refuse };
    Action action = Action::OpenWindow;
    // For Refuse: the one line to print, e.g. "calculator: unknown option '-x' ...".
    std::string refusal;
    // False with --no-history: no history file is read or written.
    bool keepHistory = true;
};

// Reads argv[1...] (without argv[0]).
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The id of the desktop entry, the metainfo and the icon.
const char* DesktopFileName();

// The usage text for --help, and the line for --version.
std::string HelpText();
std::string VersionText();

// The one line to print, and exit with status 1, when the environment asks
// Qt for what cannot open a window (QT_SCALE_FACTOR=0, or a scale above
// kMostScaleFactor); nothing when it does not. Never throws except std::bad_alloc.
inline constexpr double kMostScaleFactor = 16;
std::optional<std::string> EnvironmentRefusal();

// Fewer open files than this, and Qt's windows hang in their first paint or
// GLib ends the program on SIGTRAP, as soon as the history window opens.
inline constexpr long kLeastFileDescriptors = 64;

// Raises the limit on open files (ulimit -n) to kLeastFileDescriptors when
// it is lower and the hard limit allows. Returns the line to print, and exit
// with status 1, when it does not allow; nothing when the limit will do.
// Never throws except std::bad_alloc.
std::optional<std::string> FileDescriptorRefusal();

// The line that says the display's wait `value` (CALCULATOR_DISPLAY_TIMEOUT,
// null when unset) is not used: a text, a negative or fractional number,
// one too large. Nothing when it is used or unset. Never throws except
// std::bad_alloc.
std::optional<std::string> DisplayTimeoutProblem(const char* value);

// Until the window has painted, Qt's warnings are held back, and a fatal
// error of Qt's start-up (no display, no platform plugin) or a thread Qt
// could not start (too little memory) becomes one line on stderr and exit
// status 1 instead of an abort with a core dump or a wait for ever.
void ReportStartUpFailuresInOneLine();
// Prints what was held back and restores Qt's own message handling.
void EndStartUp();
