// The battle the computer opponent's mover tests play on: the computer opponent's test battle
// under the engine object Control, with enemy distances measured to hexes the test names (so a
// test sets where the enemy stands without placing enemy units that would fire).
#pragma once

#include "AIBattle.h"
#include "Control.h"
#include "ControlView.h"
#include "HexGeometry.h"
#include "MovementTable.h"

#include <algorithm>
#include <vector>

namespace moverbattle {

// The engine object with the enemy's places given by the test: each distance query answers
// the hex distance to the nearest listed hex of its kind, the horizon when there is none.
class MoverEngine : public ControlView {
public:
    int AIEnemyDistance(int x, int y) const override { return DistanceTo(enemy, x, y); }
    int AICavalryDistance(int x, int y) const override { return DistanceTo(cavalry, x, y); }
    int AIInfantryDistance(int x, int y) const override { return DistanceTo(infantry, x, y); }
    int AIArtilleryDistance(int x, int y) const override { return DistanceTo(artillery, x, y); }
    int AIFormedDistance(int x, int y) const override { return DistanceTo(enemy, x, y); }

    int DistanceTo(const std::vector<HexPos>& hexes, int x, int y) const
    {
        int nearest = _tuning[AITuning::MaxDistance];
        for (const HexPos& hex : hexes)
            nearest = std::min(nearest, HexDistance(x, y, hex.x, hex.y));
        return nearest;
    }

    std::vector<HexPos> enemy, cavalry, infantry, artillery;
};

template <int Width = 12, int Height = 12> class MoverBattle : public aibattle::AIBattle<MoverEngine> {
public:
    void SetUp() override
    {
        Build(Width, Height);
        rulesbattle::SetMovementBattle(engine);
        engine._parameters._allowance = {12, 16, 10, 8};
        engine._rules = 0;
        Steady(1234);
    }

    void Road(int x, int y, Direction d) { engine.SetHexside(x, y, d, HexsideLayer::Road); }
    // A road through the hexes, each linked with the next.
    void RoadAlong(const std::vector<HexPos>& hexes)
    {
        for (std::size_t i = 0; i + 1 < hexes.size(); ++i) {
            const Direction d = Direction::FromAdjacent(hexes[i].x, hexes[i].y, hexes[i + 1].x, hexes[i + 1].y);
            Road(hexes[i].x, hexes[i].y, d);
            Road(hexes[i + 1].x, hexes[i + 1].y, d.Opposite());
        }
    }
};

} // namespace moverbattle
