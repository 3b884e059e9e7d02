// Repainting the hex information panel: the whole strip for a stack of twelve records (units
// and leaders of the battle the game ships, gathered in one hex), in the normal and the detail
// view, against the panel of an empty hex as the baseline of the same run.
#include "Auxiliary.h"
#include "Control.h"
#include "HexInfo.h"
#include "HexInfoMapView.h"
#include "PanelPictureSet.h"
#include "Startup.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr int StackSize = 12;

// Qt keeps referring to argc and argv for as long as the application lives, so all three are
// static. The platform variable has to be set before the constructor reads it, and the object is
// never deleted, so it outlives the static panel at exit.
QApplication& Application()
{
    static int argc = 1;
    static char name[] = "vellmoor_hex_info_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

class BenchMapView : public HexInfoMapView {
public:
    int HighlightMode() const override { return -1; }
    int HighlightTest(const UnitState&, int, int) const override { return 0; }
    bool AltLabels() const override { return false; }
    const QImage& SymbolAtlas2D() const override { return _symbols; }

private:
    // Made once with the view and handed out by reference, so a timed repaint does not pay for
    // building the sheet.
    QImage _symbols = panelpictures::SymbolSheet();
};

// The bundled battle with twelve of its records copied into one empty hex, and a panel in a
// strip tall enough for all twelve boxes.
class PanelBench {
public:
    // The order matters: widgets need the application first, the stack needs the battle read, and
    // the pictures and the home directory must be in place before the panel is made. The temporary
    // folder goes once the pending events are processed, so later repaints cannot rely on its
    // files.
    PanelBench()
    {
        Application();
        InitStartupValues(VELLMOOR_DATA_HOME);
        std::ifstream in(std::filesystem::path(VELLMOOR_DATA_HOME) / "Scenarios" / "main.scn", std::ios::binary);
        if (!_engine.ReadScenario(in, "Scenarios/main.scn")) {
            std::cerr << "cannot read main.scn: " << _engine.ReadError().Text() << '\n';
            std::exit(1);
        }
        GatherStack();
        const auto home = std::filesystem::temp_directory_path() / ("vellmoor-panel-bench-" + std::to_string(getpid()));
        panelpictures::Write(home.string());
        _GameHomeDirectory = home.string();
        _panel = std::make_unique<HexInfo>(_engine, _view);
        // Thirteen times 128 plus 8 gives a height of 1672 pixels.
        _panel->resize(HexInfo::StripWidth, 128 * (StackSize + 1) + 8);
        _panel->show();
        QApplication::processEvents();
        std::filesystem::remove_all(home);
    }

    HexInfo& Panel() { return *_panel; }
    HexPos StackHex() const { return _stackHex; }
    HexPos EmptyHex() const { return _emptyHex; }

private:
    // Scans column by column and copies records by value until twelve are held, noting the first
    // two empty hexes on the way. Placing waits until the scan is over, so no unit list changes
    // while it is being walked.
    void GatherStack()
    {
        std::vector<HexPos> empty;
        for (int x = 0; x < _engine.Width(); ++x)
            for (int y = 0; y < _engine.Height(); ++y) {
                const auto& units = _engine._hexUnits[x][y];
                if (units.Count() == 0 && empty.size() < 2)
                    empty.push_back({x, y});
                for (const auto* node = units.First(); node && Gathered() < StackSize; node = node->_next)
                    _gathered.push_back(node->_item);
            }
        if (empty.size() < 2 || Gathered() < StackSize) {
            std::cerr << "main.scn has too few records or empty hexes\n";
            std::exit(1);
        }
        _emptyHex = empty[0];
        _stackHex = empty[1];
        for (const UnitState& record : _gathered)
            _engine.PlaceUnit(record, _stackHex.x, _stackHex.y, true);
    }
    int Gathered() const { return static_cast<int>(_gathered.size()); }

    // Members are destroyed in reverse order, so the panel goes before the engine and the view it
    // was built from.
    Control _engine;
    BenchMapView _view;
    std::vector<UnitState> _gathered;
    HexPos _stackHex{-1, -1};
    HexPos _emptyHex{-1, -1};
    std::unique_ptr<HexInfo> _panel;
};

// Built on the first call and shared by all the runs, so loading is paid once, outside the timed
// loops, and the panel's hex and view mode carry over from one run to the next.
PanelBench& Bench()
{
    static PanelBench bench;
    return bench;
}

void Repaint(benchmark::State& state, bool stack, bool detail)
{
    HexInfo& panel = Bench().Panel();
    const HexPos hex = stack ? Bench().StackHex() : Bench().EmptyHex();
    panel.SetHex(hex.x, hex.y);
    // The press is sent only when the mode differs from the one wanted, because the panel keeps
    // its mode between calls. The first detail run finds it off and sends one press; a repeated
    // call finds it on and sends none.
    if (detail != (panel.DetailMode() != 0)) {
        // Shift+right latches the detail view.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton, Qt::RightButton,
                          Qt::ShiftModifier);
        QApplication::sendEvent(&panel, &event);
    }
    state.counters["boxes"] = static_cast<double>(panel.DrawnBoxes().size());
    for (auto _ : state)
        panel.Repaint();
}

BENCHMARK_CAPTURE(Repaint, empty_hex_baseline, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Repaint, twelve_records, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Repaint, twelve_records_detail, true, true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
