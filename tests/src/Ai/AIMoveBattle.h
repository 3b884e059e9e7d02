// The battle the computer opponent's movement tests play: the computer opponent's test battle
// with the movement table and the weapons of the fire tests on a map of a given size, the
// engine object Control with the French side to move.
#pragma once

#include "AIBattle.h"
#include "Control.h"
#include "ControlView.h"
#include "FireBattle.h"
#include "MovementTable.h"

#include <string>
#include <vector>

namespace aimovebattle {

class AIMoveBattle : public aibattle::AIBattle<ControlView> {
public:
    void SetUp() override { Open(9, 9); }

    void Open(int width, int height)
    {
        Build(width, height);
        rulesbattle::SetMovementBattle(engine);
        rulesbattle::SetFireBattle(engine);
        engine._parameters._allowance = {12, 16, 10, 8};
        Steady(1815);
    }

    // The enemy sees the hex.
    void Seen(int x, int y) { engine._spotted[1][x][y] = 1; }

    // The box of the hexes.
    static HexBox Box(const std::vector<HexPos>& hexes)
    {
        HexBox box;
        for (const HexPos& hex : hexes)
            box.Extend(hex.x, hex.y);
        return box;
    }

    // An order of the named formation with the hexes of its units as its area.
    AIOrder& Order(const std::string& formation, int kind, HexPos objective, HexBox area, int side = 0)
    {
        engine._orders.Append(
            AIOrder(ItemNamed(formation), kind, objective.x, objective.y, area, UnitState(), -1, -1, 0), side);
        return engine._orders.Orders(side).Item(0)->_item;
    }

    std::string Next()
    {
        engine.RebuildAIMaps();
        return engine.NextMove(path).Text();
    }

    XCList<HexPos> path;
};

} // namespace aimovebattle
