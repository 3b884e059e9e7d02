// The open set: nodes leave in order of total cost, equal totals in the fixed order of the
// heap's rules, and a node whose cost fell moves up.
#include "astar/OpenHeap.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using astar::OpenHeap;
using astar::SolverNode;

namespace {

template <std::size_t Count> std::array<SolverNode, Count> NodesWithTotals(const std::array<float, Count>& totals)
{
    std::array<SolverNode, Count> nodes;
    for (std::size_t i = 0; i < Count; ++i) {
        nodes[i].state = static_cast<astar::State>(i);
        nodes[i].totalCost = totals[i];
    }
    return nodes;
}

std::vector<astar::State> PopAll(OpenHeap& heap)
{
    std::vector<astar::State> order;
    while (!heap.Empty())
        order.push_back(heap.Pop()->state);
    return order;
}

} // namespace

TEST(OpenHeap, NodesLeaveCheapestFirstAndEqualTotalsByTheHeapsRules)
{
    struct Case {
        std::array<float, 5> totals;
        std::vector<astar::State> order;
    };
    const Case cases[] = {
        {{5, 3, 4, 1, 2}, {3, 4, 1, 2, 0}},
        {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}},
        // Equal totals: the last node moves to the top and stays there, as no child is
        // strictly cheaper; between equal children the first is taken.
        {{1, 1, 1, 1, 1}, {0, 4, 3, 2, 1}},
        {{2, 1, 1, 2, 2}, {1, 2, 3, 4, 0}},
    };
    for (const Case& c : cases) {
        auto nodes = NodesWithTotals(c.totals);
        OpenHeap heap;
        for (SolverNode& node : nodes)
            heap.Push(&node);
        EXPECT_EQ(heap.Size(), 5u);
        EXPECT_EQ(PopAll(heap), c.order) << c.totals[0] << ' ' << c.totals[1] << ' ' << c.totals[2];
    }
}

TEST(OpenHeap, MarksNodesOpenWithTheirPlaceAndClearsBothWhenTaken)
{
    auto nodes = NodesWithTotals<3>({3, 2, 1});
    OpenHeap heap;
    for (SolverNode& node : nodes)
        heap.Push(&node);
    for (const SolverNode& node : nodes) {
        EXPECT_TRUE(node.inOpen);
        ASSERT_GE(node.heapIndex, 1);
        ASSERT_LE(node.heapIndex, 3);
    }
    EXPECT_EQ(nodes[2].heapIndex, 1);
    SolverNode* top = heap.Pop();
    EXPECT_EQ(top, &nodes[2]);
    EXPECT_FALSE(top->inOpen);
    EXPECT_EQ(top->heapIndex, -1);
    EXPECT_EQ(nodes[1].heapIndex, 1);
}

TEST(OpenHeap, UpdateMovesANodeUpAfterItsCostFell)
{
    auto nodes = NodesWithTotals<4>({1, 2, 3, 4});
    OpenHeap heap;
    for (SolverNode& node : nodes)
        heap.Push(&node);
    nodes[3].totalCost = 1.5f;
    heap.Update(&nodes[3]);
    EXPECT_EQ(PopAll(heap), (std::vector<astar::State>{0, 3, 1, 2}));

    for (SolverNode& node : nodes)
        heap.Push(&node);
    nodes[2].totalCost = 0.5f;
    heap.Update(&nodes[2]);
    EXPECT_EQ(heap.Pop(), &nodes[2]);
}

TEST(OpenHeap, ClearEmptiesTheHeap)
{
    auto nodes = NodesWithTotals<2>({1, 2});
    OpenHeap heap;
    heap.Push(&nodes[0]);
    heap.Push(&nodes[1]);
    heap.Clear();
    EXPECT_TRUE(heap.Empty());
    EXPECT_EQ(heap.Size(), 0u);
    heap.Push(&nodes[1]);
    EXPECT_EQ(heap.Pop(), &nodes[1]);
}
