// What the tests of the map view's unit layers share: a game home of small synthetic unit
// pictures whose every cell has a colour naming its picture and cell, the bundled battle in
// an engine object with its map cleared for hand-placed stacks, a shown view of it, and
// the probes that read back which picture cell a pixel came from.
#pragma once

#include "CompoundItem.h"
#include "Control.h"
#include "Draw.h"
#include "ForcesView.h"
#include "ProcessGlobals.h"
#include "Sides.h"
#include "ViewTestSupport.h"

#include <functional>
#include <memory>
#include <string>

// The unit layers' process-wide settings are put back after each test.
inline const bool viewGlobalsRestored = ProcessGlobals::AddSaver([] {
    return [units2D = _units2D, highlight = _altHighlight, outline = _altOutline, slotCount = _slotCountForSheets] {
        _units2D = units2D;
        _altHighlight = highlight;
        _altOutline = outline;
        _slotCountForSheets = slotCount;
    };
});

// The synthetic pictures, by the number each cell's colour carries.
enum UnitSheet : int {
    Symbols25a = 1,
    Symbols50a = 4,
    Symbols100a = 7,
    Symbols3D50 = 10,
    Symbols3D100 = 11,
    Bridge2D50 = 12,
    Bridge2D100 = 13,
    Bridge2D200 = 14,
    Bridge3D50 = 15,
    Bridge3D100 = 16,
    Units50a = 17,
    Units100a = 24,
    Bases50a = 31,
    Bases100a = 37,
    Explosion50 = 43,
    Explosion100 = 44,
    Firing50 = 45,
    Firing100 = 46,
};

struct CellCode {
    int sheet = -1;
    int cell = -1;
    friend bool operator==(const CellCode&, const CellCode&) = default;
};

inline void PrintTo(const CellCode& c, std::ostream* os) { *os << "{sheet " << c.sheet << ", cell " << c.cell << "}"; }

// The home folder holding the synthetic pictures (made once per test program).
std::string SyntheticUnitHome();
// The same unit pictures over the game's own terrain pictures (made once per test program).
std::string SyntheticUnitsOnGameTerrain();
// The colour of a cell of a sheet, and back; sheet -1 for a pixel of none.
QRgb CellColour(int sheet, int cell);
CellCode CellAt(const QImage& image, int x, int y);
// A line infantry battalion of no special kind (guard, light, militia, pioneers...).
bool PlainInfantry(const Item& i);

// The engine object with the parts the tests set up by hand within their reach.
class TestControl : public ForcesView<Control> {
public:
    using Forces::PlaceUnit;
    using Phase::SetTurnPosition;
    using Undo::RecordStep;
};

// The bundled battle in an engine object.
class BundledEngine {
public:
    BundledEngine();
    // Every hex without units, objectives, supply sources, bridges, losses or fortifications.
    void ClearMap();
    // The first leaf item of the order of battle that the test accepts; fails when none.
    Item* FindItem(const std::function<bool(const Item&)>& accept) const;
    // A record of the item in the hex's stack (at its bottom), with its flags and facing.
    UnitState& Place(Item* item, int x, int y, unsigned flags = 0, Direction facing = Direction::Up);

    TestControl engine;
};

// A shown view of the engine's battle with the synthetic pictures, at a level.
std::unique_ptr<Draw> MakeUnitView(Control& engine, int level, int w = 800, int h = 600);
// The whole map as the view draws it, with no current hex.
QImage RenderBattle(Draw& view);
