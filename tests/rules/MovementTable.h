// The movement costs the rule tests play with: a small, made-up table in which most costs
// differ, so that a test tells which entry a step paid.
#pragma once

#include "Date.h"
#include "ParameterData.h"
#include "Phase.h"

#include <array>

namespace rulesbattle {

using Costs = std::array<int, HexsideLayerCount>;
using Terrains = std::array<int, TerrainTypeCount>;

// Terrain: Blocked Clear Water Forest Orchard Marsh Building Chateau Village Rough Field.
// Hexsides: Path Road Pike Rail Stream Creek Hedge Wall Embank High Gate Fort.
inline void SetMovementTable(ParameterData& p)
{
    p._terrainMoveCost[MoverLineInfantry] = Terrains{0, 1, 0, 2, 2, 3, 2, 3, 2, 3, 1};
    p._terrainMoveCost[MoverColumnInfantry] = Terrains{0, 2, 0, 3, 3, 4, 3, 4, 3, 4, 2};
    p._terrainMoveCost[MoverCavalry] = Terrains{0, 1, 0, 4, 2, 6, 0, 5, 3, 4, 1};
    p._terrainMoveCost[MoverArtillery] = Terrains{0, 2, 0, 6, 4, 9, 7, 8, 4, 8, 3};
    p._terrainMoveCost[MoverSupplyWagon] = Terrains{0, 3, 0, 8, 5, 0, 0, 0, 4, 0, 4};
    p._hexsideMoveCost[MoverLineInfantry] = Costs{1, 1, 1, 0, 2, 3, 1, 2, 2, 0, 0, 4};
    p._hexsideMoveCost[MoverColumnInfantry] = Costs{3, 2, 1, 4, 5, 6, 2, 3, 2, 0, 0, 8};
    p._hexsideMoveCost[MoverCavalry] = Costs{2, 1, 1, 0, 4, 5, 3, 4, 2, 0, 0, 6};
    p._hexsideMoveCost[MoverArtillery] = Costs{4, 2, 1, 0, 7, 8, 4, 0, 4, 0, 0, 0};
    p._hexsideMoveCost[MoverSupplyWagon] = Costs{5, 2, 1, 0, 9, 9, 0, 0, 6, 0, 0, 0};
    p._elevationMoveCost = {3, 2, 1, 4, 5};
    p._bridgeMoveCost = 5;
    p._rearMove = 2;
    p._abatisMovement = 6;
    p._trenchMovement = 5;
    p._breastworksCrossingCost = 1;
    p._allowance = {6, 12, 8, 4};
    p._facingCost = {1, 2, 3};
    p._aboutFaceCost = {2, 3, 4};
    p._cavalryChargeMultiple = 4;
}

// The movement table with the stacking, detachment and extended line values of a battle
// that moves by day (dawn 5:00, nightfall 21:00), side 0 in its Movement Phase.
template <typename Engine> void SetMovementBattle(Engine& engine)
{
    ParameterData& p = engine._parameters;
    SetMovementTable(p);
    p._maxStacking = 2000;
    p._maxCounters = 8;
    p._skirmisherFraction = 8;
    p._squadronFraction = 4;
    p._strengthPoint = 25;
    p._extendedLineValue = {600, 900, 8};
    p._dawnHour = 5;
    p._duskHour = 21;
    engine._side = 0;
    engine._phase = MovementPhase;
    static_cast<Date&>(engine) = Date(1809, 5, 21, 12, 0);
}

} // namespace rulesbattle
