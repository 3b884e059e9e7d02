// Tests of the phase processing: the order of the steps' reports on the small battle, and the
// bundled battle opened from its scenario and played phase after phase, with the reports of
// its first turns pinned and the whole run repeated exactly.
#include "ForcesView.h"
#include "LowerRulesView.h"
#include "RulesBattle.h"
#include "ScenarioView.h"
#include "TripFireView.h"

#include "Auxiliary.h"
#include "GameClock.h"
#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "Scenario.h"
#include "Sides.h"
#include "SourceTree.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The top rule layer with the helpers and state its tests read.
using ScenarioEngine = ScenarioView<TripFireView<LowerRulesView<Scenario>>>;

// Fixed dice, clock and home folder for the whole test; the earlier ones come back after.
class FixedWorld {
public:
    FixedWorld()
    {
        // Seed and home folder are read before they are overwritten. The destructor puts them back
        // even when a failed ASSERT leaves the test early, so later tests in the same program are
        // not affected.
        savedSeed = _randomSC.Seed();
        savedHome = _GameHomeDirectory;
        _randomSC.SetSeed(4711);
        _GameHomeDirectory = SourcePath("data");
        GameClock::SetSource([] { return GameClock::TimePoint(std::chrono::seconds(1781870400)); });
    }
    ~FixedWorld()
    {
        _randomSC.SetSeed(savedSeed);
        _GameHomeDirectory = savedHome;
        GameClock::SetSource(nullptr);
    }

private:
    int savedSeed;
    std::string savedHome;
};

// Fixture for entering a single phase on the small battle. A test sets the side and the phase by
// hand and calls Entered, which runs the steps of that phase without advancing the turn.
class PhaseProcessing : public rulesbattle::RulesBattle<ScenarioEngine> {
protected:
    // The report of entering the current phase.
    std::string Entered()
    {
        // The result is copied into a std::string, because the report that EnterPhase fills is
        // gone when the function returns.
        XCString report;
        XCList<HexPos> changed;
        XCList<HexPos> second;
        Scenario::TurnNumbers numbers;
        return engine.EnterPhase(report, changed, second, numbers).Text();
    }

    // The engine is a member of the base and exists before this object, but the map is built in
    // SetUp, by which time the dice, clock and folder are fixed.
    FixedWorld world;
};

std::size_t Where(const std::string& text, const char* piece)
{
    const std::size_t at = text.find(piece);
    // EXPECT is used because ASSERT cannot leave a function that returns a value. A missing piece
    // gives npos, the largest size, which could still satisfy a later order test, but the failure
    // is recorded here.
    EXPECT_NE(at, std::string::npos) << "no \"" << piece << "\" in\n" << text;
    return at;
}

TEST_F(PhaseProcessing, TheMovementPhaseRunsItsStepsInOrder)
{
    engine._side = 0;
    engine._phase = MovementPhase;
    // The full chance keeps the building from hanging on a die roll.
    engine._parameters._breastworksChance = 100;
    // From here each unit gives one step something to do, so that each step leaves a line whose
    // place can be compared.
    Put("1er Ligne", 1, 1, UnitFlag::Routed);
    Put("2e Ligne", 3, 3, UnitFlag::MakingBreastworks, Direction::Up);
    Put("3e Ligne", 5, 5, UnitFlag::RepairingBridge, Direction::Up);
    Put("4e Ligne", 0, 0).fatigue = 10;
    engine._parameters._dayRecovery = 100;
    // The bridge lies in the hex in front of the 3e Ligne, which stands at (5, 5) facing up.
    engine.SetBridge(5, 4, Bridge{DirectionSet(Direction::Up | Direction::Down), 100});
    Put("Batterie a pied", 5, 6, UnitFlag::Uncrewed);
    Put("Foot Regiment", 0, 6);

    const std::string text = Entered();

    // Each search does two jobs: it fails if the step wrote nothing, and it gives the place for
    // the comparisons.
    const std::size_t rally = Where(text, " units rallied out of ");
    const std::size_t fatigue = Where(text, " units recovered all fatigue out of ");
    const std::size_t breastworks = Where(text, ScenarioEngine::BreastworksHeader);
    const std::size_t bridges = Where(text, ScenarioEngine::BridgesHeader);
    const std::size_t recrew = Where(text, " batteries recrewed out of ");
    // Each step is compared with the next, and these four comparisons together fix the order of
    // all five.
    EXPECT_LT(rally, fatigue);
    EXPECT_LT(fatigue, breastworks);
    EXPECT_LT(breastworks, bridges);
    EXPECT_LT(bridges, recrew);
    // The spotting of the side to move is recomputed last.
    EXPECT_EQ(engine._spotted[0][3][3], 1);
}

TEST_F(PhaseProcessing, OtherPhasesRunOnlyTheirSteps)
{
    engine._side = 0;
    engine._parameters._breastworksChance = 100;
    // The unit carries marks for two steps: building belongs to the movement phase and must not
    // happen here, the morale check belongs to Offensive Fire.
    Put("2e Ligne", 3, 3, UnitFlag::MakingBreastworks | UnitFlag::MoraleCheck, Direction::Up);
    Put("Batterie a pied", 3, 4, UnitFlag::Uncrewed);
    // The phases run on the same battle without a reset, so the morale mark has to survive the
    // entry into Defensive Fire to be found in the second pass.
    for (int phase : {DefensiveFirePhase, OffensiveFirePhase, MeleePhase}) {
        SCOPED_TRACE(phase);
        engine._phase = phase;
        // Without the clearing, the spotting from the first pass would still stand in the next two
        // and look as if they had computed it.
        engine.ClearSpotted();
        const std::string text = Entered();
        EXPECT_EQ(text.find(ScenarioEngine::BreastworksHeader), std::string::npos);
        EXPECT_EQ(text.find("recrewed"), std::string::npos);
        // Spotting is recomputed on entering the Defensive Fire phase only of these.
        EXPECT_EQ(engine._spotted[0][3][3], phase == DefensiveFirePhase ? 1 : 0);
        if (phase == OffensiveFirePhase)
            Where(text, " units disordered out of ");
    }
    // Tested after the loop, so it covers all three phases: even at full chance nothing was built.
    EXPECT_TRUE(engine.Breastworks(3, 3).IsEmpty());
}

// The bundled battle opened from its scenario, then played by phase advances and scripted
// commands.
class BundledBattlePlay : public ::testing::Test {
protected:
    // Opens the battle and enters the given number of phases; one report per phase.
    std::vector<std::string> Play(Scenario& engine, int phases, std::string& startReport)
    {
        std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
        EXPECT_TRUE(in);
        XCString report;
        XCList<HexPos> changed;
        Scenario::TurnNumbers numbers;
        EXPECT_TRUE(engine.StartBattle(in, report, numbers, changed)) << engine.ReadError().Text();
        startReport = report.Text();
        // The marks are set after the start report is taken, so they show in the phase reports but
        // not in that one.
        MarkSomeUnits(engine);
        std::vector<std::string> reports;
        // The advance comes before the entry, so the opening phase itself gives no report and the
        // first one belongs to the phase after it. The loop ends early if the battle is over.
        for (int n = 0; n < phases && engine.AdvancePhase(); ++n) {
            XCList<HexPos> second;
            Scenario::TurnNumbers turn;
            XCString status;
            engine.EnterPhase(report, changed, second, turn);
            // One entry is the status line, a line break and then the report, which stays empty
            // after the break when no step had anything to say.
            reports.push_back(std::string(engine.StatusText(status).Text()) + "\n" + report.Text());
        }
        return reports;
    }

    // A few units of each side with what the processing acts on: routed, tired, marked for
    // a morale check, uncrewed.
    static void MarkSomeUnits(Scenario& engine)
    {
        // Counts the marked units of each side. The limit of four also keeps the index inside the
        // table of marks.
        int marked[2] = {};
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                for (auto* node = engine._hexUnits[x][y].First(); node; node = node->_next) {
                    UnitState& unit = node->_item;
                    const int side = engine.SideOfHex(x, y);
                    // Hexes without an owner have a negative side and must be skipped before it is
                    // used as an index. Leaders and other items that are not fighting units are
                    // passed over.
                    if (side < 0 || !unit.item || unit.item->Kind() != KindUnit || marked[side] >= 4)
                        continue;
                    // In scan order a side's four units become routed, marked for a check, merely
                    // tired, and routed. Their fatigue is 150, 300, 450 and 600. The pinned
                    // reports follow from this: two units are checked for rally, one rallies, and
                    // the one still routed is skipped by the recovery, which checks three.
                    const unsigned marks[] = {UnitFlag::Routed, UnitFlag::MoraleCheck, 0, UnitFlag::Routed};
                    unit.flags |= marks[marked[side]];
                    unit.fatigue = 150 * (marked[side] + 1);
                    ++marked[side];
                }
    }

    std::string Written(Scenario& engine)
    {
        std::ostringstream out;
        EXPECT_TRUE(engine.Write(out));
        return out.str();
    }
};

TEST_F(BundledBattlePlay, OpensWithItsWeatherSpottingAndOwnUnitsSeen)
{
    FixedWorld world;
    ScenarioEngine engine;
    std::string start;
    // Zero phases means that the battle is opened and marked, but no phase is advanced or entered.
    Play(engine, 0, start);
    EXPECT_EQ(engine._weather, 1);
    // Counts the hexes that were tested. Without the check at the end, a battle with no units
    // would pass the loop unnoticed.
    int own = 0;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            if (engine.SideOfHex(x, y) == engine._side && !engine.OnlyUncrewedGuns(x, y)) {
                ++own;
                EXPECT_EQ(engine._spotted[engine._side][x][y], 1);
            }
    EXPECT_GT(own, 0);
}

TEST_F(BundledBattlePlay, ThePhaseReportsOfTheFirstTurnsArePinnedAndRepeat)
{
    std::string firstStart;
    std::string secondStart;
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::string firstBattle;
    // Each run has its own scope, so the dice are set back to the same seed and the second engine
    // starts with nothing from the first. The world is declared before the engine and so outlives
    // it.
    std::string secondBattle;
    {
        FixedWorld world;
        ScenarioEngine engine;
        first = Play(engine, 12, firstStart);
        firstBattle = Written(engine);
    }
    {
        FixedWorld world;
        ScenarioEngine engine;
        second = Play(engine, 12, secondStart);
        secondBattle = Written(engine);
    }
    // This must stop the test: the loop below indexes the pinned table by the number of reports,
    // and more than twelve would read past its end.
    ASSERT_EQ(first.size(), 12u);
    // The first three entries finish the French half of turn 1, the next four are the Allied half,
    // then come four French phases of turn 2 and the Allied movement. The turn and the clock, from
    // 8:00 to 8:20, move on when both sides have played. A change in the order or number of die
    // rolls shows up here first.
    const char* const pinned[] = {
        " 8:00AM June 12 1813, Allies Defensive Fire Phase, Turn 1 of 34, Day (Visibility: 4 hexes), Morning Mist "
        "(Move Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n",
        " 8:00AM June 12 1813, French Offensive Fire Phase, Turn 1 of 34, Day (Visibility: 4 hexes), Morning Mist "
        "(Move Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n"
        "***** 0 units disordered out of 1 units checked *****\n",
        " 8:00AM June 12 1813, French Melee Phase, Turn 1 of 34, Day (Visibility: 4 hexes), Morning Mist (Move Cost: "
        "100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n",
        " 8:00AM June 12 1813, Allies Movement Phase, Turn 1 of 34, Day (Visibility: 4 hexes), Morning Mist (Move "
        "Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n"
        "***** 1 units rallied out of 2 units checked *****\n"
        "***** 0 units recovered all fatigue out of 3 units checked *****\n"
        "***** 0 units routed out of 1 units checked *****\n"
        "Random bridge damage at (29, 18) - 18 Points\n",
        " 8:00AM June 12 1813, French Defensive Fire Phase, Turn 1 of 34, Day (Visibility: 4 hexes), Morning Mist "
        "(Move Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n",
        " 8:00AM June 12 1813, Allies Offensive Fire Phase, Turn 1 of 34, Day (Visibility: 4 hexes), Morning Mist "
        "(Move Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n",
        " 8:00AM June 12 1813, Allies Melee Phase, Turn 1 of 34, Day (Visibility: 4 hexes), Morning Mist (Move Cost: "
        "100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n",
        " 8:20AM June 12 1813, French Movement Phase, Turn 2 of 34, Day (Visibility: 4 hexes), Morning Mist (Move "
        "Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n"
        "***** 1 units rallied out of 2 units checked *****\n"
        "***** 0 units recovered all fatigue out of 3 units checked *****\n"
        "Random bridge damage at (29, 32) - 19 Points\n",
        " 8:20AM June 12 1813, Allies Defensive Fire Phase, Turn 2 of 34, Day (Visibility: 4 hexes), Morning Mist "
        "(Move Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n",
        " 8:20AM June 12 1813, French Offensive Fire Phase, Turn 2 of 34, Day (Visibility: 4 hexes), Morning Mist "
        "(Move Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n",
        " 8:20AM June 12 1813, French Melee Phase, Turn 2 of 34, Day (Visibility: 4 hexes), Morning Mist (Move Cost: "
        "100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n",
        " 8:20AM June 12 1813, Allies Movement Phase, Turn 2 of 34, Day (Visibility: 4 hexes), Morning Mist (Move "
        "Cost: 100%, Art. Fire: 80%, Non Art. Fire: 90%, Attack Mod: 0%)\n"
        "***** 2 units undisordered out of 2 units checked *****\n"
        "***** 0 units rallied out of 1 units checked *****\n"
        "***** 0 units recovered all fatigue out of 3 units checked *****\n"
        "Random bridge damage at (29, 32) - 18 Points\n",

    };
    for (std::size_t n = 0; n < first.size(); ++n)
        EXPECT_EQ(first[n], pinned[n]) << "phase entry " << n + 1;
    // Beyond the pinned text, the start reports and the complete written battles must agree, which
    // also catches differences that no report mentions.
    EXPECT_EQ(firstStart, secondStart);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstBattle, secondBattle);
}

// The enemy hex nearest to the hex, the first in scan order among equals.
HexPos NearestEnemy(Scenario& engine, HexPos from)
{
    // Stays (-1, -1) when the enemy has no hex left; callers test for a negative x.
    HexPos nearest(-1, -1);
    int best = INT_MAX;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            if (engine.SideOfHex(x, y) == OtherSide(engine._side) && HexDistance(from.x, from.y, x, y) < best) {
                best = HexDistance(from.x, from.y, x, y);
                nearest = HexPos(x, y);
            }
    return nearest;
}

// One scripted move of the stack: into the neighbour nearest to the enemy that the rules
// accept, trying the neighbours from the nearest; the hex it reached.
HexPos ScriptedStep(Scenario& engine, HexPos from, std::string& log)
{
    const HexPos enemy = NearestEnemy(engine, from);
    // With no enemy left there is no direction to go, and returning the same hex tells the caller
    // that the stack did not move.
    if (enemy.x < 0)
        return from;
    std::vector<std::pair<int, HexPos>> steps;
    // Neighbours off the map and those held by the enemy are left out, so the script never tries
    // to walk into a fight.
    for (int n = 0; n < 6; ++n) {
        const Direction d = Direction::FromIndex(n);
        HexPos to;
        if (engine.Neighbour(d, from.x, from.y, to) && engine.SideOfHex(to.x, to.y) != OtherSide(engine._side))
            steps.emplace_back(HexDistance(to.x, to.y, enemy.x, enemy.y), to);
    }
    // Steps of equal distance must keep the order of the direction index. An unstable sort could
    // order them differently and change the whole run.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, to] : steps) {
        // The steps are sorted, so the first that brings no gain ends the search. From distance 4,
        // the neighbours at 3 are tried and those at 4 or 5 are not, which keeps a stack from
        // wandering back and forth.
        if (distance >= HexDistance(from.x, from.y, enemy.x, enemy.y))
            break;
        int positions[128];
        int count = 0;
        // The stack is selected anew for each try, so a refused move cannot leave its positions to
        // the next.
        engine.SelectStack(from.x, from.y, positions, count, false);
        XCString answer;
        XCString report;
        engine.TryMove(answer, from.x, from.y, to.x, to.y, positions, count, report);
        // An empty answer means that the rules accepted the move; otherwise it holds the refusal,
        // and the next neighbour is tried.
        if (answer.Length() == 0) {
            log += std::string(report.Text()) + "\n";
            return to;
        }
    }
    return from;
}

// Scripted moves of the side to move: its stacks nearest to the enemy (the first in scan
// order among equals), each up to three steps toward the nearest enemy; one line per move made.
std::string ScriptedMoves(Scenario& engine, int stacks)
{
    std::string log;
    // The start hexes are collected and ranked before the first move, so the choice of stacks does
    // not depend on what the script does.
    std::vector<std::pair<int, HexPos>> hexes;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            if (engine.SideOfHex(x, y) == engine._side) {
                const HexPos enemy = NearestEnemy(engine, HexPos(x, y));
                if (enemy.x >= 0)
                    hexes.emplace_back(HexDistance(x, y, enemy.x, enemy.y), HexPos(x, y));
            }
    std::stable_sort(hexes.begin(), hexes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The minimum keeps resize from growing the list when the side has fewer stacks than asked
    // for, which would add made-up hexes.
    hexes.resize(std::min<std::size_t>(hexes.size(), static_cast<std::size_t>(stacks)));
    // Each entry is taken by value: its hex is moved along by the steps, so the second step starts
    // where the first ended.
    for (auto [distance, at] : hexes)
        for (int step = 0; step < 3; ++step)
            at = ScriptedStep(engine, at, log);
    return log;
}

// The hexes of the side to move, in scan order, with an enemy hex within reach; each with
// the first such enemy hex.
std::vector<std::pair<HexPos, HexPos>> EnemiesWithin(Scenario& engine, int reach, int stacks)
{
    std::vector<std::pair<HexPos, HexPos>> pairs;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y) {
            // Once enough pairs are found, the remaining hexes are skipped, so a hex early in the
            // scan has priority.
            if (engine.SideOfHex(x, y) != engine._side || static_cast<int>(pairs.size()) >= stacks)
                continue;
            int x0, x1, y0, y1;
            // Gives the square around the hex cut off at the map edge. Its corners can lie beyond
            // the reach, hence the distance test inside the loops.
            engine.ClampRange(x, y, reach, x0, x1, y0, y1);
            bool found = false;
            for (int tx = x0; tx <= x1 && !found; ++tx)
                for (int ty = y0; ty <= y1 && !found; ++ty)
                    if (HexDistance(x, y, tx, ty) <= reach && engine.SideOfHex(tx, ty) == OtherSide(engine._side)) {
                        pairs.emplace_back(HexPos(x, y), HexPos(tx, ty));
                        // Ends both inner loops, so a hex appears once, with the first enemy in
                        // scan order and not necessarily the nearest.
                        found = true;
                    }
        }
    return pairs;
}

// Scripted fires of the side to move: each of its first stacks with an enemy within 3 hexes
// fires at the first of them; one line per command with its answer and report.
std::string ScriptedFires(Scenario& engine, int stacks)
{
    std::string log;
    // The pairs are gathered before the first shot and are not looked up again, so a later fire
    // may name a hex that an earlier one changed; the answer of the rules decides.
    for (const auto& [from, at] : EnemiesWithin(engine, 3, stacks)) {
        int positions[128];
        int count = 0;
        engine.SelectStack(from.x, from.y, positions, count, false);
        XCString answer;
        engine.TryFireSelection(answer, from.x, from.y, at.x, at.y, positions, count);
        log += answer.Text();
        XCString report;
        XCString ammunition;
        // The fire is resolved only after an empty answer, and its report is logged only when the
        // call returns true.
        if (answer.Length() == 0 && engine.Fire(report, from.x, from.y, at.x, at.y, positions, count, 1, ammunition))
            log += std::string(report.Text()) + ammunition.Text();
        // A line is written for refused commands too, so the comparison of two runs also covers
        // the refusals.
        log += "\n";
    }
    return log;
}

// Scripted melees of the side to move: each of its first stacks next to an enemy attacks it.
std::string ScriptedMelees(Scenario& engine, int stacks)
{
    std::string log;
    for (const auto& [from, at] : EnemiesWithin(engine, 1, stacks)) {
        if (engine.SideOfHex(from.x, from.y) != engine._side || engine.SideOfHex(at.x, at.y) != OtherSide(engine._side))
            continue; // an earlier melee of the script changed the hexes
        XCString answer;
        // The melee is built in stages: open it on the target hex, add the attackers, ask whether
        // it may be resolved, then resolve. The same answer runs through them, and the first
        // refusal stops the later stages and ends up in the log.
        engine.TryBeginMelee(answer, at.x, at.y);
        int positions[128];
        int count = 0;
        engine.SelectStack(from.x, from.y, positions, count, false);
        if (answer.Length() == 0)
            engine.TryAddToMelee(answer, from.x, from.y, positions, count);
        if (answer.Length() == 0)
            engine.ResolveRefusal(answer);
        XCString report;
        if (answer.Length() == 0)
            engine.Resolve(report);
        else
            engine.ClearMelee();
        log += std::string(answer.Text()) + report.Text() + "\n";
    }
    return log;
}

TEST_F(BundledBattlePlay, AWholeBattleOfScriptedCommandsEndsInTheSameBattleFile)
{
    std::string runs[2];
    // Both runs are made from the opening on, each with its own world and engine, and collect
    // their text in one string.
    for (std::string& run : runs) {
        FixedWorld world;
        ScenarioEngine engine;
        std::string start;
        Play(engine, 0, start);
        run = start;
        int phases = 0;
        // The loop tests at the end, so the phase in which the battle opens gets its commands
        // before the first advance.
        do {
            if (engine._phase == MovementPhase)
                run += ScriptedMoves(engine, 12);
            else if (engine._phase == MeleePhase)
                run += ScriptedMelees(engine, 4);
            else
                run += ScriptedFires(engine, 4);
            XCString report;
            XCList<HexPos> changed;
            XCList<HexPos> second;
            Scenario::TurnNumbers numbers;
            run += engine.EnterPhase(report, changed, second, numbers).Text();
            // Guards against a battle that does not end. With 34 turns of eight phases, about 272
            // are expected, far below the limit.
            ++phases;
        } while (engine.AdvancePhase() && phases < 1000);
        EXPECT_LT(phases, 1000) << "the battle never ends";
        // Makes sure the loop ended because the last turn was played, not because an advance was
        // refused too early.
        EXPECT_EQ(engine.Phase::Turn(), engine.LastTurn());
        run += Written(engine);
    }
    // The script made fires and melees, not only refused commands.
    EXPECT_NE(runs[0].find("Fire = "), std::string::npos);
    EXPECT_NE(runs[0].find("Effective attacking force"), std::string::npos);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(BundledBattlePlay, ANewOrReloadedBattleKeepsNoOpportunityFireOfTheOneBefore)
{
    FixedWorld world;
    ScenarioEngine engine;
    std::string start;
    Play(engine, 0, start);
    // Saved before the opportunity fire is faked below, so the reload in the second pass reads a
    // battle without it.
    const std::string saved = Written(engine);
    for (int reload = 0; reload < 3; ++reload) {
        SCOPED_TRACE(reload);
        // Leaves the engine as if an opportunity fire were pending, with a count, a firer and a
        // target. The three passes then try the three ways to get rid of it: opening the scenario
        // again, reading a saved battle, and resetting the turn state.
        engine._tripCount = 7;
        engine._firer = HexPos(3, 3);
        engine._target = HexPos(3, 4);
        if (reload == 0) {
            Play(engine, 0, start);
        } else if (reload == 1) {
            std::istringstream in(saved);
            ASSERT_TRUE(engine.ReadBattle(in, false)) << engine.ReadError().Text();
        } else {
            engine.ResetTurnState();
        }
        // The count starts again at 1, not 0.
        EXPECT_EQ(engine._tripCount, 1);
        EXPECT_FALSE(engine.HasTripFire());
    }
}

TEST_F(BundledBattlePlay, AScenarioThatCannotBeReadIsRefusedUnderItsOwnName)
{
    FixedWorld world;
    ScenarioEngine engine;
    std::istringstream in("not a battle\n");
    XCString report;
    XCList<HexPos> changed;
    Scenario::TurnNumbers numbers;
    EXPECT_FALSE(engine.StartBattle(in, report, numbers, changed, "Scenarios/broken.scn"));
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the name passed in.
    EXPECT_EQ(engine.ReadError().Text().rfind("Scenarios/broken.scn", 0), 0u) << engine.ReadError().Text();
}

} // namespace
