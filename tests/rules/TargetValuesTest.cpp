// Tests of the fire values: the scaling floor, the fire value of a unit with each halving and
// modifier, the fire strength against each kind of target, the flank and terrain modifiers,
// all computed by hand on the fire battle (a 600-man line fires 30 at range 2, a battery of
// 8 guns 200), and that none of them changes the battle.
#include "FireBattle.h"

#include "HexGeometry.h"
#include "OptionalRule.h"

#include <functional>
#include <sstream>

namespace {

using rulesbattle::FireEngine;

class TargetValuesTest : public rulesbattle::RulesBattle<FireEngine> {
public:
    void SetUp() override
    {
        Build(7, 12);
        rulesbattle::SetFireBattle(engine);
        std::istringstream in(
            "2\n"
            "French B Garde\n"
            "\tBegin\n"
            "\tU 600 7 I M 0 1 Vieille Garde\n"
            "\tU 600 2 I M 0 1 Conscrits\n"
            "\tEnd\n"
            "British B Militia\n"
            "\tBegin\n"
            "\tU 300 3 I M 0 1 Militia\n"
            "\tEnd\n");
        FileError error;
        ASSERT_TRUE(qualities.Read(in, "qualities.oob", error)) << error;
    }

    // A unit of the second order of battle, whose qualities the first one lacks, alone in its hex.
    UnitState& PutOfQuality(const std::string& name, int x, int y)
    {
        ItemView units;
        qualities.CollectLeaves(units);
        for (auto* node = units.First(); node; node = node->_next)
            if (name == node->_item->Name().Text())
                engine.PlaceUnit(UnitState(node->_item), x, y, true);
        return At(x, y, 1);
    }

    // Back to a Clear hex at level 0 without hexsides, breastworks or fortifications.
    void ClearHex(int x, int y)
    {
        engine.SetTerrain(x, y, TerrainType::Clear);
        engine.SetElevation(x, y, 0);
        for (int k = 0; k < HexsideLayerCount; ++k)
            for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
                engine.ClearHexside(x, y, d, LayerOf(k));
        engine.SetBreastworks(x, y, DirectionSet());
        engine.ClearFortification(x, y, FortificationBits::Abatis | FortificationBits::Trench);
        Stack(x, y).Clear();
    }

    // The unit alone at the firer hex.
    UnitState& Firer(const std::string& name, unsigned flags = 0) { return Put(name, fx, fy, flags); }
    UnitState& Victim(const std::string& name, unsigned flags = 0, Direction facing = Direction::Down)
    {
        return Put(name, tx, ty, flags, facing);
    }
    int Strength(const UnitState& firer, const UnitState& target, int modifier = 0)
    {
        return engine.FireStrength(firer, target, HexDistance(fx, fy, tx, ty), fx, fy, tx, ty, modifier);
    }
    void Weather(int fire, int artillery)
    {
        ParameterData::WeatherEntry entry;
        entry.fire = fire;
        entry.artilleryFire = artillery;
        engine._parameters.Weather().Append(entry);
        engine.SetWeather(1);
    }

    int fx = 3, fy = 3, tx = 3, ty = 1;
    OrderOfBattle qualities;
};

TEST_F(TargetValuesTest, ScaleFireKeepsAtLeastOne)
{
    struct Case {
        int value, numerator, denominator, scaled;
    };
    const Case cases[] = {
        {20, 1, 2, 10}, {21, 1, 2, 10}, {1, 1, 2, 1}, {0, 3, 2, 1},
        {30, 1, 4, 7},  {30, 5, 4, 37}, {7, 5, 0, 7}, {0, 5, 0, 1},
    };
    for (const Case& c : cases) {
        int value = c.value;
        FireEngine::ScaleFire(value, c.numerator, c.denominator);
        EXPECT_EQ(value, c.scaled) << c.value << " x " << c.numerator << " / " << c.denominator;
    }
}

TEST_F(TargetValuesTest, FireValueOfOneUnit)
{
    struct Case {
        const char* what;
        std::function<void(TargetValuesTest&, UnitState&)> change;
        int modifier;
        bool counterCharge;
        int value;
    };
    const Case cases[] = {
        {"plain", [](TargetValuesTest&, UnitState&) {}, 0, false, 30},
        {"disordered", [](TargetValuesTest&, UnitState& u) { u.flags |= UnitFlag::Disordered; }, 0, false, 15},
        {"disordered and moved",
         [](TargetValuesTest&, UnitState& u) {
             u.flags |= UnitFlag::Disordered;
             u.movementUsed = 1;
         },
         0, false, 7},
        {"disordered, moved, building breastworks",
         [](TargetValuesTest&, UnitState& u) {
             u.flags |= UnitFlag::Disordered | UnitFlag::MakingBreastworks;
             u.movementUsed = 1;
         },
         0, false, 3},
        {"every halving stops at 1",
         [](TargetValuesTest& t, UnitState& u) {
             u.flags |= UnitFlag::Disordered | UnitFlag::RepairingBridge;
             u.movementUsed = 1;
             t.engine._side = 1;
         },
         0, false, 1},
        {"defensive fire", [](TargetValuesTest& t, UnitState&) { t.engine._side = 1; }, 0, false, 15},
        {"defensive fire at a committed attacker", [](TargetValuesTest& t, UnitState&) { t.engine._side = 1; }, 0, true,
         30},
        {"tired", [](TargetValuesTest&, UnitState& u) { u.fatigue = 300; }, 0, false, 27},
        {"exhausted", [](TargetValuesTest&, UnitState& u) { u.fatigue = 600; }, 0, false, 24},
        {"at the most fatigue", [](TargetValuesTest&, UnitState& u) { u.fatigue = 900; }, 0, false, 18},
        {"modifier +50", [](TargetValuesTest&, UnitState&) {}, 50, false, 45},
        {"modifier -100", [](TargetValuesTest&, UnitState&) {}, -100, false, 0},
        {"modifier -150", [](TargetValuesTest&, UnitState&) {}, -150, false, 0},
    };
    for (const Case& c : cases) {
        engine._side = 0;
        Stack(fx, fy).Clear();
        UnitState& firer = Firer("1er Ligne");
        c.change(*this, firer);
        EXPECT_EQ(engine.FireValue(firer, fx, fy, 2, c.modifier, c.counterCharge), c.value) << c.what;
    }
}

TEST_F(TargetValuesTest, FireValueOfGunsPoorQualityAndOtherRanges)
{
    EXPECT_EQ(engine.FireValue(Firer("Batterie a pied"), fx, fy, 2, 0, false), 200) << "0.5 x 8 guns x 50";
    EXPECT_EQ(engine.FireValue(PutOfQuality("Vieille Garde", 5, 5), 5, 5, 2, 0, false), 36) << "quality 7: +20";
    EXPECT_EQ(engine.FireValue(PutOfQuality("Conscrits", 5, 7), 5, 7, 2, 0, false), 24) << "quality 2: -20";
    EXPECT_EQ(engine.FireValue(Put("4e Ligne", 5, 9), 5, 9, 2, 0, false), 22) << "450 men, quality 3";
    EXPECT_EQ(engine.FireValue(Put("1er Ligne", 1, 5), 1, 5, 1, 0, false), 60);
    EXPECT_EQ(engine.FireValue(Put("1er Ligne", 1, 3), 1, 3, 4, 0, false), 0) << "beyond the musket's reach";
}

TEST_F(TargetValuesTest, FireStrengthAgainstEachTarget)
{
    struct Case {
        const char* what;
        const char* firer;
        const char* target;
        unsigned targetFlags;
        std::function<void(TargetValuesTest&)> change;
        int strength;
    };
    const auto none = [](TargetValuesTest&) {};
    const Case cases[] = {
        {"line", "1er Ligne", "Foot Regiment", 0, none, 30},
        {"weak skirmishers", "1er Ligne", "Voltigeurs", UnitFlag::Skirmishers, none, 7},
        {"strong skirmishers", "1er Ligne", "Voltigeurs", UnitFlag::Skirmishers,
         [](TargetValuesTest& t) { t.engine._parameters._maxStacking = 1000; }, 30},
        {"square by muskets", "1er Ligne", "Foot Regiment", UnitFlag::Square, none, 37},
        {"column by muskets", "1er Ligne", "Foot Regiment", UnitFlag::Travel, none, 37},
        {"square by guns", "Batterie a pied", "Foot Regiment", UnitFlag::Square, none, 300},
        {"limbered guns", "1er Ligne", "Foot Battery", UnitFlag::Travel, none, 45},
        {"unlimbered guns", "1er Ligne", "Foot Battery", 0, none, 30},
        {"wagons", "1er Ligne", "Supply Wagon", 0, none, 60},
        {"dense hex", "1er Ligne", "Foot Regiment", 0,
         [](TargetValuesTest& t) {
             t.engine._rules |= OptionalRule::TargetDensityModifier;
             t.Victim("Fusiliers");
             t.Victim("Pioniere");
         },
         32},
        {"dense hex without the rule", "1er Ligne", "Foot Regiment", 0,
         [](TargetValuesTest& t) {
             t.Victim("Fusiliers");
             t.Victim("Pioniere");
         },
         30},
        {"density on a stacking limit of 1", "1er Ligne", "Foot Regiment", 0,
         [](TargetValuesTest& t) {
             t.engine._rules |= OptionalRule::TargetDensityModifier;
             t.engine._parameters._maxStacking = 1;
         },
         30},
        {"rain on muskets", "1er Ligne", "Foot Regiment", 0, [](TargetValuesTest& t) { t.Weather(50, 25); }, 15},
        {"rain on guns close by", "Batterie a pied", "Foot Regiment", 0, [](TargetValuesTest& t) { t.Weather(50, 25); },
         200},
    };
    for (const Case& c : cases) {
        Stack(fx, fy).Clear();
        Stack(tx, ty).Clear();
        engine._parameters.Weather().Clear();
        engine.SetWeather(0);
        engine._rules = 0;
        engine._parameters._maxStacking = 2000;
        UnitState& firer = Firer(c.firer);
        UnitState& target = Victim(c.target);
        target.flags = c.targetFlags;
        c.change(*this);
        EXPECT_EQ(Strength(firer, target), c.strength) << c.what;
    }
}

TEST_F(TargetValuesTest, AStrengthScaledFromNothingIsOne)
{
    UnitState& firer = Firer("1er Ligne");
    UnitState& square = Victim("Foot Regiment", UnitFlag::Square);
    EXPECT_EQ(Strength(firer, square, -100), 1) << "0, then 5/4 with the least of 1";
    square.flags = 0;
    EXPECT_EQ(Strength(firer, square, -100), 0);
}

TEST_F(TargetValuesTest, WeatherOnArtilleryFromFiveHexes)
{
    Weather(50, 25);
    fy = 6;
    ty = 1;
    UnitState& guns = Firer("Batterie a pied");
    UnitState& target = Victim("Foot Regiment");
    EXPECT_EQ(Strength(guns, target), 50) << "200 x 25%";
    engine._parameters.Weapons().Find('C')->fireIndirect = true;
    EXPECT_EQ(Strength(guns, target), 200) << "indirect fire is spared";
    fy = 5;
    engine._parameters.Weapons().Find('C')->fireIndirect = false;
    UnitState& closer = Firer("Batterie a cheval");
    EXPECT_EQ(Strength(closer, target), 150) << "6 guns at range 4";
}

TEST_F(TargetValuesTest, FlankFireModifier)
{
    engine._parameters._enfiladedFire = 25;
    engine._parameters._cavalryFire = 15;
    struct Case {
        const char* what;
        const char* target;
        unsigned flags;
        Direction facing;
        int firerY; // the firer is in column 3, the target at (3, 1)
        bool allSkirmishers;
        int modifier;
    };
    const Case cases[] = {
        {"facing the firer", "Foot Regiment", 0, Direction::Down, 3, false, 0},
        {"firer behind", "Foot Regiment", 0, Direction::Up, 3, false, 25},
        {"firer behind, skirmishers fire", "Foot Regiment", 0, Direction::Up, 3, true, 0},
        {"firer behind a square", "Foot Regiment", UnitFlag::Square, Direction::Up, 3, false, 0},
        {"firer behind a column", "Foot Regiment", UnitFlag::Travel, Direction::Up, 3, false, 0},
        {"mounted cavalry close", "Horse Regiment", UnitFlag::Travel, Direction::Down, 3, false, 15},
        {"mounted cavalry far", "Horse Regiment", UnitFlag::Travel, Direction::Down, 8, false, 7},
        {"cavalry from behind: mounted is column", "Horse Regiment", UnitFlag::Travel, Direction::Up, 3, false, 15},
        {"dismounted cavalry from behind", "Horse Regiment", 0, Direction::Up, 3, false, 25},
    };
    for (const Case& c : cases) {
        Stack(tx, ty).Clear();
        UnitState& target = Victim(c.target, 0, c.facing);
        target.flags = c.flags;
        const unsigned before = target.flags;
        EXPECT_EQ(engine.FlankFireModifier(3, c.firerY, tx, ty, target, c.allSkirmishers), c.modifier) << c.what;
        EXPECT_EQ(target.flags, before) << c.what << ": a value marks nothing";
    }
    UnitState& ship = Victim("HMS Example", 0, Direction::Up);
    EXPECT_EQ(engine.FlankFireModifier(3, 3, tx, ty, ship, false), 0) << "ships have no flank";
}

TEST_F(TargetValuesTest, TerrainFireModifier)
{
    ParameterData& p = engine._parameters;
    // Terrain: Blocked Clear Water Forest Orchard Marsh Building Chateau Village Rough Field,
    // then the hexsides Path ... Fort.
    p._terrainCombat = {0, 0, 0, -20, -10, 0, -40, -60, -30, -35, 0, 0, 0, 0, 0, -5, 0, -15, -25, -12, 0, 0, -45};
    p._breastworksFireModifier = -18;
    p._abatisFire = -7;
    p._trenchFire = -50;
    p._elevationCombat = -6;
    struct Case {
        const char* what;
        const char* target;
        unsigned flags;
        std::function<void(FireEngine&)> change;
        int modifier;
    };
    const Case cases[] = {
        {"clear", "Foot Regiment", 0, [](FireEngine&) {}, 0},
        {"forest", "Foot Regiment", 0, [](FireEngine& e) { e.SetTerrain(3, 1, TerrainType::Forest); }, -20},
        {"a line in a building", "Foot Regiment", 0, [](FireEngine& e) { e.SetTerrain(3, 1, TerrainType::Building); },
         0},
        {"skirmishers in a building", "Voltigeurs", UnitFlag::Skirmishers,
         [](FireEngine& e) { e.SetTerrain(3, 1, TerrainType::Building); }, -40},
        {"guns in a village edge", "Foot Battery", 0, [](FireEngine& e) { e.SetTerrain(3, 1, TerrainType::Village); },
         0},
        {"guns inside a village", "Foot Battery", 0,
         [](FireEngine& e) {
             e.SetTerrain(3, 1, TerrainType::Village);
             e.SetTerrain(3, 2, TerrainType::Forest);
         },
         -30},
        {"limbered guns in a village edge", "Foot Battery", UnitFlag::Travel,
         [](FireEngine& e) { e.SetTerrain(3, 1, TerrainType::Village); }, -30},
        {"wall toward the firer", "Foot Regiment", 0,
         [](FireEngine& e) { e.SetHexside(3, 1, Direction::Down, HexsideLayer::Wall); }, -25},
        {"wall elsewhere", "Foot Regiment", 0,
         [](FireEngine& e) { e.SetHexside(3, 1, Direction::Up, HexsideLayer::Wall); }, 0},
        {"wall and embankment", "Foot Regiment", 0,
         [](FireEngine& e) {
             e.SetHexside(3, 1, Direction::Down, HexsideLayer::Wall);
             e.SetHexside(3, 1, Direction::Down, HexsideLayer::Embank);
         },
         -37},
        {"breastworks", "Foot Regiment", 0, [](FireEngine& e) { e.AddBreastworks(3, 1, Direction::Down); }, -18},
        {"abatis before trench", "Foot Regiment", 0,
         [](FireEngine& e) { e.SetFortification(3, 1, FortificationBits::Abatis | FortificationBits::Trench); }, -7},
        {"trench", "Foot Regiment", 0, [](FireEngine& e) { e.SetFortification(3, 1, FortificationBits::Trench); }, -50},
        {"one level up", "Foot Regiment", 0, [](FireEngine& e) { e.SetElevation(3, 1, 1); }, -6},
        {"two levels up", "Foot Regiment", 0, [](FireEngine& e) { e.SetElevation(3, 1, 2); }, -12},
        {"three levels up", "Foot Regiment", 0, [](FireEngine& e) { e.SetElevation(3, 1, 3); }, -12},
        {"firing uphill from above", "Foot Regiment", 0, [](FireEngine& e) { e.SetElevation(3, 3, 2); }, 0},
        {"never below -90", "Foot Regiment", 0,
         [](FireEngine& e) {
             e.SetTerrain(3, 1, TerrainType::Chateau);
             e.SetFortification(3, 1, FortificationBits::Trench);
         },
         -90},
    };
    for (const Case& c : cases) {
        for (int y = 1; y <= 3; ++y)
            ClearHex(3, y);
        c.change(engine);
        UnitState& target = Victim(c.target);
        target.flags = c.flags;
        EXPECT_EQ(engine.TerrainFireModifier(fx, fy, tx, ty, target), c.modifier) << c.what;
    }
    for (int y = 1; y <= 3; ++y)
        ClearHex(3, y);
    UnitState& moved = Victim("Foot Regiment");
    engine.SetHexside(3, 1, Direction::Down, HexsideLayer::Wall);
    engine.AddBreastworks(3, 1, Direction::Down);
    moved.movementUsed = 1;
    EXPECT_EQ(engine.TerrainFireModifier(fx, fy, tx, ty, moved), 0) << "a unit that moved has no hexside cover";
    EXPECT_EQ(engine.TargetModifier(3, 3, tx, ty, moved, false), 0);
}

} // namespace
