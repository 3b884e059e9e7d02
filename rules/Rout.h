// The Rout layer of the engine object: the morale rules that run when a phase begins:
// disorder checks of units marked by combat, disorder of units that charged, rally of
// routed units, fatigue recovery, rout checks that spread from hex to hex, the flight of
// routed units, and the short report of each.
//
// The rules work on the side to move; every operation appends the hexes whose units it
// changed to the list it is given, for the windows to redraw and send to the other player.
#pragma once

#include "HexPos.h"
#include "Target.h"
#include "XCList.h"
#include "XCString.h"

#include <vector>

class Rout : public Target {
public:
    Rout() = default;
    ~Rout() override = default;

protected:
    // Entering the Offensive Fire phase: every marked unit of the side takes a disorder check.
    const XCString& DisorderChecks(XCString& report, XCList<HexPos>& changedHexes);
    // True when the unit, in good order before, failed its roll and is now disordered.
    bool DisorderCheck(UnitState& unit, int x, int y, int salt);
    // Entering the Movement phase: the units of the side that has just moved and charged
    // are disordered.
    void DisorderMarkedUnits(XCList<HexPos>& changedHexes);
    // Entering the Movement phase: routed units of the side may rally.
    const XCString& Rally(XCString& report, XCList<HexPos>& changedHexes);
    const XCString& RecoverFatigue(XCString& report, XCList<HexPos>& changedHexes);
    // The rout checks, then the stragglers when any unit was checked; the marks of the
    // turn's checks are cleared in any case.
    const XCString& RoutPhase(XCString& report, XCList<HexPos>& changedHexes);
    // The flight of the side's routed units that have not moved: the first hex each one
    // leaves and the hex where it ends go to first, the other hexes left to second.
    void EndOfTurn(XCList<HexPos>& first, XCList<HexPos>& second);

    // "***** " done phrase checked " units checked *****\n"; "" when none was checked.
    static XCString CountLine(int done, const char* phrase, int checked);

private:
    // The tests' view of the layer's helpers.
    template <typename Engine> friend class RoutView;

    // Routed units flee at most this many hexes, and always this many when they can.
    static constexpr int MaxFlightSteps = 6;
    static constexpr int SureFlightSteps = 3;
    // Stragglers are named one by one up to this many.
    static constexpr int NamedStragglers = 8;

    // True when the unit changed (rallied, or freed from its fixed place).
    bool RallyUnit(UnitState& unit, int x, int y, int& checked, int& rallied);
    // True when the unit's fatigue went down.
    bool RecoverUnitFatigue(UnitState& unit, int& checked, int& recovered);
    const XCString& RoutChecks(XCString& report, XCList<HexPos>& changedHexes);
    // True when the unit failed.
    bool RoutCheck(UnitState& unit, int x, int y, int modifier, int salt);
    // Failed units rout (the first eight named in the report), and the marks of the
    // turn's checks are cleared from every unit.
    void StragglersReport(XCString& report, XCList<HexPos>& changedHexes);

    // The running numbers of one round of rout checks.
    struct RoutTally {
        int routed = 0;
        int checked = 0;
    };
    // The hex's units of the side not yet checked this turn (only its skirmishers unless
    // allUnits) take a rout check; true when one failed.
    bool RoutHex(int x, int y, bool allUnits, int side, int modifier, RoutTally& tally, XCList<HexPos>& changedHexes);
    // The rout spreads to the neighbours of the hex held by its side, depth the modifier.
    void SpreadRout(int x, int y, bool allUnits, int depth, RoutTally& tally, XCList<HexPos>& changedHexes);
    // One routed unit flees from the hex.
    void RoutMove(UnitState& unit, int x, int y, XCList<HexPos>& first, XCList<HexPos>& second);
    // The positions of the hex's leaders that flee with the unit.
    std::vector<int> FleeingLeaders(const UnitState& unit, int x, int y) const;
    bool MayFleeOn(HexPos hex, int steps) const;
    // The marks of the turn's rout checks and rally leave every unit.
    void ClearTurnMarks();
};
