// The Scenario layer of the engine object, the top rule layer: a battle opened from its
// scenario or read from a saved battle, the phase advance and the processing on entering
// each phase with its one report (Scenario.cpp); the status line, the victory points and the
// title; the rules of its own that the processing runs: weather, breastworks, bridge repair
// and damage, recrewing and the split of oversized cavalry (ScenarioRules.cpp); the
// next/previous-unit cursor (ScenarioCursor.cpp); and the organisation boxes and script
// arrivals that the map view shows (ScenarioBoxes.cpp).
#pragma once

#include "Date.h"
#include "ForcesRecords.h"
#include "HexBox.h"
#include "HexPos.h"
#include "Isolation.h"
#include "XCList.h"
#include "XCString.h"

#include <istream>
#include <string>

class Item;

// The hex rectangle of one organisation's units, with the hex of its commanding leader.
struct OrgBox {
    HexBox box;
    const Item* organisation = nullptr;
    // (-1, -1) when its commanding leader was not found.
    HexPos anchor;
};

class Scenario : public Isolation {
public:
    // What a turn start lists for the other player's engine, which repeats it in order.
    struct TurnNumbers {
        XCList<ReinforcementNumber> reinforcements;
        XCList<int> releases;
        XCList<int> withdrawals;
    };

    Scenario() = default;
    ~Scenario() override = default;

    // ---- Battle, phase and report (Scenario.cpp) ----

    // Opens the battle of a scenario file: the file read, cavalry split, weather, command,
    // the arrivals' ammunition reserved, the first arrivals, releases and withdrawals (their
    // lines in report) and the spotting. False when the file fails.
    // The layers above add their steps by overriding it and calling down.
    virtual bool StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers,
                             XCList<HexPos>& changedHexes, const std::string& source = "scenario file");
    // Reads a saved battle and splits its oversized cavalry.
    bool ReadBattle(std::istream& battle, bool upgrade, const std::string& source = "battle file") override;
    // Steps to the next phase; false when the battle is over.
    // Hides Units::AdvancePhase (firstSide, minutesPerTurn), the bare step that this one takes
    // with the battle's own first side and turn length: callers have only this one.
    bool AdvancePhase();
    // The processing of the phase just entered, for the side now to move: the report of its
    // steps in order; changedHexes and secondHexes get the hexes they changed.
    // The layers above add their steps by overriding it and calling down.
    virtual const XCString& EnterPhase(XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes,
                                       TurnNumbers& numbers);

    // ---- Status, victory, title (Scenario.cpp) ----

    const XCString& StatusText(XCString& out) const override;
    // The first side's points over the objective hexes.
    int VictoryPoints() const;
    XCString Title() const;

    // ---- Unit cursor and organisations (ScenarioCursor.cpp, ScenarioBoxes.cpp) ----

    // The next (previous) hex of the side to move with a unit that can act in this phase;
    // (-1, -1) when the map is passed, and the next call begins again.
    HexPos NextUnit(bool unmovedOnly);
    HexPos PreviousUnit(bool unmovedOnly);
    // The average hex of the shown units of the organisation (all shown units without one).
    HexPos OrganisationCentre(const Item* organisation) const;

protected:
    void ResetTurnState();

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class ScenarioView;

    // A bridge that carries everything after repair.
    static constexpr int RepairedBridge = 200;
    // Men of a repairing unit per point of bridge capacity a turn.
    static constexpr int RepairMenPerPoint = 25;
    // The most squadrons one cavalry unit is split into, whatever the fraction says.
    static constexpr int MaxSquadrons = 16;

    static constexpr const char* BreastworksHeader = "**** Units constructed breastworks ****\n";
    static constexpr const char* BridgesHeader = "**** Units repaired bridges ****\n";

    // ---- Rules of this layer (ScenarioRules.cpp) ----

    void InitialWeather();
    // The first side's turn start: later weather entries that have begun may come in.
    void WeatherAdvance();
    const XCString& BreastworksBuilt(XCString& report, XCList<HexPos>& changedHexes);
    // One trial per man; true at the first that succeeds.
    bool BreastworksDone(const UnitState& unit) const;
    const XCString& BridgesRepaired(XCString& report, XCList<HexPos>& changedHexes);
    void RepairBridges(XCString& lines, XCList<HexPos>& changedHexes);
    void EndFinishedRepairs(XCList<HexPos>& changedHexes);
    const XCString& RandomBridgeDamage(XCString& report, XCList<HexPos>& changedHexes);
    const XCString& BatteriesRecrewed(XCString& report, XCList<HexPos>& changedHexes);
    bool InfantryNear(int x, int y) const;
    // Cavalry units too strong for one hex give off squadrons: those on the map, then those
    // of the scheduled reinforcements.
    void SplitOversizedCavalry();
    void SplitReinforcementCavalry();
    void ReserveArrivalsAmmo();

    // ---- Unit cursor helpers (ScenarioCursor.cpp) ----

    bool HexCanMove(int x, int y);
    // A unit of the hex can fire at a shown enemy within its weapon's range.
    bool HexCanFire(int x, int y);
    // A melee could be begun from the hex; a melee in preparation is kept.
    bool HexCanMelee(int x, int y);

    // ---- Organisation boxes and script arrivals (ScenarioBoxes.cpp) ----

    void AddArrivalBoxes(int script, XCList<OrgBox>& boxes) const;
    void RefreshOrgBoxes(XCList<OrgBox>& boxes) const;
    HexPos OrgBoxAnchor(const Item* organisation, const XCList<OrgBox>& boxes) const;
    HexPos LatestArrivalHex(int script, const AIScriptEntry& entry) const;
    Date LatestArrivalDate(int script, const AIScriptEntry& entry) const;

    // The hex of the next/previous-unit cursor; (-1, -1) begins again.
    HexPos _cursor;

    bool HexCanAct(int x, int y, bool unmovedOnly);
    bool CursorForward();
    bool CursorBackward();
    // Splits the record while it is too strong; copies go through place.
    template <typename Place> void SplitCavalry(UnitState& unit, Place place);
    // The unit's bridge to repair; (-1, -1) when none.
    HexPos BridgeToRepair(const UnitState& unit, int x, int y) const;
    void StopWork(UnitState& unit, unsigned bit, int x, int y, XCList<HexPos>& changedHexes);
};
