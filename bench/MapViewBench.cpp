// Drawing the map: a full redraw of a drawing area of exactly 1920 x 1080 at each of the five
// views, on the bundled battle and on generated square battles of 100 to 1000 hexes a side,
// with all their units and with the terrain alone (the baseline); a redraw of one hex with
// its units, a scroll by one column, and one frame of an animation.
#include "BattleView.h"
#include "Control.h"
#include "Draw.h"
#include "LargeBattle.h"
#include "PictureHome.h"
#include "Startup.h"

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

// The unit pictures the game's home does not hold yet stand in as opaque sheets of the
// largest size of their kind, so the forces cost what they will with the game's own.
void AddMissingUnitPictures(const std::filesystem::path& map)
{
    struct Kind {
        std::vector<std::string> names;
        QSize size;
    };
    std::vector<Kind> kinds = {
        {{"2DSymbols25a", "2DSymbols25b", "2DSymbols25c", "2DSymbols50a", "2DSymbols50b", "2DSymbols50c"}, {384, 768}},
        {{"2DSymbols100a", "2DSymbols100b", "2DSymbols100c"}, {768, 1536}},
        {{"3DSymbols50", "3DExplosion50", "3DFiring50"}, {384, 576}},
        {{"3DSymbols100", "3DExplosion100", "3DFiring100"}, {768, 1152}},
        {{"2DBridge50", "2DBridge100", "2DBridge200", "3DBridge50", "3DBridge100"}, {408, 156}},
        {{}, {600, 1260}},
        {{}, {1200, 2520}},
    };
    for (char letter = 'a'; letter <= 'g'; ++letter) {
        kinds[5].names.push_back(std::string("3DUnits50") + letter);
        kinds[6].names.push_back(std::string("3DUnits100") + letter);
        if (letter <= 'f') {
            kinds[5].names.push_back(std::string("3DBases50") + letter);
            kinds[6].names.push_back(std::string("3DBases100") + letter);
        }
    }
    for (const Kind& kind : kinds) {
        std::filesystem::path made;
        for (const std::string& name : kind.names) {
            const auto file = map / (name + ".bmp");
            if (std::filesystem::exists(file)) {
                continue;
            }
            if (made.empty()) {
                QImage sheet(kind.size, QImage::Format_RGB32);
                sheet.fill(qRgb(90, 110, 70));
                sheet.setPixel(0, 0, qRgb(255, 0, 255));
                made = file;
                sheet.save(QString::fromStdString(file.string()), "BMP");
            } else {
                std::filesystem::create_symlink(made, file);
            }
        }
    }
}

// A home folder for the benchmark: the game's pictures, with stand-ins for the missing ones.
std::filesystem::path BenchHome()
{
    static const std::filesystem::path home = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("vellmoor-view-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "Map");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(VELLMOOR_PICTURE_HOME) / "Map")) {
            std::filesystem::create_symlink(entry.path(), folder / "Map" / entry.path().filename());
        }
        AddMissingUnitPictures(folder / "Map");
        for (const char* data : {"Scenarios", "Maps", "OOBs", "Data"}) {
            const auto from = std::filesystem::path(VELLMOOR_PICTURE_HOME) / data;
            // The battle's files are read only from inside the game's folder: copies, not links.
            if (std::filesystem::exists(from)) {
                std::filesystem::copy(from, folder / data, std::filesystem::copy_options::recursive);
            }
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("vellmoor-view-bench-" + std::to_string(getpid())), ignored);
        });
        return folder;
    }();
    return home;
}

// A battle loaded from a home folder that holds the game's pictures, and its shown view: the
// game's view with the forces, or the terrain view alone.
class ShownBattle {
public:
    ShownBattle(const std::filesystem::path& home, const std::string& scenario, bool forces)
    {
        Application();
        InitStartupValues(home.string());
        std::ifstream in(home / "Scenarios" / scenario, std::ios::binary);
        if (!_battle.ReadScenario(in, "Scenarios/" + scenario)) {
            std::cerr << "cannot read " << scenario << ": " << _battle.ReadError().Text() << '\n';
            std::exit(1);
        }
        if (forces) {
            _view = std::make_unique<Draw>(_battle);
        } else {
            _view = std::make_unique<BattleView>(_battle);
        }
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
        MapDraw& view = *_view;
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
    MapDraw& View() { return *_view; }
    Draw& Forces() { return dynamic_cast<Draw&>(*_view); }
    Control& Battle() { return _battle; }

private:
    Control _battle;
    std::unique_ptr<MapDraw> _view;
};

ShownBattle& Bundled(const benchmark::State&)
{
    // Never destroyed, as the application object: Qt's own statics go first at exit.
    static ShownBattle* battle = new ShownBattle(BenchHome(), "main.scn", true);
    return *battle;
}

ShownBattle& BundledTerrain(const benchmark::State&)
{
    // Never destroyed, as the application object: Qt's own statics go first at exit.
    static ShownBattle* battle = new ShownBattle(BenchHome(), "main.scn", false);
    return *battle;
}

// The square battle of range(0) hexes a side with the build's map pictures, with its forces
// or its terrain alone. One is held at a time: the largest take much memory.
ShownBattle& Square(const benchmark::State& state, bool forces)
{
    const int side = static_cast<int>(state.range(0));
    static std::pair<int, bool> held{0, false};
    // Never destroyed at exit, as the application object: Qt's own statics go first.
    static ShownBattle* battle = nullptr;
    if (battle == nullptr || held != std::pair(side, forces)) {
        delete battle;
        battle = nullptr;
        held = {side, forces};
        const std::filesystem::path& home = SquareBattlePictureHome("vellmoor-view-bench-large", side);
        battle = new ShownBattle(home, LargeBattleScenario, forces);
    }
    return *battle;
}

ShownBattle& Large(const benchmark::State& state) { return Square(state, true); }
ShownBattle& LargeTerrain(const benchmark::State& state) { return Square(state, false); }

using BattleOf = ShownBattle& (*)(const benchmark::State&);

// The view level of a benchmark: its only argument on the bundled battle, the second after
// the side on the generated ones.
int LevelOf(const benchmark::State& state, BattleOf battle)
{
    return static_cast<int>(battle == &Large || battle == &LargeTerrain ? state.range(1) : state.range(0));
}

// Shows the battle at the benchmark's level; false (the benchmark skipped) when the drawing
// area is not exactly ViewSize.
bool Prepare(benchmark::State& state, BattleOf battleOf)
{
    ShownBattle& battle = battleOf(state);
    if (!battle.ShowAt(LevelOf(state, battleOf))) {
        const QSize size = battle.View().viewport()->size();
        state.SkipWithError(("the drawing area is " + std::to_string(size.width()) + "x" +
                             std::to_string(size.height()) + ", not 1920x1080")
                                .c_str());
        return false;
    }
    state.SetLabel(ViewName(battle.View().ZoomLevel()));
    return true;
}

void FullRedraw(benchmark::State& state, BattleOf battle)
{
    if (!Prepare(state, battle)) {
        return;
    }
    MapDraw& view = battle(state).View();
    for (auto _ : state) {
        view.RedrawAll();
    }
}

// The hex with the most records in view, and its redraw.
void OneHexRedraw(benchmark::State& state, BattleOf battle)
{
    if (!Prepare(state, battle)) {
        return;
    }
    MapDraw& view = battle(state).View();
    Control& engine = battle(state).Battle();
    const QRect shown = view.MapViewRect();
    HexPos busiest{-1, -1};
    int most = 0;
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            const ViewPoint c = view.HexCentre(x, y);
            if (shown.contains(c.x, c.y) && engine._hexUnits[x][y].Count() > most) {
                most = engine._hexUnits[x][y].Count();
                busiest = {x, y};
            }
        }
    }
    if (busiest.x < 0) {
        state.SkipWithError("no units in view");
        return;
    }
    for (auto _ : state) {
        view.RedrawHex(busiest.x, busiest.y);
    }
}

// One step of an explosion over the map: the frame drawn into the overlay and shown.
void AnimationFrame(benchmark::State& state, BattleOf battle)
{
    if (!Prepare(state, battle)) {
        return;
    }
    Draw& view = battle(state).Forces();
    const QRect shown = view.MapViewRect();
    if (!view.StartAnimation(view.StripAtlas(false), 5, shown.center())) {
        state.SkipWithError("no explosion picture");
        return;
    }
    int steps = 0;
    for (auto _ : state) {
        view.StepAnimation();
        if (++steps == AnimateDraw::FramesPerAnimation + 1) {
            state.PauseTiming();
            view.StartAnimation(view.StripAtlas(false), 5, shown.center());
            steps = 0;
            state.ResumeTiming();
        }
    }
    view.EndAnimation();
}

void ScrollOneColumn(benchmark::State& state, BattleOf battle)
{
    if (!Prepare(state, battle)) {
        return;
    }
    MapDraw& view = battle(state).View();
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
BENCHMARK_CAPTURE(FullRedraw, bundled_terrain, &BundledTerrain)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
// The generated battles: the battle's side, then the view level.
const std::vector<std::vector<int64_t>> SidesAndLevels = {{100, 250, 500, 1000}, {0, 1, 2, 3, 4}};
BENCHMARK_CAPTURE(FullRedraw, large, &Large)->ArgsProduct(SidesAndLevels)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRedraw, large_terrain, &LargeTerrain)->ArgsProduct(SidesAndLevels)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneHexRedraw, bundled, &Bundled)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneHexRedraw, large, &Large)->ArgsProduct(SidesAndLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AnimationFrame, bundled, &Bundled)->DenseRange(3, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScrollOneColumn, bundled, &Bundled)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollOneColumn, large, &Large)->ArgsProduct(SidesAndLevels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
