// The order in which the solver takes nodes among equal totals, pinned: on grids of whole-number
// costs most totals tie, and which of the equal nodes goes first decides the path. Each case
// pins the nodes expanded, the cost, the length and a fingerprint of the path, there and back,
// on a fresh solver and in a series that shares the nodes.
#include "GridGraph.h"
#include "astar/Solver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using astar::PathResult;
using astar::Solver;
using astar::State;

namespace {

// 32-bit FNV-1a over the path's states.
std::uint32_t Fingerprint(const std::vector<State>& path)
{
    std::uint32_t hash = 2166136261u;
    for (State state : path) {
        hash ^= state;
        hash *= 16777619u;
    }
    return hash;
}

// What one search answers.
struct Pinned {
    std::size_t expanded;
    float cost;
    std::size_t states;
    std::uint32_t fingerprint;
};

struct TieCase {
    GridShape shape;
    int side;
    std::uint32_t seed;
    double blockedShare;
    int startX, startY, endX, endY;
    Pinned there, back;
};

const TieCase kTieCases[] = {
    {GridShape::Hex, 48, 11, 0.0, 1, 2, 45, 40, {2004, 174, 68, 3090645180u}, {2157, 172, 68, 1053184830u}},
    {GridShape::Hex, 48, 12, 0.2, 2, 1, 40, 46, {1789, 235, 71, 569477878u}, {1804, 234, 71, 393365125u}},
    {GridShape::Hex, 40, 13, 0.3, 38, 3, 4, 35, {1029, 197, 55, 1465693188u}, {1000, 197, 55, 1563947536u}},
    {GridShape::EightNeighbour, 48, 14, 0.0, 0, 0, 47, 30, {1660, 127, 61, 2286971770u}, {2161, 130, 61, 4109047706u}},
    {GridShape::EightNeighbour, 40, 15, 0.25, 3, 37, 36, 2, {1178, 149, 46, 2843837019u}, {1106, 146, 47, 1271070071u}},
};

std::string Describe(const TieCase& c)
{
    return std::string(ShapeName(c.shape)) + " " + std::to_string(c.side) + " seed " + std::to_string(c.seed);
}

// A passable cell at or next to (x, y): the cases' corners may be blocked.
State PassableAt(const GridGraph& graph, int x, int y)
{
    for (int dx = 0; dx < graph.Width(); ++dx) {
        const int nx = (x + dx) % graph.Width();
        if (graph.Passable(graph.StateOf(nx, y)))
            return graph.StateOf(nx, y);
    }
    return graph.StateOf(x, y);
}

} // namespace

void ExpectPinned(Solver& solver, State start, State end, const Pinned& pinned, const std::string& where)
{
    std::vector<State> path;
    float cost = 0.0f;
    ASSERT_EQ(solver.Solve(start, end, path, cost, 0), PathResult::Solved) << where;
    EXPECT_EQ(solver.ExpandedNodes(), pinned.expanded) << where;
    EXPECT_EQ(cost, pinned.cost) << where;
    EXPECT_EQ(path.size(), pinned.states) << where;
    EXPECT_EQ(Fingerprint(path), pinned.fingerprint) << where;
}

TEST(SolverTieOrder, EqualTotalsLeaveTheOpenSetInTheirPinnedOrder)
{
    for (const TieCase& c : kTieCases) {
        GridGraph graph = GridGraph::Random(c.side, c.side, c.shape, c.seed, c.blockedShare, true);
        const State start = PassableAt(graph, c.startX, c.startY);
        const State end = PassableAt(graph, c.endX, c.endY);
        Solver solver(graph, graph.StateCount(), c.shape == GridShape::Hex ? 6 : 8, false);
        // There and back on a fresh solver, then both again in a series over the same nodes.
        for (int round = 0; round < 2; ++round) {
            const std::string where = Describe(c) + " round " + std::to_string(round);
            ExpectPinned(solver, start, end, c.there, where + " there");
            ExpectPinned(solver, end, start, c.back, where + " back");
        }
    }
}
