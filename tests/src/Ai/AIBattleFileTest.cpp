// Tests of the computer opponent's orders and cursor in the battle file, on the engine
// object and the bundled battle: a scenario without them still reads, a saved battle reads
// back to the same bytes with the cursor in place, and a damaged section is refused with
// its line and leaves no battle in use.
#include "Control.h"
#include "ControlView.h"
#include "RulesBattle.h"
#include "Sides.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

namespace {

// Checks the computer opponent's part of the battle file by round trips: the bundled battle is
// read into the engine, given orders and a cursor, written to text, and read into a second engine
// that is compared with the first. The file is the lower layers' text followed by the sections of
// the layers above, and the tests use that prefix to cut the sections off, replace them or damage
// them. Engines that are read into are often filled with stale values first, so that a reader
// which left them alone would be noticed.
class AIBattleFile : public battlebuilder::BattleBuilder<ControlView> {
public:
    // A fatal failure here keeps the test body from running, so the tests may take a loaded battle
    // for granted.
    void SetUp() override { ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine)); }

    // The first formations of the side, in the order of battle's order.
    std::vector<Item*> Formations(int side)
    {
        // CollectFormations gathers the formations of both sides; the slot of each item decides
        // its side, and the order of the list is kept, so an index into the result means the same
        // formation on every call.
        ItemView formations;
        engine._oob.CollectFormations(formations);
        std::vector<Item*> found;
        for (auto* node = formations.First(); node; node = node->_next)
            if (SideOfSlot(node->_item->NationSlot()) == side)
                found.push_back(node->_item);
        return found;
    }

    // Two orders for each side with their areas from the map, the second of side 0 numbered,
    // and the cursor on that order's first hex.
    void PlanOrders()
    {
        // Formation 0 is passed over: the orders go to formations 1 and 2 with objectives (21, 15)
        // and (22, 15), which is why three formations are needed. The areas start as empty boxes
        // and are filled by RebuildAreas once both orders of the side are in the list.
        for (int side = 0; side < 2; ++side) {
            const std::vector<Item*> formations = Formations(side);
            ASSERT_GE(formations.size(), 3u);
            for (int n = 1; n <= 2; ++n) {
                AIOrder order(formations[static_cast<std::size_t>(n)], AIOrderKind::Attack, 20 + n, 15, HexBox(),
                              UnitState(), -1, -1, side == 1 ? AIOrderFlag::Weak : 0u);
                engine._orders.Append(order, side);
            }
            engine.RebuildAreas(side);
        }
        // The number must be set before the sort, which then moves this order, the one of
        // formation 2, to the head of the list. The cursor is placed last, so that it starts from
        // the sorted list.
        engine._orders.Orders(0).First()->_next->_item.sequence = 1;
        engine._orders.SortSide(0);
        engine.RebuildAIMaps();
        engine.FirstCursorOrder();
        engine.NextAreaHex();
    }

    // The call goes through the base reference but reaches the engine's own WriteBattle, so the
    // text holds the sections of all its layers.
    std::string Written(const Forces& battle) const
    {
        std::ostringstream out;
        EXPECT_TRUE(battle.WriteBattle(out));
        return out.str();
    }

    // The part of the battle below the computer opponent's sections.
    std::string LowerPart() const
    {
        // Naming the class in the call switches virtual dispatch off, so the writing stops at the
        // lower layers and the sections above are left out.
        std::ostringstream out;
        EXPECT_TRUE(engine.Forces::WriteBattle(out));
        return out.str();
    }

    // The name given here is the one the reader puts at the head of its error messages, and the
    // test of damaged sections compares it.
    bool Read(Control& into, const std::string& text)
    {
        std::istringstream in(text);
        return into.ReadBattle(in, false, "main.btl");
    }
};

TEST_F(AIBattleFile, AScenarioWithoutTheSectionsReadsWithoutOrders)
{
    // The reading engine gets an order and an enemy distance of 3 beforehand. A file without the
    // sections must wipe both, not merely leave them as they were.
    const std::string scenario = LowerPart();
    ControlView read;
    read._orders.Append(AIOrder(), 0);
    read._nearestEnemy = 3;
    ASSERT_TRUE(Read(read, scenario)) << read.ReadError().Text();
    EXPECT_FALSE(read.HasAISections());
    EXPECT_EQ(read._orders.Orders(0).Count(), 0);
    EXPECT_EQ(read._cursorOrder, nullptr);
    EXPECT_EQ(read._cursorHex, HexPos(-1, -1));
    EXPECT_EQ(read._nearestEnemy, INT_MAX);
    // Trailing blank lines change nothing.
    ASSERT_TRUE(Read(read, scenario + "\n  \n")) << read.ReadError().Text();
    EXPECT_FALSE(read.HasAISections());
}

TEST_F(AIBattleFile, ThisLayerReadsAScenarioWithoutItsSection)
{
    ControlView read;
    read._orders.Append(AIOrder(), 1);
    // The qualified call runs the reader of the AI layer itself, not the override above it, on a
    // text that ends where that layer's section would start. A width above 1 shows that the map
    // was loaded, since an engine left without a battle has width 1.
    std::istringstream in(LowerPart());
    ASSERT_TRUE(read.AI::ReadBattle(in, false, "main.scn")) << read.ReadError().Text();
    EXPECT_FALSE(read.HasAISections());
    EXPECT_EQ(read._orders.Orders(1).Count(), 0);
    EXPECT_GT(read.Width(), 1);
}

TEST_F(AIBattleFile, ASavedBattleReadsBackToTheSameBytesWithItsCursor)
{
    PlanOrders();
    ASSERT_NE(engine._cursorOrder, nullptr);
    const HexPos cursor = engine._cursorHex;
    ASSERT_NE(cursor, HexPos(-1, -1));
    const std::string written = Written(engine);
    const std::string lower = LowerPart();
    // The lower text must be an exact prefix, or cutting at its length would give a section that
    // starts in the wrong place.
    ASSERT_EQ(written.compare(0, lower.size(), lower), 0);
    const std::string section = written.substr(lower.size());
    // Side 0's numbered order first, then the other; the cursor on the first.
    std::istringstream lines(section);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "2");
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, line.find(' ')), engine._oob.PathOf(Formations(0)[2]).Text());

    ControlView read;
    ASSERT_TRUE(Read(read, written)) << read.ReadError().Text();
    EXPECT_TRUE(read.HasAISections());
    ASSERT_NE(read._cursorOrder, nullptr);
    // IndexOf counts from 1, so this is the head of side 0's list. The next check compares names
    // because the two engines hold separate items, whose pointers differ.
    EXPECT_EQ(read._orders.Orders(0).IndexOf(read._cursorOrder), 1);
    EXPECT_EQ(read._cursorOrder->_item.item->Name(), engine._cursorOrder->_item.item->Name());
    EXPECT_EQ(read._cursorHex, cursor);
    EXPECT_EQ(read._scanCode, engine._scanCode);
    EXPECT_EQ(read._nearestEnemy, engine._nearestEnemy);
    EXPECT_EQ(read._farthestEnemy, engine._farthestEnemy);
    // The numbered order keeps its number, after the cursor hex.
    EXPECT_EQ(read._orders.Orders(0).First()->_item.sequence, 1);
    EXPECT_EQ(read._orders.Orders(1).First()->_item.sequence, 0);
    // The cursor line reads: position of the cursor's order, its hex, then one number for each
    // order, side 0 before side 1. Here the four orders give 1 0 for side 0 and 0 0 for side 1.
    EXPECT_NE(section.find("\n1 " + std::to_string(cursor.x) + " " + std::to_string(cursor.y) + " 1 0 0 0\n"),
              std::string::npos)
        << section;
    // Writing the second engine again also covers the values that are not compared one by one
    // above.
    EXPECT_EQ(Written(read), written);
}

TEST_F(AIBattleFile, ScriptEntriesKeepTheirNumbersOnceEarlierEntriesAreApplied)
{
    ASSERT_GT(engine.AIScriptCount(), 0);
    XCList<AIScriptEntry>& entries = engine.AIScriptAt(0).entries;
    ASSERT_GE(entries.Count(), 3);
    std::vector<int> numbers;
    // The entries count from 1, so with the first one gone the list starts at 2. The sections
    // above must carry these numbers, because the lower text read alone starts again at 1, as the
    // end of the test shows.
    entries.Remove(entries.First()); // applied, so gone
    for (auto* node = entries.First(); node; node = node->_next)
        numbers.push_back(node->_item.number);
    ASSERT_EQ(numbers.front(), 2);
    const std::string written = Written(engine);

    ControlView read;
    ASSERT_TRUE(Read(read, written)) << read.ReadError().Text();
    std::vector<int> readNumbers;
    for (auto* node = read.AIScriptAt(0).entries.First(); node; node = node->_next)
        readNumbers.push_back(node->_item.number);
    EXPECT_EQ(readNumbers, numbers);
    EXPECT_EQ(Written(read), written);
    // Without the numbers the entries would count again from 1.
    ControlView fresh;
    ASSERT_TRUE(Read(fresh, LowerPart())) << fresh.ReadError().Text();
    EXPECT_EQ(fresh.AIScriptAt(0).entries.First()->_item.number, 1);
}

TEST_F(AIBattleFile, ACursorPastTheListNamesNoOrder)
{
    PlanOrders();
    // The section of this layer ends with the cursor line; the layers above follow.
    std::ostringstream upToCursor;
    ASSERT_TRUE(engine.AI::WriteBattle(upToCursor));
    std::string text = upToCursor.str();
    // What follows this layer's section is taken before the text is changed, while its length
    // still marks the right place in the full file.
    const std::string above = Written(engine).substr(text.size());
    // The search starts just before the final line end and so finds the one that closes the line
    // above. In "ab\ncd\n", of size 6, it starts at 4, finds 2, and the last line begins at 3.
    const std::size_t cursorLine = text.rfind('\n', text.size() - 2) + 1;
    // Side 0 has two orders, so position 3 lies past its list. The new line also drops the order
    // numbers, which the reader accepts.
    text.replace(cursorLine, text.size() - cursorLine, "3 -1 -1\n");
    text += above;
    ControlView read;
    ASSERT_TRUE(Read(read, text)) << read.ReadError().Text();
    EXPECT_EQ(read._cursorOrder, nullptr);
    EXPECT_EQ(read._orders.Orders(0).Count(), 2);
}

TEST_F(AIBattleFile, ADamagedSectionIsRefusedWithItsLineAndLeavesNoBattle)
{
    PlanOrders();
    const std::string lower = LowerPart();
    const int firstLine = static_cast<int>(std::count(lower.begin(), lower.end(), '\n')) + 1;
    const std::string side1Path = engine._oob.PathOf(Formations(1)[1]).Text();
    // The part of an order line after its path, valid in itself, so that in the two cases using it
    // the path alone is at fault.
    const std::string order = " 3 20 15 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n";
    struct Case {
        std::string section;
        int line; // from the first line of the section
        const char* why;
    };
    // Each case breaks one rule and names the line, counted from 0, where the reader must stop. A
    // line that is absent is reported at the place where it was expected. The last case has one
    // digit and 10239 blanks, 10240 characters, one over the limit.
    const Case cases[] = {
        {"1\n", 1, "order line is missing"},
        {"x\n", 0, "order count of side 0 is damaged"},
        {"-1\n", 0, "must lie in"},
        {"1\n9.9.9" + order, 1, "names no item"},
        {"1\n" + side1Path + order, 1, "belongs to side 1"},
        {"1\n1.1 7 20 15 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n", 1, "order kind"},
        {"1\n1.1 3 20 15 -1 -1 -1 -1 0 1 1 0 0 0 0 0 8 -1 -1 0\n", 1, "direction"},
        {"1\n1.1 3 999 15 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n", 1, "objective"},
        {"1\n1.1 3 20 15 6 4 1 2 0 1 1 0 0 0 0 0 4 -1 -1 0\n", 1, ""},
        {"1\n1.1 3 20 15 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 64\n", 1, "unknown bit"},
        {"0\n0\n", 2, "cursor line"},
        {"0\n0\n1 x 2\n", 2, "cursor line is damaged"},
        {"0\n0\n-1 -1 -1\n", 2, "negative"},
        {"0\n0\n0 3 999\n", 2, "cursor hex (3, 999)"},
        {"0\n0\n0 -1 4\n", 2, "neither on the map"},
        {"0\n0\n0 -1 -1 4\n", 2, "gives 1 working order numbers for 0 orders"},
        {"0\n0\n0 -1 -1 x\n", 2, "working order of the computer opponent's orders is damaged"},
        {"1\n1.1 3 20 15 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n0\n0 -1 -1 -3\n", 3, "out of range"},
        {"0\n0" + std::string(10239, ' ') + "\n", 1, "the line is longer than 10239 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        ControlView read;
        EXPECT_FALSE(Read(read, lower + "\n" + c.section));
        const std::string where = "main.btl, line " + std::to_string(firstLine + 1 + c.line) + ": ";
        EXPECT_EQ(read.ReadError().Text().substr(0, where.size()), where) << read.ReadError().Text();
        EXPECT_NE(read.ReadError().Text().find(c.why), std::string::npos) << read.ReadError().Text();
        // A refused file must not leave half a battle: the map is back to width 1, and there are
        // neither orders nor a cursor.
        EXPECT_EQ(read.Width(), 1);
        EXPECT_EQ(read._orders.Orders(0).Count(), 0);
        EXPECT_EQ(read._cursorOrder, nullptr);
    }
}

TEST_F(AIBattleFile, TheEnemyBandIsMeasuredAgainAfterLoading)
{
    PlanOrders();
    ASSERT_EQ(engine._phase, MovementPhase);
    // Without this check the test could pass on two engines that never measured, since both would
    // hold INT_MAX.
    ASSERT_NE(engine._nearestEnemy, INT_MAX);
    ControlView read;
    // Values that no measurement gives, so that equality below can come only from measuring after
    // the load.
    read._nearestEnemy = -5;
    read._farthestEnemy = 99;
    ASSERT_TRUE(Read(read, Written(engine))) << read.ReadError().Text();
    EXPECT_EQ(read._nearestEnemy, engine._nearestEnemy);
    EXPECT_EQ(read._farthestEnemy, engine._farthestEnemy);
    // A sample of every seventh column and every fifth row compares the distance map itself, not
    // just its nearest and farthest values.
    for (int x = 0; x < engine.Width(); x += 7)
        for (int y = 0; y < engine.Height(); y += 5)
            ASSERT_EQ(read.AIEnemyDistance(x, y), engine.AIEnemyDistance(x, y));
}

TEST_F(AIBattleFile, SavingTheEngineWritesEverySection)
{
    PlanOrders();
    TempHome home;
    const std::string path = (home.Path() / "saved.btl").string();
    std::string error;
    ASSERT_TRUE(engine.SaveBattle(path, error)) << error;
    // Binary mode keeps the line ends as they are on disk, so the comparison with the text in
    // memory is byte for byte.
    std::ifstream in(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, Written(engine));
    EXPECT_GT(saved.size(), LowerPart().size());
}

} // namespace
