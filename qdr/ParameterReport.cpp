// The parameter data report's text.
#include "ParameterReport.h"

#include "OrderOfBattle.h"
#include "ParameterData.h"
#include "Sides.h"
#include "Terrain.h"

#include <cstdio>
#include <sstream>

namespace {

// Turns the parameter table into text by appending one section after another to a single string
// stream. ParameterReportText makes a Report for each call, and its Text method runs the section
// methods in the order in which they appear in the output. Sections normally close with an empty
// line, so each can begin directly with its title. Names of nations come from the order of battle,
// values from the parameter data, and nothing is changed in either.
constexpr const char* End = "\r\n";

// What the 23 cost and modifier items of a terrain or hexside are called.
const char* ItemName(int j)
{
    // Terrains and hexsides share one run of numbers: those below TerrainTypeCount are terrains,
    // and the rest count hexside layers from 0 again.
    return j < TerrainTypeCount ? TerrainName(static_cast<TerrainType>(j))
                                : HexsideLayerName(static_cast<HexsideLayer>(j - TerrainTypeCount));
}

// The separator before item j of a list of four to a line.
const char* Before(int j) { return j % 4 == 0 ? End : "\t"; }

// Meant for a single use: the stream is never emptied, so a second call of Text would append the
// report to the first one.
class Report {
public:
    Report(const ParameterData& p, const OrderOfBattle& oob) : _p(p), _oob(oob), _nations(oob.SlotCount()) {}

    std::string Text(bool otherSideHasFog)
    {
        General();
        Time();
        Stacking();
        ExtendedLine();
        CommandDistances();
        Fatigue();
        Movement();
        LineDisorder();
        Fortifications();
        MovementCosts();
        Facing();
        AmmoLoss();
        FireModifiers();
        TerrainCombat();
        LeaderLosses();
        Heights();
        // The value is printed as a divisor here: a stored 3 reads "1/3".
        PerNation("Column Fire Modifier", ": 1/", _p._columnFire);
        PerNation("Artillery Resupply Values", ": ", _p._artilleryResupply);
        ArtilleryCombat();
        Casualties();
        Weapons();
        Weather(otherSideHasFog);
        return _out.str();
    }

private:
    const char* Nation(int slot) const { return _oob.NationName(slot); }

    void General()
    {
        _out << "General Data" << End << "    Title: " << _p._title.Text() << End
             << "    First Side: " << SideName(_p._firstSide) << End
             << "    Bridge Damage Value: " << _p._bridgeDamageValue << "\t"
             << "    Cavalry Charge Factor: " << _p._cavalryChargeFactor << "\t"
             << "    Cavalry Charge Multiple: " << _p._cavalryChargeMultiple << End << End;
    }

    // The minute is padded to two digits but the hour is not, so 6 and 5 give "6:05".
    static std::string Clock(int hour, int minute)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%d:%02d", hour, minute);
        return text;
    }

    void Time()
    {
        // Dusk is printed as the stored hour less the hours of twilight: a stored 20:30 with 1
        // hour of twilight reads 19:30. Dawn is printed as stored.
        _out << "Time Parameters" << End << "    Dawn: " << Clock(_p._dawnHour, _p._dawnMinute) << "\t"
             << "    Dusk: " << Clock(_p._duskHour - _p._twilightHours, _p._duskMinute) << End
             << "    Day Turn: " << _p._dayTurnMinutes << " minutes\t"
             << "    Night Turn: " << _p._nightTurnMinutes << " minutes" << End
             << "    Hours of Twilight: " << _p._twilightHours << "\t"
             << "    Twilight Visibility: " << _p._twilightVisibility << " hexes" << End << End;
    }

    // A quotient of the stacking section; "Undefined" for a divisor of 0.
    static std::string Quotient(int a, int b) { return b == 0 ? "Undefined" : std::to_string(a / b); }

    void Stacking()
    {
        // The artillery and cavalry limits are the general limits divided by their own divisors in
        // whole numbers: 1000 men with a divisor of 3 gives 333. The skirmisher limit is a fixed
        // eighth of the stacking limit, so 1000 gives 125.
        _out << "Stacking Parameters" << End << "    Max Stacking: " << _p._maxStacking << " men\t"
             << "    Max Counters: " << _p._maxCounters << "\t"
             << "    Strength Point: " << _p._strengthPoint << " men" << End << "    Art Max Stacking:\t"
             << "    Guns: " << Quotient(_p._maxStacking, _p._artilleryStackingDivisor) << "\t"
             << "    Counters: " << Quotient(_p._maxCounters, _p._artilleryCounterDivisor) << End
             << "    Cav Max Stacking:\t"
             << "    Men: " << Quotient(_p._maxStacking, _p._cavalryStackingDivisor) << "\t"
             << "    Counters: " << Quotient(_p._maxCounters, _p._cavalryCounterDivisor) << End
             << "    Skirmisher Fraction: 1/" << _p._skirmisherFraction << "\t"
             << "    Squadron Fraction: 1/" << _p._squadronFraction << "\t"
             << "    Max Valid Skirmishers: " << _p._maxStacking / 8 << End << End;
    }

    void ExtendedLine()
    {
        _out << "Extended Line Values" << End << "    2-Line Infantry: " << _p._extendedLineValue[0] << " men\t"
             << "    3-Line Infantry: " << _p._extendedLineValue[1] << " men\t"
             << "    Artillery: " << _p._extendedLineValue[2] << " guns" << End << End;
    }

    void CommandDistances()
    {
        // The first index is the level of command, from 0 for brigade to 4 for army, and the
        // second is the nation's slot.
        const auto& d = _p._commandDistance;
        for (int n = 0; n < _nations; ++n) {
            const auto i = static_cast<std::size_t>(n);
            _out << Nation(n) << " Command Distances" << End << "    Brigade: " << d[0][i] << " hexes\t"
                 << "    Division: " << d[1][i] << " hexes\t"
                 << "    Corps: " << d[2][i] << " hexes" << End << "    Wing: " << d[3][i] << " hexes\t"
                 << "    Army: " << d[4][i] << " hexes" << End << End;
        }
    }

    void Fatigue()
    {
        _out << "Fatigue Parameters" << End << "    Max Fatigue: " << _p._maxFatigue << "\t"
             << "    Day Recovery: " << _p._dayRecovery << "%\t"
             << "    Night Recovery: " << _p._nightRecovery << "%" << End << End;
    }

    void Movement()
    {
        // Light cavalry has no allowance of its own in this report; it is derived as the heavy one
        // plus a fifth, rounded down. A heavy allowance of 12 gives 12 + 2 = 14.
        const int heavy = _p._allowance[1];
        _out << "Movement Parameters" << End << "    Infantry Allow: " << _p._allowance[0] << "\t"
             << "    Heavy Cavalry Allow: " << heavy << "\t"
             << "    Light Cavalry Allow: " << heavy + heavy / 5 << "\t"
             << "    Artillery Allow: " << _p._allowance[2] << End << "    Supply Allow: " << _p._allowance[3] << "\t"
             << "    Bridge Movement Cost: " << _p._bridgeMoveCost << "\t"
             << "    Rear Move: " << _p._rearMove << "\t"
             << "    Disorder Movement: " << _p._disorderMoveNumerator << "/" << _p._disorderMoveDenominator << End
             << End;
    }

    void LineDisorder()
    {
        // The title is written without a line end because Before(0) supplies it. With five
        // nations, the fifth (n = 4) starts a second line.
        _out << "Line Disorder Values";
        for (int n = 0; n < _nations; ++n) {
            _out << Before(n) << "    " << Nation(n) << ": " << _p._lineDisorder[static_cast<std::size_t>(n)] << "%";
        }
        _out << End << End;
    }

    void Fortifications()
    {
        _out << "Fortification Values" << End << "    Abatis Movement: " << _p._abatisMovement << "\t"
             << "    Abatis Fire: " << _p._abatisFire << "%" << End << "    Trench Movement: " << _p._trenchMovement
             << "\t"
             << "    Trench Fire: " << _p._trenchFire << "%" << End << End;
    }

    // The 23 terrain and hexside items, four to a line, each value with its unit.
    template <typename Value> void Items(Value value, const char* unit)
    {
        // The caller writes the title without a line end, as Before(0) starts a new line. No
        // separator follows the last item, so the caller can add one more entry to the same line
        // or close it.
        for (int j = 0; j < TerrainCombatCount; ++j) {
            _out << Before(j) << "    " << ItemName(j) << ": " << value(j) << unit;
        }
    }

    void MovementCosts()
    {
        // The order must match the first index of the terrain, hexside and elevation cost tables,
        // since arm selects both the title and the costs.
        static constexpr const char* Titles[] = {"Line Infantry", "Column Infantry", "Cavalry", "Artillery",
                                                 "Supply Wagon"};
        for (std::size_t arm = 0; arm < 5; ++arm) {
            _out << Titles[arm] << " Movement Costs";
            // The costs lie in two tables, so the shared item number is shifted back by
            // TerrainTypeCount before it selects a hexside.
            Items(
                [this, arm](int j) {
                    return j < TerrainTypeCount
                               ? _p._terrainMoveCost[arm][static_cast<std::size_t>(j)]
                               : _p._hexsideMoveCost[arm][static_cast<std::size_t>(j - TerrainTypeCount)];
                },
                "");
            // With 23 items, the last (j = 22) is third on its line, so a tab puts the elevation
            // in the fourth place.
            _out << "\t"
                 << "    Elevation: " << _p._elevationMoveCost[arm] << End << End;
        }
    }

    void FacingBlock(const char* title, const std::array<int, FacingArmCount>& costs)
    {
        _out << title << End << "    Infantry: " << costs[0] << "\t"
             << "    Cavalry: " << costs[1] << "\t"
             << "    Artillery: " << costs[2] << End << End;
    }

    void Facing()
    {
        FacingBlock("Change Facing Costs", _p._facingCost);
        FacingBlock("About Face Costs", _p._aboutFaceCost);
    }

    void AmmoLoss()
    {
        for (int n = 0; n < _nations; ++n) {
            const auto i = static_cast<std::size_t>(n);
            // Both losses are chances out of the one common denominator, and a denominator of 0
            // prints "Undefined" instead of dividing.
            _out << Nation(n) << " Ammo Loss" << End
                 << "    Infantry: " << Percent(_p._infantryAmmoLoss[i], _p._ammoLossDenominator) << "\t"
                 << "    Artillery: " << Percent(_p._artilleryAmmoLoss[i], _p._ammoLossDenominator) << End << End;
        }
    }

    void FireModifiers()
    {
        _out << "Fire Modifiers" << End << "    Enfiladed: " << _p._enfiladedFire << "%\t"
             << "    Cavalry: " << _p._cavalryFire << "%\t"
             << "    Fanaticism Value: " << _p._fanaticismValue << End << End;
    }

    void TerrainCombat()
    {
        _out << "Terrain Combat Modifiers";
        Items([this](int j) { return _p._terrainCombat[static_cast<std::size_t>(j)]; }, "%");
        _out << "\t"
             << "    Elevation: " << _p._elevationCombat << "%" << End << End;
    }

    void LeaderLosses()
    {
        // The stored values are running totals out of d, so each outcome after the first is the
        // difference from the one before it. With d = 36 and melee values of 2 for wound, 3 for
        // kill and 6 for capture, the shares are 2, 1 and 3, printed as 5%, 2% and 8%. Printing
        // the totals directly would count the wounds again among the kills.
        const int d = _p._leaderLossDenominator;
        for (int n = 0; n < _nations; ++n) {
            const auto i = static_cast<std::size_t>(n);
            _out << Nation(n) << " Leader Loss Values" << End << "    Fire Wound: " << Percent(_p._fireWound[i], d)
                 << "\t"
                 << "    Fire Kill: " << Percent(_p._fireKill[i] - _p._fireWound[i], d) << End
                 << "    Melee Wound: " << Percent(_p._meleeWound[i], d) << "\t"
                 << "    Melee Kill: " << Percent(_p._meleeKill[i] - _p._meleeWound[i], d) << "\t"
                 << "    Melee Capture: " << Percent(_p._meleeCapture[i] - _p._meleeKill[i], d) << End << End;
        }
    }

    void Heights()
    {
        _out << "Height Values";
        // Only terrains have a height, so the loop stops before the hexside items that ItemName
        // also knows.
        for (int j = 0; j < TerrainTypeCount; ++j) {
            _out << Before(j) << "    " << ItemName(j) << ": " << _p._terrainHeight[static_cast<std::size_t>(j)] << "m";
        }
        _out << "\t"
             << "    Man: " << _p._manHeight << "m" << End << End;
    }

    void PerNation(const char* title, const char* between, const NationValues& values)
    {
        // The text in between is placed directly before the value, which lets a caller turn it
        // into a fraction. Each nation gets its own line, unlike in the lists of four.
        _out << title << End;
        for (int n = 0; n < _nations; ++n) {
            _out << "    " << Nation(n) << between << values[static_cast<std::size_t>(n)] << End;
        }
        _out << End;
    }

    void ArtilleryCombat()
    {
        _out << "Artillery Combat Values" << End << "    Melee: " << _p._artilleryMeleeValue << " men\t"
             << "    Fire: " << _p._artilleryFireValue << " men" << End << End;
    }

    void Casualties()
    {
        _out << "Casualty Calculation Multipliers" << End << "    Fire Low: " << _p._fireLow << "\t"
             << "    Fire High: " << _p._fireHigh << End << "    Attack Low: " << _p._attackLow << "\t"
             << "    Attack High: " << _p._attackHigh << End << "    Defense Low: " << _p._defenseLow << "\t"
             << "    Defense High: " << _p._defenseHigh << End << End;
    }

    static const char* Hexes(int range) { return range == 1 ? " hex" : " hexes"; }

    void WeaponHeader(char letter)
    {
        const XCString& name = ParameterData::WeaponName(letter);
        // The leading line end closes the "Weapon Data" title for the first weapon, and makes an
        // empty line before each later one.
        _out << End << "    ";
        // A weapon without a name is still listed, under its letter, such as "B Weapon".
        if (name.Length() > 0) {
            _out << name.Text();
        } else {
            _out << letter << " Weapon";
        }
        if (!_p.HasBayonet(letter)) {
            _out << " (no bayonet)";
        }
        if (_p.CanFireIndirect(letter)) {
            _out << " (can fire indirect)";
        }
        _out << ":" << End;
    }

    void UpperWeapon(char letter)
    {
        // For capital letters a value of 0 at range 1 means that the weapon is left out, without
        // looking at longer ranges.
        if (_p.WeaponValue(letter, 1) == 0) {
            return;
        }
        int medium = 0, maximum = 0;
        _p.WeaponRanges(letter, medium, maximum);
        WeaponHeader(letter);
        _out << "    Med Range: " << medium << "\t"
             << "    Max Range: " << maximum << End;
        // Each value is printed at the first range where it applies. Values of 4, 4, 2, 2, 1 with
        // a maximum range of 5 give "4 at 1 hex", "2 at 3 hexes" and "1 at 5 hexes". As the start
        // is 0, a fall to 0 within the maximum range is printed too.
        double last = 0;
        for (int j = 1; j <= maximum; ++j) {
            const double value = _p.WeaponValue(letter, j);
            if (value != last) {
                _out << "        " << value << " at " << j << Hexes(j) << End;
                last = value;
            }
        }
    }

    void LowerWeapon(char letter)
    {
        constexpr int LastRange = 99;
        int first = 1;
        // Small letters may have a value of 0 at close range, so the first range with a value is
        // searched for. If there is none up to 99, the weapon is left out.
        while (first <= LastRange && _p.WeaponValue(letter, first) == 0) {
            ++first;
        }
        if (first > LastRange) {
            return;
        }
        int medium = 0, maximum = 0;
        _p.WeaponRanges(letter, medium, maximum);
        WeaponHeader(letter);
        _out << "    Med Range: " << medium << "\t"
             << "Max Range: " << maximum << End;
        // One line at range 1 stands for the whole stretch without effect before the first value.
        if (first > 1) {
            _out << "        " << 0 << " at " << 1 << " hex" << End;
        }
        double value = _p.WeaponValue(letter, first);
        // Unlike for capital letters, each value is printed at the last range where it holds,
        // which is why the next range is compared. Values of 0, 0, 3, 3, 1 and then 0 give "0 at 1
        // hex", "3 at 4 hexes" and "1 at 5 hexes". The closing zeros print nothing, as no further
        // change follows them.
        for (int j = first; j <= LastRange; ++j) {
            const double next = _p.WeaponValue(letter, j + 1);
            if (next != value) {
                _out << "        " << value << " at " << j << Hexes(j) << End;
                value = next;
            }
        }
    }

    void Weapons()
    {
        _out << "Weapon Data";
        // Capital and small letters are separate weapons with different rules for listing, so a
        // letter must go to the matching method.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            UpperWeapon(letter);
        }
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            LowerWeapon(letter);
        }
        // The last weapon has already ended its line, so this one adds the empty line before the
        // weather section.
        _out << End;
    }

    // The bounds belong to the lower word: 66 is still "Medium" and 33 still "Low".
    static const char* ChanceWord(int chance) { return chance > 66 ? "High" : chance > 33 ? "Medium" : "Low"; }

    void Weather(bool otherSideHasFog)
    {
        _out << "Weather" << End;
        const XCList<ParameterData::WeatherEntry>& list = _p.Weather();
        // An empty list is reported as "None", so that the section does not end at its title.
        if (!list.First()) {
            _out << "    None" << End;
            return;
        }
        for (const auto* node = list.First(); node; node = node->_next) {
            const ParameterData::WeatherEntry& w = node->_item;
            XCString start;
            _out << "    " << w.name.Text() << " (";
            // Under fog of war the exact chance is withheld: 70 reads "High" instead of "70%".
            if (otherSideHasFog) {
                _out << ChanceWord(w.chance) << " at ";
            } else {
                _out << w.chance << "% at ";
            }
            _out << w.from.ShortText(start).Text() << ")\t"
                 << "    Visibility: " << w.visibility << "\t"
                 << "    Move Cost: " << w.moveCost << "%" << End << "        Artillery Mod: " << w.artilleryFire
                 << "%\t"
                 << "    Fire Mod: " << w.fire << "%\t"
                 << "    Attack Mod: " << w.attackModifier << "%\t"
                 << "    Flags: " << ((w.flags & ParameterData::NoChargesFlag) ? "No Charges" : "None") << End;
        }
    }

    // Both are references to the caller's objects, so a Report must not outlive them.
    // ParameterReportText keeps to this by returning a string and letting the Report go.
    const ParameterData& _p;
    const OrderOfBattle& _oob;
    int _nations;
    std::ostringstream _out;
};

} // namespace

// Multiplying before dividing keeps the share from being lost in whole numbers: 1 of 36 gives 100
// / 36 = 2%, while dividing first would give 0%. The result is rounded down for the positive
// shares, so a section's percentages need not add up.
std::string Percent(int a, int b) { return b == 0 ? std::string("Undefined") : std::to_string(a * 100 / b) + "%"; }

std::string ParameterReportText(const ParameterData& p, const OrderOfBattle& oob, bool otherSideHasFog)
{
    Report report(p, oob);
    return report.Text(otherSideHasFog);
}
