// One state seen by a search: its costs, its place in the search and in the node store.
#pragma once

#include "astar/Graph.h"

#include <cstdint>

namespace astar {

// Kept small (40 bytes): a long search touches tens of thousands of nodes in no order, and
// the fewer cache lines they take the fewer of them wait on memory.
struct SolverNode {
    SolverNode* parent = nullptr;
    State state = 0;
    float costFromStart = kImpassable;
    float estimate = kImpassable; // to the end of the current search
    float totalCost = kImpassable;
    int generation = 0;               // the search this node's costs belong to (0: none yet)
    int neighbourIndex = -1;          // into the neighbour cache; -1: not cached
    int heapIndex = -1;               // -1: not in the open heap
    std::int16_t neighbourCount = -1; // -1: the graph has not been asked yet
    bool inOpen = false;
    bool inClosed = false;

    // The most neighbours a node keeps count of; a state with more is asked again each time.
    static constexpr int kMaxNeighbourCount = 32767;

    // Makes the node part of search `gen` with the given costs, neither open nor closed.
    void Begin(int gen, float cost, float estimateToEnd, SolverNode* from)
    {
        generation = gen;
        costFromStart = cost;
        estimate = estimateToEnd;
        totalCost = Total(cost, estimateToEnd);
        parent = from;
        inOpen = false;
        inClosed = false;
    }

    // The sum of the two costs, or impassable when either is.
    static float Total(float cost, float estimateToEnd)
    {
        return cost == kImpassable || estimateToEnd == kImpassable ? kImpassable : cost + estimateToEnd;
    }
};

static_assert(sizeof(void*) != 8 || sizeof(SolverNode) == 40);

// A neighbour of a node and the cost of the step to it.
struct NodeCost {
    SolverNode* node;
    float cost;
};

} // namespace astar
