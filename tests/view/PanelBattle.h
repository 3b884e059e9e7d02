// The hex information panel's tests stand on the rule tests' small battle under the whole
// engine, with a map view fake and the diagnostic panel pictures in a home folder of their own.
#pragma once

#include "Control.h"
#include "ForcesView.h"
#include "HexInfo.h"
#include "HexInfoMapView.h"
#include "PanelPictureSet.h"
#include "RulesBattle.h"
#include "TempHome.h"
#include "UndoView.h"
#include "ViewTestSupport.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

// What the panel reads of the map view, set by the test.
class FakeMapView : public HexInfoMapView {
public:
    FakeMapView() : symbols(panelpictures::SymbolSheet()) {}
    int HighlightMode() const override { return highlightMode; }
    int HighlightTest(const UnitState&, int, int) const override { return highlightResult; }
    bool AltLabels() const override { return altLabels; }
    const QImage& SymbolAtlas2D() const override { return symbols; }

    int highlightMode = -1;
    int highlightResult = 0;
    bool altLabels = false;
    QImage symbols;
};

// The diagnostic pictures, written once for the test program.
const TempHome& PanelHome();

class PanelBattle : public rulesbattle::RulesBattle<UndoView<ForcesView<Control>>> {
public:
    PanelBattle() : home(PanelHome().Path().string()) { ViewTestApplication(); }

    // The frame of a box at the origin with the usual sizes.
    static BoxFrame Frame(QPoint origin = {0, 0});
    // A panel at the position whose client area is w x h.
    std::unique_ptr<HexInfo> Panel(HexInfoPosition position, int w, int h);

    FakeMapView view;
    HomeFolder home;
};

// (row, column, text) of each text of a box whose lines stand in rows of height h from top.
using RowText = std::tuple<int, int, std::string>;
std::vector<RowText> Rows(const BoxContents& box, int top, int h);
// The texts of a box in order.
std::vector<std::string> Texts(const BoxContents& box);
