// The shared command-line convention: --help and --version answered first, and the texts and
// exit codes of the two kinds of refusal.
#include "ToolCommandLine.h"

#include "Startup.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sstream>
#include <string>
#include <vector>

namespace {

const ToolDescription Tool{"vellmoor-test", "usage: vellmoor-test FILE\n"};

TEST(ToolCommandLine, HelpAndVersionAreAnsweredBeforeAnythingElse)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string printed; // "" when nothing is answered
    };
    const std::vector<Case> cases = {
        {{"--help"}, "usage: vellmoor-test FILE\n"},
        {{"file", "-h"}, "usage: vellmoor-test FILE\n"},
        {{"--nothing", "--version"}, std::string("vellmoor-test ") + ToolVersion() + "\n"},
        {{"--version", "--help"}, std::string("vellmoor-test ") + ToolVersion() + "\n"},
        {{"--", "--help"}, ""}, // after "--" a name, not an option
        {{"file"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        const std::optional<int> answered = AnswerHelpOrVersion(c.arguments, Tool, out);
        EXPECT_EQ(answered.has_value(), !c.printed.empty()) << testing::PrintToString(c.arguments);
        EXPECT_EQ(answered.value_or(ToolSuccess), ToolSuccess);
        EXPECT_EQ(out.str(), c.printed);
    }
}

TEST(ToolCommandLine, RefusalsNameTheProgramAndAnswerTheirCodes)
{
    std::ostringstream wrong;
    EXPECT_EQ(WrongCommandLine(Tool, "two files", wrong), 2);
    EXPECT_EQ(wrong.str(), "vellmoor-test: two files\nusage: vellmoor-test FILE\n");
    // A refusal takes back the "Logs" folder that the start-up made for nothing.
    TempHome home;
    InitStartupValues(home.Path().string());
    std::ostringstream refused;
    EXPECT_EQ(RefusedFile(Tool, "a.map: no such map file", refused), 1);
    EXPECT_EQ(refused.str(), "vellmoor-test: a.map: no such map file\n");
    EXPECT_FALSE(std::filesystem::exists(home / "Logs"));
}

} // namespace
