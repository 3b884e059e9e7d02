// The cache of solved paths.
#include "astar/RouteCache.h"

#include <algorithm>

namespace astar {

// Remembers solved paths as single steps in an open-addressed hash table keyed by current state
// and end. AddPath stores one entry per step, and Find chains them through their next states until
// the end is reached. Each state along a stored path therefore answers for its own remainder too.
// An impassable cost marks a pair known to have no solution.
RouteCache::RouteCache(std::size_t blockSize) : _entries(4 * std::max<std::size_t>(blockSize, 1)) {}

// This is the FNV-1a hash over the bytes of both states, taken low byte first whatever the
// machine's byte order.
std::uint32_t RouteCache::Hash(State start, State end)
{
    std::uint32_t hash = 2166136261u;
    for (State word : {start, end}) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xffu;
            hash *= 16777619u;
        }
    }
    return hash;
}

// The slot that holds the pair, or the empty slot where it would go. The table is never more
// than 3/4 full, so the probe always ends.
std::size_t RouteCache::SlotOf(State start, State end) const
{
    std::size_t slot = Hash(start, end) % _entries.size();
    while (!IsEmpty(_entries[slot]) && (_entries[slot].start != start || _entries[slot].end != end))
        slot = (slot + 1) % _entries.size();
    return slot;
}

const RouteCache::Entry* RouteCache::Entered(State start, State end) const
{
    const Entry& entry = _entries[SlotOf(start, end)];
    return IsEmpty(entry) ? nullptr : &entry;
}

RouteCache::Lookup RouteCache::Find(State start, State end, std::vector<State>& path, float& cost)
{
    path.clear();
    cost = 0.0f;
    const Entry* entry = start == end ? nullptr : Entered(start, end);
    if (entry && entry->cost == kImpassable) {
        ++_hits;
        return Lookup::NoSolution;
    }
    // A chain without a circle visits each entry once at most.
    for (std::size_t steps = 0; entry && entry->cost != kImpassable && steps < Count(); ++steps) {
        path.push_back(entry->start);
        cost += entry->cost;
        if (entry->next == end) {
            path.push_back(end);
            ++_hits;
            return Lookup::Path;
        }
        entry = Entered(entry->next, end);
    }
    path.clear();
    cost = 0.0f;
    ++_misses;
    return Lookup::Miss;
}

// A pair already present is overwritten even when the table is full; only a new pair needs room.
bool RouteCache::Add(State start, State end, State next, float cost)
{
    if (start == end)
        return false;
    const std::size_t slot = SlotOf(start, end);
    if (IsEmpty(_entries[slot])) {
        if (Count() >= MaxCount())
            return false;
        _usedSlots.push_back(slot);
    }
    _entries[slot] = Entry{start, end, next, cost};
    return true;
}

void RouteCache::AddPath(std::span<const State> path, std::span<const float> stepCosts)
{
    if (path.size() < 2 || stepCosts.size() + 1 < path.size())
        return;
    const State end = path.back();
    std::size_t newPairs = 0;
    // New pairs are counted beforehand so that a path without enough room is left out whole, not
    // stored as a broken chain.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        newPairs += Entered(path[i], end) ? 0 : 1;
    if (Count() + newPairs > MaxCount())
        return;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        Add(path[i], end, path[i + 1], stepCosts[i]);
}

void RouteCache::AddNoSolution(State start, State end) { Add(start, end, 0, kImpassable); }

void RouteCache::Clear()
{
    for (std::size_t slot : _usedSlots)
        _entries[slot] = Entry{};
    _usedSlots.clear();
}

} // namespace astar
