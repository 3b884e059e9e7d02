// Melee and rout on the battle the game ships in "data/", with its own map, order of battle
// and parameter table: a French unit brought next to the first allied stack melees it, and
// marked units take their rout checks; with the clock pinned the whole reports repeat.
#include "Auxiliary.h"
#include "ForcesView.h"
#include "GameClock.h"
#include "LowerRulesView.h"
#include "Melee.h"
#include "RecordTraits.h"
#include "RoutView.h"
#include "RulesBattle.h"
#include "SourceTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

class MeleeBundledBattle : public battlebuilder::BattleBuilder<RoutView<LowerRulesView<Melee>>> {
protected:
    void SetUp() override
    {
        GameClock::SetSource([] { return GameClock::TimePoint(std::chrono::seconds(1736337600)); });
        ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine)) << engine.ParameterLoadError();
        engine._side = 0;
        engine._phase = MeleePhase;
    }

    // The first allied hex (columns outer) with a unit item, and its first neighbour that
    // is empty, on the map and of Clear or Field terrain.
    bool FindTarget(HexPos& defender, HexPos& attacker, Direction& toward)
    {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                if (engine.SideOfHex(x, y) != 1 || !engine.HasCombatUnit(x, y))
                    continue;
                for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                    HexPos n;
                    if (!engine.Neighbour(d, x, y, n) || engine.HexUnits(n.x, n.y).First())
                        continue;
                    const TerrainType t = engine.Terrain(n.x, n.y);
                    if (t != TerrainType::Clear && t != TerrainType::Field)
                        continue;
                    defender = HexPos(x, y);
                    attacker = n;
                    toward = d.Opposite();
                    return true;
                }
            }
        return false;
    }
    // The first French infantry unit in line on the map (columns outer, top first).
    UnitState FirstFrenchLine(HexPos& where) const
    {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                for (auto* node = engine.HexUnits(x, y).First(); node; node = node->_next)
                    if (engine.SideOfHex(x, y) == 0 && Record::IsInfantry(node->_item) &&
                        !Record::IsSkirmisher(node->_item) && node->_item.strength > 100) {
                        where = HexPos(x, y);
                        return node->_item;
                    }
        return UnitState();
    }
};

TEST_F(MeleeBundledBattle, AFrenchLineUnitMeleesTheFirstAlliedStack)
{
    HexPos defender, attacker;
    Direction toward;
    ASSERT_TRUE(FindTarget(defender, attacker, toward));
    HexPos from;
    UnitState unit = FirstFrenchLine(from);
    ASSERT_TRUE(unit.item);
    unit.facing = toward;
    unit.flags &= ~(UnitFlag::Travel | UnitFlag::Fixed);
    engine.PlaceUnit(unit, attacker.x, attacker.y, false);

    const auto melee = [&] {
        XCString out;
        EXPECT_STREQ(engine.TryBeginMelee(out, defender.x, defender.y).Text(), "");
        const int first[] = {1};
        EXPECT_STREQ(engine.TryAddToMelee(out, attacker.x, attacker.y, first, 1).Text(), "");
        int code = 0;
        const std::string odds = engine.MeleeOdds(code).Text();
        engine.ClearMelee();
        return odds;
    };
    const std::string odds = melee();
    EXPECT_EQ(odds, melee()) << "the prediction changes nothing";
    EXPECT_NE(odds.find("Effective attacking force of "), std::string::npos) << odds;

    std::ostringstream before;
    ASSERT_TRUE(engine.Write(before));
    XCString out;
    ASSERT_STREQ(engine.TryBeginMelee(out, defender.x, defender.y).Text(), "");
    const int first[] = {1};
    ASSERT_STREQ(engine.TryAddToMelee(out, attacker.x, attacker.y, first, 1).Text(), "");
    XCString report;
    ASSERT_TRUE(engine.Resolve(report));
    const std::string text = report.Text();
    EXPECT_EQ(text,
              "Loss of 57 to defender and 65 to attacker\n"
              "Attacker loser\n"
              "Effective attacking force of 672 (actual 480)\n"
              "Effective defending force of 420 (actual 420)\n");
    EXPECT_EQ(engine._melee.defendingHex, HexPos(-1, -1));
    std::ostringstream after;
    ASSERT_TRUE(engine.Write(after));
    EXPECT_NE(after.str(), before.str());
}

TEST_F(MeleeBundledBattle, MarkedUnitsTakeTheirRoutChecks)
{
    int marked = 0;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            for (auto* node = engine._hexUnits[x][y].First(); node; node = node->_next)
                if (engine.SideOfHex(x, y) == 0 && Record::IsUnit(node->_item) && marked < 12) {
                    node->_item.flags |= UnitFlag::MoraleCheck | UnitFlag::Enfiladed;
                    node->_item.fatigue = 600;
                    ++marked;
                }
    XCList<HexPos> hexes;
    XCString report;
    engine.RoutPhase(report, hexes);
    const std::string text = report.Text();
    EXPECT_EQ(text,
              "***** 10 units routed out of 16 units checked *****\n"
              "Garde Nationale de Montbrisac at (14, 20)\n"
              "4e Dragons at (16, 26)\n"
              "Batterie a Cheval Sorbenne at (16, 27)\n"
              "12e Chasseurs a Cheval at (17, 27)\n"
              "7e Hussards at (18, 26)\n"
              "47e Ligne, 3e Bataillon at (19, 23)\n"
              "47e Ligne, 2e Bataillon at (21, 23)\n"
              "47e Ligne, 1er Bataillon at (22, 21)\n"
              "and others...\n");
    EXPECT_GT(hexes.Count(), 0);
    // The report repeats from the same state: nothing is marked any more, so a second
    // phase checks nobody.
    XCString again;
    engine.RoutPhase(again, hexes);
    EXPECT_STREQ(again.Text(), "");
}

} // namespace
