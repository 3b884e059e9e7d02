// Tests of contact with unseen enemies: which neighbours a side's units reveal, at which
// level, and the spotting from the hex that follows.
#include "LowerRulesView.h"
#include "RulesBattle.h"

#include "OptionalRule.h"
#include "Unknown.h"

#include <tuple>
#include <vector>

namespace {

// An engine whose opponent plays with fog of war when asked, and that notes every spotting.
class ContactEngine : public UnknownLayerView<Unknown> {
public:
    using Forces::_spotted;

    bool OpponentUsesFogOfWar(int) const override { return opponentFog; }
    bool HasFogOfWar(int side) const override { return fogSide == side; }
    void SpotFrom(int x, int y, int side, int range) override { spots.emplace_back(x, y, side, range); }

    bool opponentFog = true;
    int fogSide = -1;
    std::vector<std::tuple<int, int, int, int>> spots;
};

class UnknownTest : public rulesbattle::RulesBattle<ContactEngine> {
protected:
    int Level(int side, int x, int y) { return engine._spotted[side][x][y]; }
};

TEST_F(UnknownTest, EnemyNeighboursBecomeSeenAndTheSideSpotsFromTheHex)
{
    Put("1er Ligne", 3, 3);
    HexPos up, down, upRight;
    ASSERT_TRUE(engine.Neighbour(Direction::Up, 3, 3, up));
    ASSERT_TRUE(engine.Neighbour(Direction::Down, 3, 3, down));
    ASSERT_TRUE(engine.Neighbour(Direction::UpRight, 3, 3, upRight));
    Put("Foot Regiment", up.x, up.y);
    Put("Horse Regiment", down.x, down.y);
    Put("2e Ligne", upRight.x, upRight.y); // a friend
    engine.SetHexside(3, 3, Direction::Down, HexsideLayer::Gate);

    engine.RevealAdjacent(3, 3, 0);

    EXPECT_EQ(Level(0, up.x, up.y), 1);
    EXPECT_EQ(Level(0, down.x, down.y), 0); // the gate stops the contact
    EXPECT_EQ(Level(0, upRight.x, upRight.y), 0);
    ASSERT_EQ(engine.spots.size(), 1u);
    EXPECT_EQ(engine.spots[0], std::make_tuple(3, 3, 0, 6));
}

TEST_F(UnknownTest, WithoutAFogOfWarOpponentNothingIsRevealed)
{
    engine.opponentFog = false;
    Put("1er Ligne", 3, 3);
    HexPos up;
    ASSERT_TRUE(engine.Neighbour(Direction::Up, 3, 3, up));
    Put("Foot Regiment", up.x, up.y);
    engine.RevealAdjacent(3, 3, 0);
    EXPECT_EQ(Level(0, up.x, up.y), 0);
    EXPECT_TRUE(engine.spots.empty());
}

TEST_F(UnknownTest, ContactLevelDependsOnPhasePlayAndWhatIsSeen)
{
    Put("Foot Regiment", 2, 2);
    // rules, fog side, level before, level after
    const std::vector<std::tuple<std::uint32_t, int, int, int>> cases = {
        {0, 1, 0, 1},
        {OptionalRule::ManualDefensiveFire, 1, 0, 2},
        {OptionalRule::ManualDefensiveFire, 1, 1, 1}, // never lowered from seen to contact
        {OptionalRule::ManualDefensiveFire, -1, 2, 1},
        {0, 1, 2, 1},
    };
    for (const auto& [rules, fogSide, before, after] : cases) {
        engine._rules = rules;
        engine.fogSide = fogSide;
        engine._spotted[0][2][2] = before;
        engine.MarkSpotted(2, 2, 0);
        EXPECT_EQ(Level(0, 2, 2), after) << "rules " << rules << " fog " << fogSide << " before " << before;
    }
    engine._side = 0;
    engine._spotted[0][2][2] = 0;
    engine._rules = 0;
    engine.MarkSpotted(2, 2, -1);
    EXPECT_EQ(Level(0, 2, 2), 1);
}

} // namespace
