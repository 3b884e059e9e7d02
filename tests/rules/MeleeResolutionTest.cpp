// Tests of melee resolution: whole reports of normal melees (loser, losses, retreats,
// captures, leader casualties, charging cavalry), the bridge, overrun and evasion kinds,
// the shares of the losses, and reproducible seeded losses.
#include "MeleeFixture.h"

#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RecordTraits.h"

namespace {

using meleefixture::MeleeBattle;

// The last two lines of a full report when 600 meets 550 with nothing to raise or lower either
// force. Reports are compared as whole strings, so the final newline counts.
const char* const Forces600v550 =
    "Effective attacking force of 600 (actual 600)\n"
    "Effective defending force of 550 (actual 550)\n";

// Unless a test sets up its own hexes, the attackers stand in (3, 3) and the defenders one hex
// above them in (3, 2). Stack positions count from 1, so At(3, 2, 1) is the first item of the
// defending hex before a melee, and the attacker that moved in after a won one.
class MeleeResolutionTest : public MeleeBattle {
public:
    void SetUp() override
    {
        MeleeBattle::SetUp();
        // Seeded once for each test and not again by Reset, so a test that runs several melees
        // goes on with the same sequence.
        _randomSC.SetSeed(4711);
    }
    // Losses of a tenth of the opposing force, exactly.
    void TenthLosses()
    {
        // Equal bounds leave nothing to roll. At 100.0 a force of 600 costs its opponent 60 and
        // one of 550 costs 55. Reset puts the default ranges back, so call this after Reset, not
        // before.
        engine._parameters._attackLow = engine._parameters._attackHigh = 100.0;
        engine._parameters._defenseLow = engine._parameters._defenseHigh = 100.0;
    }
    // The attackers of (3, 3) against (3, 2), resolved.
    std::string Resolve(std::initializer_list<int> attackers = {1})
    {
        // Passing true also begins the melee, which Add and engine.Resolve need: without a
        // defending hex the engine refuses to resolve. The checks are EXPECT because the ASSERT
        // macros return without a value and cannot stand in a function that returns a string.
        EXPECT_TRUE(engine.CanBeginMelee(3, 2, true)) << engine.MeleeRefusal();
        EXPECT_EQ(Add(3, 3, attackers), "");
        XCString report;
        EXPECT_TRUE(engine.Resolve(report)) << report.Text();
        return report.Text();
    }
    std::vector<std::string> Here(int x, int y) { return Names(x, y); }
};

TEST_F(MeleeResolutionTest, NormalMeleeReports)
{
    // One melee of one attacker against one defender. The defender is put down first, then the
    // attacker, then prepare changes the scene; defenderLeaves chooses which of the two outcomes
    // is checked on the map.
    struct Case {
        const char* what;
        const char* attacker;
        unsigned attackerFlags;
        const char* defender;
        unsigned defenderFlags;
        // Runs after both units are placed, so it can alter them through At; null when the scene
        // needs no change.
        void (*prepare)(MeleeBattle&);
        const char* report;
        bool defenderLeaves;
    };
    // With equal loss ranges the larger loss normally marks the loser, and a tie goes against the
    // attacker. The skirmisher case shows that the printed losses need not decide: the defender
    // loses with 12 against 20, since its 60 was cut to a fifth only for the booking. Against the
    // square both losses are about half a tenth: 375 costs 19 and 550 costs 27.
    const Case cases[] = {
        {"the defender loses and retreats; the attacker moves in", "1er Ligne", 0, "Foot Regiment", 0, nullptr,
         "Loss of 60 to defender and 55 to attacker\nDefender loser\n"
         "Effective attacking force of 600 (actual 600)\nEffective defending force of 550 (actual 550)\n",
         true},
        {"equal losses: the attacker loses", "Foot Regiment", 0, "3e Ligne", 0,
         [](MeleeBattle& b) {
             // The British attack in this case, so their side has to be the one on move. The
             // strength of 550 then gives 55 against 55, the tie that the defender survives.
             b.engine._side = 1;
             b.At(3, 2, 1).strength = 550;
         },
         "Loss of 55 to defender and 55 to attacker\nAttacker loser\n"
         "Effective attacking force of 550 (actual 550)\nEffective defending force of 550 (actual 550)\n",
         false},
        {"a chateau never loses", "1er Ligne", 0, "Foot Regiment", 0,
         [](MeleeBattle& b) { b.engine.SetTerrain(3, 2, TerrainType::Chateau); },
         "Loss of 30 to defender and 37 to attacker\nAttacker loser\n"
         "Effective attacking force of 300 (actual 600)\nEffective defending force of 366 (actual 550)\n",
         false},
        {"a defender's leader is hit", "1er Ligne", 0, "Foot Regiment", 0,
         [](MeleeBattle& b) {
             // The leader lifts the defence by a fifth, from 550 to 660, so the attacker loses 66
             // instead of 55 and the result turns round. The wound value of 100 makes the casualty
             // line appear.
             b.Put("Col. Test", 3, 2);
             b.engine._parameters._meleeWound[rulesbattle::BritishSlot] = 100;
         },
         "Loss of 60 to defender and 66 to attacker\nAttacker loser\n"
         "Effective attacking force of 600 (actual 600)\nEffective defending force of 660 (actual 550)\n"
         "Leader casualties:\nWounded: Col. Test\n",
         false},
        {"a screen of skirmishers loses a fifth", "1er Ligne", 0, "Foot Regiment", UnitFlag::Skirmishers,
         [](MeleeBattle& b) { b.At(3, 2, 1).strength = 200; },
         "Loss of 12 to defender and 20 to attacker\nDefender loser\n"
         "Effective attacking force of 600 (actual 600)\nEffective defending force of 200 (actual 200)\n",
         true},
        {"mounted cavalry against a square: halved and never a win", "1er Cuirassiers", 0, "Foot Regiment",
         UnitFlag::Square, nullptr,
         "Loss of 19 to defender and 27 to attacker\nAttacker loser\n"
         "Effective attacking force of 375 (actual 300)\nEffective defending force of 550 (actual 550)\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        TenthLosses();
        Put(c.defender, 3, 2, c.defenderFlags, Direction::Down);
        Put(c.attacker, 3, 3, c.attackerFlags);
        if (c.prepare)
            c.prepare(*this);
        // Taken before the melee, because afterwards the hex may hold the attacker instead.
        const std::string defender = Here(3, 2).front();
        EXPECT_EQ(Resolve(), c.report);
        EXPECT_EQ(engine._melee.defendingHex, HexPos(-1, -1)) << "the melee is over";
        if (c.defenderLeaves) {
            EXPECT_EQ(Here(3, 2), std::vector<std::string>{Here(3, 2).front()});
            EXPECT_EQ(Here(3, 3), std::vector<std::string>{});
            ASSERT_FALSE(Here(3, 2).empty());
            EXPECT_FALSE(At(3, 2, 1).flags & UnitFlag::Committed);
        } else {
            EXPECT_EQ(Here(3, 2).front(), defender);
            ASSERT_FALSE(Here(3, 3).empty());
            // A beaten attacker stays where it was and is marked as having meleed, while the
            // commitment ends with the melee whoever wins.
            EXPECT_TRUE(At(3, 3, 1).flags & UnitFlag::Meleed);
            EXPECT_FALSE(At(3, 3, 1).flags & UnitFlag::Committed);
        }
    }
}

TEST_F(MeleeResolutionTest, LossesAreSharedAndBooked)
{
    TenthLosses();
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("1er Ligne", 3, 3);
    const std::string report = Resolve();
    ASSERT_EQ(report, std::string("Loss of 60 to defender and 55 to attacker\nDefender loser\n") + Forces600v550);
    // The first index is the kind of loss and the second the side, so the defender's 60 goes to
    // side 1 and the attacker's 55 to side 0.
    EXPECT_EQ(engine._losses[LossInfantry][1], 60);
    EXPECT_EQ(engine._losses[LossInfantry][0], 55);
    // The winner has moved into the defending hex, so it is looked up there: 600 less 55 leaves
    // 545.
    EXPECT_EQ(At(3, 2, 1).strength, 545);
    EXPECT_TRUE(At(3, 2, 1).flags & UnitFlag::Disordered) << "every attacker of a normal melee";
    EXPECT_TRUE(At(3, 2, 1).flags & UnitFlag::Meleed);
    // The retreated defender is disordered, meleed and 490 strong.
    int found = 0;
    // The engine picks the hex of the retreat, so the whole map is searched instead of one
    // expected hex. The count also shows that the move neither dropped nor doubled the unit.
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            for (auto* node = Stack(x, y).First(); node; node = node->_next)
                if (node->_item.DisplayName() == "Foot Regiment") {
                    ++found;
                    EXPECT_EQ(node->_item.strength, 490);
                    EXPECT_TRUE(node->_item.flags & UnitFlag::Disordered);
                    EXPECT_TRUE(node->_item.flags & UnitFlag::Meleed);
                }
    EXPECT_EQ(found, 1);
}

TEST_F(MeleeResolutionTest, TheLastDefenderTakesTheRestAndNoShareDividesByZero)
{
    TenthLosses();
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("Horse Regiment", 3, 2, 0, Direction::Down).flags &= ~UnitFlag::Travel;
    UnitState& attacker = Put("1er Ligne", 3, 3);
    // An attack of 1000 makes the loss a round 100, to be split between two defenders of different
    // weight.
    attacker.strength = 1000;
    // Cavalry counts four counter points, infantry one.
    std::string report = Resolve();
    // Adds up the British wherever they ended, since they may have retreated. IsUnit is tested
    // first, so that the strength of other items is not added.
    int left = 0;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            for (auto* node = Stack(x, y).First(); node; node = node->_next)
                if (Record::IsUnit(node->_item) && node->_item.item->NationSlot() == rulesbattle::BritishSlot)
                    left += node->_item.strength;
    // 550 and 300 less 100 leave 750. If each share were merely rounded, a man could go missing or
    // be lost twice; giving the last defender the remainder keeps the sum exact.
    EXPECT_EQ(left, 550 + 300 - 100) << report;

    // Counter points of 0 for every defender: the first takes the whole loss.
    Reset();
    TenthLosses();
    // A divisor of 0 gives cavalry no counter points, and with only cavalry defending the total
    // that the shares are divided by is 0 too.
    engine._parameters._cavalryCounterDivisor = 0;
    Put("Horse Regiment", 3, 2, 0, Direction::Down).flags &= ~UnitFlag::Travel;
    Put("Horse Regiment", 3, 2, 0, Direction::Down).flags &= ~UnitFlag::Travel;
    Put("1er Ligne", 3, 3);
    report = Resolve();
    // The 23 characters end just before the attacker's part, so only the defender's loss is
    // checked.
    EXPECT_EQ(report.substr(0, 23), "Loss of 60 to defender ") << report;
}

TEST_F(MeleeResolutionTest, NumericReportAndRefusal)
{
    TenthLosses();
    // Switches to the short report, which names the attacker's loss first, the reverse of the full
    // one.
    engine._numbersOnly = true;
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("1er Ligne", 3, 3);
    XCString report;
    // No melee has been begun yet, so Resolve returns false and puts the reason where the report
    // would be.
    EXPECT_FALSE(engine.Resolve(report));
    EXPECT_STREQ(report.Text(), "No defending hex has been specified");
    EXPECT_EQ(Resolve(), "55 Attacker, 60 Defender");
    engine._numbersOnly = false;
}

TEST_F(MeleeResolutionTest, SeededLossesRepeatAndArePinned)
{
    // The battle's own loss ranges: the seeds of the committed and defending records decide.
    const auto melee = [this] {
        // TenthLosses is left out on purpose, so the default ranges stay and the losses are really
        // rolled.
        Reset();
        Put("Foot Regiment", 3, 2, 0, Direction::Down);
        Put("1er Ligne", 3, 3);
        return Resolve();
    };
    const std::string first = melee();
    EXPECT_EQ(first.substr(0, first.find('\n')), "Loss of 28 to defender and 66 to attacker");
    // The generator seeded in SetUp is not set back between the two runs, so equal reports show
    // that the losses do not hang on how many melees came before.
    EXPECT_EQ(melee(), first);
    // Another turn gives other seeds.
    Reset();
    // Has to follow Reset, which sets the turn to 3. Everything else is as in the first melee, so
    // a different report can only come from the turn.
    engine._turn = 4;
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("1er Ligne", 3, 3);
    EXPECT_NE(Resolve(), first);
}

TEST_F(MeleeResolutionTest, ChargingCavalryThatWinsCanContinue)
{
    TenthLosses();
    Put("Foot Regiment", 3, 2, 0, Direction::Down).strength = 300;
    // The reference serves only to prepare the unit; after Resolve the cavalry stands in another
    // hex and is looked up again with At.
    UnitState& cavalry = Put("1er Cuirassiers", 3, 3, UnitFlag::Charging);
    cavalry.movementUsed = 3;
    const std::string report = Resolve();
    EXPECT_NE(report.find("Defender loser\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Attacking cavalry can continue to melee\n"), std::string::npos) << report;
    ASSERT_EQ(Here(3, 2), std::vector<std::string>{"1er Cuirassiers"});
    EXPECT_EQ(At(3, 2, 1).movementUsed, 13) << "one past its allowance of 12";
    // Other attackers come out of a normal melee marked Meleed. The charging winner does not,
    // which leaves it free to melee again, although its movement is spent.
    EXPECT_FALSE(At(3, 2, 1).flags & UnitFlag::Meleed);
}

TEST_F(MeleeResolutionTest, ADefenderWithoutRetreatIsEliminatedUnlessMeleeEliminationsAreOff)
{
    for (const bool noEliminations : {false, true}) {
        SCOPED_TRACE(noEliminations);
        Reset();
        TenthLosses();
        // Set after Reset, which clears the rules.
        engine._rules = noEliminations ? OptionalRule::NoMeleeEliminations : 0;
        // The defender stands in a corner with the attackers' squares all round.
        Put("Foot Regiment", 0, 0, 0, Direction::Down).strength = 400;
        Put("1er Ligne", 0, 1);
        Put("2e Ligne", 1, 0, UnitFlag::Square);
        Put("3e Ligne", 1, 1, UnitFlag::Square);
        // The Resolve helper is tied to (3, 2) and (3, 3), so the corner melee goes through the
        // same three steps by hand. The 400 defenders cost the attacker 40 and lose 60 themselves,
        // which makes them the loser.
        ASSERT_TRUE(engine.CanBeginMelee(0, 0, true));
        ASSERT_EQ(Add(0, 1, {1}), "");
        XCString report;
        ASSERT_TRUE(engine.Resolve(report));
        const std::string text = report.Text();
        EXPECT_NE(text.find("Defender loser\n"), std::string::npos) << text;
        if (noEliminations) {
            // With the rule on, the beaten defender keeps its hex, so the attacker cannot move in
            // either.
            EXPECT_EQ(Here(0, 0), std::vector<std::string>{"Foot Regiment"}) << text;
            EXPECT_EQ(Here(0, 1), std::vector<std::string>{"1er Ligne"});
        } else {
            EXPECT_NE(text.find("Foot Regiment\n"), std::string::npos) << text;
            EXPECT_EQ(Here(0, 0), std::vector<std::string>{"1er Ligne"});
        }
    }
    // Skirmishers left without a retreat are captured even under No Melee Eliminations.
    Reset();
    TenthLosses();
    engine._rules = OptionalRule::NoMeleeEliminations;
    Put("Foot Regiment", 0, 0, UnitFlag::Skirmishers, Direction::Down).strength = 200;
    Put("1er Ligne", 0, 1);
    Put("2e Ligne", 1, 0, UnitFlag::Square);
    Put("3e Ligne", 1, 1, UnitFlag::Square);
    ASSERT_TRUE(engine.CanBeginMelee(0, 0, true));
    ASSERT_EQ(Add(0, 1, {1}), "");
    XCString report;
    ASSERT_TRUE(engine.Resolve(report));
    EXPECT_NE(std::string(report.Text()).find("Defending units captured and removed:\nFoot Regiment\n"),
              std::string::npos)
        << report.Text();
    EXPECT_EQ(Here(0, 0), std::vector<std::string>{"1er Ligne"});
}

TEST_F(MeleeResolutionTest, ABridgeLosesCapacity)
{
    TenthLosses();
    Bridge bridge;
    bridge.hexsides = DirectionSet(Direction::Down);
    bridge.capacity = 100;
    engine.SetBridge(3, 2, bridge);
    // The defending hex holds no unit, only the bridge on the side facing the attacker. A tenth of
    // 600 takes 60 from its capacity of 100 and leaves 40.
    Put("1er Ligne", 3, 3);
    EXPECT_EQ(Resolve(), "Loss of 60 to bridge\n");
    EXPECT_EQ(engine._bridges[3][2].capacity, 40);
    EXPECT_TRUE(engine.WasMeleed(3, 2));
    EXPECT_EQ(Here(3, 3), std::vector<std::string>{"1er Ligne"});
    // The capacity caps the loss, and the hex cannot be meleed again this turn.
    engine._numbersOnly = true;
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    // Frees the attacker to be committed again, so that the refusal comes from the hex and not
    // from the unit. Beginning and adding still succeed; only Resolve refuses.
    At(3, 3, 1).flags &= ~UnitFlag::Meleed;
    ASSERT_EQ(Add(3, 3, {1}), "");
    XCString report;
    EXPECT_FALSE(engine.Resolve(report));
    EXPECT_STREQ(report.Text(), "All units in defending hex have already meleed");
    engine._numbersOnly = false;
}

TEST_F(MeleeResolutionTest, AnOverrunCapturesWhatIsLeftAndTakesTheHex)
{
    // None of the three defenders can fight, so the report has no losses, no loser and no forces,
    // only the captures.
    Put("Col. Test", 3, 2);
    Put("Foot Battery", 3, 2, UnitFlag::Uncrewed);
    Put("Supply Wagon", 3, 2);
    Put("1er Ligne", 3, 3);
    engine.SetArtilleryAmmo(rulesbattle::BritishSlot, 100);
    engine._parameters._artilleryAmmoLoss[rulesbattle::BritishSlot] = 7;
    EXPECT_EQ(Resolve(), "Defending units captured and removed:\nCol. Test\nFoot Battery\n1 supply units captured\n");
    // The captured supply stays in the hex as a French wagon, "Parc", ahead of the unit that moves
    // in.
    EXPECT_EQ(Here(3, 2), (std::vector<std::string>{"Parc", "1er Ligne"}));
    EXPECT_EQ(engine._leaderCasualties.Count(), 1);
    EXPECT_EQ(engine._artilleryAmmo[rulesbattle::BritishSlot], 93) << "a captured gun costs its ammunition";
    EXPECT_EQ(engine._eliminated.Count(), 1);
    // A hex known to be occupied with nothing left in it is overrun.
    Reset();
    // The mark alone is enough to let a melee begin against an empty hex, and taking the hex
    // clears it.
    engine.MarkKnownOccupied(3, 2);
    Put("1er Ligne", 3, 3);
    EXPECT_EQ(Resolve(), "Defending hex overrun\n");
    EXPECT_FALSE(engine.IsKnownOccupied(3, 2));
    EXPECT_EQ(Here(3, 2), std::vector<std::string>{"1er Ligne"});
}

TEST_F(MeleeResolutionTest, SkirmishersEvadeAndTheAttackersFollow)
{
    engine._rules = OptionalRule::PushSkirmishers;
    Put("Foot Regiment", 3, 2, UnitFlag::Skirmishers, Direction::Down).strength = 150;
    // Stands two hexes behind the front and leaves (3, 1) free for the skirmishers to fall back
    // into.
    Put("Foot Regiment", 3, 0);
    Put("1er Ligne", 3, 3);
    ASSERT_TRUE(engine.CanBeginMelee(3, 2, true));
    ASSERT_EQ(Add(3, 3, {1}), "");
    int code = 0;
    EXPECT_STREQ(engine.MeleeOdds(code).Text(), "Skirmishers will evade melee");
    XCString report;
    ASSERT_TRUE(engine.Resolve(report));
    // Evasion counts as resolved, yet the report is empty because nobody fought. The attacker
    // still takes the hex, and without the disorder that a normal melee brings.
    EXPECT_STREQ(report.Text(), "");
    EXPECT_EQ(Here(3, 2), std::vector<std::string>{"1er Ligne"});
    EXPECT_EQ(Here(3, 1), (std::vector<std::string>{"Foot Regiment"}));
    EXPECT_FALSE(At(3, 2, 1).flags & UnitFlag::Disordered);
}

} // namespace
