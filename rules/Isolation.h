// The Isolation layer of the engine object: under the isolation rules, at the start of each
// of a side's turns, a flood fill from the side's supply sources over the hexes it can trace
// through; units in hexes it does not reach are isolated, the others are not, and guns that
// are not isolated regain a step of ammunition while their nation has artillery supply.
#pragma once

#include "Command.h"
#include "HexGrid.h"
#include "HexPos.h"
#include "XCList.h"
#include "XCString.h"

#include <cstdint>

class Isolation : public Command {
public:
    // An isolation map of the map's size.
    Isolation();
    ~Isolation() override;

    // Frees the isolation map, loads through the layers below, then allocates the map for
    // the new size; answers the base's result.
    bool Load() override;

protected:
    // Floods from every supply source of the side to move, then marks and lists its units;
    // "" when none is isolated. changedHexes gets the hexes whose units changed.
    const XCString& IsolationReport(XCString& report, XCList<HexPos>& changedHexes);

private:
    // The tests' view of the layer's state.
    template <typename Engine> friend class IsolationView;

    // Isolated units listed by name in one report; more are summed up in one line.
    static constexpr int ListedIsolated = 8;
    // The weight a bridge must carry for the trace to cross water on it.
    static constexpr int TraceBridgeWeight = 50;

    static constexpr const char* IsolatedHeader = "***** The following units are isolated *****\n";
    static constexpr const char* OthersLine = "and others...\n";

    // Marks every hex reachable from (x, y).
    void FloodFill(int x, int y);
    // A hex on the map's edge, a Blocked hex, or a supply source of the side to move.
    bool IsSupplySource(int x, int y) const;
    // The side to move can trace through the hex.
    bool Traceable(int x, int y) const;
    bool CanTraceStep(int fromX, int fromY, int toX, int toY) const;

    // 1 for the hexes the current report's flood reached, 0 otherwise.
    HexGrid<std::uint8_t> _isolationMap;
    // Some unit of the hex being reported changed.
    bool _hexChanged = false;
    // The isolated units of the current report so far.
    int _isolatedCount = 0;

    void AllocateIsolationMap();
    bool IsUnfrozenWater(int x, int y) const;
    // The units of one hex of the side to move; their report lines go to lines.
    void ReportHex(int x, int y, XCString& lines);
    void Supplied(UnitState& unit);
    void Isolated(UnitState& unit, int x, int y, XCString& lines);
};
