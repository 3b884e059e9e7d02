// Vellmoor's program entry: the application object does the work.
#include "Application.h"
#include "Auxiliary.h"
#include "CommandLine.h"
#include "DataFileOpener.h"
#include "ToolCommandLine.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const ToolDescription Game{"vellmoor",
                           "usage: vellmoor [-SWITCHES] [FILE]\n"
                           "  plays the battle FILE (a scenario of \"Scenarios\", or with -o a saved battle\n"
                           "  of \"Saves\"); without FILE it asks which scenario or saved battle to play\n"
                           "  (\"Prompt for Scenario\" off: it opens on an empty map); run it in the\n"
                           "  game's home folder\n"
                           "  switches are letters after one minus sign, each alone or together (-ho):\n"
                           "  -h       HOSTS A NETWORK GAME: it is no request for help (that is --help)\n"
                           "  -c       joins a network game; -e plays by e-mail; -t plays hot seat\n"
                           "  -o       FILE is a saved battle of \"Saves\", not a scenario\n"
                           "  -k SIDE  one battle of a campaign, SIDE 0 French or 1 Allies (the campaign\n"
                           "           launcher's switch: the launcher \"zv_start\" starts again at exit)\n"
                           "  -f       starts the launcher again at exit\n"
                           "  -l       no mode and no question at start-up\n"
                           "  -s       opens the manual \"Getting Started\" with the window\n"
                           "  --help   shows this text; --version shows the version\n"
                           "\nexit codes: 0 done, 1 the battle was refused, 2 a wrong command line\n"};

// Said on the error output whenever the game starts as a network host, since -h means help
// to most programs.
constexpr const char* HostNote = "vellmoor: -h hosts a network game (the help is vellmoor --help)\n";

// The long options alone: a short switch group such as "-h" (host a network game) belongs to
// the game's own grammar, never to the help.
std::vector<std::string> LongOptions(int argc, char** argv)
{
    std::vector<std::string> options;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--"))
            options.emplace_back(argv[i]);
    return options;
}

bool HasLongOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--"))
            return true;
    return false;
}

// A battle named on the command line that cannot be read is refused before any window or log
// is made, as every tool refuses its files; without a name the window opens on the bundled one.
std::optional<std::string> RefusedStartFile(int argc, char** argv)
{
    const StartOptions options = ParseCommandLine(JoinArguments(argc, argv));
    if (options.scenario.empty())
        return std::nullopt;
    const std::string path = Application::StartBattlePath(options);
    std::string error;
    // The game's home is the folder it runs in; names are found there case-insensitively.
    if (OpenDataFile(FindGameFile("", path), "scenario file", error))
        return std::nullopt;
    return error;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before the window system is asked for, so that they work without a display.
    if (const std::optional<int> answered = AnswerHelpOrVersion(LongOptions(argc, argv), Game, std::cout))
        return *answered;
    if (HasLongOption(argc, argv))
        return WrongCommandLine(Game, "the command line is not understood", std::cerr);
    if (ParseCommandLine(JoinArguments(argc, argv)).startMode == 1)
        std::cerr << HostNote;
    if (const std::optional<std::string> refused = RefusedStartFile(argc, argv))
        return RefusedFile(Game, *refused, std::cerr);
    return Application(argc, argv).Run();
}
