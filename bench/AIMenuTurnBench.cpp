// The computer opponent's movement phase of the bundled battle in the main window
// at Top speed, from handing the side to move to the computer to the window painted
// after the run's end, against the same phase in the engine alone.
#include "AIAction.h"
#include "AIMenu.h"
#include "RandomGlobals.h"
#include "Startup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "vellmoor_ai_menu_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// The processor time of the whole program (the painting threads too), in ms: on a
// shared machine it varies less than the time on the clock.
double ProcessMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void CountProcessTime(benchmark::State& state, double milliseconds)
{
    state.counters["turn_cpu_ms"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
}

// Both runs draw the same computer script and the same dice.
void SeedDice()
{
    _randomSC.SetSeed(1813);
    _randomMTW.SetSeed(1813);
}

void WindowTurn(benchmark::State& state)
{
    Application();
    InitStartupValues(VELLMOOR_PICTURE_HOME);
    std::filesystem::current_path(VELLMOOR_PICTURE_HOME);
    double processTime = 0;
    for (auto _ : state) {
        SeedDice();
        // The layer's window: the run ends without a phase advance.
        AIMenu window(false, 0);
        window.Create();
        std::string error;
        if (!window.OpenScenario("Scenarios/main.scn", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        window.resize(1280, 800);
        window.show();
        QApplication::processEvents();
        window.Engine()._numbersOnly = false;
        window.ActionDialog()->SetSpeed(0, true);
        int reports = 0;
        QObject::connect(window.ActionDialog(), &AIAction::ReportShown, [&reports] { ++reports; });
        const auto start = std::chrono::steady_clock::now();
        const double processStart = ProcessMilliseconds();
        window.Commands().Run(AIMenu::FrenchAutomatic);
        while (window.Step() != AIMenu::RunFinished || window.Engine()._aiActive != 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // The map and the panel as the run left them, on the screen.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        processTime += ProcessMilliseconds() - processStart;
        // The last report says the run is over.
        state.counters["actions"] = reports - 1;
    }
    CountProcessTime(state, processTime);
}

// The baseline: the same side handed to the computer in the engine alone, its
// moves made until none is left.
void EngineTurn(benchmark::State& state)
{
    InitStartupValues(VELLMOOR_PICTURE_HOME);
    double processTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SeedDice();
        Control engine;
        std::ifstream in(std::string(VELLMOOR_PICTURE_HOME) + "/Scenarios/main.scn", std::ios::binary);
        const int modes[2] = {0, 0};
        const bool fog[2] = {false, false};
        XCString report;
        Scenario::TurnNumbers numbers;
        XCList<HexPos> changed;
        if (!engine.StartBattle(in, modes, fog, report, numbers, changed)) {
            state.SkipWithError("the battle cannot be read");
            return;
        }
        state.ResumeTiming();
        const double processStart = ProcessMilliseconds();
        engine.SetAutomatic(engine._side, false);
        AIOrder order;
        XCList<AIOrder> subOrders;
        engine.PlanNext(order, subOrders);
        XCList<HexPos> path;
        int actions = 0;
        while (actions < AIMove::MaxPhaseActions && engine.NextMove(path).Length() > 0) {
            ++actions;
        }
        processTime += ProcessMilliseconds() - processStart;
        state.counters["actions"] = actions;
    }
    CountProcessTime(state, processTime);
}

BENCHMARK(EngineTurn)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WindowTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
