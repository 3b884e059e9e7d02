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

// The most ranges of states found from the state: it bounds the table of ranges for graphs
// of few states spread wide.
constexpr std::uint64_t kMostRanges = std::uint64_t{1} << 16;

// The first hashed state: where the ranges found from the state end, at the start of a range.
// The hashed nodes' indices follow it, with half the indices at least left for them.
State HashedFromFor(unsigned rangeBits)
{
    constexpr std::uint64_t kIndicesForStates = std::uint64_t{1} << 31;
    const std::uint64_t range = std::uint64_t{1} << rangeBits;
    return static_cast<State>(std::max(range, std::min(kMostRanges << rangeBits, kIndicesForStates)));
}

} // namespace

NodeStore::NodeStore(std::size_t blockSize, int typicalAdjacent)
    : _blockSize(std::max<std::size_t>(blockSize, 1)),
      _rangeBits(PowerOfTwoBitsFor(_blockSize)),
      _rangeMask((std::size_t{1} << _rangeBits) - 1),
      _hashedFrom(HashedFromFor(_rangeBits)),
      _direct(new SolverNode[_rangeMask + 1]),
      _directMarks(new Mark[_rangeMask + 1]),
      _ranges{Range{_direct.get(), _directMarks.get()}},
      _rangesEnd(_rangeMask + 1),
      _hashed(std::size_t{1} << BucketBitsFor(_blockSize)),
      _hashMask(_hashed.size() - 1),
      _hashBits(BucketBitsFor(_blockSize)),
      _neighbourCapacity(_blockSize * static_cast<std::size_t>(std::max(typicalAdjacent, 0))),
      _neighbours(new NodeCost[_neighbourCapacity])
{
}

NodeStore::Block NodeStore::NewBlock() const
{
    return {std::make_unique<SolverNode[]>(_rangeMask + 1), std::make_unique<Mark[]>(_rangeMask + 1)};
}

void NodeStore::AddRangesUpTo(std::size_t index)
{
    if (index < _rangesEnd)
        return;
    if (!_untaken.marks)
        _untaken = NewBlock();
    _ranges.resize((index >> _rangeBits) + 1, RangeOf(_untaken));
    _rangesEnd = _ranges.size() << _rangeBits;
}

void NodeStore::TakeBlock(std::size_t range)
{
    if (_spareBlocks.empty()) {
        _taken.push_back(NewBlock());
    } else {
        _taken.push_back(std::move(_spareBlocks.back()));
        _spareBlocks.pop_back();
    }
    _taken.back().range = range;
    _ranges[range] = RangeOf(_taken.back());
}

std::size_t NodeStore::GrowHashTable(State state)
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
    return HashSlotOf(state);
}

void NodeStore::Reset()
{
    // Emptying only what holds nodes keeps a reset as cheap as the search before it; the
    // marks are emptied all at once only when the stamps run out.
    if (_highestGeneration > std::numeric_limits<int>::max() - kLastGeneration - _stampBase) {
        ClearMarks();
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
    // The block kept stays where it was (the first of the hashed states' blocks is taken
    // first again); a block taken again may serve another range.
    while (_taken.size() > 1) {
        _ranges[_taken.back().range] = RangeOf(_untaken);
        _spareBlocks.push_back(std::move(_taken.back()));
        _taken.pop_back();
    }
}

void NodeStore::ClearMarks()
{
    std::fill_n(_directMarks.get(), _rangeMask + 1, Mark{});
    for (std::vector<Block>* blocks : {&_taken, &_spareBlocks}) {
        for (Block& block : *blocks)
            std::fill_n(block.marks.get(), _rangeMask + 1, Mark{});
    }
}

} // namespace astar
