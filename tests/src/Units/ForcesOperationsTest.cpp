// Tests of the Forces layer's operations: hex queries, hex changes, placing, moving and
// removing unit records with their facing and position slots, losses and victory points,
// formation strengths, the status line and the shift of the battle state.
#include "Forces.h"

#include "OptionalRule.h"
#include "TinyBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tinybattle::UnitRecord;

// Fixture that reads a hex's record list back as plain vectors, so that one comparison checks both
// the number of records and their order. Positions in the tests count from 1 along that list, and
// Item(0) of a list answers its last record.
class ForcesOperations : public tinybattle::LoadedForces {
protected:
    // Walks the records of the hex from first to last and takes one value from each: the position
    // slot when positions is true, else the facing. An empty hex gives an empty vector.
    std::vector<int> Facings(int x, int y, bool positions)
    {
        std::vector<int> values;
        for (const auto* node = forces._hexUnits[x][y].First(); node; node = node->_next)
            values.push_back(positions ? node->_item.position.Value() : node->_item.facing.Value());
        return values;
    }
    std::vector<int> Slots(int x, int y) { return Facings(x, y, true); }
    // The records are told apart by the address of their item, so two records of the same item
    // look alike here; tests that need to separate those look at facing, flags or slot instead.
    std::vector<const Item*> Items(int x, int y)
    {
        std::vector<const Item*> items;
        for (const auto* node = forces._hexUnits[x][y].First(); node; node = node->_next)
            items.push_back(node->_item.item);
        return items;
    }
};

// A side played with fog of war where the test says so.
class FogForces : public ForcesView<Forces> {
public:
    // Overrides the virtual query, so the engine's own reveal check sees the two switches. A
    // number that is neither side 0 nor side 1 answers as having no fog.
    bool HasFogOfWar(int side) const override { return side == 0 ? fog0 : side == 1 && fog1; }
    bool fog0 = false;
    bool fog1 = false;
};

// ---- Hex queries ----

TEST_F(ForcesOperations, OwnerIsFirstCrewedRecordOrFirstWhenAllUncrewed)
{
    // With both records uncrewed there is no crewed one to prefer, so the first in the list, the
    // French battery, decides the owner and gives side 0.
    Item* battery = ItemNamed("Foot Battery");
    Item* britishFoot = ItemNamed("Foot Regiment");
    Put(1, 1, UnitRecord(battery, Direction::Up, UnitFlag::Uncrewed));
    Put(1, 1, UnitRecord(britishFoot, Direction::Up, UnitFlag::Uncrewed));
    EXPECT_EQ(forces.OwnerUnit(1, 1)->item, battery);
    EXPECT_EQ(forces.SideOfHex(1, 1), 0);

    // The same two items in the same order, but now the second is crewed: it wins over the
    // uncrewed record before it, and nation and side follow it. An owner taken simply from the
    // first record would give side 0 here.
    Put(2, 2, UnitRecord(battery, Direction::Up, UnitFlag::Uncrewed));
    Put(2, 2, UnitRecord(britishFoot, Direction::Up));
    EXPECT_EQ(forces.OwnerUnit(2, 2)->item, britishFoot);
    EXPECT_EQ(forces.NationOfHex(2, 2), britishFoot->NationSlot());
    EXPECT_EQ(forces.SideOfHex(2, 2), 1);

    // An empty hex has no owner, and nation and side answer -1 because 0 is a valid side.
    EXPECT_EQ(forces.OwnerUnit(0, 0), nullptr);
    EXPECT_EQ(forces.NationOfHex(0, 0), -1);
    EXPECT_EQ(forces.SideOfHex(0, 0), -1);
}

// Queries must give the same answers as for an empty hex, and changes must leave every hex alone,
// so callers can pass neighbours or unset hexes without testing them first.
TEST_F(ForcesOperations, HexesOffTheMapAnswerAsEmptyAndAreNeverChanged)
{
    // The loaded map is 6 by 4, so (6, 0) and (0, 4) are the first hexes past its edges. The
    // others cover one negative coordinate, two negative ones and a pair far outside.
    for (const HexPos hex : {HexPos(-1, 0), HexPos(6, 0), HexPos(0, 4), HexPos(-1, -1), HexPos(1000, 1000)}) {
        SCOPED_TRACE(std::to_string(hex.x) + ", " + std::to_string(hex.y));
        EXPECT_EQ(forces.OwnerUnit(hex.x, hex.y), nullptr);
        EXPECT_EQ(forces.SideOfHex(hex.x, hex.y), -1);
        EXPECT_EQ(forces.CountUnits(hex.x, hex.y), 0);
        EXPECT_FALSE(forces.HasCombatUnit(hex.x, hex.y));
        EXPECT_FALSE(forces.UnitsShown(hex.x, hex.y));
        EXPECT_EQ(forces.SpottedLevel(hex.x, hex.y), 0);
        EXPECT_FALSE(forces.IsHexRevealed(hex.x, hex.y));
        EXPECT_FALSE(forces.HasLosses(hex.x, hex.y));
        EXPECT_EQ(forces.HexLosses(hex.x, hex.y, 1), 0);
        EXPECT_FALSE(forces.HasFortification(hex.x, hex.y, 3));
        EXPECT_TRUE(forces.Breastworks(hex.x, hex.y).IsEmpty());
        EXPECT_FALSE(forces.HasEnemyAdjacent(hex.x, hex.y, 0));
        forces.MarkMeleed(hex.x, hex.y);
        forces.MarkKnownOccupied(hex.x, hex.y);
        forces.AddBreastworks(hex.x, hex.y, Direction::Up);
        forces.SetFortification(hex.x, hex.y, 3);
        forces.PlaceUnit(UnitRecord(ItemNamed("Cuirassiers"), Direction::Up), hex.x, hex.y, true);
        forces.AddLoss(ItemNamed("Cuirassiers"), hex.x, hex.y, 10, true, true);
        // Declared inside the loop because TransferUnits writes new positions into the array; each
        // hex must start from the selection {1}.
        int positions[] = {1};
        EXPECT_EQ(forces.TransferUnits(hex.x, hex.y, 0, 0, positions, 1), 0);
        forces.RemoveUnits(hex.x, hex.y, positions, 1);
        XCList<UnitState> list;
        // RestoreHex exchanges the holder with the one stored in the hex, so a 3 that is still
        // there afterwards shows that nothing was exchanged.
        int holder = 3;
        forces.RestoreHex(hex.x, hex.y, list, holder);
        EXPECT_EQ(holder, 3);
    }
    // The five passes each add 10 cavalry losses: 5 x 10 = 50.
    EXPECT_EQ(forces._losses[LossCavalry][0], 50) << "the totals count, the hex is left alone";
    // Sweeps the whole map, since a bad coordinate that was wrapped or clamped would leave its
    // units, losses or state bits in some valid hex.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_FALSE(forces.UnitsShown(x, y) || forces.HasLosses(x, y) || forces._hexState[x][y] != 0);
}

// Two different questions about a hex: whether anything in it can fight, which depends on the kind
// of unit and its condition, and how many records count as units.
TEST_F(ForcesOperations, CountsAndCombatUnits)
{
    struct Case {
        const char* item;
        unsigned flags;
        bool combat;
    };
    // Leaders, wagons, routed units and uncrewed guns do not make a hex a combat hex. Disorder
    // alone does not take that away, and a ship counts as well.
    const Case cases[] = {
        {"Col. One", 0, false},
        {"Parc", 0, false},
        {"Line Infantry", UnitFlag::Routed, false},
        {"Foot Battery", UnitFlag::Uncrewed, false},
        {"Line Infantry", UnitFlag::Disordered, true},
        {"HMS Example", 0, true},
    };
    for (const Case& c : cases) {
        // The hex is emptied for each case so that a combat unit left by the case before cannot
        // answer for this one.
        forces._hexUnits[0][0].Clear();
        Put(0, 0, UnitRecord(ItemNamed(c.item), Direction::Up, c.flags));
        EXPECT_EQ(forces.HasCombatUnit(0, 0), c.combat) << c.item << " " << c.flags;
    }
    // Four records, of which the two leaders are not counted: the infantry and the Parc make 2.
    // The Parc thus counts as a unit although it is no combat unit.
    forces._hexUnits[0][0].Clear();
    Put(0, 0, UnitRecord(ItemNamed("Col. One"), Direction::Up));
    Put(0, 0, UnitRecord(ItemNamed("Line Infantry"), Direction::Up));
    Put(0, 0, UnitRecord(ItemNamed("Gen. Alpha"), Direction::Up));
    Put(0, 0, UnitRecord(ItemNamed("Parc"), Direction::Up));
    EXPECT_EQ(forces.CountUnits(0, 0), 2);
}

// The level is read from the table of the side opposed to the hex's owner, so it depends on who
// stands there and is 0 when nobody does.
TEST_F(ForcesOperations, SpottedLevelIsHowTheEnemySeesTheHex)
{
    // The first index is the side that looks. The two sides get different levels, 2 and 1, so
    // reading the owner's own table would show up as a 2 below.
    forces._spotted[0][1][1] = 2;
    forces._spotted[1][1][1] = 1;
    EXPECT_EQ(forces.SpottedLevel(1, 1), 0) << "an empty hex";
    Put(1, 1, UnitRecord(ItemNamed("Line Infantry"), Direction::Up));
    EXPECT_EQ(forces.SpottedLevel(1, 1), 1) << "a French hex, as side 1 sees it";
    EXPECT_FALSE(forces.IsFullySpotted(1, 1));
    // Level 2 is what counts as fully spotted; level 1 was not enough.
    forces._spotted[1][1][1] = 2;
    EXPECT_TRUE(forces.IsFullySpotted(1, 1));
}

// A hex is shown when a side playing without fog owns it or sees it, or when nobody plays with
// fog. What a side with fog sees does not reveal it for the shared display.
TEST_F(ForcesOperations, HexRevealedUnderFogOfWar)
{
    struct Case {
        bool occupied;
        int level0, level1;
        bool fog0, fog1;
        bool revealed;
    };
    const Case cases[] = {
        {false, 0, 0, false, false, true}, // no fog: everything is shown
        {false, 0, 0, true, false, false}, // empty, unseen, a side with fog
        {false, 1, 0, false, true, true},  // side 0 (without fog) sees it
        {false, 1, 0, true, false, false}, // side 0 sees it but plays with fog
        {true, 0, 1, false, true, true},   // the enemy (side 1) sees the French hex
        {true, 0, 0, true, false, false},  // the French hex with fog, nobody sees it
        {true, 0, 0, false, true, true},   // the French side plays without fog
    };
    for (const Case& c : cases) {
        // Each case loads an engine of its own, because the fixture's engine has no fog switches
        // and units or levels must not carry over between cases.
        FogForces fog;
        tinybattle::NameBattleFiles(fog);
        ASSERT_TRUE(fog.Load());
        fog.fog0 = c.fog0;
        fog.fog1 = c.fog1;
        // The occupant is French, so in the occupied cases side 0 is the owner and side 1 the
        // enemy whose spotting counts.
        if (c.occupied)
            fog._hexUnits[2][2].Append(UnitRecord(battlebuilder::ItemNamed(fog.Oob(), "Line Infantry"), Direction::Up));
        fog._spotted[0][2][2] = c.level0;
        fog._spotted[1][2][2] = c.level1;
        EXPECT_EQ(fog.IsHexRevealed(2, 2), c.revealed)
            << c.occupied << " " << c.level0 << " " << c.level1 << " " << c.fog0 << " " << c.fog1;
    }
}

// Movement used by arrivals and the flags of a hex share one state value, so setting either must
// leave the other as it was.
TEST_F(ForcesOperations, HexStateFlagsAndArrivalMovementStayApart)
{
    forces.SetArrivalMovementUsed(3, 1, 12);
    forces.MarkKnownOccupied(3, 1);
    forces.MarkMeleed(3, 1);
    EXPECT_TRUE(forces.IsKnownOccupied(3, 1));
    EXPECT_TRUE(forces.WasMeleed(3, 1));
    EXPECT_EQ(forces.ArrivalMovementUsed(3, 1), 12) << "the flag bits are no movement";
    // 300 is 0x12C and needs a ninth bit. It is held at 255 instead of being cut to its low byte,
    // which would read back as 44.
    forces.SetArrivalMovementUsed(3, 1, 300);
    EXPECT_EQ(forces.ArrivalMovementUsed(3, 1), 0xFF) << "movement never runs into the flag bits";
    EXPECT_TRUE(forces.IsKnownOccupied(3, 1));
    // Clearing one flag must take only its own bit: the melee mark set earlier is still there.
    forces.ClearKnownOccupied(3, 1);
    EXPECT_FALSE(forces.IsKnownOccupied(3, 1));
    EXPECT_TRUE(forces.WasMeleed(3, 1));
}

// Adding joins hexsides to those already there, while setting replaces them all. Clearing a
// fortification likewise takes only the named bits, so the trench outlasts the abatis.
TEST_F(ForcesOperations, BreastworksFortificationsAndSpottedClearing)
{
    forces.AddBreastworks(1, 2, Direction::Up);
    forces.AddBreastworks(1, 2, Direction::Down);
    EXPECT_EQ(forces.Breastworks(1, 2).Bits(), Direction::Up | Direction::Down);
    forces.SetBreastworks(1, 2, DirectionSet(Direction::UpLeft));
    EXPECT_EQ(forces.Breastworks(1, 2).Bits(), Direction::UpLeft);

    forces.SetFortification(4, 0, FortificationBits::Abatis | FortificationBits::Trench);
    forces.ClearFortification(4, 0, FortificationBits::Abatis);
    EXPECT_FALSE(forces.HasFortification(4, 0, FortificationBits::Abatis));
    EXPECT_TRUE(forces.HasFortification(4, 0, FortificationBits::Trench));

    // One mark for each side, in different hexes, so that clearing only one side's table or only
    // part of the map would leave a sum above 0.
    forces._spotted[0][5][3] = 2;
    forces._spotted[1][0][0] = 1;
    forces.ClearSpotted();
    EXPECT_EQ(forces._spotted[0][5][3] + forces._spotted[1][0][0], 0);
}

TEST_F(ForcesOperations, AmmunitionRulesLossValuesAndVictoryLevels)
{
    // 10 - 4 leaves 6. Using 50 of those 6 stops at 0, so the stock never turns negative.
    forces._artilleryAmmo[1] = 10;
    forces.UseAmmunition(1, 4);
    EXPECT_EQ(forces._artilleryAmmo[1], 6);
    forces.UseAmmunition(1, 50);
    EXPECT_EQ(forces._artilleryAmmo[1], 0);
    forces.UseAmmunition(9, 1);

    // The defensive fire phase exists only under the manual defensive fire rule. While the rule
    // stays on, the phase is kept; once SetRules drops it, the engine falls back to the movement
    // phase rather than stay in a phase that the rules no longer have.
    forces._phase = DefensiveFirePhase;
    forces.SetRules(OptionalRule::ManualDefensiveFire | OptionalRule::RoutLimiting);
    EXPECT_EQ(forces._phase, DefensiveFirePhase);
    forces.SetRules(OptionalRule::RoutLimiting);
    EXPECT_EQ(forces._rules, OptionalRule::RoutLimiting);
    EXPECT_EQ(forces._phase, MovementPhase);

    // Eight different numbers, so that an exchange of sides or of arms between setting and getting
    // cannot go unnoticed.
    forces.SetLossValues({1, 2}, {3, 4}, {5, 6}, {7, 8});
    SidePair infantry, cavalry, artillery, wagons;
    forces.GetLossValues(infantry, cavalry, artillery, wagons);
    EXPECT_EQ(infantry, (SidePair{1, 2}));
    EXPECT_EQ(cavalry, (SidePair{3, 4}));
    EXPECT_EQ(artillery, (SidePair{5, 6}));
    EXPECT_EQ(wagons, (SidePair{7, 8}));
    forces.SetVictoryLevels(10, 20, 30, 40);
    EXPECT_EQ(forces._victoryLevels, (std::array<std::int32_t, 4>{10, 20, 30, 40}));
}

// Any number that is not a side, below or above the range, stands for the side to move. Arrivals
// can be placed only in the movement phase and only when the moving side has a group waiting.
TEST_F(ForcesOperations, ArrivalsOfASideOrOfTheSideToMove)
{
    UnitGroup group;
    group.id = 7;
    forces._arrivals[1].Append(group);
    forces._side = 1;
    // Addresses are compared, not contents, because callers must get the engine's own list and not
    // a copy of it.
    EXPECT_EQ(&forces.Arrivals(-1), &forces._arrivals[1]);
    EXPECT_EQ(&forces.Arrivals(0), &forces._arrivals[0]);
    EXPECT_EQ(&forces.Arrivals(5), &forces._arrivals[1]) << "no side means the side to move";
    EXPECT_TRUE(forces.HasArrivalsToPlace());
    forces._phase = OffensiveFirePhase;
    EXPECT_FALSE(forces.HasArrivalsToPlace());
    forces._phase = MovementPhase;
    forces._side = 0;
    EXPECT_FALSE(forces.HasArrivalsToPlace());
}

// ---- Units on the map ----

TEST_F(ForcesOperations, FindItemOnMapScansColumnsThenRowsFromTheTop)
{
    // The result is the record's position in the hex, counted from 1, with 0 for not found.
    // Columns are the outer loop: (1, 3) is met before (3, 0), while a scan by rows would answer
    // (3, 0) first.
    Item* infantry = ItemNamed("Line Infantry");
    Put(3, 0, UnitRecord(ItemNamed("Cuirassiers"), Direction::Up));
    Put(3, 0, UnitRecord(infantry, Direction::Up));
    Put(1, 3, UnitRecord(infantry, Direction::Up));
    HexPos hex;
    EXPECT_EQ(forces.FindItemOnMap(infantry, hex, false), 1);
    EXPECT_EQ(hex, HexPos(1, 3));
    forces._hexUnits[1][3].Clear();
    EXPECT_EQ(forces.FindItemOnMap(infantry, hex, false), 2);
    EXPECT_EQ(hex, HexPos(3, 0));

    // A failed search leaves the caller's hex as it was, so only the returned 0 tells that it
    // holds no answer.
    HexPos untouched(9, 9);
    EXPECT_EQ(forces.FindItemOnMap(ItemNamed("Foot Battery"), untouched, false), 0);
    EXPECT_EQ(untouched, HexPos(9, 9));

    // With the last argument true, a formation is looked up through the leader who commands it.
    // The major stands first in the hex, so a match on any leader would answer 1 instead of 2.
    Put(5, 2, UnitRecord(ItemNamed("Maj. Extra"), Direction::Up));
    Put(5, 2, UnitRecord(ItemNamed("Col. One"), Direction::Up));
    EXPECT_EQ(forces.FindItemOnMap(ItemNamed("Brigade One"), hex, true), 2) << "the commanding leader, not the major";
    EXPECT_EQ(hex, HexPos(5, 2));
}

// The last argument picks the end of the list: true appends, false puts the record in front.
// Infantry, then Voltigeurs in front, then Cuirassiers at the end gives the order checked here.
TEST_F(ForcesOperations, PlaceUnitMarksSkirmishersAndStacksOnTopOrBottom)
{
    forces.PlaceUnit(UnitRecord(ItemNamed("Line Infantry"), Direction::Up), 2, 2, true);
    forces.PlaceUnit(UnitRecord(ItemNamed("Voltigeurs"), Direction::Up), 2, 2, false);
    forces.PlaceUnit(UnitRecord(ItemNamed("Cuirassiers"), Direction::Up), 2, 2, true);
    EXPECT_EQ(Items(2, 2), (std::vector<const Item*>{ItemNamed("Voltigeurs"), ItemNamed("Line Infantry"),
                                                     ItemNamed("Cuirassiers")}));
    const UnitState& skirmishers = forces._hexUnits[2][2].First()->_item;
    // Both bits of the mask must be set on the skirmishers by PlaceUnit itself, since the record
    // was made without flags; the infantry beside them gets neither.
    EXPECT_EQ(skirmishers.flags & 0x840000u, 0x840000u);
    EXPECT_EQ(forces._hexUnits[2][2].Item(2)->_item.flags & 0x840000u, 0u);
}

// A new record takes the first free slot from a list of offsets, counted clockwise from its own
// facing. Which list is used depends on whether the record is in column.
TEST_F(ForcesOperations, PositionSlotsFollowTheOffsetListOfTheRecord)
{
    Item* infantry = ItemNamed("Line Infantry");
    for (int i = 0; i < 6; ++i)
        forces.PlaceUnit(UnitRecord(infantry, Direction::Up), 1, 1, true);
    // Facing Up, a line fills its own hexside, then the opposite one, then the two beside the
    // front and last the two beside the rear.
    EXPECT_EQ(Slots(1, 1), (std::vector<int>{Direction::Up, Direction::Down, Direction::UpLeft, Direction::UpRight,
                                             Direction::DownLeft, Direction::DownRight}));
    forces.PlaceUnit(UnitRecord(infantry, Direction::Up), 1, 1, true);
    EXPECT_EQ(forces._hexUnits[1][1].Item(0)->_item.position.Value(), Direction::None) << "all six taken: unchanged";

    // The units have taken all six slots, yet the leader still gets the first choice, Up, because
    // only the slots of other leaders are held against him.
    forces.PlaceUnit(UnitRecord(ItemNamed("Col. One"), Direction::Up), 1, 1, true);
    EXPECT_EQ(forces._hexUnits[1][1].Item(0)->_item.position.Value(), Direction::Up)
        << "leaders have slots of their own";

    forces.PlaceUnit(UnitRecord(infantry, Direction::Down, UnitFlag::Travel), 4, 1, true);
    forces.PlaceUnit(UnitRecord(infantry, Direction::Down, UnitFlag::Travel), 4, 1, true);
    forces.PlaceUnit(UnitRecord(infantry, Direction::Down, UnitFlag::Travel), 4, 1, true);
    // Facing Down, offset -1 is one step counterclockwise, Down-Right, and offset 1 is Down-Left.
    EXPECT_EQ(Slots(4, 1), (std::vector<int>{Direction::Down, Direction::DownRight, Direction::DownLeft}))
        << "a column uses 0, -1, 1, -2, 2, 3";
}

// The slots are set by hand so that each class holds a different one. The Cuirassiers have no slot
// yet and must add nothing to the set of the units.
TEST_F(ForcesOperations, UsedPositionSlotsPerClassWithoutNone)
{
    UnitState leader = UnitRecord(ItemNamed("Col. One"), Direction::Up);
    leader.position = Direction::Down;
    Put(0, 1, leader);
    UnitState unit = UnitRecord(ItemNamed("Line Infantry"), Direction::Up);
    unit.position = Direction::UpLeft;
    Put(0, 1, unit);
    Put(0, 1, UnitRecord(ItemNamed("Cuirassiers"), Direction::Up));
    EXPECT_EQ(forces.UsedPositionSlots(0, 1, true).Bits(), Direction::Down);
    EXPECT_EQ(forces.UsedPositionSlots(0, 1, false).Bits(), Direction::UpLeft);
}

// The front of a unit is two hexsides: its facing and the next one clockwise. Of the two facings
// that bring the wanted hexside into the front, the one needing fewer steps is taken.
TEST_F(ForcesOperations, FacingTowardsTurnsTheFrontAsLittleAsPossible)
{
    struct Case {
        int facing, d, expected;
    };
    // Facing Up already covers Up-Right, so nothing turns. Towards Down, the facing Down-Right has
    // Down as its second front hexside and is 2 steps away, while Down itself would be 3. Without
    // a direction the facing stays.
    const Case cases[] = {
        {Direction::Down, Direction::UpRight, Direction::UpRight},
        {Direction::Up, Direction::UpRight, Direction::Up},
        {Direction::Up, Direction::Up, Direction::Up},
        {Direction::Up, Direction::UpLeft, Direction::UpLeft},
        {Direction::Up, Direction::DownRight, Direction::UpRight},
        {Direction::Up, Direction::Down, Direction::DownRight},
        {Direction::DownLeft, Direction::Up, Direction::UpLeft},
        {Direction::Up, Direction::None, Direction::Up},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForcesView<Forces>::FacingTowards(Direction(c.facing), Direction(c.d)).Value(), c.expected)
            << c.facing << " towards " << c.d;
}

// Moving records does four things at once: it takes them out of the source hex, appends them to
// the target, turns columns towards the move, and hands out slots by how many move together. The
// selection array is then rewritten to the positions in the target.
TEST_F(ForcesOperations, TransferTurnsColumnsAndGivesSlotsByCount)
{
    Item* cuirassiers = ItemNamed("Cuirassiers");
    HexPos to;
    // The target is asked from the map rather than written down, so that it really lies Up-Right
    // of (2, 2) and the turns expected below hold.
    ASSERT_TRUE(forces.Neighbour(Direction::UpRight, 2, 2, to));
    Put(2, 2, UnitRecord(cuirassiers, Direction::Up, UnitFlag::Travel));
    Put(2, 2, UnitRecord(cuirassiers, Direction::Up, UnitFlag::Travel));
    Put(2, 2, UnitRecord(ItemNamed("Line Infantry"), Direction::Down, UnitFlag::Travel));
    Put(2, 2, UnitRecord(ItemNamed("Foot Regiment"), Direction::Down));

    // Two columns moving together use the slots on either side of their facing, so neither takes
    // Up itself, the first slot for a record on its own.
    int pair[] = {1, 2};
    EXPECT_EQ(forces.TransferUnits(2, 2, to.x, to.y, pair, 2), 2);
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 2);
    EXPECT_EQ(Facings(to.x, to.y, false), (std::vector<int>{Direction::Up, Direction::Up}))
        << "Up-Right is a front hexside";
    EXPECT_EQ(Slots(to.x, to.y), (std::vector<int>{Direction::UpLeft, Direction::UpRight}))
        << "the list of an even count";

    // With the pair gone, the former third record is now at position 1. In the target it comes
    // after the pair, so the array reads 3 afterwards.
    int single[] = {1};
    EXPECT_EQ(forces.TransferUnits(2, 2, to.x, to.y, single, 1), 1);
    EXPECT_EQ(single[0], 3);
    const UnitState& column = forces._hexUnits[to.x][to.y].Item(3)->_item;
    EXPECT_EQ(column.facing.Value(), Direction::UpRight) << "a column facing Down turns to the move";
    EXPECT_EQ(Items(2, 2), (std::vector<const Item*>{ItemNamed("Foot Regiment")}));

    // The last record has no travel flag. The move is outside its front as well, yet only columns
    // are turned.
    int line[] = {1};
    forces.TransferUnits(2, 2, to.x, to.y, line, 1);
    EXPECT_EQ(forces._hexUnits[to.x][to.y].Item(4)->_item.facing.Value(), Direction::Down) << "a line keeps its facing";
}

// A single moving column starts at offset 0 of its list, which is its facing after the turn. The
// move from (2, 2) to (2, 3) goes Down, so there is nothing to turn.
TEST_F(ForcesOperations, SingleRecordTakesItsFacingAsSlot)
{
    Put(2, 2, UnitRecord(ItemNamed("Cuirassiers"), Direction::Down, UnitFlag::Travel));
    int positions[] = {1};
    forces.TransferUnits(2, 2, 2, 3, positions, 1);
    EXPECT_EQ(Slots(2, 3), (std::vector<int>{Direction::Down}));
}

// Selections may hold repeated, zero, negative or too large positions. These are skipped, not
// treated as errors, and a repeated position acts once.
TEST_F(ForcesOperations, SelectionsIgnoreRepeatedAndOutOfRangePositions)
{
    Put(1, 2, UnitRecord(ItemNamed("Line Infantry"), Direction::Up));
    Put(1, 2, UnitRecord(ItemNamed("Cuirassiers"), Direction::Up));
    Put(1, 2, UnitRecord(ItemNamed("Foot Battery"), Direction::Up));
    Put(2, 2, UnitRecord(ItemNamed("Voltigeurs"), Direction::Up));

    // Only 3 and 1 are valid and different, so two records move, in the order of the selection:
    // the battery before the infantry. They land behind the Voltigeurs, and their new positions 2
    // and 3 fill the front of the array.
    int positions[] = {3, 3, 0, -4, 99, 1};
    EXPECT_EQ(forces.TransferUnits(1, 2, 2, 2, positions, 6), 2);
    EXPECT_EQ(positions[0], 2);
    EXPECT_EQ(positions[1], 3);
    EXPECT_EQ(Items(2, 2), (std::vector<const Item*>{ItemNamed("Voltigeurs"), ItemNamed("Foot Battery"),
                                                     ItemNamed("Line Infantry")}));
    EXPECT_EQ(Items(1, 2), (std::vector<const Item*>{ItemNamed("Cuirassiers")}));

    // All positions mean the hex as it was before the call. If they were counted anew after each
    // removal, the second 1 would take the battery and leave the infantry.
    int removal[] = {1, 1, 3, 7, 0};
    forces.RemoveUnits(2, 2, removal, 5);
    EXPECT_EQ(Items(2, 2), (std::vector<const Item*>{ItemNamed("Foot Battery")}))
        << "positions of the hex before removal";
}

// When the record that carries the parent mark is eliminated, the mark must live on with another
// record of the same item, so it goes to the one fewest hexes away; among equals the first found
// gets it.
TEST_F(ForcesOperations, EliminateUnitPassesTheParentMarkToTheNearestRecord)
{
    Item* cuirassiers = ItemNamed("Cuirassiers");
    Put(0, 0, UnitRecord(cuirassiers, Direction::Up));   // distance 5 from (5, 0)
    Put(3, 1, UnitRecord(cuirassiers, Direction::Up));   // nearer
    Put(3, 1, UnitRecord(cuirassiers, Direction::Down)); // as near, found later
    UnitState& squadron =
        Put(5, 0, UnitRecord(cuirassiers, Direction::Up, UnitFlag::Squadron | UnitFlag::DetachmentParent));

    forces.EliminateUnit(5, 0, &squadron);

    EXPECT_FALSE(forces.UnitsShown(5, 0));
    ASSERT_EQ(forces._eliminated.Count(), 1);
    EXPECT_EQ(forces._eliminated.First()->_item.item, cuirassiers);
    // Only the parent mark is handed over: the squadron flag of the eliminated record does not
    // come along.
    EXPECT_EQ(forces._hexUnits[3][1].First()->_item.flags, UnitFlag::DetachmentParent);
    EXPECT_EQ(forces._hexUnits[3][1].Item(2)->_item.flags, 0u);
    EXPECT_EQ(forces._hexUnits[0][0].First()->_item.flags, 0u);
}

// With no other record of the item on the map, the mark stays where it is, so it is not lost in
// the attempt to pass it on.
TEST_F(ForcesOperations, PassParentMarkChangesNothingWithoutAnotherRecord)
{
    UnitState& parent = Put(2, 1, UnitRecord(ItemNamed("Cuirassiers"), Direction::Up, UnitFlag::DetachmentParent));
    forces.PassParentMark(2, 1, &parent);
    EXPECT_EQ(parent.flags, UnitFlag::DetachmentParent);

    // A record made here and never put into the hex; eliminating it must neither enter it in the
    // eliminated list nor fail.
    UnitState stranger = UnitRecord(ItemNamed("Line Infantry"), Direction::Up);
    forces.EliminateUnit(2, 1, &stranger);
    EXPECT_TRUE(forces._eliminated.First() == nullptr) << "a record that is not in the hex is not eliminated";
}

// An arriving group is taken from the schedule and appended to the arrivals of the side its units
// belong to. A hex on the map given by the caller replaces the scheduled one.
TEST_F(ForcesOperations, ArrivingReinforcementMovesToItsSidesArrivals)
{
    Reinforcement british;
    british.group.units.Append(UnitRecord(ItemNamed("Foot Regiment"), Direction::Up));
    british.group.hex = HexPos(5, 3);
    british.group.id = 4;
    // An empty entry goes first, so the British group is at position 2 and the removal has to find
    // the given entry rather than take the first. The empty one is used at the end as a group
    // without a side.
    forces._schedule.Append(Reinforcement());
    forces._schedule.Append(british);

    forces.ArriveReinforcement(&forces._schedule.Item(2)->_item, 4, 1);
    ASSERT_EQ(forces._schedule.Count(), 1);
    ASSERT_EQ(forces._arrivals[1].Count(), 1);
    EXPECT_EQ(forces._arrivals[1].First()->_item.hex, HexPos(4, 1));
    EXPECT_EQ(forces._arrivals[1].First()->_item.id, 4);

    forces._schedule.Append(british);
    // Item(0) is the entry just appended. Column 40 is off the map, so the group keeps its
    // scheduled hex (5, 3).
    forces.ArriveReinforcement(&forces._schedule.Item(0)->_item, 40, 1);
    EXPECT_EQ(forces._arrivals[1].Item(0)->_item.hex, HexPos(5, 3)) << "an arrival hex off the map is not taken";

    forces.ArriveReinforcement(&forces._schedule.First()->_item, -1, -1);
    EXPECT_EQ(forces._schedule.Count(), 0) << "a group without a side leaves the schedule";
    EXPECT_EQ(forces._arrivals[0].Count() + forces._arrivals[1].Count(), 2);
}

// Enemies are judged against the side passed in, not against the owner of the hex asked about,
// which is empty here.
TEST_F(ForcesOperations, EnemyAdjacentAndHexRestore)
{
    Put(2, 1, UnitRecord(ItemNamed("Foot Regiment"), Direction::Up));
    EXPECT_TRUE(forces.HasEnemyAdjacent(2, 2, 0));
    EXPECT_FALSE(forces.HasEnemyAdjacent(2, 2, 1));
    EXPECT_FALSE(forces.HasEnemyAdjacent(4, 3, 0));

    // RestoreHex exchanges both the units and the objective holder with the caller's values. The
    // caller is left with the former state, so the same call again would take the change back.
    forces._objectiveHexes[2][1].holder = 0;
    XCList<UnitState> snapshot;
    snapshot.Append(UnitRecord(ItemNamed("Line Infantry"), Direction::Up));
    int holder = 1;
    forces.RestoreHex(2, 1, snapshot, holder);
    EXPECT_EQ(Items(2, 1), (std::vector<const Item*>{ItemNamed("Line Infantry")}));
    EXPECT_EQ(forces._objectiveHexes[2][1].holder, 1);
    EXPECT_EQ(holder, 0);
    EXPECT_EQ(snapshot.First()->_item.item, ItemNamed("Foot Regiment"));

    // SwapHexUnits exchanges the records only: the regiment returns, but the holder stays 1.
    forces.SwapHexUnits(2, 1, snapshot);
    EXPECT_EQ(Items(2, 1), (std::vector<const Item*>{ItemNamed("Foot Regiment")}));
    EXPECT_EQ(forces._objectiveHexes[2][1].holder, 1);
}

// ---- Losses, victory points, formations ----

TEST_F(ForcesOperations, AddLossCountsTotalsMarkersAndHexLosses)
{
    const int french = ItemNamed("Line Infantry")->NationSlot();
    // Both marker arguments are true here, so an amount of 0 must stop the call before the markers
    // are set as well.
    forces.AddLoss(ItemNamed("Line Infantry"), 1, 1, 0, true, true);
    EXPECT_EQ(forces._losses, (std::array<SidePair, 4>{})) << "amount 0 changes nothing";
    EXPECT_FALSE(forces.HasLosses(1, 1));

    forces.AddLoss(ItemNamed("Line Infantry"), -1, -1, 30, false, false);
    EXPECT_EQ(forces._losses[LossInfantry][0], 30);

    forces.AddLoss(ItemNamed("Cuirassiers"), 1, 1, 12, false, false);
    EXPECT_EQ(forces._losses[LossCavalry][0], 12);
    EXPECT_TRUE(forces.HasDeadHorses(1, 1)) << "cavalry always leaves dead horses";
    EXPECT_EQ(forces.HexLosses(1, 1, french), 12);

    forces.AddLoss(ItemNamed("Foot Battery"), 2, 1, 2, true, true);
    EXPECT_EQ(forces._losses[LossArtillery][0], 2);
    EXPECT_TRUE(forces.HasGunWreck(2, 1));
    EXPECT_TRUE(forces.HasDeadHorses(2, 1));
    EXPECT_FALSE(forces.HasWagonWreck(2, 1));

    // The marker arguments work separately: false for the horses and true for the wreck leaves a
    // wagon wreck and no dead horses. The kind of wreck follows from the item.
    forces.AddLoss(ItemNamed("Supply Wagon"), 3, 1, 5, false, true);
    EXPECT_EQ(forces._losses[LossWagons][1], 5);
    EXPECT_TRUE(forces.HasWagonWreck(3, 1));
    EXPECT_FALSE(forces.HasDeadHorses(3, 1));
    EXPECT_EQ(forces.HexLosses(3, 1, ItemNamed("Supply Wagon")->NationSlot()), 5);

    // A clamped column would put the wreck into (0, 3), so that hex is the one looked at.
    forces.AddLoss(ItemNamed("Foot Battery"), -1, 3, 1, true, true);
    EXPECT_FALSE(forces.HasGunWreck(0, 3));
}

// The losses of a hex share their storage with the markers, so they stop at 0x3FFF, or 16383. The
// sum of 32000 is 0x7D00 and would set the bit above that limit, which would read as a marker. The
// totals have no such limit.
TEST_F(ForcesOperations, HexLossesStopBelowTheMarkerBit)
{
    Item* infantry = ItemNamed("Line Infantry");
    const int slot = infantry->NationSlot();
    forces.AddLoss(infantry, 4, 2, 16000, false, false);
    forces.AddLoss(infantry, 4, 2, 16000, false, false);
    EXPECT_EQ(forces.HexLosses(4, 2, slot), 0x3FFF);
    EXPECT_EQ(forces._losses[LossInfantry][0], 32000);
    // Which marker the overflow would have set depends on the nation slot, so the test picks the
    // one that goes with the slot of the infantry.
    EXPECT_FALSE(slot == 0 ? forces.HasGunWreck(4, 2) : forces.HasDeadHorses(4, 2)) << "no false marker";
}

// Infantry and cavalry are valued per 25 men, wagons per 10 points of strength and guns one by
// one, each with the value of the owner's side. Leaders and ships are worth nothing here.
TEST_F(ForcesOperations, LossValueOfARecord)
{
    forces.SetLossValues({4, 5}, {6, 7}, {8, 9}, {10, 11});
    struct Case {
        const char* item;
        int strength;
        int value;
    };
    // The product comes before the division and the fraction is dropped: 24 x 5 / 25 is 4, while
    // dividing first would give 0.
    const Case cases[] = {
        {"Line Infantry", 100, 100 * 4 / 25},
        {"Cuirassiers", 60, 60 * 6 / 25},
        {"Foot Battery", 3, 24},
        {"Parc", 25, 25 * 10 / 10},
        {"Supply Wagon", 7, 7 * 11 / 10},
        {"Foot Regiment", 24, 24 * 5 / 25},
        {"Col. One", 5, 0},
        {"HMS Example", 10, 0},
    };
    for (const Case& c : cases) {
        UnitState record = UnitRecord(ItemNamed(c.item), Direction::Up);
        record.strength = c.strength;
        EXPECT_EQ(forces.LossValue(record), c.value) << c.item;
    }
}

TEST_F(ForcesOperations, LeaderLossValueScalesByFormationRoleAndFate)
{
    // Victory levels (0, 0, 0, 30): v = 30 / 15 + 4 (rating + leadership).
    forces.SetVictoryLevels(0, 0, 0, 30);
    struct Case {
        const char* leader;
        unsigned flags;
        int fate;
        int value;
    };
    const Case cases[] = {
        // Division commander, rating 3, leadership 2: 22 x 0.125 x 0.75 = 2.06.
        {"Gen. Alpha", 0, 0, 2},
        {"Gen. Alpha", 0, 2, 2},
        // Brigade commander, 2 and 2: 18 x 0.0625 = 1.125, at least 1.
        {"Col. One", 0, 1, 1},
        // Not the commander: halved, then the floor of 1.
        {"Maj. Extra", 0, 1, 1},
        // Acting for the division: 2 + 4 x 4 = 18 x 0.125 = 2.25.
        {"Col. One", UnitFlag::ActingHigher, 2, 2},
    };
    for (const Case& c : cases) {
        LeaderCasualty casualty;
        casualty.unit = UnitRecord(ItemNamed(c.leader), Direction::Up, c.flags);
        casualty.fate = c.fate;
        EXPECT_EQ(forces.LeaderLossValue(casualty), c.value) << c.leader << " fate " << c.fate;
    }
    // A high level makes the base 3000 / 15 = 200, which lifts the result well above the floor of
    // 1. Only then does the halving show: without it the value would be 13.
    forces.SetVictoryLevels(0, 0, 0, 3000);
    LeaderCasualty anonymous;
    anonymous.unit = UnitRecord(ItemNamed("Col. One"), Direction::Up, UnitFlag::AnonymousLeader);
    anonymous.fate = 2;
    // (200 + 4 x (1 + 1)) x 0.0625 x 0.5 = 6.5.
    EXPECT_EQ(forces.LeaderLossValue(anonymous), 6);
}

// Points follow the same rates as a single record's loss value, but are worked out from the totals
// of each arm. Leaders are added only under their optional rule.
TEST_F(ForcesOperations, CasualtySummaryWithAndWithoutLeaderPoints)
{
    forces.SetLossValues({2, 3}, {4, 5}, {6, 7}, {8, 9});
    forces.SetVictoryLevels(0, 0, 0, 30);
    // For example, 250 infantry at 2 per 25 give 20 points, and 5 wagon losses at 9 per 10 give
    // 4.5, cut to 4.
    forces._losses[LossInfantry] = {250, 100};
    forces._losses[LossCavalry] = {50, 75};
    forces._losses[LossArtillery] = {2, 3};
    forces._losses[LossWagons] = {20, 5};
    LeaderCasualty lost;
    lost.unit = UnitRecord(ItemNamed("Gen. Alpha"), Direction::Up);
    lost.hex = HexPos(1, 1);
    forces._leaderCasualties.Append(lost);
    LeaderCasualty elsewhere = lost;
    elsewhere.hex = HexPos(-1, -1);
    forces._leaderCasualties.Append(elsewhere);

    Casualties summary;
    forces.CasualtySummary(summary);
    EXPECT_EQ(summary.infantry, (SidePair{250, 100}));
    EXPECT_EQ(summary.infantryPoints, (SidePair{20, 12}));
    EXPECT_EQ(summary.cavalryPoints, (SidePair{8, 15}));
    EXPECT_EQ(summary.artilleryPoints, (SidePair{12, 21}));
    EXPECT_EQ(summary.wagonPoints, (SidePair{16, 4}));
    EXPECT_EQ(summary.leaders, (SidePair{0, 0}));

    // Set directly so that nothing else in the engine changes; the same casualties are then summed
    // again into the used summary, which must not keep or double the earlier figures.
    forces._rules = OptionalRule::VictoryPointsForLeaderCasualties;
    forces.CasualtySummary(summary);
    EXPECT_EQ(summary.leaders, (SidePair{1, 0})) << "a casualty without a hex is not counted";
    EXPECT_EQ(summary.leaderPoints, (SidePair{2, 0}));

    // The function adds to what the caller passes in, so a caller that wants plain figures must
    // clear both pairs first: 5 + 1 casualties and 1 + 2 points for side 0.
    SidePair counts{5, 5}, points{1, 1};
    forces.LeaderCasualtyPoints(counts, points);
    EXPECT_EQ(counts, (SidePair{6, 5})) << "added to, not cleared";
    EXPECT_EQ(points, (SidePair{3, 1}));
}

// The strength of each unit is counted for its own formation and for those above it, so the 600
// and 300 appear in both the brigade and the division. The leader adds nothing.
TEST_F(ForcesOperations, FormationStrengthsCountUnitsAndShipsOnTheMap)
{
    UnitState infantry = UnitRecord(ItemNamed("Line Infantry"), Direction::Up);
    infantry.strength = 600;
    Put(0, 0, infantry);
    UnitState routed = UnitRecord(ItemNamed("Cuirassiers"), Direction::Up, UnitFlag::Routed);
    routed.strength = 300;
    Put(1, 0, routed);
    Put(1, 0, UnitRecord(ItemNamed("Col. One"), Direction::Up));
    UnitState ship = UnitRecord(ItemNamed("HMS Example"), Direction::Up, UnitFlag::Disordered);
    ship.strength = 24;
    Put(5, 3, ship);

    // The list is built from the records on the map at the time of the call, so it has to come
    // after the last unit is placed.
    forces.RefreshFormationStrengths();
    ASSERT_EQ(forces._formationStrengths.Count(), 3);
    auto entry = [&](const char* name) {
        for (const auto* node = forces._formationStrengths.First(); node; node = node->_next)
            if (node->_item.formation == ItemNamed(name))
                return node->_item;
        return FormationStrength();
    };
    EXPECT_EQ(entry("Division Alpha").strength, 900);
    // Routed units count as disordered strength too: the 300 Cuirassiers carry only the routed
    // flag.
    EXPECT_EQ(entry("Division Alpha").disorderedStrength, 300);
    EXPECT_EQ(entry("Brigade One").strength, 900);
    EXPECT_EQ(entry("Line Brigade").strength, 24);
    EXPECT_EQ(entry("Line Brigade").disorderedStrength, 24);
}

// Without manual defensive fire the text names just the side's turn; with that rule it names the
// phase as well, since a turn is then played in separate phases.
TEST_F(ForcesOperations, StatusTextJoinsDateSideAndTurn)
{
    forces._side = 0;
    forces._turn = 3;
    forces._lastTurn = 12;
    XCString text;
    forces.StatusText(text);
    // The date part is taken from the engine's own date text, so the test checks how the parts are
    // joined and does not depend on the date of the scenario.
    EXPECT_EQ(std::string(text.Text()), std::string(forces.Date::Text().Text()) + ", French Turn, Turn 3 of 12");

    forces._rules = OptionalRule::ManualDefensiveFire;
    forces._phase = OffensiveFirePhase;
    forces.StatusText(text);
    EXPECT_EQ(std::string(text.Text()),
              std::string(forces.Date::Text().Text()) + ", French Offensive Fire Phase, Turn 3 of 12");
}

// ---- Shifting the battle state ----

TEST_F(ForcesOperations, ShiftMovesEveryHexValueAndEveryStoredHex)
{
    // One value of every kind goes into (1, 1), so a table that is left out of the shift shows up
    // at (3, 2). The regiment at (5, 3) would land on (7, 4) and must vanish.
    Put(1, 1, UnitRecord(ItemNamed("Line Infantry"), Direction::Up));
    forces._objectiveHexes[1][1] = ObjectiveHex{10, 1, true};
    forces._bridges[1][1] = Bridge{DirectionSet(Direction::Up), 200};
    forces._breastworks[1][1].Add(Direction::Down);
    forces._supplySources[1][1] = 0;
    forces._fortifications[1][1] = 2;
    forces._hexState[1][1] = HexStateBits::Meleed;
    forces._spotted[1][1][1] = 1;
    forces.AddLoss(ItemNamed("Foot Battery"), 1, 1, 2, true, true);
    Put(5, 3, UnitRecord(ItemNamed("Foot Regiment"), Direction::Up));

    Reinforcement reinforcement;
    reinforcement.group.hex = HexPos(5, 0);
    reinforcement.entries.Append(ReinforcementEntry{HexPos(0, 0), 50});
    forces._schedule.Append(reinforcement);
    UnitGroup arrival;
    arrival.hex = HexPos(1, 2);
    forces._arrivals[0].Append(arrival);
    LeaderCasualty casualty;
    casualty.hex = HexPos(2, 2);
    forces._leaderCasualties.Append(casualty);
    // Moved by (2, 1), the first objective lands on (2, 1) and the second on (6, 4), just past the
    // corner of the map.
    forces._aiScripts[0].entries.Append(AIScriptEntry{nullptr, Date(), HexPos(0, 0), 1, 1});
    forces._aiScripts[0].entries.Append(AIScriptEntry{nullptr, Date(), HexPos(4, 3), 1, 2});

    // The -1 for width and height keeps the present map size.
    forces.ShiftPositions(2, 1, -1, -1);

    EXPECT_FALSE(forces.UnitsShown(1, 1));
    EXPECT_EQ(Items(3, 2), (std::vector<const Item*>{ItemNamed("Line Infantry")}));
    EXPECT_FALSE(forces.UnitsShown(5, 3)) << "the units that left the map are gone";
    EXPECT_EQ(forces._objectiveHexes[3][2], (ObjectiveHex{10, 1, true})) << "the holder moves with the value";
    // The hexes left behind must fall back to their defaults, or the values would exist twice. For
    // a supply source the default is -1, because 0 is a side.
    EXPECT_EQ(forces._objectiveHexes[1][1], ObjectiveHex());
    EXPECT_EQ(forces._bridges[3][2], (Bridge{DirectionSet(Direction::Up), 200}));
    EXPECT_EQ(forces._bridges[1][1], Bridge());
    EXPECT_EQ(forces._breastworks[3][2].Bits(), Direction::Down);
    EXPECT_EQ(forces._supplySources[3][2], 0);
    EXPECT_EQ(forces._supplySources[1][1], -1);
    EXPECT_EQ(forces._fortifications[3][2], 2u);
    EXPECT_TRUE(forces.WasMeleed(3, 2));
    EXPECT_EQ(forces._spotted[1][3][2], 1);
    EXPECT_TRUE(forces.HasGunWreck(3, 2));
    EXPECT_FALSE(forces.HasLosses(1, 1));

    const Reinforcement& shifted = forces._schedule.First()->_item;
    // Column 5 + 2 = 7 is held at 5, while the row moves normally from 0 to 1. A reinforcement
    // must keep a place to enter, so it is not dropped.
    EXPECT_EQ(shifted.group.hex, HexPos(5, 1)) << "clamped into the map";
    EXPECT_EQ(shifted.entries.First()->_item.hex, HexPos(2, 1));
    EXPECT_EQ(forces._arrivals[0].First()->_item.hex, HexPos(3, 3));
    EXPECT_EQ(forces._leaderCasualties.First()->_item.hex, HexPos(4, 3));
    ASSERT_EQ(forces._aiScripts[0].entries.Count(), 1) << "the objective that left the map goes";
    EXPECT_EQ(forces._aiScripts[0].entries.First()->_item.objective, HexPos(2, 1));
}

// The opposite direction together with a smaller map: targets are checked against the new size, 4
// by 3, and not against the old one.
TEST_F(ForcesOperations, ShiftTowardsZeroAndIntoASmallerSize)
{
    Put(3, 2, UnitRecord(ItemNamed("Line Infantry"), Direction::Up));
    Put(5, 3, UnitRecord(ItemNamed("Foot Regiment"), Direction::Up));
    Put(0, 0, UnitRecord(ItemNamed("Cuirassiers"), Direction::Up));
    Reinforcement reinforcement;
    reinforcement.group.hex = HexPos(5, 3);
    forces._schedule.Append(reinforcement);

    // The infantry goes from (3, 2) to (2, 1) and stays. The regiment lands on (4, 2), valid on
    // the old map but past the new width, and the Cuirassiers fall off at (-1, -1).
    forces.ShiftPositions(-1, -1, 4, 3);

    EXPECT_EQ(Items(2, 1), (std::vector<const Item*>{ItemNamed("Line Infantry")}));
    EXPECT_FALSE(forces.UnitsShown(4, 2)) << "beyond the new size";
    EXPECT_FALSE(forces.UnitsShown(0, 0));
    // Counts over the old 6 by 4 area, so that a record left in a hex beyond the new size is found
    // too.
    int units = 0;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y)
            units += forces._hexUnits[x][y].Count();
    EXPECT_EQ(units, 1);
    // (5, 3) moves to (4, 2) and is then clamped to the last column of the new map, 3.
    EXPECT_EQ(forces._schedule.First()->_item.group.hex, HexPos(3, 2));
}

} // namespace
