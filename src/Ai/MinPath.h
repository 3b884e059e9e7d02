// The MinPath layer of the engine object: fast, cautious and short paths, charge routes and
// reachable hexes for a stack or a unit. It owns the A* solver, holds the step profile of the
// current query, prices steps for the solver (MinPath.cpp) and runs its own hex searches
// (MinPathSearches.cpp).
//
// Hex lists run from the start to the goal, both included. A query that finds no path (no
// solution, its time budget or its cost cap used up) answers -1 and leaves its list empty:
// a partial path is never an answer.
#pragma once

#include "KeptPathAnswers.h"
#include "MinPathAreas.h"
#include "PathNode.h"
#include "Scenario.h"

#include <astar/Solver.h>

#include <cstdint>
#include <memory>
#include <vector>

// What a query searches for and how its steps are priced.
enum PathMode : int {
    PathNothing = 0,      // a single unit that cannot move
    PathPlain = 1,        // the plain movement cost (the map view's range readout)
    PathFast = 2,         // the fastest path with the computer opponent's surcharges
    PathSlow = 3,         // the cautious path: obstruction surcharged twice
    PathRoute = 4,        // a charge route (own search)
    PathReachable = 5,    // the hexes a unit can reach (own search)
    PathUnobstructed = 6, // the plain cost avoiding obstructed steps
    PathKeepsOrder = 7,   // steps that keep a formation in order, 1 each
};

class MinPath : public Scenario {
public:
    MinPath();
    ~MinPath() override;

    // Re-creates the solver and the marks for the map that was loaded.
    bool Load() override;

    // ---- Queries of a selection (the count may shrink to the stacking limits) ----

    // The number of hexes of the path, 0 when from = to (the list holds the goal), -1 when
    // none was found.
    int FastPath(int fromX, int fromY, int toX, int toY, const int positions[], int& count, XCList<HexPos>& hexList,
                 bool cautious, int budgetMs);
    // The charge route toward an enemy hex: the number of its hexes, -1 when none or when
    // from = to.
    int FindRoute(int fromX, int fromY, int toX, int toY, const int positions[], int& count, XCList<HexPos>& hexList);
    // Every hex the unit of (x, y) can reach with the movement it has left, in order of
    // cost (the start first, at cost 0).
    void FindReachable(int x, int y, const UnitState& record, PathNodes& nodes);

    // The clock the budgets are measured on (the steady clock as made).
    void SetPathClock(astar::Clock clock);

protected:
    // ---- The engine's virtual operations answered here ----

    // The cost of the step under the current query's mode and profile; 0 impassable.
    int StepCost(int x1, int y1, int x2, int y2) override;
    int CostScale() const override;
    // A path for a mover of the formation kind (Move::OrderKind): with the solver (cost in:
    // a cap, 0 none; out: the path's cost) or with the own search. The number of steps, 0
    // when from = to (the list holds the goal), -1 when no path was found.
    int ShortPath(int fromX, int fromY, int toX, int toY, XCList<HexPos>& hexList, int& cost, bool useSolver, int kind,
                  int mode, int budgetMs) override;
    // Asked by the solver before a search of the current query: false when the goal can be
    // entered from no few hexes that exclude the start, or when the start and the goal lie
    // in different areas of the movers' class (see MinPathReach.cpp).
    bool MayReach(astar::State a, astar::State b) override;

    // The cautious path of a selection, counted as FastPath's.
    int SlowPath(int fromX, int fromY, int toX, int toY, const int positions[], int& count, XCList<HexPos>& hexList,
                 bool cautious, int budgetMs);

    // ---- For the computer opponent's planning ----

    // While set (as made), each short query with the solver begins with a reset; the
    // planning clears it for a series of queries that share the solver's nodes and paths.
    // A query of another mode or kind than the one before resets the solver anyway.
    void SetResetSolver(bool reset) { _resetSolver = reset; }
    // Sets SetShareNodes for its lifetime.
    class SharedNodes {
    public:
        explicit SharedNodes(MinPath& path) : _path(path) { _path.SetShareNodes(true); }
        ~SharedNodes() { _path.SetShareNodes(false); }
        SharedNodes(const SharedNodes&) = delete;
        SharedNodes& operator=(const SharedNodes&) = delete;

    private:
        MinPath& _path;
    };

    // Whether the step can use the road rates for the current movers.
    bool RoadStep(int x1, int y1, int x2, int y2) const;

private:
    // The tests' view of the layer's switches and state.
    template <typename Engine> friend class MinPathView;

    // While set, the short queries of one mode and kind share the solver's nodes and the
    // step costs they learnt, but never a solved path: each answers as if it started afresh,
    // asking fewer step costs. For a series over which no step cost changes; setting or
    // clearing it begins a new series.
    void SetShareNodes(bool share)
    {
        _shareNodes = share;
        _lastMode = _lastKind = -1;
    }
    PathMode Mode() const { return _mode; }
    const astar::Solver& Solver() const { return *_solver; }

    // The extra values of the step profile beyond Move::StepProfile.
    struct QueryProfile {
        bool noneInGoodOrder = false; // every mover routed or disordered
        bool penalized = false;       // set by the reachable step cost for its current step
        int allowance = 0;
        int extraMovement = 0;
        int movementLeft = 0;
        int costSoFar = 0;
        UnitState unit; // the moving unit of a reachable search
        DirectionSet chargeDirections{0x3f};
        const int* positions = nullptr; // the selection, not owned
        int count = 0;
    };

    void ProfileFromSelection(const int positions[], int& count, bool cautious);
    void ProfileFromUnit(const UnitState& record);
    void ProfileFromKind(int kind);
    // The smallest movement allowance of the selected records.
    int SelectionAllowance(const int positions[], int count) const;
    // The directions in which every selected non-leader faces, or the next one clockwise.
    DirectionSet FrontDirections(int x, int y, const int positions[], int count) const;

    // ---- Own searches (MinPathSearches.cpp) ----

    int ReachableStepCost(const PathNode& from, bool penalized, HexPos to);
    void ClearMarks();
    void AddNode(PathNodes& nodes, HexPos hex, int cost, const PathNode* parent, bool penalized);
    // The remaining distance bound, 0 when the goal was reached.
    int SearchRoute(PathNodes& nodes) { return SearchCloser(nodes, true); }
    int SearchShort(PathNodes& nodes) { return SearchCloser(nodes, false); }
    int SearchCloser(PathNodes& nodes, bool charge);
    int SearchShortRelaxed(PathNodes& nodes);
    void SearchReachable(PathNodes& nodes);
    // The last node's cost; the list then runs from the start to the last node.
    static int CollectPath(XCList<HexPos>& hexList, const PathNodes& nodes);

    enum Mark : int { Unseen = 0, Open = 1, Closed = 2 };
    int& MarkOf(HexPos hex);

    HexPos _from{-1, -1};
    HexPos _goal{-1, -1};
    Move::StepProfile _profile;
    QueryProfile _query;
    PathMode _mode = PathNothing;
    int _kind = 0;
    int _costScale = 1;

    // A step candidate of the own searches.
    struct Candidate {
        HexPos hex{-1, -1};
        int cost = 0;
        const PathNode* parent = nullptr;
        bool penalized = false;
    };

    int SelectionPath(PathMode mode, HexPos from, HexPos to, const int positions[], int& count, XCList<HexPos>& hexList,
                      bool cautious, int budgetMs);
    int SolverPath(XCList<HexPos>& hexList, float& cost, int budgetMs, bool reset = true);
    // A short query with the solver: the number of steps, -1 none (as ShortPath).
    int SolverShortPath(XCList<HexPos>& hexList, int& cost, int kind, int mode, int budgetMs);
    // The same, answered from a kept answer when one tells it, else kept when it may be.
    int KeptOrSolvedShortPath(XCList<HexPos>& hexList, int& cost, int kind, int mode, int budgetMs);
    // The current short query searched without a cap; complete when it may be kept.
    KeptPathAnswers::Answer UncappedShortAnswer(int kind, int mode, int budgetMs, bool& complete);
    // The query's outcome (as ShortPath's) from an answer and what it tells of the query's cap.
    int AnswerAsTold(const KeptPathAnswers::Answer& answer, KeptPathAnswers::Told told, XCList<HexPos>& hexList,
                     int& cost);
    // Whether the current short query's answer may be kept: the same query asked again
    // while the map and what its steps read of the units are the same has the same answer.
    bool AnswerMayBeKept() const;
    void LogQuery(const char* tag, int hexes, std::chrono::nanoseconds began) const;
    void PrepareSolver();
    int FastStepCost(int x1, int y1, int x2, int y2, bool slow);
    int SurchargedStepCost(int x1, int y1, int x2, int y2, int cost, bool slow);
    int RouteStepCost(int x1, int y1, int x2, int y2);
    int UnobstructedStepCost(int x1, int y1, int x2, int y2);
    // The cheapest step the current mode can price for the current movers (at least 1).
    int CheapestStep() const;

    // ---- Before a search (MinPathReach.cpp) ----

    // What the bare-map passability of a step depends on: the map, its bridges and works,
    // the season and the movement tables. Units, weather and time of day are not in it.
    // Each grid's copy is kept with the grid's edit mark at the time of the copy.
    struct MapState {
        int width = 0;
        int height = 0;
        int season = 0;
        std::vector<MapHex> hexes;
        std::vector<Bridge> bridges;
        std::vector<DirectionSet> breastworks;
        std::vector<std::uint32_t> fortifications;
        EditStamp::Mark hexesMark;
        EditStamp::Mark bridgesMark;
        EditStamp::Mark breastworksMark;
        EditStamp::Mark fortificationsMark;
        ParameterFields parameters;
    };
    MapState TakeMapState() const;
    // A grid whose mark changed is compared cell by cell; found unchanged, its new mark is
    // kept in the state, so that the next test of it is only the mark's.
    bool MapStateHolds(MapState& state) const;
    // The same test of everything but the bridges.
    bool MapStateHoldsBesideBridges(MapState& state) const;
    bool SameHexes(const MapState& state) const;
    // Makes the kept areas and their map state those of the present map: when the bridges
    // alone changed, by asking again the steps into and out of the hexes whose bridge
    // changed (a bare step reads the bridges of its two hexes alone), else by forgetting them.
    void RenewAreas();
    bool GoalMayBeEntered(HexPos from, HexPos goal);
    bool InOneArea(HexPos from, HexPos goal);
    // Whether the current mode's steps are all among the plain steps of the profile.
    bool AreasApply() const;
    MinPathAreas::Key AreaKey() const;
    // The profile reduced to what decides whether a plain step can be taken on the bare map.
    Move::StepProfile BareProfile() const;
    // The bare profile whose AreaKey is the key.
    static Move::StepProfile BareProfileOf(const MinPathAreas::Key& key);
    bool BareStepMayBeTaken(HexPos from, HexPos to, const Move::StepProfile& bare) const;

    // The cheapest step from the open nodes to a hex no farther from the goal than bound +
    // slack: a charge step (front directions, within the allowance) or a short-path step.
    // Equal costs are chosen among at random.
    Candidate NextCloserStep(PathNodes& nodes, int& bound, int slack, bool charge);
    Candidate NextReachable(PathNodes& nodes);
    // For each open node in list order (closed, then open again while it has unseen
    // neighbours): begin(node), then visit(node, neighbour) for each unseen neighbour on the
    // map in the directions.
    template <typename Begin, typename Visit>
    void ForEachFrontierStep(PathNodes& nodes, DirectionSet directions, Begin begin, Visit visit);

    std::vector<int> _marks;
    int _marksWidth = 0;
    bool _resetSolver = true;
    bool _shareNodes = false;
    int _lastMode = -1;
    int _lastKind = -1;
    astar::PathResult _lastResult = astar::PathResult::NoSolution;
    std::vector<astar::State> _path;
    astar::Clock _clock;
    std::unique_ptr<astar::Solver> _solver;
    MinPathAreas _areas;
    MapState _areasMap;
    KeptPathAnswers _keptAnswers;
};
