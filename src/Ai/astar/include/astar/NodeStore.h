// The pool of search nodes: a node in place for each state below the block size, further
// blocks of nodes for the larger states found from the state itself (a grid's neighbours lie
// near each other in memory, and finding a node takes no hashing), an open-addressing hash
// table for states beyond what those blocks reach, and the cache of each node's neighbours.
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
        const NodeIndex index = IndexOf(state);
        if (!InSearch(generation, index))
            Enter(generation, index, cost, estimate, parent);
        return index;
    }

    // The node at index; it stays where it is until the next reset.
    SolverNode& Node(NodeIndex index) const
    {
        return index < _blockSize ? _direct[index] : _ranges[index >> _rangeBits].nodes[index & _rangeMask];
    }

    // The index of the node of state: the state itself below the first hashed state. A hashed
    // state without a node gets one; no node is touched but a new hashed one's state (Enter
    // takes a node up when the search first reaches it, with a block for it if need be).
    NodeIndex IndexOf(State state)
    {
        if (state < _hashedFrom) {
            if (state >= _rangesEnd)
                AddRangesUpTo(state);
            return state;
        }
        const std::size_t slot = HashSlotOf(state);
        const NodeIndex index = _hashed[slot].node;
        return index != kNoNode ? index : AddHashed(state, slot);
    }

    // The state of the node at index.
    State StateOf(NodeIndex index) const { return index < _hashedFrom ? index : Node(index).state; }

    // Whether the node at index is part of search `generation`.
    bool InSearch(int generation, NodeIndex index) const { return MarkOf(index).stamp == StampOf(generation); }

    // The cost from the start of the node at index, read without the node.
    float CostFromStart(NodeIndex index) const { return MarkOf(index).costFromStart; }
    // Lowers the cost from the start of the node at index, a node of this search.
    void SetCostFromStart(NodeIndex index, SolverNode& node, float cost)
    {
        node.costFromStart = cost;
        MarkOf(index).costFromStart = cost;
    }

    // Makes the node at index part of search `generation` with the given values.
    SolverNode& Enter(int generation, NodeIndex index, float cost, float estimate, NodeIndex parent)
    {
        if (index < _blockSize)
            return EnterAt(_direct[index], _directMarks[index], index, generation, cost, estimate, parent);
        TakeBlockFor(index);
        const Range& range = _ranges[index >> _rangeBits];
        return EnterAt(range.nodes[index & _rangeMask], range.marks[index & _rangeMask], StateOf(index), generation,
                       cost, estimate, parent);
    }

    // Starts loading what GetOrCreate will read for state, so that the lookups of a node's
    // neighbours wait on memory together rather than one after another.
    void Prefetch(State state) const
    {
        if (state >= _hashedFrom) {
            __builtin_prefetch(&_hashed[HomeSlotOf(state)]);
        } else if (state < _rangesEnd) {
            PrefetchNode(state);
        }
    }
    // What a search reads of the node at index and may write.
    void PrefetchNode(NodeIndex index) const
    {
        __builtin_prefetch(&MarkOf(index));
        __builtin_prefetch(&Node(index), 1);
    }

    // Writes the node of each state (as IndexOf answers it) with the cost of the step to it,
    // and starts loading what a search reads of each.
    void ToNodes(std::span<const StateCost> steps, NodeCost* out)
    {
        // Below the first hashed state a state is its node's index: the answer is copied as it
        // is. (The members are read once: the copies could otherwise overwrite them.)
        const std::size_t blockSize = _blockSize;
        const State hashedFrom = _hashedFrom;
        const Mark* const marks = _directMarks.get();
        const SolverNode* const direct = _direct.get();
        std::size_t i = 0;
        for (; i < steps.size() && steps[i].state < hashedFrom; ++i) {
            const State state = steps[i].state;
            if (state < blockSize) {
                __builtin_prefetch(&marks[state]);
                __builtin_prefetch(&direct[state], 1);
            } else {
                if (state >= _rangesEnd)
                    AddRangesUpTo(state);
                PrefetchNode(state);
            }
            out[i] = NodeCost{state, steps[i].cost};
        }
        if (i == steps.size())
            return;
        // The lookups of the hashed states wait on memory together, and then the marks and
        // nodes they find.
        for (const StateCost& step : steps.subspan(i))
            Prefetch(step.state);
        for (std::size_t j = i; j < steps.size(); ++j) {
            out[j] = NodeCost{IndexOf(steps[j].state), steps[j].cost};
            PrefetchNode(out[j].node);
        }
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
        for (const NodeCost& step : cached)
            PrefetchNode(step.node);
        return cached;
    }

    // Forgets every node and every cached neighbour; only the first block of the larger
    // states' nodes stays allocated.
    void Reset();

    std::size_t BlockSize() const { return _blockSize; }
    // The slots of the hash table of the states from the first hashed state up (it doubles
    // when half full).
    std::size_t BucketCount() const { return _hashed.size(); }
    // The first state whose node is found by its hash: the blocks found by state reach that far.
    State HashedFrom() const { return _hashedFrom; }
    // The blocks of the nodes of states from the block size up, each of the smallest power of
    // two of nodes from the block size up.
    std::size_t BlockCount() const { return _taken.size(); }
    std::size_t NodesInUse() const { return _nodesInUse; }
    std::size_t NeighbourCacheCapacity() const { return _neighbourCapacity; }
    std::size_t NeighbourCacheUsed() const { return _neighbourUsed; }

private:
    // The stamp of each node and its cost from the start (the node's, copied): a search asks
    // this small table whether a neighbour is new and whether it got cheaper, rather than
    // wait for a node it is about to write over or to leave as it is.
    struct Mark {
        int stamp = 0;
        float costFromStart = kImpassable;
    };
    // A block of nodes past the first, with their marks, and the range of indices it serves.
    struct Block {
        std::unique_ptr<SolverNode[]> nodes;
        std::unique_ptr<Mark[]> marks;
        std::size_t range = 0;
    };
    // Where the nodes of one range of indices (a power of two of them, from the block size
    // up) are. A range that no search has taken a node of yet shows a block of nodes in no
    // search, shared by all such ranges and never written: a search asks the marks of many
    // neighbours that it does not take.
    struct Range {
        SolverNode* nodes = nullptr;
        Mark* marks = nullptr;
    };
    // A slot of the hash table of the hashed states: the state beside its node, so that a
    // lookup compares states without reading nodes.
    struct HashSlot {
        State state = 0;
        NodeIndex node = kNoNode;
    };

    Block NewBlock() const;
    static Range RangeOf(const Block& block) { return {block.nodes.get(), block.marks.get()}; }

    Mark& MarkOf(NodeIndex index) const
    {
        return index < _blockSize ? _directMarks[index] : _ranges[index >> _rangeBits].marks[index & _rangeMask];
    }
    // The ranges up to that of index, those not there yet shown as untaken.
    void AddRangesUpTo(std::size_t index);
    // A block for the range of index unless it has one.
    void TakeBlockFor(NodeIndex index)
    {
        if (_ranges[index >> _rangeBits].marks == _untaken.marks.get())
            TakeBlock(index >> _rangeBits);
    }
    void TakeBlock(std::size_t range);

    // The state with its bits above the table's folded onto those below: the states of a
    // range smaller than the table keep their own slots, in their order, so that a search's
    // neighbours mostly find theirs in the cache lines of the slots near them.
    std::size_t HomeSlotOf(State state) const
    {
        const std::uint64_t wide = state;
        return static_cast<std::size_t>((wide ^ (wide >> _hashBits)) & _hashMask);
    }
    // The slot of the hash table that holds the node of state, or the empty slot where it goes.
    std::size_t HashSlotOf(State state) const
    {
        std::size_t slot = HomeSlotOf(state);
        while (_hashed[slot].node != kNoNode && _hashed[slot].state != state)
            slot = (slot + 1) & _hashMask;
        return slot;
    }
    // A node for a hashed state at the empty slot of the hash table where it goes. The hashed
    // nodes take the indices from the first hashed state up, in order.
    NodeIndex AddHashed(State state, std::size_t slot)
    {
        if ((_hashedInUse + 1) * 2 > _hashed.size())
            slot = GrowHashTable(state);
        const auto index = static_cast<NodeIndex>(_hashedFrom + _hashedInUse++);
        AddRangesUpTo(index);
        TakeBlockFor(index);
        // The state is all a node not yet taken up answers (StateOf); Enter writes the rest.
        Node(index).state = state;
        _hashedSlots.push_back(slot);
        _hashed[slot] = {state, index};
        return index;
    }
    // Doubles the hash table; answers the slot of state.
    std::size_t GrowHashTable(State state);
    SolverNode& EnterAt(SolverNode& node, Mark& mark, State state, int generation, float cost, float estimate,
                        NodeIndex parent)
    {
        if (mark.stamp <= _stampBase)
            TakeUp(node, state);
        mark = {StampOf(generation), cost};
        node.Begin(generation, cost, estimate, parent);
        return node;
    }
    // The node forgets what it kept of earlier searches; Begin, which always follows, writes
    // the rest.
    void TakeUp(SolverNode& node, State state)
    {
        node.state = state;
        node.neighbourIndex = -1;
        node.neighbourCount = -1;
        ++_nodesInUse;
    }
    // The stamp of search `generation` on the marks of the nodes.
    int StampOf(int generation)
    {
        _highestGeneration = std::max(_highestGeneration, generation);
        return _stampBase + generation;
    }
    int StampOf(int generation) const { return _stampBase + generation; }
    // Every mark as new, in the first block and every block a reset keeps.
    void ClearMarks();

    std::size_t _blockSize;
    unsigned _rangeBits; // log2 of the nodes in a block past the first
    std::size_t _rangeMask;
    // The indices below are states; from it up, the hashed states' nodes in the order taken.
    State _hashedFrom;
    std::unique_ptr<SolverNode[]> _direct; // the node of each state below the block size
    std::unique_ptr<Mark[]> _directMarks;
    // By index >> _rangeBits; the first range's indices below the block size are in place and
    // the rest of it is the first block's tail.
    std::vector<Range> _ranges;
    std::size_t _rangesEnd; // the first index without a range
    Block _untaken;         // what the ranges without a block show
    std::vector<Block> _taken;
    // Blocks a reset gave up, taken again before new ones.
    std::vector<Block> _spareBlocks;
    std::size_t _nodesInUse = 0;
    std::size_t _hashedInUse = 0;
    // Each reset moves the stamps past those of every search before it, so that a reset need
    // not visit the marks: a mark at or below the base belongs to a node no search has taken
    // since.
    int _stampBase = 0;            // at most the highest int less kLastGeneration
    int _highestGeneration = 0;    // since the last reset
    std::vector<HashSlot> _hashed; // the nodes of hashed states; a power of two in size
    std::size_t _hashMask;
    unsigned _hashBits;                    // log2 of the table's size
    std::vector<std::size_t> _hashedSlots; // the slots in use, to empty them on a reset
    std::size_t _neighbourCapacity;
    std::unique_ptr<NodeCost[]> _neighbours;
    std::size_t _neighbourUsed = 0;
};

} // namespace astar
