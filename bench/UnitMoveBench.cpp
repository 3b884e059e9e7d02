// A move in the main window: from the right click that moves a selected stack one hex to
// the map and the panel repainted, on the bundled battle and on the large generated one,
// against the engine's own move of the same stack. The benchmark opens its battles itself:
// the window runs no start-up action, and the modal dialogs it shows (the phase banner of a
// new battle) are answered as a player would.
#include "ApplWindow.h"
#include "Control.h"
#include "LargeBattle.h"
#include "ModalAnswerer.h"
#include "PictureHome.h"
#include "Startup.h"
#include "UnitsMenuTestSupport.h"
#include "WindowTestSupport.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path& LargeHome() { return LargeBattlePictureHome("vellmoor-move-bench"); }

std::unique_ptr<PlayWindow> OpenWindow(const std::filesystem::path& home, const std::string& scenario)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WindowTestApplication();
    InitStartupValues(home.string());
    _GameHomeDirectory = home.string();
    std::filesystem::current_path(home);
    _firstPaint = false;
    auto window = std::make_unique<PlayWindow>();
    window->Create();
    std::string error;
    window->OpenScenario("Scenarios/" + scenario, error);
    window->resize(1280, 800);
    window->show();
    ProcessWindowEvents();
    return window;
}

void RightClickMove(benchmark::State& state, const std::filesystem::path& home, const std::string& scenario)
{
    const ModalAnswerer answerer;
    auto window = OpenWindow(home, scenario);
    const std::optional<MovableStack> stack = FindMovableStack(window->Engine());
    if (!stack) {
        state.SkipWithError("no stack can move");
        return;
    }
    const QPoint target = HexPoint(*window, stack->to);
    std::vector<int> indices;
    for (int p : stack->positions) {
        indices.push_back(p - 1);
    }
    for (auto _ : state) {
        window->SelectHexAndUnits(stack->from.x, stack->from.y, indices.data(), int(indices.size()));
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(window->View().viewport(), Qt::RightButton, {}, target);
        window->View().viewport()->repaint();
        window->HexInfo().repaint();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (window->Engine().HexUnits(stack->to.x, stack->to.y).Count() == 0) {
            state.SkipWithError("the stack did not move");
            return;
        }
        window->Commands().Run(UnitsMenu::UndoLastMovement);
    }
}

// The baseline: the engine alone moves the stack and takes the move back.
void EngineMove(benchmark::State& state, const std::filesystem::path& home, const std::string& scenario)
{
    const ModalAnswerer answerer;
    auto window = OpenWindow(home, scenario);
    Control& engine = window->Engine();
    const std::optional<MovableStack> stack = FindMovableStack(engine);
    if (!stack) {
        state.SkipWithError("no stack can move");
        return;
    }
    for (auto _ : state) {
        std::vector<int> positions = stack->positions;
        int count = int(positions.size());
        XCString refusal;
        XCString report;
        engine.Commit();
        engine.TryMove(refusal, stack->from.x, stack->from.y, stack->to.x, stack->to.y, positions.data(), count,
                       report);
        state.PauseTiming();
        engine.Restore();
        engine.Commit();
        state.ResumeTiming();
    }
}

void BM_EngineMoveBundled(benchmark::State& state) { EngineMove(state, VELLMOOR_PICTURE_HOME, "main.scn"); }
void BM_WindowMoveBundled(benchmark::State& state) { RightClickMove(state, VELLMOOR_PICTURE_HOME, "main.scn"); }
void BM_EngineMoveLarge(benchmark::State& state) { EngineMove(state, LargeHome(), LargeBattleScenario); }
void BM_WindowMoveLarge(benchmark::State& state) { RightClickMove(state, LargeHome(), LargeBattleScenario); }

BENCHMARK(BM_EngineMoveBundled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMoveBundled)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);
BENCHMARK(BM_EngineMoveLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMoveLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
