// The kept step costs of path searches.
#include "StepCostMemo.h"

#include <algorithm>
#include <iterator>

// Keeps priced step costs in one table per class of movers, all valid for a single basis and
// parameter set. Open finds or makes the table and points _entries into it for reads and writes
// until it is closed. A changed basis or parameter set drops every table.
void StepCostMemo::Open(const Basis& basis, const ParameterFields& parameters, const Movers& movers,
                        std::size_t entries)
{
    const bool sameParameters = _parameters && *_parameters == parameters;
    if (!sameParameters || !(basis == _basis)) {
        _tables.clear();
        _basis = basis;
        if (!sameParameters)
            _parameters = parameters;
    }
    auto table = std::find_if(_tables.begin(), _tables.end(), [&](const auto& kept) { return kept.first == movers; });
    if (table == _tables.end()) {
        if (_tables.size() >= MaxTables)
            _tables.clear();
        _tables.emplace_back(movers, std::vector<Entry16>());
        table = std::prev(_tables.end());
    }
    // A table just made has size 0, so it too is filled with Unknown here.
    if (table->second.size() != entries)
        table->second.assign(entries, Unknown);
    _movers = movers;
    _entries = table->second.data();
}

void StepCostMemo::ForgetEntry(std::size_t index)
{
    for (auto& [movers, entries] : _tables)
        if (index < entries.size())
            entries[index] = Unknown;
}

StepCostMemo::Entry16 StepCostMemo::Pack(int withRoads, int withoutRoads)
{
    constexpr int Largest = 0xFE;
    // 0xFF is refused in either byte, so a kept pair never reads as Unknown; 3 and 5 pack to
    // 0x0503.
    if (withRoads < 0 || withoutRoads < 0 || withRoads > Largest || withoutRoads > Largest)
        return Unknown;
    return static_cast<Entry16>(withRoads | (withoutRoads << 8));
}

void StepCostMemo::Forget() noexcept
{
    _tables.clear();
    _parameters.reset();
    _basis = Basis();
    _movers = Movers();
    _entries = nullptr;
}
