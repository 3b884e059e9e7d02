// The open set: nodes leave in order of total cost, equal totals in the fixed order of the
// heap's rules, a node whose cost fell moves up, and each node's place is known.
#include "astar/OpenHeap.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using astar::NodeIndex;
using astar::OpenHeap;

namespace {

// Node i with total totals[i].
template <std::size_t Count> void PushAll(OpenHeap& heap, const std::array<float, Count>& totals)
{
    for (std::size_t i = 0; i < Count; ++i)
        heap.Push(static_cast<NodeIndex>(i), totals[i]);
}

std::vector<NodeIndex> PopAll(OpenHeap& heap)
{
    std::vector<NodeIndex> order;
    while (!heap.Empty())
        order.push_back(heap.Pop());
    return order;
}

} // namespace

TEST(OpenHeap, NodesLeaveCheapestFirstAndEqualTotalsByTheHeapsRules)
{
    struct Case {
        std::array<float, 5> totals;
        std::vector<NodeIndex> order;
    };
    const Case cases[] = {
        {{5, 3, 4, 1, 2}, {3, 4, 1, 2, 0}},
        {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}},
        // Equal totals: the last node moves to the top and stays there, as no child is
        // strictly cheaper; between equal children the first is taken.
        {{1, 1, 1, 1, 1}, {0, 4, 3, 2, 1}},
        {{2, 1, 1, 2, 2}, {1, 2, 3, 4, 0}},
        // Totals below zero, both zeros (equal) and the largest totals order as numbers do.
        {{0.0f, -0.0f, -2.0f, astar::kImpassable, 1.5f}, {2, 1, 0, 4, 3}},
        {{-0.0f, 3.0f, 0.0f, -0.0f, -1e-30f}, {4, 3, 0, 2, 1}},
        {{std::numeric_limits<float>::infinity(), astar::kImpassable, -3.0f, -0.5f, 0.0f}, {2, 3, 4, 1, 0}},
    };
    for (const Case& c : cases) {
        OpenHeap heap;
        PushAll(heap, c.totals);
        EXPECT_EQ(heap.Size(), 5u);
        EXPECT_EQ(PopAll(heap), c.order) << c.totals[0] << ' ' << c.totals[1] << ' ' << c.totals[2];
    }
}

namespace {

// Runs a script of steps: "+n:t" pushes node n with total t, "vn:t" lowers the total of node
// n to t, "-" pops; the heap is emptied at the end. Answers the order the nodes left in.
std::vector<NodeIndex> RunScript(const std::string& script)
{
    OpenHeap heap;
    std::vector<NodeIndex> order;
    std::istringstream steps(script);
    for (std::string step; steps >> step;) {
        if (step == "-") {
            order.push_back(heap.Pop());
            continue;
        }
        const auto colon = step.find(':');
        const auto node = static_cast<NodeIndex>(std::stoul(step.substr(1, colon - 1)));
        const float total = std::stof(step.substr(colon + 1));
        if (step[0] == '+')
            heap.Push(node, total);
        else
            heap.Update(node, total);
    }
    const std::vector<NodeIndex> rest = PopAll(heap);
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

} // namespace

// Between equal totals the order depends on where each entry sits, so a heap that sifts in
// any other way than the rules say lets them leave in another order. Scripts with many ties
// against the order the rules give.
TEST(OpenHeap, MixedPushesUpdatesAndPopsOfEqualTotalsKeepTheRulesOrder)
{
    struct Case {
        std::string script;
        std::vector<NodeIndex> order;
    };
    const Case cases[] = {
        {"+0:3 +1:3 +2:2 +3:3 +4:2 +5:3 +6:3 +7:2 +8:3", {2, 4, 7, 6, 5, 1, 8, 0, 3}},
        {"+0:3 +1:3 +2:2 +3:3 +4:2 +5:3 +6:3 +7:2 +8:3 v8:2 v3:2", {2, 8, 3, 4, 7, 1, 6, 0, 5}},
        {"+0:4 +1:4 +2:4 +3:4 +4:4 +5:4 +6:4 +7:4 +8:4 +9:4 +10:4 v10:1 v5:1", {10, 5, 9, 8, 7, 6, 2, 1, 3, 4, 0}},
        {"+0:2 +1:3 - +2:3 - +3:2 - +4:4 - +5:3 +6:2 v4:3 - +7:2 v4:2 - +8:2 - v5:2 - - +9:3 +10:2 - - +11:3 - "
         "+12:4 +13:4 - - +14:3 - +15:4",
         {0, 1, 3, 2, 6, 7, 4, 8, 5, 10, 9, 11, 12, 13, 14, 15}},
        {"+0:2 +1:3 - v1:2 +2:2 v1:1 - v2:1 +3:3 +4:2 - +5:3 - +6:4 +7:2 +8:2 +9:2 +10:4 +11:4 v6:3 - +12:3 v10:3 "
         "- +13:3 +14:3 v13:2 v9:1 +15:3 +16:3 v14:2 - +17:4 v15:2",
         {0, 1, 2, 4, 7, 8, 9, 13, 14, 15, 3, 16, 10, 12, 5, 6, 17, 11}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunScript(c.script), c.order) << c.script;
}

namespace {

// The heap's rules written plainly: a sift-down stops at the first child not cheaper than the
// moving node, the first of two equal children is taken, and every move writes its place.
class PlainHeap {
public:
    void Push(NodeIndex node, float total)
    {
        _entries.push_back({total, node});
        SiftUp(_entries.size() - 1);
    }
    NodeIndex Pop()
    {
        const NodeIndex top = _entries[1].node;
        _places.erase(top);
        _entries[1] = _entries.back();
        _entries.pop_back();
        if (_entries.size() > 1) {
            _places[_entries[1].node] = 1;
            SiftDown(1);
        }
        return top;
    }
    void Update(NodeIndex node, float total)
    {
        const std::size_t place = _places.at(node);
        _entries[place].total = total;
        SiftUp(place);
    }
    bool Empty() const { return _entries.size() == 1; }
    std::size_t PlaceOf(NodeIndex node) const { return _places.contains(node) ? _places.at(node) : 0; }

private:
    struct Entry {
        float total;
        NodeIndex node;
    };
    void Swap(std::size_t a, std::size_t b)
    {
        std::swap(_entries[a], _entries[b]);
        _places[_entries[a].node] = a;
        _places[_entries[b].node] = b;
    }
    void SiftUp(std::size_t at)
    {
        _places[_entries[at].node] = at;
        for (; at > 1 && _entries[at / 2].total > _entries[at].total; at /= 2)
            Swap(at, at / 2);
    }
    void SiftDown(std::size_t at)
    {
        for (std::size_t child = at * 2; child < _entries.size(); at = child, child = at * 2) {
            if (child + 1 < _entries.size() && _entries[child + 1].total < _entries[child].total)
                ++child;
            if (!(_entries[child].total < _entries[at].total))
                return;
            Swap(at, child);
        }
    }
    std::vector<Entry> _entries{{0.0f, astar::kNoNode}};
    std::map<NodeIndex, std::size_t> _places;
};

} // namespace

// Long random runs of pushes, lowered totals and pops of few distinct totals (ties all the
// time) over heaps some thousands deep: the same nodes leave in the same order as by the
// plain rules, and each node's place is where the plain rules put it.
TEST(OpenHeap, LongRunsOfTiesLeaveAndStandAsThePlainRulesSay)
{
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        OpenHeap heap;
        PlainHeap plain;
        std::vector<NodeIndex> inHeap;
        std::vector<float> totals(6000);
        NodeIndex next = 0;
        for (int step = 0; step < 20000; ++step) {
            const unsigned roll = random() % 10;
            if (roll < 5 && next < totals.size()) {
                totals[next] = static_cast<float>(random() % 9 + 10);
                heap.Push(next, totals[next]);
                plain.Push(next, totals[next]);
                inHeap.push_back(next++);
            } else if (roll < 7 && !inHeap.empty()) {
                const NodeIndex node = inHeap[random() % inHeap.size()];
                totals[node] -= static_cast<float>(random() % 3);
                heap.Update(node, totals[node]);
                plain.Update(node, totals[node]);
            } else if (!plain.Empty()) {
                const NodeIndex node = plain.Pop();
                ASSERT_EQ(heap.Pop(), node) << seed << " at " << step;
                std::erase(inHeap, node);
            }
            if (step % 500 == 0) {
                for (NodeIndex node = 0; node < next; ++node)
                    ASSERT_EQ(heap.PlaceOf(node), plain.PlaceOf(node)) << seed << " at " << step << " node " << node;
            }
        }
        while (!plain.Empty())
            ASSERT_EQ(heap.Pop(), plain.Pop()) << seed;
    }
}

TEST(OpenHeap, KnowsEachNodesPlaceAndForgetsItWhenTaken)
{
    OpenHeap heap;
    PushAll<3>(heap, {3, 2, 1});
    for (NodeIndex node = 0; node < 3; ++node) {
        EXPECT_TRUE(heap.Contains(node));
        ASSERT_GE(heap.PlaceOf(node), 1u);
        ASSERT_LE(heap.PlaceOf(node), 3u);
    }
    EXPECT_EQ(heap.PlaceOf(2), 1u);
    EXPECT_FALSE(heap.Contains(3));
    EXPECT_FALSE(heap.Contains(1000));
    EXPECT_EQ(heap.Pop(), 2u);
    EXPECT_FALSE(heap.Contains(2));
    EXPECT_EQ(heap.PlaceOf(2), 0u);
    EXPECT_EQ(heap.PlaceOf(1), 1u);
}

TEST(OpenHeap, UpdateMovesANodeUpAfterItsCostFell)
{
    OpenHeap heap;
    PushAll<4>(heap, {1, 2, 3, 4});
    heap.Update(3, 1.5f);
    EXPECT_EQ(PopAll(heap), (std::vector<NodeIndex>{0, 3, 1, 2}));

    PushAll<4>(heap, {1, 2, 3, 4});
    heap.Update(2, 0.5f);
    EXPECT_EQ(heap.Pop(), 2u);
}

TEST(OpenHeap, ClearEmptiesTheHeapAndForgetsThePlaces)
{
    OpenHeap heap;
    PushAll<2>(heap, {1, 2});
    heap.Clear();
    EXPECT_TRUE(heap.Empty());
    EXPECT_EQ(heap.Size(), 0u);
    EXPECT_FALSE(heap.Contains(0));
    EXPECT_FALSE(heap.Contains(1));
    heap.Push(1, 2.0f);
    EXPECT_EQ(heap.Pop(), 1u);
}
