// One state seen by a search: its costs, its place in the search and in the node store.
#pragma once

#include "astar/Graph.h"

namespace astar {

// One cache line each.
struct alignas(64) SolverNode {
    State state = 0;
    float costFromStart = kImpassable;
    float estimate = kImpassable; // to the end of the current search
    float totalCost = kImpassable;
    SolverNode* parent = nullptr;
    int generation = 0;                        // the search this node's costs belong to
    int neighbourCount = -1;                   // -1: the graph has not been asked yet
    int neighbourIndex = -1;                   // into the neighbour cache; -1: not cached
    int heapIndex = -1;                        // -1: not in the open heap
    SolverNode* child[2] = {nullptr, nullptr}; // the tree of the node's hash bucket
    bool inOpen = false;
    bool inClosed = false;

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

// A neighbour of a node and the cost of the step to it.
struct NodeCost {
    SolverNode* node;
    float cost;
};

} // namespace astar
