// The Supply layer of the engine object: at the start of a side's turn its units that are
// low on or out of ammunition draw a tenth of their strength from a supply wagon of their
// nation, in their own hex or within five hexes along a trace that keeps clear of the enemy
// and of the hexes next to him.
#pragma once

#include "HexGrid.h"
#include "HexPos.h"
#include "TripFire.h"
#include "XCList.h"
#include "XCString.h"

#include <cstdint>

class Supply : public TripFire {
public:
    // A distance map of the map's size.
    Supply();
    ~Supply() override;

    // Frees the distance map, loads the battle's files through the layers below, then
    // allocates the map for the new size; answers the base's result.
    bool Load() override;

protected:
    // Resupplies every unit of the side to move that needs it; report gets the counting
    // line, "" when no unit needed supply, and changedHexes the hexes whose units or
    // wagons changed.
    const XCString& Resupply(XCString& report, XCList<HexPos>& changedHexes);

    // "***** " count phrase checked " units checked *****\n", the counting line of the
    // phase reports; "" when nothing was checked.
    static XCString CountingLine(int count, const char* phrase, int checked);

private:
    // The tests' view of the layer's helpers.
    template <typename Engine> friend class SupplyView;

    // The farthest ring at which a unit finds a wagon.
    static constexpr int WagonRange = 5;

    // Resupplies the units of one hex; wagons emptied in it leave the map afterwards.
    void ResupplyUnit(int x, int y, XCList<HexPos>& changedHexes, int& checked, int& resupplied);
    // Finds a wagon for a unit in (x, y), its own hex first, and draws amount from it.
    bool FindWagon(int amount, int x, int y, HexPos& wagonHex);
    // Marks (x, y) with the ring when it extends the current trace.
    bool TraceStep(int x, int y, int ring, int enemySide);
    // A tenth of the strength, rounded up; 0 for no strength.
    static int ResupplyAmount(const UnitState& unit);
    // The hex is of the nation slot and holds a wagon that still has supply.
    bool WagonAvailable(int nation, int x, int y) const;

    // The ring at which the current trace reached each hex: -1 not reached, 0 the unit's
    // hex. Only the window around the unit traced last is valid.
    HexGrid<std::int8_t> _distanceMap;

    void AllocateDistanceMap();
    // Allocates the distance map again when the map's size has changed.
    void FitDistanceMap();
    // Sets the window around (x, y), one hex wider than the wagon range, to -1.
    void ClearTraceWindow(int x, int y);
    bool NextToSide(int x, int y, int side) const;
    void RemoveEmptyWagons(int x, int y);
};
