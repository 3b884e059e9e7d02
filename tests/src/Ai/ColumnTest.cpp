// Tests of the column move: the refusals of its start, the formation mode that steps every
// stack of the formation one hex the same way, and the follow mode in which each stack takes
// the hex the stack ahead has left.
#include "Column.h"
#include "ColumnView.h"
#include "MovementTable.h"
#include "RulesBattle.h"
#include "RulesView.h"

namespace {

using ColumnEngine = ColumnView<RulesView<Column>>;

class ColumnTest : public rulesbattle::RulesBattle<ColumnEngine> {
public:
    void SetUp() override
    {
        Build(10, 10);
        rulesbattle::SetMovementBattle(engine);
    }

    std::string Begin(HexPos from, HexPos to, std::vector<int> positions, bool follow, bool withLeaders = false)
    {
        XCString refusal;
        XCString report;
        engine.Begin(refusal, from.x, from.y, to.x, to.y, positions.data(), static_cast<int>(positions.size()), follow,
                     withLeaders, report);
        return refusal.Text();
    }

    struct StepResult {
        std::string text;
        HexPos unitHex, nextHex;
        bool moved = false;
        bool done = false;
    };
    StepResult Step()
    {
        StepResult result;
        XCString text;
        XCString report;
        engine.Step(text, result.unitHex, result.nextHex, result.moved, movedCount, result.done, report);
        result.text = text.Text();
        return result;
    }
    // Steps until done or a refusal; the number of steps taken.
    int RunToEnd(std::string& refusal)
    {
        for (int steps = 1; steps <= 50; ++steps) {
            const StepResult result = Step();
            if (!result.text.empty()) {
                refusal = result.text;
                return steps;
            }
            if (result.done)
                return steps;
        }
        ADD_FAILURE() << "the column never ends";
        return 0;
    }

    using RulesBattle::Names;
    std::vector<std::string> Names(HexPos hex) { return Names(hex.x, hex.y); }

    const HexPos A{4, 6};
    int movedCount = 0;
};

TEST_F(ColumnTest, WithNothingSelectedOnlyTheFollowModeMoves)
{
    Put("Col. Premier", A.x, A.y);
    Put("1er Ligne", A.x, A.y, UnitFlag::Travel);
    Put("2e Ligne", A.x, A.y, UnitFlag::Travel);
    const HexPos up = Next(A, Direction::Up);
    EXPECT_EQ(Begin(A, up, {}, false), "No leading unit selected");
    EXPECT_EQ(Names(A).size(), 3u);
    // The top stack: the leader on top and the first unit below him.
    EXPECT_EQ(Begin(A, up, {}, true), "");
    EXPECT_EQ(Names(up), (std::vector<std::string>{"Col. Premier", "1er Ligne"}));
    EXPECT_EQ(Names(A), std::vector<std::string>{"2e Ligne"});
}

TEST_F(ColumnTest, AColumnOfMixedKindsIsAmbiguous)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, unsigned>> units; // in the hex, top first
        std::vector<int> selected;
        const char* refusal;
    };
    const std::vector<Case> cases{
        {"a column and a line",
         {{"1er Ligne", UnitFlag::Travel}, {"2e Ligne", 0}},
         {1, 2},
         "Ambiguous next unit to move"},
        {"a leader over a column and a line",
         {{"Col. Premier", 0}, {"1er Ligne", UnitFlag::Travel}, {"2e Ligne", 0}},
         {1},
         "Ambiguous next unit to move"},
        {"a leader over two columns",
         {{"Col. Premier", 0}, {"1er Ligne", UnitFlag::Travel}, {"2e Ligne", UnitFlag::Travel}},
         {1},
         ""},
        {"a unit of another brigade",
         {{"1er Ligne", UnitFlag::Travel}, {"3e Ligne", UnitFlag::Travel}},
         {1, 2},
         "Ambiguous next unit to move"},
        {"a column alone", {{"1er Ligne", UnitFlag::Travel}}, {1}, ""},
    };
    for (const Case& c : cases) {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                Stack(x, y).Clear();
        for (const auto& [name, flags] : c.units)
            Put(name, A.x, A.y, flags);
        EXPECT_EQ(Begin(A, Next(A, Direction::Up), c.selected, false), c.refusal) << c.what;
    }
}

TEST_F(ColumnTest, ALeaderAloneTakesTheKindOfTheColumnAroundHim)
{
    const HexPos behind = Next(A, Direction::Down);
    Put("Col. Premier", A.x, A.y);
    Put("1er Ligne", behind.x, behind.y, UnitFlag::Travel);
    const HexPos up = Next(A, Direction::Up);
    EXPECT_EQ(Begin(A, up, {1}, false), "");
    EXPECT_EQ(Names(up), std::vector<std::string>{"Col. Premier"});
    std::string refusal;
    RunToEnd(refusal);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(Names(A), std::vector<std::string>{"1er Ligne"});
    // Columns and lines around him leave the kind open.
    Put("2e Ligne", Next(A, Direction::UpLeft).x, Next(A, Direction::UpLeft).y);
    EXPECT_EQ(Begin(up, A, {1}, false), "Ambiguous next unit to move");
}

// Two stacks of a brigade's column one behind the other: the one selected steps Up, then the
// one behind takes its place; each stack moves once.
TEST_F(ColumnTest, InFormationEveryStackStepsTheSameWay)
{
    const HexPos behind = Next(A, Direction::Down);
    const HexPos last = Next(behind, Direction::Down);
    Put("1er Ligne", A.x, A.y, UnitFlag::Travel);
    Put("2e Ligne", behind.x, behind.y, UnitFlag::Travel);
    Put("Voltigeurs", last.x, last.y, 0); // skirmishers are of another kind
    const HexPos up = Next(A, Direction::Up);
    ASSERT_EQ(Begin(A, up, {1}, false), "");
    const StepResult first = Step();
    EXPECT_TRUE(first.moved);
    EXPECT_EQ(first.unitHex, behind);
    EXPECT_EQ(first.nextHex, A);
    std::string refusal;
    RunToEnd(refusal);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(Names(up), std::vector<std::string>{"1er Ligne"});
    EXPECT_EQ(Names(A), std::vector<std::string>{"2e Ligne"});
    EXPECT_TRUE(Names(behind).empty());
    EXPECT_EQ(Names(last).size(), 1u);
}

TEST_F(ColumnTest, AStackThatSpentItsMovementStaysAndIsNotRetried)
{
    const HexPos behind = Next(A, Direction::Down);
    Put("1er Ligne", A.x, A.y, UnitFlag::Travel);
    Put("2e Ligne", behind.x, behind.y, UnitFlag::Travel).movementUsed = 5; // 5 + 2 > 6
    ASSERT_EQ(Begin(A, Next(A, Direction::Up), {1}, false), "");
    std::string refusal;
    EXPECT_EQ(RunToEnd(refusal), 3); // the hex behind, the first hex, then done
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(Names(behind), std::vector<std::string>{"2e Ligne"});
}

// The stack behind cannot yet enter the hex ahead (1200 men against a stacking of 1000):
// it is tried again once the stack there has moved on.
TEST_F(ColumnTest, AStackRefusedInFormationIsRetriedOnceAtTheEnd)
{
    engine._parameters._maxStacking = 1000;
    const HexPos behind = Next(A, Direction::Down);
    Put("2e Ligne", A.x, A.y, UnitFlag::Travel);
    Put("1er Ligne", A.x, A.y, UnitFlag::Travel);
    Put("1er Ligne", behind.x, behind.y, UnitFlag::Travel);
    const HexPos up = Next(A, Direction::Up);
    ASSERT_EQ(Begin(A, up, {1}, false), "");
    const StepResult refused = Step();
    EXPECT_FALSE(refused.moved);
    EXPECT_EQ(refused.text, "");
    EXPECT_FALSE(refused.done);
    std::string refusal;
    EXPECT_EQ(RunToEnd(refusal), 3); // the first hex, the retried one, then done
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(Names(up), (std::vector<std::string>{"2e Ligne", "1er Ligne"}));
    EXPECT_EQ(Names(A), std::vector<std::string>{"1er Ligne"});
    EXPECT_TRUE(Names(behind).empty());
}

TEST_F(ColumnTest, InFollowModeEachStackTakesTheHexTheOneAheadLeft)
{
    const HexPos behind = Next(A, Direction::Down);
    const HexPos last = Next(behind, Direction::DownRight);
    Put("1er Ligne", A.x, A.y, UnitFlag::Travel);
    Put("2e Ligne", behind.x, behind.y, UnitFlag::Travel);
    Put("Voltigeurs", last.x, last.y, UnitFlag::Travel);
    const HexPos up = Next(A, Direction::Up);
    ASSERT_EQ(Begin(A, up, {1}, true), "");
    std::string refusal;
    RunToEnd(refusal);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(Names(up), std::vector<std::string>{"1er Ligne"});
    EXPECT_EQ(Names(A), std::vector<std::string>{"2e Ligne"});
    EXPECT_EQ(Names(behind), std::vector<std::string>{"Voltigeurs"});
    EXPECT_TRUE(Names(last).empty());
}

TEST_F(ColumnTest, FollowModeStopsAtAColumnOnTheRoadToItsTarget)
{
    const HexPos up = Next(A, Direction::Up);
    engine.SetHexside(A.x, A.y, Direction::Up, HexsideLayer::Road);
    Put("1er Ligne", A.x, A.y, UnitFlag::Travel);
    Put("2e Ligne", A.x, A.y, UnitFlag::Travel);
    const HexPos behind = Next(A, Direction::Down);
    Put("4e Ligne", behind.x, behind.y, UnitFlag::Travel);
    // On the road only the top stack moves; the column left in the hex ends the command.
    ASSERT_EQ(Begin(A, up, {1, 2}, true), "");
    EXPECT_EQ(Names(up), std::vector<std::string>{"1er Ligne"});
    const StepResult step = Step();
    EXPECT_TRUE(step.done);
    EXPECT_FALSE(step.moved);
    EXPECT_EQ(Names(behind), std::vector<std::string>{"4e Ligne"});
}

// A stack in the queue whose step would leave the map stays, and the step still names its hex.
TEST_F(ColumnTest, AStackAtTheMapsEdgeIsNamedThoughItCannotStep)
{
    const HexPos from{1, 5};
    const HexPos to = Next(from, Direction::UpLeft);
    const HexPos edge = Next(from, Direction::DownLeft);
    HexPos beyond;
    ASSERT_FALSE(engine.Neighbour(Direction::UpLeft, edge.x, edge.y, beyond));
    Put("1er Ligne", from.x, from.y, UnitFlag::Travel);
    Put("2e Ligne", edge.x, edge.y, UnitFlag::Travel);
    ASSERT_EQ(Begin(from, to, {1}, false), "");
    const StepResult step = Step();
    EXPECT_FALSE(step.moved);
    EXPECT_FALSE(step.done);
    EXPECT_EQ(step.unitHex, edge);
    EXPECT_EQ(Names(edge), std::vector<std::string>{"2e Ligne"});
}

// Without a formation the trail takes the next stack whoever holds it; the move of an enemy
// stack is then refused by the ordinary checks, and the command ends there.
TEST_F(ColumnTest, TheTrailDoesNotPassOverAnEnemyStack)
{
    Put("1er Ligne", A.x, A.y, UnitFlag::Travel);
    const HexPos behind = Next(A, Direction::Down);
    Put("Foot Regiment", behind.x, behind.y, UnitFlag::Travel);
    const HexPos up = Next(A, Direction::Up);
    ASSERT_EQ(Begin(A, up, {}, true), "");
    ASSERT_EQ(Names(up), std::vector<std::string>{"1er Ligne"});
    const StepResult step = Step();
    EXPECT_FALSE(step.done);
    EXPECT_EQ(step.nextHex, A);
    EXPECT_EQ(step.text, "Cannot move units from other side");
    EXPECT_EQ(Names(behind), std::vector<std::string>{"Foot Regiment"});
}

// The record of moved units holds 128: a bigger column is refused before any of its stacks
// would go beyond it, and the stack stays where it is.
TEST_F(ColumnTest, AColumnTooLargeToRecordIsRefused)
{
    engine._parameters._maxStacking = 1000000;
    engine._parameters._maxCounters = 1000000;
    for (int n = 0; n < Column::MaxColumnUnits + 2; ++n)
        Put("1er Ligne", A.x, A.y, UnitFlag::Travel);
    const HexPos up = Next(A, Direction::Up);
    ASSERT_EQ(Begin(A, up, {1}, false), "");
    const StepResult step = Step();
    EXPECT_EQ(step.text, "Too many units in the column");
    EXPECT_FALSE(step.moved);
    EXPECT_EQ(static_cast<int>(Names(A).size()), Column::MaxColumnUnits + 1);
    EXPECT_EQ(Names(up).size(), 1u);
    std::vector<int> many(Column::MaxColumnUnits + 1);
    for (int i = 0; i < static_cast<int>(many.size()); ++i)
        many[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(Begin(A, up, many, false), "Too many units in the column");
}

TEST_F(ColumnTest, MatchesTypeByFormation)
{
    struct Case {
        const char* name;
        unsigned flags;
        bool column, line, skirmishers, square;
    };
    for (const Case& c : {Case{"1er Ligne", UnitFlag::Travel, true, false, false, false},
                          Case{"1er Ligne", 0, false, true, false, false},
                          Case{"1er Ligne", UnitFlag::Square, false, false, false, true},
                          Case{"1er Ligne", UnitFlag::Skirmishers | UnitFlag::Travel, false, false, true, false},
                          Case{"1er Ligne", UnitFlag::Travel | UnitFlag::Routed, false, false, false, false},
                          Case{"1er Cuirassiers", UnitFlag::Travel, true, false, false, false},
                          Case{"Batterie a pied", UnitFlag::Travel, false, false, false, false},
                          Case{"Col. Premier", UnitFlag::Travel, false, false, false, false}}) {
        Stack(1, 1).Clear();
        const UnitState& unit = PutExactly(c.name, 1, 1, c.flags);
        EXPECT_EQ(ColumnEngine::MatchesType(unit, ColumnEngine::KindColumn), c.column) << c.name << ' ' << c.flags;
        EXPECT_EQ(ColumnEngine::MatchesType(unit, ColumnEngine::KindLine), c.line) << c.name << ' ' << c.flags;
        EXPECT_EQ(ColumnEngine::MatchesType(unit, ColumnEngine::KindSkirmishers), c.skirmishers)
            << c.name << ' ' << c.flags;
        EXPECT_EQ(ColumnEngine::MatchesType(unit, ColumnEngine::KindSquare), c.square) << c.name << ' ' << c.flags;
    }
}

} // namespace
