// The forces in the flat views: stacks as counters, fortifications, bridge records, markers,
// division colours and the strength and combat-modifier labels.
#include "ForcesDraw.h"

#include "CompoundItem.h"
#include "Control.h"
#include "HexGeometry.h"
#include "Sides.h"

#include <algorithm>

namespace {

// The flat views' fortification cells: level 0 has its own.
constexpr int AbatisCell(int level) { return level == 0 ? 96 : 120; }
// DrawHex adds a variant of 0 to 5 to this base, so six consecutive cells are in use: 108 to 113
// at level 0 and 132 to 137 at the other levels.
constexpr int TrenchCell(int level) { return level == 0 ? 108 : 132; }
constexpr int OccupiedCell = 0;
constexpr int KnownOccupiedCell = 11;
constexpr int ObjectiveCell = 36;
constexpr int SupplySourceCell = 46;

bool IsLeader(const UnitState& unit) { return unit.item && unit.item->Kind() == KindLeader; }

// The level of the formation a commanding leader commands; 5 for every other leader.
int LeaderRank(const UnitState& leader)
{
    // A smaller number is a higher command. ShownUnit starts its search at 6, so even a leader of
    // rank 5 can be chosen.
    const Item* formation = leader.Formation();
    return leader.IsCommandingLeader() && formation && formation->Kind() <= KindBrigade ? formation->Kind() : 5;
}

} // namespace

// The engine is kept by reference and read on every draw, so it must outlive this widget.
ForcesDraw::ForcesDraw(Control& engine, QWidget* parent)
    : MapCopy(engine, parent), _engine(engine), _outlinePen(QColor(255, 0, 0), 2)
{
}

ForcesDraw::~ForcesDraw() = default;

int ForcesDraw::GetSeason() const { return _engine._season; }

void ForcesDraw::Reset()
{
    // Only the organisation mode is dropped here. ClearHighlight also nulls the two raw item
    // pointers of that mode and asks for no redraw itself.
    if (_highlightMode == HighlightOrganisationMode) {
        ClearHighlight();
    }
    // The file name goes in before the base class resets, so the reset runs with the new name in
    // place.
    SetMapName(_engine._mapFile);
    MapCopy::Reset();
}

void ForcesDraw::DrawArea(QPainter& p, const QRect& mapRect)
{
    // The order is the stacking order: the map below, then the forces, then the labels, which
    // would otherwise disappear under the counters.
    MapCopy::DrawArea(p, mapRect);
    const HexRange range = VisibleRange(mapRect.x(), mapRect.y(), mapRect.width(), mapRect.height());
    DrawUnitsInRange(p, range.x0, range.y0, range.columns, range.rows);
    if (_showCombatModifiers) {
        DrawCombatModifiers(p, range);
    }
    if (_showUnitStrength) {
        DrawStrengthLabels(p, range);
    }
}

void ForcesDraw::DrawUnitsInRange(QPainter& p, int x0, int y0, int columns, int rows)
{
    // Both loops run downwards, for x0 = 4 and three columns 6, 5, 4. Where the pictures of
    // neighbouring hexes overlap, the hex with the lower x or y is painted later and lies on top.
    for (int x = x0 + columns - 1; x >= x0; --x) {
        for (int y = y0 + rows - 1; y >= y0; --y) {
            // IsOnMap must come first: NeedsDrawing indexes the engine's arrays with x and y
            // without a check of its own.
            if (_engine.IsOnMap(x, y) && NeedsDrawing(x, y)) {
                DrawHex(p, x, y);
            }
        }
    }
}

// Filters out hexes with nothing to show. Each thing DrawHex can paint needs a term here, or its
// marker is missing in hexes that hold nothing else. The term for losses counts in the 3D views
// only; DrawHex paints nothing for it.
bool ForcesDraw::NeedsDrawing(int x, int y) const
{
    return (_showSupplySources && _engine._supplySources[x][y] != -1) ||
           _engine.HasFortification(x, y, FortificationBits::Abatis | FortificationBits::Trench) ||
           _engine.UnitsShown(x, y) || _engine.IsFullySpotted(x, y) ||
           (_showObjectives && _engine._objectiveHexes[x][y].value != 0) ||
           _engine._bridges[x][y].hexsides.Bits() != Direction::None || _engine.IsKnownOccupied(x, y) ||
           (Is3D() && _engine.HasLosses(x, y));
}

QRect ForcesDraw::CellRect(int cx, int cy) const
{
    // Integer halves put an even cell one pixel further to the left and top: width 24 covers cx -
    // 12 to cx + 11, width 25 covers cx - 12 to cx + 12.
    return QRect(cx - CellWidth() / 2, cy - CellHeight() / 2, CellWidth(), CellHeight());
}

void ForcesDraw::DrawBridgeRecord(QPainter& p, int x, int y)
{
    const Bridge& bridge = _engine._bridges[x][y];
    const int bits = bridge.hexsides.Bits();
    const QImage& atlas = BridgeAtlas();
    // Past this test at least one bit is set, which the next step needs: bits & -bits keeps the
    // lowest one, so 20 (binary 10100) gives 4. The remainder by 3 then lets indices three apart,
    // such as 1 and 4, share a column.
    if (bits == Direction::None || bits == 0 || atlas.isNull()) {
        return;
    }
    // The first bridged hexside gives the column: its axis through the hex.
    const int column = Direction(bits & -bits).Index() % 3;
    // A capacity of zero or less takes the second row of the picture.
    const int row = bridge.capacity > 0 ? 0 : 1;
    const int w = BridgeCellWidth(), h = BridgeCellHeight();
    const ViewPoint c = HexCentre(x, y);
    p.drawImage(QPoint(c.x - w / 2, c.y - h / 2), atlas, QRect(column * w, row * h, w, h));
}

void ForcesDraw::DrawObjective(QPainter& p, int x, int y, int cellBase, int cellStep)
{
    const ObjectiveHex& objective = _engine._objectiveHexes[x][y];
    const ViewPoint c = HexCentre(x, y);
    // A negative holder gives -1 and so leads to the neutral marker below. A held objective takes
    // cellBase + cellStep * code: with DrawHex's 36 and 1, code 2 is cell 38.
    const int code = NationCodeOfSlot(objective.holder);
    if (code >= 0) {
        DrawCell(p, SymbolAtlas(-1), cellBase + cellStep * code, c.x, c.y);
        return;
    }
    // Nobody holds it: a neutral marker, a grey star-like diamond the size of a quarter cell.
    const int r = std::max(3, CellWidth() / 6);
    // The radius is a sixth of the cell width but at least 3: width 24 gives 4, width 12 would
    // give 2 and is raised to 3.
    const QPolygon diamond({QPoint(c.x, c.y - r), QPoint(c.x + r, c.y), QPoint(c.x, c.y + r), QPoint(c.x - r, c.y)});
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(160, 160, 160));
    p.drawPolygon(diamond);
    p.restore();
}

void ForcesDraw::DrawHex(QPainter& p, int x, int y)
{
    DrawBridgeRecord(p, x, y);
    const ViewPoint c = HexCentre(x, y);
    const QImage& atlas = SymbolAtlas(-1);
    // The variant depends on the position alone, so a hex keeps its picture from one redraw to the
    // next while its neighbours differ. Hex (4, 5) gives 9 % 6 = 3, hence abatis cell 99 at level
    // 0.
    const int v = (x + y) % 6;
    if (_engine.HasFortification(x, y, FortificationBits::Abatis)) {
        DrawCell(p, atlas, AbatisCell(ZoomLevel()) + v, c.x, c.y);
    }
    if (_engine.HasFortification(x, y, FortificationBits::Trench)) {
        DrawCell(p, atlas, TrenchCell(ZoomLevel()) + v, c.x, c.y);
    }
    if (_showUnits) {
        DrawStack(p, x, y);
        // Painted after the stack so that the marker stays visible on top of the counters.
        if (_engine.IsKnownOccupied(x, y)) {
            DrawCell(p, atlas, KnownOccupiedCell, c.x, c.y);
        }
    } else if (_engine.UnitsShown(x, y) || _engine.IsFullySpotted(x, y)) {
        // With units switched off, one marker stands for the whole stack and tells neither nation
        // nor strength.
        DrawCell(p, atlas, OccupiedCell, c.x, c.y);
    }
    if (_showObjectives && _engine._objectiveHexes[x][y].value != 0) {
        DrawObjective(p, x, y, ObjectiveCell, 1);
    }
    if (_showSupplySources && _engine._supplySources[x][y] != -1) {
        DrawCell(p, atlas, SupplySourceCell, c.x, c.y);
    }
}

bool ForcesDraw::DetailsShown(int x, int y)
{
    const int side = _engine.SideOfHex(x, y);
    // Without fog of war the answer is true at once; the search for a spotting unit runs only when
    // the hex's side is under fog.
    return !_engine.HasFogOfWar(side) || _engine.UnitOfSideInSight(x, y, side, 3);
}

void ForcesDraw::DrawStack(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    // A stack that is not shown but fully spotted gives away only the nation of its first unit.
    // Its cell is offset 3 of the nation's four, code 2 giving 12 + 8 + 3 = 23; highlight results
    // stop at 2 and never reach it.
    if (!_engine.UnitsShown(x, y)) {
        if (_engine.IsFullySpotted(x, y)) {
            const auto* first = _engine._hexUnits[x][y].First();
            const int code = first ? UnitNationCode(first->_item) : 0;
            DrawCell(p, SymbolAtlas(-1), CounterCell(code, 0) + 3, c.x, c.y);
        }
        return;
    }
    const UnitState* shown = ShownUnit(x, y);
    if (!shown) {
        return;
    }
    QRect rect = CellRect(c.x, c.y);
    // DrawCounters moves rect onto the topmost counter, and the symbol must go into that moved
    // rectangle, so the calls cannot be swapped.
    if (IsLeader(*shown)) {
        DrawCounters(p, x, y, rect, true);
        // The leader DrawCounters picked need not be the shown one, and above three units it
        // paints none. The shown leader's own counter is therefore painted on the top place before
        // the symbol.
        DrawCounterBackground(p, *shown, x, y, rect);
        // A leader's details depend on the fog of the hex's side alone; spotters, which count for
        // units in DetailsShown, play no part.
        const bool details = !_engine.HasFogOfWar(SideOfSlot(_engine.NationOfHex(x, y)));
        DrawCellIn(p, SymbolAtlas(-1), SymbolCell(*shown, details), rect);
    } else {
        const bool details = DetailsShown(x, y);
        DrawCounters(p, x, y, rect, false);
        DrawCellIn(p, SymbolAtlas(-1), SymbolCell(*shown, details), rect);
    }
}

// Picks the leader with the lowest rank number, the earlier in the list on a tie, and the first
// unit that is no leader. The option decides which is preferred and the other is the fallback, so
// the answer is null only for an empty stack.
const UnitState* ForcesDraw::ShownUnit(int x, int y) const
{
    const UnitState* leader = nullptr;
    const UnitState* unit = nullptr;
    int best = 6;
    for (const auto* node = _engine._hexUnits[x][y].First(); node; node = node->_next) {
        const UnitState& record = node->_item;
        if (IsLeader(record)) {
            if (const int rank = LeaderRank(record); rank < best) {
                best = rank;
                leader = &record;
            }
        } else if (!unit) {
            unit = &record;
        }
    }
    if (_leadersOnTop) {
        return leader ? leader : unit;
    }
    return unit ? unit : leader;
}

// Paints the pile from the bottom up and leaves rect on its top counter. Callers pass withLeader
// when the shown record is a leader, so at least one counter is painted before the final step
// back.
void ForcesDraw::DrawCounters(QPainter& p, int x, int y, QRect& rect, bool withLeader)
{
    const int b = std::min(_engine.NonLeaderCount(x, y), 4);
    // Starts the pile left and below the centre. With three units at level 1 the counters lie at
    // (-2, 2), (0, 0) and (2, -2), which centres the pile on the hex.
    rect.translate(1 - b, b - 1);
    const int d = ZoomLevel() == 2 ? 4 : ZoomLevel() == 1 ? 2 : 1;
    const XCList<UnitState>& units = _engine._hexUnits[x][y];
    const UnitState* leader = nullptr;
    int drawn = 0, counted = 0;
    const auto* first = units.First();
    // The first node's back link leads to the tail, so the walk runs from the last record to the
    // first and stops after it. In a pile of up to four units the first unit thus lands on top,
    // the same one ShownUnit picks.
    for (const auto* node = first ? first->_back : nullptr; node; node = node == first ? nullptr : node->_back) {
        const UnitState& record = node->_item;
        if (IsLeader(record)) {
            if (!leader) {
                leader = &record;
            }
            continue;
        }
        // At most four counters are painted, but counting goes on so that the test below knows a
        // full pile.
        if (drawn < 4) {
            DrawCounterBackground(p, record, x, y, rect);
            rect.translate(d, -d);
            ++drawn;
        }
        ++counted;
    }
    // The loop leaves rect one step beyond the last counter, so it is moved back. A full pile gets
    // no extra counter for a leader.
    if (counted > 3) {
        rect.translate(-d, d);
        return;
    }
    if (withLeader && leader) {
        DrawCounterBackground(p, *leader, x, y, rect);
        rect.translate(d, -d);
    }
    rect.translate(-d, d);
}

// Four cells for each of six nations fill 12 to 35, just below the objective cells from 36. The
// clamp keeps an odd nation code inside that block.
int ForcesDraw::CounterCell(int nationCode, int highlight) { return 12 + 4 * std::clamp(nationCode, 0, 5) + highlight; }

int ForcesDraw::SwappedHighlight(const UnitState& unit, int x, int y)
{
    const int r = HighlightTest(unit, x, y);
    // 3 - r exchanges the two colours, 1 for 2 and 2 for 1; 0 stays unmarked.
    return _altHighlight && r != 0 ? 3 - r : r;
}

void ForcesDraw::DrawCounterBackground(QPainter& p, const UnitState& unit, int x, int y, const QRect& rect)
{
    DrawCellIn(p, SymbolAtlas(-1), CounterCell(UnitNationCode(unit), SwappedHighlight(unit, x, y)), rect);
    DrawDivisionMark(p, unit, rect, false);
}

int ForcesDraw::NationCodeOfSlot(int slot) const { return slot < 0 ? -1 : _engine._oob.NationCode(slot); }

int ForcesDraw::UnitNationCode(const UnitState& unit) const
{
    // Unlike NationCodeOfSlot this never answers -1: a record without an item counts as nation 0.
    return unit.item ? std::clamp(unit.item->NationCode(), 0, 5) : 0;
}

bool ForcesDraw::HasFogForUnit(const UnitState& unit) const
{
    return unit.item && _engine.HasFogOfWar(SideOfSlot(unit.item->NationSlot()));
}

QColor ForcesDraw::DivisionColour(const Item* item)
{
    // The search starts at the parent, so the item's own kind is not tested. Without a high enough
    // formation above it, its own name gives the colour.
    const Item* named = item;
    for (const Item* up = item ? item->Parent() : nullptr; up; up = up->Parent()) {
        if (up->Kind() <= KindDivision) {
            named = up;
            break;
        }
    }
    // Hashes the name into three base-6 digits. "AB" gives (65 + 36 * 66) ^ 66 = 2507, hence r =
    // 5, g = 3, b = 3 and the colour (153, 153, 255). The last letter pairs with the terminating
    // zero. The signed char casts give the same colour on platforms where plain char is unsigned.
    int h = 0;
    if (named) {
        const char* name = named->Name().Text();
        for (std::size_t i = 0; name[i] != '\0'; ++i) {
            const int c = static_cast<signed char>(name[i]);
            const int s = static_cast<signed char>(name[i + 1]);
            h ^= c + 36 * s;
        }
    }
    int r = h % 6, g = (h / 6) % 6, b = (h / 36) % 6;
    // Lifts the darkest colours: (0, 0, 0), which a null item also gives, becomes (1, 1, 1) and so
    // 51 in each channel.
    if (r + g + b <= 3) {
        ++r;
        ++g;
        ++b;
    }
    // The mask matters for negative digits, which letters above 127 can cause: -1 * 51 becomes
    // 205, a valid channel value.
    const auto byte = [](int v) { return (v * 51) & 0xFF; };
    return QColor(byte(b), byte(g), byte(r));
}

void ForcesDraw::DrawDivisionMark(QPainter& p, const UnitState& unit, const QRect& rect, bool outlined)
{
    // The mark would tell the formation of a unit under fog, so such a unit gets none.
    if (!_divisionColours || !unit.item || HasFogForUnit(unit)) {
        return;
    }
    const int l = rect.left(), t = rect.top(), w = rect.width(), h = rect.height();
    QRect mark;
    // Levels 0 to 2 use fixed pixels that suit their counters; from level 3 the mark grows with
    // the rectangle. A 90 by 90 rectangle at level 3 gives a mark 43 by 43 at offset (27, 29).
    switch (ZoomLevel()) {
    case 0: mark = QRect(l + 11, t + 10, 2, 9); break;
    case 1: mark = QRect(l + 5, t + 5, 3, 21); break;
    case 2: mark = QRect(l + 11, t + 10, 6, 42); break;
    case 3: mark = QRect(l + w / 3 - 3, t + h / 3 - 1, w / 2 - 2, h / 2 - 2); break;
    default: mark = QRect(l + w / 3 - 5, t + h / 3 - 1, w / 2 - 2, h / 2 - 2); break;
    }
    p.fillRect(mark, DivisionColour(unit.item));
    p.setBackground(Qt::white);
    if (outlined) {
        p.save();
        p.setPen(_outlinePen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(mark);
        p.restore();
    }
}

QString ForcesDraw::StrengthText(int men, int guns, bool limbered, bool fog, bool hideTens)
{
    QString menPart, gunPart;
    // Under fog only the thousands, hundreds or tens in front stay readable: 1234 men read "1XXX",
    // 12345 read "12XXX" and 7 read "X". With hideTens those digits go too and only the magnitude
    // is left. Zero men give no part at all.
    if (men != 0) {
        if (!fog) {
            menPart = QString::number(men);
        } else if (men < 10) {
            menPart = "X";
        } else if (men < 100) {
            menPart = hideTens ? "XX" : QString("%1X").arg(men / 10);
        } else if (men < 1000) {
            menPart = hideTens ? "XXX" : QString("%1XX").arg(men / 100);
        } else {
            menPart = hideTens ? "XXXX" : QString("%1XXX").arg(men / 1000);
        }
    }
    // The flag alone is enough for a gun part: with zero guns it reads "X" under fog and "0"
    // without. Four guns with the flag read "4+" under fog.
    if (guns != 0 || limbered) {
        if (!fog) {
            gunPart = QString::number(guns);
        } else if (guns == 0) {
            gunPart = "X";
        } else {
            gunPart = limbered ? QString("%1+").arg(guns) : QString::number(guns);
        }
    }
    if (!menPart.isEmpty() && !gunPart.isEmpty()) {
        return menPart + " / " + gunPart;
    }
    return menPart.isEmpty() ? gunPart : menPart;
}

QString ForcesDraw::StrengthLabel(int x, int y)
{
    if (!_engine.UnitsShown(x, y)) {
        return {};
    }
    const int side = _engine.SideOfHex(x, y);
    const bool fog = _engine.HasFogOfWar(side);
    bool limbered = false;
    int men = 0, guns = 0;
    bool details = true;
    // Under fog the figures come from DisplayStrength. The flag from the men's call is thrown
    // away; only the guns' call may set limbered, which stays false without fog.
    if (fog) {
        details = _engine.UnitOfSideInSight(x, y, side, 3);
        bool ignored = false;
        men = _engine.DisplayStrength(x, y, details, ignored, false);
        guns = _engine.DisplayStrength(x, y, details, limbered, true);
    } else {
        men = _engine.HexStrength(x, y, false);
        guns = _engine.HexStrength(x, y, true);
    }
    // Without fog details is still true, so the digits are never hidden then, whatever the
    // terrain.
    const bool hideTens = _engine.IsConcealingTerrain(x, y) && !details;
    return StrengthText(men, guns, limbered, fog, hideTens);
}

void ForcesDraw::DrawLabelText(QPainter& p, int x, int y, const QString& text, const QColor& offset,
                               const QColor& centre)
{
    const ViewPoint c = HexCentre(x, y);
    const int half = QFontMetrics(p.font()).horizontalAdvance(text) / 2;
    // Measured from the centre copy at (0, 3), these are the four diagonal neighbours one pixel
    // away, which together form an outline.
    static constexpr int offsets[4][2] = {{1, 4}, {-1, 2}, {1, 2}, {-1, 4}};
    p.setPen(offset);
    for (const auto& o : offsets) {
        p.drawText(c.x + o[0] - half, c.y + o[1], text);
    }
    p.setPen(centre);
    p.drawText(c.x - half, c.y + 3, text);
}

namespace {

// The overlay font of each level.
constexpr int OverlayFontOfLevel[5] = {0, 1, 2, 2, 3};

} // namespace

template <typename Label> void ForcesDraw::ForEachLabel(QPainter& p, const HexRange& range, Label label)
{
    p.save();
    // The font is set before the callback runs because DrawLabelText measures its text with the
    // painter's current font. The clamp keeps the level inside the table.
    p.setFont(LabelFont(OverlayFontOfLevel[std::clamp(ZoomLevel(), 0, 4)]));
    p.setBackgroundMode(Qt::TransparentMode);
    for (int x = range.x0; x < range.x0 + range.columns; ++x) {
        for (int y = range.y0; y < range.y0 + range.rows; ++y) {
            if (_engine.IsOnMap(x, y)) {
                label(x, y);
            }
        }
    }
    p.restore();
}

void ForcesDraw::DrawStrengthLabels(QPainter& p, const HexRange& range)
{
    ForEachLabel(p, range, [&](int x, int y) {
        if (const QString label = StrengthLabel(x, y); !label.isEmpty()) {
            DrawLabelText(p, x, y, label, Qt::white, Qt::black);
        }
    });
}

void ForcesDraw::DrawCombatModifiers(QPainter& p, const HexRange& range)
{
    // Seasons 1 and 2 use black letters with a white edge, the others white letters with a black
    // edge.
    const bool winter = GetSeason() == 1 || GetSeason() == 2;
    const auto& modifiers = _engine._parameters._terrainCombat;
    ForEachLabel(p, range, [&](int x, int y) {
        // The cast turns a negative terrain number into a huge one, so the single size test
        // rejects both ends. A modifier of 0 gets no label; -20 reads "-20%".
        const auto terrain = static_cast<std::size_t>(_engine.Terrain(x, y));
        if (terrain < modifiers.size() && modifiers[terrain] != 0) {
            DrawLabelText(p, x, y, QString("%1%").arg(modifiers[terrain]), winter ? Qt::white : Qt::black,
                          winter ? Qt::black : Qt::white);
        }
    });
}

void ForcesDraw::Redraw3D()
{
    // Bases and flags do not change the flat views, so their setters redraw in 3D only.
    if (Is3D()) {
        RedrawAll();
    }
}

void ForcesDraw::SetCarnage(bool on)
{
    _showCarnage = on;
    RedrawAll();
}

void ForcesDraw::SetDivisionColours(bool on)
{
    _divisionColours = on;
    RedrawAll();
}

void ForcesDraw::SetLeadersOnTop(bool on)
{
    _leadersOnTop = on;
    RedrawAll();
}

void ForcesDraw::SetShowSupplySources(bool on)
{
    _showSupplySources = on;
    RedrawAll();
}

void ForcesDraw::SetAltHighlight(bool on)
{
    _altHighlight = on ? 1 : 0;
    RedrawAll();
}

void ForcesDraw::SetAltOutline(bool on)
{
    _altOutline = on ? 1 : 0;
    RedrawAll();
}

void ForcesDraw::SetUnitBases(bool on)
{
    _showBases = on;
    Redraw3D();
}

void ForcesDraw::SetUnitFlags(bool on)
{
    _showFlags = on;
    Redraw3D();
}

void ForcesDraw::SetUnits2D(int style, bool firstRun)
{
    _units2D = std::clamp(style, 0, 2);
    if (!firstRun) {
        RedrawAll();
    }
}

void ForcesDraw::ToggleObjectives()
{
    _showObjectives = !_showObjectives;
    RedrawAll();
}

void ForcesDraw::ToggleAIOrders()
{
    _showAIOrders = !_showAIOrders;
    RedrawAll();
}

void ForcesDraw::ToggleUnits()
{
    _showUnits = !_showUnits;
    RedrawAll();
}

void ForcesDraw::RefreshAfterPhase()
{
    const int m = _highlightMode;
    // Modes 5, 6, 10 and 14 to 16 are left out. A new mode whose test reads something a phase
    // changes needs its number here, or its marks stay stale.
    if (_showAIOrders || (m >= 0 && m <= 4) || (m >= 7 && m <= 9) || (m >= 11 && m <= 13)) {
        RedrawAll();
    }
}
