// Vellmoor's program entry. The main window is not built yet: the program takes the current
// folder as the game's home, opens the bundled default battle (or the scenario named on the
// command line) in the battle engine, prints what it holds and shows the battle's map with its
// forces in a window of its own.
#include "Control.h"
#include "DataFileOpener.h"
#include "Draw.h"
#include "Logging.h"
#include "Startup.h"
#include "TextHelpers.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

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
    QApplication application(argc, argv);
    InitStartupValues(std::filesystem::current_path().string());
    logit(LogEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, "%s %s startup", ProgramName(), "0.1");

    const std::string name = argc > 1 ? argv[1] : "main.scn";
    if (name.empty()) {
        std::fprintf(stderr,
                     "Vellmoor: the scenario named on the command line is empty; name a file of "
                     "\"Scenarios\", or give none for \"main.scn\"\n");
        return 1;
    }
    const std::string path = "Scenarios/" + name;
    std::string error;
    const std::unique_ptr<std::istream> in = OpenDataFile(path, "scenario file", error);
    if (!in) {
        std::fprintf(stderr, "Vellmoor: %s\n", error.c_str());
        return 1;
    }
    Control battle;
    if (!battle.ReadScenario(*in, path)) {
        std::fprintf(stderr, "Vellmoor: %s\n", battle.ReadError().Text().c_str());
        return 1;
    }
    std::printf("%s\n  %s, %s\n  map %d x %d hexes, %d pieces on the map, %d nations\n",
                Printable(battle.Title().Text()).c_str(), Printable(battle.Text().Text()).c_str(),
                battle.PhaseName(battle.CurrentPhase()), battle.Width(), battle.Height(), CountPieces(battle),
                battle.Oob().SlotCount());
    std::puts("The window shows the battle's map and forces; menus and commands are not built yet.");

    Draw view(battle);
    view.setWindowTitle(QString("Vellmoor - %1").arg(battle.Title().Text()));
    view.resize(1024, 768);
    view.show();
    view.Reset();
    view.SetShowLabels(true, true);
    return application.exec();
}
