#include "app/StartUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Identity.h"

namespace {

using Action = CommandLine::Action;

TEST(ReadCommandLine, ActionsAndRefusals) {
    struct Case {
        int line;
        std::vector<std::string> arguments;
        Action action;
        // For Refuse, the line between "calculator: " and " (see calculator --help)".
        std::string why;
    };
    const Case cases[] = {
        {__LINE__, {}, Action::OpenWindow, ""},
        {__LINE__, {"--help"}, Action::PrintHelp, ""},
        {__LINE__, {"-h"}, Action::PrintHelp, ""},
        {__LINE__, {"--version"}, Action::PrintVersion, ""},
        {__LINE__, {"-v"}, Action::PrintVersion, ""},
        // Qt's options pass, with their value in the next argument or after "=".
        {__LINE__, {"-platform", "offscreen"}, Action::OpenWindow, ""},
        {__LINE__, {"--platform=offscreen"}, Action::OpenWindow, ""},
        {__LINE__, {"-reverse", "-display", ":1"}, Action::OpenWindow, ""},
        // A value that looks like an option is still the option's value.
        {__LINE__, {"-title", "-x"}, Action::OpenWindow, ""},
        {__LINE__, {"-platform", "offscreen", "--help"}, Action::PrintHelp, ""},
        {__LINE__, {"-platform"}, Action::Refuse, "option '-platform' needs a value"},
        {__LINE__, {"-x"}, Action::Refuse, "unknown option '-x'"},
        {__LINE__, {"1+2"}, Action::Refuse, "unexpected argument '1+2'"},
        {__LINE__, {"-"}, Action::Refuse, "unexpected argument '-'"},
        {__LINE__, {"--"}, Action::Refuse, "unexpected argument '--'"},
        {__LINE__, {"--no-history", "-platform", "offscreen"}, Action::OpenWindow, ""},
        {__LINE__, {"-no-history"}, Action::Refuse, "unknown option '-no-history'"},
        {__LINE__, {"--no-history=1"}, Action::Refuse, "unknown option '--no-history=1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine command = ReadCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        const std::string refusal =
            c.why.empty() ? "" : "calculator: " + c.why + " (see calculator --help)";
        EXPECT_EQ(command.refusal, refusal);
    }
}

TEST(ReadCommandLine, NoHistoryAnywhereAmongTheOptions) {
    EXPECT_TRUE(ReadCommandLine({"-platform", "offscreen"}).keepHistory);
    EXPECT_FALSE(ReadCommandLine({"--no-history"}).keepHistory);
    EXPECT_FALSE(ReadCommandLine({"-platform", "offscreen", "--no-history"}).keepHistory);
}

TEST(VersionText, NamesTheProgramAndTheProjectVersion) {
    EXPECT_EQ(VersionText(), std::string("calculator ") + calc::identity::kVersion + "\n");
}

}  // namespace
