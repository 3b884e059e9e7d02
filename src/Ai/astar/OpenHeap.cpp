// The open set's binary heap.
#include "astar/OpenHeap.h"

namespace astar {

OpenHeap::OpenHeap() : _entries(1, Entry{0.0f, nullptr}) {}

void OpenHeap::Place(std::size_t index, const Entry& entry)
{
    _entries[index] = entry;
    entry.node->heapIndex = static_cast<int>(index);
}

void OpenHeap::Push(SolverNode* node)
{
    node->inOpen = true;
    _entries.push_back(Entry{node->totalCost, node});
    SiftUp(_entries.size() - 1);
}

SolverNode* OpenHeap::Pop()
{
    SolverNode* top = _entries[1].node;
    top->inOpen = false;
    top->heapIndex = -1;
    const Entry last = _entries.back();
    _entries.pop_back();
    if (_entries.size() > 1) {
        Place(1, last);
        SiftDown(1);
    }
    return top;
}

void OpenHeap::Update(SolverNode* node)
{
    const auto index = static_cast<std::size_t>(node->heapIndex);
    _entries[index].total = node->totalCost;
    SiftUp(index);
}

void OpenHeap::Clear() { _entries.resize(1); }

void OpenHeap::SiftUp(std::size_t index)
{
    const Entry moving = _entries[index];
    while (index > 1 && _entries[index / 2].total > moving.total) {
        Place(index, _entries[index / 2]);
        index /= 2;
    }
    Place(index, moving);
}

void OpenHeap::SiftDown(std::size_t index)
{
    const Entry moving = _entries[index];
    const std::size_t size = _entries.size();
    for (;;) {
        std::size_t child = index * 2;
        if (child >= size)
            break;
        // The first child wins between equal children. (Written without a branch: which
        // child is smaller cannot be predicted.)
        child += static_cast<std::size_t>(child + 1 < size && _entries[child + 1].total < _entries[child].total);
        if (!(_entries[child].total < moving.total))
            break;
        Place(index, _entries[child]);
        index = child;
    }
    Place(index, moving);
}

} // namespace astar
