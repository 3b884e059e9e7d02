// The melee result table: odds columns in rising order, each with its ratio and the
// defender's and attacker's results for every value of the die.
#pragma once

#include <vector>

class MeleeTable {
public:
    struct Column {
        int numerator = 1;                // the odds numerator, 1 or more
        int denominator = 1;              // the odds denominator, 1 or more
        std::vector<int> defenderResults; // by die value 1 to the die size
        std::vector<int> attackerResults; // by die value 1 to the die size

        bool operator==(const Column& other) const = default;
    };

    // An empty table: no columns, die size 0.
    MeleeTable() = default;

    void Clear();
    // Takes the die size and the columns when the die size and every ratio term are 1 or
    // more, there is a column and each row holds dieSize results; else false, unchanged.
    bool Set(int dieSize, std::vector<Column> columns);

    // No columns or no die: no lookup may index it.
    bool IsEmpty() const { return _columns.empty() || _dieSize <= 0; }
    int ColumnCount() const { return static_cast<int>(_columns.size()); }
    int DieSize() const { return _dieSize; }
    const Column& ColumnAt(int index) const { return _columns[index]; }

    // The last column of the unbroken run of columns from the first whose odds the attack
    // reaches (attack x denominator >= defence x numerator); 0 when the first fails or
    // the table is empty.
    int OddsColumn(int attack, int defence) const;
    // The result at a die value of a column; the die value is brought into 1 to the die
    // size and the column into the table. 0 for an empty table.
    int AttackerResult(int column, int die) const;
    int DefenderResult(int column, int die) const;

    bool operator==(const MeleeTable& other) const = default;

private:
    int ResultIndex(int die) const;
    const Column& ClampedColumn(int column) const;

    int _dieSize = 0;
    std::vector<Column> _columns;
};
