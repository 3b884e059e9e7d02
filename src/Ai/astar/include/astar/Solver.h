// The A* solver: the cheapest path between two states of a graph, within an optional time
// budget and cost cap, over a reusable node store and an optional cache of solved paths.
#pragma once

#include "astar/Graph.h"
#include "astar/NodeStore.h"
#include "astar/OpenHeap.h"
#include "astar/PathResult.h"
#include "astar/RouteCache.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace astar {

// The time the budget is measured on; any monotonic source will do, tests pass their own.
using Clock = std::function<std::chrono::nanoseconds()>;

// The steady clock.
Clock SteadyClock();

class Solver {
public:
    // blockSize: the node-pool block, best the number of states of the graph (it also sizes
    // the hash table, the neighbour cache and the route cache); typicalAdjacent: the usual
    // number of neighbours of a state; useCache: keep solved paths between searches.
    Solver(Graph& graph, std::size_t blockSize, int typicalAdjacent, bool useCache, Clock clock = SteadyClock());

    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Finds the cheapest path from start to end. On entry cost > 0 caps the path's cost (0:
    // no cap). When Solved, path runs from start to end inclusive and cost is its total; when
    // OverCostCap, path is empty and cost is the total that went over the cap; otherwise path
    // is empty and cost 0. budgetMs > 0 limits the search to that many whole milliseconds.
    // A pair the graph's MayReach refuses is NoSolution at once, before any node is taken.
    PathResult Solve(State start, State end, std::vector<State>& path, float& cost, int budgetMs);

    // Forgets every node and every cached path. Until then the solver keeps what the graph
    // answered (neighbours, step costs, solved and unreachable pairs): reset it whenever the
    // graph's costs may have changed.
    void Reset();
    // Forgets the cached paths but keeps the nodes and the step costs the graph gave them:
    // while those costs hold, the next search takes the same nodes in the same order as
    // after a Reset and asks the graph only of states it has not seen.
    void ForgetPaths();
    // Starts over with another block size (for a graph of another size): nothing of the
    // earlier size or searches is kept.
    void Resize(std::size_t blockSize);
    // Measures the budgets on another clock from the next search on.
    void SetClock(Clock clock) { _clock = std::move(clock); }

    const NodeStore& Store() const { return *_store; }
    // The route cache, null when the solver keeps none.
    const RouteCache* Cache() const { return _cache.get(); }
    // The nodes taken from the open set by the last search.
    std::size_t ExpandedNodes() const { return _expanded; }

private:
    PathResult Search(State start, State end, std::vector<State>& path, float& cost, float cap, int budgetMs);
    static constexpr std::size_t kStepsAtOnce = 64;
    static std::uint64_t StepsThatMayLower(const NodeStore& store, int generation, float fromCost,
                                           std::span<const NodeCost> steps);
    void RelaxSteps(NodeStore& store, int generation, NodeIndex fromIndex, float fromCost,
                    std::span<const NodeCost> some, State end);
    void Relax(NodeStore& store, int generation, NodeIndex fromIndex, float fromCost, const NodeCost& step, State end);
    void Lower(NodeIndex fromIndex, float cost, NodeIndex index, State end);
    std::span<const NodeCost> NeighboursOf(SolverNode& node);
    std::span<const NodeCost> AskNeighbours(SolverNode& node);
    std::span<const StateCost> AskAdjacent(State state, std::span<StateCost, kAdjacentRoom> room);
    void BuildPath(NodeIndex goal, std::vector<State>& path);
    void CachePath(NodeIndex goal, std::span<const State> path);
    float StepCost(NodeIndex from, State to);

    Graph& _graph;
    int _typicalAdjacent;
    Clock _clock;
    std::unique_ptr<NodeStore> _store;
    std::unique_ptr<RouteCache> _cache;
    OpenHeap _heap;
    int _generation = 0;
    std::size_t _expanded = 0;
    std::vector<StateCost> _adjacent;  // the graph's answer for one node
    std::vector<NodeCost> _neighbours; // the nodes of that answer
    std::vector<float> _pathStepCosts; // the steps of a solved path, for the route cache
};

} // namespace astar
