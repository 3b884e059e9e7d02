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

// The most ranges of states past the first block that are found by state: it bounds the
// table of them for graphs of few states spread over a wide range.
constexpr std::uint64_t kMostChunks = std::uint64_t{1} << 16;

// The first state past those found by state. The hashed nodes' indices follow it, so that
// half the indices at least are left for them.
State HashedFromFor(std::size_t blockSize, unsigned chunkBits)
{
    constexpr std::uint64_t kIndicesForStates = std::uint64_t{1} << 31;
    const std::uint64_t reach = std::uint64_t{blockSize} + (kMostChunks << chunkBits);
    return static_cast<State>(std::max<std::uint64_t>(blockSize, std::min(reach, kIndicesForStates)));
}

// k for 2^k buckets: the smallest number from 4 up with 2^k >= blockSize; 3 for the smallest stores.
unsigned BucketBitsFor(std::size_t blockSize) { return blockSize < 9 ? 3 : std::max(4u, PowerOfTwoBitsFor(blockSize)); }

} // namespace

NodeStore::NodeStore(std::size_t blockSize, int typicalAdjacent)
    : _blockSize(std::max<std::size_t>(blockSize, 1)),
      _hashedBlockBits(PowerOfTwoBitsFor(_blockSize)),
      _hashedBlockSize(std::size_t{1} << _hashedBlockBits),
      _hashedFrom(HashedFromFor(_blockSize, _hashedBlockBits)),
      _chunkedEnd(_blockSize),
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
    if ((_hashedInUse & (_hashedBlockSize - 1)) == 0 && (_hashedInUse >> _hashedBlockBits) == _blocks.size())
        _blocks.push_back(TakeBlock());
    return slot;
}

NodeStore::Block NodeStore::TakeBlock()
{
    if (_spareBlocks.empty())
        return {std::make_unique<SolverNode[]>(_hashedBlockSize), std::make_unique<Mark[]>(_hashedBlockSize)};
    Block block = std::move(_spareBlocks.back());
    _spareBlocks.pop_back();
    return block;
}

void NodeStore::AddRangesUpTo(State state)
{
    if (!_unreached.marks)
        _unreached = {std::make_unique<SolverNode[]>(_hashedBlockSize), std::make_unique<Mark[]>(_hashedBlockSize)};
    _chunks.resize(ChunkOf(state) + 1, Chunk{_unreached.nodes.get(), _unreached.marks.get()});
    _chunkedEnd = std::min<std::size_t>(_blockSize + (_chunks.size() << _hashedBlockBits), _hashedFrom);
}

void NodeStore::TakeChunk(std::size_t chunk)
{
    _chunkBlocks.push_back(TakeBlock());
    _chunked.push_back(chunk);
    _chunks[chunk] = {_chunkBlocks.back().nodes.get(), _chunkBlocks.back().marks.get()};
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
    // A block a reset keeps stays where it was; a block taken again may serve another range.
    const bool keepChunk = !_chunkBlocks.empty();
    while (_chunkBlocks.size() > (keepChunk ? 1 : 0)) {
        _chunks[_chunked.back()] = Chunk{_unreached.nodes.get(), _unreached.marks.get()};
        _chunked.pop_back();
        _spareBlocks.push_back(std::move(_chunkBlocks.back()));
        _chunkBlocks.pop_back();
    }
    while (_blocks.size() > (keepChunk ? 0 : 1)) {
        _spareBlocks.push_back(std::move(_blocks.back()));
        _blocks.pop_back();
    }
}

void NodeStore::ClearMarks()
{
    std::fill_n(_directMarks.get(), _blockSize, Mark{});
    for (std::vector<Block>* blocks : {&_chunkBlocks, &_blocks, &_spareBlocks}) {
        for (Block& block : *blocks)
            std::fill_n(block.marks.get(), _hashedBlockSize, Mark{});
    }
}

} // namespace astar
