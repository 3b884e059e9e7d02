// The open set's binary heap.
#include "astar/OpenHeap.h"

#include <algorithm>

namespace astar {

OpenHeap::OpenHeap() : _entries(1, Entry{0.0f, kNoNode}) {}

void OpenHeap::Push(NodeIndex node, float total)
{
    if (node >= _places.size())
        _places.resize(std::max<std::size_t>(std::size_t{node} + 1, _places.size() * 2), 0);
    _entries.emplace_back();
    SiftUp(_entries.size() - 1, Entry{total, node});
}

NodeIndex OpenHeap::Pop()
{
    const NodeIndex top = _entries[1].node;
    _places[top] = 0;
    const Entry last = _entries.back();
    _entries.pop_back();
    if (_entries.size() > 1)
        SiftDown(1, last);
    return top;
}

void OpenHeap::Update(NodeIndex node, float total) { SiftUp(_places[node], Entry{total, node}); }

void OpenHeap::Clear()
{
    for (std::size_t index = 1; index < _entries.size(); ++index)
        _places[_entries[index].node] = 0;
    _entries.resize(1);
}

// The moving entry is passed in rather than read back from the heap: read back at once, it
// would wait for the store of its halves.
void OpenHeap::SiftUp(std::size_t index, const Entry moving)
{
    while (index > 1 && _entries[index / 2].total > moving.total) {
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
void OpenHeap::SiftDown(std::size_t index, const Entry moving)
{
    const std::size_t size = _entries.size();
    const std::size_t top = index;
    const Entry* entries = _entries.data();
    // Two levels at a time while all four grandchildren are there: their totals are read
    // together with the children's, so the way down waits on memory once for two levels.
    // (Chosen without branches: which child is cheaper cannot be predicted.)
    while (index * 4 + 3 < size) {
        const std::size_t child = index * 2;
        const std::size_t grandchild = index * 4;
        const float g0 = entries[grandchild].total;
        const float g1 = entries[grandchild + 1].total;
        const float g2 = entries[grandchild + 2].total;
        const float g3 = entries[grandchild + 3].total;
        const bool second = entries[child + 1].total < entries[child].total;
        const std::size_t chosen = child + static_cast<std::size_t>(second);
        const float first0 = second ? g2 : g0;
        const float first1 = second ? g3 : g1;
        const std::size_t chosenBelow = chosen * 2 + static_cast<std::size_t>(first1 < first0);
        Place(index, entries[chosen]);
        Place(chosen, entries[chosenBelow]);
        index = chosenBelow;
    }
    for (std::size_t child = index * 2; child < size; child = index * 2) {
        child += static_cast<std::size_t>(child + 1 < size && entries[child + 1].total < entries[child].total);
        Place(index, entries[child]);
        index = child;
    }
    while (index > top && !(entries[index / 2].total < moving.total)) {
        Place(index, entries[index / 2]);
        index /= 2;
    }
    Place(index, moving);
}

} // namespace astar
