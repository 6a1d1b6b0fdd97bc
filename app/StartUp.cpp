#include "app/StartUp.h"

#include <unistd.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/DisplayWatchdog.h"
#include "app/HeldBackStderr.h"
#include "history/DefaultPath.h"
#include "identity/Identity.h"

namespace {

// The forms of Qt's own options that QGuiApplication, QApplication and the
// X11 plugin read, each with one dash or two. Anything else Qt passes over
// without a word, so the user would be left wondering.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",        "platformpluginpath",
                                                    "platformtheme",   "plugin",
                                                    "qwindowgeometry", "qwindowicon",
                                                    "qwindowtitle",    "geometry",
                                                    "title",           "icon",
                                                    "display",         "name",
                                                    "visual",          "style",
                                                    "stylesheet",      "session",
                                                    "qmljsdebugger"};
// The few that also take "-name=value".
constexpr std::string_view kQtOptionsWithInlineValue[] = {"style", "stylesheet", "qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"reverse", "nograb", "dograb", "widgetcount",
                                         "testability"};

// "-name" or "--name" without its dashes.
std::string_view WithoutDashes(std::string_view argument) {
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument;
}

bool Contains(const auto& names, std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts `text`, or 0 when `text` starts with ASCII or with no such sequence.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The second byte's range excludes overlong forms, surrogates and
    // code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// U+0080-U+009F, which some terminals obey as control codes.
bool IsC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) < 0xA0;
}

// The argument as it can be shown on a terminal: control bytes, bytes that
// are not UTF-8 and the backslash as escapes, so a refused argument cannot
// move the cursor, recolour the terminal or hide itself.
std::string Printable(std::string_view argument) {
    std::string shown;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        const auto byte = static_cast<unsigned char>(argument[i]);
        const std::size_t length = Utf8SequenceLength(argument.substr(i));
        if (byte == '\\') {
            shown += "\\\\";
        } else if (length > 1 && !IsC1Control(argument.substr(i, length))) {
            shown.append(argument.substr(i, length));
            i += length - 1;
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return shown;
}

// Wider or taller than this, a window is larger than any screen, and its
// backing store alone would take more memory than the machine has.
constexpr std::size_t kMostWindowSide = 16384;

// Whether an X geometry ("[=][W{xX}H][{+-}X{+-}Y]") asks for a side above
// kMostWindowSide.
bool TooLargeGeometry(std::string_view geometry) {
    if (geometry.starts_with('=')) geometry.remove_prefix(1);
    const auto side = [&geometry]() {
        std::size_t digits = 0;
        while (digits < geometry.size() && geometry[digits] >= '0' && geometry[digits] <= '9')
            ++digits;
        const std::string_view number = geometry.substr(0, digits);
        geometry.remove_prefix(digits);
        // Leading zeros aside, more digits than the bound has is above it.
        const std::size_t first = std::min(number.find_first_not_of('0'), number.size());
        const std::string_view significant = number.substr(first);
        return significant.size() > 5 ||
               (!significant.empty() && std::stoul(std::string(significant)) > kMostWindowSide);
    };
    const bool wide = side();
    if (geometry.empty() || (geometry[0] != 'x' && geometry[0] != 'X')) return false;
    geometry.remove_prefix(1);
    return side() || wide;
}

// Why the Qt option at arguments[i] is refused, or nothing; steps `i` over
// the option's value.
std::optional<std::string> QtOptionRefusal(const std::vector<std::string>& arguments,
                                           std::size_t& i) {
    const std::string_view argument = arguments[i];
    const std::string_view option = WithoutDashes(argument);
    const std::size_t equals = option.find('=');
    const std::string_view name = option.substr(0, equals);
    const bool known = Contains(kQtOptionsWithValue, name);
    if (equals != std::string_view::npos) {
        if (Contains(kQtOptionsWithInlineValue, name)) return std::nullopt;
        if (!known) return "unknown option '" + Printable(argument) + "'";
        const std::string_view written =
            argument.substr(0, argument.size() - option.size() + equals);
        return "Qt does not read '" + Printable(argument) +
               "'; put the value in the next argument: " + Printable(written) + " " +
               Printable(option.substr(equals + 1));
    }
    if (known) {
        if (++i == arguments.size()) return "option '" + Printable(argument) + "' needs a value";
        if ((name == "geometry" || name == "qwindowgeometry") && TooLargeGeometry(arguments[i])) {
            return "'" + Printable(argument) + " " + Printable(arguments[i]) +
                   "' is larger than any screen; give at most " + std::to_string(kMostWindowSide) +
                   "x" + std::to_string(kMostWindowSide);
        }
        return std::nullopt;
    }
    if (Contains(kQtFlags, name)) return std::nullopt;
    return "unknown option '" + Printable(argument) + "'";
}

CommandLine Refuse(const std::string& why) {
    return {CommandLine::Action::Refuse, "calculator: " + why + " (see calculator --help)"};
}

// Qt's warnings while it starts, shown only if the start succeeds.
std::vector<std::string>& HeldBack() {
    static std::vector<std::string> messages;
    return messages;
}
// Set once a message had to go out at once: everything after it does too.
bool PassThrough = false;

// At most a gigabyte per write(), whose count is an unsigned int on Windows.
unsigned WriteChunk(std::size_t size) {
    return static_cast<unsigned>(std::min<std::size_t>(size, std::size_t{1} << 30));
}

void WriteLine(int fd, std::string line) {
    line += '\n';
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t written = write(fd, rest.data(), WriteChunk(rest.size()));
        if (written <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Qt aborts after handing over a warning when QT_FATAL_WARNINGS is set (a
// critical message also with QT_FATAL_CRITICALS); what was held back would
// be lost with the process.
bool QtMayAbortAfter(QtMsgType type) {
    if (type == QtCriticalMsg && IsSet("QT_FATAL_CRITICALS")) return true;
    return (type == QtWarningMsg || type == QtCriticalMsg) && IsSet("QT_FATAL_WARNINGS");
}

void WriteHeldBack() {
    const std::string libraries = ReleaseStderr();
    if (!libraries.empty()) {
        [[maybe_unused]] const ssize_t written =
            write(STDERR_FILENO, libraries.data(), WriteChunk(libraries.size()));
    }
    for (const std::string& message : HeldBack()) WriteLine(STDERR_FILENO, message);
    HeldBack().clear();
}

std::string EnvironmentValue(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

bool Mentions(const std::string& text, std::string_view what) {
    return text.find(what) != std::string::npos;
}

bool AnyHeldBackMentions(std::string_view what) {
    return std::any_of(HeldBack().begin(), HeldBack().end(),
                       [what](const std::string& message) { return Mentions(message, what); });
}

// What failed and what to do, in one line, from what Qt and the libraries
// under it said.
std::string FailureLine(const std::string& fatal, const std::string& libraries) {
    constexpr std::string_view kNoDisplay = "could not connect to display";
    constexpr std::string_view kNoPlugin = "Could not find the Qt platform plugin";
    const std::string useDisplay =
        "set DISPLAY to a running X display, or run with -platform offscreen";
    for (const std::string& message : HeldBack()) {
        const std::size_t at = message.find(kNoDisplay);
        if (at == std::string::npos) continue;
        std::string name = message.substr(at + kNoDisplay.size());
        name.erase(0, name.find_first_not_of(' '));
        if (name.empty()) return "no display is set; " + useDisplay;
        // Xlib's words when the server is there but will not let us in.
        if (Mentions(libraries, "Authorization required") ||
            Mentions(libraries, "MIT-MAGIC-COOKIE") ||
            Mentions(libraries, "No protocol specified")) {
            return "the X server of display " + name +
                   " refused access (no or wrong authorization cookie); check XAUTHORITY, or "
                   "ask the display's owner to allow you";
        }
        return "could not connect to display " + name + "; " + useDisplay;
    }
    if (AnyHeldBackMentions("\"wayland")) {
        std::string name = EnvironmentValue("WAYLAND_DISPLAY");
        if (name.empty()) name = "wayland-0";
        return "could not connect to the Wayland display " + name +
               "; set WAYLAND_DISPLAY to a running Wayland display, or run with -platform xcb "
               "or -platform offscreen";
    }
    for (const std::string& message : HeldBack()) {
        if (!Mentions(message, kNoPlugin)) continue;
        const std::size_t open = message.find('"');
        const std::string name = message.substr(open, message.find('"', open + 1) - open + 1);
        return "no Qt platform plugin " + name +
               "; set QT_QPA_PLATFORM to xcb or offscreen, or leave it unset";
    }
    return fatal.substr(0, fatal.find('\n')) + "; " + useDisplay;
}

[[noreturn]] void FailStartUp(const std::string& why) {
    ReleaseStderr();
    std::string line = why;
    std::replace(line.begin(), line.end(), '\n', ' ');
    WriteLine(STDERR_FILENO,
              std::string(calc::identity::kProgramName) + ": cannot open the window: " + line);
    // Qt would abort or wait for ever next; nothing is left to clean up that
    // the exit misses.
    std::_Exit(1);
}

// Qt's words when a thread could not be made, and what it says after them.
constexpr std::string_view kNoThread = "Thread creation error";

void StartUpMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    std::string message = text.toStdString();
    // Qt goes on without the thread and then waits for it for ever (the
    // session bus, the painting's helpers).
    if (Mentions(message, kNoThread)) {
        const std::size_t open = message.find('(', message.find(kNoThread));
        const std::string reason =
            open == std::string::npos ? std::string() : " " + message.substr(open);
        FailStartUp("a thread could not be started" + reason +
                    ": too little memory, or too many processes; raise the limits (ulimit -v, "
                    "ulimit -u) or free memory");
    }
    if (type != QtFatalMsg) {
        HeldBack().push_back(std::move(message));
        if (PassThrough || QtMayAbortAfter(type)) {
            PassThrough = true;
            WriteHeldBack();
        }
        return;
    }
    const std::string libraries = ReleaseStderr();
    FailStartUp(FailureLine(message, libraries));
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    // The whole line is read before acting on it, so the order of the
    // arguments changes nothing: a refusal anywhere wins, then --help, then
    // --version.
    CommandLine command;
    bool help = false;
    bool version = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--no-history") {
            command.keepHistory = false;
        } else if (argument == "-h" || argument == "--help") {
            help = true;
        } else if (argument == "-v" || argument == "--version") {
            version = true;
        } else if (!argument.starts_with("-") || argument == "-" || argument == "--") {
            return Refuse("unexpected argument '" + Printable(argument) + "'");
        } else if (std::optional<std::string> why = QtOptionRefusal(arguments, i)) {
            return Refuse(*why);
        }
    }
    if (help)
        command.action = CommandLine::Action::PrintHelp;
    else if (version)
        command.action = CommandLine::Action::PrintVersion;
    return command;
}

std::string HelpText() {
    const std::string name = calc::identity::kProgramName;
    // Where history::DefaultPath() puts the file: the application's data
    // folder, named after the program.
    const std::string history = name + "/" + history::kFileName;
    return "Usage: " + name + " [--no-history] [Qt option ...]\n" + "       " + name +
           " --help | --version\n"
           "\n"
           "A desktop calculator: build an arithmetic expression with the buttons, the\n"
           "keyboard or a paste; \"=\" shows it in postfix form and its value with 15\n"
           "significant digits, computed in 80-bit extended precision.\n"
           "\n"
           "Options:\n"
           "  -h, --help       print this text and exit\n"
           "  -v, --version    print the version and exit\n"
           "  --no-history     keep no history on disk: nothing is read or written, and\n"
           "                   the history window lists this session's calculations only\n"
           "  -platform NAME   Qt's platform plugin, e.g. offscreen to run with no display\n"
           "  -display NAME    the X display to open the window on\n"
           "Qt's other options work as in every Qt program.\n"
           "\n" +
           kDisplayTimeoutVariable + "=SECONDS sets how long to wait for the display\n" +
           "to answer (default " + std::to_string(kDefaultDisplayTimeoutSeconds) +
           "; 0 waits for ever).\n"
           "\n"
           "The history (Ctrl+H) is kept in $XDG_DATA_HOME/" +
           history + "\n" + "(~/.local/share/" + history + " when XDG_DATA_HOME is not set).\n" +
           "\n"
           "Exit status: 0 when the window is closed, 1 when no window can be opened,\n"
           "2 for an unknown option or argument.\n";
}

const char* DesktopFileName() { return calc::identity::kAppId; }

std::string VersionText() {
    return std::string(calc::identity::kProgramName) + " " + calc::identity::kVersion + "\n";
}

std::optional<std::string> EnvironmentRefusal() {
    // Qt takes any number here; 0 or less makes a window of no size that is
    // never shown, and the program would wait for ever.
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    bool number = false;
    const double factor = scale.toDouble(&number);
    if (number && !(factor > 0 && std::isfinite(factor))) {
        return std::string(calc::identity::kProgramName) +
               ": cannot open the window: QT_SCALE_FACTOR=" + Printable(scale.toStdString()) +
               " is no scale; set it to a number above 0, or unset it";
    }
    // Far above any screen's: a window larger than any screen, whose
    // backing store alone takes gigabytes, or none at all.
    if (number && factor > kMostScaleFactor) {
        return std::string(calc::identity::kProgramName) +
               ": cannot open the window: QT_SCALE_FACTOR=" + Printable(scale.toStdString()) +
               " would make it larger than any screen; set it to at most " +
               std::to_string(static_cast<int>(kMostScaleFactor)) + ", or unset it";
    }
    return std::nullopt;
}

std::optional<std::string> FileDescriptorRefusal() {
#if defined(_WIN32)
    return std::nullopt;
#else
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::nullopt;
    const auto least = static_cast<rlim_t>(kLeastFileDescriptors);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= least) return std::nullopt;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= least) {
        limit.rlim_cur = least;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return std::nullopt;
    }
    return std::string(calc::identity::kProgramName) + ": cannot open the window: only " +
           std::to_string(limit.rlim_max) + " files may be open (ulimit -n); it needs " +
           std::to_string(kLeastFileDescriptors);
#endif
}

std::optional<std::string> DisplayTimeoutProblem(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    // The form DisplayTimeoutSeconds takes.
    const std::string_view text = value;
    unsigned seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error == std::errc{} && end == text.data() + text.size()) return std::nullopt;
    return std::string(calc::identity::kProgramName) + ": " + kDisplayTimeoutVariable + "=" +
           Printable(text.substr(0, 40)) + (text.size() > 40 ? "..." : "") +
           " is not used: it is no whole number of seconds (0 waits for ever); waiting " +
           std::to_string(kDefaultDisplayTimeoutSeconds) + " s";
}

void ReportStartUpFailuresInOneLine() {
    qInstallMessageHandler(StartUpMessage);
    HoldBackStderr();
}

void EndStartUp() {
    qInstallMessageHandler(nullptr);
    WriteHeldBack();
}
