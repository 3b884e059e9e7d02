// The battle the skirmisher and charge tests play: the engine object with its distance
// answers taken straight from where the enemy stands (plain hex distance to the nearest hex of
// each kind, up to the horizon), a 12 x 12 Clear map with the movement table, a French
// brigade of line, light, skirmisher and pioneer infantry, cavalry and guns against a British
// brigade, on the computer opponent's test battle.
#pragma once

#include "AIBattle.h"
#include "Control.h"
#include "ControlView.h"
#include "GameClock.h"
#include "HexGeometry.h"
#include "MovementTable.h"
#include "Sides.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace screenbattle {

// The rule tests' frame with one French brigade of every arm and a British brigade.
inline const std::string OrderOfBattleText = rulesbattle::OrderOfBattle(
    "\t\t\tU 600 4 I M 0 1 1er Ligne\n"
    "\t\t\tU 600 4 V R 0 2 1er Leger\n"
    "\t\t\tU 500 4 S R 0 2 Tirailleurs\n"
    "\t\t\tU 400 4 T M 0 1 2e Ligne\n"
    "\t\t\tU 400 4 I M 0 1 3e Ligne\n"
    "\t\t\tU 300 5 H S 0 4 1er Cuirassiers\n"
    "\t\t\tU 300 5 H S 0 4 2e Cuirassiers\n"
    "\t\t\tU 300 5 L S 0 4 1er Hussards\n"
    "\t\t\tU 300 5 L S 0 4 2e Hussards\n"
    "\t\t\tU 400 4 P M 0 1 Sapeurs\n"
    "\t\t\tU 8 4 A C 0 10 Batterie a pied\n",
    "",
    "\tU 550 4 I M 0 3 Foot Regiment\n"
    "\tU 550 4 I M 0 3 Second Foot\n"
    "\tU 200 4 I M 0 3 Light Company\n"
    "\tU 300 4 H S 0 4 Horse Regiment\n"
    "\tU 6 4 A C 0 10 Foot Battery\n",
    "");

// The engine object whose distance answers are measured from the units on the map.
class ScreenEngine : public ControlView {
public:
    int AIEnemyDistance(int x, int y) const override { return Nearest(x, y, AI::EnemyMap); }
    int AICavalryDistance(int x, int y) const override { return Nearest(x, y, AI::CavalryMap); }
    int AIInfantryDistance(int x, int y) const override { return Nearest(x, y, AI::InfantryMap); }
    int AIArtilleryDistance(int x, int y) const override { return Nearest(x, y, AI::ArtilleryMap); }
    int AIFormedDistance(int x, int y) const override { return Nearest(x, y, AI::FormedMap); }

    // Whether the enemy hex counts for the map: combat units without a ship; cavalry when
    // mounted; infantry and formed troops unless only skirmishers; artillery unlimbered.
    bool Seeds(int x, int y, int map) const
    {
        if (SideOfHex(x, y) != OtherSide(_side) || !HasCombatUnit(x, y) || HasShip(x, y))
            return false;
        switch (map) {
        case AI::CavalryMap: return HasMountedCavalry(x, y);
        case AI::InfantryMap: return !OnlySkirmishers(x, y) && HexLineStrength(x, y) != 0;
        case AI::FormedMap: return !OnlySkirmishers(x, y);
        case AI::ArtilleryMap: return HasUnlimberedGuns(x, y);
        default: return true;
        }
    }

    int Nearest(int x, int y, int map) const
    {
        int best = _tuning[AITuning::MaxDistance];
        for (int hx = 0; hx < Width(); ++hx)
            for (int hy = 0; hy < Height(); ++hy)
                if (Seeds(hx, hy, map))
                    best = std::min(best, HexDistance(x, y, hx, hy));
        return best;
    }
};

class ScreenBattle : public aibattle::AIBattle<ScreenEngine> {
public:
    void SetUp() override
    {
        // The week of the year enters every seeded roll.
        GameClock::SetSource([] { return GameClock::TimePoint(std::chrono::seconds(1736337600)); });
        Build(12, 12, OrderOfBattleText);
        Prepare();
    }

    void TearDown() override { GameClock::SetSource({}); }

    // The next case of a table: the same order of battle on an empty Clear map.
    void Fresh()
    {
        engine.Reset();
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                engine.SetTerrain(x, y, TerrainType::Clear);
        Prepare();
    }

    void Prepare()
    {
        rulesbattle::SetMovementBattle(engine);
        engine._parameters._allowance = {8, 12, 8, 4};
        Steady(4711);
        engine.ClearAttackClaims();
        // No opportunity fire unless a test offers firers.
        OfferNoFire();
        engine._tripCount = 1;
        engine._fog[0] = engine._fog[1] = false;
        engine._screenHex = engine._objectiveHex = HexPos();
        engine._moveReport = "";
        path.Clear();
    }

    // The order of the brigade (or of the named formation) toward the objective, its area the
    // whole map and its leader at the leader hex.
    AIOrder Order(int kind, HexPos objective, HexPos leaderHex = HexPos(), const std::string& item = "1re Brigade")
    {
        AIOrder order;
        order.item = ItemNamed(item);
        order.kind = kind;
        order.objective = objective;
        order.area.Extend(0, 0);
        order.area.Extend(engine.Width() - 1, engine.Height() - 1);
        order.leaderHex = leaderHex;
        return order;
    }

    // The order becomes the side to move's only order and the cursor starts on its area.
    AIOrder& Work(const AIOrder& order)
    {
        engine._orders.ClearSide(engine._side);
        engine._orders.Append(order, engine._side);
        engine._cursorOrder = engine._orders.Orders(engine._side).First();
        engine.StartCursor();
        return engine._cursorOrder->_item;
    }

    void Cursor(int x, int y, int scanCode = 0)
    {
        engine._cursorHex = HexPos(x, y);
        engine._scanCode = scanCode;
    }

    // The 1-based position of the named record in the hex, 0 when it is not there.
    int PositionOf(int x, int y, const std::string& name)
    {
        const auto names = Names(x, y);
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? 0 : static_cast<int>(found - names.begin()) + 1;
    }

    XCList<HexPos> path;
};

} // namespace screenbattle
