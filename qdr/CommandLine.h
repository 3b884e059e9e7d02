// The program's command line: switch groups, then the name of the battle to
// open; and the command that starts the launcher again at exit.
#pragma once

#include <string>
#include <vector>

// What the command line asks for.
struct StartOptions {
    std::string scenario;       // the file to open, empty for none
    int startMode = 0;          // the multi-player mode, 0 single player
    bool startIsBattle = false; // the file is a saved battle, not a scenario
    bool campaign = false;      // one battle of a campaign game
    int campaignSide = 0;       // the side the campaign player plays (0 or 1)
    bool launched = false;      // the launcher started the program: start it again at exit
    bool showStartedManual = false;
};

// Reads the command line as one text (the words after the program's name joined
// by blanks).
StartOptions ParseCommandLine(const std::string& commandLine);
// The words after the program's name joined by single blanks.
std::string JoinArguments(int argc, const char* const* argv);

// A program to start, with its arguments apart (never through a shell).
struct LaunchCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// The launcher's command at exit: none (empty program) when the launcher did
// not start this program; the launcher beside this program, with "-k", the
// battle's result, the play-by-e-mail campaign state and the battle's file when
// a campaign battle has something to tell.
LaunchCommand RelaunchCommand(const StartOptions& options, const std::string& programFolder, int battleResult,
                              int pbemCampaignState);

// The launcher's file name.
inline constexpr const char* LauncherName = "zv_start";
