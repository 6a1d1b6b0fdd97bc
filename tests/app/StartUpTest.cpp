/*
 * Checks the decisions made before the window opens: what the arguments ask for, how long to wait
 * for the display, and whether the open-file limit or the scale factor rules a window out. The
 * tests walk tables of cases and compare user-visible messages as well as results, so a reworded
 * message needs its row changed too. The limit and scale tests are built only outside Windows. The
 * limit test does its work in a child process, while the scale test changes this process's own
 * environment.
 */
#include "app/StartUp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/DisplayWatchdog.h"
#include "identity/Identity.h"
#if !defined(_WIN32)
#include <sys/resource.h>

#include "tests/common/ChildProcess.h"
#include "tests/common/ScopedVariable.h"
#endif

namespace {

using Action = CommandLine::Action;

// The geometry rows fix the limit per side: 16384x16384 opens, while 400X16385 is refused for its
// height alone. A number of twenty digits must still be refused rather than wrap round to a small
// one, leading zeros do not make a number large, and an offset such as +99999+99999 is not a size.
TEST(ReadCommandLine, ActionsAndRefusals) {
    struct Case {
        int line;
        std::vector<std::string> arguments;
        Action action;
        // For Refuse, the line between "calculator: " and " (see calculator --help)".
        std::string why;
    };
    // The rows also fix which action wins when several arguments compete: a refusal beats help,
    // and help beats the version, in either order. So `--version extra` is refused although
    // `--version` alone prints. An option's value is taken before it can be judged as an option:
    // `-title -x` opens the window, while `-x` alone is refused.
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
        // A window larger than any screen would take its backing store's
        // gigabytes, and end on a fatal signal without a word.
        {__LINE__,
         {"-geometry", "99999x99999"},
         Action::Refuse,
         "'-geometry 99999x99999' is larger than any screen; give at most 16384x16384"},
        {__LINE__,
         {"--qwindowgeometry", "=400X16385+0+0"},
         Action::Refuse,
         "'--qwindowgeometry =400X16385+0+0' is larger than any screen; give at most "
         "16384x16384"},
        {__LINE__,
         {"-geometry", "400x99999999999999999999"},
         Action::Refuse,
         "'-geometry 400x99999999999999999999' is larger than any screen; give at most "
         "16384x16384"},
        {__LINE__, {"-geometry", "16384x16384+0+0"}, Action::OpenWindow, ""},
        {__LINE__, {"-geometry", "000000400x0300-5-5"}, Action::OpenWindow, ""},
        {__LINE__, {"-geometry", "+99999+99999"}, Action::OpenWindow, ""},
    };
    for (const Case& c : cases) {
        // The cases share the assertions below, so the row's own line number is what tells a
        // reader which one failed.
        SCOPED_TRACE(c.line);
        const CommandLine command = ReadCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        // A row without a reason expects an empty refusal, so the accepted rows also check that
        // nothing is said.
        const std::string refusal =
            c.why.empty() ? "" : "calculator: " + c.why + " (see calculator --help)";
        EXPECT_EQ(command.refusal, refusal);
    }
}

TEST(ReadCommandLine, NoHistoryAnywhereAmongTheOptions) {
    EXPECT_TRUE(ReadCommandLine({"-platform", "offscreen"}).keepHistory);
    EXPECT_FALSE(ReadCommandLine({"--no-history"}).keepHistory);
    // The flag must still be seen after an option that has taken its own value from the next
    // argument.
    EXPECT_FALSE(ReadCommandLine({"-platform", "offscreen", "--no-history"}).keepHistory);
}

TEST(DisplayTimeoutSeconds, WholeSecondsOrTheDefault) {
    struct Case {
        int line;
        const char* value;
        unsigned seconds;
    };
    // Zero is a real answer and not a sign of failure: "0" gives 0, while text that is no whole
    // number gives 10. A sign, a fraction or a leading space spoils the whole value, so " 3" gives
    // 10 and not 3. 99999999999 is more than a 32-bit unsigned holds and must fall back to 10
    // instead of being cut down.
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

TEST(DisplayTimeoutProblem, AValueThatIsNotUsedIsSaid) {
    struct Case {
        int line;
        const char* value;
        const char* said;  // "" for nothing
    };
    // Null and empty text use the default without a word, since nothing was asked for. The other
    // values that fall back to 10 in the test above are reported here, so the two functions must
    // agree on what counts as a number. "010" passes in silence, and the escape byte must come out
    // as the text \x1B.
    const Case cases[] = {
        {__LINE__, nullptr, ""},
        {__LINE__, "", ""},
        {__LINE__, "3", ""},
        {__LINE__, "0", ""},
        {__LINE__, "010", ""},
        {__LINE__, "abc", "CALCULATOR_DISPLAY_TIMEOUT=abc is not used"},
        {__LINE__, "-1", "CALCULATOR_DISPLAY_TIMEOUT=-1 is not used"},
        {__LINE__, "2.5", "CALCULATOR_DISPLAY_TIMEOUT=2.5 is not used"},
        {__LINE__, " 3", "CALCULATOR_DISPLAY_TIMEOUT= 3 is not used"},
        {__LINE__, "99999999999", "CALCULATOR_DISPLAY_TIMEOUT=99999999999 is not used"},
        {__LINE__, "\x1b[2J", "CALCULATOR_DISPLAY_TIMEOUT=\\x1B[2J is not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<std::string> problem = DisplayTimeoutProblem(c.value);
        if (*c.said == '\0') {
            EXPECT_EQ(problem, std::nullopt);
            // Nothing is left to check for a silent row, and the lines below read through the
            // optional.
            continue;
        }
        // An empty optional must not be dereferenced, so this ends the test instead of noting the
        // failure and going on.
        ASSERT_TRUE(problem.has_value());
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // of the prefix; the rest of the message is free to change.
        EXPECT_EQ(problem->rfind(std::string("calculator: ") + c.said, 0), 0u) << *problem;
        // The message must name the wait that is used instead, the same 10 that
        // DisplayTimeoutSeconds() falls back to.
        EXPECT_NE(problem->find("waiting 10 s"), std::string::npos) << *problem;
        EXPECT_EQ(problem->find('\n'), std::string::npos);
    }
}

#if !defined(_WIN32)
// With a dozen files Qt's next window hangs in its first paint, with
// sixteen GLib ends the program on SIGTRAP: a start says so instead, or
// raises the soft limit where the hard one allows.
TEST(FileDescriptorRefusal, TooFewOpenFilesAreRaisedOrRefusedInOneLine) {
    struct Case {
        int line;
        rlim_t soft;
        rlim_t hard;
        const char* said;  // "" for nothing
        // The soft limit expected after the call, checked for refused rows too.
        rlim_t softAfter;
    };
    // What decides is whether the hard limit reaches 64. With 12 and 1024 the soft limit is raised
    // to 64, no further; with 200 it is already enough and stays. With 16 and 63 the need cannot
    // be met, so the message gives 63, the most that could be had, and the soft limit stays at 16.
    const Case cases[] = {
        {__LINE__, 12, 12,
         "calculator: cannot open the window: only 12 files may be open (ulimit -n); it needs 64",
         12},
        {__LINE__, 16, 63,
         "calculator: cannot open the window: only 63 files may be open (ulimit -n); it needs 64",
         16},
        {__LINE__, 12, 1024, "", 64},
        {__LINE__, 12, 64, "", 64},
        {__LINE__, 64, 64, "", 64},
        {__LINE__, 200, 1024, "", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A process without privileges cannot raise its hard limit again once lowered, so each row
        // gets a child of its own and the test's limits stay as they were. The child's findings
        // come back as text, and empty text means that the row passed.
        EXPECT_EQ(testing_child::InChild([&c] {
                      const rlimit limit{c.soft, c.hard};
                      // Raising a hard limit needs privileges, so the rows with 1024 fail here
                      // with "no limit" when the tests themselves run under a lower one.
                      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("no limit");
                      const std::string said = FileDescriptorRefusal().value_or("");
                      rlimit now{};
                      ::getrlimit(RLIMIT_NOFILE, &now);
                      std::string problem;
                      // Both findings are gathered before returning, so one failure shows a wrong
                      // message and a wrong limit together.
                      if (said != c.said) problem += "said \"" + said + "\"";
                      if (now.rlim_cur != c.softAfter) {
                          problem += " soft limit " + std::to_string(now.rlim_cur);
                      }
                      return problem;
                  }),
                  "");
    }
}

TEST(EnvironmentRefusal, AScaleOfNoSizeOrLargerThanAnyScreenIsRefused) {
    struct Case {
        int line;
        const char* scale;  // null: unset
        const char* said;   // "" for nothing
    };
    // The upper bound is inclusive: 16 is accepted and 16.5 refused. Zero and negative numbers get
    // a different message from those that are too large, and 1e9 shows that exponents are read as
    // numbers.
    const Case cases[] = {
        {__LINE__, nullptr, ""},
        {__LINE__, "1", ""},
        {__LINE__, "2.5", ""},
        {__LINE__, "16", ""},
        {__LINE__, "0", "QT_SCALE_FACTOR=0 is no scale"},
        {__LINE__, "-2", "QT_SCALE_FACTOR=-2 is no scale"},
        {__LINE__, "16.5", "QT_SCALE_FACTOR=16.5 would make it larger than any screen"},
        {__LINE__, "1000", "QT_SCALE_FACTOR=1000 would make it larger than any screen"},
        {__LINE__, "1e9", "QT_SCALE_FACTOR=1e9 would make it larger than any screen"},
    };
    const testing_child::ScopedVariable scale("QT_SCALE_FACTOR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // setenv() takes no null pointer, and the variable must really be absent for that row,
        // whatever an earlier row or the caller's environment had put there.
        if (c.scale != nullptr) {
            ::setenv("QT_SCALE_FACTOR", c.scale, 1);
        } else {
            ::unsetenv("QT_SCALE_FACTOR");
        }
        const std::optional<std::string> refusal = EnvironmentRefusal();
        if (*c.said == '\0') {
            EXPECT_EQ(refusal, std::nullopt);
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        // The advice at the end follows from the kind of refusal, told by the row's last words:
        // "QT_SCALE_FACTOR=0 is no scale" is followed by the hint to use a number above 0, the
        // others by the hint to use at most 16. The whole line is compared, so nothing may follow
        // it, not even a line break.
        EXPECT_EQ(*refusal, std::string("calculator: cannot open the window: ") + c.said +
                                (std::string(c.said).ends_with("no scale")
                                     ? "; set it to a number above 0, or unset it"
                                     : "; set it to at most 16, or unset it"));
    }
}
#endif

TEST(VersionText, NamesTheProgramAndTheProjectVersion) {
    // The line break belongs to the text itself. The number comes from the identity constant, so a
    // new version needs no change here.
    EXPECT_EQ(VersionText(), std::string("calculator ") + calc::identity::kVersion + "\n");
}

}  // namespace
