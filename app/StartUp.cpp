#include "app/StartUp.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/Identity.h"

namespace {

// QGuiApplication's and QApplication's options, with or without a value.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",      "platformpluginpath",
                                                    "platformtheme", "plugin",
                                                    "qmljsdebugger", "qwindowgeometry",
                                                    "qwindowicon",   "qwindowtitle",
                                                    "display",       "geometry",
                                                    "name",          "title",
                                                    "visual",        "style",
                                                    "stylesheet",    "session",
                                                    "session-id"};
constexpr std::string_view kQtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

// Qt takes "-name" and "--name" alike.
std::string_view QtOptionName(std::string_view argument) {
    if (argument.starts_with("--")) argument.remove_prefix(1);
    argument.remove_prefix(1);
    return argument.substr(0, argument.find('='));
}

bool Contains(const auto& names, std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

CommandLine Refuse(const std::string& why) {
    return {CommandLine::Action::Refuse, "calculator: " + why + " (see calculator --help)"};
}

// Warnings Qt writes while it starts, shown only if the start succeeds.
std::vector<std::string>& HeldBack() {
    static std::vector<std::string> messages;
    return messages;
}

// What failed and what to set, in one line, from what Qt said.
std::string FailureLine(const std::string& fatal) {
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
        return "could not connect to display " + name + "; " + useDisplay;
    }
    for (const std::string& message : HeldBack()) {
        if (message.find(kNoPlugin) == std::string::npos) continue;
        const std::size_t open = message.find('"');
        const std::string name = message.substr(open, message.find('"', open + 1) - open + 1);
        return "no Qt platform plugin " + name +
               "; set QT_QPA_PLATFORM to xcb or offscreen, or leave it unset";
    }
    return fatal.substr(0, fatal.find('\n')) + "; " + useDisplay;
}

void StartUpMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    std::string message = text.toStdString();
    if (type != QtFatalMsg) {
        HeldBack().push_back(std::move(message));
        return;
    }
    std::string line = FailureLine(message);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "calculator: cannot open the window: %s\n", line.c_str());
    std::fflush(stderr);
    // Qt would abort next; nothing is left to clean up that the exit misses.
    std::_Exit(1);
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    CommandLine command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--no-history") {
            command.keepHistory = false;
            continue;
        }
        if (argument == "-h" || argument == "--help") return {CommandLine::Action::PrintHelp, {}};
        if (argument == "-v" || argument == "--version") {
            return {CommandLine::Action::PrintVersion, {}};
        }
        if (!argument.starts_with("-") || argument == "-" || argument == "--") {
            return Refuse("unexpected argument '" + arguments[i] + "'");
        }
        const std::string_view name = QtOptionName(argument);
        const bool inlineValue = argument.find('=') != std::string_view::npos;
        if (Contains(kQtOptionsWithValue, name)) {
            if (!inlineValue && ++i == arguments.size()) {
                return Refuse("option '" + std::string(argument) + "' needs a value");
            }
        } else if (!Contains(kQtFlags, name)) {
            return Refuse("unknown option '" + arguments[i] + "'");
        }
    }
    return command;
}

std::string HelpText() {
    return "Usage: calculator [--no-history] [Qt option ...]\n"
           "       calculator --help | --version\n"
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
           "\n"
           "The history (Ctrl+H) is kept in $XDG_DATA_HOME/calculator/history.txt\n"
           "(~/.local/share/calculator/history.txt when XDG_DATA_HOME is not set).\n"
           "\n"
           "Exit status: 0 when the window is closed, 1 when no window can be opened,\n"
           "2 for an unknown option or argument.\n";
}

const char* DesktopFileName() { return calc::identity::kAppId; }

std::string VersionText() {
    return std::string(calc::identity::kProgramName) + " " + calc::identity::kVersion + "\n";
}

void ReportStartUpFailuresInOneLine() { qInstallMessageHandler(StartUpMessage); }

void EndStartUp() {
    qInstallMessageHandler(nullptr);
    for (const std::string& message : HeldBack()) std::fprintf(stderr, "%s\n", message.c_str());
    HeldBack().clear();
}
