// The tests that keep the computer opponent's units in place: units free to act for their
// formation, defend orders holding their objective, units holding their hex, the reach of a
// unit's fire and the radius a leader keeps to.
#include "EnemyDistanceBattle.h"
#include "FireBattle.h"
#include "ParameterFields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using enemydistance::EnemyDistanceBattle;
using rulesbattle::FrenchSlot;

// Checks the engine's answers on whether a unit stays put, by setting up a small battle and
// comparing results row by row with tables of expected values. The first tests take single
// questions: how far fire reaches, how far a leader ranges, whether a unit is free, whether an
// order holds its objective. The derived fixture further down then asks HoldsPosition, where such
// answers meet the order, terrain, sight and enemy distance. Rows share one engine, so the loops
// that place units rebuild the map or clear orders and stacks before setting up the next case.
class AIMoveHolding : public EnemyDistanceBattle {
public:
    // An order of the formation with its area and objective.
    AIOrder OrderOf(const std::string& formation, int kind, HexPos objective, HexBox area)
    {
        AIOrder order;
        order.item = ItemNamed(formation);
        order.kind = kind;
        order.objective = objective;
        order.area = area;
        return order;
    }
};

TEST_F(AIMoveHolding, AWeaponReachesItsWholeRangeUpToFiveHexesAndHalfOfItBeyond)
{
    // Beyond five hexes the expected reach is half the range, rounded down, plus one: 7 gives 3 +
    // 1 = 4 and 13 gives 6 + 1 = 7. The reach therefore drops from 5 to 4 as the range grows from
    // 5 to 6.
    const struct {
        int range;
        int reach;
    } cases[] = {{1, 1}, {4, 4}, {5, 5}, {6, 4}, {7, 4}, {10, 6}, {13, 7}};
    UnitState& line = Put("1er Ligne", 3, 3);
    // A reference into the engine's own weapon table, so that writing the values below changes
    // what FireReach finds for the unit already on the map.
    WeaponTable::Weapon& musket = *engine._parameters.Weapons().Find(line.item->Weapon());
    for (const auto& c : cases) {
        // The range is the number of leading hexes with a fire value. Clearing first keeps the
        // values of a longer range from surviving into a later row.
        musket.values.fill(0.0);
        for (int r = 0; r < c.range; ++r)
            musket.values[static_cast<std::size_t>(r)] = 0.1;
        EXPECT_EQ(engine.FireReach(line), c.reach) << c.range;
    }
    // A unit without an item has no weapon to look up and must give 0 rather than fail.
    EXPECT_EQ(engine.FireReach(UnitState()), 0);
}

TEST_F(AIMoveHolding, ALeaderKeepsTwiceTheCloseDistanceOrAtMostHisCommandRadius)
{
    // The command radius counts between a floor of 10 and a ceiling of 15: 0 and 8 are raised to
    // 10, 11 and 12 stand, 30 is cut to 15. A maximum distance below that ceiling cuts further, so
    // 30 with a maximum of 14 gives 14.
    const struct {
        int commandRadius;
        int maxDistance;
        int radius;
    } cases[] = {
        {0, 20, 10}, {8, 20, 10}, {10, 20, 10}, {11, 20, 11}, {12, 20, 12}, {30, 20, 15}, {30, 14, 14},
    };
    const UnitState& colonel = Put("Col. Premier", 3, 3);
    for (const auto& c : cases) {
        engine._parameters._commandDistance[CommandBrigade][FrenchSlot] = c.commandRadius;
        engine._tuning.fields[AITuning::MaxDistance] = c.maxDistance;
        EXPECT_EQ(engine.LeaderRadius(colonel), c.radius) << c.commandRadius << " " << c.maxDistance;
    }
}

TEST_F(AIMoveHolding, AUnitIsFreeInItsFormationsWhenItCanActAndHasNotMovedIfAsked)
{
    // The last column may differ from the one before it only for units that have spent movement or
    // carry the moving mark; a unit that is not free stays so under either question. Disorder
    // alone does not take a unit's freedom away.
    const struct {
        const char* name;
        const char* unit;
        const char* formation;
        unsigned flags;
        int movementUsed;
        unsigned flags2;
        bool free;
        bool freeUnmoved;
    } cases[] = {
        {"in its brigade", "1er Ligne", "1re Brigade", 0, 0, 0, true, true},
        {"in its division", "1er Ligne", "1re Division", 0, 0, 0, true, true},
        {"in its corps", "1er Ligne", "Ier Corps", 0, 0, 0, true, true},
        {"in another brigade", "1er Ligne", "2e Brigade", 0, 0, 0, false, false},
        {"having moved", "1er Ligne", "1re Brigade", 0, 3, 0, true, false},
        {"with the moving mark", "1er Ligne", "1re Brigade", 0, 0, UnitFlag2::Moving, true, false},
        {"disordered", "1er Ligne", "1re Brigade", UnitFlag::Disordered, 0, 0, true, true},
        {"a skirmisher detachment", "Voltigeurs", "1re Brigade", UnitFlag::Skirmishers, 0, 0, false, false},
        {"fixed", "1er Ligne", "1re Brigade", UnitFlag::Fixed, 0, 0, false, false},
        {"uncrewed", "Batterie a pied", "1re Brigade", UnitFlag::Uncrewed, 0, 0, false, false},
        {"routed", "1er Ligne", "1re Brigade", UnitFlag::Routed, 0, 0, false, false},
        {"a leader", "Col. Premier", "1re Brigade", 0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        // The unit is made fresh for each row and is not placed on the map, so flags cannot carry
        // over and the answer comes from its item and these three fields.
        UnitState unit(ItemNamed(c.unit));
        unit.flags = c.flags;
        unit.movementUsed = c.movementUsed;
        unit.flags2 = c.flags2;
        const Item* formation = ItemNamed(c.formation);
        EXPECT_EQ(engine.IsFreeUnit(formation, unit, false), c.free) << c.name;
        EXPECT_EQ(engine.IsFreeUnit(formation, unit, true), c.freeUnmoved) << c.name << ", unmoved only";
    }
}

TEST_F(AIMoveHolding, ADefendOrderHoldsAnObjectiveInsideItsAreaNearItsCentre)
{
    // The map is enlarged before the objectives are set, since the area below runs to column and
    // row 13 and the farther exit hex lies at (9, 9).
    Build(14, 14);
    engine._tuning.fields = AITuning::Defaults;
    // The box lists first and last column, then first and last row. Its centre is rounded down: 13
    // / 2 gives 6.
    const HexBox wide = HexBox{0, 13, 0, 13}; // centre (6, 6)
    engine.SetObjective(2, 2, ObjectiveHex{-1, FrenchSlot, false});
    engine.SetObjective(9, 9, ObjectiveHex{-1, rulesbattle::BritishSlot, false});
    // From the centre (6, 6) the limit is five hexes inclusive, so (6, 1) holds and (6, 0) does
    // not. The third area ends at column 5 and leaves the objective in column 6 outside, while
    // HexBox() contains no hex at all.
    const struct {
        const char* name;
        const char* formation;
        int kind;
        HexPos objective;
        HexBox area;
        bool holds;
    } cases[] = {
        {"defend, at the centre", "1re Brigade", AIOrderKind::Defend, {6, 6}, wide, true},
        {"defend to the last", "1re Brigade", AIOrderKind::DefendExtreme, {6, 6}, wide, true},
        {"five hexes from the centre", "1re Brigade", AIOrderKind::Defend, {6, 1}, wide, true},
        {"six hexes from the centre", "1re Brigade", AIOrderKind::Defend, {6, 0}, wide, false},
        {"outside the area", "1re Brigade", AIOrderKind::Defend, {6, 6}, HexBox{0, 5, 0, 13}, false},
        {"an empty area", "1re Brigade", AIOrderKind::Defend, {6, 6}, HexBox(), false},
        {"no objective", "1re Brigade", AIOrderKind::Defend, {-1, -1}, wide, false},
        {"attack", "1re Brigade", AIOrderKind::Attack, {6, 6}, wide, false},
        {"attack at all costs", "1re Brigade", AIOrderKind::AttackExtreme, {6, 6}, wide, false},
        {"no order", "1re Brigade", AIOrderKind::NoOrder, {6, 6}, wide, false},
        {"a division's order", "1re Division", AIOrderKind::Defend, {6, 6}, wide, false},
        {"its own side's exit hex", "1re Brigade", AIOrderKind::Defend, {2, 2}, wide, false},
        {"the enemy's exit hex", "1re Brigade", AIOrderKind::Defend, {9, 9}, wide, true},
    };
    // The last argument names the level of formation whose orders count, which is why a division's
    // order fails here even though its objective and area are those of a row that holds.
    for (const auto& c : cases)
        EXPECT_EQ(engine.HoldsObjective(OrderOf(c.formation, c.kind, c.objective, c.area), KindBrigade), c.holds)
            << c.name;
}

// Puts HoldsPosition under control of the tests: known weapons, a single order for the brigade and
// an enemy at a chosen distance from (3, 3), where the unit under test stands.
class AIMoveHoldsPosition : public AIMoveHolding {
public:
    // The enemy the hexes away from (3, 3), straight up (beyond the map when far); none at 20.
    void EnemyAt(int distance)
    {
        // Each call replaces the enemy of the row before; otherwise the nearest of several would
        // decide the distance.
        engine.enemies.clear();
        if (distance < enemydistance::DistanceControl::Horizon)
            engine.enemies.push_back(HexPos(3, 3 - distance));
    }

    void SetUp() override
    {
        // The base set-up runs first, so that the weapon values written next are the ones the
        // tests see.
        AIMoveHolding::SetUp();
        // Ten ranges with a fire value give a reach of 10 / 2 + 1 = 6, which the gun test asserts
        // before relying on it. The three ranges of the next weapon lie under the five-hex limit
        // and count whole.
        rulesbattle::SetWeapon(engine._parameters, 'C', {1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
        rulesbattle::SetWeapon(engine._parameters, 'M', {0.1, 0.05, 0.02});
    }

    // The brigade's order over the map below its top row; its objective lies in that row,
    // outside the area, unless it is the hex beside (3, 3).
    void Order(int kind, bool objectiveBeside = false)
    {
        engine._orders.Clear();
        // The area's centre is (3, 3), so (4, 3) is one hex away and can be held by a defend
        // order. (6, 0) lies above the area's first row, which rules that reason out and leaves
        // guns, terrain or objective hexes to decide.
        const HexPos objective = objectiveBeside ? HexPos(4, 3) : HexPos(6, 0);
        engine._orders.Append(OrderOf("1re Brigade", kind, objective, HexBox{0, 6, 1, 6}), 0);
    }
};

TEST_F(AIMoveHoldsPosition, DefendingFootHoldsByItsGunsOrInAChateauAndGunsOnObjectives)
{
    // ObjectiveHere is an objective marked on the map in the unit's own hex; ObjectiveBeside is
    // the objective named by the order, one hex away.
    enum Place { Open, WithGuns, Chateau, ObjectiveHere, WaterHex, ObjectiveBeside };
    // The two distances are varied apart to show which one counts. Beside guns it is the nearest
    // formed enemy, in a Chateau the nearest enemy of either sort, and in both cases 10 hexes
    // holds while 11 does not. Column or limbered state cancels the hold.
    const struct {
        const char* name;
        const char* unit;
        unsigned flags;
        int kind;
        Place place;
        int enemy;  // hexes to the nearest enemy, 20 for none
        int formed; // hexes to the nearest formed enemy
        bool holds;
    } cases[] = {
        {"foot beside its guns", "1er Ligne", 0, AIOrderKind::Defend, WithGuns, 20, 10, true},
        {"foot beside its guns, the enemy far", "1er Ligne", 0, AIOrderKind::Defend, WithGuns, 20, 11, false},
        {"foot beside its guns, attacking", "1er Ligne", 0, AIOrderKind::Attack, WithGuns, 20, 10, false},
        {"foot in a Chateau", "1er Ligne", 0, AIOrderKind::Defend, Chateau, 10, 20, true},
        {"foot in a Chateau, the enemy far", "1er Ligne", 0, AIOrderKind::Defend, Chateau, 11, 20, false},
        {"foot in column in a Chateau", "1er Ligne", UnitFlag::Travel, AIOrderKind::Defend, Chateau, 10, 20, false},
        {"routed foot in a Chateau", "1er Ligne", UnitFlag::Routed, AIOrderKind::Defend, Chateau, 10, 20, false},
        {"foot in the open", "1er Ligne", 0, AIOrderKind::Defend, Open, 5, 5, false},
        {"foot beside the objective it holds", "1er Ligne", 0, AIOrderKind::Defend, ObjectiveBeside, 5, 5, true},
        {"foot in column beside the objective it holds", "1er Ligne", UnitFlag::Travel, AIOrderKind::Defend,
         ObjectiveBeside, 5, 5, false},
        {"a gun on an objective", "Batterie a pied", 0, AIOrderKind::Defend, ObjectiveHere, 20, 20, true},
        {"a gun on an objective, attacking", "Batterie a pied", 0, AIOrderKind::Attack, ObjectiveHere, 20, 20, false},
        {"a limbered gun on an objective", "Batterie a pied", UnitFlag::Travel, AIOrderKind::Defend, ObjectiveHere, 20,
         20, false},
        {"a gun on an objective in water", "Batterie a pied", 0, AIOrderKind::Defend, WaterHex, 20, 20, false},
    };
    for (const auto& c : cases) {
        Build(7, 7);
        engine._tuning.fields = AITuning::Defaults;
        Order(c.kind, c.place == ObjectiveBeside);
        engine.SetTerrain(3, 3, TerrainType::Clear);
        engine.SetObjective(3, 3, ObjectiveHex{});
        UnitState& unit = PutExactly(c.unit, 3, 3, c.flags);
        if (c.place == WithGuns)
            Put("Batterie a cheval", 3, 3);
        if (c.place == Chateau)
            engine.SetTerrain(3, 3, TerrainType::Chateau);
        // The water row receives the same objective as the dry one, so the terrain is the sole
        // difference between a gun that holds and one that does not.
        if (c.place == ObjectiveHere || c.place == WaterHex)
            engine.SetObjective(3, 3, ObjectiveHex{5, FrenchSlot, false});
        if (c.place == WaterHex)
            engine.SetTerrain(3, 3, TerrainType::Water);
        // The formed distance is given to the engine directly and does not follow from the enemy
        // placed in the next step.
        engine.formedDistance = c.formed;
        EnemyAt(c.enemy);
        EXPECT_EQ(engine.HoldsPosition(unit, 3, 3), c.holds) << c.name;
    }
}

TEST_F(AIMoveHoldsPosition, AGunHoldsInItsObjectiveOrWhereItReachesTheEnemyInSight)
{
    // With the enemy 7 hexes up, at (3, -4), the gun is out of reach. The objective (3, 1) is 5
    // hexes from that enemy and lets an unlimbered gun hold; (3, 6) is 10 away and does not.
    // Standing in the objective suffices without sight.
    const struct {
        const char* name;
        unsigned flags;
        bool seen;
        int enemy;
        HexPos objective;
        bool holds;
    } cases[] = {
        {"in sight, the enemy within its reach of 6", 0, true, 6, {6, 0}, true},
        {"out of sight, the enemy within reach", 0, false, 1, {6, 0}, false},
        {"in sight, the enemy beyond reach", 0, true, 7, {3, 6}, false},
        {"in sight, its objective nearer the enemy", 0, true, 7, {3, 1}, true},
        {"limbered, its objective nearer the enemy", UnitFlag::Travel, true, 7, {3, 1}, false},
        {"limbered, in sight, the enemy within reach", UnitFlag::Travel, true, 6, {6, 0}, true},
        {"in its objective, out of sight", UnitFlag::Travel, false, 20, {3, 3}, true},
    };
    for (const auto& c : cases) {
        // The map is not rebuilt in this loop, so the old order and the old gun must go before the
        // new ones are set.
        engine._orders.Clear();
        engine._orders.Append(OrderOf("1re Brigade", AIOrderKind::Attack, c.objective, HexBox{0, 6, 1, 6}), 0);
        Stack(3, 3).Clear();
        UnitState& gun = PutExactly("Batterie a pied", 3, 3, c.flags);
        ASSERT_EQ(engine.FireReach(gun), 6);
        // Written as 0 as well as 1, because a sighting from the row before would otherwise
        // remain.
        engine._spotted[1][3][3] = c.seen ? 1 : 0;
        EnemyAt(c.enemy);
        EXPECT_EQ(engine.HoldsPosition(gun, 3, 3), c.holds) << c.name;
    }
    // Foot never holds by these tests.
    Stack(3, 3).Clear();
    // The last row's order is still in force with (3, 3) as its objective, so foot does not hold
    // even in that hex with the enemy next to it.
    UnitState& line = Put("1er Ligne", 3, 3);
    EnemyAt(1);
    EXPECT_FALSE(engine.HoldsPosition(line, 3, 3));
}

TEST_F(AIMoveHoldsPosition, APioneerStaysWithTheGunItReachesFirstUnlessThatGunIsNearerTheEnemy)
{
    // The enemy stands at (3, -2), five hexes from the pioneer. A gun at (3, 4) is six from it, so
    // the pioneer stays; one at (3, 2) is four, so he does not. With two guns the closer to him
    // decides alone: (3, 2) beats (3, 6) and he goes.
    const struct {
        const char* name;
        std::vector<std::pair<HexPos, unsigned>> guns;
        bool holds;
    } cases[] = {
        {"no gun", {}, false},
        {"a gun behind", {{{3, 4}, 0}}, true},
        {"a gun ahead", {{{3, 2}, 0}}, false},
        {"a gun level with it", {{{4, 3}, 0}}, true},
        {"a limbered gun behind", {{{3, 4}, UnitFlag::Travel}}, false},
        {"a limbered gun in its hex", {{{3, 3}, UnitFlag::Travel}}, true},
        {"an uncrewed gun behind", {{{3, 4}, UnitFlag::Uncrewed}}, false},
        {"a gun outside the order's area", {{{3, 0}, 0}}, false},
        {"the nearer gun behind, another ahead", {{{3, 4}, 0}, {{3, 1}, 0}}, true},
        {"the nearer gun ahead, another behind", {{{3, 2}, 0}, {{3, 6}, 0}}, false},
    };
    for (const auto& c : cases) {
        Build(7, 7);
        engine._tuning.fields = AITuning::Defaults;
        // These units belong to the other side, so the acting side and the order list must both be
        // 1.
        engine._side = 1;
        engine._orders.Clear();
        // There is no objective, so the hold must come from a gun. The area starts at row 1, which
        // excludes the gun at (3, 0).
        engine._orders.Append(OrderOf("Brigade Nord", AIOrderKind::Attack, HexPos(-1, -1), HexBox{0, 6, 1, 6}), 1);
        UnitState& pioneer = Put("Pioniere", 3, 3);
        ASSERT_TRUE(pioneer.item->IsPioneer());
        for (const auto& [hex, flags] : c.guns)
            PutExactly("Schanze", hex.x, hex.y, flags);
        EnemyAt(5);
        EXPECT_EQ(engine.HoldsPosition(pioneer, 3, 3), c.holds) << c.name;
    }
}

} // namespace
