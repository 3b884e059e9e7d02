// The tilted views' figures, bases, flags and casualties, the 3D selection of the current
// hex and the jump map's unit and objective blocks.
#include "ZoomDraw.h"

#include "CompoundItem.h"
#include "Control.h"
#include "Sides.h"

#include <algorithm>

// Draws the pieces of the tilted views hex by hex and leaves flat views to ForcesDraw. A record's
// state picks a figure, and the figure picks the sheet cell, the base and their offsets. PlacesOf
// sorts a hex's list into twelve places, which the passes for bases and figures go through in one
// fixed order. Row numbers read from the sheets' heights must be current before cells are chosen,
// so Reset computes them again. It also stores the slot count here, which limits the losses drawn.
// The selection holds eight flags by list index, valid for the current hex.
int _slotCountForSheets = 0;

namespace {

// Figure sheets: cells a row and cell size at the 3D Zoom-Out view.
constexpr int FigureColumns[7] = {6, 12, 13, 6, 6, 6, 6};
// Indexed by sheet number and scaled to the view by FigureSize; a column count and a size with the
// same index belong together.
constexpr QSize FigureSizes[7] = {{38, 33}, {50, 51}, {45, 40}, {80, 57}, {17, 25}, {50, 49}, {83, 85}};
// Base types: cells a row and cell size at the 3D Zoom-Out view.
constexpr int BaseColumns[6] = {6, 6, 6, 2, 6, 6};
// Indexed by the number BaseType returns.
constexpr QSize BaseSizes[6] = {{38, 20}, {85, 45}, {48, 24}, {49, 24}, {48, 24}, {13, 7}};

// The order the twelve places are drawn in: unit place u, leader place u + 6.
constexpr int PlaceOrder[12] = {0, 6, 5, 11, 1, 7, 10, 4, 8, 2, 9, 3};

// The 3D symbol sheet's cells.
constexpr int GunWreckCell = 12;
// First of three cells, 15 to 17, picked by (x + y) % 3; the gun wrecks use 12 to 14 in the same
// way.
constexpr int DeadHorsesCell = 15;
constexpr int WagonWreckCell = 18;
constexpr int SupplySource3DCell = 19;
// First of six cells, 168 to 173, picked by (x + y) % 6; the trench cells from 180 work alike.
constexpr int Abatis3DCell = 168;
constexpr int Trench3DCell = 180;
// The formation's kind, 0 to 4, is added to this and to the highlighted row, so both rows must
// keep the same order.
constexpr int LeaderFlagCell = 192;
constexpr int HighlightedLeaderFlagCell = 204;

// What a record looks like, worked out once by FigureOf so that sheet cell, base and offsets
// agree.
enum class Figure {
    None,
    Leader,
    Wagon,
    Ship,
    Skirmisher,
    RoutedSkirmisher,
    Line,
    Column,
    Square,
    RoutedInfantry,
    Unlimbered,
    Limbered,
    Uncrewed,
    Mounted,
    Dismounted,
    RoutedCavalry
};

// The item's kind is tested before its arm, so leaders, supplies and ships never reach the arm
// tests. Among the flags the order matters too: an uncrewed gun stays uncrewed even with the
// travel flag, and skirmishers are tested before square and travel.
Figure FigureOf(const UnitState& unit)
{
    if (!unit.item) {
        return Figure::None;
    }
    const Item& item = *unit.item;
    const bool routed = unit.flags & UnitFlag::Routed, travel = unit.flags & UnitFlag::Travel;
    switch (item.Kind()) {
    case KindLeader: return Figure::Leader;
    case KindSupply: return Figure::Wagon;
    case KindShip: return Figure::Ship;
    default: break;
    }
    switch (item.Arm()) {
    case ArmArtillery:
    case ArmHorseArtillery:
        return unit.flags & UnitFlag::Uncrewed ? Figure::Uncrewed : travel ? Figure::Limbered : Figure::Unlimbered;
    case ArmCavalry: return routed ? Figure::RoutedCavalry : travel ? Figure::Mounted : Figure::Dismounted;
    default:
        if (unit.flags & UnitFlag::Skirmishers) {
            return routed ? Figure::RoutedSkirmisher : Figure::Skirmisher;
        }
        return routed                          ? Figure::RoutedInfantry
               : unit.flags & UnitFlag::Square ? Figure::Square
               : travel                        ? Figure::Column
                                               : Figure::Line;
    }
}

int DirectionOffset(Direction d, int upRightOrDownLeft, int other)
{
    return d == Direction::UpRight || d == Direction::DownLeft ? upRightOrDownLeft : other;
}

} // namespace

// The special rows are computed here as well, so FigureCell has them before the first Reset.
ZoomDraw::ZoomDraw(Control& engine, QWidget* parent) : ForcesDraw(engine, parent) { ComputeSheetRows(); }

ZoomDraw::~ZoomDraw() = default;

void ZoomDraw::Reset()
{
    // The flags are list indices and mean nothing for another set of records.
    ClearSelectedUnits();
    _slotCountForSheets = _engine._oob.SlotCount();
    ComputeSheetRows();
    ForcesDraw::Reset();
}

// The selection is cleared first because its indices refer to the list of the hex being left;
// SetSelectionAndCurrentHex is the way to change both and keep a selection.
void ZoomDraw::SetCurrentHex(int x, int y)
{
    ClearSelectedUnits();
    ForcesDraw::SetCurrentHex(x, y);
}

// Finds the rows kept for special figures by counting back from the bottom of the sheets, so these
// rows must stay last. A missing sheet counts as no rows, and the result is held at 0.
void ZoomDraw::ComputeSheetRows()
{
    const auto rows = [this](int sheet) {
        const QImage& picture = LargeFigureSheet(sheet);
        // Large sheets have cells of twice the listed size: sheet 0 with cells 33 high has rows of
        // 66, so a picture 660 high has 10 rows and the uncrewed guns are in row 9.
        return picture.isNull() ? 0 : picture.height() / (2 * FigureSizes[sheet].height());
    };
    _uncrewedRow = std::max(0, rows(0) - 1);
    // Two nation slots share a row here, hence half as many rows, rounded up.
    _routedInfantryRow = std::max(0, rows(2) - (SheetSlots + 1) / 2);
    _routedSkirmisherRow = std::max(0, rows(4) - SheetSlots);
}

void ZoomDraw::StoreSelection(const int indices[], int count)
{
    _selectedUnits.fill(false);
    for (int i = 0; i < count; ++i) {
        // Indices outside the eight flags are dropped, as a longer stack can supply them.
        if (indices[i] >= 0 && indices[i] < 8) {
            _selectedUnits[static_cast<std::size_t>(indices[i])] = true;
        }
    }
}

void ZoomDraw::SetSelectedUnits(const int indices[], int count)
{
    StoreSelection(indices, count);
    // The selection shows only on the bases of a tilted view, so other settings store it without a
    // redraw.
    if (Is3D() && _showBases && _engine.IsOnMap(_currentHex.x, _currentHex.y)) {
        RedrawHex(_currentHex.x, _currentHex.y);
    }
}

void ZoomDraw::ClearSelectedUnits() { _selectedUnits.fill(false); }

void ZoomDraw::SetSelectionAndCurrentHex(int x, int y, const int indices[], int count)
{
    StoreSelection(indices, count);
    // Calls the base class directly, since this class's own SetCurrentHex would wipe the selection
    // just stored.
    ForcesDraw::SetCurrentHex(x, y);
}

bool ZoomDraw::IsSelected(int index) const
{
    return index >= 0 && index < 8 && _selectedUnits[static_cast<std::size_t>(index)];
}

QSize ZoomDraw::FigureSize(int sheet) const
{
    const QSize s = FigureSizes[std::clamp(sheet, 0, FigureSheetCount - 1)];
    return {Scaled(s.width()), Scaled(s.height())};
}

QSize ZoomDraw::BaseSize(int type) const
{
    const QSize s = BaseSizes[std::clamp(type, 0, BaseTypeCount - 1)];
    return {Scaled(s.width()), Scaled(s.height())};
}

// Turns the figure into a sheet and a cell number, counted row by row from the upper left. The
// facing gives the column within a group of six; nation, slot or icon gives the row.
SheetCell ZoomDraw::FigureCell(const UnitState& unit, bool details) const
{
    // A record facing None shows its first picture, not the next group's.
    const int i = unit.facing.IsValid() ? unit.facing.Index() : 0;
    const int n = unit.item ? std::clamp(unit.item->NationCode(), 0, 5) : 0;
    const int q = unit.item ? std::clamp(unit.item->NationSlot(), 0, SheetSlots - 1) : 0;
    // Without details the first icon is used, so the picture does not tell which unit it is.
    const int k = unit.item && details ? std::max(0, unit.item->Icon()) : 0;
    switch (FigureOf(unit)) {
    case Figure::Leader: return {5, i + 6 * n};
    case Figure::Wagon: return {3, i};
    case Figure::Ship: return {6, i + 6 * k};
    case Figure::Skirmisher: return {4, i + 6 * k};
    case Figure::RoutedSkirmisher: return {4, i + 6 * (_routedSkirmisherRow + q)};
    // Rows of sheet 2 have 13 cells: six facings in line, six in column and one square. Icon 2
    // with facing 3 gives line cell 29, column cell 35 and square cell 38.
    case Figure::Line: return {2, 13 * k + i};
    case Figure::Column: return {2, 13 * k + 6 + i};
    case Figure::Square: return {2, 13 * k + 12};
    // Two slots fill one row of 13 and q / 2 skips the unused thirteenth cell: slot 3 adds 18 + 1
    // = 19, the second half of the second row.
    case Figure::RoutedInfantry: return {2, i + 13 * _routedInfantryRow + 6 * q + q / 2};
    case Figure::Unlimbered: return {0, i + 6 * k};
    // The added 6 skips the first row, which holds the wagons.
    case Figure::Limbered: return {3, i + 6 * n + 6};
    case Figure::Uncrewed: return {0, i + 6 * _uncrewedRow};
    // The mounted rows follow the routed cavalry, which has one row for each slot.
    case Figure::Mounted: return {1, i + 6 * (SheetSlots + k)};
    case Figure::Dismounted: return {2, 13 * k + i};
    case Figure::RoutedCavalry: return {1, i + 6 * q};
    default: return {};
    }
}

// Several figures share a base. Ships and empty records get -1, which makes BaseCell return before
// it computes a cell.
int ZoomDraw::BaseType(const UnitState& unit)
{
    switch (FigureOf(unit)) {
    case Figure::Leader:
    case Figure::Unlimbered:
    case Figure::Uncrewed:
    case Figure::Mounted:
    case Figure::RoutedCavalry:
    case Figure::RoutedInfantry: return 0;
    case Figure::Wagon:
    case Figure::Limbered: return 1;
    case Figure::Line:
    case Figure::Dismounted: return 2;
    case Figure::Square: return 3;
    case Figure::Column: return 4;
    case Figure::Skirmisher:
    case Figure::RoutedSkirmisher: return 5;
    default: return -1;
    }
}

SheetCell ZoomDraw::BaseCell(const UnitState& unit, int r, bool selected) const
{
    const int type = BaseType(unit);
    if (type < 0) {
        return {};
    }
    // A square has one base picture. Other types have three, because facings three apart, being
    // opposite, share one.
    const int m = type == 3 ? 1 : 3;
    const int f = unit.facing.Index() % m;
    const int n = unit.item ? std::clamp(unit.item->NationCode(), 0, 5) : 0;
    // With the figures hidden, the base alone marks the unit, so one without a highlight takes the
    // highlight colour that isn't in use for highlights.
    if (!_showUnits && r == 0) {
        r = _altHighlight ? 2 : 1;
    }
    if (_showUnits && _showBases) {
        const int s = selected ? 1 : 0;
        const int highlight = r == 1 ? 4 * m : r == 2 ? 30 * m : 0;
        // Cells come in groups of m. Nations pair up, and each pair starts ten groups after the
        // last; selection adds two groups, the first highlight four and the second thirty. Nation
        // 3 with m = 3 and f = 1 gives (3 + 8 + 2) * 3 + 1 = 40, or 46 when selected.
        return {type, (n + 8 * (n / 2) + 2 + 2 * s) * m + f + highlight};
    }
    // Without bases the two highlight colours have a base of their own each, without nation.
    return {type, r == 2 ? m + f : f};
}

// Losses are counted in steps of 25, rounded up, and eight steps make a size. Losses of 1 to 200
// use one of six pictures, 201 to 400 one of two, and more the last one. For nation 1, 250 losses
// give cell 66 or 67. No losses give -1.
int ZoomDraw::CarnageCell(int nationCode, int losses, int x, int y)
{
    const int v = (losses + 24) / 25;
    if (v <= 0) {
        return -1;
    }
    const int w = (v + 7) / 8;
    const int base = 24 * nationCode;
    return w == 1 ? base + 36 + (x + y) % 6 : w == 2 ? base + 42 + (x + y) % 2 : base + 44;
}

// Leaders use the hexagon turned by one corner, so a leader and a unit with the same position
// index don't cover each other: a leader at index 5 stands on corner 0.
QPoint ZoomDraw::PlaceOf(int x, int y, const UnitState& unit) const
{
    const int i = unit.position.Index();
    const bool leader = unit.item && unit.item->Kind() == KindLeader;
    const auto corners = leader ? MarkerHexagonRotated(x, y) : MarkerHexagon(x, y);
    const ViewPoint corner = corners[static_cast<std::size_t>(std::clamp(i, 0, 5))];
    return {corner.x, corner.y};
}

ZoomDraw::Places ZoomDraw::PlacesOf(int x, int y) const
{
    Places places{};
    int index = 0;
    // The index advances for skipped records too, because it must match the list index the
    // selection uses.
    for (const auto* node = _engine._hexUnits[x][y].First(); node; node = node->_next, ++index) {
        const UnitState& record = node->_item;
        if (!record.position.IsValid() || !record.item) {
            continue;
        }
        const bool leader = record.item->Kind() == KindLeader;
        // Units take places 0 to 5 and leaders 6 to 11. When two records claim the same place, the
        // later one in the list is kept.
        places[static_cast<std::size_t>(record.position.Index() + (leader ? 6 : 0))] = {&record, index};
    }
    return places;
}

// A higher hex in front hides part of this one, so its pieces must be cut off there. Only the
// three lower neighbours can do so, and a hex with neither pieces nor breastworks needs no clip.
bool ZoomDraw::NeedsClip(int x, int y, const Places& places) const
{
    const bool occupied = std::any_of(places.begin(), places.end(), [](const Place& pl) { return pl.unit; });
    if (!occupied && _engine.Breastworks(x, y).IsEmpty()) {
        return false;
    }
    for (Direction d : {Direction::Down, Direction::DownRight, Direction::DownLeft}) {
        HexPos n;
        if (_engine.Neighbour(d, x, y, n) && _engine.Elevation(n.x, n.y) > _engine.Elevation(x, y)) {
            return true;
        }
    }
    return false;
}

void ZoomDraw::DrawUnitsInRange(QPainter& p, int x0, int y0, int columns, int rows)
{
    if (!Is3D()) {
        ForcesDraw::DrawUnitsInRange(p, x0, y0, columns, rows);
        return;
    }
    for (int y = y0; y < y0 + rows; ++y) {
        // Odd columns lie half a row higher and are drawn first, so pieces nearer the viewer cover
        // those behind them.
        for (int odd = 1; odd >= 0; --odd) {
            // Starts at the first column of the wanted parity: from x0 = 4 the odd pass begins at
            // 5 and the even pass at 4.
            for (int x = x0 + ((x0 % 2 == odd) ? 0 : 1); x < x0 + columns; x += 2) {
                if (_engine.IsOnMap(x, y) && NeedsDrawing(x, y)) {
                    DrawHex(p, x, y);
                }
            }
        }
    }
}

void ZoomDraw::DrawSheetCell(QPainter& p, const QImage& sheet, int cell, int columns, const QSize& size,
                             const QPoint& topLeft) const
{
    if (sheet.isNull() || cell < 0) {
        return;
    }
    // Cell 20 on a sheet of 13 columns is column 7 of row 1.
    const QPoint source(size.width() * (cell % columns), size.height() * (cell / columns));
    p.drawImage(topLeft, sheet, QRect(source, size));
}

void ZoomDraw::DrawCarnage(QPainter& p, int x, int y)
{
    // Losses belong to the figures' display, so hiding the units hides them as well.
    if (!_showUnits || !_showCarnage || !_engine.HasLosses(x, y)) {
        return;
    }
    const QImage& atlas = SymbolAtlas(-1);
    const ViewPoint c = HexCentre(x, y);
    if (_engine.HasWagonWreck(x, y)) {
        DrawCell(p, atlas, WagonWreckCell, c.x, c.y);
    }
    if (_engine.HasDeadHorses(x, y)) {
        // Taking the variant from the position gives a hex the same picture at each redraw.
        DrawCell(p, atlas, DeadHorsesCell + (x + y) % 3, c.x, c.y);
    }
    // Zero before the first Reset, so no losses are drawn until the slot count is known.
    const int slotCount = std::min(_slotCountForSheets, SheetSlots);
    for (int slot = 0; slot < slotCount; ++slot) {
        const int code = std::clamp(_engine._oob.NationCode(slot), 0, 5);
        DrawCell(p, atlas, CarnageCell(code, _engine.HexLosses(x, y, slot), x, y), c.x, c.y);
    }
    if (_engine.HasGunWreck(x, y)) {
        DrawCell(p, atlas, GunWreckCell + (x + y) % 3, c.x, c.y);
    }
}

// Draws from the ground up, so the order of the steps decides what covers what: bridge,
// fortifications, losses, pieces, then the objective and supply markers.
void ZoomDraw::DrawHex(QPainter& p, int x, int y)
{
    DrawBridgeRecord(p, x, y);
    const QImage& atlas = SymbolAtlas(-1);
    const ViewPoint c = HexCentre(x, y);
    const int v = (x + y) % 6;
    if (_engine.HasFortification(x, y, FortificationBits::Abatis)) {
        DrawCell(p, atlas, Abatis3DCell + v, c.x, c.y);
    }
    if (_engine.HasFortification(x, y, FortificationBits::Trench)) {
        DrawCell(p, atlas, Trench3DCell + v, c.x, c.y);
    }
    DrawCarnage(p, x, y);
    if (_engine.UnitsShown(x, y)) {
        const Places places = PlacesOf(x, y);
        const bool clip = NeedsClip(x, y, places);
        // Runs one drawing step over the occupied places and sets and removes the clip itself, so
        // the painter leaves each pass as it came. The separate passes put all bases beneath all
        // figures.
        const auto pass = [&](auto draw) {
            if (clip) {
                PushHighlightClip(p, x, y);
            }
            for (int slot : PlaceOrder) {
                if (const Place& place = places[static_cast<std::size_t>(slot)]; place.unit) {
                    draw(place);
                }
            }
            if (clip) {
                PopClip(p);
            }
        };
        pass([&](const Place& place) { DrawBase(p, x, y, place); });
        if (_showUnits) {
            const bool details = DetailsShown(x, y);
            pass([&](const Place& place) {
                DrawFigure(p, x, y, *place.unit, details);
                DrawUnitFlag(p, x, y, *place.unit, details);
            });
            DrawLeaderFlag(p, x, y, places);
        }
    } else if (_engine.IsFullySpotted(x, y) && _showUnits) {
        // The hex is spotted but its units aren't shown, so only a nation's marker appears; a code
        // below zero falls back to nation 0.
        const int code = std::max(0, NationCodeOfSlot(_engine.NationOfHex(x, y)));
        DrawCell(p, atlas, 24 * code + 28, c.x, c.y);
    }
    if (_engine.IsKnownOccupied(x, y)) {
        // Uses the thirteenth cell of the first routed infantry row, which the routed figures
        // skip.
        const QSize size = FigureSize(2);
        DrawSheetCell(p, SymbolAtlas(2), 13 * _routedInfantryRow + 12, FigureColumns[2], size,
                      QPoint(c.x - CellWidth() / 2, c.y - CellHeight() / 2));
    }
    if (_showObjectives && _engine._objectiveHexes[x][y].value != 0) {
        DrawObjective(p, x, y, 24, 24);
    }
    if (_showSupplySources && _engine._supplySources[x][y] != -1) {
        DrawCell(p, atlas, SupplySource3DCell, c.x, c.y);
    }
}

// Centres the base under the figure. The offsets are subtracted, so a negative dx moves the base
// right and a negative dy moves it down.
void ZoomDraw::DrawBase(QPainter& p, int x, int y, const Place& place)
{
    const UnitState& unit = *place.unit;
    const int r = SwappedHighlight(unit, x, y);
    // The flags hold list indices of the current hex only; without the second test the same
    // indices would light up in other hexes.
    const bool selected = IsSelected(place.listIndex) && HexPos{x, y} == _currentHex;
    const SheetCell cell = BaseCell(unit, r, selected);
    if (cell.sheet < 0) {
        return;
    }
    const Figure figure = FigureOf(unit);
    const Direction facing = unit.facing;
    int dx = 0;
    if (figure == Figure::Leader || figure == Figure::Mounted || figure == Figure::Dismounted ||
        figure == Figure::RoutedCavalry || figure == Figure::Unlimbered) {
        dx = DirectionOffset(facing, -3, 0);
    } else if (figure == Figure::Limbered) {
        dx = facing == Direction::DownLeft ? 2 : facing == Direction::UpRight ? -2 : 0;
    }
    // Applies to figures without a case of their own below, such as the wagon.
    int dy = -11;
    switch (figure) {
    case Figure::Leader: dy = -12; break;
    case Figure::Skirmisher:
    case Figure::RoutedSkirmisher: dy = -10; break;
    case Figure::RoutedInfantry:
    case Figure::Column:
    case Figure::Line: dy = -9; break;
    case Figure::Square: dy = -6; break;
    case Figure::Mounted:
    case Figure::Dismounted:
    case Figure::RoutedCavalry: dy = -14; break;
    case Figure::Limbered: dy = -11; break;
    case Figure::Unlimbered:
    case Figure::Uncrewed: dy = -10; break;
    default: break;
    }
    const QSize size = BaseSize(cell.sheet);
    const QPoint at = PlaceOf(x, y, unit);
    const QRect rect(at.x() - Scaled(dx) - size.width() / 2, at.y() - Scaled(dy) - size.height() / 2, size.width(),
                     size.height());
    // The division mark replaces the base and appears even when bases are switched off.
    if (_divisionColours) {
        DrawDivisionMark(p, unit, rect, r != 0);
        return;
    }
    // With bases off, a base is still drawn under a visible figure that is highlighted; with the
    // figures off too, nothing is.
    if ((_showUnits && !_showBases && r == 0) || (!_showUnits && !_showBases)) {
        return;
    }
    DrawSheetCell(p, BasesAtlas(cell.sheet), cell.cell, BaseColumns[cell.sheet], size, rect.topLeft());
}

void ZoomDraw::DrawFigure(QPainter& p, int x, int y, const UnitState& unit, bool details)
{
    const SheetCell cell = FigureCell(unit, details);
    if (cell.sheet < 0) {
        return;
    }
    const QSize size = FigureSize(cell.sheet);
    const QPoint place = PlaceOf(x, y, unit);
    const QPoint topLeft(place.x() - size.width() / 2, place.y() - size.height() / 2);
    const QImage& sheet = SymbolAtlas(cell.sheet);
    DrawSheetCell(p, sheet, cell.cell, FigureColumns[cell.sheet], size, topLeft);
    // An oversized line gets the same picture a second time, slightly shifted, so that it looks
    // deeper. The shift depends on the facing; opposite facings 0 and 3 use opposite shifts, while
    // 1 and 4 share one.
    if (_engine.IsOversizedLine(unit)) {
        QPoint shift;
        switch (unit.facing.Index()) {
        case 0: shift = {4, 1}; break;
        case 1:
        case 4: shift = {0, 2}; break;
        case 2: shift = {4, -1}; break;
        case 3: shift = {-4, -1}; break;
        case 5: shift = {-4, 1}; break;
        default: break;
        }
        DrawSheetCell(p, sheet, cell.cell, FigureColumns[cell.sheet], size,
                      topLeft + QPoint(Scaled(shift.x()), Scaled(shift.y())));
    }
}

// Only combat units in formation carry a flag: guns, routed units, skirmishers and squadrons are
// left out.
void ZoomDraw::DrawUnitFlag(QPainter& p, int x, int y, const UnitState& unit, bool details)
{
    if (!_showUnits || !_showFlags || !unit.item || unit.item->Kind() != KindUnit || unit.item->IsGun() ||
        (unit.flags & (UnitFlag::Routed | UnitFlag::Skirmishers | UnitFlag::Squadron))) {
        return;
    }
    const int n = std::clamp(unit.item->NationCode(), 0, 5);
    const bool cavalry = unit.item->Arm() == ArmCavalry;
    // The guard's own flag would tell what fog of war hides.
    const int cell = n == 0 && details && unit.item->IsGuard() ? 27 : 24 * n + (cavalry ? 26 : 25);
    QPoint centre = PlaceOf(x, y, unit) - QPoint(0, Scaled(5));
    // A unit in column has its flag moved sideways according to its facing, away from the middle
    // of the figure.
    if (FigureOf(unit) == Figure::Column) {
        const int a = ZoomLevel() == 4 ? 15 : 7;
        switch (unit.facing.Index()) {
        case 0: centre += QPoint(a, -a); break;
        case 1: centre += QPoint(Scaled(10), 0); break;
        case 2: centre += QPoint(a, Scaled(5)); break;
        case 3: centre += QPoint(-a, Scaled(5)); break;
        case 4: centre += QPoint(-Scaled(10), 0); break;
        case 5: centre += QPoint(-a, -a); break;
        default: break;
        }
    }
    DrawCell(p, SymbolAtlas(-1), cell, centre.x(), centre.y());
}

// Shows one flag per hex, that of the highest commanding leader present. PlacesOf admits only
// records with an item, so the item needs no test here.
void ZoomDraw::DrawLeaderFlag(QPainter& p, int x, int y, const Places& places)
{
    if (!_showFlags) {
        return;
    }
    const UnitState* senior = nullptr;
    // A smaller kind is a higher command, and kinds from 5 on never win. The strict comparison
    // keeps the first leader in drawing order when two are equal.
    int best = 5;
    for (int slot : PlaceOrder) {
        const UnitState* unit = places[static_cast<std::size_t>(slot)].unit;
        if (!unit || unit->item->Kind() != KindLeader || !unit->IsCommandingLeader() || !unit->Formation()) {
            continue;
        }
        const int level = unit->Formation()->Kind();
        if (level < best) {
            best = level;
            senior = unit;
        }
    }
    // Fog over the senior leader leaves the hex without a flag; no junior one takes its place.
    if (!senior || HasFogForUnit(*senior)) {
        return;
    }
    // A best level of 2 gives cell 194, or 206 when highlighted.
    const int cell = (HighlightTest(*senior, x, y) != 0 ? HighlightedLeaderFlagCell : LeaderFlagCell) + best;
    const ViewPoint c = HexCentre(x, y);
    const int lift = ZoomLevel() == 4 ? 10 : 7;
    DrawCellIn(p, SymbolAtlas(-1), cell,
               QRect(c.x - CellWidth() / 2 - lift, c.y - CellHeight() / 2 - lift, CellWidth(), CellHeight()));
}

void ZoomDraw::DrawJumpMap(QPainter& p, int cx, int cy)
{
    ForcesDraw::DrawJumpMap(p, cx, cy);
    const int w = _engine.Width(), h = _engine.Height();
    // Width and height are divisors below, so an empty map must leave here.
    if (w < 1 || h < 1) {
        return;
    }
    static const QColor nations[6] = {QColor(0, 0, 255), QColor(255, 0, 0),  QColor(32, 32, 32),
                                      QColor(0, 255, 0), QColor(128, 64, 0), QColor(239, 174, 34)};
    // Below five whole pixels a column, blocks are a fixed 6 by 6. A picture 300 wide with 100
    // columns uses these, while one 1000 wide gets blocks 11 wide.
    const bool small = cx / w < 5;
    const int bw = small ? 6 : cx / w + 1, bh = small ? 6 : cy / h + 1;
    const auto block = [&](int x, int y, const QColor& colour) {
        const ViewPoint c = HexCentre(x, y);
        // The products of picture size and map pixels are computed in long long, because they can
        // exceed an int on large maps.
        const QRect r(static_cast<int>(static_cast<long long>(cx) * c.x / MapPixelWidth()) - bw / 2,
                      static_cast<int>(static_cast<long long>(cy) * c.y / MapPixelHeight()) - bh / 2, bw, bh);
        if (small) {
            p.fillRect(r, colour);
        } else {
            p.setBrush(colour);
            p.drawRect(r);
        }
    };
    // Keeps the caller's brush from being changed by the blocks.
    p.save();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (_engine.UnitsShown(x, y) || _engine.IsFullySpotted(x, y)) {
                // A negative nation code is clamped to the first colour, which keeps the index
                // within the six.
                block(x, y, nations[std::clamp(NationCodeOfSlot(_engine.NationOfHex(x, y)), 0, 5)]);
            }
        }
    }
    // A second sweep after all units, so an objective's yellow block covers the nation colour.
    // Objectives whose holder belongs to no side are left out.
    if (_showObjectives) {
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const ObjectiveHex& objective = _engine._objectiveHexes[x][y];
                if (objective.value != 0 && SideOfSlot(objective.holder) >= 0) {
                    block(x, y, QColor(255, 255, 0));
                }
            }
        }
    }
    p.restore();
}
