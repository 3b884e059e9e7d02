// Tests of the Changes layer's changes of a hex: detachments and extended lines with their
// parents and partners, stacking order, moves with facing, objectives and clashes, exits,
// arrivals, the state of one record, and selections that name positions outside the
// stack or twice.
#include "TinyBattle.h"

#include <functional>

namespace {

using tinybattle::BritishSlot;
using tinybattle::FrenchSlot;

using tinybattle::Skirmishers;
using tinybattle::Square;
using tinybattle::Travel;
constexpr unsigned Parent = UnitFlag::DetachmentParent;
constexpr unsigned Extended = UnitFlag::ExtendedLine;

// Positions in a stack count from 1 at the top, and Put and PutExactly add a record beneath those
// already in the hex. So after three Puts, position 2 is the second unit placed. A test that runs
// several cases calls engine.Reset() before it fills the hexes again.
class ChangesTest : public tinybattle::TinyBattle {
protected:
    // The engine may change both the entries of positions and count, but the vector keeps its
    // size. After the call the entries below count are the selection, and later ones are
    // leftovers. The 4 is the squadron fraction for cavalry, while fraction applies to infantry.
    void Deploy(int x, int y, std::vector<int>& positions, int& count, bool keep, int fraction = 8)
    {
        engine.DeploySkirmishers(x, y, positions.data(), count, keep, fraction, 4, 800, 900);
    }
};

// ---- Skirmishers and squadrons ----

struct DeployCase {
    const char* unit;
    int strength;
    int fraction;
    std::vector<int> strengthsAfter; // top first
    // Compared whole, not bit by bit, so a flag left over from the deployment fails the case too.
    unsigned unitFlagsAfter;         // of the record that stood in the hex
};

TEST_F(ChangesTest, InfantrySendsOutSkirmishersByFractionWithTheFloorOf25)
{
    const DeployCase cases[] = {
        {"1er Ligne", 600, 8, {75, 525}, Parent},         // 600 / 8
        {"1er Ligne", 90, 8, {90}, Parent | Skirmishers}, // 90 - 75 < 25: the whole unit
        {"Petit Bataillon", 100, 8, {25, 75}, Parent},    // 100 / 8 = 12, raised to 25
        {"1er Ligne", 600, 0, {600}, 0},                  // no fraction: nothing goes out
    };
    for (const DeployCase& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.strength) + " / " + std::to_string(c.fraction));
        engine.Reset();
        UnitState& unit = Put(c.unit, 2, 2);
        unit.strength = c.strength;
        std::vector<int> positions{1};
        int count = 1;
        Deploy(2, 2, positions, count, false, c.fraction);
        EXPECT_EQ(Strengths(2, 2), c.strengthsAfter);
        // Position 0 is not the top record. In the rows with two strengths, position 1 must carry
        // Skirmishers alone while position 0 must carry Parent, so 0 has to reach the unit beneath
        // its detachment.
        EXPECT_EQ(At(2, 2, 0).flags, c.unitFlagsAfter);
        if (c.strengthsAfter.size() == 2) {
            EXPECT_EQ(At(2, 2, 1).flags, Skirmishers) << "the detachment is on top, not a parent";
        }
        // Holds for the four rows alike: whether a detachment, the whole unit or nothing went out,
        // the selection is still one entry that names the top record.
        EXPECT_EQ(count, 1);
        EXPECT_EQ(positions[0], 1);
        ExpectConsistent();
    }
}

TEST_F(ChangesTest, DeployingRewritesTheSelectionUnlessItIsKept)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "rewritten");
        engine.Reset();
        Put("Col. Premier", 2, 2);
        Put("1er Ligne", 2, 2);
        Put("Batterie a pied", 2, 2);
        // Selects the infantry and the battery, not the leader on top. The detachment goes to the
        // top of the whole stack, above the leader, so the old records move down by one.
        std::vector<int> positions{2, 3};
        int count = 2;
        Deploy(2, 2, positions, count, keep);
        EXPECT_EQ(Names(2, 2), (std::vector<std::string>{"1er Ligne", "Col. Premier", "1er Ligne", "Batterie a pied"}));
        // A kept selection is left as numbers and is not shifted with the stack: 2 and 3 named the
        // infantry and the battery before, and name the leader and the infantry afterwards.
        if (keep) {
            EXPECT_EQ(count, 2);
            EXPECT_EQ(positions, (std::vector<int>{2, 3}));
        } else {
            // The skirmishers on top stand for the unit; the battery leaves the selection.
            EXPECT_EQ(count, 1);
            // The vector still has two elements, so the test compares the one entry that count
            // covers and not the whole vector.
            EXPECT_EQ(positions[0], 1);
        }
    }
}

TEST_F(ChangesTest, RecalledSkirmishersMergeIntoTheirParent)
{
    UnitState& parent = PutExactly("1er Ligne", 2, 2, Parent);
    parent.strength = 525;
    parent.fatigue = 2;
    parent.movementUsed = 1;
    UnitState& detachment = PutExactly("1er Ligne", 2, 2, Skirmishers);
    detachment.strength = 75;
    detachment.fatigue = 10;
    detachment.movementUsed = 4;
    // Selecting the detachment itself makes the same call a recall. The parent stands above it at
    // position 1 and is found without being selected.
    std::vector<int> positions{2};
    int count = 1;
    Deploy(2, 2, positions, count, false);

    ASSERT_EQ(Stack(2, 2).Count(), 1);
    const UnitState& merged = At(2, 2, 1);
    EXPECT_EQ(merged.strength, 600);
    // The mean is weighted by strength: 750 + 1050 = 1800, and 1800 / 600 = 3. A plain mean of 10
    // and 2 would give 6.
    EXPECT_EQ(merged.fatigue, 3); // (75 x 10 + 525 x 2) / 600
    // Movement is not averaged: the merged unit takes the higher of 1 and 4, so a recall cannot
    // win back movement already spent.
    EXPECT_EQ(merged.movementUsed, 4);
    EXPECT_EQ(merged.flags, 0u) << "no detachment is left, so the parent mark goes";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(positions[0], 1);
}

TEST_F(ChangesTest, ParentKeepsItsMarkWhileAnotherDetachmentIsOut)
{
    // The three records add up to the full 600. Recalling the 75 in this hex gives 525, and the 75
    // still out at (3, 2) are the reason the parent mark has to stay.
    PutExactly("1er Ligne", 2, 2, Parent).strength = 450;
    PutExactly("1er Ligne", 2, 2, Skirmishers).strength = 75;
    PutExactly("1er Ligne", 3, 2, Skirmishers).strength = 75;
    std::vector<int> positions{2};
    int count = 1;
    Deploy(2, 2, positions, count, false);
    EXPECT_EQ(Strengths(2, 2), std::vector<int>{525});
    EXPECT_EQ(At(2, 2, 1).flags, Parent);
    ExpectConsistent();
}

TEST_F(ChangesTest, SendingOutAndRecallingRestoresTheUnit)
{
    UnitState& unit = Put("1er Ligne", 2, 2, 0, Direction::DownRight);
    // A fatigue above zero shows that the round trip neither loses nor adds any: with both parts
    // at 7, (75 x 7 + 525 x 7) / 600 is 7 again.
    unit.fatigue = 7;
    const std::string before = MapState();
    std::vector<int> positions{1};
    int count = 1;
    Deploy(2, 2, positions, count, false);
    ASSERT_EQ(Strengths(2, 2), (std::vector<int>{75, 525}));
    // Works as a recall without a new selection, because the first call left position 1 selected
    // and the skirmishers now stand there.
    Deploy(2, 2, positions, count, false);
    EXPECT_EQ(MapState(), before);
}

TEST_F(ChangesTest, CavalrySendsOutASquadronOrGoesOutWhole)
{
    Put("1er Cuirassiers", 2, 2);
    std::vector<int> positions{1};
    int count = 1;
    Deploy(2, 2, positions, count, false); // squadron fraction 4: 300 / 4 = 75
    EXPECT_EQ(Strengths(2, 2), (std::vector<int>{75, 225}));
    EXPECT_EQ(At(2, 2, 1).flags, Travel | UnitFlag::Squadron);
    // Both parts stay in Travel, unlike the infantry above, whose detachment carries Skirmishers
    // alone.
    EXPECT_EQ(At(2, 2, 2).flags, Travel | Parent);
    ExpectConsistent();

    engine.Reset();
    // 90 / 4 is 22, too few for a squadron of its own, so the unit goes out whole and stays a
    // single record.
    Put("1er Cuirassiers", 2, 2).strength = 90;
    positions = {1};
    count = 1;
    Deploy(2, 2, positions, count, false);
    EXPECT_EQ(Strengths(2, 2), std::vector<int>{90});
    EXPECT_EQ(At(2, 2, 1).flags, Travel | UnitFlag::Squadron | Parent) << "its own parent";
    // Relies on positions and count still naming the one record. As that record is squadron and
    // parent at once, the recall has no second record to merge with and changes flags on the spot.
    Deploy(2, 2, positions, count, false);
    EXPECT_EQ(At(2, 2, 1).flags & UnitFlag::Squadron, 0u) << "recalled, it loses the squadron bit";
}

TEST_F(ChangesTest, ExtendedHalfSendingOutMarksItsPartnerAsParent)
{
    UnitState& left = PutExactly("3e Ligne", 2, 2, Extended);
    left.strength = 151;
    UnitState& right = PutExactly("3e Ligne", 2, 1, Extended);
    right.strength = 150;
    std::vector<int> positions{1};
    int count = 1;
    // The fraction is taken from both halves together, 151 + 150 = 301. The half in this hex alone
    // would give 151 / 8 = 18. The 37 men leave the selected half, 151 - 37 = 114, and the partner
    // keeps its 150.
    Deploy(2, 2, positions, count, false); // 301 / 8 = 37
    EXPECT_EQ(Strengths(2, 2), (std::vector<int>{37, 114}));
    EXPECT_EQ(At(2, 2, 2).flags, Extended | Parent);
    // The partner stands in another hex and was not selected, yet it must carry the mark too,
    // since the detachment belongs to the unit as a whole.
    EXPECT_EQ(At(2, 1, 1).flags, Extended | Parent);
    EXPECT_EQ(At(2, 2, 1).flags, Skirmishers);
    ExpectConsistent();
}

// ---- Extended lines ----

TEST_F(ChangesTest, SplitSendsHalfIntoTheFlankAndMergeJoinsItAgain)
{
    engine.SetTerrain(2, 1, TerrainType::Forest);
    // A unit already in line in the flank hex sets the facing there. It differs from the Up of the
    // unit that splits, so the test can tell which of the two the new half takes.
    Put("2e Ligne", 2, 1, 0, Direction::UpRight);
    UnitState& unit = Put("3e Ligne", 2, 2, Travel, Direction::Up);
    unit.fatigue = 4;
    const int positions[] = {1};
    HexPos flank(2, 1);
    engine.ToggleExtendedLine(2, 2, positions, 1, flank);

    // 301 is odd: the half that stays keeps the extra man, 151, and 150 go into the flank hex.
    EXPECT_EQ(Strengths(2, 2), std::vector<int>{151});
    EXPECT_EQ(At(2, 2, 1).flags, Extended) << "out of column, extended";
    ASSERT_EQ(Names(2, 1), (std::vector<std::string>{"2e Ligne", "3e Ligne"}));
    UnitState& half = At(2, 1, 2);
    EXPECT_EQ(half.strength, 150);
    EXPECT_EQ(half.flags, Extended | UnitFlag::Disordered) << "forest disorders a line";
    EXPECT_EQ(half.flags2, unsigned(UnitFlag2::SelfDisordered));
    EXPECT_EQ(half.facing, Direction(Direction::UpRight)) << "it takes the line facing of the flank";
    EXPECT_TRUE(engine.IsFullStrength(At(2, 2, 1), 2, 2));
    ExpectConsistent();

    half.fatigue = 10;
    HexPos found;
    // The same call merges because the selected record is now extended. The flank argument becomes
    // an output here: found goes in empty and comes back with the hex where the partner stood. The
    // merge removes the record that half refers to, so half must not be used after this line.
    engine.ToggleExtendedLine(2, 2, positions, 1, found);
    EXPECT_EQ(found, HexPos(2, 1));
    EXPECT_EQ(Strengths(2, 2), std::vector<int>{301});
    // 604 + 1500 = 2104, and 2104 / 301 is just under 7. The division drops the remainder, which
    // gives 6.
    EXPECT_EQ(At(2, 2, 1).fatigue, 6); // (151 x 4 + 150 x 10) / 301
    EXPECT_EQ(At(2, 2, 1).flags, 0u);
    EXPECT_EQ(Names(2, 1), std::vector<std::string>{"2e Ligne"});
    ExpectConsistent();
}

TEST_F(ChangesTest, BothHalvesSelectedInOneHexMergeOnce)
{
    PutExactly("3e Ligne", 2, 2, Extended).strength = 151;
    PutExactly("3e Ligne", 2, 2, Extended).strength = 150;
    // Merging position 1 already uses up the record at position 2. That second entry must then do
    // nothing; if it were handled again, the joined unit could be split once more.
    const int positions[] = {1, 2};
    HexPos flank;
    engine.ToggleExtendedLine(2, 2, positions, 2, flank);
    EXPECT_EQ(Strengths(2, 2), std::vector<int>{301});
    // The partner was in the same hex, so the flank reported is the hex itself.
    EXPECT_EQ(flank, HexPos(2, 2));
    ExpectConsistent();
}

TEST_F(ChangesTest, SplitIntoAFlankOffTheMapChangesNothing)
{
    Put("3e Ligne", 0, 0);
    const std::string before = MapState();
    const int positions[] = {1};
    // Steps over the four edges in turn; a HexPos built without coordinates counts as off the map
    // as well.
    for (HexPos flank : {HexPos(-1, 0), HexPos(0, -1), HexPos(6, 0), HexPos(0, 5), HexPos()}) {
        engine.ToggleExtendedLine(0, 0, positions, 1, flank);
        EXPECT_EQ(MapState(), before) << flank.x << ", " << flank.y;
    }
}

TEST_F(ChangesTest, FullStrengthCountsTheExtendedPartner)
{
    UnitState& whole = Put("1er Ligne", 1, 1);
    EXPECT_TRUE(engine.IsFullStrength(whole, 1, 1));
    whole.strength = 599;
    EXPECT_FALSE(engine.IsFullStrength(whole, 1, 1));
    UnitState& half = PutExactly("3e Ligne", 2, 2, Extended);
    // 151 is less than the full 301, so the half passes only once the 150 of the partner are
    // counted with it.
    half.strength = 151;
    EXPECT_FALSE(engine.IsFullStrength(half, 2, 2)) << "an extended record without its partner";
    PutExactly("3e Ligne", 2, 1, Extended).strength = 150;
    EXPECT_TRUE(engine.IsFullStrength(half, 2, 2));
}

// ---- Stacking order and places ----

TEST_F(ChangesTest, MoveToTopAndBottomKeepSelectionOrder)
{
    for (const char* name : {"Col. Premier", "1er Ligne", "2e Ligne", "1er Cuirassiers"})
        Put(name, 2, 2);
    // Deliberately not in ascending order: the record at 3 has to end up above the one at 1, so
    // the order of the selection counts and not the order in the stack.
    const int positions[] = {3, 1};
    engine.MoveToTop(2, 2, positions, 2);
    EXPECT_EQ(Names(2, 2), (std::vector<std::string>{"2e Ligne", "Col. Premier", "1er Ligne", "1er Cuirassiers"}));
    ExpectConsistent();
    // The array is unchanged but the stack is not: 3 now names 1er Ligne and 1 names 2e Ligne.
    // They go to the bottom in that order, which leaves 2e Ligne last.
    engine.MoveToBottom(2, 2, positions, 2);
    EXPECT_EQ(Names(2, 2), (std::vector<std::string>{"Col. Premier", "1er Cuirassiers", "1er Ligne", "2e Ligne"}));
    ExpectConsistent();
}

TEST_F(ChangesTest, ChangePositionCountsFromTheOppositeOfTheFacing)
{
    Put("1er Ligne", 2, 2, 0, Direction::Up);
    const int positions[] = {1};
    // The unit faces Up, so the first place handed out is Down. ReassignPositions below starts
    // from the facing itself and gives Up.
    engine.ChangePosition(2, 2, positions, 1);
    EXPECT_EQ(At(2, 2, 1).position, Direction(Direction::Down));
    engine.ReassignPositions(2, 2, positions, 1);
    EXPECT_EQ(At(2, 2, 1).position, Direction(Direction::Up));
}

// ---- Formations ----

TEST_F(ChangesTest, ToggleColumnSkipsSkirmishersDisorderedAndRoutedAndAlignsTheLine)
{
    // Not selected. It is the unit in line whose facing, DownLeft, the column at position 2 must
    // take when it deploys.
    Put("1er Ligne", 2, 2, 0, Direction::DownLeft);
    Put("2e Ligne", 2, 2, Travel, Direction::Up);
    PutExactly("Petit Bataillon", 2, 2, UnitFlag::Disordered);
    PutExactly("3e Ligne", 2, 2, Skirmishers);
    Put("Col. Premier", 2, 2);
    const int positions[] = {2, 3, 4, 5};
    engine.ToggleColumn(2, 2, positions, 4);
    EXPECT_EQ(At(2, 2, 2).flags, 0u);
    EXPECT_EQ(At(2, 2, 2).facing, Direction(Direction::DownLeft)) << "into line, it takes the line's facing";
    EXPECT_EQ(At(2, 2, 3).flags, unsigned(UnitFlag::Disordered));
    EXPECT_EQ(At(2, 2, 4).flags, Skirmishers);
    // The leader is selected but keeps Travel, as leaders have no line to change into.
    EXPECT_EQ(At(2, 2, 5).flags, Travel);
}

TEST_F(ChangesTest, ColumnBesideALineDisordersBothButNotTheSkirmishers)
{
    Put("1er Ligne", 2, 2);
    Put("2e Ligne", 2, 2);
    PutExactly("3e Ligne", 2, 2, Skirmishers);
    // Only the second unit changes formation, yet the first, which stays in line and is not
    // selected, is disordered as well.
    const int positions[] = {2};
    engine.ToggleColumn(2, 2, positions, 1);
    EXPECT_TRUE(At(2, 2, 1).flags & UnitFlag::Disordered);
    EXPECT_TRUE(At(2, 2, 2).flags & UnitFlag::Disordered);
    EXPECT_FALSE(At(2, 2, 3).flags & UnitFlag::Disordered);
}

// ---- Moves, exits, arrivals ----

TEST_F(ChangesTest, MoveTakesTheLineFacingAndTheObjective)
{
    engine._objectiveHexes[3][2] = ObjectiveHex{5, BritishSlot, true};
    Put("2e Ligne", 3, 2, 0, Direction::Down);
    Put("1er Ligne", 2, 2, 0, Direction::Up);
    int positions[] = {1};
    EXPECT_EQ(engine.MoveUnits(2, 2, 3, 2, positions, 1), 1);
    // The selection follows the unit into the new hex, where it arrives beneath the 2e Ligne and
    // so has position 2.
    EXPECT_EQ(positions[0], 2);
    EXPECT_EQ(Names(3, 2), (std::vector<std::string>{"2e Ligne", "1er Ligne"}));
    EXPECT_EQ(At(3, 2, 2).facing, Direction(Direction::Down));
    // The value 5 stays with the hex, while the holder changes and the last field is cleared.
    EXPECT_EQ(engine._objectiveHexes[3][2], (ObjectiveHex{5, FrenchSlot, false}));
    ExpectConsistent();
}

TEST_F(ChangesTest, ObjectiveStaysWithItsHolderUnlessTheHexCanBeHeld)
{
    const struct {
        const char* name;
        unsigned flags;
        int holderAfter;
    } cases[] = {
        {"Col. Premier", Travel, BritishSlot}, // a leader cannot hold it
        {"Parc", Travel, BritishSlot},         // nor a wagon
        {"1er Ligne", UnitFlag::Routed | Travel, BritishSlot},
        {"1er Ligne", 0, FrenchSlot},
    };
    for (const auto& c : cases) {
        engine.Reset();
        engine._objectiveHexes[3][2] = ObjectiveHex{5, BritishSlot, false};
        // PutExactly gives the record just the flags of the row, so the routed and the steady 1er
        // Ligne differ in nothing else.
        PutExactly(c.name, 2, 2, c.flags);
        // Declared inside the loop because MoveUnits rewrites the positions it is given.
        int positions[] = {1};
        engine.MoveUnits(2, 2, 3, 2, positions, 1);
        EXPECT_EQ(engine._objectiveHexes[3][2].holder, c.holderAfter) << c.name;
    }
}

TEST_F(ChangesTest, ExitCountsTheLossValueOnAnExitHexOfTheNation)
{
    for (const int holder : {FrenchSlot, BritishSlot}) {
        engine.Reset();
        // The 2 and the 3 are the factors of the infantry and the cavalry in the sums below.
        engine.SetLossValues({2, 1}, {3, 1}, {1, 1}, {1, 1});
        engine._objectiveHexes[0][0] = ObjectiveHex{-10, holder, false};
        Put("1er Ligne", 0, 0);
        Put("1er Cuirassiers", 0, 0);
        Put("2e Ligne", 0, 0);
        const int positions[] = {1, 2};
        engine.ExitUnits(0, 0, positions, 2);
        // 600 x 2 / 25 + 300 x 3 / 25
        EXPECT_EQ(engine._objectiveHexes[0][0].value, holder == FrenchSlot ? -10 - 48 - 36 : -10);
        EXPECT_EQ(Names(0, 0), std::vector<std::string>{"2e Ligne"});
        EXPECT_EQ(engine._exited.Count(), 2);
    }
}

TEST_F(ChangesTest, ArrivalGroupStartsWithTheHexValueAndRaisesItPerUnit)
{
    engine._objectiveHexes[1][1] = ObjectiveHex{3, BritishSlot, false};
    UnitGroup group;
    group.hex = HexPos(1, 1);
    for (const char* name : {"1er Ligne", "2e Ligne", "Col. Premier", "1er Cuirassiers"})
        group.units.Append(UnitState(ItemNamed(name)));
    // Has to be set before the group is placed, since the units take their movement used from this
    // value.
    engine.SetArrivalMovementUsed(1, 1, 4);
    EXPECT_TRUE(engine.PlaceArrivalGroup(group, 2));

    EXPECT_EQ(Names(1, 1), (std::vector<std::string>{"1er Ligne", "2e Ligne", "Col. Premier", "1er Cuirassiers"}));
    for (auto* node = Stack(1, 1).First(); node; node = node->_next)
        EXPECT_EQ(node->_item.movementUsed, 4);
    EXPECT_TRUE(At(1, 1, 3).flags & UnitFlag::MarchMark);
    // 10 is 4 + 6 and not 4 + 4 x 2 = 12, so not every record of the group raises the value by 2.
    EXPECT_EQ(engine.ArrivalMovementUsed(1, 1), 10);
    EXPECT_EQ(engine._objectiveHexes[1][1].holder, FrenchSlot);
    ExpectConsistent();

    group.hex = HexPos(6, 1);
    EXPECT_FALSE(engine.PlaceArrivalGroup(group, 2)) << "an arrival hex off the map";
}

// ---- State of one record ----

TEST_F(ChangesTest, RecordStateChanges)
{
    UnitState unit(ItemNamed("1er Ligne"));
    unit.flags =
        UnitFlag::Fixed | Square | UnitFlag::MakingBreastworks | UnitFlag::RepairingBridge | UnitFlag::Disordered;
    unit.flags2 = UnitFlag2::SelfDisordered;
    // Routing replaces the other states: the works, the square, Fixed and the disorder with its
    // second flag all go, and the unit is put in Travel facing Down.
    tinybattle::TinyEngine::Rout(unit);
    EXPECT_EQ(unit.flags, UnitFlag::Routed | Travel);
    EXPECT_EQ(unit.flags2, 0u);
    EXPECT_EQ(unit.facing, Direction(Direction::Down));
    tinybattle::TinyEngine::Rout(unit);
    // Were the facing reversed at each rout, the second one would turn the unit back towards the
    // enemy side it came from.
    EXPECT_EQ(unit.facing, Direction(Direction::Down)) << "a routed unit does not turn again";

    UnitState leader(ItemNamed("Col. Premier"));
    const unsigned leaderFlags = leader.flags;
    tinybattle::TinyEngine::Rout(leader);
    tinybattle::TinyEngine::Disorder(leader, true);
    EXPECT_EQ(leader.flags, leaderFlags);
    EXPECT_EQ(leader.facing, Direction(Direction::Up));

    tinybattle::TinyEngine::Disorder(unit, true);
    EXPECT_EQ(unit.flags & UnitFlag::Disordered, 0u) << "a routed unit is not disordered";
    tinybattle::TinyEngine::Rally(unit);
    // Infantry comes back disordered and still in Travel; Rally takes away the routed flag alone.
    EXPECT_EQ(unit.flags, Travel | UnitFlag::Disordered);

    UnitState gun(ItemNamed("Batterie a pied"));
    gun.flags = UnitFlag::Routed;
    tinybattle::TinyEngine::Rally(gun);
    EXPECT_EQ(gun.flags, 0u) << "a gun rallies in good order";
    tinybattle::TinyEngine::Uncrew(gun);
    EXPECT_EQ(gun.flags, unsigned(UnitFlag::Uncrewed));
    tinybattle::TinyEngine::Recrew(gun);
    EXPECT_EQ(gun.flags, 0u);

    UnitState working(ItemNamed("2e Ligne"));
    working.flags = UnitFlag::RepairingBridge | UnitFlag::MakingBreastworks;
    // Disorder ends both kinds of work, and Undisorder below does not bring them back: the flags
    // end at 0.
    tinybattle::TinyEngine::Disorder(working, true);
    EXPECT_EQ(working.flags, unsigned(UnitFlag::Disordered));
    EXPECT_EQ(working.flags2, unsigned(UnitFlag2::SelfDisordered));
    tinybattle::TinyEngine::Undisorder(working);
    EXPECT_EQ(working.flags, 0u);
    EXPECT_EQ(working.flags2, 0u);
}

// ---- Selections from outside ----

// Each change with a selection that names positions outside the stack and positions
// twice does what it does with the clean selection.
TEST_F(ChangesTest, PositionsOutOfRangeOrRepeatedAreIgnored)
{
    using Change = std::function<void(tinybattle::TinyEngine&, int*, int&)>;
    const std::pair<const char*, Change> changes[] = {
        {"AboutFace", [](tinybattle::TinyEngine& e, int* p, int& n) { e.AboutFace(2, 2, p, n); }},
        {"TurnClockwise", [](tinybattle::TinyEngine& e, int* p, int& n) { e.TurnClockwise(2, 2, p, n); }},
        {"ChangePosition", [](tinybattle::TinyEngine& e, int* p, int& n) { e.ChangePosition(2, 2, p, n); }},
        {"MoveToTop", [](tinybattle::TinyEngine& e, int* p, int& n) { e.MoveToTop(2, 2, p, n); }},
        {"MoveToBottom", [](tinybattle::TinyEngine& e, int* p, int& n) { e.MoveToBottom(2, 2, p, n); }},
        {"ToggleColumn", [](tinybattle::TinyEngine& e, int* p, int& n) { e.ToggleColumn(2, 2, p, n); }},
        {"ToggleSquare", [](tinybattle::TinyEngine& e, int* p, int& n) { e.ToggleSquare(2, 2, p, n); }},
        {"DeclareCharge", [](tinybattle::TinyEngine& e, int* p, int& n) { e.DeclareCharge(2, 2, p, n); }},
        {"ToggleExtendedLine",
         [](tinybattle::TinyEngine& e, int* p, int& n) {
             // A separate hex that is on the map and empty, so the split can take place; the
             // variable is needed because the call writes to its flank argument.
             HexPos flank(3, 2);
             e.ToggleExtendedLine(2, 2, p, n, flank);
         }},
        {"DeploySkirmishers",
         [](tinybattle::TinyEngine& e, int* p, int& n) { e.DeploySkirmishers(2, 2, p, n, false, 8, 4, 800, 900); }},
        {"MoveUnits", [](tinybattle::TinyEngine& e, int* p, int& n) { n = e.MoveUnits(2, 2, 2, 1, p, n); }},
        {"ExitUnits", [](tinybattle::TinyEngine& e, int* p, int& n) { e.ExitUnits(2, 2, p, n); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        std::string expected;
        std::vector<int> expectedPositions;
        // The clean run must come first, as it records the result that the dirty run is compared
        // with.
        for (const bool dirty : {false, true}) {
            engine.Reset();
            Put("Col. Premier", 2, 2);
            Put("1er Ligne", 2, 2);
            Put("2e Ligne", 2, 2, Travel);
            Put("1er Cuirassiers", 2, 2);
            // The stack holds four records, so 0, -3, 99 and 5 lie outside it. Taking the first
            // appearance of the others leaves 3, 2, the clean selection in the same order.
            // Position 3 appears three times: handled per entry, TurnClockwise would turn it three
            // steps and not one.
            std::vector<int> positions = dirty ? std::vector<int>{0, -3, 99, 3, 3, 2, 5, 3} : std::vector<int>{3, 2};
            int count = static_cast<int>(positions.size());
            change(engine, positions.data(), count);
            // The max keeps a negative count from turning into a huge size in the cast.
            positions.resize(static_cast<std::size_t>(std::max(count, 0)));
            if (!dirty) {
                expected = MapState();
                expectedPositions = positions;
                continue;
            }
            EXPECT_EQ(MapState(), expected);
            // These two write the resulting selection back, so the lists must agree. The other
            // changes are checked by the state of the map alone, as their lists may still hold the
            // dirty entries.
            if (std::string(name) == "DeploySkirmishers" || std::string(name) == "MoveUnits") {
                EXPECT_EQ(positions, expectedPositions);
            }
            ExpectConsistent();
        }
    }
}

TEST_F(ChangesTest, ChangesOfAHexOffTheMapDoNothing)
{
    Put("1er Ligne", 0, 0);
    const std::string before = MapState();
    int positions[] = {1};
    int count = 1;
    for (const HexPos hex : {HexPos(-1, 0), HexPos(6, 0), HexPos(0, 5), HexPos()}) {
        engine.MoveToTop(hex.x, hex.y, positions, count);
        engine.RenumberPositions(hex.x, hex.y);
        engine.DeploySkirmishers(hex.x, hex.y, positions, count, true, 8, 4, 800, 900);
        engine.DisorderOnClash(hex.x, hex.y);
        engine.UpdateObjectiveHolder(hex.x, hex.y);
        engine.ExitUnits(hex.x, hex.y, positions, count);
        // Both directions are tried: a move off the map has to leave the unit in its hex, and a
        // move from off the map has nothing to take. Both report 0 units moved.
        EXPECT_EQ(engine.MoveUnits(0, 0, hex.x, hex.y, positions, count), 0);
        EXPECT_EQ(engine.MoveUnits(hex.x, hex.y, 0, 0, positions, count), 0);
        EXPECT_EQ(engine.LineFacing(hex.x, hex.y), Direction(Direction::None));
    }
    EXPECT_EQ(MapState(), before);
}

} // namespace
