// The battle engine of the play layers' tests.
#include "PhaseMenuTestSupport.h"

#include "Auxiliary.h"
#include "WindowTestSupport.h"

#include <fstream>

// Starts the battle with both modes 0 and fog off for both sides. The stream is tested first, so
// StartBattle never runs on a file that did not open.
std::unique_ptr<Control> OpenBundledBattle()
{
    auto engine = std::make_unique<Control>();
    std::ifstream in(FindGameFile(GameHome(), "Scenarios/main.scn"));
    const int modes[2] = {0, 0};
    const bool fog[2] = {false, false};
    XCString report;
    Scenario::TurnNumbers numbers;
    XCList<HexPos> changed;
    if (!in || !engine->StartBattle(in, modes, fog, report, numbers, changed, "main.scn")) {
        return nullptr;
    }
    return engine;
}
