// Defaults, loss draws, melee and weather lookups of the parameter table.
#include "ParameterData.h"
#include "DataFileOpener.h"

#include "GameMath.h"
#include "Item.h"
#include "ParameterDataFile.h"
#include "WeaponNames.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Truncated toward zero and held within the range of int.
int TruncatedToInt(double value)
{
    // The clamp stands before the cast because converting a double beyond the range of int is
    // undefined; both limits are exact in a double. So 2.9 gives 2, -2.9 gives -2 and 3e9 gives
    // 2147483647.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), lowest, highest));
}

} // namespace

ParameterData::ParameterData() { SetDefaults(); }

void ParameterData::SetDefaults()
{
    // Assigning through the base class resets the plain fields alone. _nationCount and _readError
    // keep their values, which lets Reset set the count before it calls this.
    static_cast<ParameterFields&>(*this) = ParameterFields{};
    ClearWeapons();
    _meleeTable.Clear();
    _weatherEntries.Clear();
}

void ParameterData::Reset(int nationCount)
{
    _meleeTable.Clear();
    _nationCount = std::clamp(nationCount, 1, NationSlotCount);
    SetDefaults();
}

bool ParameterData::Read(std::istream& in, const std::string& sourceName, FileError& error)
{
    // Read into a fresh table so that a refused file leaves this one as it was.
    ParameterData read;
    // A fresh table has nation count 1, so the count in force must be carried over first: the file
    // reader passes it on when it parses field values.
    read.Reset(_nationCount);
    SkipByteOrderMark(in);
    if (!ParameterDataFile::Read(in, sourceName, read, error))
        return false;
    // The move that follows replaces _readError too, so a successful read leaves no earlier error
    // behind.
    read._readError = {};
    *this = std::move(read);
    return true;
}

bool ParameterData::Read(std::istream& in)
{
    FileError error;
    const bool read = Read(in, "parameter data", error);
    // Stored after a success as well, when error is empty, so that ReadError does not go on
    // reporting an older failure.
    _readError = std::move(error);
    return read;
}

bool ParameterData::Write(std::ostream& out) const { return ParameterDataFile::Write(out, *this); }

int ParameterData::FireLoss(int value, bool predict) const
{
    // The midpoint draws no random number, so a forecast does not move the generator on.
    return predict ? MidLoss(value, _fireLow, _fireHigh) : RandomLoss(value, _fireLow, _fireHigh);
}

int ParameterData::AttackLoss(int value, bool predict) const
{
    return predict ? MidLoss(value, _attackLow, _attackHigh) : RandomLoss(value, _attackLow, _attackHigh);
}

int ParameterData::DefenseLoss(int value, bool predict) const
{
    return predict ? MidLoss(value, _defenseLow, _defenseHigh) : RandomLoss(value, _defenseLow, _defenseHigh);
}

int ParameterData::RandomLoss(int value, double low, double high)
{
    const double l = low / 1000.0 * value;
    const double h = high / 1000.0 * value;
    // The added 1.0 lets the truncated draw reach h. Value 400 with low 50 and high 100 gives l =
    // 20 and h = 40; a random number of 0 gives 20, and 0.99 gives 0.99 * 21 + 20 = 40.79, thus
    // 40.
    return TruncatedToInt(RandomNumber(true) * (h - l + 1.0) + l);
}

int ParameterData::MidLoss(int value, double low, double high)
{
    const double l = low / 1000.0 * value;
    const double h = high / 1000.0 * value;
    // Half of the span that RandomLoss uses: with l = 20 and h = 40 this is 10.5 + 20, truncated
    // to 30.
    return TruncatedToInt((h - l + 1.0) * 0.5 + l);
}

const XCString& ParameterData::WeaponName(char letter) { return WeaponNameOf(letter); }

void ParameterData::MeleeResult(int attack, int defence, int modifier, int& attackerResult, int& defenderResult) const
{
    attackerResult = 0;
    defenderResult = 0;
    // Returns before the roll, so an empty table uses up no random number and both results stay 0.
    if (_meleeTable.IsEmpty())
        return;
    const int column = OddsColumn(attack, defence);
    const int roll = DieRoll(_meleeTable.DieSize(), false);
    // In 64 bits, so that no modifier can overflow before the roll is brought into range.
    const int die =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(roll) + modifier, 1, _meleeTable.DieSize()));
    // Both results come from one roll. With die size 6, a roll of 5 and modifier 3, both are read
    // at 6.
    attackerResult = _meleeTable.AttackerResult(column, die);
    defenderResult = _meleeTable.DefenderResult(column, die);
}

int ParameterData::AttackerResult(int attack, int defence, int die) const
{
    // die goes to the table as given; unlike MeleeResult, nothing here brings it into range.
    return _meleeTable.AttackerResult(OddsColumn(attack, defence), die);
}

int ParameterData::DefenderResult(int attack, int defence, int die) const
{
    return _meleeTable.DefenderResult(OddsColumn(attack, defence), die);
}

const XCString& ParameterData::OddsText(XCString& out, int attack, int defence) const
{
    // Tested first, so defence 0 gives this text even when the melee table is empty.
    if (defence == 0) {
        out = "Automatic victory";
    } else if (_meleeTable.IsEmpty()) {
        out = "";
    } else {
        // The text shows the odds of the column chosen, not the two strengths: any pair that falls
        // in a 3:1 column gives "3:1".
        const MeleeTable::Column& column = _meleeTable.ColumnAt(OddsColumn(attack, defence));
        out = (std::to_string(column.numerator) + ":" + std::to_string(column.denominator)).c_str();
    }
    return out;
}

const ParameterData::WeatherEntry* ParameterData::Entry(int n) const
{
    // Keeps 0 and negative numbers away from the list, whose numbering starts at 1.
    if (n < 1)
        return nullptr;
    const XCList<WeatherEntry>::Node* node = _weatherEntries.Item(n);
    return node ? &node->_item : nullptr;
}

const XCString& ParameterData::WeatherName(int n) const
{
    // Static because a reference to it is returned and must outlive the call.
    static const XCString none;
    const WeatherEntry* entry = Entry(n);
    return entry ? entry->name : none;
}

Date ParameterData::WeatherStart(int n) const { return EntryValue(n, &WeatherEntry::from, Date()); }

// The fallback is 100 for exactly 0; a negative number gets 0, like one beyond the list.
int ParameterData::WeatherChance(int n) const { return EntryValue(n, &WeatherEntry::chance, n == 0 ? 100 : 0); }

int ParameterData::WeatherVisibility(int n) const { return EntryValue(n, &WeatherEntry::visibility, 0); }

int ParameterData::WeatherMoveCost(int n) const { return EntryValue(n, &WeatherEntry::moveCost, 100); }

int ParameterData::WeatherArtilleryMod(int n) const { return EntryValue(n, &WeatherEntry::artilleryFire, 100); }

int ParameterData::WeatherFireMod(int n) const { return EntryValue(n, &WeatherEntry::fire, 100); }

int ParameterData::WeatherAttackMod(int n) const { return EntryValue(n, &WeatherEntry::attackModifier, 0); }

bool ParameterData::WeatherHasFlag(std::uint32_t bits, int n) const
{
    // One shared bit is enough; bits need not all be set.
    return (EntryValue(n, &WeatherEntry::flags, std::uint32_t{0}) & bits) != 0;
}

bool operator==(const ParameterData& left, const ParameterData& right)
{
    // _readError takes no part: tables with equal values are equal whatever their last reads
    // reported.
    if (static_cast<const ParameterFields&>(left) != static_cast<const ParameterFields&>(right) ||
        left._nationCount != right._nationCount || left._weapons != right._weapons ||
        left._meleeTable != right._meleeTable)
        return false;
    const XCList<ParameterData::WeatherEntry>::Node* a = left._weatherEntries.First();
    const XCList<ParameterData::WeatherEntry>::Node* b = right._weatherEntries.First();
    for (; a && b; a = a->_next, b = b->_next)
        if (!(a->_item == b->_item))
            return false;
    // Both are null only when the lists are equally long; a list that merely begins like the other
    // leaves a node over.
    return !a && !b;
}

bool operator!=(const ParameterData& left, const ParameterData& right) { return !(left == right); }
