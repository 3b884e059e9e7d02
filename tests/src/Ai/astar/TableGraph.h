// A small graph written out as a table of steps, with estimates per state and counters of the
// solver's questions, for checking the solver's rules case by case.
#pragma once

#include "astar/Graph.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

class TableGraph : public astar::Graph {
public:
    void AddStep(astar::State from, astar::State to, float cost) { _steps[from].push_back({to, cost}); }
    // The estimate from the state to any end; 0 unless set.
    void SetEstimate(astar::State state, float estimate) { _estimates[state] = estimate; }

    float EstimateCost(astar::State a, astar::State) override
    {
        ++estimateCalls;
        const auto found = _estimates.find(a);
        return found == _estimates.end() ? 0.0f : found->second;
    }

    void AdjacentStates(astar::State state, std::vector<astar::StateCost>& out) override
    {
        ++adjacentCalls;
        const auto found = _steps.find(state);
        if (found != _steps.end())
            out.insert(out.end(), found->second.begin(), found->second.end());
    }

    // Answers in the solver's room too while offerRoom is set (as the grids do); a state with
    // more neighbours than fit there is then asked again as a list.
    std::size_t FillAdjacentStates(astar::State state, std::span<astar::StateCost, astar::kAdjacentRoom> out) override
    {
        if (!offerRoom)
            return Graph::FillAdjacentStates(state, out);
        ++fillCalls;
        const auto found = _steps.find(state);
        if (found == _steps.end())
            return 0;
        const std::vector<astar::StateCost>& steps = found->second;
        std::copy_n(steps.begin(), std::min(steps.size(), out.size()), out.begin());
        return steps.size();
    }

    void DescribeState(astar::State) override {}

    // The pair is answered as one no path can join, whatever the steps say.
    void RefusePair(astar::State from, astar::State to) { _refused.insert({from, to}); }

    bool MayReach(astar::State a, astar::State b) override
    {
        ++reachCalls;
        return !_refused.contains({a, b});
    }

    int Calls() const { return adjacentCalls + estimateCalls; }
    void ClearCalls() { adjacentCalls = estimateCalls = 0; }

    bool offerRoom = false;
    int fillCalls = 0;
    int adjacentCalls = 0;
    int estimateCalls = 0;
    int reachCalls = 0;

private:
    std::map<astar::State, std::vector<astar::StateCost>> _steps;
    std::map<astar::State, float> _estimates;
    std::set<std::pair<astar::State, astar::State>> _refused;
};
