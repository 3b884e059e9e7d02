// The File menu's open and save of generated square battles of 100 to 1000 hexes a side
// through the real window, against the engine's own read and save of the same battle file: the window keeps a
// copy of the battle it holds over each read, and both saves go through the safe writer.
// Every battle opened shows the phase banner, a modal dialog: it is accepted as soon as it
// shows, as a player's click would.
#include "FileMenu.h"
#include "LargeBattle.h"
#include "MessageBox.h"
#include "PhaseDialog.h"
#include "PictureHome.h"
#include "ScriptedMessageSink.h"
#include "Startup.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "vellmoor_file_menu_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// The home of the square battle of range(0) hexes a side, with the battle started once and
// saved as "Saves/large.btl"; it becomes the game's home folder.
const fs::path& Home(const benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    static std::set<int> saved;
    const fs::path& folder = SquareBattlePictureHome("vellmoor-file-bench", side);
    InitStartupValues(folder.string());
    fs::current_path(folder);
    if (saved.insert(side).second) {
        fs::create_directories(folder / "Saves");
        Control engine;
        std::ifstream in(folder / "Scenarios" / LargeBattleScenario, std::ios::binary);
        const int modes[2] = {0, 0};
        const bool fog[2] = {false, false};
        XCString report;
        Scenario::TurnNumbers numbers;
        XCList<HexPos> changed;
        engine.StartBattle(in, modes, fog, report, numbers, changed);
        std::ofstream out(folder / "Saves/large.btl", std::ios::binary);
        engine.WriteBattle(out);
    }
    return folder;
}

// While it lives, accepts the phase banner at the first turn of the event loop it waits in.
class BannerAccepter {
public:
    BannerAccepter()
    {
        QObject::connect(&_timer, &QTimer::timeout, [] {
            auto* banner = qobject_cast<PhaseDialog*>(QApplication::activeModalWidget());
            if (banner != nullptr && banner->isVisible()) {
                banner->accept();
            }
        });
        _timer.start(0);
    }

private:
    QTimer _timer;
};

std::unique_ptr<FileMenu> Window()
{
    Application();
    _firstPaint = false;
    auto window = std::make_unique<FileMenu>("", MultiPlayerMode::Single, false, false, 0);
    window->Create();
    window->resize(1280, 800);
    return window;
}

void BM_EngineReadLarge(benchmark::State& state)
{
    const fs::path file = Home(state) / "Saves/large.btl";
    Control engine;
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        benchmark::DoNotOptimize(engine.ReadBattle(in, true));
    }
}

void BM_FileMenuOpenLarge(benchmark::State& state)
{
    Home(state);
    const auto window = Window();
    auto boxes = std::make_shared<ScriptedMessageSink>();
    const auto saved = InstallMessageSink(boxes);
    const BannerAccepter accepter;
    for (auto _ : state) {
        window->OpenBattle("large.btl");
    }
    InstallMessageSink(saved);
    if (window->FileName().empty() || !boxes->Shown().empty()) {
        state.SkipWithError("the large battle did not open");
    }
}

void BM_EngineWriteLarge(benchmark::State& state)
{
    Control engine;
    std::ifstream in(Home(state) / "Saves/large.btl", std::ios::binary);
    engine.ReadBattle(in, true);
    const std::string path = (Home(state) / "Saves/engine.btl").string();
    std::string error;
    // The engine's own save, through the same safe writer as the window's.
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.SaveBattle(path, error));
    }
}

void BM_FileMenuSaveLarge(benchmark::State& state)
{
    Home(state);
    const auto window = Window();
    {
        const BannerAccepter accepter;
        window->OpenBattle("large.btl");
    }
    window->SetFileName((Home(state) / "Saves/window.btl").c_str());
    for (auto _ : state) {
        window->SetModified(true);
        window->Save();
    }
    if (window->IsModified()) {
        state.SkipWithError("the large battle was not saved");
    }
}

// Each size the engine's way and then the window's, side by side.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);
}
BENCHMARK(BM_EngineReadLarge)->Apply(Sizes);
BENCHMARK(BM_FileMenuOpenLarge)->Apply(Sizes);
BENCHMARK(BM_EngineWriteLarge)->Apply(Sizes);
BENCHMARK(BM_FileMenuSaveLarge)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
