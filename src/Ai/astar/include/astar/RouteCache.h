// The cache of solved paths: for a state and an end, the next state towards the end and the
// cost of that step, or that the end cannot be reached. An open-addressing table.
#pragma once

#include "astar/Graph.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace astar {

class RouteCache {
public:
    enum class Lookup {
        Miss,       // nothing (or nothing usable) is known of the pair
        Path,       // a path was followed through the table
        NoSolution, // the end is known to be out of reach of the start
    };

    // 4 x blockSize entries (a block size below 1 counts as 1), filled to 3/4 at most.
    explicit RouteCache(std::size_t blockSize);

    // Follows the entries from start to end, filling path (start and end included) and the
    // sum of the step costs. A chain that breaks off or runs in a circle is a miss; on a
    // miss or NoSolution the path is empty and the cost 0.
    Lookup Find(State start, State end, std::vector<State>& path, float& cost);

    // Enters every state of the path but the last, with the step from it; stepCosts[i] is the
    // cost of the step from path[i]. The whole path is entered or, without room, none of it.
    void AddPath(std::span<const State> path, std::span<const float> stepCosts);
    // Enters that end cannot be reached from start, when there is room.
    void AddNoSolution(State start, State end);
    // Enters one step; an entry for the same start and end is replaced. False without room,
    // and for start = end (never a step; the key of an empty entry).
    bool Add(State start, State end, State next, float cost);

    // Empties the table; the hit and miss counters go on counting.
    void Clear();

    std::size_t Capacity() const { return _entries.size(); }
    std::size_t Count() const { return _usedSlots.size(); }
    std::size_t MaxCount() const { return _entries.size() * 3 / 4; }
    std::uint64_t Hits() const { return _hits; }
    std::uint64_t Misses() const { return _misses; }

    // 32-bit FNV-1a over the bytes of start and then end, lowest byte first.
    static std::uint32_t Hash(State start, State end);

private:
    struct Entry {
        State start = 0;
        State end = 0;
        State next = 0;
        float cost = 0.0f; // kImpassable: no solution
    };

    static bool IsEmpty(const Entry& entry) { return entry.start == 0 && entry.end == 0; }
    std::size_t SlotOf(State start, State end) const;
    const Entry* Entered(State start, State end) const;

    std::vector<Entry> _entries;
    std::vector<std::size_t> _usedSlots;
    std::uint64_t _hits = 0;
    std::uint64_t _misses = 0;
};

} // namespace astar
