// The open set of a search: a binary min-heap of node indices on their total cost, with the
// place of each node in it. Between equal totals the rules are fixed, so searches repeat exactly.
// The place kept for a node is where it is or below it: a pop moves entries up along its way
// down without writing their places (most of its stores, to places all over the nodes), and
// a node's place is found, when asked, by climbing from the kept one.
#pragma once

#include "astar/SolverNode.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace astar {

class OpenHeap {
public:
    OpenHeap();

    bool Empty() const { return _entries.size() == 1; }
    std::size_t Size() const { return _entries.size() - 1; }

    // Adds a node that is not in the heap.
    void Push(NodeIndex node, float total)
    {
        if (node >= _places.size())
            GrowPlaces(node);
        _entries.emplace_back();
        SiftUp(_entries.size() - 1, Entry{KeyOf(total), node});
    }
    // Takes the node of the smallest total.
    NodeIndex Pop()
    {
        const NodeIndex top = _entries[1].node;
        _places[top] = 0;
        const Entry last = _entries.back();
        _entries.pop_back();
        if (_entries.size() > 1)
            SiftDown(1, last);
        return top;
    }
    // Moves a node of the heap up after its total fell to total.
    void Update(NodeIndex node, float total) { SiftUp(PlaceInHeap(node), Entry{KeyOf(total), node}); }
    // Drops every node.
    void Clear();

    bool Contains(NodeIndex node) const { return node < _places.size() && _places[node] != 0; }
    // The node's place, from 1 (the top) up; 0 when it is not in the heap.
    std::size_t PlaceOf(NodeIndex node) const { return Contains(node) ? PlaceInHeap(node) : 0; }

private:
    // The total is kept next to the node so that sifting reads no node; 8 bytes, eight
    // entries to a cache line. It is kept as a key that orders as the totals do, compared as
    // an integer: a sift waits on each comparison before its next load, and an integer
    // comparison answers sooner than a floating-point one.
    struct Entry {
        std::uint32_t key;
        NodeIndex node;
    };

    // Equal totals give equal keys (-0 and 0 as well) and a smaller total a smaller key; a NaN
    // total, which no lower bound gives, orders above every other.
    static std::uint32_t KeyOf(float total)
    {
        const auto bits = std::bit_cast<std::uint32_t>(total + 0.0f);
        return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    }

    // The place of a node in the heap: the kept one or one of its ancestors.
    std::size_t PlaceInHeap(NodeIndex node) const
    {
        std::size_t place = _places[node];
        while (place > 1 && (place >= _entries.size() || _entries[place].node != node))
            place /= 2;
        return place;
    }
    void Place(std::size_t index, const Entry& entry)
    {
        _entries[index] = entry;
        _places[entry.node] = static_cast<std::uint32_t>(index);
    }
    void GrowPlaces(NodeIndex node);
    // Places moving at index or above it, or at index or below it (inline: they are most of
    // a search's work).
    void SiftUp(std::size_t index, Entry moving);
    void SiftDown(std::size_t index, Entry moving);

    std::vector<Entry> _entries;        // index 0 unused: the children of i are 2i and 2i + 1
    std::vector<std::uint32_t> _places; // by node index, 0 for a node not in the heap
};

// The moving entry is passed in rather than read back from the heap: read back at once, it
// would wait for the store of its halves.
inline void OpenHeap::SiftUp(std::size_t index, const Entry moving)
{
    while (index > 1 && _entries[index / 2].key > moving.key) {
        Place(index, _entries[index / 2]);
        index /= 2;
    }
    Place(index, moving);
}

// The hole left at index runs down to a leaf along the cheaper children, and the moving entry
// then climbs back over those not cheaper than it. That places it where stopping at the
// first child not cheaper than it would (the children along the way never get cheaper), but
// the way down compares only the two children and the way back is mostly a step or none.
// The first child wins between equal children.
inline void OpenHeap::SiftDown(std::size_t index, const Entry moving)
{
    const std::size_t size = _entries.size();
    const std::size_t top = index;
    Entry* const entries = _entries.data();
    // On the way down each entry moves up a level and keeps its place (see above); those the
    // moving entry climbs back over return to where they were. Only the moving entry's place
    // is written.
    // Two levels at a time while all four grandchildren are there: their totals are read
    // together with the children's, so the way down waits on memory once for two levels.
    // (Chosen without branches: which child is cheaper cannot be predicted.)
    while (index * 4 + 3 < size) {
        const std::size_t child = index * 2;
        const std::size_t grandchild = index * 4;
        const std::uint32_t g0 = entries[grandchild].key;
        const std::uint32_t g1 = entries[grandchild + 1].key;
        const std::uint32_t g2 = entries[grandchild + 2].key;
        const std::uint32_t g3 = entries[grandchild + 3].key;
        const bool second = entries[child + 1].key < entries[child].key;
        const std::size_t chosen = child + static_cast<std::size_t>(second);
        const std::uint32_t first0 = second ? g2 : g0;
        const std::uint32_t first1 = second ? g3 : g1;
        const std::size_t chosenBelow = chosen * 2 + static_cast<std::size_t>(first1 < first0);
        const Entry up = entries[chosen];
        const Entry upBelow = entries[chosenBelow];
        entries[index] = up;
        entries[chosen] = upBelow;
        index = chosenBelow;
    }
    for (std::size_t child = index * 2; child < size; child = index * 2) {
        child += static_cast<std::size_t>(child + 1 < size && entries[child + 1].key < entries[child].key);
        entries[index] = entries[child];
        index = child;
    }
    while (index > top && !(entries[index / 2].key < moving.key)) {
        entries[index] = entries[index / 2];
        index /= 2;
    }
    Place(index, moving);
}

} // namespace astar
