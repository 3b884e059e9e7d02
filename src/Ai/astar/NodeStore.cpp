// The pool of search nodes, its tables and its neighbour cache.
#include "astar/NodeStore.h"

#include <algorithm>
#include <limits>

namespace astar {

namespace {

// k for the smallest power of two 2^k >= size.
unsigned PowerOfTwoBitsFor(std::size_t size)
{
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < size)
        ++bits;
    return bits;
}

// k for 2^k buckets: the smallest number from 4 up with 2^k >= blockSize; 3 for the smallest stores.
unsigned BucketBitsFor(std::size_t blockSize) { return blockSize < 9 ? 3 : std::max(4u, PowerOfTwoBitsFor(blockSize)); }

} // namespace

NodeStore::NodeStore(std::size_t blockSize, int typicalAdjacent)
    : _blockSize(std::max<std::size_t>(blockSize, 1)),
      _hashedBlockBits(PowerOfTwoBitsFor(_blockSize)),
      _hashedBlockSize(std::size_t{1} << _hashedBlockBits),
      _direct(new SolverNode[_blockSize]),
      _directMarks(new Mark[_blockSize]),
      _hashed(std::size_t{1} << BucketBitsFor(_blockSize)),
      _hashMask(_hashed.size() - 1),
      _hashBits(BucketBitsFor(_blockSize)),
      _neighbourCapacity(_blockSize * static_cast<std::size_t>(std::max(typicalAdjacent, 0))),
      _neighbours(new NodeCost[_neighbourCapacity])
{
}

std::size_t NodeStore::MakeRoom(State state, std::size_t slot)
{
    if ((_hashedInUse + 1) * 2 > _hashed.size()) {
        GrowHashTable();
        slot = HashSlotOf(state);
    }
    if ((_hashedInUse & (_hashedBlockSize - 1)) == 0 && (_hashedInUse >> _hashedBlockBits) == _blocks.size()) {
        if (_spareBlocks.empty()) {
            _blocks.push_back(
                {std::make_unique<SolverNode[]>(_hashedBlockSize), std::make_unique<Mark[]>(_hashedBlockSize)});
        } else {
            _blocks.push_back(std::move(_spareBlocks.back()));
            _spareBlocks.pop_back();
        }
    }
    return slot;
}

void NodeStore::GrowHashTable()
{
    std::vector<HashSlot> taken;
    taken.reserve(_hashedSlots.size());
    for (std::size_t slot : _hashedSlots)
        taken.push_back(_hashed[slot]);
    _hashed.assign(_hashed.size() * 2, HashSlot{});
    _hashMask = _hashed.size() - 1;
    ++_hashBits;
    _hashedSlots.clear();
    for (const HashSlot& entry : taken) {
        const std::size_t slot = HashSlotOf(entry.state);
        _hashed[slot] = entry;
        _hashedSlots.push_back(slot);
    }
}

void NodeStore::Reset()
{
    // Emptying only what holds nodes keeps a reset as cheap as the search before it; the
    // marks of the nodes in place are emptied all at once only when the stamps run out.
    if (_highestGeneration > std::numeric_limits<int>::max() - kLastGeneration - _stampBase) {
        std::fill_n(_directMarks.get(), _blockSize, Mark{});
        _stampBase = 0;
    } else {
        _stampBase += _highestGeneration;
    }
    _highestGeneration = 0;
    for (std::size_t slot : _hashedSlots)
        _hashed[slot] = HashSlot{};
    _hashedSlots.clear();
    _nodesInUse = 0;
    _hashedInUse = 0;
    _neighbourUsed = 0;
    while (_blocks.size() > 1) {
        _spareBlocks.push_back(std::move(_blocks.back()));
        _blocks.pop_back();
    }
}

} // namespace astar
