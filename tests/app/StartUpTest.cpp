/*
 * Tables of inputs and expected results for the start-up helpers: reading the command line, the
 * display timeout and the version text. ReadCommandLine turns the arguments into an action, a
 * refusal text and the keepHistory flag, and the tests look at these without opening a window.
 * Each row records its own __LINE__, which SCOPED_TRACE prints, because the checks in a loop are
 * shared by all its rows and would not tell which one failed.
 */
#include "app/StartUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DisplayWatchdog.h"
#include "identity/Identity.h"

namespace {

using Action = CommandLine::Action;

// Pins the precedence too: a stray argument is refused before or after --version, and --help wins
// over --version in either order.
TEST(ReadCommandLine, ActionsAndRefusals) {
    struct Case {
        int line;
        // Without the program's name: an empty list is a plain start.
        std::vector<std::string> arguments;
        Action action;
        // For Refuse, the line between "calculator: " and " (see calculator --help)".
        std::string why;
    };
    // In the escaping rows, \xc2\x9b is well-formed UTF-8 but encodes the control character
    // U+009B, so it is escaped like \x7f. \xed\xa0\x80 would be a surrogate and \xc0\xaf an
    // overlong slash, neither of which UTF-8 allows, so they are escaped byte by byte. In the last
    // row the two whole characters stay readable and only the first two bytes of a cut-off third
    // one are escaped.
    const Case cases[] = {
        {__LINE__, {}, Action::OpenWindow, ""},
        {__LINE__, {"--help"}, Action::PrintHelp, ""},
        {__LINE__, {"-h"}, Action::PrintHelp, ""},
        {__LINE__, {"--version"}, Action::PrintVersion, ""},
        {__LINE__, {"-v"}, Action::PrintVersion, ""},
        // Qt's options pass in the forms Qt reads: the value in the next
        // argument, one dash or two, "=" only where Qt reads it.
        {__LINE__, {"-platform", "offscreen"}, Action::OpenWindow, ""},
        {__LINE__, {"--platform", "offscreen"}, Action::OpenWindow, ""},
        {__LINE__, {"-reverse", "-display", ":1"}, Action::OpenWindow, ""},
        {__LINE__, {"-style=fusion", "--stylesheet=a.qss", "-testability"}, Action::OpenWindow, ""},
        // A value that looks like an option is still the option's value.
        {__LINE__, {"-title", "-x"}, Action::OpenWindow, ""},
        {__LINE__, {"-qwindowtitle", "--version"}, Action::OpenWindow, ""},
        {__LINE__, {"-platform"}, Action::Refuse, "option '-platform' needs a value"},
        // Qt would pass over these without a word.
        {__LINE__,
         {"-platform=offscreen"},
         Action::Refuse,
         "Qt does not read '-platform=offscreen'; put the value in the next argument: "
         "-platform offscreen"},
        {__LINE__,
         {"--display=:71"},
         Action::Refuse,
         "Qt does not read '--display=:71'; put the value in the next argument: --display :71"},
        {__LINE__, {"-sync"}, Action::Refuse, "unknown option '-sync'"},
        {__LINE__, {"-reverse=1"}, Action::Refuse, "unknown option '-reverse=1'"},
        {__LINE__, {"-x"}, Action::Refuse, "unknown option '-x'"},
        {__LINE__, {"1+2"}, Action::Refuse, "unexpected argument '1+2'"},
        {__LINE__, {"-"}, Action::Refuse, "unexpected argument '-'"},
        {__LINE__, {"--"}, Action::Refuse, "unexpected argument '--'"},
        {__LINE__, {"--no-history", "-platform", "offscreen"}, Action::OpenWindow, ""},
        {__LINE__, {"-no-history"}, Action::Refuse, "unknown option '-no-history'"},
        {__LINE__, {"--no-history=1"}, Action::Refuse, "unknown option '--no-history=1'"},
        // The order of the arguments changes nothing.
        {__LINE__, {"-platform", "offscreen", "--help"}, Action::PrintHelp, ""},
        {__LINE__, {"--help", "-platform", "offscreen"}, Action::PrintHelp, ""},
        {__LINE__, {"--version", "--help"}, Action::PrintHelp, ""},
        {__LINE__, {"--help", "--version"}, Action::PrintHelp, ""},
        {__LINE__, {"--version", "extra"}, Action::Refuse, "unexpected argument 'extra'"},
        {__LINE__, {"extra", "--version"}, Action::Refuse, "unexpected argument 'extra'"},
        {__LINE__, {"--version", "-platform"}, Action::Refuse, "option '-platform' needs a value"},
        // Control bytes, bytes that are not UTF-8 and the backslash are
        // shown escaped; other UTF-8 stays readable.
        {__LINE__, {"-x\x1b[2J\n"}, Action::Refuse, "unknown option '-x\\x1B[2J\\x0A'"},
        {__LINE__,
         {"\xff\xc2\x9b\x7f\\"},
         Action::Refuse,
         "unexpected argument '\\xFF\\xC2\\x9B\\x7F\\\\'"},
        {__LINE__,
         {"\xed\xa0\x80\xc0\xaf"},
         Action::Refuse,
         "unexpected argument '\\xED\\xA0\\x80\\xC0\\xAF'"},
        {__LINE__, {"計算\xe8\xa8"}, Action::Refuse, "unexpected argument '計算\\xE8\\xA8'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine command = ReadCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        // An empty `why` expects an empty refusal, so the accepted rows also prove that no message
        // is left behind. For {"-x"} the whole text is "calculator: unknown option '-x' (see
        // calculator --help)".
        const std::string refusal =
            c.why.empty() ? "" : "calculator: " + c.why + " (see calculator --help)";
        EXPECT_EQ(command.refusal, refusal);
    }
}

// History is kept unless --no-history is given, and the option counts after another option's value
// as well as alone.
TEST(ReadCommandLine, NoHistoryAnywhereAmongTheOptions) {
    EXPECT_TRUE(ReadCommandLine({"-platform", "offscreen"}).keepHistory);
    EXPECT_FALSE(ReadCommandLine({"--no-history"}).keepHistory);
    EXPECT_FALSE(ReadCommandLine({"-platform", "offscreen", "--no-history"}).keepHistory);
}

TEST(DisplayTimeoutSeconds, WholeSecondsOrTheDefault) {
    struct Case {
        int line;
        const char* value;
        unsigned seconds;
    };
    // "0" is a value of its own and does not fall back to 10. "-1" and " 3" are rows because
    // strtoul alone would accept both, wrapping the first to a huge number and skipping the space
    // of the second. 99999999999 is above 4294967295, the most a 32-bit unsigned holds, and gives
    // the default, not a truncated number.
    const Case cases[] = {
        {__LINE__, nullptr, 10}, {__LINE__, "", 10},   {__LINE__, "3", 3},
        {__LINE__, "0", 0},      {__LINE__, "-1", 10}, {__LINE__, "2.5", 10},
        {__LINE__, "x", 10},     {__LINE__, " 3", 10}, {__LINE__, "99999999999", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DisplayTimeoutSeconds(c.value), c.seconds);
    }
}

// Built from kVersion, so a new version number needs no change here; the line break at the end is
// part of the text.
TEST(VersionText, NamesTheProgramAndTheProjectVersion) {
    EXPECT_EQ(VersionText(), std::string("calculator ") + calc::identity::kVersion + "\n");
}

}  // namespace
