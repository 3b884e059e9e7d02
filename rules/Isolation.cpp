// The Isolation layer: the flood fill from supply sources and the isolation report.
#include "Isolation.h"

#include "Item.h"
#include "Map.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <utility>
#include <vector>

// Decides which units of the side to move are cut off from supply and updates their flags.
// IsolationReport first floods the map from the supply sources, then walks the hexes that side
// holds and passes their units to Supplied or Isolated. The two passes meet in _isolationMap,
// which must have the map's size and be cleared before each report. _hexChanged is reset for each
// hex and _isolatedCount for each report.
Isolation::Isolation() { AllocateIsolationMap(); }

Isolation::~Isolation() { _isolationMap.Free(); }

bool Isolation::Load()
{
    _isolationMap.Free();
    const bool loaded = Command::Load();
    // Done after a failed load too, so the grid fits whatever size the layers below have left.
    AllocateIsolationMap();
    return loaded;
}

void Isolation::AllocateIsolationMap() { _isolationMap.Allocate(Width(), Height(), 0); }

bool Isolation::IsSupplySource(int x, int y) const
{
    if (!IsOnMap(x, y))
        return false;
    // Being a source does not start a flood by itself: IsolationReport also asks Traceable, so an
    // edge hex held by the enemy supplies nobody.
    return x == 0 || y == 0 || x == Width() - 1 || y == Height() - 1 || Terrain(x, y) == TerrainType::Blocked ||
           SupplySource(x, y) == _side;
}

bool Isolation::Traceable(int x, int y) const
{
    const int side = SideOfHex(x, y);
    // Own units keep a hex open even inside an enemy zone of control.
    if (side == _side)
        return true;
    // The -1 makes the zone test take the enemy of the side to move. Zones of enemies that are not
    // shown count as well.
    return !InEnemyZoc(x, y, -1) && side != OtherSide(_side);
}

bool Isolation::IsUnfrozenWater(int x, int y) const
{
    return Terrain(x, y) == TerrainType::Water && _season != SeasonFrozen;
}

bool Isolation::CanTraceStep(int fromX, int fromY, int toX, int toY) const
{
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    if (!d.IsHexside() || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return false;
    // The hex being entered decides: for land or frozen water just the hexside matters, even when
    // the step leaves open water.
    if (!IsUnfrozenWater(toX, toY))
        return !HexsideBlocksMovement(fromX, fromY, d);
    return IsFord(toX, toY) || BridgeCarries(fromX, fromY, toX, toY, TraceBridgeWeight);
}

void Isolation::FloodFill(int x, int y)
{
    std::vector<std::pair<HexPos, Direction>> stack;
    HexPos current(x, y);
    Direction d = Direction::Up;
    // A hex is marked when it is entered, so it is entered once at most, which bounds both the
    // loop and the stack.
    _isolationMap[x][y] = 1;
    for (;;) {
        bool advanced = false;
        for (; d.IsHexside(); d = d.Next()) {
            HexPos n;
            if (Neighbour(d, current.x, current.y, n) && _isolationMap[n.x][n.y] == 0 &&
                CanTraceStep(current.x, current.y, n.x, n.y) && Traceable(n.x, n.y)) {
                // The stack stands in for recursion, which could go as deep as the map has hexes.
                // It keeps the hex being left and the direction taken out of it.
                stack.emplace_back(current, d);
                current = n;
                _isolationMap[n.x][n.y] = 1;
                d = Direction::Up;
                advanced = true;
                break;
            }
        }
        if (advanced)
            continue;
        if (stack.empty())
            return;
        current = stack.back().first;
        // Resumes after the hexside already tried. If that was the last one, the search loop does
        // not run and the next hex is popped.
        d = stack.back().second.Next();
        stack.pop_back();
    }
}

const XCString& Isolation::IsolationReport(XCString& report, XCList<HexPos>& changedHexes)
{
    // The map may have been resized since the last load (the editor, a shifted battle).
    if (_isolationMap.Width() != Width() || _isolationMap.Height() != Height())
        AllocateIsolationMap();
    _isolationMap.Fill(0);
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            if (_isolationMap[x][y] == 0 && IsSupplySource(x, y) && Traceable(x, y))
                FloodFill(x, y);
    XCString lines;
    _isolatedCount = 0;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != _side)
                continue;
            // Reset for each hex, so a hex with several changed units is still appended once.
            _hexChanged = false;
            ReportHex(x, y, lines);
            if (_hexChanged)
                changedHexes.Append(HexPos(x, y));
        }
    report = lines.Length() == 0 ? lines : XCString(IsolatedHeader) + lines;
    return report;
}

void Isolation::ReportHex(int x, int y, XCString& lines)
{
    // Open water without a bridge counts as reached although the flood may not have entered it.
    const bool reached = _isolationMap[x][y] != 0 || (IsUnfrozenWater(x, y) && !HasBridge(x, y));
    for (UnitState* unit : HexRecords(x, y)) {
        if (reached || Record::IsOfKind(*unit, KindShip) || Record::IsUncrewed(*unit))
            Supplied(*unit);
        else
            Isolated(*unit, x, y, lines);
    }
}

void Isolation::Supplied(UnitState& unit)
{
    if (Record::HasFlags(unit, UnitFlag::Isolated)) {
        unit.flags &= ~UnitFlag::Isolated;
        _hexChanged = true;
    }
    const int slot = unit.item ? unit.item->NationSlot() : -1;
    // The slot is checked before it indexes the ammunition table. The stock is tested but not
    // reduced here.
    if (!Record::IsGun(unit) || slot < 0 || slot >= NationSlotCount || _artilleryAmmo[slot] == 0)
        return;
    // The regained ammunition is a change of the hex that the other player must receive too.
    if (Record::HasFlags(unit, UnitFlag::LowAmmunition)) {
        unit.flags &= ~UnitFlag::LowAmmunition;
        _hexChanged = true;
    } else if (Record::HasFlags(unit, UnitFlag::OutOfAmmunition)) {
        // One step in each report: a gun that is out becomes low now and loses the low mark in a
        // later report.
        unit.flags = (unit.flags & ~UnitFlag::OutOfAmmunition) | UnitFlag::LowAmmunition;
        _hexChanged = true;
    }
}

void Isolation::Isolated(UnitState& unit, int x, int y, XCString& lines)
{
    // A unit that was isolated before is listed again, but its hex does not count as changed.
    if (!Record::HasFlags(unit, UnitFlag::Isolated)) {
        unit.flags |= UnitFlag::Isolated;
        _hexChanged = true;
    }
    // Units 1 to 8 are named, the ninth adds the closing line and later ones add nothing. Exactly
    // eight give no closing line.
    if (_isolatedCount < ListedIsolated)
        lines += unit.DisplayName() + AtHexText(x, y) + "\n";
    else if (_isolatedCount == ListedIsolated)
        lines += OthersLine;
    ++_isolatedCount;
}
