// The battle's parameter table: every value the rules read and a scenario designer may
// tune, with the loss, weapon, melee and weather lookups, and its file.
#pragma once

#include "Date.h"
#include "FileError.h"
#include "MeleeTable.h"
#include "ParameterFields.h"
#include "WeaponTable.h"
#include "XCList.h"
#include "XCString.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class ParameterData : public ParameterFields {
public:
    using WeaponTable = ::WeaponTable;
    using MeleeTable = ::MeleeTable;

    // Bit of WeatherEntry::flags: charges are not allowed in that weather.
    static constexpr std::uint32_t NoChargesFlag = 1;

    struct WeatherEntry {
        Date from;               // the weather begins
        int chance = 100;        // percent
        int visibility = 0;      // hexes; 0 sets no limit of its own
        int moveCost = 100;      // percent
        int artilleryFire = 100; // percent
        int fire = 100;          // percent, fire other than artillery
        int attackModifier = 0;
        std::uint32_t flags = 0;
        XCString name;

        bool operator==(const WeatherEntry& other) const = default;
    };

    // Nation count 1, every default.
    ParameterData();

    // Every field to its default; the weapons cleared, the melee table and weather list emptied.
    void SetDefaults();
    // Takes the nation count of the order of battle in force (held within 1 to 6), then
    // every default.
    void Reset(int nationCount);

    // Fills the table from a parameter data file over the defaults of the current nation
    // count. On failure the table is unchanged and error holds the source name, the line,
    // the field and what was wrong.
    [[nodiscard]] bool Read(std::istream& in, const std::string& sourceName, FileError& error);
    // Read with the error kept for ReadError.
    [[nodiscard]] bool Read(std::istream& in);
    const FileError& ReadError() const { return _readError; }
    // Writes the whole table in the file's form; true when the stream took every line.
    bool Write(std::ostream& out) const;

    int NationCount() const { return _nationCount; }

    // Losses from a force or fire strength: the midpoint when predict is set, else a draw
    // from the global Mersenne-twister generator, which the caller seeds.
    int FireLoss(int value, bool predict) const;
    int AttackLoss(int value, bool predict) const;
    int DefenseLoss(int value, bool predict) const;
    // low and high are per mille of value.
    static int RandomLoss(int value, double low, double high);
    static int MidLoss(int value, double low, double high);

    // Weapons by letter; any other character has no attributes, values 0 and name "".
    bool HasBayonet(char letter) const { return _weapons.HasBayonet(letter); }
    bool CanFireIndirect(char letter) const { return _weapons.CanFireIndirect(letter); }
    bool FiresMounted(char letter) const { return _weapons.FiresMounted(letter); }
    double WeaponValue(char letter, int range) const { return _weapons.Value(letter, range); }
    void WeaponRanges(char letter, int& medium, int& maximum) const { _weapons.Ranges(letter, medium, maximum); }
    // From "Data/weapon.dat", read on the first call of the run.
    static const XCString& WeaponName(char letter);
    void ClearWeapons() { _weapons.Clear(); }
    const WeaponTable& Weapons() const { return _weapons; }
    WeaponTable& Weapons() { return _weapons; }

    // Melee. With an empty melee table every column is 0 and every result 0.
    int OddsColumn(int attack, int defence) const { return _meleeTable.OddsColumn(attack, defence); }
    // Rolls the die on the global RandomSC generator, adds the modifier and looks up the
    // results at the roll brought into 1 to the die size.
    void MeleeResult(int attack, int defence, int modifier, int& attackerResult, int& defenderResult) const;
    int AttackerResult(int attack, int defence, int die) const;
    int DefenderResult(int attack, int defence, int die) const;
    // "Automatic victory" for defence 0, else the odds column as "numerator:denominator";
    // "" with an empty melee table.
    const XCString& OddsText(XCString& out, int attack, int defence) const;
    const MeleeTable& Melee() const { return _meleeTable; }
    MeleeTable& Melee() { return _meleeTable; }

    // Weather entries by 1-based number; 0 or a number beyond the list gives the value
    // the comment names.
    const XCString& WeatherName(int n) const;             // ""
    Date WeatherStart(int n) const;                       // the default Date
    int WeatherChance(int n) const;                       // 100 for 0, 0 beyond the list
    int WeatherVisibility(int n) const;                   // 0
    int WeatherMoveCost(int n) const;                     // 100
    int WeatherArtilleryMod(int n) const;                 // 100
    int WeatherFireMod(int n) const;                      // 100
    int WeatherAttackMod(int n) const;                    // 0
    bool WeatherHasFlag(std::uint32_t bits, int n) const; // false
    const XCList<WeatherEntry>& Weather() const { return _weatherEntries; }
    XCList<WeatherEntry>& Weather() { return _weatherEntries; }

    friend bool operator==(const ParameterData& left, const ParameterData& right);

private:
    const WeatherEntry* Entry(int n) const;
    // A member of entry n, or fallback when there is no such entry.
    template <typename T> T EntryValue(int n, T WeatherEntry::*member, T fallback) const
    {
        const WeatherEntry* entry = Entry(n);
        return entry ? entry->*member : fallback;
    }

    int _nationCount = 1;
    WeaponTable _weapons;
    MeleeTable _meleeTable;
    XCList<WeatherEntry> _weatherEntries;
    FileError _readError;
};

bool operator==(const ParameterData& left, const ParameterData& right);
bool operator!=(const ParameterData& left, const ParameterData& right);
