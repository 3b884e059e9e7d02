// Drawing the map: a full redraw of a 1920 x 1080 view at each of the five views, on the
// bundled battle and on the large generated one, and a scroll by one column.
#include "BattleView.h"
#include "LargeBattle.h"
#include "Startup.h"
#include "Undo.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "vellmoor_map_view_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// A battle loaded from a home folder that holds the game's pictures, and its shown view.
class ShownBattle {
public:
    ShownBattle(const std::filesystem::path& home, const std::string& scenario)
    {
        Application();
        InitStartupValues(home.string());
        std::ifstream in(home / "Scenarios" / scenario, std::ios::binary);
        if (!_battle.ReadScenario(in, "Scenarios/" + scenario)) {
            std::cerr << "cannot read " << scenario << ": " << _battle.ReadError() << '\n';
            std::exit(1);
        }
        _view = std::make_unique<BattleView>(_battle);
        _view->resize(1920, 1080);
        _view->show();
        QApplication::processEvents();
        for (int i = 0; i < 4 && _view->viewport()->size() != QSize(1920, 1080); ++i) {
            _view->resize(_view->width() + 1920 - _view->viewport()->width(),
                          _view->height() + 1080 - _view->viewport()->height());
            QApplication::processEvents();
        }
        _view->Reset();
        _view->SetShowLabels(true, false);
    }
    BattleView& View() { return *_view; }

private:
    Undo _battle;
    std::unique_ptr<BattleView> _view;
};

ShownBattle& Bundled()
{
    static ShownBattle battle(VELLMOOR_PICTURE_HOME, "main.scn");
    return battle;
}

ShownBattle& Large()
{
    static const std::filesystem::path home = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("vellmoor-view-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::create_directory_symlink(std::filesystem::path(VELLMOOR_PICTURE_HOME) / "Map", folder / "Map");
        std::string report;
        if (!MakeLargeBattle(folder.string(), LargeBattleSize{}, report)) {
            std::cerr << "cannot generate the large battle: " << report << '\n';
            std::exit(1);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("vellmoor-view-bench-" + std::to_string(getpid())),
                                        ignored);
        });
        return folder;
    }();
    static ShownBattle battle(home, LargeBattleScenario);
    return battle;
}

void FullRedraw(benchmark::State& state, ShownBattle& (*battle)())
{
    BattleView& view = battle().View();
    view.SetZoomLevel(static_cast<int>(state.range(0)), view.ShownMap().Width() / 2, view.ShownMap().Height() / 2);
    for (auto _ : state) {
        view.RedrawAll();
    }
    state.SetLabel(std::to_string(view.viewport()->width()) + "x" + std::to_string(view.viewport()->height()));
}

void ScrollOneColumn(benchmark::State& state, ShownBattle& (*battle)())
{
    BattleView& view = battle().View();
    view.SetZoomLevel(static_cast<int>(state.range(0)), view.ShownMap().Width() / 2, view.ShownMap().Height() / 2);
    bool right = true;
    for (auto _ : state) {
        right ? view.ScrollRight() : view.ScrollLeft();
        right = !right;
    }
}

BENCHMARK_CAPTURE(FullRedraw, bundled, &Bundled)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRedraw, large, &Large)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollOneColumn, bundled, &Bundled)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollOneColumn, large, &Large)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
