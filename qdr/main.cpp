// Vellmoor's program entry. The main window is not built yet: the program takes the current
// folder as the game's home, opens the bundled default battle (or the scenario named on the
// command line) in the battle engine, prints what it holds and shows the battle's map in a
// window of its own.
#include "BattleView.h"
#include "Control.h"
#include "DataFileOpener.h"
#include "Logging.h"
#include "Startup.h"
#include "TextHelpers.h"
#include "ToolCommandLine.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

const ToolDescription Game{"vellmoor",
                           "usage: vellmoor [SCENARIO]\n"
                           "  plays SCENARIO, a file of \"Scenarios\" (default \"main.scn\"); run it in the game's\n"
                           "  home folder\n"
                           "  --help  shows this text; --version shows the version\n"
                           "\nexit codes: 0 done, 1 the scenario was refused, 2 a wrong command line\n"};

int CountPieces(const Forces& battle)
{
    int pieces = 0;
    for (int x = 0; x < battle.Width(); ++x) {
        for (int y = 0; y < battle.Height(); ++y) {
            pieces += battle.HexUnits(x, y).Count();
        }
    }
    return pieces;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before the window system is asked for, so that they work without a display.
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, Game, std::cout))
        return *answered;
    if (argc > 2 || (argc == 2 && argv[1][0] == '-'))
        return WrongCommandLine(Game, "name one scenario, or none", std::cerr);
    if (argc == 2 && argv[1][0] == '\0')
        return WrongCommandLine(Game,
                                "the scenario named on the command line is empty; name a file of "
                                "\"Scenarios\", or give none for \"main.scn\"",
                                std::cerr);
    QApplication application(argc, argv);
    InitStartupValues(std::filesystem::current_path().string());

    const std::string name = argc > 1 ? argv[1] : "main.scn";
    const std::string path = "Scenarios/" + name;
    std::string error;
    const std::unique_ptr<std::istream> in = OpenDataFile(path, "scenario file", error);
    if (!in)
        return RefusedFile(Game, error, std::cerr);
    Control battle;
    if (!battle.ReadScenario(*in, path))
        return RefusedFile(Game, battle.ReadError().Text(), std::cerr);
    logit(LogEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, "%s %s startup", ProgramName(),
          ToolVersion());
    std::printf("%s\n  %s, %s\n  map %d x %d hexes, %d pieces on the map, %d nations\n",
                Printable(battle.Title().Text()).c_str(), Printable(battle.Text().Text()).c_str(),
                battle.PhaseName(battle.CurrentPhase()), battle.Width(), battle.Height(), CountPieces(battle),
                battle.Oob().SlotCount());
    std::puts("The window shows the battle's map; units, menus and commands are not built yet.");

    BattleView view(battle);
    view.setWindowTitle(QString("Vellmoor - %1").arg(battle.Title().Text()));
    view.resize(1024, 768);
    view.show();
    view.Reset();
    view.SetShowLabels(true, true);
    return application.exec();
}
