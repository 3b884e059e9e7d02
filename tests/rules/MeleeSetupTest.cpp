// Tests of the Melee layer's set-up: beginning a melee, adding attackers with every refusal,
// the effective forces of both sides, the checks before resolving, and the odds prediction
// with its boundaries in single precision.
#include "MeleeFixture.h"

#include "OptionalRule.h"

namespace {

using meleefixture::MeleeBattle;
using meleefixture::MeleeEngine;

// Drives an engine through a melee on a small map: records go into hexes, CanBeginMelee fixes the
// defending hex and totals the defenders, Add commits attackers by their stack positions, and
// ResolveRefusal or MeleeOdds then judges the result. The order matters, because the engine keeps
// one melee in _melee and marks committed units in their own flags, so a test that starts over has
// to clear its stacks, call ClearMelee or call Reset. Expected results are exact refusal texts, an
// empty text meaning accepted, and the effective and actual forces left in _melee.
class MeleeSetupTest : public MeleeBattle {};

// One position serves from the wrong targets to the legal one. An x of -1 gets the same answer as
// an empty hex, so a hex off the map must be caught before its stack is read.
TEST_F(MeleeSetupTest, BeginningRefusals)
{
    Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    XCString out;
    EXPECT_STREQ(engine.TryBeginMelee(out, 3, 4).Text(), "No units in target hex");
    EXPECT_STREQ(engine.TryBeginMelee(out, 3, 3).Text(), "Cannot melee against own units");
    EXPECT_STREQ(engine.TryBeginMelee(out, -1, 2).Text(), "No units in target hex");
    // Under this optional rule TryBeginMelee refuses even the legal target in the Movement Phase,
    // while CanBeginMelee with false as its last argument still accepts it. A caller that needs
    // the phase enforced cannot rely on that form of CanBeginMelee.
    engine._rules = OptionalRule::OptionalMeleeResolution;
    engine._phase = MovementPhase;
    EXPECT_STREQ(engine.TryBeginMelee(out, 3, 2).Text(), "Can only initiate melee in Melee Phase");
    EXPECT_TRUE(engine.CanBeginMelee(3, 2, false));
    engine._phase = MeleePhase;
    EXPECT_STREQ(engine.TryBeginMelee(out, 3, 2).Text(), "");
    // Beginning alone fills in the defending hex and both defender totals, before any attacker is
    // named. Nothing reduces the regiment here, so its effective and actual forces are both 550.
    EXPECT_EQ(engine._melee.defendingHex, HexPos(3, 2));
    EXPECT_EQ(engine._melee.defenderForce, 550);
    EXPECT_EQ(engine._melee.defenderActual, 550);
}

TEST_F(MeleeSetupTest, AddingRefusals)
{
    // One attacker in (3, 3) against a regiment in (3, 2), which lies in direction Up. An empty
    // refusal means that the unit must be accepted.
    struct Case {
        const char* what;
        const char* name;
        unsigned flags;
        int strength; // 0 keeps the item's
        Direction facing;
        std::uint32_t rules;
        const char* refusal;
    };
    // Neighbouring rows fix the limits: 24 men are refused and 25 pass. The target lies Up, so a
    // unit facing Up or UpLeft reaches it, the second because Up is the next hexside clockwise,
    // while Down is refused unless the unit is skirmishing. NoDetachedMelee stops detached
    // infantry but not detached cavalry.
    const Case cases[] = {
        {"committed", "1er Ligne", UnitFlag::Committed, 0, Direction::Up, 0, "Unit is already commited to attack"},
        {"meleed", "1er Ligne", UnitFlag::Meleed, 0, Direction::Up, 0,
         "Cannot attack with units that have already attacked"},
        {"fixed", "1er Ligne", UnitFlag::Fixed, 0, Direction::Up, 0, "Fixed unit cannot initiate melee"},
        {"routed", "1er Ligne", UnitFlag::Routed, 0, Direction::Up, 0,
         "Cannot attack with units that have been routed"},
        {"gun", "Batterie a pied", UnitFlag::Travel, 0, Direction::Up, 0, "Cannot attack with artillery"},
        {"square", "1er Ligne", UnitFlag::Square, 0, Direction::Up, 0, "Cannot attack with units that are in square"},
        {"detached", "1er Ligne", UnitFlag::Detached, 0, Direction::Up, OptionalRule::NoDetachedMelee,
         "Detached units cannot melee attack"},
        {"detached cavalry may", "1er Cuirassiers", UnitFlag::Detached, 0, Direction::Up, OptionalRule::NoDetachedMelee,
         ""},
        {"wagon", "Parc", 0, 0, Direction::Up, 0, "Non-fighting unit in attacking force"},
        {"24 men", "1er Ligne", 0, 24, Direction::Up, 0, "Unit is too small to attack"},
        {"25 men", "1er Ligne", 0, 25, Direction::Up, 0, ""},
        {"facing away", "1er Ligne", 0, 0, Direction::Down, 0, "Cannot attack when not facing defending hex"},
        {"facing the next clockwise", "1er Ligne", 0, 0, Direction::UpLeft, 0, ""},
        {"a skirmisher need not face", "1er Ligne", UnitFlag::Skirmishers, 0, Direction::Down, 0, ""},
    };
    for (const Case& c : cases) {
        // Both stacks are emptied because Put adds to what is there: with the last row's unit
        // still in place, position 1 would name the old record, possibly already committed.
        Stack(3, 3).Clear();
        Stack(3, 2).Clear();
        Put("Foot Regiment", 3, 2, 0, Direction::Down);
        engine._rules = c.rules;
        // The melee is begun afresh for the row, after its rules are set and before the attacker
        // is placed, since Add needs a defending hex.
        ASSERT_TRUE(engine.CanBeginMelee(3, 2, true)) << c.what;
        UnitState& unit = Put(c.name, 3, 3, c.flags, c.facing);
        if (c.strength)
            unit.strength = c.strength;
        EXPECT_STREQ(Add(3, 3, {1}).c_str(), c.refusal) << c.what;
        // A refused unit must not be left committed. The exception is the row whose unit carries
        // the flag from the start: it is refused for that flag and keeps it.
        EXPECT_EQ((At(3, 3, 1).flags & UnitFlag::Committed) != 0, c.refusal[0] == 0 || (c.flags & UnitFlag::Committed))
            << c.what;
    }
}

// Covers the refusals that depend on the hex or the nation of the attackers instead of their
// condition.
TEST_F(MeleeSetupTest, HexAndNationRefusals)
{
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("1er Ligne", 3, 3);
    Put("1er Ligne", 5, 5);
    // Asked before any melee is begun, so even a unit that could attack is refused. The same
    // call's other refusals can only be reached once CanBeginMelee has set the hex.
    EXPECT_EQ(Add(3, 3, {1}), "No defending hex has been specified");
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    EXPECT_EQ(Add(3, 2, {1}), "Cannot attack with units from other side");
    EXPECT_EQ(Add(3, 3, {}), "No attacking units have been selected");
    EXPECT_EQ(Add(5, 5, {1}), "Cannot attack from non-adjacent hex");

    // The allies attack a French hex: the British set the nation, the Prussians may not join.
    Reset();
    // The active side is switched so that the British and Prussians are the attackers; with side 0
    // they would be refused as units of the other side.
    engine._side = 1;
    Put("1er Ligne", 3, 2, 0, Direction::Down);
    Put("Foot Regiment", 3, 3);
    const HexPos flank = Next(3, 2, Direction::DownRight);
    // The Prussians stand to the lower right of the target and face UpLeft, straight back at it.
    // Adjacency and facing are therefore in order, and the nation is what remains to refuse them.
    Put("Fusiliers", flank.x, flank.y, 0, Direction::UpLeft);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    EXPECT_EQ(Add(3, 3, {1}), "");
    // The first accepted unit fixes the nation of the whole attack, and later additions from any
    // hex are compared with it.
    EXPECT_EQ(engine._melee.attackerNation, rulesbattle::BritishSlot);
    EXPECT_EQ(Add(flank.x, flank.y, {1}), "Units of different nations cannot melee together");
}

// Units are committed one after another in the order of the selection, and a refusal stops the run
// without undoing the earlier ones. Callers must expect a part of the selection to be committed
// after a refusal.
TEST_F(MeleeSetupTest, ASelectionThatFailsOnItsThirdUnitKeepsTheFirstTwo)
{
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("1er Ligne", 3, 3);
    Put("2e Ligne", 3, 3);
    Put("Batterie a pied", 3, 3, UnitFlag::Travel);
    // This unit could attack by itself. It shows that the positions after the refused one are not
    // tried.
    Put("3e Ligne", 3, 3);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    EXPECT_EQ(Add(3, 3, {1, 2, 3, 4}), "Cannot attack with artillery");
    EXPECT_TRUE(At(3, 3, 1).flags & UnitFlag::Committed);
    EXPECT_TRUE(At(3, 3, 2).flags & UnitFlag::Committed);
    EXPECT_FALSE(At(3, 3, 3).flags & UnitFlag::Committed);
    EXPECT_FALSE(At(3, 3, 4).flags & UnitFlag::Committed);
    // The 600 men of the first unit and the 400 of the second are already in the total, although
    // Add returned a refusal.
    EXPECT_EQ(engine._melee.attackerActual, 1000);
    // Clearing ends the melee and every commitment.
    engine.ClearMelee();
    EXPECT_EQ(engine._melee.defendingHex, HexPos(-1, -1));
    EXPECT_FALSE(At(3, 3, 1).flags & UnitFlag::Committed);
    EXPECT_EQ(engine._melee.attackerActual, 0);
}

// Position 1 is named twice and counted once; 9 and -3 name nothing in a stack of one. Without the
// check for repeats the total would be 1200, or the second mention would be refused as already
// committed.
TEST_F(MeleeSetupTest, PositionsOutsideTheStackOrNamedTwiceAreIgnored)
{
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("1er Ligne", 3, 3);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    EXPECT_EQ(Add(3, 3, {1, 1, 9, -3}), "");
    EXPECT_EQ(engine._melee.attackerActual, 600);
}

// The men and the counters of an attack have separate limits and separate texts, so the test trips
// one limit and then the other.
TEST_F(MeleeSetupTest, StackingLimitsOfTheAttackers)
{
    engine._parameters._maxStacking = 900;
    engine._parameters._maxCounters = 2;
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("1er Ligne", 3, 3);
    Put("2e Ligne", 3, 3);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    // 600 and 400 men make 1000, above the limit of 900.
    EXPECT_EQ(Add(3, 3, {1, 2}), "Total attacking force exceeds stacking limitations");
    const HexPos flank = Next(3, 2, Direction::DownLeft);
    Put("Voltigeurs", flank.x, flank.y, UnitFlag::Skirmishers);
    Put("Gardes Nationaux", flank.x, flank.y, UnitFlag::Skirmishers);
    // The limit on men is raised out of the way, so that the limit of 2 counters is the one that
    // refuses the skirmishers.
    engine._parameters._maxStacking = 2000;
    EXPECT_EQ(Add(flank.x, flank.y, {1, 2}), "Number of attacking units exceeds stacking limitations");
}

// Attacking a hex of mounted cavalry adds two demands on infantry, tested in this order: the
// target must be obstructed terrain, and then the infantry must be in column. Mounted cavalry
// attacks even in the open.
TEST_F(MeleeSetupTest, AttackingMountedCavalry)
{
    struct Case {
        const char* what;
        const char* name;
        unsigned flags; // added to the new record's
        TerrainType defenderTerrain;
        const char* refusal;
    };
    const Case cases[] = {
        {"infantry in line", "1er Ligne", 0, TerrainType::Clear,
         "Cannot melee attack mounted cavalry with infantry unless in obstructed terrain"},
        {"infantry in line in a forest", "1er Ligne", 0, TerrainType::Forest,
         "Can melee attack mounted cavalry only with units in column"},
        {"infantry in column in a forest", "1er Ligne", UnitFlag::Travel, TerrainType::Forest, ""},
        {"mounted cavalry", "1er Cuirassiers", 0, TerrainType::Clear, ""},
    };
    for (const Case& c : cases) {
        Stack(3, 3).Clear();
        Stack(3, 2).Clear();
        // The terrain stays on the map from row to row, so it is set for each one; otherwise the
        // cavalry row would inherit the forest.
        engine.SetTerrain(3, 2, c.defenderTerrain);
        Put("Horse Regiment", 3, 2, 0, Direction::Down);
        ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
        // CanBeginMelee works out this flag from the defenders, and the checks in Add depend on
        // it.
        EXPECT_TRUE(engine._melee.defendersAllMounted) << c.what;
        Put(c.name, 3, 3, c.flags);
        EXPECT_EQ(Add(3, 3, {1}), c.refusal) << c.what;
    }
    // Dismounted cavalry cannot.
    Stack(3, 3).Clear();
    UnitState& dismounted = Put("1er Cuirassiers", 3, 3);
    // Travel means mounted for cavalry and in column for infantry. Put only adds flags to those of
    // a new record, so dismounting has to clear the flag afterwards. The unit then fails the
    // column check even in the open, because the demand for obstructed terrain is made of infantry
    // alone.
    dismounted.flags &= ~UnitFlag::Travel;
    engine.SetTerrain(3, 2, TerrainType::Clear);
    // The Horse Regiment of the last row is still in (3, 2), as only the attackers' stack was
    // cleared.
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    EXPECT_EQ(Add(3, 3, {1}), "Can melee attack mounted cavalry only with units in column");
}

// An attacker must be able to enter the hex it attacks. Cavalry cannot enter a chateau, and
// infantry cannot enter open water.
TEST_F(MeleeSetupTest, MovesIntoTheDefendingHex)
{
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    engine.SetTerrain(3, 2, TerrainType::Chateau);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    Put("1er Cuirassiers", 3, 3);
    EXPECT_EQ(Add(3, 3, {1}), "Units cannot make move into attacking hex");
    // The terrain is changed after the melee was begun and still counts, so Add reads the map when
    // it is called and not a copy taken at the beginning.
    engine.SetTerrain(3, 2, TerrainType::Water);
    Stack(3, 3).Clear();
    Put("1er Ligne", 3, 3);
    EXPECT_EQ(Add(3, 3, {1}), "Units cannot make move into attacking hex");
    // Frost turns the water into passable ground. The same unit is simply added again, which works
    // because its earlier refusal did not commit it.
    engine._season = SeasonFrozen;
    EXPECT_EQ(Add(3, 3, {1}), "");
}

// The effective attacking force of one unit attacking from (3, 3) into (3, 2), a Clear
// hex held by the Foot Regiment (550 men, quality 4) facing the attacker.
TEST_F(MeleeSetupTest, AttackerForces)
{
    // One change to the plain attack of a row's unit, with the resulting effective force and the
    // men actually present. Modifiers alter force and leave actual alone.
    struct Case {
        const char* what;
        const char* name;
        unsigned flags; // added to the new record's
        int fatigue;
        int movementUsed;
        void (*prepare)(MeleeBattle&);
        int force;
        int actual;
    };
    // From the 600 of plain line infantry, a missing bayonet, disorder or a forest behind the
    // attacker leaves a third, 200. Fatigue of 300, 600 and 1000 takes off 10, 20 and 40 percent.
    // A column adds a quarter, 750; a flank attack adds 40 percent, 840; a leader adds 20 percent,
    // 720. A charge triples mounted cavalry's 375 to 1125.
    const Case cases[] = {
        {"line infantry", "1er Ligne", 0, 0, 0, nullptr, 600, 600},
        {"a bayonet-less weapon", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) { b.engine._parameters.Weapons().Find('M')->bayonet = false; }, 200, 600},
        {"disordered", "1er Ligne", UnitFlag::Disordered, 0, 0, nullptr, 200, 600},
        {"tired", "1er Ligne", 0, 300, 0, nullptr, 540, 600},
        {"exhausted", "1er Ligne", 0, 600, 0, nullptr, 480, 600},
        {"exhausted at the maximum", "1er Ligne", 0, 1000, 0, nullptr, 360, 600},
        {"column (French)", "1er Ligne", UnitFlag::Travel, 0, 0, nullptr, 750, 600},
        {"quality 5 cavalry, mounted", "1er Cuirassiers", 0, 0, 0, nullptr, 375, 300},
        {"dismounted cavalry", "1er Cuirassiers", 0, 0, 0,
         [](MeleeBattle& b) { b.At(3, 3, 1).flags &= ~UnitFlag::Travel; }, 225, 300},
        {"charging cavalry that has moved", "1er Cuirassiers", UnitFlag::Charging, 0, 3, nullptr, 1125, 300},
        {"flank attack: the defender faces away", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) { b.At(3, 2, 1).facing = Direction::Up; }, 840, 600},
        {"uphill", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) {
             // The target is raised by two levels at 10 percent a level: 600 plus 20 percent is
             // 720.
             b.engine.SetElevation(3, 2, 2);
             b.engine._parameters._elevationCombat = 10;
         },
         720, 600},
        {"over a wall, hindered", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) {
             // The wall hinders and also has a modifier: a third of 600 is 200, and 30 percent
             // less is 140. The entries for hexside layers follow those for terrain types in one
             // array, hence the offset by TerrainTypeCount.
             b.engine.SetHexside(3, 2, Direction::Down, HexsideLayer::Wall);
             b.engine._parameters._terrainCombat[TerrainTypeCount + static_cast<int>(HexsideLayer::Wall)] = -30;
         },
         140, 600},
        {"a chateau halves", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) { b.engine.SetTerrain(3, 2, TerrainType::Chateau); }, 300, 600},
        {"terrain modifiers in place of the halving", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) {
             // With the optional rule the table's -50 replaces the fixed halving. If both applied,
             // the force would be 150 instead of 300.
             b.engine.SetTerrain(3, 2, TerrainType::Chateau);
             b.engine._rules = OptionalRule::MeleeTerrainModifiers;
             b.engine._parameters._terrainCombat[static_cast<int>(TerrainType::Chateau)] = -50;
         },
         300, 600},
        {"attacking out of a forest", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) { b.engine.SetTerrain(3, 3, TerrainType::Forest); }, 200, 600},
        {"both sides can fire: +20, less 10 for the defenders' fire at half the attackers' men", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) { b.engine._parameters.Weapons().Find('M')->values[0] = 1.0; }, 660, 600},
        {"defenders that face away neither fire nor hold the flank", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) {
             // The fire bonus of 20 percent and the flank bonus of 40 are added to each other, 600
             // * 1.6 = 960. Multiplying them would give 1008. Defenders that face away do not
             // fire, so nothing is taken off.
             b.engine._parameters.Weapons().Find('M')->values[0] = 1.0;
             b.At(3, 2, 1).facing = Direction::Up;
         },
         960, 600},
        {"defenders of as many men as the attackers: less 20", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) {
             // At 600 defenders against 600 attackers the deduction for their fire grows from 10
             // to 20 percent and cancels the attackers' own 20. With 550 men it was only 10,
             // giving 660.
             b.engine._parameters.Weapons().Find('M')->values[0] = 1.0;
             b.At(3, 2, 1).strength = 600;
         },
         600, 600},
        {"a committed leader in the hex", "1er Ligne", 0, 0, 0,
         [](MeleeBattle& b) {
             // The leader goes below the infantry, so he is position 2 and the loop's Add of
             // position 1 still names the infantry. He must be committed to count, and he adds no
             // men to the actual force.
             b.Put("Col. Premier", 3, 3);
             b.Add(3, 3, {2});
         },
         720, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows change the weapons table, the rules and the map. Without a fresh battle the missing
        // bayonet, for example, would carry over into the rows that follow.
        Reset();
        Put("Foot Regiment", 3, 2, 0, Direction::Down);
        UnitState& unit = Put(c.name, 3, 3, c.flags);
        unit.fatigue = c.fatigue;
        unit.movementUsed = c.movementUsed;
        ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
        // The change is made after the melee is begun and before the attacker is added. Rows that
        // turn or enlarge the defenders thus also show that the attackers' force is worked out
        // from the defenders as they stand later.
        if (c.prepare)
            c.prepare(*this);
        ASSERT_EQ(Add(3, 3, {1}), "");
        XCString refusal;
        // The attackers' effective force is read after this call, and the empty refusal confirms
        // that the melee could be resolved as it stands.
        engine.ResolveRefusal(refusal);
        EXPECT_STREQ(refusal.Text(), "");
        EXPECT_EQ(engine._melee.attackerForce, c.force);
        EXPECT_EQ(engine._melee.attackerActual, c.actual);
    }
}

// The effective defending force of one record in (3, 2), attacked by the 1er Ligne from (3, 3).
TEST_F(MeleeSetupTest, DefenderForces)
{
    // One change to a single defending record. As with the attackers, force is the effective
    // strength and actual the men present.
    struct Case {
        const char* what;
        const char* name;
        unsigned flags; // added to the new record's
        int fatigue;
        void (*prepare)(MeleeBattle&);
        int force;
        int actual;
    };
    // Results are cut to whole men: a routed third of 550 is 183, and the two thirds left to
    // disordered men are 366. Attackers in disorder keep only one third. Fatigue costs defenders
    // half of what it costs attackers, 10 percent at 600 and 20 at 1000. Isolation halves to 275,
    // and together with a rout it leaves nothing.
    const Case cases[] = {
        {"line infantry", "Foot Regiment", 0, 0, nullptr, 550, 550},
        {"with a leader", "Foot Regiment", 0, 0, [](MeleeBattle& b) { b.Put("Col. Test", 3, 2); }, 660, 550},
        {"routed", "Foot Regiment", UnitFlag::Routed, 0, nullptr, 183, 550},
        {"routed and isolated", "Foot Regiment", UnitFlag::Routed | UnitFlag::Isolated, 0, nullptr, 0, 550},
        {"isolated", "Foot Regiment", UnitFlag::Isolated, 0, nullptr, 275, 550},
        {"disordered", "Foot Regiment", UnitFlag::Disordered, 0, nullptr, 366, 550},
        {"exhausted", "Foot Regiment", 0, 600, nullptr, 495, 550},
        {"exhausted at the maximum", "Foot Regiment", 0, 1000, nullptr, 440, 550},
        {"guns count their men per gun", "Foot Battery", 0, 0, nullptr, 48, 150},
        {"dismounted cavalry", "Horse Regiment", 0, 0, [](MeleeBattle& b) { b.At(3, 2, 1).flags &= ~UnitFlag::Travel; },
         225, 300},
        {"uncrewed guns do not count", "Foot Battery", UnitFlag::Uncrewed, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        UnitState& unit = Put(c.name, 3, 2, c.flags, Direction::Down);
        unit.fatigue = c.fatigue;
        // The change has to come before CanBeginMelee, which is where the defenders' totals are
        // worked out.
        if (c.prepare)
            c.prepare(*this);
        ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
        EXPECT_EQ(engine._melee.defenderForce, c.force);
        EXPECT_EQ(engine._melee.defenderActual, c.actual);
    }
}

// One melee is built up step by step, and the check is asked after each step, so the order of the
// statements is the test.
TEST_F(MeleeSetupTest, ResolveRefusals)
{
    XCString out;
    EXPECT_STREQ(engine.ResolveRefusal(out).Text(), "No defending hex has been specified");
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    // The leader is placed first and is position 1; the infantry is position 2. Adding the leader
    // alone succeeds but does not make an attacking force.
    Put("Col. Premier", 3, 3);
    Put("1er Ligne", 3, 3);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    EXPECT_STREQ(engine.ResolveRefusal(out).Text(), "No attacking units have been selected");
    ASSERT_EQ(Add(3, 3, {1}), "");
    EXPECT_STREQ(engine.ResolveRefusal(out).Text(), "No attacking units have been selected") << "a leader alone";
    ASSERT_EQ(Add(3, 3, {2}), "");
    EXPECT_STREQ(engine.ResolveRefusal(out).Text(), "");
    // Once the defenders count as having meleed, the complete attack is refused. Marking the hex
    // as known to be occupied lifts that refusal again.
    engine.MarkMeleed(3, 2);
    EXPECT_STREQ(engine.ResolveRefusal(out).Text(), "All units in defending hex have already meleed");
    engine.MarkKnownOccupied(3, 2);
    EXPECT_STREQ(engine.ResolveRefusal(out).Text(), "");
}

TEST_F(MeleeSetupTest, OddsShiftBoundariesInSinglePrecision)
{
    // Losses equal to the forces: the ratio is defender force : attacker force.
    struct Case {
        int defender;
        int attacker;
        int shift;
    };
    // The shifts follow from defender over attacker: below 0.5 it is 3, from 0.5 it is 2, from
    // 0.625 it is 1, from 5/6 to 6/5 it is 0, above 6/5 it is -1, above 1.6 it is -2 and above 2
    // it is -3. Rounding to single precision decides the rows on 5/6, 6/5 and 1.6, so computing
    // the ratio in double would move them. Infinity ends at -3, and zero over zero at 0.
    const Case cases[] = {
        {5, 6, 1},                                                // 5/6 in single precision lies below 5/6
        {6, 5, -1},                                               // 6/5 in single precision lies above 6/5
        {1, 1, 0},  {9, 10, 0}, {10, 9, 0}, {4, 5, 1}, {5, 8, 1}, // 0.625 exactly is no longer a strong side
        {3, 5, 2},  {1, 2, 2},                                    // 0.5 exactly
        {2, 5, 3},  {5, 4, -1}, {8, 5, -2},                       // 1.6 in single precision lies above 1.6
        {3, 2, -1}, {2, 1, -2},                                   // 2 exactly
        {5, 2, -3}, {1, 0, -3},                                   // a zero denominator
        {0, 0, 0},                                                // not a number
        {0, 7, 3},
    };
    // Low and high are equal and the same for both sides, so the loss factors cancel out of the
    // ratio.
    engine._parameters._attackLow = engine._parameters._attackHigh = 1000.0;
    engine._parameters._defenseLow = engine._parameters._defenseHigh = 1000.0;
    for (const Case& c : cases)
        EXPECT_EQ(engine.OddsShift(c.attacker, c.defender), c.shift) << c.defender << ":" << c.attacker;
}

// Checks the whole text with its forces, the code that goes with it, and the shorter forms under
// fog of war and for a chateau.
TEST_F(MeleeSetupTest, OddsTexts)
{
    engine._parameters._attackLow = engine._parameters._attackHigh = 1000.0;
    engine._parameters._defenseLow = engine._parameters._defenseHigh = 1000.0;
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    UnitState& attacker = Put("1er Ligne", 3, 3);
    int code = 0;
    EXPECT_EQ(std::string(engine.MeleeOdds(code).Text()), "No defending hex has been specified");
    // A refusal is returned as the text itself, and the code is what tells it apart from a
    // prediction.
    EXPECT_EQ(code, MeleeEngine::OddsRefused);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    ASSERT_EQ(Add(3, 3, {1}), "");
    struct Case {
        int attackerStrength;
        const char* text;
        int code;
    };
    // The defenders stay at 550. 550/660 is exactly 5/6 and falls on the attackers' side, 550/1100
    // is 0.5 and still shift 2, and 550/458 is about 1.201, just past 6/5 for the defenders.
    const Case cases[] = {
        {550, "No prediction", 0},
        {660, "Advantage (slight) attacker", 1},
        {880, "Advantage (slight) attacker", 1}, // 0.625 exactly
        {1000, "Advantage attacker", 2},
        {1100, "Advantage attacker", 2},
        {1200, "Advantage (strong) attacker", 3},
        {458, "Advantage (slight) defender", -1},
        {300, "Advantage defender", -2},
        {250, "Advantage (strong) defender", -3},
    };
    for (const Case& c : cases) {
        // Strength is changed on the committed record without adding it again. The text has to
        // show the new number, so MeleeOdds works out the forces at every call.
        attacker.strength = c.attackerStrength;
        const std::string text = engine.MeleeOdds(code).Text();
        EXPECT_EQ(text, std::string(c.text) + "\n\nEffective attacking force of " + std::to_string(c.attackerStrength) +
                            " (actual " + std::to_string(c.attackerStrength) +
                            ")\nEffective defending force of 550 (actual 550)\n");
        EXPECT_EQ(code, c.code) << c.attackerStrength;
    }
    // With fog of war no force is shown.
    attacker.strength = 880;
    // Fog also drops the degree of the advantage: 880 men gave a slight advantage before and now
    // give a plain one. Comparing the whole text shows that the lines about forces are gone.
    engine.fogOfWar = true;
    EXPECT_STREQ(engine.MeleeOdds(code).Text(), "Advantage attacker");
    attacker.strength = 550;
    EXPECT_STREQ(engine.MeleeOdds(code).Text(), "No prediction");
    attacker.strength = 300;
    EXPECT_STREQ(engine.MeleeOdds(code).Text(), "Advantage defender");
    engine.fogOfWar = false;
    // A chateau gives no prediction.
    engine.SetTerrain(3, 2, TerrainType::Chateau);
    // 1200 men had a strong advantage in the open. Only the first 15 characters are compared, the
    // words and two line breaks, since the chateau changes the forces printed after them.
    attacker.strength = 1200;
    EXPECT_EQ(std::string(engine.MeleeOdds(code).Text()).substr(0, 15), "No prediction\n\n");
}

// Two melees against a hex with no units in it, where the text names the outcome and no odds are
// given.
TEST_F(MeleeSetupTest, OddsWhoseOutcomeIsKnown)
{
    int code = 0;
    // A bridge that nobody is seen on.
    Bridge bridge;
    // The bridge reaches the hexside towards (3, 3), where the attackers stand. With no defenders
    // to count, its capacity of 120 becomes the defending force.
    bridge.hexsides = DirectionSet(Direction::Down);
    bridge.capacity = 120;
    engine.SetBridge(3, 2, bridge);
    Put("1er Ligne", 3, 3);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    EXPECT_EQ(engine._melee.defenderForce, 120);
    ASSERT_EQ(Add(3, 3, {1}), "");
    EXPECT_STREQ(engine.MeleeOdds(code).Text(), "Bridge Melee initiated");
    EXPECT_EQ(code, MeleeEngine::OddsOutcomeKnown);
    // A hex known to be occupied, with nothing seen: no defending force.
    engine.ClearMelee();
    engine.MarkKnownOccupied(3, 2);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    ASSERT_EQ(Add(3, 3, {1}), "");
    EXPECT_STREQ(engine.MeleeOdds(code).Text(), "Automatic victory");
    EXPECT_EQ(code, MeleeEngine::OddsOutcomeKnown);
}

} // namespace
