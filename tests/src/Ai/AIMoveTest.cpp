// The computer opponent's movement reports (their texts under fog of war and in hexes the
// enemy does not see), the opportunity fire drawn by a change in place, the step state reset
// at each phase, and the movement line of the battle file.
#include "Callbackk.h"
#include "EnemyDistanceBattle.h"
#include "FireBattle.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using enemydistance::EnemyDistanceBattle;

// Checks what the computer opponent's movement leaves behind: report texts, the effect of enemy
// fire on a stack that changes in place, and the step state kept in a saved battle. The report
// tests call the engine's Report methods directly and compare the whole of _moveReport. The fire
// tests start from a report already begun and look at what CheckFireInPlace appends to it and does
// to the unit count. The battle line tests write the state, alter it and read it back, expecting
// either the exact values or a complete reset.
class AIMoveReports : public EnemyDistanceBattle {
public:
    void SetUp() override
    {
        EnemyDistanceBattle::SetUp();
        // The order of these calls fixes the positions used in the selections, which count from 1:
        // the leader is 1, 1er Ligne 2 and 2e Ligne 3.
        Put("Col. Premier", 3, 4);
        Put("1er Ligne", 3, 4);
        Put("2e Ligne", 3, 4);
    }

    std::string Report() const { return engine._moveReport.Text(); }

    // The side to move plays with fog of war; the enemy sees (3, 4) when shown is set.
    void Fog(bool shown)
    {
        engine.SetFogOfWar(0, true);
        // Only the starting hex is marked as seen or unseen. The destination (4, 4) is left
        // unmarked, which is why it reads as an unknown location in the fog cases even when the
        // start is named.
        engine._spotted[1][3][4] = shown ? 1 : 0;
    }
};

TEST_F(AIMoveReports, AMoveNamesItsUnitsAndHexesUnlessTheEnemyCannotSeeThem)
{
    const struct {
        const char* name;
        bool fog;
        bool shown;
        std::vector<int> selection;
        bool eliminated;
        const char* report;
    } cases[] = {
        {"units", false, true, {2, 3}, false, "Moving units at (3, 4)\n    1er Ligne\n    2e Ligne\nto hex at (4, 4)"},
        {"a leader alone", false, true, {1}, false, "Moving leader at (3, 4)\n    Col. Premier\nto hex at (4, 4)"},
        {"a leader with a unit",
         false,
         true,
         {1, 2},
         false,
         "Moving units at (3, 4)\n    Col. Premier\n    1er Ligne\nto hex at (4, 4)"},
        {"lost on the way",
         false,
         true,
         {2},
         true,
         "Moving units at (3, 4)\n    1er Ligne\neliminated at hex at (4, 4)"},
        {"fog of war, a hex the enemy sees",
         true,
         true,
         {2, 3},
         false,
         "Moving units at (3, 4)\nto hex at unknown location"},
        {"fog of war, a hex the enemy does not see",
         true,
         false,
         {2, 3},
         false,
         "Moving units at unknown location\nto hex at unknown location"},
        {"fog of war, lost unseen",
         true,
         false,
         {2},
         true,
         "Moving units at unknown location\nto hex at unknown location"},
    };
    for (const auto& c : cases) {
        // Fog only switches the fog on, so it is switched off before each case; otherwise a case
        // without fog would inherit it from the one before. The shown value counts only in the
        // cases with fog.
        engine.SetFogOfWar(0, false);
        if (c.fog)
            Fog(c.shown);
        // The start begins a fresh report and the end adds to it, so the order matters. For
        // selection {2, 3} the start gives the heading and two names, and the end adds the line
        // with (4, 4).
        engine.ReportMoveStart(3, 4, c.selection.data(), static_cast<int>(c.selection.size()));
        engine.ReportMoveEnd(4, 4, c.eliminated);
        EXPECT_EQ(Report(), c.report) << c.name;
    }
}

TEST_F(AIMoveReports, ChangesInPlaceCarryTheirLabelTheUnitsAndTheCommandsText)
{
    using Reporter = void (*)(ControlView&, const int*, int, const XCString&);
    // The report methods differ in their last arguments, so each is wrapped in a lambda that
    // captures nothing. Such a lambda converts to a plain function pointer, and one loop can then
    // run the whole table.
    const struct {
        const char* label;
        Reporter report;
    } labels[] = {
        {"Changing formation of units",
         [](ControlView& e, const int* p, int n, const XCString& t) { e.ReportFormationChange(3, 4, p, n, t); }},
        {"Changing extended line of units",
         [](ControlView& e, const int* p, int n, const XCString& t) { e.ReportExtendedLine(3, 4, p, n, t); }},
        {"Changing into square",
         [](ControlView& e, const int* p, int n, const XCString& t) { e.ReportSquare(3, 4, p, n, t, true); }},
        {"Changing out of square",
         [](ControlView& e, const int* p, int n, const XCString& t) { e.ReportSquare(3, 4, p, n, t, false); }},
        {"Unlimbering artillery",
         [](ControlView& e, const int* p, int n, const XCString& t) { e.ReportUnlimber(3, 4, p, n, t); }},
        {"Unit moves to front",
         [](ControlView& e, const int* p, int n, const XCString& t) { e.ReportStackOrder(3, 4, p, n, t, true); }},
        {"Unit moves to back",
         [](ControlView& e, const int* p, int n, const XCString& t) { e.ReportStackOrder(3, 4, p, n, t, false); }},
    };
    // The positions are deliberately not in stack order: 3 then 2 must print 2e Ligne before 1er
    // Ligne, so the report follows the selection and not the stack.
    const int selection[] = {3, 2};
    const XCString commandText("1er Ligne is disordered\n");
    for (const auto& l : labels) {
        const std::string head = std::string(l.label) + " at (3, 4)\n";
        engine.SetFogOfWar(0, false);
        l.report(engine, selection, 2, commandText);
        EXPECT_EQ(Report(), head + "    2e Ligne\n    1er Ligne\n1er Ligne is disordered\n") << l.label;
        // When the enemy sees the hex, the label and place remain but the unit names and the
        // command's text are both dropped, since either would name units.
        Fog(true);
        l.report(engine, selection, 2, commandText);
        EXPECT_EQ(Report(), head) << l.label << " under fog of war";
        Fog(false);
        l.report(engine, selection, 2, commandText);
        EXPECT_EQ(Report(), "Movement at unknown location") << l.label << " unseen";
    }
}

// The window's display of opportunity fire, standing in for the fire it carries out.
class FireDisplay : public Callbackk {
public:
    FireDisplay(enemydistance::DistanceControl& engine, bool eliminates) : _engine(engine), _eliminates(eliminates) {}
    // Counts the call, so a test can tell that the fire was shown exactly once, and empties (3, 3)
    // when the case asks for a lost stack. The firer is put back to a default hex on both paths.
    void Call() override
    {
        ++calls;
        if (_eliminates)
            _engine._hexUnits[3][3].Clear();
        _engine._firer = HexPos();
    }
    int calls = 0;

private:
    enemydistance::DistanceControl& _engine;
    bool _eliminates;
};

class AIMoveFireInPlace : public EnemyDistanceBattle {
public:
    void SetUp() override
    {
        EnemyDistanceBattle::SetUp();
        rulesbattle::SetFireBattle(engine);
        // A committed unit next to an enemy line always draws its fire.
        Put("1er Ligne", 3, 3, UnitFlag::Committed);
        Put("2e Ligne", 3, 3, UnitFlag::Committed);
        // The report is started by hand because CheckFireInPlace is called without the change that
        // would normally precede it; text added by the check then shows up after this line.
        engine._moveReport = "Changing formation of units at (3, 3)\n";
    }
    // The callback points at a display that is local to a test, so the engine must not keep the
    // pointer once the test is over.
    void TearDown() override { engine._tripFireCallback = nullptr; }

    // The firer stands next to the stack and faces down towards it, from (3, 2) to (3, 3).
    void PutFirer() { Put("Foot Regiment", 3, 2, 0, Direction::Down); }

    int positions[2] = {1, 2};
    // CheckFireInPlace changes this variable: it stays 2 while the stack survives and becomes 0
    // when the stack is lost.
    int count = 2;
};

TEST_F(AIMoveFireInPlace, WithoutAnEnemyInReachNothingHappens)
{
    engine.CheckFireInPlace(3, 3, positions, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(engine._moveReport.Text(), std::string("Changing formation of units at (3, 3)\n"));
}

TEST_F(AIMoveFireInPlace, TheWindowShowsTheFireAndALostStackIsReported)
{
    const struct {
        const char* name;
        bool eliminates;
        bool fog;
        int count;
        const char* appended;
    } cases[] = {
        {"the stack survives", false, false, 2, ""},
        {"the stack is lost", true, false, 0, "\neliminated at hex at (3, 3)"},
        // Under fog of war the hex is named all the same: the enemy who fired sees it.
        {"the stack is lost under fog of war", true, true, 0, "\neliminated at hex at (3, 3)"},
    };
    PutFirer();
    for (const auto& c : cases) {
        // A case that loses the stack leaves the hex empty, so the units are put back before the
        // next one; the third case needs this after the second.
        if (engine._hexUnits[3][3].Count() == 0) {
            Put("1er Ligne", 3, 3, UnitFlag::Committed);
            Put("2e Ligne", 3, 3, UnitFlag::Committed);
        }
        engine.SetFogOfWar(0, c.fog);
        engine._spotted[1][3][3] = 0;
        // Set again for each case so that none depends on the value left by the one before.
        engine._tripCount = 1;
        FireDisplay display(engine, c.eliminates);
        engine._tripFireCallback = &display;
        engine._moveReport = "Changing formation of units at (3, 3)\n";
        count = 2;
        engine.CheckFireInPlace(3, 3, positions, count);
        EXPECT_EQ(display.calls, 1) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(engine._moveReport.Text(), std::string("Changing formation of units at (3, 3)\n") + c.appended)
            << c.name;
        // The display dies at the end of this pass, so the pointer is dropped first.
        engine._tripFireCallback = nullptr;
    }
}

TEST_F(AIMoveFireInPlace, WithoutAWindowTheEngineCarriesTheFireOut)
{
    PutFirer();
    // The strengths of both units are added up because the test does not fix which of them takes
    // the loss; Item counts from 1, so Item(2) is the second unit.
    const int before = engine._hexUnits[3][3].First()->_item.strength + engine._hexUnits[3][3].Item(2)->_item.strength;
    engine.CheckFireInPlace(3, 3, positions, count);
    EXPECT_FALSE(engine.HasTripFire());
    const int after = engine._hexUnits[3][3].First()->_item.strength + engine._hexUnits[3][3].Item(2)->_item.strength;
    EXPECT_LT(after, before);
    EXPECT_EQ(count, 2);
}

// The movement line on the battle the game ships.
class AIMoveBattleLine : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine)) << engine.ReadError().Text(); }

    std::string Written()
    {
        std::ostringstream out;
        // The qualified name calls AIMove's own WriteBattle, whose output ends with the movement
        // line; Read below uses the matching ReadBattle.
        EXPECT_TRUE(engine.AIMove::WriteBattle(out));
        return out.str();
    }

    // The written battle with its last line in place of the movement line.
    static std::string WithLine(const std::string& written, const std::string& line)
    {
        // Starting at size - 2 skips the final newline, so the search finds the one before the
        // last line. With "ab\ncd\n" it starts at 4 and finds 2, and the first three characters
        // are kept. The text must end in a newline for this to work.
        const std::size_t end = written.rfind('\n', written.size() - 2);
        return written.substr(0, end + 1) + line;
    }

    bool Read(const std::string& text)
    {
        std::istringstream in(text);
        return engine.AIMove::ReadBattle(in, false);
    }

    void ExpectReset()
    {
        // The pair (-1, -1) stands for no hex. Together with line side 0 and all four pending
        // flags raised, it is the state expected both on entering a phase and after a refused
        // line.
        for (const HexPos& hex : {engine._marchHex, engine._screenHex, engine._objectiveHex, engine._infantryLineHex,
                                  engine._cavalryLineHex, engine._artilleryLineHex, engine._lineHex})
            EXPECT_EQ(hex, HexPos(-1, -1));
        EXPECT_EQ(engine._lineSide, 0);
        EXPECT_TRUE(engine._arrivalsPending && engine._screenScanPending && engine._chargeScanPending &&
                    engine._areaRefreshPending);
    }

    // A partial movement phase: every hex and flag of the step state set.
    void MidStep()
    {
        // The march, screen and line hexes differ from one another, so values swapped on writing
        // or reading would be noticed. The other hexes are set although the line does not hold
        // them, to show that a read resets them.
        engine._marchHex = HexPos(3, 4);
        engine._screenHex = HexPos(5, 6);
        engine._lineHex = HexPos(1, 2);
        engine._lineSide = 2;
        engine._objectiveHex = engine._infantryLineHex = HexPos(7, 7);
        engine._cavalryLineHex = engine._artilleryLineHex = HexPos(8, 8);
        engine._arrivalsPending = engine._screenScanPending = false;
        engine._chargeScanPending = engine._areaRefreshPending = false;
    }

    ControlView engine;
};

TEST_F(AIMoveBattleLine, ASavedStepStateComesBackExactlyAndTheNextPhaseResetsIt)
{
    MidStep();
    const std::string written = Written();
    // The seven numbers are the march hex, the screen hex, the line hex and the line side, in that
    // order.
    ASSERT_EQ(written.substr(written.rfind('\n', written.size() - 2) + 1), "3 4 5 6 1 2 2\n");

    // The saved values are overwritten first; otherwise a read that changed nothing would pass the
    // checks below.
    engine._marchHex = engine._screenHex = engine._lineHex = HexPos(0, 0);
    engine._lineSide = 1;
    ASSERT_TRUE(Read(written)) << engine.ReadError().Text();
    EXPECT_EQ(engine._marchHex, HexPos(3, 4));
    EXPECT_EQ(engine._screenHex, HexPos(5, 6));
    EXPECT_EQ(engine._lineHex, HexPos(1, 2));
    EXPECT_EQ(engine._lineSide, 2);
    // The hexes the line does not hold come from no earlier battle.
    EXPECT_EQ(engine._objectiveHex, HexPos(-1, -1));
    EXPECT_EQ(engine._cavalryLineHex, HexPos(-1, -1));
    EXPECT_TRUE(engine._arrivalsPending && engine._areaRefreshPending);
    EXPECT_EQ(Written(), written);

    // The moving mark of a unit handled in the step ends with it.
    UnitState* marked = nullptr;
    // Both loop conditions test marked, so the scan stops at the first unit of the first occupied
    // hex.
    for (int x = 0; x < engine.Width() && !marked; ++x)
        for (int y = 0; y < engine.Height() && !marked; ++y)
            if (auto* node = engine._hexUnits[x][y].First())
                marked = &node->_item;
    ASSERT_NE(marked, nullptr);
    marked->flags2 |= UnitFlag2::Moving | UnitFlag2::MovedByComputer;
    MidStep();
    XCString report;
    XCList<HexPos> changed;
    XCList<HexPos> second;
    Scenario::TurnNumbers numbers;
    engine.AIMove::EnterPhase(report, changed, second, numbers);
    ExpectReset();
    // Only the moving mark is removed. The comparison is exact, so it also needs a unit that
    // carried no other flag in flags2 beforehand.
    EXPECT_EQ(marked->flags2, static_cast<unsigned>(UnitFlag2::MovedByComputer));
}

TEST_F(AIMoveBattleLine, ADamagedOrOutOfRangeLineIsRefusedAndNothingOfTheBattleStays)
{
    MidStep();
    const std::string written = Written();
    // Columns run from 0 to the width less one, so the width itself is the first column off the
    // map.
    const std::string offMap = std::to_string(engine.Width());
    // A hex is accepted on the map or as the full pair (-1, -1). Thus (-1, 6) is refused although
    // one half is -1, while in the fourth line the first two pairs pass and the check gets as far
    // as (1, -7).
    const struct {
        const char* line;
        std::string why;
    } cases[] = {
        {"3 4 5 6 1 2 3\n", "the computer opponent's line side is 3; it must be 0, 1 or 2"},
        {"3 4 5 6 1 2 -1\n", "the computer opponent's line side is -1; it must be 0, 1 or 2"},
        {"3 4 -1 6 1 2 0\n", "the computer opponent's screen hex (-1, 6) is neither on the map nor (-1, -1)"},
        {"-1 -1 -1 -1 1 -7 0\n", "the computer opponent's line hex (1, -7) is neither on the map nor (-1, -1)"},
        {"3 4 5", "the file ends before the computer opponent's movement line"},
        {"3 4 five 6 1 2 0\n", "the computer opponent's movement line is damaged"},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases)
        lines.push_back(c.line);
    // This line depends on the width of the loaded map, so it cannot stand in the table. It takes
    // the last index, and the loop builds its message separately.
    lines.push_back(offMap + " 4 5 6 1 2 0\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string why = i < std::size(cases) ? cases[i].why
                                                     : "the computer opponent's march hex (" + offMap +
                                                           ", 4) is neither on the map nor (-1, -1)";
        // Each refusal discards the battle, so a good one is read again before the next line is
        // tried. MidStep then fills the step state, so that the reset seen afterwards must come
        // from the refused read.
        ASSERT_TRUE(Read(written)) << engine.ReadError().Text();
        MidStep();
        EXPECT_FALSE(Read(WithLine(written, lines[i]))) << lines[i];
        const std::string error = engine.ReadError().Text();
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the file and line; the reason may follow anywhere after it.
        EXPECT_EQ(error.rfind("battle file, line ", 0), 0u) << error;
        EXPECT_NE(error.find(": " + why), std::string::npos) << error;
        ExpectReset();
        // The battle is discarded: the map is the empty one of a single hex.
        EXPECT_EQ(engine.Width(), 1) << lines[i];
    }
}

} // namespace
