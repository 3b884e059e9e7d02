// The Move layer: whether the player's and the computer opponent's unit commands are
// legal, each check with its refusal texts in the order they are tested (MoveChecks.cpp for
// moves, placement, stacking order, removal and boats; MoveFormationChecks.cpp for facing,
// formation, square, extended line, skirmishers, charge and work), the selection helpers,
// the obstruction tests shared with the commands and the path searches (MoveSteps.cpp), the
// push-back tests of skirmishers, and the path-finder's graph over the map.
//
// A selection names units of a hex by their 1-based stacking positions (1 = the top) and a
// count. A failed check answers false and leaves its reason in _refusal, a text of its own
// that no later check overwrites until it fails too.
#pragma once

#include "Count.h"
#include "StepCostMemo.h"
#include "XCString.h"

#include <astar/Graph.h>

#include <cstdint>
#include <functional>
#include <vector>

class Move : public Count, public astar::Graph {
public:
    Move() = default;
    ~Move() override = default;

    // ---- Move checks (MoveChecks.cpp) ----

    bool CanStillMove(int fromX, int fromY, int toX, int toY, const int positions[], int count);
    bool CanPushBackMove(int fromX, int fromY, int toX, int toY, int positions[], int& count);

    // ---- Facing, formation and work checks (MoveFormationChecks.cpp) ----

    XCString ExtendedLineRefusal(int x, int y, const int positions[], int count);
    bool CanUnitSkirmish(const UnitState& record);

    // ---- Selection helpers (Move.cpp) ----

    // Appends positions from the top: every unit, or the leaders on top and the first
    // non-leader below them.
    void SelectStack(int x, int y, int positions[], int& count, bool allUnits) const;
    const UnitState* TopUnitOfHex(int x, int y) const;
    const UnitState* TopUnitOfSelection(int x, int y, const int positions[], int count) const;

    // ---- Commands (MoveCommands.cpp, MoveStepCommands.cpp): each answers false with the
    // reason in _refusal, and the Try wrappers answer "" when the command was carried out ----

    XCString& TryTurnClockwise(XCString& out, int x, int y, const int positions[], int count);
    XCString& TryTurnCounterclockwise(XCString& out, int x, int y, const int positions[], int count);
    XCString& TryAboutFace(XCString& out, int x, int y, const int positions[], int count);
    XCString& TryChangeFormation(XCString& out, int x, int y, const int positions[], int count, XCString& report);
    XCString& TryChangeSquare(XCString& out, int x, int y, const int positions[], int count, XCString& report);
    XCString& TryChangeExtendedLine(XCString& out, int x, int y, const int positions[], int count, HexPos flank,
                                    XCString& report);
    XCString& TryCharge(XCString& out, int x, int y, const int positions[], int count, XCString& report);
    XCString& TryChangeSkirmishers(XCString& out, int x, int y, int positions[], int& count, bool deployAll);
    XCString& TryToggleRepair(XCString& out, int x, int y, const int positions[], int count);
    XCString& TryRemoveFromMap(XCString& out, int x, int y, const int positions[], int count);
    XCString& TryMove(XCString& out, int fromX, int fromY, int toX, int toY, int positions[], int& count,
                      XCString& report);
    // Which units the last step left disordered by a clash of formations in the hex entered.
    const XCString& MoveClashReport() const { return _moveClashReport; }
    XCString& TryPlaceReinforcement(XCString& out, const UnitGroup& group, XCList<HexPos>& changedHexes);
    XCString& TryToTopOfStack(XCString& out, int x, int y, const int positions[], int count);
    XCString& TryToBottomOfStack(XCString& out, int x, int y, const int positions[], int count);
    XCString& TryMoveToFront(XCString& out, int x, int y, const int positions[], int count);
    XCString& TryMoveToBack(XCString& out, int x, int y, const int positions[], int count);

    // ---- What moves and changes do beyond the change (MoveStepCommands.cpp) ----

    void MarkMoving(int x, int y, const int positions[], int count, bool on);
    bool ThreatCheckAfterMove(int x, int y, const int positions[], int count, XCString& report);

protected:
    // ---- The engine's virtual operations introduced here ----

    // The cost of one step between adjacent hexes for the path-finder; 0 impassable.
    virtual int StepCost(int x1, int y1, int x2, int y2);
    // The factor of the path-finder's distance estimate.
    virtual int CostScale() const;
    // The hex to which the stack retreats; (-1, -1) none.
    virtual HexPos RetreatHex(int x, int y, const int positions[], int count, bool organisation, bool parent);
    // A path query of the path-finder for a mover of a formation kind (OrderKind) under a
    // path mode: the number of steps into hexList, cost in as a cap (0 none) and out as the
    // path's cost; -1 none.
    virtual int ShortPath(int fromX, int fromY, int toX, int toY, XCList<HexPos>& hexList, int& cost, bool useSolver,
                          int kind, int mode, int budgetMs);

    // ---- The path-finder's graph: state y * width + x ----

    float EstimateCost(astar::State a, astar::State b) override;
    void AdjacentStates(astar::State state, std::vector<astar::StateCost>& out) override;
    // The solver asks this first: the six neighbours always fit its room, and no list grows.
    std::size_t FillAdjacentStates(astar::State state, std::span<astar::StateCost, astar::kAdjacentRoom> out) override;
    void DescribeState(astar::State state) override;
    astar::State StateOf(int x, int y) const;
    HexPos HexOf(astar::State state) const;

    // ---- Move checks (MoveChecks.cpp) ----

    bool CanMove(int fromX, int fromY, int toX, int toY, const int positions[], int& count);
    bool CanUnitMove(const UnitState& record);

    // ---- Facing, formation and work checks (MoveFormationChecks.cpp) ----

    bool CanTurn(int x, int y, const int positions[], int count);
    bool CanChangeFormation(int x, int y, const int positions[], int count);
    bool CanChangeSquare(int x, int y, const int positions[], int count);
    bool CanChangeExtendedLine(int x, int y, const int positions[], int count);

    // ---- Selection helpers (Move.cpp) ----

    // Cuts the selection at the first unit beyond Max Stacking (never the first), beyond
    // Max Counters with its own counter points, or a second supply wagon.
    void TrimSelectionToLimits(int x, int y, const int positions[], int& count) const;
    void CompactSelection(int x, int y, int positions[], int& count) const;
    bool IsExitHex(int x, int y) const;
    int NearestUnitOfSide(int x, int y, int side, int radius, int exceptX, int exceptY) const;

    // ---- Push-back of skirmishers ----

    bool CanPushSkirmishers(int strength, int x, int y) const;
    bool HasRetreatHex(int x, int y, bool flag);

    // ---- Commands (MoveCommands.cpp, MoveStepCommands.cpp): each answers false with the
    // reason in _refusal, and the Try wrappers answer "" when the command was carried out ----

    bool TurnClockwise(int x, int y, const int positions[], int count);
    bool TurnCounterclockwise(int x, int y, const int positions[], int count);
    bool TurnTwiceClockwise(int x, int y, const int positions[], int count);
    bool TurnTwiceCounterclockwise(int x, int y, const int positions[], int count);
    bool AboutFace(int x, int y, const int positions[], int count);
    bool ChangeFormation(int x, int y, const int positions[], int count, XCString& report);
    bool ChangeSquare(int x, int y, const int positions[], int count, XCString& report);
    // The flank hex (-1, -1) merges an extended unit back.
    bool ChangeExtendedLine(int x, int y, const int positions[], int count, HexPos flank, XCString& report);
    bool Charge(int x, int y, const int positions[], int count, XCString& report);
    bool ChangeSkirmishers(int x, int y, int positions[], int& count, bool deployAll);
    bool ToggleBreastworks(int x, int y, const int positions[], int count);
    bool RemoveFromMap(int x, int y, const int positions[], int count);
    // One step into an adjacent hex; the selection then names the units in the new hex.
    bool MoveUnits(int fromX, int fromY, int toX, int toY, int positions[], int& count, XCString& report);
    bool PlaceReinforcement(const UnitGroup& group, XCList<HexPos>& changedHexes);

    // ---- What moves and changes do beyond the change (MoveStepCommands.cpp) ----

    void Overrun(int x, int y, bool leadersCavalryWagonsOnly, XCString& report, int capturerSlot);
    bool CaptureWagon(UnitState& record, int x, int y, int slot);
    void EliminateStack(int x, int y, int capturerSlot);
    void RetreatStepDisorders(int fromX, int fromY, int toX, int toY, const int positions[], int count);
    bool UnitStepDisorders(int fromX, int fromY, int toX, int toY, const UnitState& record, bool road) const;

    // ---- Step rules of path searches (MoveSteps.cpp): the summary of a moving stack ----

    struct StepProfile {
        HexPos goal{-1, -1};
        int nonLeaders = 0;       // non-leaders moving; 0 leaders only
        int strength = 0;         // stack strength of the movers
        int counters = 0;         // their counter points
        bool column = false;      // every mover in column
        bool cavalryLike = false; // mounted cavalry or limbered horse artillery moves
        bool charging = false;    // every mover charging
        bool supportOnly = false; // only leaders, wagons, skirmishers or guns
        int artillery = 0;        // artillery strength moving
        bool wagons = false;      // supply wagons move
        bool cautious = false;    // the computer opponent's avoidance rules apply
        int weight = 1;           // bridge weight
        int boatCost = 0;         // cost of a step into water with boats; 0 without boats
        int side = -1;
        int nation = -1;                   // -1 any
        Direction facing{Direction::None}; // the facing a charge keeps; None no limit
    };
    // Formation kinds of StepKeepsOrder and EntryDisorders.
    enum OrderKind : int {
        OrderColumn = 0,
        OrderLine = 1,
        OrderBoats = 2,
        OrderCavalry = 3,
        OrderArtillery = 4,
        OrderWagons = 5,
        OrderLeaders = 6,
    };
    // The bare cost of the step by the mover's kind; 0 not allowed.
    int PlainStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const;
    // For its lifetime, PlainStepCost of this very profile keeps the costs it prices and
    // reads them back, also in the next scope open for a profile of the same movers while
    // the map, its bridges and works, the season, the weather and the tables stay as they
    // were. For a path search, during which neither the profile nor the map changes. A
    // scope opened within another ends the keeping for both.
    class StepCostsKept {
    public:
        StepCostsKept(const Move& move, const StepProfile& profile);
        ~StepCostsKept();
        StepCostsKept(const StepCostsKept&) = delete;
        StepCostsKept& operator=(const StepCostsKept&) = delete;

    private:
        const Move& _move;
    };
    // What the bare step costs depend on beyond the step and the movers (with the tables).
    StepCostMemo::Basis StepCostBasis() const;
    // What the plain step costs of a search read of the units: whether one non-leader got
    // the road rates into a hex (RoadRateAllowed), each answer as the hex's index
    // (y * width + x) twice, plus 1 when he did. Complete while no cost read the units in any
    // other way.
    struct RoadReads {
        std::vector<std::uint32_t> answers;
        bool complete = true;
    };
    // For its lifetime, the plain step costs note what they read of the units in reads.
    class RoadReadsNoted {
    public:
        RoadReadsNoted(const Move& move, RoadReads& reads);
        ~RoadReadsNoted();
        RoadReadsNoted(const RoadReadsNoted&) = delete;
        RoadReadsNoted& operator=(const RoadReadsNoted&) = delete;

    private:
        const Move& _move;
    };
    // Whether the units give each of the answers again.
    bool RoadReadsHold(const std::vector<std::uint32_t>& answers) const;
    // With the enemy and zone-of-control rules.
    int AIStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const;
    // With the stacking and formation rules of the computer opponent as well.
    int GuidedStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const;
    bool StepKeepsOrder(int fromX, int fromY, int toX, int toY, OrderKind kind) const;

    // ---- Obstruction (MoveSteps.cpp) ----

    bool IsObstructedHex(int x, int y, bool strict) const;
    bool IsObstructedStep(int fromX, int fromY, int toX, int toY, bool strict) const;
    // The reason of the last refused check.
    XCString _refusal;
    bool Refuse(const char* text);
    bool IsOpenWater(int x, int y) const;
    int Allowance(const UnitState& record) const;

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class MoveView;

    // PlainStepCost with the count of non-leaders its road rates are asked for.
    int BareStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile, int moverCount) const;
    int KeptStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const;
    // BareStepCost of the profile's movers for a cost that is not kept.
    int UnkeptStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const;
    // Opens the memo for the profile's movers and the present map.
    void OpenStepCosts(const StepProfile& profile) const;
    // Forgets the kept costs of the steps into and out of each hex whose bridge is no longer
    // the one priced, and takes the present bridges as the priced ones.
    void ForgetStepsAtChangedBridges() const;
    // The memo's index of the step across side d of (fromX, fromY).
    std::size_t StepIndex(int fromX, int fromY, Direction d) const;
    static StepCostMemo::Movers MoversOf(const StepProfile& profile);

    mutable StepCostMemo _stepCosts;
    // The bridges the kept costs were priced with.
    mutable std::vector<Bridge> _pricedBridges;
    mutable const StepProfile* _keptProfile = nullptr;
    mutable RoadReads* _roadReads = nullptr;
    // The road rates of one non-leader into the hex, noted when a list is open.
    bool NotedRoadRateAllowed(int toX, int toY) const;

    static constexpr int HexsideCount = 6;
    // Asks the memory for what weighing a step into the hex reads first.
    void PrefetchHex(HexPos hex) const;

    // ---- Move checks (MoveChecks.cpp) ----

    bool CanUnitEnter(int fromX, int fromY, Direction d, const int positions[], int count);
    // Charges a third of the allowance when it allows the change.
    XCString CanChangeStackOrder(int x, int y, const int positions[], int count);
    bool CanRemoveFromMap(int x, int y, const int positions[], int count);
    bool CanMoveBoats(int fromX, int fromY, int toX, int toY, const int positions[], int count);
    // Places the record at the bottom of the hex when allowed.
    XCString CanPlace(const UnitState& record, int x, int y);

    // ---- Facing, formation and work checks (MoveFormationChecks.cpp) ----

    bool CanTurnTwice(int x, int y, const int positions[], int count);
    bool CanAboutFace(int x, int y, const int positions[], int count);
    bool CanExtendInto(int x, int y, const int positions[], int count, int flankX, int flankY);
    bool CanChangeSkirmishers(int x, int y, const int positions[], int count, bool deployAll);
    bool CanCharge(int x, int y, const int positions[], int count);
    bool CanMakeBreastworks(int x, int y, const int positions[], int count);
    bool CanRepairBridge(int x, int y, const int positions[], int count);

    // ---- Selection helpers (Move.cpp) ----

    void DropLeaders(int x, int y, int positions[], int& count) const;
    static bool MayDeployMultiple(const UnitState& record);
    bool LeavesOnlyLeaders(int x, int y, const int positions[], int count) const;
    bool IsOverrunnableHex(int nonLeaders, int x, int y) const;
    bool SelectionCanOverrun(int fromX, int fromY, int toX, int toY, const int positions[], int count) const;
    bool IsChargeOverrunHex(bool allCharging, int fromX, int fromY, int toX, int toY) const;
    bool SelectionCanChargeOverrun(int fromX, int fromY, int toX, int toY, const int positions[], int count) const;
    bool CanOverrun(int fromX, int fromY, int toX, int toY, const int positions[], int count) const;
    bool CanPushBack(int fromX, int fromY, int toX, int toY, const int positions[], int count);

    // ---- Push-back of skirmishers ----

    int PushingStrength(int fromX, int fromY, int toX, int toY, const int positions[], int count) const;

    // ---- Commands (MoveCommands.cpp, MoveStepCommands.cpp): each answers false with the
    // reason in _refusal, and the Try wrappers answer "" when the command was carried out ----

    bool ToggleRepair(int x, int y, const int positions[], int count);
    bool MoveBoats(int fromX, int fromY, int toX, int toY, int positions[], int count);
    XCString& TryToggleBreastworks(XCString& out, int x, int y, const int positions[], int count);

    // ---- What moves and changes do beyond the change (MoveStepCommands.cpp) ----

    bool ThreatCheckAfterChange(int x, int y, const int positions[], int count, XCString& report);
    // True when no selected unit failed; the failures' lines go to report.
    bool ThreatCheck(int x, int y, bool moving, const int positions[], int count, XCString& report);
    bool CavalryStoppedBySkirmishers(int fromX, int fromY, int toX, int toY, const int positions[], int count,
                                     XCString& report);
    void EndMovement(int x, int y, const int positions[], int count);
    bool CanDeployMore(int x, int y, int position) const;
    bool LineMovementRoll(const UnitState& record, int fromX, int fromY, int toX, int toY) const;
    void ClearArrivalArea(HexPos hex, int id, XCList<HexPos>& changedHexes);
    void ResupplyArrivingGuns(const UnitGroup& group);
    void DisorderSkirmisherCavalryMix(int x, int y);
    void ChargeMovePoints(int fromX, int fromY, Direction d, const int positions[], int count);

    // ---- Step rules of path searches (MoveSteps.cpp): the summary of a moving stack ----

    // For a step across side d into a hex on the map, by a kind whose order the step may break.
    bool EntryDisorders(int fromX, int fromY, HexPos to, Direction d, OrderKind kind, bool road) const;

    // ---- Obstruction (MoveSteps.cpp) ----

    // Told of each step of units (MoveUnits) before its check: the seam at which a test
    // checks the computer opponent's moves again. Empty in play.
    std::function<void(int fromX, int fromY, int toX, int toY, const int positions[], int count)> _moveWatch;
    // The threat-check lines of the last move under Movement Threat Disorder.
    XCString _moveThreatReport;
    // A line for each unit the last step disordered by a clash of formations.
    XCString _moveClashReport;
    // The side to move does not own the hex.
    bool OtherSidesHex(int x, int y) const;
    // The first three tests of most checks, in their usual order: something is selected,
    // it is the Movement Phase, the hex is the side to move's.
    bool InPhaseOnOwnHex(int x, int y, int count, const char* nothingSelected, const char* wrongPhase,
                         const char* otherSide);
    bool CanMoveFromHex(int fromX, int fromY, int toX, int toY, const int positions[], int count);
    bool CanUnitEnterOne(UnitState& record, int fromX, int fromY, HexPos to, Direction d, int nonLeaders,
                         bool allFlagged, int weight, bool extra);
    bool RoutedMoveAllowed(const UnitState& record, int fromX, int fromY, HexPos to);
    bool TurnPreconditions(int x, int y, const int positions[], int count, const char* nothingSelected);
    bool TurnBlockers(const UnitState& record);
    bool FiredOrMeleed(const UnitState& record);
    bool CanRecall(UnitState& record, int x, int y, bool deployAll, int& counters, int& recalled);
    bool CanDeployFrom(const UnitState& record, int nonLeaders, bool deployAll);
    bool ExtendedLineUnitAllowed(UnitState& record, int x, int y);
    bool ExtendedPartnerAllowed(UnitState& record, int x, int y);
    bool BreastworksAllowed(const UnitState& record, int x, int y);
    bool RepairAllowed(const UnitState& record, int x, int y);
    XCString& Answer(XCString& out, bool done) const;
    bool Turn(int x, int y, const int positions[], int count, int steps);
    // The threat check of a formation-type change, then the undo snapshot when all passed.
    void CheckThreatAndSave(int x, int y, const int positions[], int count, XCString& report);
    // The units of the records, or of the hex, in good order before a change or a step
    // that may make the hex's formations clash.
    static std::vector<const Item*> InOrder(const std::vector<const UnitState*>& records);
    std::vector<const Item*> InOrder(int x, int y) const;
    // A line for each of those units of the hex that the change left disordered by a clash.
    void ReportClash(int x, int y, const std::vector<const Item*>& inOrder, XCString& report) const;
    XCString& ChangeStackOrder(XCString& out, int x, int y, const int positions[], int count, bool toTop);
    XCString& ChangePlaceInHex(XCString& out, int x, int y, const int positions[], int count, bool front);
    bool ObstructedStep(int fromX, int fromY, int toX, int toY) const;
    void DeployAll(int x, int y, int positions[], int& count);
    // Starts or stops the work of the bit on each selected record, with its night fatigue.
    void ToggleWork(int x, int y, const int positions[], int count, unsigned bit);
};
