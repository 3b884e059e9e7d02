// The rule layers on the battle the game ships in "data/": its parameter table loads with
// it, its units' moves are checked with the rules' texts, and a turn of moves is undone to
// the written battle it began with.
#include "Auxiliary.h"
#include "Move.h"
#include "RulesBattle.h"
#include "RulesView.h"
#include "SourceTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

// Walks the map of a full battle and asks the move check about each unit and each neighbouring
// hex. The visitor gets an empty string for an allowed step and the refusal text otherwise. One
// test only collects these answers and requires the written battle to stay the same; another
// carries out a few allowed moves during the walk and requires Restore to bring the first written
// text back.
class BundledBattleRules : public battlebuilder::BattleBuilder<RulesView<Move>> {
protected:
    void SetUp() override
    {
        // gtest skips the test body after a fatal failure in SetUp, so with ASSERT no test walks a
        // battle that failed to load.
        ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine)) << engine.ParameterLoadError();
        engine._side = 0;
        engine._phase = MovementPhase;
    }

    // Every one-hex move of every single unit, with the answer of the move check.
    template <typename Visit> void ForEachStep(Visit visit)
    {
        // Positions in a stack count from 1, so an empty hex, with a count of 0, is passed over.
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                for (int p = 1; p <= engine._hexUnits[x][y].Count(); ++p)
                    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                        HexPos to;
                        if (!engine.Neighbour(d, x, y, to))
                            continue;
                        // Position and count are made anew for each check, so no check starts with
                        // values left by another.
                        int positions[] = {p};
                        int count = 1;
                        const bool allowed = engine.CanMove(x, y, to.x, to.y, positions, count);
                        // The refusal is read right after the check it belongs to. A refusal with
                        // an empty text would count as allowed.
                        visit(x, y, to, p, allowed ? std::string() : std::string(engine.MoveRefusal().Text()));
                    }
    }
};

TEST_F(BundledBattleRules, ItsParameterTableIsLoaded)
{
    EXPECT_FALSE(engine.ParameterLoadError().IsSet()) << engine.ParameterLoadError();
    EXPECT_GT(engine._parameters._maxStacking, 0);
    EXPECT_GT(engine._parameters._allowance[AllowInfantry], 0);
    EXPECT_GT(engine._parameters._skirmisherFraction, 0);
}

TEST_F(BundledBattleRules, EveryStepIsAnsweredWithAMoveText)
{
    // The comparison is by exact text: a new or reworded refusal that turns up on this map fails
    // until it is listed here.
    const std::set<std::string> texts = {
        "Cannot move units from other side",
        "Cannot overrun or pushback enemy units in destination hex",
        "Cannot move into hex containing units from other nations",
        "Cannot move units into blocked hex",
        "Bridge too weak to support movement",
        "Crossing water without boats only possible by road movement across bridges or fords",
        "Cannot cross creek except by road movement",
        "Movement exceeds maximum stacking limitation",
        "Movement exceeds maximum counter limitation",
        "Cannot move units from enemy ZOC to enemy ZOC",
        "Artillery must be limbered to move",
        "Cannot move part of extended unit further away from other part",
        "Cannot move skirmishers further away from parent unit",
        "Fixed unit cannot move",
        "Cavalry is not allowed to enter Chateau hexes",
        "Artillery is not allowed to enter Chateau hexes",
        "Unit is not allowed to make requested move",
        "Movement allowance exceeded",
        "Cannot move supply unit into hex with another supply unit",
    };
    int allowed = 0;
    std::set<std::string> seen;
    const std::string before = Written();
    ForEachStep([&](int, int, HexPos, int, const std::string& refusal) {
        if (refusal.empty())
            ++allowed;
        else
            seen.insert(refusal);
        EXPECT_TRUE(refusal.empty() || texts.count(refusal)) << refusal;
    });
    // These two guard against a walk that proves nothing: some step must be allowed, and since the
    // walk also asks for units of the side not on turn, their refusal must turn up.
    EXPECT_GT(allowed, 0);
    EXPECT_TRUE(seen.count("Cannot move units from other side"));
    EXPECT_EQ(Written(), before) << "checks change nothing";
}

TEST_F(BundledBattleRules, MovesAreUndoneToTheBattleTheyBeganWith)
{
    const std::string before = Written();
    int moved = 0;
    ForEachStep([&](int x, int y, HexPos to, int p, const std::string& refusal) {
        // After five successful moves the walk goes on without moving. Allowed steps into water
        // are left out.
        if (!refusal.empty() || moved >= 5 || engine.Terrain(to.x, to.y) == TerrainType::Water)
            return;
        int positions[] = {p};
        int count = 1;
        XCString report;
        if (engine.MoveUnits(x, y, to.x, to.y, positions, count, report))
            ++moved;
    });
    ASSERT_GT(moved, 0);
    // Shows that the moves did change the written text; without it the comparison after Restore
    // could pass trivially.
    EXPECT_NE(Written(), before);
    // One call takes back all the moves made in the walk.
    engine.Restore();
    EXPECT_EQ(Written(), before);
}

} // namespace
