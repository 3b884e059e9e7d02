// The Supply layer: resupply of ammunition from supply wagons at the start of a turn.
#include "Supply.h"

#include "RecordTraits.h"
#include "Sides.h"

#include <string>

// Refills units of the side to move that are low on or out of ammunition, drawing on supply wagons
// of the nation that holds their hex. Resupply walks the map, ResupplyUnit takes each flagged
// record of a hex, and FindWagon looks in the unit's own hex before spreading outward ring by
// ring. The rings are marked in _distanceMap, a scratch grid that each search clears around its
// start. A wagon is drawn on as soon as it is found, so units earlier in the walk are served
// first.
Supply::Supply() { AllocateDistanceMap(); }

Supply::~Supply() { _distanceMap.Free(); }

bool Supply::Load()
{
    _distanceMap.Free();
    const bool loaded = TripFire::Load();
    // The grid is allocated whether or not the load succeeded, so the layer is not left without
    // one.
    AllocateDistanceMap();
    return loaded;
}

void Supply::AllocateDistanceMap() { _distanceMap.Allocate(Width(), Height(), -1); }

void Supply::FitDistanceMap()
{
    // The map may have been resized since the last load (the editor, a shifted battle).
    if (_distanceMap.Width() != Width() || _distanceMap.Height() != Height())
        AllocateDistanceMap();
}

// The phrase brings its own spaces: 3, " units resupplied out of " and 5 give "***** 3 units
// resupplied out of 5 units checked *****".
XCString Supply::CountingLine(int count, const char* phrase, int checked)
{
    if (checked == 0)
        return "";
    const std::string line =
        "***** " + std::to_string(count) + phrase + std::to_string(checked) + " units checked *****\n";
    return line.c_str();
}

const XCString& Supply::Resupply(XCString& report, XCList<HexPos>& changedHexes)
{
    int checked = 0;
    int resupplied = 0;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            if (SideOfHex(x, y) == _side)
                ResupplyUnit(x, y, changedHexes, checked, resupplied);
    report = CountingLine(resupplied, " units resupplied out of ", checked);
    return report;
}

void Supply::ResupplyUnit(int x, int y, XCList<HexPos>& changedHexes, int& checked, int& resupplied)
{
    bool anyResupplied = false;
    // Wagons emptied here stay in the hex until its units are done, so the records stay valid.
    for (UnitState* unit : HexRecords(x, y)) {
        if (!Record::HasFlags(*unit, UnitFlag::LowAmmunition | UnitFlag::OutOfAmmunition))
            continue;
        // Routed units and units that find no wagon still count as checked, so the report can show
        // fewer resupplied than checked.
        ++checked;
        if (Record::IsRouted(*unit))
            continue;
        HexPos wagonHex;
        if (!FindWagon(ResupplyAmount(*unit), x, y, wagonHex))
            continue;
        // One draw clears both flags, whichever of them was set.
        unit->flags &= ~(UnitFlag::LowAmmunition | UnitFlag::OutOfAmmunition);
        ++resupplied;
        anyResupplied = true;
        changedHexes.Append(wagonHex);
    }
    RemoveEmptyWagons(x, y);
    if (anyResupplied)
        changedHexes.Append(HexPos(x, y));
}

void Supply::RemoveEmptyWagons(int x, int y)
{
    for (UnitState* record : HexRecords(x, y))
        if (Record::IsWagon(*record) && record->strength < 1)
            RemoveRecord(x, y, record);
}

bool Supply::FindWagon(int amount, int x, int y, HexPos& wagonHex)
{
    const int nation = NationOfHex(x, y);
    if (WagonAvailable(nation, x, y)) {
        wagonHex = HexPos(x, y);
        DrawWagonSupply(amount, x, y, x, y);
        return true;
    }
    const int enemy = OtherSide(_side);
    FitDistanceMap();
    int x0, x1, y0, y1;
    // The unit's own hex becomes ring 0 without the enemy tests of TraceStep, so a unit next to
    // the enemy can still start a trace.
    ClampRange(x, y, WagonRange, x0, x1, y0, y1);
    ClearTraceWindow(x, y);
    _distanceMap[x][y] = 0;
    // Each pass extends only from marks of ring - 1, so hexes marked during a pass cannot carry it
    // further. The first wagon met is therefore the fewest steps away, and ties go to the lower x,
    // then the lower y.
    for (int ring = 1; ring <= WagonRange; ++ring) {
        bool extended = false;
        for (int hx = x0; hx <= x1; ++hx)
            for (int hy = y0; hy <= y1; ++hy) {
                if (!TraceStep(hx, hy, ring, enemy))
                    continue;
                extended = true;
                if (WagonAvailable(nation, hx, hy)) {
                    wagonHex = HexPos(hx, hy);
                    DrawWagonSupply(amount, x, y, hx, hy);
                    return true;
                }
            }
        // A ring that reached no hex ends the trace.
        if (!extended)
            return false;
    }
    return false;
}

void Supply::ClearTraceWindow(int x, int y)
{
    // TraceStep reads the neighbours of hexes at the edge of the range, hence the extra hex: a
    // mark left there by an earlier trace could pass for ring - 1.
    int x0, x1, y0, y1;
    ClampRange(x, y, WagonRange + 1, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            _distanceMap[hx][hy] = -1;
}

bool Supply::NextToSide(int x, int y, int side) const
{
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (Neighbour(d, x, y, n) && SideOfHex(n.x, n.y) == side)
            return true;
    }
    return false;
}

bool Supply::TraceStep(int x, int y, int ring, int enemySide)
{
    if (!IsOnMap(x, y) || !_distanceMap.Contains(x, y) || _distanceMap[x][y] != -1)
        return false;
    // The cheap test of the marks first: most hexes of the window are not next to the trace.
    bool reached = false;
    for (Direction d = Direction::Up; d.IsHexside() && !reached; d = d.Next()) {
        HexPos n;
        reached = Neighbour(d, x, y, n) && _distanceMap.Contains(n.x, n.y) && _distanceMap[n.x][n.y] == ring - 1 &&
                  !HexsideBlocksMovement(x, y, d);
    }
    // A hex held by or next to the enemy gets no mark, so it neither carries the trace on nor
    // offers its wagon.
    if (!reached || SideOfHex(x, y) == enemySide || NextToSide(x, y, enemySide))
        return false;
    _distanceMap[x][y] = static_cast<std::int8_t>(ring);
    return true;
}

// Adding 9 before the integer division rounds up: 250 gives 25, 251 gives 26 and 1 gives 1.
int Supply::ResupplyAmount(const UnitState& unit) { return unit.strength > 0 ? (unit.strength + 9) / 10 : 0; }

bool Supply::WagonAvailable(int nation, int x, int y) const
{
    // An emptied wagon that waits in its hex to leave supplies nobody.
    return NationOfHex(x, y) == nation && LoadedSupplyWagon(x, y) != nullptr;
}
