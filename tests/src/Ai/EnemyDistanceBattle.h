// The computer opponent's test battle on the whole engine, with its distances to the enemy
// given by the test: the enemy hexes it lists (plain hex distance up to the
// horizon of 20), and fixed distances to enemy cavalry and formed troops.
#pragma once

#include "AIBattle.h"
#include "Control.h"
#include "ControlView.h"
#include "HexGeometry.h"
#include "MovementTable.h"

#include <algorithm>
#include <vector>

namespace enemydistance {

class DistanceControl : public ControlView {
public:
    static constexpr int Horizon = 20;

    int AIEnemyDistance(int x, int y) const override
    {
        int nearest = Horizon;
        for (const HexPos& hex : enemies)
            nearest = std::min(nearest, HexDistance(x, y, hex.x, hex.y));
        return nearest;
    }
    int AICavalryDistance(int, int) const override { return cavalryDistance; }
    int AIFormedDistance(int, int) const override { return formedDistance; }

    std::vector<HexPos> enemies;
    int cavalryDistance = Horizon;
    int formedDistance = Horizon;
};

class EnemyDistanceBattle : public aibattle::AIBattle<DistanceControl> {
public:
    void SetUp() override
    {
        Build(7, 7);
        rulesbattle::SetMovementBattle(engine);
        Steady();
    }

    // The only enemy stands the steps away from (3, 3) in direction d.
    void EnemyToward(int d, int steps) { engine.enemies = {Toward(3, 3, Direction(d), steps)}; }

    // The hex reached from (x, y) by the steps in direction d; (-1, -1) off the map.
    HexPos Toward(int x, int y, Direction d, int steps = 1) const
    {
        HexPos hex(x, y);
        for (int i = 0; i < steps; ++i)
            if (!engine.Neighbour(d, hex.x, hex.y, hex))
                return HexPos(-1, -1);
        return hex;
    }
};

} // namespace enemydistance
