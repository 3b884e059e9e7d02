// Vellmoor's program entry: the application object does the work.
#include "Application.h"
#include "ToolCommandLine.h"

#include <iostream>
#include <optional>

namespace {

const ToolDescription Game{"vellmoor",
                           "usage: vellmoor [-o FILE] [-k SIDE] [-f] [-l] [-s] [FILE]\n"
                           "  plays the battle FILE (a scenario of \"Scenarios\", default \"main.scn\");\n"
                           "  run it in the game's home folder\n"
                           "  --help  shows this text; --version shows the version\n"
                           "\nexit codes: 0 done, 1 the battle was refused, 2 a wrong command line\n"};

} // namespace

int main(int argc, char** argv)
{
    // Answered before the window system is asked for, so that they work without a display.
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, Game, std::cout))
        return *answered;
    return Application(argc, argv).Run();
}
