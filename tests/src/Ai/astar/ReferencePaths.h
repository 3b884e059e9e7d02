// The exhaustive answers the solver is checked against: a plain Dijkstra search over a graph's
// steps, and the cost of walking a given path step by step.
#pragma once

#include "astar/Graph.h"

#include <functional>
#include <optional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

// The cheapest cost from start to end, none when end cannot be reached.
inline std::optional<float> DijkstraCost(astar::Graph& graph, astar::State start, astar::State end)
{
    using Item = std::pair<float, astar::State>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    std::unordered_map<astar::State, float> best{{start, 0.0f}};
    open.push({0.0f, start});
    std::vector<astar::StateCost> steps;
    while (!open.empty()) {
        const auto [cost, state] = open.top();
        open.pop();
        if (cost > best[state])
            continue;
        if (state == end)
            return cost;
        steps.clear();
        graph.AdjacentStates(state, steps);
        for (const astar::StateCost& step : steps) {
            if (step.cost == astar::kImpassable)
                continue;
            const float next = cost + step.cost;
            const auto known = best.find(step.state);
            if (known == best.end() || next < known->second) {
                best[step.state] = next;
                open.push({next, step.state});
            }
        }
    }
    return std::nullopt;
}

// The cost of the path walked step by step with the cheapest passable step between each
// two states; none when two neighbours of the path have no such step.
inline std::optional<float> WalkedCost(astar::Graph& graph, const std::vector<astar::State>& path)
{
    float total = 0.0f;
    std::vector<astar::StateCost> steps;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        steps.clear();
        graph.AdjacentStates(path[i], steps);
        std::optional<float> cheapest;
        for (const astar::StateCost& step : steps) {
            if (step.state == path[i + 1] && step.cost != astar::kImpassable && (!cheapest || step.cost < *cheapest))
                cheapest = step.cost;
        }
        if (!cheapest)
            return std::nullopt;
        total += *cheapest;
    }
    return total;
}
