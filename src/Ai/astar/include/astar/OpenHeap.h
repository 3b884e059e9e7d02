// The open set of a search: a binary min-heap of nodes on their total cost, each node knowing
// its place. Between equal totals the rules are fixed, so searches repeat exactly.
#pragma once

#include "astar/SolverNode.h"

#include <cstddef>
#include <vector>

namespace astar {

class OpenHeap {
public:
    OpenHeap();

    bool Empty() const { return _entries.size() == 1; }
    std::size_t Size() const { return _entries.size() - 1; }

    // Marks the node open and adds it.
    void Push(SolverNode* node);
    // Takes the node of the smallest total cost; it is no longer open.
    SolverNode* Pop();
    // Moves an open node up after its total cost fell.
    void Update(SolverNode* node);
    // Drops every node (their open marks are left to the next search's generation).
    void Clear();

private:
    // The total is kept next to the node so that sifting does not chase pointers.
    struct Entry {
        float total;
        SolverNode* node;
    };

    void Place(std::size_t index, const Entry& entry);
    void SiftUp(std::size_t index);
    void SiftDown(std::size_t index);

    std::vector<Entry> _entries; // index 0 unused: the children of i are 2i and 2i + 1
};

} // namespace astar
