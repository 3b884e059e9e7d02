// The computer opponent's map-wide pass: squares against cavalry, threatened columns
// deployed, stacking order put right, guns unlimbered where they may, nothing at night.
#include "AIMoveBattle.h"
#include "RulesView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rulesbattle::HexesOf;

// Checks the steps of the map-wide pass one at a time on a chosen hex, and then the pass itself
// through Next. A step returns whether it acted, changes the stack or formation in place and
// leaves the hexes it touched in path, which holds one hex when nobody moves. Next performs a
// single action per call, so the tests call it until the path stays empty. Steps that weigh enemy
// distances read maps made by RebuildAIMaps, which therefore has to run after units are placed or
// moved.
class AIMoveMapPass : public aimovebattle::AIMoveBattle {};

TEST_F(AIMoveMapPass, InfantryFormsSquareWhenEnemyCavalryThreatens)
{
    UnitState& line = Put("1er Ligne", 4, 4);
    Put("Horse Regiment", 4, 1, 0, Direction::Down);
    engine.RebuildAIMaps();
    // Confirms the threat first, so that a failure below points to the action and not to the
    // judgement of need.
    ASSERT_TRUE(engine.NeedsSquare(4, 4));

    EXPECT_TRUE(engine.SquareAction(4, 4, path)) << engine.MoveRefusal().Text();
    EXPECT_TRUE(line.flags & UnitFlag::Square);
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{HexPos(4, 4)});
    // The unit is already in square and the cavalry is still near, so there is nothing to do. A
    // step that reported success again would keep the pass from ending.
    EXPECT_FALSE(engine.SquareAction(4, 4, path));
}

struct SquareCase {
    const char* name;
    int cavalryY;        // enemy cavalry in column 4, the infantry at (4, 8)
    Direction facing;    // of the cavalry
    TerrainType terrain; // of the infantry's hex
    bool needed;
};

class NeedsSquare : public AIMoveMapPass, public ::testing::WithParamInterface<SquareCase> {};

// The infantry stands in row 8, so cavalry in row 2 is six hexes away and calls for a square,
// while row 1 makes seven and does not. The last two rows use cavalry three hexes away, near
// enough by distance, to show that its facing or the woods alone removes the need.
TEST_P(NeedsSquare, OnlyNearThreateningCavalryOnOpenGround)
{
    engine.SetTerrain(4, 8, GetParam().terrain);
    Put("1er Ligne", 4, 8);
    Put("Horse Regiment", 4, GetParam().cavalryY, 0, GetParam().facing);
    engine.RebuildAIMaps();
    EXPECT_EQ(engine.NeedsSquare(4, 8), GetParam().needed);
}

INSTANTIATE_TEST_SUITE_P(Cavalry, NeedsSquare,
                         ::testing::Values(SquareCase{"SixHexesAway", 2, Direction::Down, TerrainType::Clear, true},
                                           SquareCase{"SevenHexesAway", 1, Direction::Down, TerrainType::Clear, false},
                                           SquareCase{"FacingAway", 5, Direction::Up, TerrainType::Clear, false},
                                           SquareCase{"InTheWoods", 5, Direction::Down, TerrainType::Forest, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIMoveMapPass, InfantryOnTopOfItsGunsGoesToTheBottom)
{
    // Units go in from top to bottom, and Names lists them the same way. The infantry passes below
    // both others, whose own order is kept.
    Put("1er Ligne", 2, 2);
    Put("Batterie a pied", 2, 2);
    Put("Col. Premier", 2, 2);

    EXPECT_TRUE(engine.InfantryToBottom(2, 2, path));
    EXPECT_EQ(Names(2, 2), (std::vector<std::string>{"Batterie a pied", "Col. Premier", "1er Ligne"}));
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{HexPos(2, 2)});
}

TEST_F(AIMoveMapPass, ASideWithoutOrdersActsThroughThePassUntilNothingIsLeft)
{
    // Two hexes with the same fault, infantry above its guns, give the pass exactly two actions to
    // find.
    Put("1er Ligne", 2, 2);
    Put("Batterie a pied", 2, 2);
    Put("2e Ligne", 6, 6);
    Put("Batterie a cheval", 6, 6);

    Next();
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{HexPos(2, 2)});
    Next();
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{HexPos(6, 6)});
    // Both stacks are now in order, so the third call has no text to report and must also empty
    // the path left by the second.
    EXPECT_EQ(Next(), "");
    EXPECT_TRUE(HexesOf(path).empty());
    EXPECT_EQ(Names(2, 2), (std::vector<std::string>{"Batterie a pied", "1er Ligne"}));
    EXPECT_EQ(Names(6, 6), (std::vector<std::string>{"Batterie a cheval", "2e Ligne"}));
}

TEST_F(AIMoveMapPass, ArrivalsRefusedEarlierWaitForThePassToEnd)
{
    Put("1er Ligne", 2, 2);
    Put("Batterie a pied", 2, 2);
    UnitGroup group;
    group.hex = HexPos(5, 5);
    group.units.Append(UnitState(ItemNamed("3e Ligne")));
    engine.Arrivals(0).Append(group);
    // Stands for an arrival that was tried and refused: the group remains in the list but is not
    // due at once, which lets the pass go first.
    engine._arrivalsPending = false;

    Next();
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{HexPos(2, 2)});
    // The first call acted on the stack and left the group waiting; the second finds no more to do
    // on the map and turns to the arrivals.
    EXPECT_EQ(engine.Arrivals(0).Count(), 1);
    EXPECT_EQ(Next(), "Placing reinforcements at (5, 5)\n    3e Ligne");
}

TEST_F(AIMoveMapPass, NothingRunsAtNight)
{
    Put("1er Ligne", 2, 2);
    Put("Batterie a pied", 2, 2);
    // Assigns the date part of the engine alone, leaving the battle as set up. The stack is one
    // the pass would put right by day, so its unchanged order shows that the night stopped it.
    static_cast<Date&>(engine) = Date(1809, 5, 21, 23, 30);
    ASSERT_TRUE(engine.IsNight());

    EXPECT_EQ(Next(), "");
    EXPECT_EQ(Names(2, 2), (std::vector<std::string>{"1er Ligne", "Batterie a pied"}));
}

// Squares form at six hexes or nearer but are given up only beyond nine. Between the two a unit
// keeps the formation it has, so cavalry hovering near the limit does not make it change back and
// forth.
TEST_F(AIMoveMapPass, ASquareIsLeftOnlyWhenTheCavalryIsMoreThanNineHexesAway)
{
    Open(9, 14);
    UnitState& square = Put("1er Ligne", 4, 12, UnitFlag::Square);
    Put("Horse Regiment", 4, 4, 0, Direction::Down);
    engine.RebuildAIMaps();
    ASSERT_EQ(engine.AICavalryDistance(4, 12), 8);
    EXPECT_FALSE(engine.SquareAction(4, 12, path));
    EXPECT_TRUE(square.flags & UnitFlag::Square);

    // The old cavalry must go and the maps be made again, or the nearer regiment would still set
    // the distance.
    engine._hexUnits[4][4].Clear();
    Put("Horse Regiment", 4, 2, 0, Direction::Down);
    engine.RebuildAIMaps();
    ASSERT_EQ(engine.AICavalryDistance(4, 12), 10);
    EXPECT_TRUE(engine.SquareAction(4, 12, path));
    EXPECT_FALSE(At(4, 12, 1).flags & UnitFlag::Square);
}

struct SkirmisherCase {
    const char* name;
    std::vector<std::string> stack; // top first; "*" marks the detachment
    unsigned extra;                 // flags of the detachment beyond the skirmisher mark
    std::vector<std::string> after;
};

class SkirmishersToTop : public AIMoveMapPass, public ::testing::WithParamInterface<SkirmisherCase> {};

TEST_P(SkirmishersToTop, WeakDetachmentsBehindFormedUnitsGoToTheFront)
{
    // The list runs from the top of the stack down, so the units are put in that order. The mark
    // is cut off before the name is looked up.
    for (const std::string& entry : GetParam().stack) {
        if (entry[0] == '*')
            Put(entry.substr(1), 3, 3, UnitFlag::Skirmishers | GetParam().extra);
        else
            Put(entry, 3, 3);
    }
    engine.SkirmishersToTop(3, 3, path);
    EXPECT_EQ(Names(3, 3), GetParam().after);
}

// A detachment passes the formed unit above it but stays below a leader when no formed unit is in
// its way. Too much strength or a rout leaves the stack as it was.
INSTANTIATE_TEST_SUITE_P(
    Stacks, SkirmishersToTop,
    ::testing::Values(
        SkirmisherCase{"BehindLine", {"2e Ligne", "*Voltigeurs"}, 0, {"Voltigeurs", "2e Ligne"}},
        SkirmisherCase{"AlreadyAheadOfFormed",
                       {"Col. Premier", "*Voltigeurs", "2e Ligne"},
                       0,
                       {"Col. Premier", "Voltigeurs", "2e Ligne"}},
        SkirmisherCase{"TooStrong", {"2e Ligne", "*Gardes Nationaux"}, 0, {"2e Ligne", "Gardes Nationaux"}},
        SkirmisherCase{"Routed", {"2e Ligne", "*Voltigeurs"}, UnitFlag::Routed, {"2e Ligne", "Voltigeurs"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIMoveMapPass, ThreatenedColumnsDeployUnlessTheSideKeepsItsColumns)
{
    UnitState& column = Put("3e Ligne", 4, 6, UnitFlag::Travel);
    Put("Foot Regiment", 4, 2);

    engine.RebuildAIMaps();
    bool allLost = false;
    // The flag is tried first on a column four hexes from enemy infantry. Clearing it is then the
    // only change before the second call, so the deployment can be put down to the flag.
    engine._aiFlags = AIFlagBits::KeepColumnsSide0;
    EXPECT_FALSE(engine.DeployThreatened(4, 6, path, allLost));
    EXPECT_TRUE(column.flags & UnitFlag::Travel);

    engine._aiFlags = 0;
    EXPECT_TRUE(engine.DeployThreatened(4, 6, path, allLost));
    EXPECT_FALSE(allLost);
    EXPECT_FALSE(column.flags & UnitFlag::Travel);
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{HexPos(4, 6)});
}

struct UnlimberCase {
    const char* name;
    TerrainType terrain;
    bool ford; // a ford toward the hex below
    bool unlimbers;
};

class UnlimberInHex : public AIMoveMapPass, public ::testing::WithParamInterface<UnlimberCase> {};

TEST_P(UnlimberInHex, SeenGunsUnlimberExceptOnWaterOrNextToACrossing)
{
    engine.SetTerrain(3, 5, GetParam().terrain);
    // The ford is made of two parts: water in the hex below and a path across the hexside leading
    // to it. The gun's own hex stays open ground.
    if (GetParam().ford) {
        engine.SetTerrain(3, 6, TerrainType::Water);
        engine.SetHexside(3, 5, Direction::Down, HexsideLayer::Path);
    }
    UnitState& gun = Put("Batterie a pied", 3, 5, UnitFlag::Travel);
    Put("Foot Regiment", 3, 3, 0, Direction::Down);
    Seen(3, 5);
    engine.RebuildAIMaps();

    // The returned value and the gun's flag are compared with the same expectation, so a step that
    // reports success without unlimbering fails.
    EXPECT_EQ(engine.UnlimberInHex(3, 5, path), GetParam().unlimbers);
    EXPECT_EQ(!(gun.flags & UnitFlag::Travel), GetParam().unlimbers);
}

INSTANTIATE_TEST_SUITE_P(Hexes, UnlimberInHex,
                         ::testing::Values(UnlimberCase{"OpenGround", TerrainType::Clear, false, true},
                                           UnlimberCase{"Water", TerrainType::Water, false, false},
                                           UnlimberCase{"NextToAFord", TerrainType::Clear, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
