// The open set of a search: a binary min-heap of node indices on their total cost, with the
// place of each node in it. Between equal totals the rules are fixed, so searches repeat exactly.
#pragma once

#include "astar/SolverNode.h"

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
    void Push(NodeIndex node, float total);
    // Takes the node of the smallest total.
    NodeIndex Pop();
    // Moves a node of the heap up after its total fell to total.
    void Update(NodeIndex node, float total);
    // Drops every node.
    void Clear();

    bool Contains(NodeIndex node) const { return PlaceOf(node) != 0; }
    // The node's place, from 1 (the top) up; 0 when it is not in the heap.
    std::uint32_t PlaceOf(NodeIndex node) const { return node < _places.size() ? _places[node] : 0; }

private:
    // The total is kept next to the node so that sifting reads no node; 8 bytes, eight
    // entries to a cache line.
    struct Entry {
        float total;
        NodeIndex node;
    };

    void Place(std::size_t index, const Entry& entry)
    {
        _entries[index] = entry;
        _places[entry.node] = static_cast<std::uint32_t>(index);
    }
    // Places moving at index or above it, or at index or below it.
    void SiftUp(std::size_t index, Entry moving);
    void SiftDown(std::size_t index, Entry moving);

    std::vector<Entry> _entries;        // index 0 unused: the children of i are 2i and 2i + 1
    std::vector<std::uint32_t> _places; // by node index, 0 for a node not in the heap
};

} // namespace astar
