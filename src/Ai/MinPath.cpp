// The MinPath layer: the solver's queries, the step profiles and the step costs of each path mode.
#include "MinPath.h"

#include "HexGeometry.h"
#include "Logging.h"
#include "MovementAllowance.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace {

// The fewest nodes a solver is made for, however small the map.
constexpr std::size_t MinSolverBlock = 1024;
// A hex has six sides, so no node has more neighbours than this.
constexpr int TypicalNeighbours = 6;
// The formed distance beyond which cavalry pays only its allowance to enter obstruction.
constexpr int FarFromFormedEnemy = 15;

// The hexside cost table is indexed by layer and the terrain cost table by terrain value, hence
// the two kinds of index here.
int PikeIndex() { return LayerIndex(HexsideLayer::Pike); }
int ClearIndex() { return static_cast<int>(TerrainType::Clear); }
int MarshIndex() { return static_cast<int>(TerrainType::Marsh); }

} // namespace

MinPath::MinPath() : _clock(astar::SteadyClock())
{
    // The base classes are complete once this body runs, so Width and Height can be asked here. A
    // map of 20 by 20 hexes gets 1024 nodes, one of 40 by 30 gets 1200.
    _solver = std::make_unique<astar::Solver>(
        *this, std::max<std::size_t>(MinSolverBlock, static_cast<std::size_t>(Width()) * Height()), TypicalNeighbours,
        true, _clock);
}

MinPath::~MinPath() = default;

bool MinPath::Load()
{
    // The solver is resized and everything remembered of the old map is dropped whether or not the
    // load succeeded; the result is only passed on at the end.
    const bool loaded = Scenario::Load();
    _solver->Resize(std::max<std::size_t>(MinSolverBlock, static_cast<std::size_t>(Width()) * Height()));
    _lastMode = _lastKind = -1;
    _areas.Forget();
    _keptAnswers.Forget();
    ClearMarks();
    return loaded;
}

void MinPath::SetPathClock(astar::Clock clock)
{
    // The argument is moved from here, so the solver must be given the member. The same clock
    // times the log lines, which keeps both on one time scale.
    _clock = std::move(clock);
    _solver->SetClock(_clock);
    // Another clock may end the searches at other nodes.
    _keptAnswers.Forget();
}

int MinPath::CostScale() const { return _costScale; }

// The solver was made for the map it searches; a map resized without a load (as the
// editor and the tests do) gets a solver of its size here.
void MinPath::PrepareSolver()
{
    // The store only grows here: one larger than the map serves as it is, and a resize happens
    // only when the map has more hexes than a block holds.
    const std::size_t states = std::max<std::size_t>(MinSolverBlock, static_cast<std::size_t>(Width()) * Height());
    if (_solver->Store().BlockSize() < states)
        _solver->Resize(states);
}

// ---- Queries with the solver ----

int MinPath::FastPath(int fromX, int fromY, int toX, int toY, const int positions[], int& count,
                      XCList<HexPos>& hexList, bool cautious, int budgetMs)
{
    return SelectionPath(PathFast, HexPos(fromX, fromY), HexPos(toX, toY), positions, count, hexList, cautious,
                         budgetMs);
}

int MinPath::SlowPath(int fromX, int fromY, int toX, int toY, const int positions[], int& count,
                      XCList<HexPos>& hexList, bool cautious, int budgetMs)
{
    return SelectionPath(PathSlow, HexPos(fromX, fromY), HexPos(toX, toY), positions, count, hexList, cautious,
                         budgetMs);
}

int MinPath::SelectionPath(PathMode mode, HexPos from, HexPos to, const int positions[], int& count,
                           XCList<HexPos>& hexList, bool cautious, int budgetMs)
{
    const ZocMemo zones(*this);
    const auto began = _clock();
    // Start, goal and mode must be set before the profile is built, as it reads all three, and the
    // profile must be finished before the step costs are kept for it.
    _from = from;
    _goal = to;
    _mode = mode;
    // This may lower the caller's count, as the selection is first trimmed to its limits.
    ProfileFromSelection(positions, count, cautious);
    const StepCostsKept costs(*this, _profile);
    hexList.Clear();
    // The cost goes into the solver as the cap, and zero means none. The cost that comes back is
    // not handed on.
    float cost = 0.0f;
    const int hexes = SolverPath(hexList, cost, budgetMs);
    LogQuery(mode == PathFast ? "FAST" : "SLOW", hexes, began);
    return hexes;
}

int MinPath::ShortPath(int fromX, int fromY, int toX, int toY, XCList<HexPos>& hexList, int& cost, bool useSolver,
                       int kind, int mode, int budgetMs)
{
    // On entry the cost is the cap for the solver, and after a path of at least one step it is
    // that path's cost. The branch without the solver does not read the cap. The result counts
    // steps, not hexes, and is -1 when no path was found.
    const ZocMemo zones(*this);
    const auto began = _clock();
    _mode = static_cast<PathMode>(mode);
    _from = HexPos(fromX, fromY);
    _goal = HexPos(toX, toY);
    ProfileFromKind(kind);
    const StepCostsKept costs(*this, _profile);
    hexList.Clear();
    if (useSolver) {
        // The list is already empty and the cost still holds the cap, as the solver's branch
        // expects.
        const int steps = KeptOrSolvedShortPath(hexList, cost, kind, mode, budgetMs);
        LogQuery("SHRT", steps, began);
        return steps;
    }
    if (!IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return -1;
    // A query from a hex to itself lists that hex alone, makes zero steps and leaves the cost as
    // it was given.
    if (_from == _goal) {
        hexList.Append(_goal);
        return 0;
    }
    PathNodes nodes;
    ClearMarks();
    // A nonzero result drops the nodes gathered so far, so that the relaxed search fills an empty
    // list and the test of the last node below judges that search alone.
    if (SearchShort(nodes) != 0) {
        nodes.clear();
        SearchShortRelaxed(nodes);
    }
    // A search that stopped short of the goal found no path.
    if (nodes.empty() || !(nodes.back().hex == _goal))
        return -1;
    cost = CollectPath(hexList, nodes);
    // The list includes the start, so five hexes are four steps.
    return hexList.Count() - 1;
}

int MinPath::KeptOrSolvedShortPath(XCList<HexPos>& hexList, int& cost, int kind, int mode, int budgetMs)
{
    // Answers a query from the store when it can, and otherwise searches without the cap, fits the
    // answer to the cap and stores it. The cost parameter holds the cap until an answer is written
    // to it.
    if (!AnswerMayBeKept())
        return SolverShortPath(hexList, cost, kind, mode, budgetMs);
    const KeptPathAnswers::Query query{_from, _goal, kind, mode, budgetMs};
    // Find has to be called even when nothing is kept, because it sets the basis under which Keep
    // files the new answer below.
    const KeptPathAnswers::Answer* kept = _keptAnswers.Find(StepCostBasis(), _parameters, query);
    // The basis does not cover the units, so what the search read of them is checked again before
    // the answer is used.
    const KeptPathAnswers::Told told =
        kept && RoadReadsHold(kept->roadReads) ? KeptPathAnswers::Tell(*kept, cost) : KeptPathAnswers::Told::Nothing;
    // The pointer leads into the store, so it is used up here, before anything new is kept.
    if (told != KeptPathAnswers::Told::Nothing) {
        // The solver holds another query's nodes: the next query begins afresh.
        _lastMode = _lastKind = -1;
        return AnswerAsTold(*kept, told, hexList, cost);
    }
    // Searched without its cap, the answer tells the query under any cap, and later ones
    // under greater caps too; a capped search that fails tells nothing of those.
    bool complete = false;
    // The cap is not passed on: it stays in the cost for the Tell or the second search that
    // follows.
    KeptPathAnswers::Answer answer = UncappedShortAnswer(kind, mode, budgetMs, complete);
    // The first time, a search that ran out of time is made once more under the query's cap.
    const int steps = answer.result == astar::PathResult::TimedOut
                          ? SolverShortPath(hexList, cost, kind, mode, budgetMs)
                          : AnswerAsTold(answer, KeptPathAnswers::Tell(answer, cost), hexList, cost);
    // An answer whose reads were not all noted could not be checked later, so it serves this query
    // and is then dropped. One that timed out is kept too, and an equal query is then told there
    // is no path without a search.
    if (complete)
        _keptAnswers.Keep(query, std::move(answer));
    return steps;
}

KeptPathAnswers::Answer MinPath::UncappedShortAnswer(int kind, int mode, int budgetMs, bool& complete)
{
    XCList<HexPos> hexes;
    // Zero is no cap, which is what makes the answer fit for any later cap.
    int cost = 0;
    RoadReads reads;
    int steps = 0;
    {
        // The noting covers just this search: the inner block ends it before the reads are
        // examined and moved out.
        const RoadReadsNoted noted(*this, reads);
        steps = SolverShortPath(hexes, cost, kind, mode, budgetMs);
    }
    complete = reads.complete;
    return {steps, cost, _lastResult, ItemsOf(hexes), std::move(reads.answers)};
}

int MinPath::AnswerAsTold(const KeptPathAnswers::Answer& answer, KeptPathAnswers::Told told, XCList<HexPos>& hexList,
                          int& cost)
{
    // Leaves the list, the cost and the last result as a search under the query's cap would, so
    // that callers and the log need not know where the answer came from.
    hexList.Clear();
    if (told == KeptPathAnswers::Told::NoPath) {
        // The capped search ends at a node past the cap, finds none at all, or runs out of time.
        _lastResult = answer.result == astar::PathResult::Solved ? astar::PathResult::OverCostCap : answer.result;
        return -1;
    }
    for (const HexPos hex : answer.hexes)
        hexList.Append(hex);
    // At zero steps the cost is left alone, just as SolverShortPath leaves it when start and goal
    // are the same.
    if (answer.steps > 0)
        cost = answer.cost;
    _lastResult = answer.result;
    return answer.steps;
}

int MinPath::SolverShortPath(XCList<HexPos>& hexList, int& cost, int kind, int mode, int budgetMs)
{
    // Step costs depend on mode and kind, so the solver's nodes can serve again only while both
    // stay the same. Load and the other queries set the remembered pair to -1, which makes the
    // next call here start afresh.
    const bool series = mode == _lastMode && kind == _lastKind;
    // A new series resets the solver. Within a series, shared nodes stay but their paths are
    // forgotten; without sharing, _resetSolver decides between a full reset and keeping
    // everything.
    if (!series || (_resetSolver && !_shareNodes))
        _solver->Reset();
    else if (_shareNodes)
        _solver->ForgetPaths();
    _lastMode = mode;
    _lastKind = kind;
    float solved = static_cast<float>(cost);
    // The reset is switched off because the choice was made just above; a reset inside SolverPath
    // would throw away the shared nodes and the remembered mode and kind.
    const int hexes = SolverPath(hexList, solved, budgetMs, false);
    if (hexes > 1)
        cost = static_cast<int>(solved);
    // Five hexes become four steps, while 0 for start = goal and -1 for no path pass through
    // unchanged.
    return hexes <= 0 ? hexes : hexes - 1;
}

// The plain cost reads of the units only whether one non-leader gets the road rates, which
// the kept answers note; a reset solver remembers no earlier query, and one that shares its
// nodes answers as if reset. (A series that keeps the solver's paths would answer from them.)
bool MinPath::AnswerMayBeKept() const { return _mode == PathPlain && (_resetSolver || _shareNodes); }

// Runs the solver from _from to _goal (reset first unless shared); the number of hexes put
// in the list, 0 when start = goal (the goal alone), -1 when no path was found.
int MinPath::SolverPath(XCList<HexPos>& hexList, float& cost, int budgetMs, bool reset)
{
    // Set first, so that a query refused before the solver runs does not leave the result of an
    // earlier one behind.
    _lastResult = astar::PathResult::NoSolution;
    if (!IsOnMap(_from.x, _from.y) || !IsOnMap(_goal.x, _goal.y) || _mode == PathNothing)
        return -1;
    // This has to come before the states are handed over, since the store must be large enough for
    // every hex of the map.
    PrepareSolver();
    if (reset) {
        // After a full reset no series goes on, so the next SolverShortPath must not take these
        // nodes for its own.
        _solver->Reset();
        _lastMode = _lastKind = -1;
    }
    _lastResult = _solver->Solve(StateOf(_from.x, _from.y), StateOf(_goal.x, _goal.y), _path, cost, budgetMs);
    // OverCostCap is left out: it says that the cap was too low, not that the goal is out of
    // reach.
    if ((_lastResult == astar::PathResult::NoSolution || _lastResult == astar::PathResult::TimedOut) && AreasApply())
        _areas.NoteFailure(AreaKey());
    switch (_lastResult) {
    case astar::PathResult::StartIsEnd: hexList.Append(_goal); return 0;
    case astar::PathResult::Solved:
        for (astar::State state : _path)
            hexList.Append(HexOf(state));
        return hexList.Count();
    default: return -1;
    }
}

void MinPath::LogQuery(const char* tag, int hexes, std::chrono::nanoseconds began) const
{
    // A query from a hex to itself is answered before any search and leaves no line.
    if (_ai_loglevel <= 0 || _lastResult == astar::PathResult::StartIsEnd)
        return;
    const double seconds = static_cast<double>((_clock() - began).count()) * 1e-09;
    // Callers pass hexes or steps, and only the sign counts here: zero is still a success.
    const bool solved = hexes >= 0;
    logtext(LogPath, "MinPath.cpp", "%c%s: %03d/%03d -> %03d/%03d Range: %03d Ret: %d in %.4f seconds.\n",
            solved ? '+' : '-', tag, _from.x, _from.y, _goal.x, _goal.y,
            HexDistance(_from.x, _from.y, _goal.x, _goal.y), static_cast<int>(_lastResult), seconds);
}

// ---- Step profiles ----

void MinPath::ProfileFromSelection(const int positions[], int& count, bool cautious)
{
    const int x = _from.x;
    const int y = _from.y;
    // Trimming comes first because it may lower the count, and each figure below has to describe
    // the same trimmed selection.
    TrimSelectionToLimits(x, y, positions, count);
    Move::StepProfile& p = _profile;
    // Both profiles are wiped, so that no field of an earlier query, such as its boat cost,
    // survives into this one.
    p = Move::StepProfile{};
    _query = QueryProfile{};
    p.goal = _goal;
    p.nonLeaders = SelectionAllLeaders(x, y, positions, count) ? 0 : SelectionNonLeaderCount(x, y, positions, count);
    p.strength = SelectionStackStrength(x, y, positions, count);
    p.counters = SelectionCounterPoints(x, y, positions, count);
    p.column = SelectionAllInColumn(x, y, positions, count);
    p.side = _side;
    p.nation = NationOfSideInSelection(x, y, positions, count);
    // Without a facing, FastStepCost goes on to the surcharges; a profile with a hexside as its
    // facing skips them.
    p.facing = Direction::None;
    // A route query is priced as a charge, whatever state the units are in.
    p.charging = _mode == PathRoute || SelectionAllCharging(x, y, positions, count);
    p.supportOnly = SelectionOnlySupportUnits(x, y, positions, count);
    p.artillery = SelectionArtilleryStrength(x, y, positions, count);
    p.cavalryLike =
        SelectionHasMountedCavalry(x, y, positions, count) || SelectionHasHorseArtillery(x, y, positions, count);
    p.wagons = SelectionHasWagons(x, y, positions, count);
    p.weight = SelectionBridgeWeight(x, y, positions, count);
    p.cautious = cautious;
    _query.noneInGoodOrder = SelectionNoneInGoodOrder(x, y, positions, count);
    _query.allowance = SelectionAllowance(positions, count);
    _query.extraMovement = SelectionExtraMovement(x, y, positions, count);
    // The caller's array is pointed to, not copied, so it must outlive the search, whose steps
    // read it to test stacking.
    _query.positions = positions;
    _query.count = count;

    const ParameterData& table = _parameters;
    int scale;
    // The order matters, as a selection may answer to several of these: cavalry is asked before
    // artillery, and artillery before wagons. Only a line takes its scale from terrain, since it
    // gets no road rates.
    if (p.nonLeaders == 0 || p.cavalryLike)
        scale = table._hexsideMoveCost[MoverCavalry][PikeIndex()];
    else if (p.artillery != 0)
        scale = table._hexsideMoveCost[MoverArtillery][PikeIndex()];
    else if (p.wagons)
        scale = table._hexsideMoveCost[MoverSupplyWagon][PikeIndex()];
    else if (p.column)
        scale = table._hexsideMoveCost[MoverColumnInfantry][PikeIndex()];
    else
        scale = table._terrainMoveCost[MoverLineInfantry][ClearIndex()];
    // With an allowance of 12 a boat step costs 6. The scale drops to 1, the most careful
    // estimate.
    if (SelectionAllFlagged(x, y, positions, count)) {
        p.boatCost = _query.allowance / 2;
        scale = 1;
    }
    // CheapestStep reads the profile, the boat cost and the allowance, so it is called once all
    // are set. A scale of 3 with a cheapest step of 2 becomes 2.
    _costScale = std::min(scale, CheapestStep());
}

void MinPath::ProfileFromUnit(const UnitState& record)
{
    // Builds the profile of a single unit. Goal and mode must be set before the call, as the goal
    // is copied and the mode may be overwritten.
    constexpr unsigned CannotMove = UnitFlag::Fired | UnitFlag::Meleed | UnitFlag::Uncrewed | UnitFlag::Fixed;
    Move::StepProfile& p = _profile;
    p = Move::StepProfile{};
    _query = QueryProfile{};
    _query.unit = record;
    // PathNothing makes SolverPath refuse the query and StepCost price every step at zero. It
    // applies to units with one of these flags and to guns not in travel.
    if ((record.flags & CannotMove) || (Record::IsGun(record) && !Record::IsInTravel(record)))
        _mode = PathNothing;
    // With a scale of 1 the distance estimate stays low whatever the unit's rates are.
    _costScale = 1;
    const bool leader = Record::IsLeader(record);
    const bool gun = Record::IsGun(record);
    p.goal = _goal;
    p.nonLeaders = leader ? 0 : 1;
    p.strength = StackStrength(record);
    p.counters = CounterPoints(record);
    p.column = Record::IsInTravel(record);
    // A record without an item has no slot to ask, so side and nation become -1.
    p.side = record.item ? SideOfSlot(record.item->NationSlot()) : -1;
    p.nation = record.item ? record.item->NationSlot() : -1;
    p.facing = record.facing;
    p.charging = Record::IsCharging(record);
    p.wagons = Record::IsWagon(record);
    p.supportOnly = Record::IsSkirmisher(record) || leader || gun || p.wagons;
    p.artillery = gun ? record.strength : 0;
    p.cavalryLike =
        Record::IsMountedCavalry(record) || (Record::IsHorseArtillery(record) && Record::IsInTravel(record));
    p.weight = BridgeWeightClass(record);
    p.cautious = true;
    _query.noneInGoodOrder = !Record::IsInGoodOrder(record);
    _query.allowance = Allowance(record);
    _query.extraMovement = ExtraMovement(record);
    p.boatCost = (record.flags & UnitFlag::CarriesBoats) ? _query.allowance / 2 : 0;
    // An allowance of 12 with 5 used leaves 7. The full allowance is kept beside it, since the
    // boat cost is half of that.
    _query.movementLeft = _query.allowance - record.movementUsed;
}

void MinPath::ProfileFromKind(int kind)
{
    // Builds a profile for a kind of order with no units behind it, so side and nation are -1 and
    // there is no facing. Goal and mode must be set first: the goal is copied and CheapestStep
    // reads the mode.
    Move::StepProfile& p = _profile;
    p = Move::StepProfile{};
    _query = QueryProfile{};
    _kind = kind;
    p.goal = _goal;
    p.side = -1;
    p.nation = -1;
    p.facing = Direction::None;
    p.nonLeaders = kind == OrderLeaders ? 0 : 1;
    // Column is the rule for all kinds here; OrderLine alone takes it back below.
    p.column = true;
    p.cautious = true;
    // Guns and wagons weigh what they weigh on a bridge, cavalry too.
    p.weight = kind == OrderArtillery || kind == OrderWagons ? 150 : kind == OrderCavalry ? 100 : 50;
    const ParameterData& table = _parameters;
    int scale = 1;
    switch (kind) {
    case OrderColumn: scale = table._hexsideMoveCost[MoverColumnInfantry][PikeIndex()]; break;
    case OrderLine:
        p.column = false;
        scale = table._terrainMoveCost[MoverLineInfantry][ClearIndex()];
        break;
    // If column infantry pays 4 for Marsh, a boat step costs 5. The scale stays at 1.
    case OrderBoats: p.boatCost = table._terrainMoveCost[MoverColumnInfantry][MarshIndex()] + 1; break;
    case OrderCavalry:
        p.cavalryLike = true;
        scale = table._hexsideMoveCost[MoverCavalry][PikeIndex()];
        break;
    case OrderArtillery:
        p.artillery = 1;
        scale = table._hexsideMoveCost[MoverArtillery][PikeIndex()];
        break;
    case OrderWagons:
        p.wagons = true;
        scale = table._hexsideMoveCost[MoverSupplyWagon][PikeIndex()];
        break;
    case OrderLeaders: scale = table._hexsideMoveCost[MoverCavalry][PikeIndex()]; break;
    default: break;
    }
    _costScale = std::min(scale, CheapestStep());
}

int MinPath::SelectionAllowance(const int positions[], int count) const
{
    // The slowest unit sets the pace: allowances of 12 and 8 give 8. INT_MAX marks that no record
    // was seen, and an empty selection then gives 0.
    int allowance = INT_MAX;
    for (const UnitState* record : SelectedRecords(_from.x, _from.y, positions, count))
        allowance = std::min(allowance, Allowance(*record));
    return allowance == INT_MAX ? 0 : allowance;
}

DirectionSet MinPath::FrontDirections(int x, int y, const int positions[], int count) const
{
    // Starts from all six directions and keeps those that each unit has in front, which are its
    // facing and the next one clockwise. Two units turned one hexside apart share one direction,
    // and opposite ones share none. With leaders alone, or nobody, all six remain.
    DirectionSet front(0x3f);
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (Record::IsLeader(*record))
            continue;
        DirectionSet own;
        own.Add(record->facing);
        own.Add(record->facing.Clockwise());
        front.Assign(front.Bits() & own.Bits());
    }
    return front;
}

// The distance estimate must never exceed a path's true cost, or the solver may miss the
// cheapest path (and a cost cap may refuse a path that fits under it). The factor the
// movers' road or Clear cost gives is therefore kept within the cheapest step the current
// mode can price: the lowest cost the movers' tables hold for a road, a bridge or a
// terrain (hexsides, climbs and fortifications only add to it), under the weather, and
// the allowance where the computer opponent's surcharges answer it.
int MinPath::CheapestStep() const
{
    // In this mode a step costs 1 or is refused, so no table is needed.
    if (_mode == PathKeepsOrder)
        return 1;
    const Move::StepProfile& p = _profile;
    std::vector<MoverClass> movers;
    // Each class the selection may be priced as has to be listed: one left out could have a
    // cheaper rate and make the estimate too high. Guns along with cavalry therefore list both.
    if (p.artillery != 0)
        movers = p.cavalryLike ? std::vector{MoverCavalry, MoverArtillery} : std::vector{MoverArtillery};
    else if (p.nonLeaders == 0)
        movers = {MoverCavalry, MoverColumnInfantry};
    else if (p.cavalryLike && p.column)
        movers = {MoverCavalry};
    else if (p.wagons)
        movers = {MoverSupplyWagon};
    else
        movers = {p.column ? MoverColumnInfantry : MoverLineInfantry};
    const ParameterData& table = _parameters;
    int cheapest = INT_MAX;
    // Zero entries are skipped, as they would pull the minimum down to nothing.
    const auto consider = [&cheapest](int cost) {
        if (cost > 0)
            cheapest = std::min(cheapest, cost);
    };
    for (MoverClass mover : movers) {
        // A line pays its terrain cost and never a road or bridge rate.
        if (mover != MoverLineInfantry) {
            consider(table._bridgeMoveCost);
            for (HexsideLayer layer : {HexsideLayer::Path, HexsideLayer::Road, HexsideLayer::Pike, HexsideLayer::Rail})
                consider(table._hexsideMoveCost[mover][LayerIndex(layer)]);
        }
        for (int terrain : table._terrainMoveCost[mover])
            consider(terrain);
    }
    if (p.boatCost != 0)
        consider(p.boatCost);
    // Weather is applied to the cheapest rate, and the result is held at 1 or more, so the scale
    // cannot fall to zero.
    int step = cheapest == INT_MAX ? 1 : std::max(1, WeatherScaledCost(cheapest));
    // The surcharges may answer the bare allowance instead of a table cost. With a cheapest rate
    // of 6 and an allowance of 4, the step must be 4.
    if ((_mode == PathFast || _mode == PathSlow) && _query.allowance > 0)
        step = std::min(step, _query.allowance);
    return step;
}

// ---- Step costs ----

int MinPath::StepCost(int x1, int y1, int x2, int y2)
{
    // A cost of zero refuses the step, which is also what each step gets under PathNothing.
    switch (_mode) {
    case PathPlain: return PlainStepCost(x1, y1, x2, y2, _profile);
    case PathFast: return FastStepCost(x1, y1, x2, y2, false);
    case PathSlow: return FastStepCost(x1, y1, x2, y2, true);
    case PathRoute: return RouteStepCost(x1, y1, x2, y2);
    case PathUnobstructed: return UnobstructedStepCost(x1, y1, x2, y2);
    case PathKeepsOrder: return StepKeepsOrder(x1, y1, x2, y2, static_cast<OrderKind>(_kind)) ? 1 : 0;
    default: return 0;
    }
}

bool MinPath::RoadStep(int x1, int y1, int x2, int y2) const
{
    return CanUseRoad(x1, y1, x2, y2, _profile.nonLeaders, _profile.weight, true);
}

int MinPath::FastStepCost(int x1, int y1, int x2, int y2, bool slow)
{
    const Move::StepProfile& p = _profile;
    int cost;
    if (slow) {
        cost = AIStepCost(x1, y1, x2, y2, p);
    } else {
        // The two hexes may give no hexside, so the direction is tested before the creek crossing
        // is asked about.
        const Direction d = Direction::FromAdjacent(x1, y1, x2, y2);
        // The guided cost gives way to the plain AI cost at water on either end, at a road over a
        // creek, and on the last step to the goal when the side's AIMode is 0.
        const bool plainRules = (AIMode(p.side) == 0 && HexPos(x2, y2) == _goal) ||
                                Terrain(x1, y1) == TerrainType::Water || Terrain(x2, y2) == TerrainType::Water ||
                                (d.IsHexside() && CreekRoadCrossing(x1, y1, d));
        cost = plainRules ? AIStepCost(x1, y1, x2, y2, p) : GuidedStepCost(x1, y1, x2, y2, p);
    }
    // A refused step must stay at zero, since a surcharge would turn it into one that can be
    // taken.
    if (cost == 0 || p.facing.IsHexside())
        return cost;
    return SurchargedStepCost(x1, y1, x2, y2, cost, slow);
}

int MinPath::SurchargedStepCost(int x1, int y1, int x2, int y2, int cost, bool slow)
{
    // Raises the cost of steps that enter or stay in obstruction or overfill a friendly hex. The
    // tests run in order and the first that applies decides, so later ones are not added on top.
    const Move::StepProfile& p = _profile;
    const int allowance = _query.allowance;
    const bool road = RoadStep(x1, y1, x2, y2);
    // Entering means that the step is obstructed and the hex it leaves is not; moving on within
    // obstruction is dealt with further down.
    const auto entering = [&](bool strict) {
        return IsObstructedStep(x1, y1, x2, y2, strict) && !IsObstructedHex(x1, y1, strict);
    };
    if (!_query.noneInGoodOrder && !road) {
        const bool cavalryEnters = p.cavalryLike && p.artillery == 0 && entering(true);
        const bool columnEnters = p.column && !p.supportOnly && entering(false);
        // With an allowance of 10, a slow query pays 20 to enter, so it will take a detour that
        // costs less.
        if (slow && (cavalryEnters || columnEnters))
            return 2 * allowance;
        // At an allowance of 10, cavalry pays 10 when the formed distance is 16 or more and 15
        // when it is 15 or less. The division is in integers, so 7 gives 10.
        if (!slow && cavalryEnters)
            return AIFormedDistance(x2, y2) > FarFromFormedEnemy ? allowance : allowance * 3 / 2;
        if (!slow && columnEnters)
            return allowance;
    }
    // A friendly hex with no room costs three allowances but stays open, whereas RouteStepCost
    // refuses it. The positions are tested first because only a selection's profile sets them.
    if (SideOfHex(x2, y2) == p.side && _query.positions &&
        MoveClashesWithHex(_from.x, _from.y, _query.positions, _query.count, x2, y2, _parameters._maxStacking))
        return 3 * allowance;
    // What follows can only raise the cost to the allowance, so a step that already costs as much
    // is done.
    if (cost >= allowance || road || p.supportOnly)
        return cost;
    const bool bothLoose = IsObstructedHex(x1, y1, false) && IsObstructedHex(x2, y2, false);
    if (!p.cavalryLike && p.column)
        return bothLoose ? allowance : cost;
    // Cavalry and lines come this far. Two strictly obstructed hexes cost the allowance to both;
    // the looser test then counts only for those in column.
    if (IsObstructedHex(x1, y1, true) && IsObstructedHex(x2, y2, true))
        return allowance;
    if (!p.column)
        return cost;
    return bothLoose ? allowance : cost;
}

int MinPath::RouteStepCost(int x1, int y1, int x2, int y2)
{
    const Move::StepProfile& p = _profile;
    const HexPos to(x2, y2);
    const bool intoGoal = to == _goal;
    // Obstruction is refused except on the step into the goal, and there too when the side's
    // AIMode is not 0 and the goal holds more than guns.
    if (IsObstructedStep(x1, y1, x2, y2, true) && (!intoGoal || (AIMode(p.side) != 0 && !OnlyGuns(x2, y2))))
        return 0;
    const int owner = SideOfHex(x2, y2);
    if (owner == p.side && _query.positions &&
        MoveClashesWithHex(_from.x, _from.y, _query.positions, _query.count, x2, y2, _parameters._maxStacking))
        return 0;
    // The sign test keeps a hex without an owner from matching the other side.
    const bool enemy = owner >= 0 && owner == OtherSide(p.side);
    if (enemy && !intoGoal)
        return 0;
    // The goal and the hexes next to it are exempt; otherwise a goal held by the enemy could be
    // closed off by its own zone.
    if (HexDistance(x2, y2, _goal.x, _goal.y) > 1 && InEnemyZoc(x2, y2, p.side))
        return 0;
    // The step into an enemy's goal is priced by the plain rules, the rest of the route by the
    // guided ones.
    if (intoGoal && enemy)
        return PlainStepCost(x1, y1, x2, y2, p);
    return GuidedStepCost(x1, y1, x2, y2, p);
}

int MinPath::UnobstructedStepCost(int x1, int y1, int x2, int y2)
{
    const Move::StepProfile& p = _profile;
    const int cost = PlainStepCost(x1, y1, x2, y2, p);
    // Only a column that is not cavalry is held to the looser test of obstruction.
    const bool strict = !p.column || p.cavalryLike;
    // Roads and support units pass at the plain cost, obstructed or not; for others an obstructed
    // step is refused, not made dearer.
    if (RoadStep(x1, y1, x2, y2) || p.supportOnly || !IsObstructedStep(x1, y1, x2, y2, strict))
        return cost;
    return 0;
}
