// The game's start-up: from making the main window to its first paint, on the bundled battle
// and on generated square battles of 100 to 1000 hexes a side, against opening the same
// battle in the engine alone; the resident memory after start-up is reported beside each. The phase banner that opening
// a battle shows is answered at once, as a player would.
#include "LargeBattle.h"
#include "MainWindow.h"
#include "PictureHome.h"
#include "Startup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "vellmoor_main_window_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// The top window, telling when it painted first.
class TimedWindow : public MainWindow {
public:
    TimedWindow() : MainWindow(nullptr, MultiPlayerMode::Single, false, false, 0) {}
    bool painted = false;
    bool StartUpAction() override
    {
        painted = true;
        return true;
    }
};

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

const std::filesystem::path& SquareHome(const benchmark::State& state)
{
    return SquareBattlePictureHome("vellmoor-window-bench", static_cast<int>(state.range(0)));
}

void StartUp(benchmark::State& state, const std::filesystem::path& home, const std::string& scenario)
{
    Application();
    InitStartupValues(home.string());
    std::filesystem::current_path(home);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->accept();
        }
    });
    answerer.start(1);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        _firstPaint = true;
        TimedWindow window;
        window.Create();
        std::string error;
        if (!window.ApplWindow::OpenScenario("Scenarios/" + scenario, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        window.resize(1280, 800);
        window.show();
        while (!window.painted) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["resident_MB"] = ResidentMegabytes();
    }
}

// The baseline: the same battle opened in the engine alone.
void EngineOnly(benchmark::State& state, const std::filesystem::path& home, const std::string& scenario)
{
    InitStartupValues(home.string());
    std::filesystem::current_path(home);
    for (auto _ : state) {
        Control engine;
        std::ifstream in(home / "Scenarios" / scenario, std::ios::binary);
        const int modes[2] = {0, 0};
        const bool fog[2] = {false, false};
        XCString report;
        Scenario::TurnNumbers numbers;
        XCList<HexPos> changed;
        benchmark::DoNotOptimize(engine.StartBattle(in, modes, fog, report, numbers, changed));
    }
}

void BM_FirstPaintBundled(benchmark::State& state) { StartUp(state, VELLMOOR_PICTURE_HOME, "main.scn"); }
void BM_FirstPaintLarge(benchmark::State& state) { StartUp(state, SquareHome(state), LargeBattleScenario); }
void BM_EngineOnlyBundled(benchmark::State& state) { EngineOnly(state, VELLMOOR_PICTURE_HOME, "main.scn"); }
void BM_EngineOnlyLarge(benchmark::State& state) { EngineOnly(state, SquareHome(state), LargeBattleScenario); }

BENCHMARK(BM_EngineOnlyBundled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintBundled)->Unit(benchmark::kMillisecond)->UseManualTime();
// Each size of battle the engine opens alone, and then the window, side by side.
BENCHMARK(BM_EngineOnlyLarge)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintLarge)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EngineOnlyLarge)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintLarge)->Arg(250)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EngineOnlyLarge)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintLarge)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EngineOnlyLarge)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintLarge)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
