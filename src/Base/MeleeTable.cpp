// Odds columns and result lookups of the melee table.
#include "MeleeTable.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// Stores a checked table and turns strengths and a die value into melee results. Set accepts a
// table as a whole or not at all, which lets the lookups index the rows after clamping alone. A
// caller gets a column from OddsColumn and passes it with the die to AttackerResult or
// DefenderResult, which answer 0 while the table is empty.
void MeleeTable::Clear()
{
    _dieSize = 0;
    _columns.clear();
}

bool MeleeTable::Set(int dieSize, std::vector<Column> columns)
{
    const auto fits = [dieSize](const Column& column) {
        const auto size = static_cast<std::size_t>(dieSize);
        return column.numerator >= 1 && column.denominator >= 1 && column.defenderResults.size() == size &&
               column.attackerResults.size() == size;
    };
    // The die size is tested first, since fits casts it to an unsigned size.
    if (dieSize < 1 || columns.empty() || !std::all_of(columns.begin(), columns.end(), fits))
        return false;
    _dieSize = dieSize;
    _columns = std::move(columns);
    return true;
}

int MeleeTable::OddsColumn(int attack, int defence) const
{
    int passed = 0;
    // Stops at the first ratio not reached, so columns must rise. With 1:2, 1:1 and 2:1, 300
    // against 200 passes the first two, fails 300 < 400 and gives column 1.
    for (int index = 0; index < ColumnCount(); ++index) {
        const Column& column = _columns[index];
        // In 64 bits: strengths times ratios may pass the range of int.
        if (std::int64_t{attack} * column.denominator < std::int64_t{defence} * column.numerator)
            break;
        passed = index;
    }
    return passed;
}

// Needs a die size of at least 1, so callers test IsEmpty first. On a die of 6, a value of 0 gives
// index 0 and 9 gives index 5.
int MeleeTable::ResultIndex(int die) const { return std::clamp(die, 1, _dieSize) - 1; }

const MeleeTable::Column& MeleeTable::ClampedColumn(int column) const
{
    return _columns[std::clamp(column, 0, ColumnCount() - 1)];
}

int MeleeTable::AttackerResult(int column, int die) const
{
    if (IsEmpty())
        return 0;
    return ClampedColumn(column).attackerResults[ResultIndex(die)];
}

int MeleeTable::DefenderResult(int column, int die) const
{
    if (IsEmpty())
        return 0;
    return ClampedColumn(column).defenderResults[ResultIndex(die)];
}
