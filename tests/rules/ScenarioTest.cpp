// Tests of the Scenario layer on the small battle: the status line, weather, victory points,
// breastworks, bridge repair and damage, recrewing, the cavalry split, the unit cursor and the
// organisation boxes.
#include "FireBattle.h"
#include "RulesBattle.h"
#include "RulesView.h"
#include "ScenarioView.h"

#include "Date.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "Scenario.h"

#include <string>
#include <vector>

namespace {

// Each test gets its own engine through the base fixture, which also supplies the helpers used
// throughout, such as Put, Stack, At and ItemNamed. The view templates let the tests read and
// write engine members directly, so a test can set one rule value without playing up to it.
class ScenarioTest : public rulesbattle::RulesBattle<ScenarioView<RulesView<Scenario>>> {
protected:
    void SetUp() override
    {
        // The base goes first, so that noon, side 0 and the saved seed below are what each test
        // really starts from.
        RulesBattle::SetUp();
        // _randomSC is global and outlives the test. Several tests reseed it, so TearDown puts
        // this seed back and the outcome of one test does not depend on which ran before it.
        savedSeed = _randomSC.Seed();
        SetTime(12, 0);
        engine._side = 0;
    }
    void TearDown() override { _randomSC.SetSeed(savedSeed); }

    // Assigns through the Date base of the engine, so only the clock changes and the rest of the
    // battle stays. The day is fixed to the one the weather entries use, which leaves the hour to
    // decide what has begun.
    void SetTime(int hour, int minute) { static_cast<Date&>(engine) = Date(1809, 5, 21, hour, minute); }
    // Entries are numbered from 1 in the order of the calls, and _weather holds such a number,
    // with 0 for none. The fixed effects differ from one another, so the status text would show
    // two of them swapped.
    void AddWeather(const char* name, const Date& from, int chance, int visibility, std::uint32_t flags = 0)
    {
        ParameterData::WeatherEntry entry;
        entry.name = name;
        entry.from = from;
        entry.chance = chance;
        entry.visibility = visibility;
        entry.moveCost = 150;
        entry.artilleryFire = 50;
        entry.fire = 75;
        entry.attackModifier = -10;
        entry.flags = flags;
        engine._parameters.Weather().Append(entry);
    }
    // The qualified call runs the Forces version even if Scenario overrides it. That gives the
    // part of the line before the time of day, so the tests compare only what Scenario adds.
    std::string Prefix()
    {
        XCString base;
        engine.Forces::StatusText(base);
        return base.Text();
    }
    // Copies in list order, so a comparison checks the order of the hexes and any duplicates as
    // well as which hexes are there.
    std::vector<HexPos> Listed(const XCList<HexPos>& list)
    {
        std::vector<HexPos> hexes;
        for (auto* node = list.First(); node; node = node->_next)
            hexes.push_back(node->_item);
        return hexes;
    }

    int savedSeed = 0;
};

TEST_F(ScenarioTest, StatusLineGivesTimeOfDayVisibilityAndWeather)
{
    struct Case {
        const char* what;
        int hour;
        bool nightFatigue;
        int weather; // 0 none, else the entry
        const char* tail;
    };
    // A weather visibility above 0 replaces that of the hour: rain cuts 180 to 4. Mist has 0 and
    // leaves the 180. The singular "1 hex" at night and the fatigue note, which the rule adds at
    // night but not by day, have rows of their own.
    const Case cases[] = {
        {"day", 12, false, 0, ", Day (Visibility: 180 hexes)"},
        {"dawn", 6, false, 0, ", Dawn (Visibility: 8 hexes)"},
        {"dusk", 17, false, 0, ", Dusk (Visibility: 8 hexes)"},
        {"night", 23, false, 0, ", Night (Visibility: 1 hex)"},
        {"night with move fatigue", 23, true, 0, ", Night (Visibility: 1 hex, Move Fatigue)"},
        {"day with move fatigue", 12, true, 0, ", Day (Visibility: 180 hexes)"},
        {"rain", 12, false, 1,
         ", Day (Visibility: 4 hexes), Rain (Move Cost: 150%, Art. Fire: 50%, Non Art. Fire: 75%, Attack Mod: -10%, "
         "No Charges allowed)"},
        {"mist", 12, false, 2,
         ", Day (Visibility: 180 hexes), Mist (Move Cost: 150%, Art. Fire: 50%, Non Art. Fire: 75%, Attack Mod: "
         "-10%)"},
    };
    // Rain must be added first: the weather column of the table refers to it as 1 and to Mist as
    // 2. Only Rain carries the flag that adds the note on charges.
    AddWeather("Rain", Date(1809, 5, 21, 6, 0), 100, 4, ParameterData::NoChargesFlag);
    AddWeather("Mist", Date(1809, 5, 21, 6, 0), 100, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTime(c.hour, 30);
        engine._rules = c.nightFatigue ? OptionalRule::NightMovementFatigue : 0;
        engine._weather = c.weather;
        XCString status;
        engine.StatusText(status);
        EXPECT_EQ(std::string(status.Text()), Prefix() + c.tail);
    }
}

TEST_F(ScenarioTest, WeatherStartsWithTheEntriesBegunAndAdvancesOnTheirChances)
{
    engine.InitialWeather();
    EXPECT_EQ(engine._weather, 0); // no entries
    AddWeather("Clear", Date(1809, 5, 21, 5, 0), 100, 0);
    // A chance of 0 keeps Clouds from ever coming by an advance, yet the initial weather still
    // counts it, since that looks at the dates and not at the chances.
    AddWeather("Clouds", Date(1809, 5, 21, 10, 0), 0, 0);
    AddWeather("Rain", Date(1809, 5, 21, 11, 0), 100, 4);
    AddWeather("Storm", Date(1809, 5, 21, 13, 0), 100, 2);
    // At 11:00 the entries of 5:00, 10:00 and 11:00 have begun and the one of 13:00 has not, which
    // gives 3.
    SetTime(11, 0);
    engine.InitialWeather();
    EXPECT_EQ(engine._weather, 3); // the leading entries begun by now, the date itself included

    SetTime(10, 0);
    engine.InitialWeather();
    EXPECT_EQ(engine._weather, 2);
    // The advance starts from entry 2, set just above, and looks at the later ones.
    SetTime(12, 0);
    engine.WeatherAdvance();
    EXPECT_EQ(engine._weather, 3); // rain has begun and always comes; the storm has not begun
    // From entry 1 at 14:00 all the later entries have begun. Clouds fails its chance of 0, then
    // Rain and Storm both succeed, so the result moves through 3 to 4.
    SetTime(14, 0);
    engine._weather = 1;
    engine.WeatherAdvance();
    EXPECT_EQ(engine._weather, 4); // of two that come in one advance, the later stays
    SetTime(14, 0);
    engine._weather = 1;
    // Items are counted from 1, so these are Rain and Storm. With Clouds already at 0, no later
    // entry has a chance left.
    engine._parameters.Weather().Item(3)->_item.chance = 0;
    engine._parameters.Weather().Item(4)->_item.chance = 0;
    // One advance could miss a small chance by luck; twenty make a wrongly accepted 0 more likely
    // to show.
    for (int turn = 0; turn < 20; ++turn)
        engine.WeatherAdvance();
    EXPECT_EQ(engine._weather, 1); // a chance of 0 never comes
}

TEST_F(ScenarioTest, VictoryPointsOfObjectivesAndExitHexes)
{
    struct Case {
        int value;
        int holder; // nation slot, -1 nobody
        int points;
    };
    // Points are those of the first side, here the French. A positive value counts in full when
    // they hold the hex and is otherwise 0. A negative value is worth one less than its size,
    // added when they hold the hex and subtracted when anyone else or nobody does: -4 gives 3 or
    // -3, and -1 gives 0.
    const Case cases[] = {
        {5, rulesbattle::FrenchSlot, 5},
        {5, rulesbattle::BritishSlot, 0},
        {5, -1, 0},
        {-4, rulesbattle::FrenchSlot, 3},
        {-4, rulesbattle::BritishSlot, -3},
        {-4, -1, -3},
        {0, rulesbattle::FrenchSlot, 0},
        {-1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value * 100 + c.holder);
        // The hex is the same for each row, so every call replaces the objective before it and the
        // total is that of one hex.
        engine.SetObjective(2, 2, ObjectiveHex{c.value, c.holder});
        EXPECT_EQ(engine.VictoryPoints(), c.points);
    }
    // The two hexes add up: 7 for the held objective and -2 for the -3 hex in British hands make
    // 5.
    engine.SetObjective(1, 1, ObjectiveHex{7, rulesbattle::FrenchSlot});
    engine.SetObjective(2, 2, ObjectiveHex{-3, rulesbattle::BritishSlot});
    EXPECT_EQ(engine.VictoryPoints(), 5);
    // Seen from the other side, the 7 is in enemy hands and gives 0, while the -3 hex is now held
    // by the side that counts and gives 2.
    engine._parameters._firstSide = 1;
    EXPECT_EQ(engine.VictoryPoints(), 2);
}

TEST_F(ScenarioTest, BreastworksAreBuiltOnTheFacedHexside)
{
    // A chance of 100 makes the building certain, so this part needs no seed.
    engine._parameters._breastworksChance = 100;
    UnitState& builder = Put("1er Ligne", 3, 3, UnitFlag::MakingBreastworks, Direction::UpRight);
    // Shares the hexside with the builder, so the one work finishes the task of both. Only the
    // first unit is named in the report.
    UnitState& sameSide = Put("2e Ligne", 3, 3, UnitFlag::MakingBreastworks, Direction::UpRight);
    // One call builds one hexside in a hex. This unit faces another, so it keeps its flag and goes
    // on working, even at a chance of 100.
    UnitState& otherSide = Put("3e Ligne", 3, 3, UnitFlag::MakingBreastworks, Direction::Down);
    Put("Foot Regiment", 5, 5, UnitFlag::MakingBreastworks, Direction::Up); // not the side to move
    XCList<HexPos> changed;
    XCString report;
    engine.BreastworksBuilt(report, changed);
    EXPECT_STREQ(report.Text(), "**** Units constructed breastworks ****\n    1er Ligne at (3, 3)\n");
    EXPECT_EQ(engine.Breastworks(3, 3).Bits(), Direction::UpRight);
    EXPECT_EQ(builder.flags & UnitFlag::MakingBreastworks, 0u);
    EXPECT_EQ(sameSide.flags & UnitFlag::MakingBreastworks, 0u);
    EXPECT_NE(otherSide.flags & UnitFlag::MakingBreastworks, 0u);
    EXPECT_TRUE(engine.Breastworks(5, 5).IsEmpty());
    EXPECT_EQ(Listed(changed), std::vector<HexPos>{HexPos(3, 3)});

    // The unit facing Down is still at work, so there is something to try and the chance of 0 is
    // what stops it. The report still holds the earlier text, which shows that the call empties it
    // first.
    engine._parameters._breastworksChance = 0;
    _randomSC.SetSeed(12345);
    engine.BreastworksBuilt(report, changed);
    EXPECT_STREQ(report.Text(), "");
}

TEST_F(ScenarioTest, FinishedBreastworksAtNightRestEveryoneInTheHex)
{
    engine._parameters._breastworksChance = 100;
    // The rest is tested with both the night fatigue rule on and the clock at 23:00.
    engine._rules = OptionalRule::NightMovementFatigue;
    engine._parameters._maxFatigue = 100;
    SetTime(23, 0);
    UnitState& builder = Put("1er Ligne", 3, 3, UnitFlag::MakingBreastworks, Direction::UpRight);
    UnitState& otherSide = Put("3e Ligne", 3, 3, UnitFlag::MakingBreastworks, Direction::Down);
    UnitState& idle = Put("2e Ligne", 3, 3, 0, Direction::Up);
    UnitState& elsewhere = Put("Foot Regiment", 4, 4, 0, Direction::Up);
    // All four start at 80. Finishing the work takes 50 off everyone in the hex, to 30, including
    // the idle unit and the one whose own breastworks are not done; the unit in another hex keeps
    // its 80.
    for (UnitState* unit : {&builder, &otherSide, &idle, &elsewhere})
        unit->fatigue = 80;
    XCList<HexPos> changed;
    XCString report;
    engine.BreastworksBuilt(report, changed);
    ASSERT_STREQ(report.Text(), "**** Units constructed breastworks ****\n    1er Ligne at (3, 3)\n");
    EXPECT_EQ(builder.fatigue, 30);
    EXPECT_EQ(otherSide.fatigue, 30);
    EXPECT_NE(otherSide.flags & UnitFlag::MakingBreastworks, 0u);
    EXPECT_EQ(idle.fatigue, 30);
    EXPECT_EQ(elsewhere.fatigue, 80);
}

TEST_F(ScenarioTest, BridgesAreRepairedByStrengthUpToFullCapacity)
{
    struct Case {
        int strength;
        int capacity;
        int after;
        bool stillWorking;
    };
    // A repair adds one point for every 25 men, and at least 1: 24 men add 1, 100 add 4 and 600
    // add 24. The last row would reach 202, is held at 200, and the full bridge ends the unit's
    // task.
    const Case cases[] = {{24, 100, 101, true}, {100, 100, 104, true}, {600, 100, 124, true}, {100, 198, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        // Without this the repairer of the row before would still stand here and add its own
        // repair and report line.
        Stack(3, 3).Clear();
        // The bridge is in the hex ahead of the unit, which faces Up.
        engine.SetBridge(3, 2, Bridge{DirectionSet(Direction::Up | Direction::Down), c.capacity});
        UnitState& repairer = Put("1er Ligne", 3, 3, UnitFlag::RepairingBridge, Direction::Up);
        repairer.strength = c.strength;
        XCList<HexPos> changed;
        XCString report;
        engine.BridgesRepaired(report, changed);
        EXPECT_STREQ(report.Text(), "**** Units repaired bridges ****\n    1er Ligne at (3, 3)\n");
        EXPECT_EQ(engine._bridges[3][2].capacity, c.after);
        EXPECT_EQ((repairer.flags & UnitFlag::RepairingBridge) != 0, c.stillWorking);
    }
}

TEST_F(ScenarioTest, RepairersWithoutABridgeOrInDisorderDoNotRepair)
{
    engine.SetBridge(3, 2, Bridge{DirectionSet(Direction::Up | Direction::Down), 50});
    // The hex ahead, (5, 4), has no bridge, so the order is dropped and the hex is listed as
    // changed although nothing was repaired.
    UnitState& away = Put("1er Ligne", 5, 5, UnitFlag::RepairingBridge, Direction::Up);
    // Disorder only suspends the work: the bridge ahead is left at 50, but the flag stays, so the
    // unit can go on once it is in order again.
    UnitState& disordered = Put("2e Ligne", 3, 3, UnitFlag::RepairingBridge | UnitFlag::Disordered, Direction::Up);
    XCList<HexPos> changed;
    XCString report;
    engine.BridgesRepaired(report, changed);
    EXPECT_STREQ(report.Text(), "");
    EXPECT_EQ(engine._bridges[3][2].capacity, 50);
    EXPECT_EQ(away.flags & UnitFlag::RepairingBridge, 0u);
    EXPECT_NE(disordered.flags & UnitFlag::RepairingBridge, 0u);
    EXPECT_EQ(Listed(changed), std::vector<HexPos>{HexPos(5, 5)});
}

TEST_F(ScenarioTest, RandomBridgeDamageTakesTheWholeHexWithAWholeBridge)
{
    engine._parameters._bridgeDamageValue = 20;
    // A capacity of 2 is small against the damage value of 20, so that a hit destroys the bridge.
    // The report gives the 2 points it had.
    engine.SetBridge(4, 4, Bridge{DirectionSet(Direction::Up), 2});
    Put("1er Ligne", 4, 4);
    Put("Col. Premier", 4, 4);
    XCString report;
    XCList<HexPos> changed;
    int seed = 1;
    // Damage is a matter of chance, so seeds are tried until one brings it. The report is tested
    // before each call, so the first damaging run ends the loop and its text and hex list are the
    // ones checked below.
    for (; seed < 100 && report.Length() == 0; ++seed) {
        _randomSC.SetSeed(seed);
        engine.RandomBridgeDamage(report, changed);
    }
    ASSERT_NE(report.Length(), 0) << "no seed damaged the bridge";
    EXPECT_STREQ(report.Text(), "Random bridge damage at (4, 4) - 2 Points\n");
    EXPECT_EQ(engine._bridges[4][4].capacity, 0);
    EXPECT_TRUE(Stack(4, 4).First() == nullptr);
    // The losses are split: the battalion goes to the eliminated units and the colonel to the
    // leader casualties.
    EXPECT_EQ(engine._eliminated.Count(), 1);
    EXPECT_EQ(engine._leaderCasualties.Count(), 1);
    EXPECT_EQ(Listed(changed), std::vector<HexPos>{HexPos(4, 4)});

    // Without a value, or with one below 0, no bridge is damaged.
    for (int value : {0, -5}) {
        engine._parameters._bridgeDamageValue = value;
        engine.SetBridge(4, 4, Bridge{DirectionSet(Direction::Up), 150});
        // Reseeding tries different draws, so an unchanged bridge is not just one lucky roll. The
        // first pass also starts with the old damage text in the report, which the call must
        // clear.
        for (int s = 1; s < 20; ++s) {
            _randomSC.SetSeed(s);
            engine.RandomBridgeDamage(report, changed);
            EXPECT_STREQ(report.Text(), "");
        }
        EXPECT_EQ(engine._bridges[4][4].capacity, 150);
    }
}

TEST_F(ScenarioTest, RandomBridgeDamageChoosesAmongBridgesUniformly)
{
    engine._parameters._bridgeDamageValue = 1;
    const HexPos bridges[] = {{1, 1}, {2, 4}, {5, 2}, {6, 6}};
    int chosen[4] = {};
    for (int s = 1; s <= 800; ++s) {
        // Every run starts with four bridges at 100, so a capacity below 100 afterwards marks the
        // one hit in this run. Damage left over from earlier runs would be counted again.
        for (const HexPos& b : bridges)
            engine.SetBridge(b.x, b.y, Bridge{DirectionSet(Direction::Up), 100});
        _randomSC.SetSeed(s);
        XCString report;
        XCList<HexPos> changed;
        engine.RandomBridgeDamage(report, changed);
        for (int i = 0; i < 4; ++i)
            chosen[i] += engine._bridges[bridges[i].x][bridges[i].y].capacity < 100;
    }
    // About 100 of 400 draws each; the first of a scan would take half of them.
    for (int i = 0; i < 4; ++i) {
        // With about 400 draws over four bridges the standard deviation is near 9, so the limits
        // lie more than four of them from 100. The seeds are fixed, so the counts are the same on
        // each run.
        EXPECT_GT(chosen[i], 60) << i;
        EXPECT_LT(chosen[i], 140) << i;
    }
}

TEST_F(ScenarioTest, BatteriesNextToInfantryAreRecrewed)
{
    // The battalion at (2, 3) is in the next hex, not in the same one: being adjacent is enough to
    // recrew.
    UnitState& withInfantry = Put("Batterie a pied", 2, 2, UnitFlag::Uncrewed);
    Put("1er Ligne", 2, 3);
    UnitState& alone = Put("Batterie a cheval", 5, 5, UnitFlag::Uncrewed);
    // This battery has its own infantry beside it too, but it is not of the side to move. It is
    // neither recrewed nor counted, which is why the report says 2 units checked and not 3.
    UnitState& enemy = Put("Foot Battery", 0, 6, UnitFlag::Uncrewed);
    Put("Foot Regiment", 0, 5);
    XCList<HexPos> changed;
    XCString report;
    engine.BatteriesRecrewed(report, changed);
    EXPECT_STREQ(report.Text(), "***** 1 batteries recrewed out of 2 units checked *****\n");
    EXPECT_EQ(withInfantry.flags & UnitFlag::Uncrewed, 0u);
    EXPECT_NE(alone.flags & UnitFlag::Uncrewed, 0u);
    EXPECT_NE(enemy.flags & UnitFlag::Uncrewed, 0u);
    EXPECT_EQ(Listed(changed), std::vector<HexPos>{HexPos(2, 2)});

    // With both French batteries gone, only the enemy's is left uncrewed. Nothing is checked, and
    // the report is then empty rather than a line of zeros.
    Stack(2, 2).Clear();
    Stack(5, 5).Clear();
    engine.BatteriesRecrewed(report, changed);
    EXPECT_STREQ(report.Text(), "");
}

TEST_F(ScenarioTest, OversizedCavalryGivesOffSquadrons)
{
    struct Case {
        const char* what;
        int fraction;
        int strength;
        std::vector<int> strengths; // the hex afterwards, top first
    };
    // The cuirassiers' item holds 300 men; stacking counts cavalry three times.
    const Case cases[] = {
        {"two squadrons of a quarter", 4, 800, {650, 75, 75}},
        {"small enough", 4, 600, {600}},
        {"no fraction", 0, 800, {800}},
        {"a fraction beyond the men", 400, 800, {800}},
        {"a huge unit stops at the fraction", 4, 100000, {99775, 75, 75, 75}},
        {"and at the most squadrons", 100, 100000, {99952, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stack(3, 3).Clear();
        engine._parameters._squadronFraction = c.fraction;
        UnitState& unit = Put("1er Cuirassiers", 3, 3, UnitFlag::Disordered);
        unit.strength = c.strength;
        engine.SplitOversizedCavalry();
        std::vector<int> strengths;
        for (auto* node = Stack(3, 3).First(); node; node = node->_next)
            strengths.push_back(node->_item.strength);
        EXPECT_EQ(strengths, c.strengths);
        // Squadrons take over the parent's disorder, and both kinds get Travel. The parent, at
        // position 1 of the stack, is marked DetachmentParent and the pieces are marked Squadron.
        // The comparison is exact, so a stray flag fails it as well.
        if (strengths.size() > 1) {
            EXPECT_EQ(At(3, 3, 1).flags, UnitFlag::Disordered | UnitFlag::DetachmentParent | UnitFlag::Travel);
            EXPECT_EQ(At(3, 3, 2).flags, UnitFlag::Disordered | UnitFlag::Squadron | UnitFlag::Travel);
        }
    }
}

TEST_F(ScenarioTest, ReinforcementCavalryIsSplitInItsGroupAndItsGunsTakeAmmunition)
{
    engine._parameters._squadronFraction = 4;
    Reinforcement reinforcement;
    UnitState cavalry(ItemNamed("1er Cuirassiers"));
    cavalry.strength = 800;
    // The group has no hex, yet the split is the same as on the map: 800 becomes 650 and two
    // squadrons of 75. They are added at the end of the group, behind the guns, whose 8 and 6 come
    // from their items.
    reinforcement.group.units.Append(cavalry);
    reinforcement.group.units.Append(UnitState(ItemNamed("Batterie a pied")));
    reinforcement.group.units.Append(UnitState(ItemNamed("Batterie a cheval")));
    engine.ScheduledReinforcements().Append(reinforcement);
    engine.SetArtilleryAmmo(rulesbattle::FrenchSlot, 20);
    engine._parameters._artilleryResupply[rulesbattle::FrenchSlot] = 8;

    engine.SplitReinforcementCavalry();
    // Each of the two batteries takes the resupply of 8 from the nation's stock: 20 - 16 = 4. The
    // second call below asks for 16 again with only 4 left and stops at 0.
    engine.ReserveArrivalsAmmo();

    std::vector<int> strengths;
    for (auto* node = engine.ScheduledReinforcements().First()->_item.group.units.First(); node; node = node->_next)
        strengths.push_back(node->_item.strength);
    EXPECT_EQ(strengths, (std::vector<int>{650, 8, 6, 75, 75}));
    EXPECT_EQ(engine._artilleryAmmo[rulesbattle::FrenchSlot], 4);
    engine.ReserveArrivalsAmmo();
    EXPECT_EQ(engine._artilleryAmmo[rulesbattle::FrenchSlot], 0); // never below 0
}

TEST_F(ScenarioTest, CursorStepsColumnByColumnToUnitsThatCanMove)
{
    // The cursor goes down one column before the next, so (4, 1) comes before (4, 6). The units
    // that have moved or fired, and the enemy's, lie between or behind the two valid stops and
    // must be passed over.
    Put("1er Ligne", 0, 2);
    UnitState& moved = Put("2e Ligne", 1, 0);
    moved.movementUsed = 3;
    Put("3e Ligne", 4, 6, UnitFlag::Fired);
    Put("4e Ligne", 4, 1);
    Put("Foot Regiment", 2, 2); // the enemy's
    engine._phase = MovementPhase;
    EXPECT_EQ(engine.NextUnit(true), HexPos(0, 2));
    EXPECT_EQ(engine.NextUnit(true), HexPos(4, 1));
    EXPECT_EQ(engine.NextUnit(true), HexPos(-1, -1));
    EXPECT_EQ(engine.NextUnit(true), HexPos(0, 2)); // begins again
    // (-1, -1) means no unit. Going back from there starts at the far end, so the stops come in
    // reverse and end in (-1, -1) again.
    engine._cursor = HexPos(-1, -1);
    EXPECT_EQ(engine.PreviousUnit(true), HexPos(4, 1));
    EXPECT_EQ(engine.PreviousUnit(true), HexPos(0, 2));
    EXPECT_EQ(engine.PreviousUnit(true), HexPos(-1, -1));
    // The search asks whether units can move, which may produce refusals of its own. The text the
    // player was last given has to survive that.
    engine.MoveRefusal() = "earlier";
    engine.NextUnit(true);
    EXPECT_STREQ(engine.MoveRefusal().Text(), "earlier");
    EXPECT_EQ(engine._cursor, HexPos(0, 2));
    // A new phase clears the cursor, so the next search starts from the beginning and not from a
    // hex of the last phase.
    engine.AdvancePhase();
    EXPECT_EQ(engine._cursor, HexPos(-1, -1));
}

TEST_F(ScenarioTest, FireCursorStopsAtUnitsWithATargetInReach)
{
    rulesbattle::SetFireBattle(engine);
    engine._phase = OffensiveFirePhase;
    Put("1er Ligne", 1, 4);                 // muskets reach 3 hexes: the regiment is 2 ahead
    Put("3e Ligne", 1, 5, UnitFlag::Fired); // has fired
    Put("2e Ligne", 5, 0);                  // nobody in reach ahead
    Put("Batterie a pied", 6, 6);           // guns reach far
    Put("Foot Regiment", 1, 2);
    Put("Fusiliers", 6, 3);
    EXPECT_EQ(engine.NextUnit(false), HexPos(1, 4));
    EXPECT_EQ(engine.NextUnit(false), HexPos(6, 6));
    EXPECT_EQ(engine.NextUnit(false), HexPos(-1, -1));
    // Looking for targets must leave no blocking hex behind, as the player has not tried to fire.
    EXPECT_EQ(engine._blockingHex, HexPos(-1, -1));
}

TEST_F(ScenarioTest, MeleeCursorKeepsTheMeleeInPreparation)
{
    engine._phase = MeleePhase;
    engine._rules = OptionalRule::ManualDefensiveFire;
    for (auto& costs : engine._parameters._terrainMoveCost)
        costs[static_cast<int>(TerrainType::Clear)] = 1;
    engine._parameters._allowance.fill(6);
    Put("1er Ligne", 2, 2, 0, Direction::Down);
    Put("Foot Regiment", 2, 3);
    Put("3e Ligne", 5, 5);
    // The player has begun a melee against (2, 3) and committed the battalion.
    XCString refusal;
    engine.TryBeginMelee(refusal, 2, 3);
    // Positions in a stack count from 1, as in At, so this commits the top unit.
    const int positions[] = {1};
    engine.TryAddToMelee(refusal, 2, 2, positions, 1);
    // If the melee had not begun, the comparisons below would compare two empty states and pass
    // without testing anything.
    ASSERT_EQ(engine._melee.defendingHex, HexPos(2, 3));
    // A copy, not a reference: it has to keep the old values while NextUnit works on the engine.
    const MeleeState before = engine._melee;
    const unsigned flags = At(2, 2, 1).flags;

    // Starting from no unit makes the search come to (2, 2), the very hex whose battalion is
    // committed. Testing whether it could attack must leave the defending hex, the attackers'
    // force and the flag as they were.
    engine._cursor = HexPos(-1, -1);
    const HexPos next = engine.NextUnit(false);

    EXPECT_EQ(engine._melee.defendingHex, before.defendingHex);
    EXPECT_EQ(engine._melee.attackerForce, before.attackerForce);
    EXPECT_EQ(At(2, 2, 1).flags, flags);
    EXPECT_NE(flags & UnitFlag::Committed, 0u);
    // The battalion next to the enemy could attack; the one far away has no enemy near.
    EXPECT_EQ(next, HexPos(2, 2));
    EXPECT_EQ(engine.NextUnit(false), HexPos(-1, -1));
    EXPECT_EQ(engine._melee.defendingHex, HexPos(2, 3));
}

TEST_F(ScenarioTest, OrganisationCentreAndBoxes)
{
    Put("1er Ligne", 1, 1);
    Put("2e Ligne", 3, 5);
    Put("Col. Premier", 3, 5);
    Put("Foot Regiment", 6, 6);
    const Item* brigade = ItemNamed("1re Brigade");
    const Item* division = ItemNamed("2e Division");
    // The hexes (1, 1) and (3, 5) have their middle at (2, 3). The division has no unit on the
    // map, and so no centre.
    EXPECT_EQ(engine.OrganisationCentre(brigade), HexPos(2, 3));
    EXPECT_EQ(engine.OrganisationCentre(division), HexPos(-1, -1));

    XCList<OrgBox> boxes;
    // The brigade has two entries and the division one between them in time, so the tests below
    // also show that entries of another organisation are not mixed in.
    engine._aiScripts[0].entries.Append(
        AIScriptEntry{const_cast<Item*>(brigade), Date(1809, 5, 21, 12, 0), {2, 2}, 0, 1});
    engine._aiScripts[0].entries.Append(
        AIScriptEntry{const_cast<Item*>(brigade), Date(1809, 5, 21, 14, 0), {4, 4}, 0, 2});
    engine._aiScripts[0].entries.Append(
        AIScriptEntry{const_cast<Item*>(division), Date(1809, 5, 21, 13, 0), {5, 5}, 0, 3});
    // Boxes are one for each organisation, not for each entry. The second entry of the brigade and
    // the whole second call add nothing, so 2 remain.
    engine.AddArrivalBoxes(0, boxes);
    engine.AddArrivalBoxes(0, boxes);
    ASSERT_EQ(boxes.Count(), 2);
    engine.RefreshOrgBoxes(boxes);
    const OrgBox& first = boxes.First()->_item;
    // The numbers are the lowest and highest x, then the lowest and highest y, of the brigade's
    // hexes (1, 1) and (3, 5).
    EXPECT_EQ(first.box, (HexBox{1, 3, 1, 5}));
    EXPECT_EQ(first.anchor, HexPos(3, 5)); // the brigade's colonel
    EXPECT_EQ(engine.OrgBoxAnchor(brigade, boxes), HexPos(3, 5));
    EXPECT_EQ(engine.OrgBoxAnchor(division, boxes), HexPos(-1, -1)); // an empty box
    // This brigade has no box in the list at all, unlike the division, whose box is there but
    // empty. Both give (-1, -1).
    EXPECT_EQ(engine.OrgBoxAnchor(ItemNamed("3e Brigade"), boxes), HexPos(-1, -1));
    engine.RefreshOrgBoxes(boxes); // refreshed, not grown
    EXPECT_EQ(boxes.First()->_item.box, (HexBox{1, 3, 1, 5}));

    const AIScriptEntry& second = engine._aiScripts[0].entries.Item(2)->_item;
    // The hex is that of the same organisation's entry before this one, and the date that of the
    // entry after it. The second entry looks back to (2, 2) and the first looks ahead to 14:00.
    EXPECT_EQ(engine.LatestArrivalHex(0, second), HexPos(2, 2));
    EXPECT_EQ(engine.LatestArrivalDate(0, engine._aiScripts[0].entries.First()->_item), Date(1809, 5, 21, 14, 0));
    // With no later entry the date is one far beyond the battle, so it compares as later than any
    // in it. The matching answer for a missing earlier hex, or for a side that does not exist such
    // as 7, is (-1, -1).
    EXPECT_EQ(engine.LatestArrivalDate(0, second), Date(1850, 1, 1, 12, 0));
    EXPECT_EQ(engine.LatestArrivalHex(0, engine._aiScripts[0].entries.First()->_item), HexPos(-1, -1));
    EXPECT_EQ(engine.LatestArrivalHex(7, second), HexPos(-1, -1));
}

TEST_F(ScenarioTest, TitleFallsBackToTheParameterTable)
{
    // The battle has no title of its own yet, so the table's is given. Once one is set it wins,
    // although the table still holds its text.
    engine._parameters._title = "Table title";
    EXPECT_STREQ(engine.Title().Text(), "Table title");
    engine.SetTitle("Battle title");
    EXPECT_STREQ(engine.Title().Text(), "Battle title");
}

} // namespace
