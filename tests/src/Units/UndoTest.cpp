// Tests of the Undo layer: snapshots of the hexes a move touched and restoring them, the
// trail marks of the steps, committing, the hexes to redraw, the trail's size across a
// load, and a turn of moves and formation changes undone to the written battle it began
// with.
#include "TinyBattle.h"

#include "TempHome.h"

namespace {

using tinybattle::BritishSlot;
using tinybattle::FrenchSlot;

class UndoTest : public tinybattle::TinyBattle {
protected:
    // What the player's move command does: save both hexes, mark the step, move.
    void Step(int fromX, int fromY, int toX, int toY, std::vector<int> positions)
    {
        engine.RecordStep(fromX, fromY, toX, toY);
        engine.MoveUnits(fromX, fromY, toX, toY, positions.data(), static_cast<int>(positions.size()));
    }

    std::vector<HexPos> Changed()
    {
        XCList<HexPos> list;
        list.Append(HexPos(9, 9)); // emptied first
        engine.ChangedHexes(list);
        std::vector<HexPos> hexes;
        for (auto* node = list.First(); node; node = node->_next)
            hexes.push_back(node->_item);
        return hexes;
    }

    int MarkCount()
    {
        int marks = 0;
        for (int x = 0; x < engine.Trail().Width(); ++x)
            for (int y = 0; y < engine.Trail().Height(); ++y)
                marks += engine.TrailMark(x, y) != 0;
        return marks;
    }
};

TEST_F(UndoTest, TwoStepsRestoreTheUnitAndTheHoldersOfAllThreeHexes)
{
    const HexPos a(1, 2), b(2, 2), c(3, 2);
    engine._objectiveHexes[a.x][a.y] = ObjectiveHex{5, FrenchSlot, false};
    engine._objectiveHexes[b.x][b.y] = ObjectiveHex{3, BritishSlot, false};
    engine._objectiveHexes[c.x][c.y] = ObjectiveHex{2, -1, false};
    UnitState& unit = Put("2e Ligne", a.x, a.y, UnitFlag::Travel, Direction::Down);
    unit.movementUsed = 1;
    const UnitState before = unit;

    Step(a.x, a.y, b.x, b.y, {1});
    At(b.x, b.y, 1).movementUsed += 2;
    Step(b.x, b.y, c.x, c.y, {1});
    ASSERT_EQ(Names(c.x, c.y), std::vector<std::string>{"2e Ligne"});
    ASSERT_NE(At(c.x, c.y, 1).facing, before.facing) << "the column turned towards its moves";
    EXPECT_EQ(engine._objectiveHexes[b.x][b.y].holder, FrenchSlot);

    EXPECT_EQ(Changed(), (std::vector<HexPos>{a, b, c}));
    ASSERT_EQ(engine._snapshots.Count(), 3);
    EXPECT_EQ(engine._snapshots.Item(2)->_item.units.Count(), 0) << "b as it was before the first move";
    EXPECT_EQ(engine._snapshots.Item(2)->_item.holder, BritishSlot);

    engine.Restore();
    engine.Commit();
    ASSERT_EQ(Names(a.x, a.y), std::vector<std::string>{"2e Ligne"});
    const UnitState& restored = At(a.x, a.y, 1);
    EXPECT_EQ(restored.facing, before.facing);
    EXPECT_EQ(restored.position, before.position);
    EXPECT_EQ(restored.movementUsed, 1);
    EXPECT_EQ(Stack(b.x, b.y).Count() + Stack(c.x, c.y).Count(), 0);
    EXPECT_EQ(engine._objectiveHexes[a.x][a.y].holder, FrenchSlot);
    EXPECT_EQ(engine._objectiveHexes[b.x][b.y].holder, BritishSlot);
    EXPECT_EQ(engine._objectiveHexes[c.x][c.y].holder, -1);
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(MarkCount(), 0);
}

TEST_F(UndoTest, TheFirstSnapshotOfAHexWins)
{
    Put("1er Ligne", 2, 2);
    engine.SaveHex(2, 2);
    At(2, 2, 1).strength = 10;
    engine.SaveHex(2, 2);
    ASSERT_EQ(engine._snapshots.Count(), 1);
    EXPECT_EQ(engine._snapshots.First()->_item.units.First()->_item.strength, 600);
}

TEST_F(UndoTest, HexesOffTheMapAreNeitherSavedNorMarked)
{
    for (const HexPos hex : {HexPos(-1, 0), HexPos(6, 0), HexPos(0, 5), HexPos()}) {
        engine.SaveHex(hex.x, hex.y);
        engine.RecordStep(hex.x, hex.y, 0, 0);
        engine.MarkStep(hex.x, hex.y, 0, 0);
        EXPECT_EQ(engine.TrailMark(hex.x, hex.y), 0);
    }
    EXPECT_EQ(engine._snapshots.Count(), 1) << "only (0, 0)";
    EXPECT_EQ(MarkCount(), 0);
}

TEST_F(UndoTest, TrailMarkIsOnePlusTheDirectionIndexOfTheStep)
{
    for (const HexPos from : {HexPos(2, 2), HexPos(3, 2)}) {
        int mark = 1;
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next(), ++mark) {
            HexPos to;
            ASSERT_TRUE(engine.Neighbour(d, from.x, from.y, to));
            engine.RecordStep(from.x, from.y, to.x, to.y);
            EXPECT_EQ(engine.TrailMark(from.x, from.y), mark) << from.x << "," << from.y << " " << d.Name().Text();
        }
    }
    engine.RecordStep(2, 2, 2, 1);
    EXPECT_EQ(engine.TrailMark(2, 2), 1);
    engine.RecordStep(2, 2, 4, 2);
    EXPECT_EQ(engine.TrailMark(2, 2), 7) << "a step to a hex that is not adjacent";
}

TEST_F(UndoTest, MarksWithoutSnapshotsAreListedAndAllClearedOnCommit)
{
    engine.MarkStep(1, 1, 1, 0);
    engine.MarkStep(3, 3, 3, 2);
    EXPECT_TRUE(engine._snapshots.Count() == 0);
    EXPECT_EQ(Changed(), (std::vector<HexPos>{HexPos(1, 1), HexPos(3, 3)}));
    engine.Commit();
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_FALSE(engine._trailOnly);

    // Snapshots first, then every marked hex; a hex may come twice.
    engine.RecordStep(4, 4, 4, 3);
    engine.MarkStep(1, 1, 1, 0);
    EXPECT_EQ(Changed(), (std::vector<HexPos>{HexPos(4, 4), HexPos(4, 3), HexPos(1, 1), HexPos(4, 4)}));
    engine.Commit();
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_TRUE(Changed().empty());
}

TEST_F(UndoTest, CommitClearsOnlyTheMarksOfSavedHexesAfterRecordedSteps)
{
    engine.RecordStep(1, 1, 1, 0);
    engine.Trail()[4][4] = 3; // a mark the map view keeps for a hex outside the snapshots
    engine.Commit();
    EXPECT_EQ(engine.TrailMark(1, 1), 0);
    EXPECT_EQ(engine.TrailMark(4, 4), 3);
    engine.ClearAll();
    EXPECT_EQ(MarkCount(), 0);
}

TEST_F(UndoTest, LoadSizesTheTrailForTheNewMapWithoutMarksOrSnapshots)
{
    std::string error;
    TestHome().WriteFile("Maps/readme.txt", "maps of the undo tests\n");
    ASSERT_TRUE(Map(10, 8).SaveMapFile((TestHome().Path() / "Maps" / "undo-large.map").string(), error)) << error;
    TestHome().WriteFile("OOBs/undo.oob", tinybattle::OrderOfBattleText);
    Put("1er Ligne", 2, 2);
    engine.RecordStep(2, 2, 2, 1);
    engine.MarkStep(3, 3, 3, 2);

    engine._mapFile = "undo-large.map";
    engine._oobFile = "undo.oob";
    ASSERT_TRUE(engine.Load()) << engine.LoadError();
    EXPECT_EQ(engine.Trail().Width(), 10);
    EXPECT_EQ(engine.Trail().Height(), 8);
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(engine._snapshots.Count(), 0);
    EXPECT_FALSE(engine._trailOnly);
    engine.RecordStep(9, 7, 9, 6);
    EXPECT_EQ(engine.TrailMark(9, 7), 1);

    engine._mapFile = "no-such.map";
    EXPECT_FALSE(engine.Load());
    EXPECT_EQ(engine.Trail().Width(), 1);
    EXPECT_EQ(engine.Trail().Height(), 1);
    EXPECT_EQ(engine._snapshots.Count(), 0);
}

// A turn of the player's changes, each hex saved before it changes as the rule layers
// save it, undone hex by hex, gives back the battle as it was written before the turn.
TEST_F(UndoTest, UndoingATurnRestoresTheWrittenBattle)
{
    engine._objectiveHexes[3][2] = ObjectiveHex{4, BritishSlot, false};
    engine._objectiveHexes[2][1] = ObjectiveHex{2, BritishSlot, false};
    Put("Col. Premier", 1, 2);
    Put("1er Ligne", 1, 2, 0, Direction::UpRight);
    Put("3e Ligne", 1, 2, UnitFlag::Travel);
    Put("2e Ligne", 2, 3, 0, Direction::Up);
    Put("1er Cuirassiers", 4, 3);
    Put("Foot Regiment", 4, 1, 0, Direction::Down);
    const std::string battle = Written();
    const std::string state = MapState();

    // Out of column, then the leader and the line move together.
    engine.SaveHex(1, 2);
    const int third[] = {3};
    engine.ToggleColumn(1, 2, third, 1);
    Step(1, 2, 2, 2, {1, 3});
    // The line extends into the next hex, an objective.
    engine.SaveHex(2, 2);
    engine.SaveHex(2, 1);
    const int line[] = {2};
    HexPos flank(2, 1);
    engine.ToggleExtendedLine(2, 2, line, 1, flank);
    ExpectConsistent();
    // Skirmishers go out and move on; a squadron goes out.
    engine.SaveHex(2, 3);
    std::vector<int> skirmishers{1};
    int count = 1;
    engine.DeploySkirmishers(2, 3, skirmishers.data(), count, false, 8, 4, 800, 900);
    Step(2, 3, 3, 2, skirmishers);
    engine.SaveHex(4, 3);
    std::vector<int> squadron{1};
    count = 1;
    engine.DeploySkirmishers(4, 3, squadron.data(), count, false, 8, 4, 800, 900);
    Step(4, 3, 3, 3, squadron);
    // The rest of the first stack changes places and turns.
    engine.SaveHex(1, 2);
    const int rest[] = {1};
    engine.MoveToBottom(1, 2, rest, 1);
    engine.TurnClockwise(1, 2, rest, 1);
    ExpectConsistent();
    ASSERT_NE(MapState(), state);
    EXPECT_EQ(engine._objectiveHexes[3][2].holder, FrenchSlot);

    engine.Restore();
    engine.Commit();
    EXPECT_EQ(MapState(), state);
    EXPECT_EQ(Written(), battle);
    EXPECT_EQ(MarkCount(), 0);
    ExpectConsistent();
}

TEST_F(UndoTest, RestoreKeepsTheSnapshotsUntilCommit)
{
    Put("1er Ligne", 2, 2);
    Step(2, 2, 2, 1, {1});
    engine.Restore();
    EXPECT_EQ(engine._snapshots.Count(), 2);
    EXPECT_EQ(Changed(), (std::vector<HexPos>{HexPos(2, 2), HexPos(2, 1)}));
    EXPECT_EQ(Names(2, 2), std::vector<std::string>{"1er Ligne"});
}

} // namespace
