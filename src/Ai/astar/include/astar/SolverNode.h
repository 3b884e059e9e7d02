// One state seen by a search: its costs, its place in the search and in the node store.
#pragma once

#include "astar/Graph.h"

#include <cstdint>
#include <limits>

namespace astar {

// A node's place in its store: 32 bits where a pointer takes 64, so that the heap's entries,
// the parents and the neighbour cache take half the memory.
using NodeIndex = std::uint32_t;

// No node (the parent of a search's start).
inline constexpr NodeIndex kNoNode = std::numeric_limits<NodeIndex>::max();

// Kept small (32 bytes, two to a cache line): a long search touches tens of thousands of
// nodes in no order, and the fewer cache lines they take the fewer of them wait on memory.
struct alignas(32) SolverNode {
    NodeIndex parent = kNoNode;
    State state = 0;
    float costFromStart = kImpassable;
    float estimate = kImpassable; // to the end of the current search
    float totalCost = kImpassable;
    int generation = 0;               // the search this node's costs belong to (0: none yet)
    int neighbourIndex = -1;          // into the neighbour cache; -1: not cached
    std::int16_t neighbourCount = -1; // -1: the graph has not been asked yet
    bool inOpen = false;
    bool inClosed = false;

    // The most neighbours a node keeps count of; a state with more is asked again each time.
    static constexpr int kMaxNeighbourCount = 32767;

    // Makes the node part of search `gen` with the given costs, neither open nor closed.
    void Begin(int gen, float cost, float estimateToEnd, NodeIndex from)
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

static_assert(sizeof(SolverNode) == 32);

// A neighbour of a node and the cost of the step to it.
struct NodeCost {
    NodeIndex node;
    float cost;
};

static_assert(sizeof(NodeCost) == 8);

} // namespace astar
