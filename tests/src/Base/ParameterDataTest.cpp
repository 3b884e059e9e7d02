// Tests of the parameter table: its defaults, the loss draws,
// the weapon, melee and weather lookups and the weapon names of "weapon.dat".
#include "ParameterData.h"

#include "Auxiliary.h"
#include "BaseGlobals.h"
#include "GameMath.h"
#include "TempHome.h"
#include "WeaponNames.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Fields of several kinds, a melee table and a weather entry are changed first, so a Reset that
// skipped one of them would fail a check below. Reset takes the nation count as its argument,
// while a newly built table starts with 1.
TEST(ParameterDataDefaults, ResetGivesEveryDefaultAndTheNationCount)
{
    ParameterData table;
    EXPECT_EQ(table.NationCount(), 1);
    table._maxStacking = 1;
    table._title = "changed";
    table._fireHigh = 1.0;
    table.Weapons().Find('M')->bayonet = false;
    // One column at 1:1 on a die of size 1, with one result per row to match the die. Set does its
    // work inside the assertion, so the table holds a melee column before Reset runs.
    ASSERT_TRUE(table.Melee().Set(1, {{1, 1, {1}, {1}}}));
    table.Weather().Append({});

    table.Reset(2);
    EXPECT_EQ(table.NationCount(), 2);

    const ParameterData& t = table;
    // The actual values are copied when the array is initialised, so it has to stay after Reset.
    // The label in each row names the field when the loop reports a mismatch.
    const struct {
        const char* field;
        int actual;
        int expected;
    } ints[] = {
        {"first side", t._firstSide, 0},
        {"dawn hour", t._dawnHour, 6},
        {"dawn minute", t._dawnMinute, 0},
        {"nightfall hour", t._duskHour, 18},
        {"nightfall minute", t._duskMinute, 0},
        {"twilight hours", t._twilightHours, 1},
        {"twilight visibility", t._twilightVisibility, 8},
        {"day turn", t._dayTurnMinutes, 0},
        {"night turn", t._nightTurnMinutes, 0},
        {"max stacking", t._maxStacking, 2000},
        {"artillery stacking factor", t._artilleryStackingDivisor, 125},
        {"cavalry stacking factor", t._cavalryStackingDivisor, 3},
        {"max counters", t._maxCounters, 8},
        {"artillery counter factor", t._artilleryCounterDivisor, 4},
        {"cavalry counter factor", t._cavalryCounterDivisor, 4},
        {"strength point", t._strengthPoint, 25},
        {"skirmisher fraction", t._skirmisherFraction, 0},
        {"squadron fraction", t._squadronFraction, 0},
        {"two-rank line", t._extendedLineValue[ExtendedTwoRankLine], 0},
        {"three-rank line", t._extendedLineValue[ExtendedThreeRankLine], 0},
        {"extended artillery", t._extendedLineValue[ExtendedArtillery], 10},
        {"max fatigue", t._maxFatigue, 0},
        {"day recovery", t._dayRecovery, 0},
        {"night recovery", t._nightRecovery, 0},
        {"infantry allowance", t._allowance[AllowInfantry], 1},
        {"heavy cavalry allowance", t._allowance[AllowHeavyCavalry], 1},
        {"artillery allowance", t._allowance[AllowArtillery], 1},
        {"supply allowance", t._allowance[AllowSupplyWagon], 1},
        {"bridge cost", t._bridgeMoveCost, 0},
        {"rear move", t._rearMove, 0},
        {"ammunition die", t._ammoLossDenominator, 24},
        {"enfiladed", t._enfiladedFire, 0},
        {"cavalry fire modifier", t._cavalryFire, 0},
        {"elevation combat modifier", t._elevationCombat, 0},
        {"leader loss die", t._leaderLossDenominator, 100},
        {"man height", t._manHeight, 0},
        {"breastworks construction chance", t._breastworksChance, 0},
        {"breastworks crossing cost", t._breastworksCrossingCost, 0},
        {"breastworks fire modifier", t._breastworksFireModifier, 0},
        {"fanaticism value", t._fanaticismValue, 2},
        {"artillery melee value", t._artilleryMeleeValue, 8},
        {"artillery fire value", t._artilleryFireValue, 50},
        {"bridge damage value", t._bridgeDamageValue, 0},
        {"cavalry charge factor", t._cavalryChargeFactor, 3},
        {"cavalry charge multiple", t._cavalryChargeMultiple, 4},
        {"disorder numerator", t._disorderMoveNumerator, 1},
        {"disorder denominator", t._disorderMoveDenominator, 2},
        {"abatis movement", t._abatisMovement, 6},
        {"abatis fire", t._abatisFire, 0},
        {"trench movement", t._trenchMovement, 6},
        {"trench fire", t._trenchFire, -50},
    };
    for (const auto& field : ints)
        EXPECT_EQ(field.actual, field.expected) << field.field;

    // Exact comparison works here because these defaults are small whole numbers, which a double
    // holds without rounding.
    const struct {
        const char* field;
        double actual;
        double expected;
    } doubles[] = {
        {"fire low", t._fireLow, 4.0},
        {"fire high", t._fireHigh, 20.0},
        {"attack low", t._attackLow, 40.0},
        {"attack high", t._attackHigh, 160.0},
        {"defense low", t._defenseLow, 20.0},
        {"defense high", t._defenseHigh, 100.0},
        {"random fatigue factor", t._randomFatigueFactor, 3.0},
    };
    for (const auto& field : doubles)
        EXPECT_EQ(field.actual, field.expected) << field.field;

    EXPECT_EQ(t._title, "");
    // The loop runs over the full slot count, not the nation count of 2, so slots beyond the
    // nations in play must hold the defaults too.
    for (int slot = 0; slot < NationSlotCount; ++slot) {
        for (int level = 0; level < CommandLevelCount; ++level)
            EXPECT_EQ(t._commandDistance[level][slot], 0);
        EXPECT_EQ(t._infantryAmmoLoss[slot], 0);
        EXPECT_EQ(t._artilleryAmmoLoss[slot], 0);
        // The list holds pointers, so the five loss tables are read in place instead of being
        // copied.
        for (const NationValues* loss : {&t._fireWound, &t._fireKill, &t._meleeWound, &t._meleeKill, &t._meleeCapture})
            EXPECT_EQ((*loss)[slot], 0);
        EXPECT_EQ(t._artilleryResupply[slot], 8);
        EXPECT_EQ(t._columnFire[slot], 5);
        EXPECT_EQ(t._lineDisorder[slot], 10);
    }
    for (int mover = 0; mover < MoverClassCount; ++mover) {
        for (int cost : t._terrainMoveCost[mover])
            EXPECT_EQ(cost, 0);
        for (int cost : t._hexsideMoveCost[mover])
            EXPECT_EQ(cost, 0);
        EXPECT_EQ(t._elevationMoveCost[mover], 0);
    }
    for (int arm = 0; arm < FacingArmCount; ++arm) {
        EXPECT_EQ(t._facingCost[arm], 0);
        EXPECT_EQ(t._aboutFaceCost[arm], 0);
    }
    for (int value : t._terrainCombat)
        EXPECT_EQ(value, 0);
    for (int height : t._terrainHeight)
        EXPECT_EQ(height, 0);

    // Equality with a newly built weapon table covers the bayonet of 'M' that was cleared above.
    EXPECT_EQ(t.Weapons(), WeaponTable());
    EXPECT_TRUE(t.Melee().IsEmpty());
    EXPECT_EQ(t.Melee().DieSize(), 0);
    EXPECT_EQ(t.Weather().First(), nullptr);
    // The comparison of whole tables also reaches state that has no row of its own above, as far
    // as the equality operator looks. The fresh table needs Reset(2) as well, because its nation
    // count would otherwise be 1 and differ.
    EXPECT_EQ(t, [] {
        ParameterData fresh;
        fresh.Reset(2);
        return fresh;
    }());
}

TEST(ParameterDataWeapons, ValuesRangesAndAttributesByLetter)
{
    ParameterData table;
    // This reference points into the table, so later changes through it show up in the lookups. It
    // is not used again once ClearWeapons has run.
    WeaponTable::Weapon& musket = *table.Weapons().Find('M');
    // Range r is stored at index r - 1. Ranges 1 to 9 get the values 9 down to 1, and range 10
    // keeps its zero, which marks where the musket's values end.
    for (int range = 1; range <= 9; ++range)
        musket.values[range - 1] = 10 - range;
    table.Weapons().Find('z')->values[99] = 0.5;

    EXPECT_EQ(table.WeaponValue('M', 1), 9.0);
    EXPECT_EQ(table.WeaponValue('M', 9), 1.0);
    EXPECT_EQ(table.WeaponValue('z', 100), 0.5);
    // Ranges 0 and 101 lie just outside the valid 1 to 100, and 10 is valid but has no value. In
    // ASCII '[' follows 'Z' and '`' precedes 'a', so a letter check that took the whole span from
    // 'A' to 'z' would fail here.
    for (const auto& [letter, range] : {std::pair{'M', 0}, {'M', 101}, {'M', 10}, {'?', 1}, {'[', 1}, {'`', 1}})
        EXPECT_EQ(table.WeaponValue(letter, range), 0.0) << letter << " " << range;

    // A maximum of 0 passed in asks for the last range that has a value; another maximum is used
    // as given. The medium range is half the maximum, rounded down, plus 1: 9 gives 5, 100 gives
    // 51, 4 gives 3, and a weapon without values gives 1.
    const struct {
        char letter;
        int maximumIn;
        int medium;
        int maximum;
    } ranges[] = {
        {'M', 0, 5, 9},    // values end at range 9
        {'A', 0, 1, 0},    // no values at all
        {'z', 0, 51, 100}, // the only value at the last range
        {'M', 4, 3, 4},    // a maximum passed in is kept
        {'?', 0, 1, 0},
    };
    for (const auto& c : ranges) {
        // Starting from -1, which no row expects, exposes a call that leaves the medium range
        // unwritten, even for an unknown letter.
        int medium = -1;
        int maximum = c.maximumIn;
        table.WeaponRanges(c.letter, medium, maximum);
        EXPECT_EQ(medium, c.medium) << c.letter;
        EXPECT_EQ(maximum, c.maximum) << c.letter;
    }

    EXPECT_TRUE(table.HasBayonet('M'));
    EXPECT_FALSE(table.CanFireIndirect('M'));
    EXPECT_FALSE(table.FiresMounted('M'));
    musket.bayonet = false;
    table.Weapons().Find('C')->fireIndirect = true;
    table.Weapons().Find('L')->firesMounted = true;
    EXPECT_FALSE(table.HasBayonet('M'));
    EXPECT_TRUE(table.CanFireIndirect('C'));
    EXPECT_TRUE(table.FiresMounted('L'));
    EXPECT_FALSE(table.HasBayonet('?'));
    EXPECT_FALSE(table.CanFireIndirect('?'));
    EXPECT_FALSE(table.FiresMounted('?'));

    // Clearing brings back the defaults rather than switching everything off: the bayonet removed
    // above returns, while the range values go back to zero.
    table.ClearWeapons();
    EXPECT_TRUE(table.HasBayonet('M'));
    EXPECT_EQ(table.WeaponValue('M', 1), 0.0);
}

TEST(ParameterDataLosses, MidpointAndDrawBetweenTheMultipliers)
{
    // The multipliers count losses per 1000 of strength. Their midpoint is (4 + 20) / 2 = 12, so a
    // strength of 1000 loses 12.
    EXPECT_EQ(ParameterData::MidLoss(1000, 4.0, 20.0), 12);
    EXPECT_EQ(ParameterData::MidLoss(0, 4.0, 20.0), 0);
    // Both bounds are inclusive. The second draw for each seed must equal the first, so a caller
    // that wants a different loss has to seed again.
    for (int seed = 0; seed < 1000; ++seed) {
        SeedRandom(seed, true);
        const int loss = ParameterData::RandomLoss(1000, 4.0, 20.0);
        ASSERT_GE(loss, 4) << seed;
        ASSERT_LE(loss, 20) << seed;
        EXPECT_EQ(ParameterData::RandomLoss(1000, 4.0, 20.0), loss) << "a draw without a new seed repeats";
    }
    // u = 0.2409267116968391 for seed 5489: 0.2409... x 17 + 4 = 8.09...
    SeedRandom(5489, true);
    // The 17 counts the whole losses from 4 to 20, and the fraction is dropped after the sum. A u
    // just below 1 therefore gives 20, so both ends can be drawn.
    EXPECT_EQ(ParameterData::RandomLoss(1000, 4.0, 20.0), 8);
    // Huge strengths stay within int instead of overflowing.
    EXPECT_EQ(ParameterData::MidLoss(2000000000, 1000000.0, 1000000.0), 2147483647);

    // With true the table's own multipliers give the midpoint: 4 and 20 for fire make 12, 40 and
    // 160 for attack make 100, 20 and 100 for defense make 60. With false the loss is drawn.
    ParameterData table;
    EXPECT_EQ(table.FireLoss(1000, true), 12);
    EXPECT_EQ(table.AttackLoss(1000, true), ParameterData::MidLoss(1000, 40.0, 160.0));
    EXPECT_EQ(table.AttackLoss(1000, true), 100);
    EXPECT_EQ(table.DefenseLoss(1000, true), 60);
    SeedRandom(5489, true);
    // Both sides draw after a single seeding. They agree, in whichever order they are evaluated,
    // because a draw repeats until the next seed.
    EXPECT_EQ(table.DefenseLoss(1000, false), ParameterData::RandomLoss(1000, 20.0, 100.0));
}

// Builds the table used by the odds test. A defender result is 100 times the column index plus the
// die value, and the attacker result is its negative, so 103 can only be column 1 with a roll of
// 3.
ParameterData WithOddsColumns()
{
    ParameterData table;
    // Columns 1:2, 1:1, 2:1, 3:1 on a d6; every result names its column and die value.
    std::vector<MeleeTable::Column> columns;
    const int ratios[4][2] = {{1, 2}, {1, 1}, {2, 1}, {3, 1}};
    for (int c = 0; c < 4; ++c) {
        MeleeTable::Column column{ratios[c][0], ratios[c][1], {}, {}};
        // Each row gets six results, one per face, because Set refuses a row whose length does not
        // match the die.
        for (int die = 1; die <= 6; ++die) {
            column.defenderResults.push_back(100 * c + die);
            column.attackerResults.push_back(-(100 * c + die));
        }
        columns.push_back(column);
    }
    // A fatal assertion returns without a value and so cannot be used in a function that returns a
    // table; this check reports a refusal and carries on.
    EXPECT_TRUE(table.Melee().Set(6, columns));
    return table;
}

TEST(ParameterDataMelee, OddsColumnsResultsAndTexts)
{
    const ParameterData table = WithOddsColumns();
    // The column chosen is the last one whose ratio is reached: 1199 to 400 is still 2:1, and 1200
    // to 400 is 3:1. Odds below 1:2 use the first column and odds above 3:1 the last. The
    // strengths of 2000000000 would pass the int limit if multiplied by a ratio term of 2.
    const struct {
        int attack;
        int defence;
        int column;
        const char* text;
    } odds[] = {
        {500, 400, 1, "1:1"},      {100, 400, 0, "1:2"},      {4000, 100, 3, "3:1"}, {200, 400, 0, "1:2"},
        {400, 400, 1, "1:1"},      {800, 400, 2, "2:1"},      {1199, 400, 2, "2:1"}, {1200, 400, 3, "3:1"},
        {2000000000, 1, 3, "3:1"}, {1, 2000000000, 0, "1:2"},
    };
    for (const auto& c : odds) {
        EXPECT_EQ(table.OddsColumn(c.attack, c.defence), c.column) << c.attack << ":" << c.defence;
        XCString text;
        EXPECT_EQ(table.OddsText(text, c.attack, c.defence), c.text);
    }
    XCString text;
    // A defence of zero has no ratio, so the text names the outcome instead of a column.
    EXPECT_EQ(table.OddsText(text, 500, 0), "Automatic victory");

    EXPECT_EQ(table.DefenderResult(500, 400, 3), 103);
    EXPECT_EQ(table.AttackerResult(500, 400, 6), -106);

    int attacker = 0;
    int defender = 0;
    // The 1000 outweighs any roll of a d6, so the outcome is fixed without seeding: column 3 and
    // row 6 give 306.
    table.MeleeResult(4000, 100, 1000, attacker, defender);
    EXPECT_EQ(defender, 306) << "a roll above the die uses the last row";
    EXPECT_EQ(attacker, -306);
    table.MeleeResult(4000, 100, -1000, attacker, defender);
    EXPECT_EQ(defender, 301) << "a roll below 1 uses the first row";
    // Seeding the same generator twice lets DieRoll repeat the roll that MeleeResult took. With a
    // modifier of 0 the defender result is that roll plus 100 for column 1.
    SeedRandom(0, false);
    table.MeleeResult(500, 400, 0, attacker, defender);
    SeedRandom(0, false);
    EXPECT_EQ(defender, 100 + DieRoll(6, false)) << "the roll comes from the unseeded generator";
}

TEST(ParameterDataMelee, EmptyTableGivesDefinedAnswers)
{
    const ParameterData table;
    EXPECT_EQ(table.OddsColumn(500, 400), 0);
    EXPECT_EQ(table.AttackerResult(500, 400, 1), 0);
    EXPECT_EQ(table.DefenderResult(500, 400, 1), 0);
    // The 7s would survive a call that left its outputs alone, so the zeros below prove that an
    // empty table still writes both.
    int attacker = 7;
    int defender = 7;
    table.MeleeResult(500, 400, 0, attacker, defender);
    EXPECT_EQ(attacker, 0);
    EXPECT_EQ(defender, 0);
    XCString text;
    EXPECT_EQ(table.OddsText(text, 500, 400), "");
    // Zero defence is decided before the columns are looked at, so the text is the same with an
    // empty table.
    EXPECT_EQ(table.OddsText(text, 500, 0), "Automatic victory");

    MeleeTable melee;
    // Each call breaks one rule of Set. Here the empty rows do match a die of 0, which leaves the
    // die size as the reason for the refusal.
    EXPECT_FALSE(melee.Set(0, {{1, 1, {}, {}}})) << "no die";
    EXPECT_FALSE(melee.Set(2, {})) << "no columns";
    EXPECT_FALSE(melee.Set(2, {{1, 1, {1}, {1, 2}}})) << "a row shorter than the die";
    EXPECT_FALSE(melee.Set(2, {{0, 1, {1, 2}, {1, 2}}})) << "a zero ratio term";
    // A refused Set stores nothing, so the table is still empty after four attempts.
    EXPECT_TRUE(melee.IsEmpty());
}

TEST(ParameterDataWeather, LookupsOfEntriesAndTheirDefaults)
{
    ParameterData table;
    // The numbers differ from one another and from the defaults, so a lookup that read the wrong
    // field or fell back to a default would show.
    ParameterData::WeatherEntry rain;
    rain.from = Date(1809, 4, 10, 14, 0);
    rain.chance = 30;
    rain.visibility = 6;
    rain.moveCost = 120;
    rain.artilleryFire = 90;
    rain.fire = 80;
    rain.attackModifier = -10;
    rain.flags = ParameterData::NoChargesFlag;
    rain.name = "Light rain";
    table.Weather().Append(rain);

    // Entries are numbered from 1 in the order they were appended.
    EXPECT_EQ(table.WeatherName(1), "Light rain");
    EXPECT_EQ(table.WeatherStart(1), Date(1809, 4, 10, 14, 0));
    EXPECT_EQ(table.WeatherChance(1), 30);
    EXPECT_EQ(table.WeatherVisibility(1), 6);
    EXPECT_EQ(table.WeatherMoveCost(1), 120);
    EXPECT_EQ(table.WeatherArtilleryMod(1), 90);
    EXPECT_EQ(table.WeatherFireMod(1), 80);
    EXPECT_EQ(table.WeatherAttackMod(1), -10);
    EXPECT_TRUE(table.WeatherHasFlag(ParameterData::NoChargesFlag, 1));
    EXPECT_FALSE(table.WeatherHasFlag(2, 1));

    // Chance stays out of the loop below because its default depends on the number: 0 gives 100,
    // while a number past the last entry gives 0.
    EXPECT_EQ(table.WeatherChance(0), 100);
    // Number 0, one past the single entry, and a negative number have no entry, and each lookup
    // answers with its default.
    for (int n : {0, 2, -1}) {
        EXPECT_EQ(table.WeatherName(n), "") << n;
        EXPECT_EQ(table.WeatherStart(n), Date()) << n;
        EXPECT_EQ(table.WeatherVisibility(n), 0) << n;
        EXPECT_EQ(table.WeatherMoveCost(n), 100) << n;
        EXPECT_EQ(table.WeatherArtilleryMod(n), 100) << n;
        EXPECT_EQ(table.WeatherFireMod(n), 100) << n;
        EXPECT_EQ(table.WeatherAttackMod(n), 0) << n;
        EXPECT_FALSE(table.WeatherHasFlag(ParameterData::NoChargesFlag, n)) << n;
    }
    EXPECT_EQ(table.WeatherChance(2), 0);
}

TEST(ParameterDataWeaponNames, LinesOfLetterSeparatorAndName)
{
    // The lines cover a carriage return, leading blanks, first characters that are not letters, an
    // empty line, a letter without a name, a tab as separator, a repeated letter and a last line
    // without a newline.
    std::istringstream file(
        "C Field gun\r\n"
        "   M Musket\n"
        "1 not a letter\n"
        "? nor this\n"
        "\n"
        "z\n"
        "R\tRifle  \n"
        "M Musket, later\n"
        "S Sabre");
    WeaponNameList names;
    ReadWeaponNames(file, names);
    EXPECT_EQ(names[WeaponTable::IndexOf('C')], "Field gun");
    // The later line for a letter replaces the earlier one.
    EXPECT_EQ(names[WeaponTable::IndexOf('M')], "Musket, later");
    // Trailing blanks belong to the name, whereas the carriage return after "Field gun" is
    // dropped.
    EXPECT_EQ(names[WeaponTable::IndexOf('R')], "Rifle  ");
    EXPECT_EQ(names[WeaponTable::IndexOf('S')], "Sabre");
    EXPECT_EQ(names[WeaponTable::IndexOf('z')], "");
    EXPECT_EQ(names[WeaponTable::IndexOf('A')], "");
}

// The guard around every test forgets the names read, so each test's first lookup
// reads the file of its own home folder.
TEST(ParameterDataWeaponNames, FirstLookupReadsTheDataFileOnce)
{
    const TempHome home;
    // The folder has to be set before the first lookup, since that lookup is what reads the file.
    _GameHomeDirectory = home.Path().string();
    home.WriteFile("Data/Weapon.DAT", "M Musket\nL Lance\n");
    EXPECT_EQ(ParameterData::WeaponName('M'), "Musket") << "found whatever the case of the name";
    EXPECT_EQ(ParameterData::WeaponName('L'), "Lance");
    EXPECT_EQ(ParameterData::WeaponName('R'), "");
    EXPECT_EQ(ParameterData::WeaponName('?'), "");
    // The file changes while the names are held, so the old name in the next check shows that a
    // later lookup does not go back to the disk.
    home.WriteFile("Data/Weapon.DAT", "M Matchlock\n");
    EXPECT_EQ(ParameterData::WeaponName('M'), "Musket");

    ForgetWeaponNames();
    EXPECT_EQ(ParameterData::WeaponName('M'), "Matchlock") << "read again once forgotten";
    // The new file has no line for 'L', so an empty name shows that the second reading replaced
    // the old names instead of adding to them.
    EXPECT_EQ(ParameterData::WeaponName('L'), "");
}

} // namespace
