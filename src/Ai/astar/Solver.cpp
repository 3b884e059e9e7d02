// The A* solver.
#include "astar/Solver.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace astar {

namespace {

// A cost that can be added to a path: negative costs, NaN and impassable steps cannot.
// Asked of the bits, without a branch: adding 0 makes -0 the +0 it equals, and every cost
// from 0 up to below impassable has the bits of a smaller unsigned number than impassable's,
// while a negative cost (its sign bit set) and NaN have those of a larger one.
bool IsPassable(float cost)
{
    return std::bit_cast<std::uint32_t>(cost + 0.0f) < std::bit_cast<std::uint32_t>(kImpassable);
}

} // namespace

Clock SteadyClock()
{
    return [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

Solver::Solver(Graph& graph, std::size_t blockSize, int typicalAdjacent, bool useCache, Clock clock)
    : _graph(graph),
      _typicalAdjacent(typicalAdjacent),
      _clock(std::move(clock)),
      _store(std::make_unique<NodeStore>(blockSize, typicalAdjacent)),
      _cache(useCache ? std::make_unique<RouteCache>(blockSize) : nullptr)
{
}

void Solver::Reset()
{
    _store->Reset();
    if (_cache)
        _cache->Clear();
    _heap.Clear();
    _generation = 0;
}

void Solver::ForgetPaths()
{
    if (_cache)
        _cache->Clear();
}

void Solver::Resize(std::size_t blockSize)
{
    _heap.Clear();
    _store = std::make_unique<NodeStore>(blockSize, _typicalAdjacent);
    if (_cache)
        _cache = std::make_unique<RouteCache>(blockSize);
    _generation = 0;
}

PathResult Solver::Solve(State start, State end, std::vector<State>& path, float& cost, int budgetMs)
{
    path.clear();
    const float cap = cost;
    cost = 0.0f;
    _expanded = 0;
    if (start == end)
        return PathResult::StartIsEnd;
    if (_cache) {
        switch (_cache->Find(start, end, path, cost)) {
        case RouteCache::Lookup::NoSolution: return PathResult::NoSolution;
        case RouteCache::Lookup::Path:
            if (cap > 0.0f && cap < cost) {
                path.clear();
                return PathResult::OverCostCap;
            }
            return PathResult::Solved;
        case RouteCache::Lookup::Miss: break;
        }
    }
    if (!_graph.MayReach(start, end)) {
        if (_cache)
            _cache->AddNoSolution(start, end);
        return PathResult::NoSolution;
    }
    return Search(start, end, path, cost, cap, budgetMs);
}

// A closed node whose cost falls is opened again: with an estimate that is a lower bound but
// not consistent, that keeps the path and its cost the cheapest and in agreement. Only steps
// that can be taken come here (StepsThatMayLower); whether the node is new or cheaper is
// asked again, as a step before may have reached the same node.
inline void Solver::Relax(NodeStore& store, int generation, NodeIndex fromIndex, float fromCost, const NodeCost& step,
                          State end)
{
    const float cost = fromCost + step.cost;
    if (!store.InSearch(generation, step.node)) {
        // Reached for the first time in this search: any cost below impassable is cheaper.
        if (!(cost < kImpassable))
            return;
        // (Below the first hashed state a state is its node's index: its node is written, not read.)
        const float estimate = _graph.EstimateCost(store.StateOf(step.node), end);
        store.Enter(generation, step.node, cost, estimate, fromIndex).inOpen = true;
        _heap.Push(step.node, SolverNode::Total(cost, estimate));
        return;
    }
    if (cost < store.CostFromStart(step.node))
        Lower(fromIndex, cost, step.node, end);
}

// The steps of a node (at most kStepsAtOnce) that may reach a node of this search cheaper
// or one it has not reached, as bits from the first step up. Asked of all the steps before
// any is taken, without a branch on any one of them: whether a neighbour is new cannot be
// predicted, and the few that may be are then taken in their order as if one by one. (A
// step left out stays of no use: the steps taken before it only bring nodes into the search
// or lower their costs.)
inline std::uint64_t Solver::StepsThatMayLower(const NodeStore& store, int generation, float fromCost,
                                               std::span<const NodeCost> steps)
{
    std::uint64_t which = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const NodeCost& step = steps[i];
        // As numbers, not truth values: all three are asked, none skipped on a branch.
        const std::uint64_t passable = IsPassable(step.cost);
        const std::uint64_t unreached = !store.InSearch(generation, step.node);
        const std::uint64_t cheaper = fromCost + step.cost < store.CostFromStart(step.node);
        which |= (passable & (unreached | cheaper)) << i;
    }
    return which;
}

// Relaxes those of some steps of a node (at most kStepsAtOnce) that may lower a node.
inline void Solver::RelaxSteps(NodeStore& store, int generation, NodeIndex fromIndex, float fromCost,
                               std::span<const NodeCost> some, State end)
{
    for (std::uint64_t which = StepsThatMayLower(store, generation, fromCost, some); which != 0; which &= which - 1)
        Relax(store, generation, fromIndex, fromCost, some[static_cast<std::size_t>(std::countr_zero(which))], end);
}

// The node's cost fell to cost on the way from fromIndex: it is opened again or moves up.
void Solver::Lower(NodeIndex fromIndex, float cost, NodeIndex index, State end)
{
    SolverNode& next = _store->Node(index);
    next.parent = fromIndex;
    _store->SetCostFromStart(index, next, cost);
    if (next.estimate == kImpassable)
        next.estimate = _graph.EstimateCost(next.state, end);
    next.totalCost = SolverNode::Total(cost, next.estimate);
    if (next.inOpen) {
        _heap.Update(index, next.totalCost);
    } else {
        next.inOpen = true;
        next.inClosed = false;
        _heap.Push(index, next.totalCost);
    }
}

inline std::span<const NodeCost> Solver::NeighboursOf(SolverNode& node)
{
    if (node.neighbourCount >= 0 && node.neighbourIndex >= 0)
        return _store->CachedNeighbours(node);
    return AskNeighbours(node);
}

// The graph's answer as nodes, kept in the neighbour cache while there is room.
std::span<const NodeCost> Solver::AskNeighbours(SolverNode& node)
{
    StateCost room[kAdjacentRoom];
    const std::span<const StateCost> adjacent = AskAdjacent(node.state, room);
    std::span<NodeCost> neighbours;
    if (adjacent.size() <= SolverNode::kMaxNeighbourCount) {
        node.neighbourCount = static_cast<std::int16_t>(adjacent.size());
        neighbours = _store->ReserveNeighbours(node, adjacent.size());
    }
    if (neighbours.size() != adjacent.size()) {
        _neighbours.resize(adjacent.size());
        neighbours = _neighbours;
    }
    _store->ToNodes(adjacent, neighbours.data());
    return neighbours;
}

PathResult Solver::Search(State start, State end, std::vector<State>& path, float& cost, float cap, int budgetMs)
{
    if (_generation == NodeStore::kLastGeneration)
        Reset(); // the store tells searches apart only so many times between resets
    ++_generation;
    _heap.Clear();
    const NodeIndex first = _store->GetOrCreate(_generation, start, 0.0f, _graph.EstimateCost(start, end), kNoNode);
    SolverNode& startNode = _store->Node(first);
    startNode.inOpen = true;
    _heap.Push(first, startNode.totalCost);

    // Kept apart from the members, which the compiler reads again after each call to the graph.
    NodeStore& store = *_store;
    const int generation = _generation;
    const bool timed = budgetMs > 0;
    const std::chrono::nanoseconds began = timed ? _clock() : std::chrono::nanoseconds{};
    while (!_heap.Empty()) {
        if (timed && std::chrono::duration_cast<std::chrono::milliseconds>(_clock() - began).count() >= budgetMs)
            return PathResult::TimedOut;
        const NodeIndex index = _heap.Pop();
        SolverNode& node = store.Node(index);
        node.inOpen = false;
        ++_expanded;
        if (cap > 0.0f && cap < node.totalCost) {
            cost = node.totalCost;
            return PathResult::OverCostCap;
        }
        if (node.state == end) {
            cost = node.costFromStart;
            if (cap > 0.0f && cap < cost)
                return PathResult::OverCostCap;
            BuildPath(index, path);
            return PathResult::Solved;
        }
        node.inClosed = true;
        const float nodeCost = node.costFromStart;
        const std::span<const NodeCost> steps = NeighboursOf(node);
        // (Most nodes have fewer steps than are asked at once: they skip the loop.)
        if (steps.size() <= kStepsAtOnce) {
            RelaxSteps(store, generation, index, nodeCost, steps, end);
            continue;
        }
        for (std::size_t first = 0; first < steps.size(); first += kStepsAtOnce)
            RelaxSteps(store, generation, index, nodeCost,
                       steps.subspan(first, std::min(kStepsAtOnce, steps.size() - first)), end);
    }
    if (_cache)
        _cache->AddNoSolution(start, end);
    return PathResult::NoSolution;
}

// The graph's answer in the room given, or in the solver's own list when it does not fit.
std::span<const StateCost> Solver::AskAdjacent(State state, std::span<StateCost, kAdjacentRoom> room)
{
    const std::size_t count = _graph.FillAdjacentStates(state, room);
    if (count <= room.size())
        return room.first(count);
    _adjacent.clear();
    _graph.AdjacentStates(state, _adjacent);
    return _adjacent;
}

void Solver::BuildPath(NodeIndex goal, std::vector<State>& path)
{
    for (NodeIndex index = goal; index != kNoNode; index = _store->Node(index).parent)
        path.push_back(_store->Node(index).state);
    std::reverse(path.begin(), path.end());
    if (_cache)
        CachePath(goal, path);
}

// The route cache keeps each step's own cost, so that a path followed through it adds up to
// the same total as the search.
void Solver::CachePath(NodeIndex goal, std::span<const State> path)
{
    _pathStepCosts.assign(path.size() - 1, 0.0f);
    std::size_t index = path.size() - 1;
    for (NodeIndex node = goal; _store->Node(node).parent != kNoNode; node = _store->Node(node).parent) {
        const float cost = StepCost(_store->Node(node).parent, _store->Node(node).state);
        if (!IsPassable(cost))
            return;
        _pathStepCosts[--index] = cost;
    }
    _cache->AddPath(path, _pathStepCosts);
}

// The cheapest step from a node to a neighbour state, as the graph gave it.
float Solver::StepCost(NodeIndex from, State to)
{
    float cheapest = kImpassable;
    for (const NodeCost& step : NeighboursOf(_store->Node(from))) {
        if (_store->StateOf(step.node) == to && IsPassable(step.cost))
            cheapest = std::min(cheapest, step.cost);
    }
    return cheapest;
}

} // namespace astar
