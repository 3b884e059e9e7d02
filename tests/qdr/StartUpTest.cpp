// The command line, the launcher's command at exit and the start-up log lines.
#include "Application.h"
#include "CommandLine.h"
#include "StartValues.h"

#include <gtest/gtest.h>

namespace {

// One command line and the six StartOptions fields that ParseCommandLine must fill from it. A row
// with campaign false expects side 0, so the side means something only when campaign is true: "-k
// 7 x.btl" and "-k 0 x.btl" differ in the flag, not in the number.
struct CommandLineCase {
    const char* text;
    int mode;
    bool battle;
    bool campaign;
    int side;
    const char* file;
    // Does not depend on a file being named: "-l" and "-lf" both expect mode 6 and no file, but
    // only the second is launched.
    bool launched;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsSwitchesAndFile)
{
    const CommandLineCase& c = GetParam();
    const StartOptions options = ParseCommandLine(c.text);
    EXPECT_EQ(options.startMode, c.mode);
    EXPECT_EQ(options.startIsBattle, c.battle);
    EXPECT_EQ(options.campaign, c.campaign);
    EXPECT_EQ(options.campaignSide, c.side);
    EXPECT_EQ(options.scenario, c.file);
    EXPECT_EQ(options.launched, c.launched);
}

// Switches may share a dash or stand apart, so "-ho" and "-h -o" expect the same. Of two mode
// switches the later one holds: "-h -c" gives 2, not the 1 of h. Capitals set nothing. After the
// switches the rest of the text is the file name, with its blanks: "-ok 1 my file.btl" needs no
// quotes, and "-e main.scn " keeps its trailing blank.
INSTANTIATE_TEST_SUITE_P(Grammar, CommandLineTest,
                         ::testing::Values(CommandLineCase{"", 0, false, false, 0, "", false},
                                           CommandLineCase{"-ho battle.btl", 1, true, false, 0, "battle.btl", true},
                                           CommandLineCase{"-h -o battle.btl", 1, true, false, 0, "battle.btl", true},
                                           CommandLineCase{"-ok 1 my file.btl", 0, true, true, 1, "my file.btl", true},
                                           CommandLineCase{"-k1 x", 0, false, true, 1, "x", true},
                                           CommandLineCase{"-l", 6, false, false, 0, "", false},
                                           CommandLineCase{"-lf", 6, false, false, 0, "", true},
                                           CommandLineCase{"-h -c", 2, false, false, 0, "", true},
                                           CommandLineCase{"-C -E -H", 0, false, false, 0, "", false},
                                           CommandLineCase{"-U -u", 0, false, false, 0, "", false},
                                           CommandLineCase{"   -t   f", 5, false, false, 0, "f", true},
                                           CommandLineCase{"-e main.scn ", 3, false, false, 0, "main.scn ", true},
                                           // A k without its side still makes a campaign battle (of side 0),
                                           // but the switches end there and no file is named.
                                           CommandLineCase{"-k", 0, false, true, 0, "", true},
                                           CommandLineCase{"-kx -h y.btl", 0, false, true, 0, "", true},
                                           CommandLineCase{"-ek", 3, false, true, 0, "", true},
                                           // A side other than 0 or 1 is no campaign.
                                           CommandLineCase{"-k 7 x.btl", 0, false, false, 0, "x.btl", true},
                                           CommandLineCase{"-k -1 x.btl", 0, false, false, 0, "x.btl", true},
                                           CommandLineCase{"plain.scn", 0, false, false, 0, "plain.scn", true}));

TEST(CommandLine, SwitchSOpensTheStartedManual)
{
    EXPECT_TRUE(ParseCommandLine("-s").showStartedManual);
    EXPECT_FALSE(ParseCommandLine("-S").showStartedManual);
}

TEST(CommandLine, ArgumentsAreJoinedBySingleBlanks)
{
    // The program's own name is skipped, and the last argument loses its bounds in the joined
    // text. That does no harm, because the parser takes everything after the switches as one file
    // name.
    const char* argv[] = {"vellmoor", "-ok", "1", "my file.btl"};
    EXPECT_EQ(JoinArguments(4, argv), "-ok 1 my file.btl");
    // The count decides, not the array: with 1 there is only the program's name, and the result is
    // empty.
    EXPECT_EQ(JoinArguments(1, argv), "");
}

// A command line, the two numbers known at exit, and the launcher arguments expected from them.
// Where starts is false the arguments are not compared, so those rows leave them empty.
struct RelaunchCase {
    const char* commandLine;
    int result;
    int pbemState;
    std::vector<std::string> arguments;
    bool starts;
};

class RelaunchTest : public ::testing::TestWithParam<RelaunchCase> {};

TEST_P(RelaunchTest, StartsTheLauncherBesideTheProgramWithSeparateArguments)
{
    const RelaunchCase& c = GetParam();
    const LaunchCommand command = RelaunchCommand(ParseCommandLine(c.commandLine), "/opt/game", c.result, c.pbemState);
    // An empty program is how RelaunchCommand says that nothing is to be started.
    if (!c.starts) {
        EXPECT_TRUE(command.program.empty());
        return;
    }
    EXPECT_EQ(command.program, "/opt/game/zv_start");
    EXPECT_EQ(command.arguments, c.arguments);
}

// Arguments are passed on only for a campaign battle with something to report. "-k 0 a b.btl" with
// result -1 and state 0 starts the launcher bare; result 3, or state 2 with result -1, gives "-k",
// the result, the state and the file. The number after the result is the state and not the side:
// "-k 1 x; rm -rf ~" with result 2 passes "2", "0".
INSTANTIATE_TEST_SUITE_P(AtExit, RelaunchTest,
                         ::testing::Values(RelaunchCase{"", 3, 0, {}, false}, RelaunchCase{"-l", 3, 0, {}, false},
                                           RelaunchCase{"-lf", -1, 0, {}, true}, RelaunchCase{"x.scn", 4, 0, {}, true},
                                           RelaunchCase{"-k 0 a b.btl", -1, 0, {}, true},
                                           RelaunchCase{"-k 0 a b.btl", 3, 0, {"-k", "3", "0", "a b.btl"}, true},
                                           RelaunchCase{"-ok1 a b.btl", -1, 2, {"-k", "-1", "2", "a b.btl"}, true},
                                           // A name that looks like a shell command stays one argument.
                                           RelaunchCase{
                                               "-k 1 x; rm -rf ~", 2, 0, {"-k", "2", "0", "x; rm -rf ~"}, true}));

TEST(StartupLog, LinesInOrderWithTheOptionalOnesOnlyWhenGiven)
{
    // _Game outlives the test, so its value is kept here and put back at the end.
    const std::string game = _Game;
    _Game = "Vellmoor";
    StartOptions none;
    // With an empty command line and no scenario the whole list is compared, which also proves
    // that no optional line slips in.
    EXPECT_EQ(Application::StartupLogLines("vellmoor", "/home/p", "", none),
              (std::vector<std::string>{"vellmoor 4.09.4 startup", "_Game is Vellmoor", "_GameHomeDirectory is /home/p",
                                        "_loglevel is 0, _ai_loglevel is 0"}));
    const StartOptions named = ParseCommandLine("-o a.btl");
    const std::vector<std::string> lines = Application::StartupLogLines("vellmoor", "/h", "-o a.btl", named);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "command line parameters: -o a.btl");
    EXPECT_EQ(lines[5], "_scenario is a.btl");
    _Game = game;
}

// A command line and the path StartBattlePath must make of it, relative to the game's directories.
struct StartFileCase {
    const char* commandLine;
    const char* file;
};

// What the start-up opens, and what the program checks before any window.
TEST(StartupBattle, NamedScenariosSavedBattlesAndCampaigns)
{
    // A plain name is looked up in Scenarios, one with -o in Saves. With -o a leading directory is
    // replaced, not added to: "Scenarios\old.btl" and "Saves\old.btl" both become "Saves/old.btl".
    // A campaign name gets the ending .btc, again from Scenarios, or from Saves with -o. No name
    // gives an empty path.
    const StartFileCase cases[] = {
        {"", ""},
        {"other.scn", "Scenarios/other.scn"},
        {"-o old.btl", "Saves/old.btl"},
        {"-o Scenarios\\old.btl", "Saves/old.btl"},
        {"-o Saves\\old.btl", "Saves/old.btl"},
        {"-k 1 camp", "Scenarios/camp.btc"},
        {"-ok 0 camp", "Saves/camp.btc"},
    };
    for (const StartFileCase& c : cases) {
        EXPECT_EQ(Application::StartBattlePath(ParseCommandLine(c.commandLine)), c.file) << c.commandLine;
    }
}

} // namespace
