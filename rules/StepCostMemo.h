// The bare step costs that a path search has priced, kept by the movers' class so that the
// next search over the same map reads them back instead of pricing them again. An entry
// holds a step's cost with the road rates and without: whether the movers may take the road
// rates is all of a bare cost that depends on the units, and it is asked afresh each time.
#pragma once

#include "EditStamp.h"
#include "ParameterFields.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class StepCostMemo {
public:
    // What the costs depend on beyond the step and the movers: the map, its bridges and
    // works (by their edit marks), the season and the weather's movement cost.
    struct Basis {
        int width = 0;
        int height = 0;
        int season = 0;
        int weatherPercent = 0;
        EditStamp::Mark hexes;
        EditStamp::Mark bridges;
        EditStamp::Mark breastworks;
        EditStamp::Mark fortifications;

        friend bool operator==(const Basis&, const Basis&) = default;
    };
    // The fields of a step profile that a bare cost reads; nonLeaders is 0, 1, or 2 for more.
    struct Movers {
        int boatCost = 0;
        int weight = 0;
        bool cavalryLike = false;
        bool artillery = false;
        int nonLeaders = 0;
        bool column = false;
        bool wagons = false;
        bool charging = false;
        int facing = 0;

        friend bool operator==(const Movers&, const Movers&) = default;
    };

    // An entry holds both costs in a byte each: the tables of a large map stay in the cache.
    using Entry16 = std::uint16_t;
    static constexpr Entry16 Unknown = 0xFFFF;

    StepCostMemo() = default;
    // A copy or a move starts empty and closed, and so does the memo assigned to: the costs
    // are kept in the memory of one engine, for its map.
    StepCostMemo(const StepCostMemo&) noexcept {}
    StepCostMemo(StepCostMemo&&) noexcept {}
    StepCostMemo& operator=(const StepCostMemo&) noexcept
    {
        Forget();
        return *this;
    }
    StepCostMemo& operator=(StepCostMemo&&) noexcept
    {
        Forget();
        return *this;
    }
    ~StepCostMemo() = default;

    // Makes the movers' table of the given number of entries the current one. The costs
    // kept so far are dropped first when they were kept for another basis or other tables.
    void Open(const Basis& basis, const ParameterFields& parameters, const Movers& movers, std::size_t entries);
    void Close() { _entries = nullptr; }
    // The basis the kept costs were priced on.
    const Basis& KeptBasis() const { return _basis; }
    // Takes basis as the one the kept costs were priced on, for an owner that found every
    // change since the kept basis to leave the costs as they were.
    void Remark(const Basis& basis) { _basis = basis; }
    // Makes the entry at index Unknown in every kept table, for an owner that found the
    // costs of that step alone changed.
    void ForgetEntry(std::size_t index);
    bool IsOpen() const { return _entries != nullptr; }
    const Movers& OpenMovers() const { return _movers; }
    // The current table's entry; Unknown until a cost is kept in it.
    Entry16& Entry(std::size_t index) { return _entries[index]; }

    // The entry of both costs; Unknown when one of them cannot be kept.
    static Entry16 Pack(int withRoads, int withoutRoads);
    static int WithRoads(Entry16 entry) { return entry & 0xFF; }
    static int WithoutRoads(Entry16 entry) { return entry >> 8; }

private:
    void Forget() noexcept;

    // The tables of so many classes at most are kept; one more drops them all.
    static constexpr std::size_t MaxTables = 16;

    Basis _basis;
    std::optional<ParameterFields> _parameters;
    std::vector<std::pair<Movers, std::vector<Entry16>>> _tables;
    Movers _movers;
    Entry16* _entries = nullptr;
};
