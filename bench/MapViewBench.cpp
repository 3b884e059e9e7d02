// Drawing the map: a full redraw of a drawing area of exactly 1920 x 1080 at each of the five
// views, on the bundled battle and on the large generated one, and a scroll by one column.
#include "BattleView.h"
#include "LargeBattle.h"
#include "PictureHome.h"
#include "Startup.h"
#include "Undo.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

// The drawing area of every measurement: a full-HD screen.
const QSize ViewSize(1920, 1080);

const char* ViewName(int level)
{
    static const char* const names[] = {"2D Extreme Zoom-Out", "2D Zoom-Out", "2D Normal", "3D Zoom-Out", "3D Normal"};
    return level >= 0 && level < 5 ? names[level] : "?";
}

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
            std::cerr << "cannot read " << scenario << ": " << _battle.ReadError().Text() << '\n';
            std::exit(1);
        }
        _view = std::make_unique<BattleView>(_battle);
        _view->resize(ViewSize);
        _view->show();
        QApplication::processEvents();
        _view->Reset();
        _view->SetShowLabels(true, false);
    }

    // Shows the view at a zoom level, centred on the map, with a drawing area of exactly
    // ViewSize: the window is sized again, for the scroll bars come and go with the level.
    // False when the area cannot be made that size.
    bool ShowAt(int level)
    {
        BattleView& view = *_view;
        view.SetZoomLevel(level, view.ShownMap().Width() / 2, view.ShownMap().Height() / 2);
        QApplication::processEvents();
        for (int i = 0; i < 4 && view.viewport()->size() != ViewSize; ++i) {
            view.resize(view.width() + ViewSize.width() - view.viewport()->width(),
                        view.height() + ViewSize.height() - view.viewport()->height());
            QApplication::processEvents();
        }
        view.SetZoomLevel(level, view.ShownMap().Width() / 2, view.ShownMap().Height() / 2);
        return view.viewport()->size() == ViewSize && view.BackBuffer().size() == ViewSize;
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
    static ShownBattle battle(LargeBattlePictureHome("vellmoor-view-bench"), LargeBattleScenario);
    return battle;
}

// Shows the battle at the benchmark's level; false (the benchmark skipped) when the drawing
// area is not exactly ViewSize.
bool Prepare(benchmark::State& state, ShownBattle& battle)
{
    if (!battle.ShowAt(static_cast<int>(state.range(0)))) {
        const QSize size = battle.View().viewport()->size();
        state.SkipWithError(("the drawing area is " + std::to_string(size.width()) + "x" +
                             std::to_string(size.height()) + ", not 1920x1080").c_str());
        return false;
    }
    state.SetLabel(ViewName(battle.View().ZoomLevel()));
    return true;
}

void FullRedraw(benchmark::State& state, ShownBattle& (*battle)())
{
    if (!Prepare(state, battle())) {
        return;
    }
    BattleView& view = battle().View();
    for (auto _ : state) {
        view.RedrawAll();
    }
}

void ScrollOneColumn(benchmark::State& state, ShownBattle& (*battle)())
{
    if (!Prepare(state, battle())) {
        return;
    }
    BattleView& view = battle().View();
    if (view.MaxX() < 1) {
        state.SkipWithError("the whole map fits: nothing to scroll");
        return;
    }
    bool right = view.PosX() < view.MaxX();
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
