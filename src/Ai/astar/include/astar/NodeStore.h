// The pool of search nodes: a node in place for each state below the block size (a grid's
// neighbours lie near each other in memory), blocks of nodes with an open-addressing hash
// table for larger states, and the cache of each node's neighbours.
#pragma once

#include "astar/SolverNode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace astar {

class NodeStore {
public:
    // blockSize nodes are there for the states below it and come in one allocation for larger
    // ones; typicalAdjacent x blockSize neighbour pairs fit in the neighbour cache. A block
    // size below 1 counts as 1, a negative count as 0.
    NodeStore(std::size_t blockSize, int typicalAdjacent);

    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    // The highest generation a search may have between two resets.
    static constexpr int kLastGeneration = 1 << 30;

    // The node of state, made part of search `generation` (from 1 up to kLastGeneration) with
    // the given values when it is new or belongs to an older search; a node of this search is
    // answered as it is.
    NodeIndex GetOrCreate(int generation, State state, float cost, float estimate, NodeIndex parent)
    {
        NodeIndex index;
        SolverNode* node;
        if (state < _blockSize) {
            index = state;
            node = &_direct[state];
            DirectMark& mark = _directMarks[state];
            const int stamp = StampOf(generation);
            if (mark.stamp == stamp)
                return index;
            if (mark.stamp <= _stampBase)
                TakeDirect(*node, state);
            mark = {stamp, cost};
        } else {
            const std::size_t slot = HashSlotOf(state);
            index = _hashed[slot].node;
            if (index == kNoNode)
                index = AddHashed(state, slot);
            node = &HashedNode(index);
            if (node->generation == generation)
                return index;
        }
        node->Begin(generation, cost, estimate, parent);
        return index;
    }

    // The node at index; it stays where it is until the next reset.
    SolverNode& Node(NodeIndex index) { return index < _blockSize ? _direct[index] : HashedNode(index); }
    const SolverNode& Node(NodeIndex index) const { return index < _blockSize ? _direct[index] : HashedNode(index); }

    // The index of the node of state. A larger state without a node gets one, made part of
    // search `generation` with no costs; a node in place is not touched (Enter takes it up
    // when the search first reaches it).
    NodeIndex IndexOf(int generation, State state)
    {
        return state < _blockSize ? state : GetOrCreate(generation, state, kImpassable, kImpassable, kNoNode);
    }

    // The state of the node at index.
    State StateOf(NodeIndex index) const { return index < _blockSize ? index : HashedNode(index).state; }

    // Whether the node at index is part of search `generation`.
    bool InSearch(int generation, NodeIndex index) const
    {
        return index < _blockSize ? _directMarks[index].stamp == StampOf(generation)
                                  : HashedNode(index).generation == generation;
    }

    // The cost from the start of the node at index (for a node in place, read without the node).
    float CostFromStart(NodeIndex index) const
    {
        return index < _blockSize ? _directMarks[index].costFromStart : HashedNode(index).costFromStart;
    }
    // Lowers the cost from the start of the node at index, a node of this search.
    void SetCostFromStart(NodeIndex index, SolverNode& node, float cost)
    {
        node.costFromStart = cost;
        if (index < _blockSize)
            _directMarks[index].costFromStart = cost;
    }

    // Makes the node at index part of search `generation` with the given values.
    SolverNode& Enter(int generation, NodeIndex index, float cost, float estimate, NodeIndex parent)
    {
        SolverNode* node;
        if (index < _blockSize) {
            node = &_direct[index];
            DirectMark& mark = _directMarks[index];
            if (mark.stamp <= _stampBase)
                TakeDirect(*node, index);
            mark = {StampOf(generation), cost};
        } else {
            node = &HashedNode(index);
        }
        node->Begin(generation, cost, estimate, parent);
        return *node;
    }

    // Starts loading what GetOrCreate will read for state, so that the lookups of a node's
    // neighbours wait on memory together rather than one after another.
    void Prefetch(State state) const
    {
        if (state < _blockSize) {
            PrefetchInPlace(state);
        } else {
            __builtin_prefetch(&_hashed[HomeSlotOf(state)]);
        }
    }

    // Writes the node of each state (as IndexOf answers it) with the cost of the step to it,
    // and starts loading what a search reads of each.
    void ToNodes(int generation, std::span<const StateCost> steps, NodeCost* out)
    {
        // The state of a node in place is its index: the answer is copied as it is.
        const std::size_t blockSize = _blockSize;
        const DirectMark* const marks = _directMarks.get();
        const SolverNode* const direct = _direct.get();
        std::size_t i = 0;
        for (; i < steps.size() && steps[i].state < blockSize; ++i) {
            __builtin_prefetch(&marks[steps[i].state]);
            __builtin_prefetch(&direct[steps[i].state], 1);
            out[i] = NodeCost{steps[i].state, steps[i].cost};
        }
        if (i == steps.size())
            return;
        // The lookups of the larger states wait on memory together.
        for (const StateCost& step : steps)
            Prefetch(step.state);
        for (const StateCost& step : steps)
            *out++ = NodeCost{IndexOf(generation, step.state), step.cost};
    }

    // Room for count neighbours of a node in the neighbour cache, to be filled by the caller;
    // the node then knows its cache index. Empty when there is no room left.
    std::span<NodeCost> ReserveNeighbours(SolverNode& node, std::size_t count)
    {
        if (count > _neighbourCapacity - _neighbourUsed)
            return {};
        node.neighbourIndex = static_cast<int>(_neighbourUsed);
        _neighbourUsed += count;
        return {_neighbours.get() + node.neighbourIndex, count};
    }
    // The cached neighbours of a node whose cache index is set; what a search reads of those
    // in place starts loading.
    std::span<NodeCost> CachedNeighbours(const SolverNode& node)
    {
        const std::span<NodeCost> cached{_neighbours.get() + node.neighbourIndex,
                                         static_cast<std::size_t>(node.neighbourCount)};
        for (const NodeCost& step : cached) {
            if (step.node < _blockSize)
                PrefetchInPlace(step.node);
        }
        return cached;
    }

    // Forgets every node and every cached neighbour; only the first block of the larger
    // states' nodes stays allocated.
    void Reset();

    std::size_t BlockSize() const { return _blockSize; }
    // The slots of the hash table of the states from the block size up (it doubles when half full).
    std::size_t BucketCount() const { return _hashed.size(); }
    // The blocks of the nodes of states from the block size up.
    std::size_t BlockCount() const { return _blocks.size(); }
    std::size_t NodesInUse() const { return _nodesInUse; }
    std::size_t NeighbourCacheCapacity() const { return _neighbourCapacity; }
    std::size_t NeighbourCacheUsed() const { return _neighbourUsed; }

private:
    // A slot of the hash table of the larger states: the state beside its node, so that a
    // lookup compares states without reading nodes.
    struct HashSlot {
        State state = 0;
        NodeIndex node = kNoNode;
    };

    // Fibonacci hashing (the top bits of the product): neighbouring states spread over the table.
    std::size_t HomeSlotOf(State state) const
    {
        return static_cast<std::size_t>((std::uint64_t{state} * 0x9E3779B97F4A7C15ull) >> _hashShift);
    }
    // The slot of the hash table that holds the node of state, or the empty slot where it goes.
    std::size_t HashSlotOf(State state) const
    {
        std::size_t slot = HomeSlotOf(state);
        while (_hashed[slot].node != kNoNode && _hashed[slot].state != state)
            slot = (slot + 1) & _hashMask;
        return slot;
    }
    // The mark and the node of a node in place: what a search reads of a neighbour and may write.
    void PrefetchInPlace(NodeIndex index) const
    {
        __builtin_prefetch(&_directMarks[index]);
        __builtin_prefetch(&_direct[index], 1);
    }
    // The nodes of larger states come after those in place, blockSize to a block.
    SolverNode& HashedNode(NodeIndex index) const
    {
        const std::size_t taken = index - _blockSize;
        return _blocks[taken / _blockSize][taken % _blockSize];
    }
    NodeIndex AddHashed(State state, std::size_t slot);
    void GrowHashTable();
    // The node forgets what it kept of earlier searches; Begin, which always follows, writes
    // the rest.
    void TakeDirect(SolverNode& node, State state)
    {
        node.state = state;
        node.neighbourIndex = -1;
        node.neighbourCount = -1;
        ++_nodesInUse;
    }
    // The stamp of search `generation` on the marks of the nodes in place. Each reset moves
    // the stamps past those of every search before it, so that a reset need not visit the
    // marks: a mark at or below the base belongs to a node no search has taken since.
    int StampOf(int generation)
    {
        _highestGeneration = std::max(_highestGeneration, generation);
        return _stampBase + generation;
    }
    int StampOf(int generation) const { return _stampBase + generation; }

    std::size_t _blockSize;
    std::vector<std::unique_ptr<SolverNode[]>> _blocks;
    std::size_t _nodesInUse = 0;
    std::size_t _hashedInUse = 0;          // the blocks' nodes are handed out in order
    std::unique_ptr<SolverNode[]> _direct; // the node of each state below the block size
    // The stamp of each node in place and its cost from the start (the node's, copied): a
    // search asks this small table whether a neighbour is new and whether it got cheaper,
    // rather than wait for a node it is about to write over or to leave as it is.
    struct DirectMark {
        int stamp = 0;
        float costFromStart = kImpassable;
    };
    int _stampBase = 0;         // at most the highest int less kLastGeneration
    int _highestGeneration = 0; // since the last reset
    std::unique_ptr<DirectMark[]> _directMarks;
    std::vector<HashSlot> _hashed; // the nodes of larger states; a power of two in size
    std::size_t _hashMask;
    unsigned _hashShift;                   // 64 - log2 of the table's size
    std::vector<std::size_t> _hashedSlots; // the slots in use, to empty them on a reset
    std::size_t _neighbourCapacity;
    std::unique_ptr<NodeCost[]> _neighbours;
    std::size_t _neighbourUsed = 0;
};

} // namespace astar
