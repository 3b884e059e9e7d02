// The graph a path search runs over: the three questions the solver asks of its user.
// States are opaque 32-bit values; equal values are the same state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace astar {

using State = std::uint32_t;

// The cost of a step that cannot be taken.
inline constexpr float kImpassable = std::numeric_limits<float>::max();

struct StateCost {
    State state;
    float cost; // kImpassable: the step cannot be taken (nor can a negative or NaN cost)
};

// The room the solver gives FillAdjacentStates.
inline constexpr std::size_t kAdjacentRoom = 16;

class Graph {
public:
    virtual ~Graph() = default;

    // A lower bound of the cost from a to b; it must never exceed the true cost.
    virtual float EstimateCost(State a, State b) = 0;

    // Fills out with the neighbours of state and the cost of the step to each.
    virtual void AdjacentStates(State state, std::vector<StateCost>& out) = 0;

    // The same answer written into a buffer, for a graph that can: answers the number of
    // neighbours. Where that is more than fit, what was written is not used and the solver asks
    // AdjacentStates; so it does for a graph that keeps this answer of "more than fit".
    virtual std::size_t FillAdjacentStates(State state, std::span<StateCost, kAdjacentRoom> out)
    {
        (void)state;
        (void)out;
        return kAdjacentRoom + 1;
    }

    // For debugging output; may do nothing.
    virtual void DescribeState(State state) = 0;

    // A quick test before a search: false only when no path can lead from a to b, which
    // the solver then answers without searching; true whenever a path may exist.
    virtual bool MayReach(State a, State b)
    {
        (void)a;
        (void)b;
        return true;
    }
};

} // namespace astar
