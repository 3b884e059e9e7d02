// The open set's binary heap.
#include "astar/OpenHeap.h"

#include <algorithm>

namespace astar {

// Keeps the open nodes with their places; entry 0 is only a placeholder, so real entries start at
// 1 and place 0 can mean "not in the heap".
OpenHeap::OpenHeap() : _entries(1, Entry{0, kNoNode}) {}

void OpenHeap::GrowPlaces(NodeIndex node)
{
    _places.resize(std::max<std::size_t>(std::size_t{node} + 1, _places.size() * 2), 0);
}

void OpenHeap::Clear()
{
    for (std::size_t index = 1; index < _entries.size(); ++index)
        _places[_entries[index].node] = 0;
    _entries.resize(1);
}

} // namespace astar
