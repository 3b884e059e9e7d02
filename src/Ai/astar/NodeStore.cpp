// The pool of search nodes, its bucket trees and its neighbour cache.
#include "astar/NodeStore.h"

#include <algorithm>

namespace astar {

namespace {

// 2^k buckets, k the smallest number from 4 up with 2^k >= blockSize; 8 for the smallest stores.
std::size_t BucketCountFor(std::size_t blockSize)
{
    if (blockSize < 9)
        return 8;
    std::size_t count = 16;
    while (count < blockSize)
        count *= 2;
    return count;
}

}  // namespace

NodeStore::NodeStore(std::size_t blockSize, int typicalAdjacent)
    : _blockSize(std::max<std::size_t>(blockSize, 1)),
      _buckets(BucketCountFor(_blockSize), nullptr),
      _neighbourCapacity(_blockSize * static_cast<std::size_t>(std::max(typicalAdjacent, 0))),
      _neighbours(new NodeCost[_neighbourCapacity])
{
}

SolverNode* NodeStore::TakeNode()
{
    const std::size_t block = _nodesInUse / _blockSize;
    if (block == _blocks.size())
        _blocks.push_back(std::make_unique<SolverNode[]>(_blockSize));
    SolverNode* node = &_blocks[block][_nodesInUse % _blockSize];
    ++_nodesInUse;
    *node = SolverNode{};
    return node;
}

SolverNode* NodeStore::GetOrCreate(int generation, State state, float cost, float estimate, SolverNode* parent)
{
    SolverNode** link = &_buckets[BucketOf(state)];
    while (*link && (*link)->state != state)
        link = &(*link)->child[state < (*link)->state ? 0 : 1];
    SolverNode* node = *link;
    if (!node) {
        node = TakeNode();
        node->state = state;
        *link = node;
    } else if (node->generation == generation) {
        return node;
    }
    node->Begin(generation, cost, estimate, parent);
    return node;
}

bool NodeStore::CacheNeighbours(SolverNode& node, std::span<const NodeCost> neighbours)
{
    if (neighbours.size() > _neighbourCapacity - _neighbourUsed)
        return false;
    std::copy(neighbours.begin(), neighbours.end(), _neighbours.get() + _neighbourUsed);
    node.neighbourIndex = static_cast<int>(_neighbourUsed);
    _neighbourUsed += neighbours.size();
    return true;
}

std::span<NodeCost> NodeStore::CachedNeighbours(const SolverNode& node)
{
    return {_neighbours.get() + node.neighbourIndex, static_cast<std::size_t>(node.neighbourCount)};
}

template <typename Visit> void NodeStore::ForEachNodeInUse(Visit visit)
{
    for (std::size_t i = 0; i < _nodesInUse; ++i)
        visit(_blocks[i / _blockSize][i % _blockSize]);
}

void NodeStore::Reset()
{
    // Emptying only the buckets that hold nodes keeps a reset as cheap as the search before it.
    ForEachNodeInUse([this](const SolverNode& node) { _buckets[BucketOf(node.state)] = nullptr; });
    _nodesInUse = 0;
    _neighbourUsed = 0;
    if (_blocks.size() > 1)
        _blocks.resize(1);
}

}  // namespace astar
