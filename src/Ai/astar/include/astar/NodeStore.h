// The pool of search nodes: blocks of nodes, a hash table of bucket trees to find a state's
// node, and the cache of each node's neighbours.
#pragma once

#include "astar/SolverNode.h"

#include <cstddef>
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
    SolverNode* GetOrCreate(int generation, State state, float cost, float estimate, SolverNode* parent);

    // Keeps a node's neighbours in the neighbour cache when they fit (the node then knows
    // its cache index); false when there is no room left.
    bool CacheNeighbours(SolverNode& node, std::span<const NodeCost> neighbours);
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
    std::size_t BucketOf(State state) const { return state % (_buckets.size() - 1); }
    SolverNode* TakeNode();
    template <typename Visit> void ForEachNodeInUse(Visit visit);

    std::size_t _blockSize;
    std::vector<std::unique_ptr<SolverNode[]>> _blocks;
    std::size_t _nodesInUse = 0;  // handed out from the blocks in order
    std::vector<SolverNode*> _buckets;
    std::size_t _neighbourCapacity;
    std::unique_ptr<NodeCost[]> _neighbours;
    std::size_t _neighbourUsed = 0;
};

}  // namespace astar
