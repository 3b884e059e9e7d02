// The plain values of the battle's parameter table, each with its default: time of day,
// stacking, command, fatigue, movement, combat, losses and the casualty multipliers.
// ParameterData adds the weapon table, the melee table and the weather list.
#pragma once

#include "ItemTypes.h"
#include "Terrain.h"
#include "XCString.h"

#include <array>

// Mover classes of the movement cost tables, in the order of the tables.
enum MoverClass : int {
    MoverLineInfantry = 0,   // "Line Infantry Movement Costs"
    MoverColumnInfantry = 1, // "Column Infantry Movement Costs"
    MoverCavalry = 2,        // "Cavalry Movement Costs"
    MoverArtillery = 3,      // "Artillery Movement Costs"
    MoverSupplyWagon = 4,    // "Supply Wagon Movement Costs"
};
inline constexpr int MoverClassCount = 5;

// Levels of the command distances, in the order of the table.
enum CommandLevel : int {
    CommandBrigade = 0,  // "Brigade"
    CommandDivision = 1, // "Division"
    CommandCorps = 2,    // "Corps"
    CommandWing = 3,     // "Wing"
    CommandArmy = 4,     // "Army"
};
inline constexpr int CommandLevelCount = 5;

// Index of the facing cost arrays.
enum FacingArm : int {
    FacingInfantry = 0,  // "Infantry"
    FacingCavalry = 1,   // "Cavalry"
    FacingArtillery = 2, // "Artillery"
};
inline constexpr int FacingArmCount = 3;

// Index of the movement allowances.
enum AllowanceKind : int {
    AllowInfantry = 0,     // "Infantry Allow"
    AllowHeavyCavalry = 1, // "Heavy Cavalry Allow"; light cavalry gets a fifth more
    AllowArtillery = 2,    // "Artillery Allow"
    AllowSupplyWagon = 3,  // "Supply Allow"
};
inline constexpr int AllowanceKindCount = 4;

// Index of the extended line values.
enum ExtendedLineKind : int {
    ExtendedTwoRankLine = 0,   // "2-Line Infantry" (men)
    ExtendedThreeRankLine = 1, // "3-Line Infantry" (men)
    ExtendedArtillery = 2,     // "Artillery" (guns)
};
inline constexpr int ExtendedLineKindCount = 3;

// The terrain combat modifiers hold the terrain types first, then the hexside layers.
inline constexpr int TerrainCombatCount = TerrainTypeCount + HexsideLayerCount;

using NationValues = std::array<int, NationSlotCount>;

inline constexpr NationValues AllNations(int value)
{
    NationValues values{};
    values.fill(value);
    return values;
}

struct ParameterFields {
    XCString _title;
    int _firstSide = 0;
    int _dawnHour = 6;
    int _dawnMinute = 0;
    // Nightfall, the end of daylight; the listing shows "Dusk" as this hour less the
    // hours of twilight.
    int _duskHour = 18;
    int _duskMinute = 0;
    int _twilightHours = 1;
    int _twilightVisibility = 8;
    int _dayTurnMinutes = 0;
    int _nightTurnMinutes = 0;
    int _maxStacking = 2000;
    int _artilleryStackingDivisor = 125;
    int _cavalryStackingDivisor = 3;
    int _maxCounters = 8;
    int _artilleryCounterDivisor = 4;
    int _cavalryCounterDivisor = 4;
    int _strengthPoint = 25;
    int _skirmisherFraction = 0;
    int _squadronFraction = 0;
    std::array<int, ExtendedLineKindCount> _extendedLineValue{0, 0, 10};
    std::array<NationValues, CommandLevelCount> _commandDistance{};
    int _maxFatigue = 0;
    int _dayRecovery = 0;
    int _nightRecovery = 0;
    std::array<int, AllowanceKindCount> _allowance{1, 1, 1, 1};
    std::array<std::array<int, TerrainTypeCount>, MoverClassCount> _terrainMoveCost{};
    std::array<std::array<int, HexsideLayerCount>, MoverClassCount> _hexsideMoveCost{};
    int _bridgeMoveCost = 0;
    std::array<int, MoverClassCount> _elevationMoveCost{};
    std::array<int, FacingArmCount> _facingCost{};
    std::array<int, FacingArmCount> _aboutFaceCost{};
    int _rearMove = 0;
    int _ammoLossDenominator = 24;
    NationValues _infantryAmmoLoss{};
    NationValues _artilleryAmmoLoss{};
    int _enfiladedFire = 0;
    int _cavalryFire = 0;
    std::array<int, TerrainCombatCount> _terrainCombat{};
    int _elevationCombat = 0;
    int _leaderLossDenominator = 100;
    // Cumulative thresholds on the leader loss die, per nation slot.
    NationValues _fireWound{};
    NationValues _fireKill{};
    NationValues _meleeWound{};
    NationValues _meleeKill{};
    NationValues _meleeCapture{};
    std::array<int, TerrainTypeCount> _terrainHeight{};
    int _manHeight = 0;
    int _breastworksChance = 0;
    int _breastworksCrossingCost = 0;
    int _breastworksFireModifier = 0;
    int _fanaticismValue = 2;
    NationValues _artilleryResupply = AllNations(8);
    NationValues _columnFire = AllNations(5);
    int _artilleryMeleeValue = 8;
    int _artilleryFireValue = 50;
    NationValues _lineDisorder = AllNations(10);
    int _bridgeDamageValue = 0;
    int _cavalryChargeFactor = 3;
    int _cavalryChargeMultiple = 4;
    int _disorderMoveNumerator = 1;
    int _disorderMoveDenominator = 2;
    int _abatisMovement = 6;
    int _abatisFire = 0;
    int _trenchMovement = 6;
    int _trenchFire = -50;
    // Per mille of the fire, attack and defence values.
    double _fireLow = 4.0;
    double _fireHigh = 20.0;
    double _attackLow = 40.0;
    double _attackHigh = 160.0;
    double _defenseLow = 20.0;
    double _defenseHigh = 100.0;
    double _randomFatigueFactor = 3.0;

    bool operator==(const ParameterFields& other) const = default;
};
