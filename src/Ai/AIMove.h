// The AIMove layer of the engine object: the computer opponent's movement phase, one action
// per call. The layer's state, reports and battle-file line (AIMove.cpp); facing and
// march-formation choices (AIMoveFacing.cpp); the tests that keep units in place
// (AIMoveHolding.cpp); moving selections: step, march, follow, withdraw
// (AIMoveSelections.cpp); skirmishers (AIMoveSkirmishers.cpp); cavalry charges
// (AIMoveCharges.cpp); the order handlers, march and advance (AIMoveOrders.cpp); the actions
// of single units (AIMoveUnits.cpp); the map-wide pass (AIMoveMapPass.cpp); and the movement
// step that calls them (AIMoveStep.cpp).
//
// Every action returns true when it was carried out (and has then written the report and the
// path-hex list), false when nothing was done.
#pragma once

#include "AIFire.h"

class AIMove : public AIFire {
public:
    AIMove() = default;
    ~AIMove() override = default;

    // ==== The engine's operations (AIMove.cpp) ====
    bool StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                     const std::string& source = "scenario file") override;
    const XCString& EnterPhase(XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes,
                               TurnNumbers& numbers) override;
    bool ReadBattle(std::istream& battle, bool upgrade, const std::string& source = "battle file") override;
    bool WriteBattle(std::ostream& out) const override;
    // The report of the action carried out, "" when the side has none left in this phase
    // (AIMoveStep.cpp).
    XCString NextMove(XCList<HexPos>& pathHexes);
    // The guard against a livelock: the most actions one side makes in one phase.
    static constexpr int MaxPhaseActions = 20000;

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class AIMoveView;

    // ==== State, reports, battle file (AIMove.cpp) ====
    void ResetStepState();
    void ReportUnits(const char* label, int x, int y, const int positions[], int count, const XCString& commandText);
    void ReportMoveStart(int x, int y, const int positions[], int count);
    void ReportMoveEnd(int x, int y, bool eliminated);
    void CheckFireInPlace(int x, int y, int positions[], int& count);
    void ReportFormationChange(int x, int y, const int positions[], int count, const XCString& commandText);
    void ReportExtendedLine(int x, int y, const int positions[], int count, const XCString& commandText);
    void ReportSquare(int x, int y, const int positions[], int count, const XCString& commandText, bool into);
    void ReportUnlimber(int x, int y, const int positions[], int count, const XCString& commandText);
    void ReportStackOrder(int x, int y, const int positions[], int count, const XCString& commandText, bool toFront);
    // The moving mark comes off every unit on the map: it never outlives a step.
    void ClearMovingMarks();
    // A hex read from a file: on the map, or (-1, -1).
    bool IsHexOrNone(HexPos hex) const;
    // The movement line after the A/I layer's section, when the file has the sections.
    bool ReadMoveLine(std::istream& in);
    // A load that fails on the movement line (or at line, when given) of the read's stream:
    // the reason goes to the read error and the log.
    bool RefuseMoveLine(std::istream& battle, const std::string& why, int line = 0);
    // The record at the 1-based position of the hex; null past the end.
    const UnitState* SelectedRecord(int x, int y, int position) const;
    // "    name\n" for each selected unit, in selection order; "" under fog of war.
    XCString UnitLines(int x, int y, const int positions[], int count) const;

    // ==== Facing and march formation (AIMoveFacing.cpp) ====
    bool IsFacingSafe(int x, int y, int facing) const;
    int ChooseFacing(int x, int y, int facing) const;
    int PickSide(int x, int y, int first, int second) const;
    HexPos EnemyCentreNear(int x, int y) const;
    bool TurnTo(int x, int y, const int positions[], int count, int from, int to);
    bool TurnUnitsFacing(const int positions[], int count, int x, int y, int facing);
    bool FaceEnemy(int x, int y, const int positions[], int count);
    bool FaceWithLeader(int x, int y, const int positions[], int count, const AIOrder& order);
    bool CanTurn(const UnitState& unit) const;
    bool MayChangeFormation(const UnitState& unit, int x, int y) const;
    bool LeavesLineBehind(int x, int y, const int positions[], int count) const;
    bool LeavesColumnBehind(int x, int y, const int positions[], int count) const;
    bool FormFormationColumn(int x, int y, const int positions[], int count);
    bool FormSelectionColumn(int x, int y, const int positions[], int count, bool markLeaders);
    bool StopBreastworks(int x, int y, const int positions[], int count);
    // The units of the hex go into travel formation, unless that would leave a line behind.
    bool ChangeToColumn(int x, int y, const std::vector<int>& forming);

    // ==== Holding tests (AIMoveHolding.cpp) ====
    bool IsFreeUnit(const Item* formation, const UnitState& unit, bool unmovedOnly) const;
    bool HoldsObjective(const AIOrder& order, int minKind) const;
    bool HoldsPosition(const UnitState& unit, int x, int y) const;
    int FireReach(const UnitState& unit) const;
    int LeaderRadius(const UnitState& leader) const;
    // A pioneer of the order stays with the gun of the formation it reaches most cheaply, as
    // long as that gun is not nearer the enemy than the pioneer's hex.
    bool GuardsGun(const AIOrder& order, int x, int y) const;
    // The path query of that choice: an infantry mover, the short search, and its budget.
    static constexpr int GuardPathKind = 1;
    static constexpr int GuardPathMode = 1;
    static constexpr int GuardPathBudgetMs = 250;

    // ==== Moving selections (AIMoveSelections.cpp) ====
    bool Step(int fromX, int fromY, int toX, int toY, int positions[], int& count);
    bool March(int fromX, int fromY, HexPos& destination, int positions[], int count, bool stopWhenSpent,
               int stopDistance, XCList<HexPos>& pathHexes);
    bool Follow(int fromX, int fromY, HexPos& destination, int positions[], int count, int stopDistance,
                XCList<HexPos>& pathHexes);
    bool Withdraw(int x, int y, int positions[], int count, int distance, bool faceEnemy, XCList<HexPos>& pathHexes);
    HexPos WithdrawStep(int x, int y, const int positions[], int count);
    bool MoveLeader(const UnitState& leader, int x, int y, int toX, int toY, XCList<HexPos>& pathHexes);
    void ShortenDestination(int baseX, int baseY, HexPos& destination, int limit) const;
    void NearestRoadHex(HexPos& hex, int radius) const;
    HexPos AvoidChateau(int fromX, int fromY, HexPos destination, const int positions[], int count) const;
    bool ExitAtExitHex(int x, int y, int positions[], int count);
    bool IsBadCavalryStep(int fromX, int fromY, int toX, int toY, const int positions[], int count,
                          bool roadOnly) const;
    bool IsNearCrossing(int x, int y, bool withStreams) const;
    // Appends leaders of the hex to the selection (positions must have room for the hex's records).
    bool AddLeaders(int x, int y, const Item* formation, int positions[], int& count, bool withSubordinates,
                    bool keepMarch, bool allowMoved);
    // Some selected unit's formation has an order that crosses water on its way (flag C).
    bool SelectionCrosses(int x, int y, const int positions[], int count) const;
    // Under the mixed-organisation rule: a selected record would mix with another formation in (toX, toY).
    bool WouldMixOrganizations(const int positions[], int count, int fromX, int fromY, int toX, int toY) const;
    // Some selected unit in good order, not fixed nor in square, has used two thirds of its allowance.
    bool HasSpentTwoThirds(int x, int y, const int positions[], int count) const;
    // The selected units carry the moving mark: the later tests of the step skip them.
    void MarkHandled(int x, int y, const int positions[], int count);
    // How long the movers' search for a route may take.
    static constexpr int MoverPathBudgetMs = 250;
    // The destination limit of a march or follow move, from its start.
    static constexpr int MarchLimit = 80;
    // The radius of the road search after a destination was pulled back.
    static constexpr int RoadSearchRadius = 10;
    // A route for the selection: the fast path, else the cautious slow one; -1 when none.
    int MoverPath(HexPos from, HexPos to, const int positions[], int count, XCList<HexPos>& pathHexes);
    // The opportunity fire that entering (x, y) may draw; false when no selected unit is left.
    bool SurvivesFireAt(int x, int y, int positions[], int& count);
    // Carries out the fire that is pending: through the window's display when it has one.
    void RunPendingFire();
    // The selected records remaining after the walk keep the hexes reached: the order areas learn it.
    void RecordMovedUnits(HexPos hex);
    // The 1-based position of the record in the hex, or of the record of its item (the
    // record may be a copy); 0 when neither is there.
    int PositionOfPiece(int x, int y, const UnitState& record) const;
    // What a walk along a route asks at each step; any of them may be left empty.
    struct WalkChecks {
        // Ends the walk before the step from cur to next.
        std::function<bool(HexPos cur, HexPos next, const int positions[], int count)> stopsBefore = nullptr;
        // Follows each step taken from cur to next, before the fire check of the hex entered.
        std::function<void(HexPos cur, HexPos next)> entered = nullptr;
        // After the fire check of each hex entered, when some of the selection is left; false
        // ends the walk there.
        std::function<bool(HexPos cur, int positions[], int& count)> goOn = nullptr;
    };
    // Carries the selection from the route's first hex along the route with Step, one hex at a
    // time, checking opportunity fire after each hex entered; the path list (which may be the
    // route itself) becomes the start hex and each hex entered. Answers the hex reached,
    // (-1, -1) for an empty route; count is what is left of the selection.
    HexPos WalkRoute(const XCList<HexPos>& route, int positions[], int& count, XCList<HexPos>& pathHexes,
                     const WalkChecks& checks);

    // ==== Skirmishers (AIMoveSkirmishers.cpp) ====
    // The screen scan walks the order's area from the cursor hex and acts in the first hex
    // where infantry deploys, a detachment screens or skirmishers are recalled; at the end of
    // the area the cursor starts again and the scan is done for the order.
    bool ScreenScan(AIOrder& order, XCList<HexPos>& pathHexes);
    bool ScreenInHex(AIOrder& order, XCList<HexPos>& pathHexes);
    // The per-unit action of a detachment of the cursor hex: falls back to its parent or to
    // cover from cavalry, closes on a distant parent, or screens.
    bool SkirmisherAction(UnitState& unit, XCList<HexPos>& pathHexes);
    // Recalls the first detachment of the hex whose parent stands with it and may recall it;
    // onlyAfterParent also asks that the parent has used at least the detachment's movement.
    bool RecallSkirmishers(int x, int y, XCList<HexPos>& pathHexes, bool onlyAfterParent);
    // The unit at the 1-based position of the cursor hex sends out skirmishers.
    bool DeploySkirmishers(int position, XCList<HexPos>& pathHexes);
    // The detachment at the position of the cursor hex moves toward the screen hex.
    bool ScreenMove(int position, int count, XCList<HexPos>& pathHexes);
    bool MayRecall(int x, int y, UnitState& unit);
    bool IsTooWeakToSkirmish(const UnitState& record, bool asParent) const;
    bool ParentTooWeak(UnitState& unit);
    // The first hex, columns outer, within range of the cursor hex that holds the parent
    // record of the detachment (the cursor hex for a detachment that is its own parent).
    bool FindParentHex(UnitState& unit, HexPos& hex, int range);
    bool SuitsSkirmishers(int x, int y, const UnitState& unit) const;
    bool LightFarFromLeader(const AIOrder& order, const UnitState& unit, int x, int y) const;
    // The hex, or one of three neighbours chosen by the scan code, that suits the unit's
    // skirmishers; the hex itself when none does. (-1, -1) stands for the cursor hex.
    HexPos ScreenHexFrom(int x, int y, const UnitState& unit) const;
    // The parent search and the weakness test from a given hex of the detachment.
    bool FindParentHexFrom(int x, int y, UnitState& unit, HexPos& hex, int range);
    bool ParentTooWeakFrom(int x, int y, UnitState& unit);
    // The extended-line value of the record's line type: two ranks or more.
    int LineValue(const UnitState& record) const;
    // The men a detachment of the record's item takes out: none while no fraction is set.
    int DetachmentSize(const UnitState& record) const;
    // The end of a walk from start to reached: the moved units join the order areas and the
    // report is closed; false (path list cleared) when nothing moved or was lost.
    bool FinishWalk(HexPos start, HexPos reached, int count, XCList<HexPos>& pathHexes);
    // The hex is not (-1, -1).
    static bool IsHex(HexPos hex) { return !(hex == HexPos()); }
    // "Deploying skirmishers" or "Recalling skirmishers" at the hex, with the unit's name.
    void ReportSkirmishers(const char* label, int x, int y, const XCString& name);

    // ==== Cavalry charges (AIMoveCharges.cpp) ====
    // The charge scan walks the order's area from the cursor hex for mounted cavalry near the
    // enemy that can charge; at the end of the area the cursor starts again.
    bool ChargeScan(AIOrder& order, XCList<HexPos>& pathHexes);
    bool ChargeFromHex(AIOrder& order, XCList<HexPos>& pathHexes);
    // The enemy hex the cavalry of (x, y) with the strength charges with the best odds and
    // the shortest route (that route in the path list); (-1, -1) none.
    HexPos ChooseChargeTarget(int x, int y, int strength, const UnitState& unit, const AIOrder& order,
                              XCList<HexPos>& pathHexes);
    // Declares the charge, rides next to the target and claims it. Once declared the charge
    // is reported even when it goes no farther.
    bool ExecuteCharge(int positions[], int count, int x, int y, int targetX, int targetY, XCList<HexPos>& pathHexes);
    // A declared charge that is given up where it stands: its riders are handled, its hex listed.
    bool GiveUpCharge(int x, int y, int positions[], int count, XCList<HexPos>& pathHexes);
    int ChargeStrength(int x, int y, Direction facing) const;
    int ClaimsNear(int x, int y, int radius) const;
    bool IsFlankCharge(int targetX, int targetY, int x, int y) const;
    bool IsIsolatedTarget(int x, int y) const;
    bool MostlyDisordered(int x, int y, const int positions[], int count) const;
    void DropDisordered(int x, int y, int positions[], int& count) const;
    // The defending force the hex would put up in a melee, the current melee left alone.
    int DefenderForceOf(int x, int y);
    // The mean attack casualty multiplier over the mean defence one.
    double ChargeOddsRatio() const;
    // The selection holds no unit item (nothing, or leaders only).
    bool NoUnitsLeft(int x, int y, const int positions[], int count) const;

    // ==== Order handlers, march and advance (AIMoveOrders.cpp) ====
    bool HandleOrder(AIOrder& order, XCList<HexPos>& pathHexes);
    bool DeployThreatened(int x, int y, XCList<HexPos>& pathHexes, bool& allLost);
    // The short path from one hex to the other, within range, crosses water or a creek by road.
    bool CheckCrossing(int fromX, int fromY, int toX, int toY, const AIOrder& order, int range);
    bool RouteCrosses(const XCList<HexPos>& path, int n) const;
    bool MarchOrder(AIOrder& order, XCList<HexPos>& pathHexes);
    bool MarchLeaderGroup(AIOrder& order, XCList<HexPos>& pathHexes);
    bool MarchFromExit(AIOrder& order, XCList<HexPos>& pathHexes);
    bool MarchNearestUnit(AIOrder& order, XCList<HexPos>& pathHexes);
    bool NoLeaderOrder(AIOrder& order, XCList<HexPos>& pathHexes);
    bool LeaderOrder(AIOrder& order, XCList<HexPos>& pathHexes);
    // The unit of the order's formation nearest the hex by path cost; hex gets where it stands.
    UnitState* FindLeadUnit(const AIOrder& order, int toX, int toY, HexPos& hex, bool byArm);
    // The path cost FindLeadUnit ranks a candidate by, 100 a hex of distance when no path
    // leads; INT_MAX when it is found to exceed the bound (INT_MAX: none).
    int LeadCost(HexPos from, HexPos to, int kind, int bound);
    int MarchReach(const UnitState& unit) const;
    bool MarchesInColumn(const AIOrder& order) const;
    bool IsEngaged(const AIOrder& order) const;
    bool AreaSeen(const AIOrder& order) const;
    bool AdvanceOrder(AIOrder& order, XCList<HexPos>& pathHexes);
    bool AdvanceInHex(AIOrder& order, XCList<HexPos>& pathHexes);
    bool AdvanceUnit(UnitState& unit, AIOrder& order, XCList<HexPos>& pathHexes);
    bool AdvanceGroup(int x, int y, int positions[], int& count, int minDistance, int maxDistance, AIOrder& order,
                      bool inColumn, XCList<HexPos>& pathHexes);
    HexPos LineHexFrom(int x, int y, const UnitState& unit);
    HexPos FirstGoodNeighbour(int x, int y, Direction d1, Direction d2, Direction d3, const UnitState& unit) const;
    bool SuitsLine(int x, int y, const UnitState& unit) const;
    void DistanceBand(int x, int y, int& lo, int& hi) const;
    bool MayLead(const UnitState& unit, int x, int y, const AIOrder& order) const;
    bool NeedsSquare(int x, int y);
    // The arms of the order's formation in its area.
    struct Arms {
        bool infantry = false;
        bool artillery = false;
        bool cavalry = false;
        int Count() const { return int(infantry) + int(artillery) + int(cavalry); }
    };
    Arms ArmsInArea(const AIOrder& order) const;
    bool IsDefendedObstacle(int x, int y, int toX, int toY, const int positions[], int count,
                            const AIOrder& order) const;
    // The skirmishers of the order's formation in the hex that can keep up go to the front
    // of the selection.
    void AddSkirmishersFront(int x, int y, int positions[], int& count, const AIOrder& order) const;
    // The movement the selected records have left, the least of them; 0 for none.
    int LowestAllowance(int x, int y, const int positions[], int count) const;
    // Opportunity fire at the group in the hex; false when no unit of it is left.
    bool FireOnGroup(int x, int y, int positions[], int& count);
    // Some mounted cavalry of the enemy within radius has a path to the hex that costs at
    // most the radius.
    bool CavalryWithinReach(int x, int y, int radius);
    // test (x, y) for the hexes of the order's area that the side to move holds, columns
    // outer, until it answers true.
    template <typename Test> bool AnyOwnAreaHex(const AIOrder& order, Test test) const
    {
        if (order.area.IsEmpty())
            return false;
        for (int x = order.area.minX; x <= order.area.maxX; ++x)
            for (int y = order.area.minY; y <= order.area.maxY; ++y)
                if (SideOfHex(x, y) == _side && test(x, y))
                    return true;
        return false;
    }
    // How far from the order's base its objective may lie.
    static constexpr int ObjectiveLimit = 80;

    // ==== Actions of single units (AIMoveUnits.cpp) ====
    // The actions below act on the unit in the cursor hex.
    bool ActWithUnit(UnitState& unit, AIOrder& order, XCList<HexPos>& pathHexes);
    bool WithdrawRouted(UnitState& unit, XCList<HexPos>& pathHexes);
    bool LeaderAction(UnitState& leader, XCList<HexPos>& pathHexes);
    bool LeaveAtExit(UnitState& unit, XCList<HexPos>& pathHexes);
    bool TakeObjective(UnitState& unit, XCList<HexPos>& pathHexes);
    bool CavalryPullBack(UnitState& unit, XCList<HexPos>& pathHexes);
    bool ArtilleryAction(UnitState& unit, XCList<HexPos>& pathHexes);
    bool GuardGuns(UnitState& unit, XCList<HexPos>& pathHexes);
    bool DeployWhenEngaged(UnitState& unit, XCList<HexPos>& pathHexes);
    bool FaceThreat(UnitState& unit, XCList<HexPos>& pathHexes);
    bool WagonAction(UnitState& wagon, XCList<HexPos>& pathHexes);
    bool StopConstruction(UnitState& unit, XCList<HexPos>& pathHexes);
    bool StepOffRoad(UnitState& unit, XCList<HexPos>& pathHexes);
    bool ChangeFacing(const Item* formation, int x, int y, int facing);
    // The nearest hex other than (x, y) with a commander whom the unit follows at that level:
    // false, hex unchanged, when there is none.
    bool NearestCommanderHex(int x, int y, const UnitState& unit, HexPos& hex, int level);
    bool HasCommander(int x, int y, const UnitState& unit, int level) const;
    bool LeaderMustMove(const UnitState& leader, int x, int y) const;
    bool FormationAbsentNear(const UnitState& leader, int x, int y) const;
    bool FormationInHex(const Item* formation, int x, int y) const;
    bool FormationOrParentInHex(const Item* formation, int x, int y) const;
    bool OnlyGunsAndSkirmishers(const Item* formation) const;
    bool NearestFormationHex(const Item* formation, int x, int y, HexPos& hex) const;
    bool IsUnguardedGuns(int x, int y) const;
    bool NearestLowAmmo(int x, int y, HexPos& hex) const;
    // How far a unit may go to find its commander's hex by path before plain distance counts.
    static constexpr int CommanderPathBudgetMs = 100;
    // Radius of the search for units short of ammunition, and of a gun's fallback centre.
    static constexpr int LowAmmoRadius = 15;
    static constexpr int GunCentreRadius = 15;
    // Radius within which infantry or cavalry looks for unguarded guns to join.
    static constexpr int GuardRadius = 3;
    // Enemy distance within which units stop building breastworks.
    static constexpr int ConstructionStopDistance = 2;
    bool SideKeepsColumns() const;
    // "    " and the unit's name and a line end, or "" under the side's fog of war.
    XCString UnitLine(const UnitState& unit) const;
    // The unit alone from the cursor hex steps into the neighbour: report, path and areas
    // when it went; the report stays as it was when it did not.
    bool StepUnitInto(const UnitState& unit, HexPos to, XCList<HexPos>& pathHexes);
    // Among the hexes of the square of that radius around (x, y), other than (x, y), that hold
    // units and pass, the one of the lowest cost; equal costs by the step's reproducible
    // tie-break. (The square may be the whole map: the empty hexes are passed over inline.)
    bool NearestHex(int x, int y, int radius, const std::function<bool(int, int)>& passes,
                    const std::function<int(int, int)>& cost, HexPos& hex) const;

    // ==== Map-wide pass (AIMoveMapPass.cpp) ====
    bool MapPass(XCList<HexPos>& pathHexes);
    bool SquareAction(int x, int y, XCList<HexPos>& pathHexes);
    bool UnlimberInHex(int x, int y, XCList<HexPos>& pathHexes);
    bool InfantryToBottom(int x, int y, XCList<HexPos>& pathHexes);
    bool SkirmishersToTop(int x, int y, XCList<HexPos>& pathHexes);
    bool LeadersInHex(int x, int y, XCList<HexPos>& pathHexes);
    bool ChangeSquare(int x, int y, XCList<HexPos>& pathHexes, bool into);
    bool RecallExtendedLine(int x, int y, XCList<HexPos>& pathHexes);
    bool UnlimberGun(const UnitState& unit, int x, int y, XCList<HexPos>& pathHexes);
    // No formed unit (a unit that is no detachment) stands above the position.
    bool IsAheadOfFormed(int x, int y, int position) const;

    // ==== The movement step (AIMoveStep.cpp) ====
    bool PlaceArrivals(XCList<HexPos>& pathHexes);
    bool PlaceArrival(XCList<UnitGroup>::Node* group, XCList<HexPos>& pathHexes);
    void ReportArrival(const UnitGroup& group);
    bool WalkOrderArea(AIOrder& order, XCList<HexPos>& pathHexes);
    bool ActInHex(AIOrder& order, XCList<HexPos>& pathHexes);
    bool IsOrderActive(const AIOrder& order) const;
    // The cursor moves to the next order, whose step state starts afresh.
    void NextOrder();
    // act (unit) for the units of the hex in stacking order until one acts; by position, so
    // that a unit that leaves the hex without acting cannot leave the walk on a record that
    // is gone.
    template <typename Act> bool AnyUnitActs(int x, int y, Act act)
    {
        if (!IsOnMap(x, y))
            return false;
        const int units = _hexUnits[x][y].Count();
        for (int position = 1; position <= units; ++position) {
            auto* node = _hexUnits[x][y].Item(position);
            if (!node)
                return false;
            if (act(node->_item))
                return true;
        }
        return false;
    }
    // The unit has spent movement this turn.
    static bool HasSpentMovement(const UnitState& unit) { return unit.movementUsed > 0; }
    // The side has made MaxPhaseActions in this phase (logged once).
    bool ActionCapReached();
    // Counts the action carried out and answers its report.
    XCString Acted();
    // The phase the action count belongs to, and the count.
    struct PhaseKey {
        int turn = -1;
        int side = -1;
        int phase = -1;
        int minutes = -1;
        friend bool operator==(const PhaseKey&, const PhaseKey&) = default;
    };
    PhaseKey CurrentPhaseKey() const;
    PhaseKey _actionPhase;
    int _phaseActions = 0;
    bool _capLogged = false;

    // ==== Members ====
    XCString _moveReport;
    bool _arrivalsPending = true;
    bool _screenScanPending = true;
    bool _chargeScanPending = true;
    bool _areaRefreshPending = true;
    HexPos _marchHex{-1, -1};
    HexPos _screenHex{-1, -1};
    HexPos _objectiveHex{-1, -1};
    HexPos _infantryLineHex{-1, -1};
    HexPos _cavalryLineHex{-1, -1};
    HexPos _artilleryLineHex{-1, -1};
    int _lineSide = 0;
    HexPos _lineHex{-1, -1};
};
