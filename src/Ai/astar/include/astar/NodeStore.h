// The pool of search nodes: blocks of nodes, a table of the states below the block size and
// a hash table of bucket trees for larger ones to find a state's node, and the cache of each
// node's neighbours.
#pragma once

#include "astar/SolverNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace astar {

class NodeStore {
public:
    // blockSize nodes come in one allocation; typicalAdjacent x blockSize neighbour pairs fit
    // in the neighbour cache. A block size below 1 counts as 1, a negative count as 0.
    NodeStore(std::size_t blockSize, int typicalAdjacent);

    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    // The node of state, made part of search `generation` with the given values when it is
    // new or belongs to an older search; a node of this search is answered as it is.
    SolverNode* GetOrCreate(int generation, State state, float cost, float estimate, SolverNode* parent)
    {
        SolverNode** link = LinkOf(state);
        SolverNode* node = *link;
        if (!node)
            node = *link = TakeNode(state);
        else if (node->generation == generation)
            return node;
        node->Begin(generation, cost, estimate, parent);
        return node;
    }

    // Starts loading what GetOrCreate will read for state, so that the lookups of a node's
    // neighbours wait on memory together rather than one after another.
    void Prefetch(State state) const
    {
        __builtin_prefetch(state < _direct.size() ? &_direct[state] : &_buckets[BucketOf(state)]);
    }

    // Room for count neighbours of a node in the neighbour cache, to be filled by the caller;
    // the node then knows its cache index. Empty when there is no room left.
    std::span<NodeCost> ReserveNeighbours(SolverNode& node, std::size_t count);
    // The cached neighbours of a node whose cache index is set.
    std::span<NodeCost> CachedNeighbours(const SolverNode& node);

    // Forgets every node and every cached neighbour; only the first block stays allocated.
    void Reset();

    std::size_t BlockSize() const { return _blockSize; }
    std::size_t BucketCount() const { return _buckets.size(); }
    std::size_t BlockCount() const { return _blocks.size(); }
    std::size_t NodesInUse() const { return _nodesInUse; }
    std::size_t NeighbourCacheCapacity() const { return _neighbourCapacity; }
    std::size_t NeighbourCacheUsed() const { return _neighbourUsed; }

private:
    // state mod (2^k - 1), by folding k-bit pieces (a division would cost more than the rest).
    std::size_t BucketOf(State state) const
    {
        std::uint64_t folded = state;
        while (folded > _bucketMask)
            folded = (folded & _bucketMask) + (folded >> _bucketBits);
        return folded == _bucketMask ? 0 : static_cast<std::size_t>(folded);
    }
    // The slot that holds the node of state, or where it goes: states below the block size
    // have a slot of their own, larger ones the tree of their hash bucket.
    SolverNode** LinkOf(State state)
    {
        if (state < _direct.size())
            return &_direct[state];
        SolverNode** link = &_buckets[BucketOf(state)];
        while (*link && (*link)->state != state)
            link = &(*link)->child[state < (*link)->state ? 0 : 1];
        return link;
    }
    SolverNode* TakeNode(State state);
    template <typename Visit> void ForEachNodeInUse(Visit visit);

    std::size_t _blockSize;
    std::vector<std::unique_ptr<SolverNode[]>> _blocks;
    // Nodes are handed out from the blocks in order.
    std::size_t _nodesInUse = 0;
    std::size_t _blocksInUse = 0;
    SolverNode* _nextFree = nullptr;
    SolverNode* _blockEnd = nullptr;
    std::vector<SolverNode*> _direct; // the node of each state below the block size
    std::vector<SolverNode*> _buckets;
    unsigned _bucketBits;
    std::uint64_t _bucketMask; // 2^k - 1
    std::size_t _neighbourCapacity;
    std::unique_ptr<NodeCost[]> _neighbours;
    std::size_t _neighbourUsed = 0;
};

} // namespace astar
