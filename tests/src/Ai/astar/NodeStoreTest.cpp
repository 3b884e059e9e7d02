// The node pool: its hash table's size, one node per state and search, nodes of older
// searches taken up again, blocks that a reset gives back, hashed states beyond the blocks,
// and the neighbour cache.
#include "astar/NodeStore.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <vector>

using astar::kImpassable;
using astar::kNoNode;
using astar::NodeCost;
using astar::NodeIndex;
using astar::NodeStore;
using astar::SolverNode;

TEST(NodeStore, BucketsArePowersOfTwoFromSixteenUpOrEightForTheSmallestStores)
{
    struct Case {
        std::size_t blockSize, buckets;
    };
    const Case cases[] = {{0, 8},   {1, 8},     {8, 8},         {9, 16},        {16, 16},
                          {17, 32}, {100, 128}, {10000, 16384}, {65536, 65536}, {65537, 131072}};
    for (const Case& c : cases)
        EXPECT_EQ(NodeStore(c.blockSize, 6).BucketCount(), c.buckets) << c.blockSize;
}

TEST(NodeStore, SizesTheNeighbourCacheFromTheBlockAndTheTypicalCount)
{
    EXPECT_EQ(NodeStore(100, 6).NeighbourCacheCapacity(), 600u);
    EXPECT_EQ(NodeStore(0, 6).NeighbourCacheCapacity(), 6u);
    EXPECT_EQ(NodeStore(100, -1).NeighbourCacheCapacity(), 0u);
    EXPECT_EQ(NodeStore(0, 6).BlockSize(), 1u);
}

TEST(NodeStore, GivesOneNodePerStateAndTakesUpNodesOfOlderSearches)
{
    NodeStore store(16, 6);
    const NodeIndex index = store.GetOrCreate(1, 42, 2.0f, 3.0f, kNoNode);
    SolverNode* first = &store.Node(index);
    EXPECT_EQ(first->state, 42u);
    EXPECT_EQ(first->costFromStart, 2.0f);
    EXPECT_EQ(first->estimate, 3.0f);
    EXPECT_EQ(first->totalCost, 5.0f);
    EXPECT_EQ(first->generation, 1);
    EXPECT_EQ(first->neighbourCount, -1);
    EXPECT_EQ(first->neighbourIndex, -1);

    // The same search: the node as it is.
    first->inClosed = true;
    EXPECT_EQ(store.GetOrCreate(1, 42, 9.0f, 9.0f, index), index);
    EXPECT_EQ(first->costFromStart, 2.0f);
    EXPECT_TRUE(first->inClosed);

    // A later search: the same node, with the new values and neither open nor closed.
    first->inOpen = true;
    first->neighbourCount = 3;
    EXPECT_EQ(store.GetOrCreate(2, 42, 1.0f, kImpassable, index), index);
    EXPECT_EQ(&store.Node(index), first);
    EXPECT_EQ(first->generation, 2);
    EXPECT_EQ(first->totalCost, kImpassable);
    EXPECT_EQ(first->parent, index);
    EXPECT_FALSE(first->inOpen);
    EXPECT_FALSE(first->inClosed);
    EXPECT_EQ(first->neighbourCount, 3); // what the graph said stays known
    EXPECT_EQ(store.NodesInUse(), 1u);
}

// A node has its cost from the start kept beside its generation as well: both answers agree
// after each way a cost is set, for a node in place, one in the first block's tail (a block
// of 12 takes 16), one in a block past it and a hashed one.
TEST(NodeStore, AnswersEachNodesCostFromStartAsItsNodeHoldsIt)
{
    const astar::State hashed = NodeStore(12, 6).HashedFrom() + 40;
    for (const astar::State state : {astar::State{5}, astar::State{13}, astar::State{40}, hashed}) {
        NodeStore store(12, 6);
        const NodeIndex index = store.GetOrCreate(1, state, 4.0f, 1.0f, kNoNode);
        EXPECT_EQ(store.CostFromStart(index), 4.0f) << state;
        EXPECT_EQ(store.GetOrCreate(1, state, 9.0f, 1.0f, kNoNode), index);
        EXPECT_EQ(store.CostFromStart(index), 4.0f) << state;

        SolverNode& node = store.Node(index);
        store.SetCostFromStart(index, node, 3.0f);
        EXPECT_EQ(node.costFromStart, 3.0f) << state;
        EXPECT_EQ(store.CostFromStart(index), 3.0f) << state;

        store.Enter(2, index, 7.0f, 1.0f, kNoNode);
        EXPECT_EQ(node.costFromStart, 7.0f) << state;
        EXPECT_EQ(store.CostFromStart(index), 7.0f) << state;

        store.Reset();
        const NodeIndex again = store.GetOrCreate(3, state, 6.0f, 1.0f, kNoNode);
        EXPECT_EQ(store.CostFromStart(again), 6.0f) << state;
    }
}

TEST(NodeStore, FindsEveryStateOfACrowdedBucket)
{
    NodeStore store(16, 6); // 16 slots; hashed states whose two lowest hex digits agree share one
    const astar::State from = store.HashedFrom();
    const std::vector<astar::State> states{from + 0x33, 0, from, from + 0x11, from + 0x44, from + 0x22, 5};
    std::vector<NodeIndex> nodes;
    for (astar::State state : states)
        nodes.push_back(store.GetOrCreate(1, state, 0.0f, 0.0f, kNoNode));
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(store.GetOrCreate(1, states[i], 0.0f, 0.0f, kNoNode), nodes[i]) << states[i];
        EXPECT_EQ(store.Node(nodes[i]).state, states[i]);
    }
    EXPECT_EQ(store.NodesInUse(), states.size());
}

TEST(NodeStore, TakesNewBlocksAsNeededAndAResetKeepsOnlyTheFirst)
{
    NodeStore store(4, 2); // states 0 to 3 have their nodes in place, the others come in blocks
    std::vector<const SolverNode*> places;
    for (astar::State state = 0; state < 13; ++state)
        places.push_back(&store.Node(store.GetOrCreate(1, state, 0.0f, 0.0f, kNoNode)));
    EXPECT_EQ(store.BlockCount(), 3u);
    // A search holds on to nodes while it takes more: none of them moves.
    for (astar::State state = 0; state < 13; ++state)
        EXPECT_EQ(&store.Node(store.GetOrCreate(1, state, 0.0f, 0.0f, kNoNode)), places[state]) << state;
    EXPECT_EQ(store.NodesInUse(), 13u);

    store.Reset();
    EXPECT_EQ(store.BlockCount(), 1u);
    EXPECT_EQ(store.NodesInUse(), 0u);
    const SolverNode& again = store.Node(store.GetOrCreate(1, 3, 0.0f, 0.0f, kNoNode));
    EXPECT_EQ(again.neighbourCount, -1);
    EXPECT_EQ(store.NodesInUse(), 1u);
}

TEST(NodeStore, KeepsNeighboursWhileTheyFitAndForgetsThemOnReset)
{
    NodeStore store(2, 2); // room for 4 pairs
    const NodeIndex aIndex = store.GetOrCreate(1, 1, 0.0f, 0.0f, kNoNode);
    const NodeIndex bIndex = store.GetOrCreate(1, 2, 0.0f, 0.0f, kNoNode);
    SolverNode* a = &store.Node(aIndex);
    SolverNode* b = &store.Node(bIndex);

    a->neighbourCount = 3;
    const auto room = store.ReserveNeighbours(*a, 3);
    ASSERT_EQ(room.size(), 3u);
    room[0] = {aIndex, 1.0f};
    room[1] = {bIndex, 2.0f};
    room[2] = {aIndex, 3.0f};
    EXPECT_EQ(a->neighbourIndex, 0);
    const auto cached = store.CachedNeighbours(*a);
    ASSERT_EQ(cached.size(), 3u);
    EXPECT_EQ(cached[1].node, bIndex);
    EXPECT_EQ(cached[2].cost, 3.0f);

    b->neighbourCount = 2;
    EXPECT_TRUE(store.ReserveNeighbours(*b, 2).empty());
    EXPECT_EQ(b->neighbourIndex, -1);
    EXPECT_EQ(store.NeighbourCacheUsed(), 3u);
    EXPECT_EQ(store.ReserveNeighbours(*b, 1).size(), 1u);
    EXPECT_EQ(b->neighbourIndex, 3);

    store.Reset();
    EXPECT_EQ(store.NeighbourCacheUsed(), 0u);
    SolverNode& fresh = store.Node(store.GetOrCreate(1, 2, 0.0f, 0.0f, kNoNode));
    EXPECT_EQ(fresh.neighbourIndex, -1);
    EXPECT_EQ(store.ReserveNeighbours(fresh, 4).size(), 4u);
}

// A reset frees every node however many searches came before it, over resets after few
// searches and after as many as a store tells apart: nodes in place, in the block a reset
// keeps, in blocks it gives up (taken again for other states, and some left unused while
// the stamps run out) and hashed ones.
TEST(NodeStore, AResetFreesEveryNodeAfterAnyNumberOfSearches)
{
    const int lastGenerations[] = {1, 7, 1 << 29, NodeStore::kLastGeneration, 2, NodeStore::kLastGeneration};
    NodeStore store(4, 8); // blocks of 4 states past the first; each state in one takes its second node
    for (std::size_t round = 0; round < std::size(lastGenerations); ++round) {
        const int last = lastGenerations[round];
        std::vector<astar::State> states{3, 5, static_cast<astar::State>(4 * (8 + round) + 1), store.HashedFrom() + 1};
        if (round % 2 == 0)
            states.push_back(21);
        for (const astar::State state : states) {
            SolverNode& node = store.Node(store.GetOrCreate(last, state, 1.0f, 1.0f, kNoNode));
            node.neighbourCount = 1;
            ASSERT_EQ(store.ReserveNeighbours(node, 1).size(), 1u);
            ASSERT_TRUE(store.InSearch(last, store.IndexOf(state)));
        }
        EXPECT_EQ(store.NodesInUse(), states.size()) << last;

        store.Reset();
        for (const astar::State state : states) {
            for (const int generation : {1, last, NodeStore::kLastGeneration})
                EXPECT_FALSE(store.InSearch(generation, store.IndexOf(state))) << last << " " << state;
            const NodeIndex again = store.GetOrCreate(1, state, 5.0f, 1.0f, kNoNode);
            EXPECT_EQ(store.Node(again).neighbourCount, -1) << last << " " << state;
            EXPECT_EQ(store.Node(again).state, state) << last;
            EXPECT_EQ(store.CostFromStart(again), 5.0f) << last << " " << state;
        }
        EXPECT_EQ(store.NodesInUse(), states.size()) << last;
        store.Reset();
    }
}

TEST(NodeStore, FindsEveryHashedStateAfterItsHashTableGrewAndNoneAfterAReset)
{
    NodeStore store(16, 6); // a 16-slot table for the hashed states
    const astar::State from = store.HashedFrom();
    // The highest states too, one of them with the bits of no node.
    std::vector<astar::State> states{std::numeric_limits<astar::State>::max(),
                                     std::numeric_limits<astar::State>::max() - 1};
    for (astar::State state = from; states.size() < 100; state += 16)
        states.push_back(state);
    std::vector<NodeIndex> nodes;
    for (const astar::State state : states)
        nodes.push_back(store.GetOrCreate(1, state, 0.0f, 0.0f, kNoNode));
    EXPECT_GE(store.BucketCount(), 2 * nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_NE(nodes[i], kNoNode);
        EXPECT_EQ(store.GetOrCreate(1, states[i], 0.0f, 0.0f, kNoNode), nodes[i]) << states[i];
        EXPECT_EQ(store.Node(nodes[i]).state, states[i]);
        EXPECT_EQ(store.StateOf(nodes[i]), states[i]);
    }
    EXPECT_EQ(store.NodesInUse(), nodes.size());

    store.Reset();
    const SolverNode& again = store.Node(store.GetOrCreate(2, from + 16 * 50, 0.0f, 0.0f, kNoNode));
    EXPECT_EQ(again.generation, 2);
    EXPECT_EQ(again.state, from + 16 * 50);
    EXPECT_EQ(store.NodesInUse(), 1u);
}
