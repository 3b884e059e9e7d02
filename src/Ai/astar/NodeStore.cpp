// The pool of search nodes, its tables and its neighbour cache.
#include "astar/NodeStore.h"

#include <algorithm>

namespace astar {

namespace {

// k for 2^k buckets: the smallest number from 4 up with 2^k >= blockSize; 3 for the smallest stores.
unsigned BucketBitsFor(std::size_t blockSize)
{
    if (blockSize < 9)
        return 3;
    unsigned bits = 4;
    while ((std::size_t{1} << bits) < blockSize)
        ++bits;
    return bits;
}

} // namespace

NodeStore::NodeStore(std::size_t blockSize, int typicalAdjacent)
    : _blockSize(std::max<std::size_t>(blockSize, 1)),
      _direct(_blockSize, nullptr),
      _buckets(std::size_t{1} << BucketBitsFor(_blockSize), nullptr),
      _bucketBits(BucketBitsFor(_blockSize)),
      _bucketMask((std::uint64_t{1} << _bucketBits) - 1),
      _neighbourCapacity(_blockSize * static_cast<std::size_t>(std::max(typicalAdjacent, 0))),
      _neighbours(new NodeCost[_neighbourCapacity])
{
}

SolverNode* NodeStore::TakeNode(State state)
{
    if (_nextFree == _blockEnd) {
        if (_blocksInUse == _blocks.size())
            _blocks.push_back(std::make_unique<SolverNode[]>(_blockSize));
        _nextFree = _blocks[_blocksInUse++].get();
        _blockEnd = _nextFree + _blockSize;
    }
    SolverNode* node = _nextFree++;
    ++_nodesInUse;
    *node = SolverNode{};
    node->state = state;
    return node;
}

std::span<NodeCost> NodeStore::ReserveNeighbours(SolverNode& node, std::size_t count)
{
    if (count > _neighbourCapacity - _neighbourUsed)
        return {};
    node.neighbourIndex = static_cast<int>(_neighbourUsed);
    _neighbourUsed += count;
    return {_neighbours.get() + node.neighbourIndex, count};
}

std::span<NodeCost> NodeStore::CachedNeighbours(const SolverNode& node)
{
    return {_neighbours.get() + node.neighbourIndex, static_cast<std::size_t>(node.neighbourCount)};
}

template <typename Visit> void NodeStore::ForEachNodeInUse(Visit visit)
{
    std::size_t left = _nodesInUse;
    for (std::size_t block = 0; left > 0; ++block) {
        const std::size_t count = std::min(left, _blockSize);
        for (std::size_t i = 0; i < count; ++i)
            visit(_blocks[block][i]);
        left -= count;
    }
}

void NodeStore::Reset()
{
    // Emptying only the buckets that hold nodes keeps a reset as cheap as the search before it.
    ForEachNodeInUse([this](const SolverNode& node) {
        if (node.state < _direct.size())
            _direct[node.state] = nullptr;
        else
            _buckets[BucketOf(node.state)] = nullptr;
    });
    _nodesInUse = 0;
    _blocksInUse = 0;
    _nextFree = _blockEnd = nullptr;
    _neighbourUsed = 0;
    if (_blocks.size() > 1)
        _blocks.resize(1);
}

} // namespace astar
