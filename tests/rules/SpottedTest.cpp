// Tests of spotting: the spotting from one hex with its levels, the recompute of both maps for
// the side to move (weak spotters, abandoned guns, night, fixed units marked for release), the
// hexes listed as changed after moves, the nearest visible enemy and the questions of who sees
// what, on the small battle and on the bundled one; the recompute against the one that weighs
// every watched hex from every own hex on generated battles.
#include "ForcesView.h"
#include "LowerRulesView.h"
#include "RulesBattle.h"

#include "Auxiliary.h"
#include "Date.h"
#include "HexGeometry.h"
#include "LargeBattle.h"
#include "SightView.h"
#include "Spotted.h"
#include "SpottedView.h"
#include "TempHome.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using SpottedEngine = SpottedView<SightView<LowerRulesView<Spotted>>>;

// A 12 by 12 map at noon with side 0, the French, to move. Twilight visibility is not set here, so
// tests that run at dawn have to give their own.
class SpottedTest : public rulesbattle::RulesBattle<SpottedEngine> {
protected:
    void SetUp() override
    {
        Build(12, 12);
        SetTime(12, 0);
        engine._parameters._terrainHeight[static_cast<int>(TerrainType::Forest)] = 10;
        engine._parameters._manHeight = 2;
        engine._side = 0;
    }

    void SetTime(int hour, int minute) { static_cast<Date&>(engine) = Date(1809, 5, 21, hour, minute); }
    // 0 is unseen, 1 seen and 2 contact. The numbers are not in order of strength: contact is
    // weaker than seen, so levels cannot be combined by taking the larger one.
    int Level(int side, int x, int y) { return engine._spotted[side][x][y]; }
    // Woods on every side of the hex: nothing beyond its neighbours sees it.
    void Surround(int x, int y)
    {
        // Neighbour answers false past the map's edge, so a hex at the border simply gets fewer
        // woods. The hex in the middle keeps its own terrain.
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
            HexPos n;
            if (engine.Neighbour(d, x, y, n))
                engine.SetTerrain(n.x, n.y, TerrainType::Forest);
        }
    }
    // Leaves the terrain alone; a test that also plants woods has to clear those itself.
    void ClearAllStacks()
    {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                Stack(x, y).Clear();
    }
    // Keeps the order of the list. The expected lists below are written column by column and then
    // by row, so they check the order as well as the content.
    std::vector<HexPos> Listed(const XCList<HexPos>& list)
    {
        std::vector<HexPos> hexes;
        for (auto* node = list.First(); node; node = node->_next)
            hexes.push_back(node->_item);
        return hexes;
    }
};

// Close means up to three hexes. From (5, 1) an enemy at row 4 is three away and is seen by a
// battalion, while one at row 6 is five away and gives only contact. A wagon, routed men or
// uncrewed guns give contact when close and nothing beyond. A level already at seen is not
// lowered, and at night even a good spotter gets no more than contact with an adjacent hex.
TEST_F(SpottedTest, SpotFromGivesTheLevelsOfDistanceSpotterAndNight)
{
    struct Case {
        const char* what;
        const char* spotter; // the French unit at (5, 1)
        unsigned flags;
        int hour;
        int enemyRow; // British battalion at (5, row)
        int earlier;  // side 0's level of that hex before
        int range;
        bool forestBetween;
        int level;
    };
    const Case cases[] = {
        {"close, good spotter", "1er Ligne", 0, 12, 3, 0, 6, false, 1},
        {"close, contact becomes seen", "1er Ligne", 0, 12, 4, 2, 6, false, 1},
        {"far, good spotter gives contact", "1er Ligne", 0, 12, 6, 0, 6, false, 2},
        {"far, contact stays contact", "1er Ligne", 0, 12, 6, 2, 6, false, 2},
        {"seen stays seen", "1er Ligne", 0, 12, 6, 1, 6, false, 1},
        {"beyond the range asked", "1er Ligne", 0, 12, 6, 0, 4, false, 0},
        {"out of sight", "1er Ligne", 0, 12, 4, 0, 6, true, 0},
        {"a wagon gives contact close", "Parc", 0, 12, 3, 0, 6, false, 2},
        {"a wagon sees nothing far", "Parc", 0, 12, 6, 0, 6, false, 0},
        {"a routed battalion gives contact close", "1er Ligne", UnitFlag::Routed, 12, 4, 0, 6, false, 2},
        {"uncrewed guns give contact close", "Batterie a pied", UnitFlag::Uncrewed, 12, 4, 0, 6, false, 2},
        {"at night only contact, adjacent", "1er Ligne", 0, 23, 2, 0, 6, false, 2},
        {"at night nothing two hexes away", "1er Ligne", 0, 23, 3, 0, 6, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stacks, woods and levels all outlast a case. Without this clearing, a level of 1 from
        // the first case would hide a wrong result in the later ones.
        Stack(5, 1).Clear();
        for (int y = 2; y < 12; ++y) {
            Stack(5, y).Clear();
            engine.SetTerrain(5, y, TerrainType::Clear);
        }
        engine.ClearSpotted();
        SetTime(c.hour, 0);
        Put(c.spotter, 5, 1, c.flags);
        Put("Foot Regiment", 5, c.enemyRow);
        Put("2e Ligne", 5, c.enemyRow + 1); // a friend is never spotted
        if (c.forestBetween)
            engine.SetTerrain(5, c.enemyRow - 1, TerrainType::Forest);
        // Has to follow ClearSpotted, which would wipe the earlier level again.
        engine._spotted[0][5][c.enemyRow] = c.earlier;
        // An arbitrary mark. The lines of sight inside SpotFrom set the blocking hex, so finding
        // (7, 7) afterwards shows that the caller's value has been put back.
        engine._blockingHex = HexPos(7, 7);

        engine.SpotFrom(5, 1, 0, c.range);

        EXPECT_EQ(Level(0, 5, c.enemyRow), c.level);
        EXPECT_EQ(Level(0, 5, c.enemyRow + 1), 0);
        EXPECT_EQ(engine._blockingHex, HexPos(7, 7));
        EXPECT_FALSE(engine._spottingPass);
    }
}

// The two sides are not treated alike. The side to move gets the abandoned guns of both sides when
// its spotters see them; the other side gets its own manned hexes and whatever its spotters see of
// the side to move.
TEST_F(SpottedTest, RecomputeSeesOwnHexesAndBothSidesSpotEachOther)
{
    Put("1er Ligne", 2, 2);
    Put("Batterie a pied", 0, 2, UnitFlag::Uncrewed);     // own abandoned guns, in sight
    Put("Batterie a cheval", 10, 10, UnitFlag::Uncrewed); // own abandoned guns, behind a wood
    Put("Foot Regiment", 2, 6);                           // enemy in the open
    Put("Fusiliers", 8, 2);                               // enemy behind a wood
    Put("Foot Battery", 5, 5, UnitFlag::Uncrewed);        // enemy's abandoned guns, in sight
    Surround(8, 2);
    Surround(10, 10);
    // A level with no cause on the map: nothing stands at (0, 0), so it must be gone after the
    // recompute.
    engine._spotted[0][0][0] = 2; // cleared first

    engine.RecomputeAll();

    // Side 0, to move: its own hexes, the enemy in the open and the guns in sight.
    EXPECT_EQ(Level(0, 2, 2), 1);
    // Own abandoned guns do not report themselves. This hex counts as seen because the battalion
    // at (2, 2) has it in sight, whereas the guns behind the wood stay at 0.
    EXPECT_EQ(Level(0, 0, 2), 1);
    EXPECT_EQ(Level(0, 10, 10), 0);
    EXPECT_EQ(Level(0, 2, 6), 1);
    EXPECT_EQ(Level(0, 8, 2), 0);
    EXPECT_EQ(Level(0, 5, 5), 1);
    EXPECT_EQ(Level(0, 0, 0), 0);
    // Side 1: its own hexes but the abandoned guns, and what its spotters see.
    EXPECT_EQ(Level(1, 2, 6), 1);
    EXPECT_EQ(Level(1, 8, 2), 1);
    // The regiment at (2, 6) is three hexes away in the open, yet the guns stay unseen for side 1:
    // the recompute does not look for abandoned guns of the side that is not moving.
    EXPECT_EQ(Level(1, 5, 5), 0);
    EXPECT_EQ(Level(1, 2, 2), 1);
    EXPECT_EQ(Level(1, 0, 2), 1);   // seen by the regiment
    EXPECT_EQ(Level(1, 10, 10), 0); // behind the wood
    EXPECT_FALSE(engine._spottingPass);
    EXPECT_EQ(engine._blockingHex, HexPos(-1, -1));
}

// A recompute weighs the hexes around each own hex as far as the visibility: both sides see
// each other at its edges, in every direction, and not past it.
TEST_F(SpottedTest, RecomputeReachesTheVisibilityInEveryDirection)
{
    // Both battalions are good spotters, so a pair inside the limit has level 1 in both maps and a
    // pair outside it 0 in both.
    struct Case {
        HexPos own, enemy;
        int distance;
        int level;
    };
    const Case cases[] = {
        {{1, 1}, {1, 10}, 9, 1}, {{1, 10}, {1, 1}, 9, 1},  {{1, 5}, {10, 5}, 9, 1},  {{10, 5}, {1, 5}, 9, 1},
        {{1, 1}, {10, 5}, 9, 1}, {{10, 10}, {1, 6}, 9, 1}, {{1, 0}, {1, 10}, 10, 0}, {{0, 5}, {10, 5}, 10, 0},
    };
    SetTime(6, 30);
    // At 6:30 the twilight value applies. With 9 the farthest visible hexes lie close to the edges
    // of the 12 by 12 map, so a search area that is one column or row short would show.
    engine._parameters._twilightVisibility = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.own.x << "," << c.own.y << " to " << c.enemy.x << "," << c.enemy.y);
        ClearAllStacks();
        Put("1er Ligne", c.own.x, c.own.y);
        Put("Foot Regiment", c.enemy.x, c.enemy.y);
        // Checks the hand-counted distance itself. From (1, 1) to (10, 5) nine columns also carry
        // the line four and a half rows, so the distance is 9 and not 13.
        ASSERT_EQ(HexDistance(c.own.x, c.own.y, c.enemy.x, c.enemy.y), c.distance);
        engine.RecomputeAll();
        EXPECT_EQ(Level(0, c.enemy.x, c.enemy.y), c.level);
        EXPECT_EQ(Level(1, c.own.x, c.own.y), c.level);
    }
}

// Each end is judged by its own spotter: a wagon three hexes from a battalion gets contact while
// the battalion sees it. At night adjacent battalions see each other fully here, whereas SpotFrom
// gives only contact at night.
TEST_F(SpottedTest, RecomputeWithWeakSpottersAndAtNight)
{
    struct Case {
        const char* what;
        const char* own; // at (5, 2), side 0 to move
        unsigned ownFlags;
        const char* enemy; // at (5, row)
        int row;
        int hour;
        int ownSees;
        int enemySees;
    };
    const Case cases[] = {
        {"a wagon and a battalion three apart", "Parc", 0, "Foot Regiment", 5, 12, 2, 1},
        {"a wagon and a battalion four apart", "Parc", 0, "Foot Regiment", 6, 12, 0, 1},
        {"a battalion and a wagon three apart", "1er Ligne", 0, "Supply Wagon", 5, 12, 1, 2},
        {"a battalion and a wagon four apart", "1er Ligne", 0, "Supply Wagon", 6, 12, 1, 0},
        {"two wagons close", "Parc", 0, "Supply Wagon", 4, 12, 2, 2},
        {"a routed battalion close", "1er Ligne", UnitFlag::Routed, "Foot Regiment", 4, 12, 2, 1},
        {"adjacent at night", "1er Ligne", 0, "Foot Regiment", 3, 23, 1, 1},
        {"two apart at night", "1er Ligne", 0, "Foot Regiment", 4, 23, 0, 0},
        {"dawn at twilight visibility", "1er Ligne", 0, "Foot Regiment", 10, 6, 1, 1},
        {"dawn beyond it", "1er Ligne", 0, "Foot Regiment", 11, 6, 0, 0},
    };
    // Puts the dawn limit between the last two cases: from row 2, row 10 is eight hexes away and
    // seen, and row 11 is nine away and not.
    engine._parameters._twilightVisibility = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int y = 0; y < 12; ++y)
            Stack(5, y).Clear();
        // The half hour matters for the dawn cases, since 6:30 falls in twilight. Noon and 23 stay
        // day and night with it.
        SetTime(c.hour, 30);
        Put(c.own, 5, 2, c.ownFlags);
        Put(c.enemy, 5, c.row);
        engine.RecomputeAll();
        EXPECT_EQ(Level(0, 5, c.row), c.ownSees);
        EXPECT_EQ(Level(1, 5, 2), c.enemySees);
    }
}

// Two separate rules mark a fixed unit: a good spotter of the enemy with a clear line up to nine
// hexes away, or any enemy up to four hexes away without a clear line. A wagon three hexes off
// therefore marks the unit when a wood hides it, but not when it stands in plain view. Visibility
// at noon reaches much farther, so the nine is a limit of its own.
TEST_F(SpottedTest, FixedUnitsNearTheEnemyAreMarkedForRelease)
{
    struct Case {
        const char* what;
        int enemyRow; // British battalion at (5, row); French fixed battalion at (5, 0)
        bool forestBetween;
        const char* enemy;
        bool marked;
    };
    const Case cases[] = {
        {"a spotter in sight nine hexes away", 9, false, "Foot Regiment", true},
        {"ten hexes away", 10, false, "Foot Regiment", false},
        {"out of sight four hexes away", 4, true, "Foot Regiment", true},
        {"out of sight five hexes away", 5, true, "Foot Regiment", false},
        {"a wagon out of sight, close", 3, true, "Supply Wagon", true},
        {"a wagon in sight, close", 3, false, "Supply Wagon", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int y = 0; y < 12; ++y) {
            Stack(5, y).Clear();
            engine.SetTerrain(5, y, TerrainType::Clear);
        }
        // The references point into nodes of the stack and are read after the recompute. They stay
        // good when the second unit joins because the stack is a linked list and its nodes do not
        // move.
        UnitState& fixed = Put("1er Ligne", 5, 0, UnitFlag::Fixed);
        UnitState& free = Put("2e Ligne", 5, 0);
        Put(c.enemy, 5, c.enemyRow);
        if (c.forestBetween)
            engine.SetTerrain(5, c.enemyRow - 1, TerrainType::Forest);
        engine.RecomputeAll();
        EXPECT_EQ((fixed.flags & UnitFlag::FixedUntilSpotted) != 0, c.marked);
        // The mark belongs to the unit and not to the hex: a unit that is not fixed must stay
        // unmarked beside one that is.
        EXPECT_EQ(free.flags & UnitFlag::FixedUntilSpotted, 0u);
    }
}

TEST_F(SpottedTest, ChangesAfterMovesAndSpotsAreListedOnce)
{
    Put("1er Ligne", 2, 2);
    Put("Foot Regiment", 2, 6);
    Put("Fusiliers", 8, 8);
    Surround(9, 9);

    XCList<HexPos> first;
    engine.RecomputeAndListChanges(first);
    // The first recompute starts from empty maps, so each hex with a level in either map is a
    // change. (8, 8) appears at the latest because it is side 1's own.
    EXPECT_EQ(Listed(first), (std::vector<HexPos>{{2, 2}, {2, 6}, {8, 8}}));

    // The regiment moves behind the wood; the fusiliers come out of it.
    int positions[] = {1};
    engine.TransferUnits(2, 6, 9, 9, positions, 1);
    positions[0] = 1;
    engine.TransferUnits(8, 8, 4, 4, positions, 1);
    engine.SpotHex(4, 4);
    EXPECT_EQ(Level(0, 4, 4), 1);
    // SpotHex updates what the enemy of the unit sees, not the unit's own side. That gap lasts
    // until the next recompute fills in the own hexes.
    EXPECT_EQ(Level(1, 4, 4), 0); // own hexes wait for the recompute

    XCList<HexPos> second;
    engine.RecomputeAndListChanges(second);
    // The vacated hexes (2, 6) and (8, 8) change as well as the new ones. (4, 4) was raised by
    // SpotHex and again by the recompute but appears once. (2, 2) is absent because the fusiliers
    // at (4, 4) now see it in place of the regiment, so its level stays 1.
    EXPECT_EQ(Listed(second), (std::vector<HexPos>{{2, 6}, {4, 4}, {8, 8}, {9, 9}}));
    EXPECT_EQ(Level(0, 9, 9), 0);
    EXPECT_EQ(Level(1, 4, 4), 1);

    engine.SpotHex(4, 4); // seen already: not listed again
    XCList<HexPos> third;
    engine.RecomputeAndListChanges(third);
    // Nothing has moved since the last list, so an entry here would mean that changes already
    // reported had been kept.
    EXPECT_TRUE(Listed(third).empty());
}

TEST_F(SpottedTest, SpotHexRaisesOnlyUnseenHexes)
{
    Put("1er Ligne", 2, 2);
    Put("Foot Regiment", 2, 5);
    Put("Fusiliers", 9, 9);
    Surround(9, 9);

    // The battalion three hexes away would see this hex fully, so the 2 that remains shows that
    // SpotHex acts on level 0 alone.
    engine._spotted[0][2][5] = 2;
    engine.SpotHex(2, 5);
    EXPECT_EQ(Level(0, 2, 5), 2); // contact is never changed
    engine.SpotHex(9, 9);
    EXPECT_EQ(Level(0, 9, 9), 0); // nobody sees it
    engine.SpotHex(2, 2);
    EXPECT_EQ(Level(1, 2, 2), 1); // the regiment sees the French
    engine.SpotHex(5, 5);         // an empty hex
    EXPECT_EQ(Level(0, 5, 5) + Level(1, 5, 5), 0);

    // The French stand here themselves, and an own hex counts as spotted. (9, 9) turns true only
    // when its level in side 0's map is set.
    EXPECT_TRUE(engine.IsHexSpotted(2, 2, -1));
    EXPECT_FALSE(engine.IsHexSpotted(9, 9, -1));
    engine._spotted[0][9][9] = 1;
    EXPECT_TRUE(engine.IsHexSpotted(9, 9, -1));
    EXPECT_TRUE(engine.CanSideSee(2, 5, 0));
    EXPECT_FALSE(engine.CanSideSee(9, 9, 0));
    // The two battalions stand exactly three hexes apart, so range 3 just reaches and range 2 does
    // not.
    EXPECT_TRUE(engine.UnitOfSideInSight(2, 5, 1, 3));
    EXPECT_FALSE(engine.UnitOfSideInSight(2, 5, 1, 2));
    EXPECT_EQ(engine._blockingHex, HexPos(-1, -1));
}

// Returns 0 when no enemy combat unit is in sight within the range. The search may not stop at the
// nearest unit on the map: with a wood at (5, 2) the fusiliers three hexes away drop out and the
// regiment at (7, 4), five hexes away, gives the answer.
TEST_F(SpottedTest, NearestVisibleDistanceCountsCombatUnitsInSight)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, HexPos>> enemies;
        std::vector<HexPos> forests;
        int range;
        int distance;
    };
    const Case cases[] = {
        {"none", {}, {}, 7, 0},
        {"the nearest of two", {{"Foot Regiment", {5, 8}}, {"Fusiliers", {5, 3}}}, {}, 7, 3},
        {"the nearer one out of sight", {{"Foot Regiment", {7, 4}}, {"Fusiliers", {5, 3}}}, {{5, 2}}, 7, 5},
        {"beyond the range", {{"Foot Regiment", {5, 8}}}, {}, 5, 0},
        {"a wagon is no combat unit", {{"Supply Wagon", {6, 1}}, {"Foot Regiment", {5, 6}}}, {}, 7, 6},
        {"none in sight", {{"Foot Regiment", {5, 4}}}, {{5, 3}}, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearAllStacks();
        // Clearing column 5 is enough because the woods in the cases stand nowhere else.
        for (int y = 0; y < 12; ++y)
            engine.SetTerrain(5, y, TerrainType::Clear);
        for (const auto& [name, hex] : c.enemies)
            Put(name, hex.x, hex.y);
        for (const HexPos& hex : c.forests)
            engine.SetTerrain(hex.x, hex.y, TerrainType::Forest);
        EXPECT_EQ(engine.NearestVisibleDistance(5, 0, 1, c.range), c.distance);
        EXPECT_EQ(engine._blockingHex, HexPos(-1, -1));
    }
}

// The last argument asks for weak spotters (wagons, routed men) instead of good ones, and a mixed
// stack such as (9, 9) answers true to both. A leader alone is a good spotter. Uncrewed guns are
// neither, so a recompute gets nothing from them, although SpotFrom gives contact from such a hex.
TEST_F(SpottedTest, SpottersAndNeighbours)
{
    Put("Parc", 1, 1);
    Put("1er Ligne", 3, 3, UnitFlag::Routed);
    Put("Col. Premier", 5, 5);
    Put("Batterie a pied", 7, 7, UnitFlag::Uncrewed);
    Put("Parc", 9, 9);
    Put("2e Ligne", 9, 9);
    const struct {
        HexPos hex;
        bool spotter;
        bool weak;
    } cases[] = {{{1, 1}, false, true},  {{3, 3}, false, true}, {{5, 5}, true, false},
                 {{7, 7}, false, false}, {{9, 9}, true, true},  {{0, 0}, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine.HexHasSpotter(c.hex.x, c.hex.y, false), c.spotter) << c.hex.x << "," << c.hex.y;
        EXPECT_EQ(engine.HexHasSpotter(c.hex.x, c.hex.y, true), c.weak) << c.hex.x << "," << c.hex.y;
    }
    // The neighbour at (3, 3) is routed and still counts: the question is who holds the hex, not
    // how well it spots.
    EXPECT_TRUE(engine.NeighbourOfSide(3, 4, 0));
    EXPECT_FALSE(engine.NeighbourOfSide(3, 4, 1));
}

// The recompute as it reads, pair by pair with a line of sight each, for comparison with the
// engine's, which leaves out the lines whose answer could change nothing.
void PlainRecompute(SpottedEngine& e)
{
    // a is the side to move and b the other. Lines are drawn only from a's hexes, and each line
    // settles both directions: what a sees of the far hex and what b sees of the near one.
    const int a = e._side;
    const int b = 1 - a;
    e.ClearSpotted();
    // Makes units block whether or not they are shown. What is shown must not steer the lines
    // while the maps are being worked out.
    e._spottingPass = true;
    // Only ever sets the mark, and only on units that are fixed. Nothing in this recompute takes
    // it off again, so a comparison has to clear it between runs.
    const auto markFixed = [&](int x, int y) {
        for (auto* node = e._hexUnits[x][y].First(); node; node = node->_next)
            if (node->_item.flags & UnitFlag::Fixed)
                node->_item.flags |= UnitFlag::FixedUntilSpotted;
    };
    for (int x = 0; x < e.Width(); ++x)
        for (int y = 0; y < e.Height(); ++y) {
            if (e.SideOfHex(x, y) == b && !e.OnlyUncrewedGuns(x, y))
                e._spotted[b][x][y] = 1;
            if (e.SideOfHex(x, y) != a)
                continue;
            const bool spot = e.HexHasSpotter(x, y, false);
            const bool weak = e.HexHasSpotter(x, y, true);
            if (!e.OnlyUncrewedGuns(x, y))
                e._spotted[a][x][y] = 1;
            // The floor of 9 keeps near enemies in the scan when visibility is lower. At night the
            // limit is 1, but an enemy four hexes away, whose line is refused for range, still has
            // to count as out of sight and mark fixed units.
            const int v = std::max(9, e.CurrentVisibility());
            for (int hx = 0; hx < e.Width(); ++hx)
                for (int hy = 0; hy < e.Height(); ++hy) {
                    const int d = HexDistance(x, y, hx, hy);
                    const int side = e.SideOfHex(hx, hy);
                    // Watched hexes are those of the enemy and own hexes that hold nothing but
                    // uncrewed guns. Other own hexes are seen already and need no line.
                    if (d > v || !(side == b || (side == a && e.OnlyUncrewedGuns(hx, hy))))
                        continue;
                    if (e.LineOfSight(x, y, hx, hy, false)) {
                        // A good spotter sets 1 over anything found before, while contact is
                        // written only over 0. The result therefore does not depend on the order
                        // in which the hexes come up.
                        if (e.HexHasSpotter(hx, hy, false)) {
                            e._spotted[b][x][y] = 1;
                            if (side == b && d <= 9)
                                markFixed(x, y);
                        } else if (e.HexHasSpotter(hx, hy, true) && d <= 3 && e._spotted[b][x][y] == 0) {
                            e._spotted[b][x][y] = 2;
                        }
                        if (spot)
                            e._spotted[a][hx][hy] = 1;
                        else if (weak && d <= 3 && e._spotted[a][hx][hy] == 0)
                            e._spotted[a][hx][hy] = 2;
                    } else if (side == b && d <= 4) {
                        // Reached when the line fails for any reason, range included, and without
                        // asking whether the enemy could spot.
                        markFixed(x, y);
                    }
                }
        }
    e._spottingPass = false;
}

// Compares the engine's recompute with the plain one on ten random maps of 16 by 16. Equal levels
// and equal marks show that the lines the engine skips had no effect.
TEST_F(SpottedTest, RecomputeLeavesOutOnlyLinesThatChangeNothing)
{
    const char* const names[] = {"1er Ligne",     "Parc",         "Batterie a pied", "Col. Premier", "Voltigeurs",
                                 "Foot Regiment", "Supply Wagon", "Foot Battery",    "Fusiliers",    "Col. Test"};
    const unsigned flags[] = {0, 0, UnitFlag::Routed, UnitFlag::Uncrewed, UnitFlag::Fixed, UnitFlag::Skirmishers};
    std::mt19937 draw(20260515);
    int contacts = 0;
    int marks = 0;
    for (int battle = 0; battle < 10; ++battle) {
        SCOPED_TRACE(battle);
        Build(16, 16);
        engine.SetContourInterval(10);
        // Woods and a bumpy plain, or rolling hills where only the ground blocks, as on
        // maps whose parameters give no heights.
        const bool hills = battle >= 6;
        // Battles 0 to 5 have woods and men that block. From battle 6 on both heights are 0, so
        // only the ground can stop a line, although forest hexes are still drawn.
        engine._parameters._terrainHeight[static_cast<int>(TerrainType::Forest)] = hills ? 0 : 10;
        engine._parameters._manHeight = hills ? 0 : 2;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                engine.SetTerrain(x, y, draw() % 5 == 0 ? TerrainType::Forest : TerrainType::Clear);
                // The waves run between levels 1 and 7 and change slowly from hex to hex, giving
                // long slopes and crests; at x = 0 the sine is 0 and the level is 4. The draw
                // below adds at most one more level.
                const int level = hills ? static_cast<int>(4 + 3 * std::sin(x / 3.0) * std::cos(y / 4.0)) : 0;
                engine.SetElevation(x, y, level + static_cast<int>(draw() % (hills ? 2 : 3)));
            }
        for (int n = 0; n < 40; ++n)
            Put(names[draw() % std::size(names)], static_cast<int>(draw() % 16), static_cast<int>(draw() % 16),
                flags[draw() % std::size(flags)]);
        // Battles 0, 3, 6 and 9 run at dawn with visibility 6, the others by day. The side to move
        // alternates as well, so neither side is tested in one role only.
        SetTime(battle % 3 == 0 ? 6 : 12, 30);
        engine._parameters._twilightVisibility = 6;
        engine._side = battle % 2;

        // Collects the flags in map order and stack order. The two lists can be compared because a
        // recompute moves no units.
        const auto allFlags = [&] {
            std::vector<unsigned> all;
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    for (auto* node = Stack(x, y).First(); node; node = node->_next)
                        all.push_back(node->_item.flags);
            return all;
        };
        PlainRecompute(engine);
        const auto expected = engine._spotted;
        const std::vector<unsigned> marked = allFlags();
        // Takes off the marks of the plain run. As marks are only added, leaving them on would let
        // the engine's run pass even if it marked nothing.
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                for (auto* node = Stack(x, y).First(); node; node = node->_next)
                    node->_item.flags &= ~UnitFlag::FixedUntilSpotted;

        engine.RecomputeAll();
        for (int side = 0; side < 2; ++side)
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    ASSERT_EQ(engine._spotted[side][x][y], expected[side][x][y]) << side << " " << x << "," << y;
        EXPECT_EQ(allFlags(), marked);
        for (int side = 0; side < 2; ++side)
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    contacts += expected[side][x][y] == Spotted::Contact;
        for (unsigned f : marked)
            marks += (f & UnitFlag::FixedUntilSpotted) != 0;
    }
    // The battles hold every kind of result.
    EXPECT_GT(contacts, 0);
    EXPECT_GT(marks, 0);
}

// A generated battle with some of its units routed (weak spotters), abandoned (uncrewed
// guns) or fixed, and enemies brought beside some stacks of side 0 (their armies start apart),
// so that a recompute gives contacts and marks too.
std::unique_ptr<SpottedEngine> GeneratedBattle(const TempHome& home, int side)
{
    std::string report;
    if (!MakeLargeBattle(home.Path().string(), SquareLargeBattle(side), report)) {
        ADD_FAILURE() << report;
        return nullptr;
    }
    std::ifstream in(home / "Scenarios/large.scn", std::ios::binary);
    auto engine = std::make_unique<SpottedEngine>();
    if (!engine->Read(in, true, "Scenarios/large.scn")) {
        ADD_FAILURE() << engine->ReadError().Text();
        return nullptr;
    }
    int n = 0;
    UnitState enemy;
    std::vector<HexPos> own;
    for (int x = 0; x < engine->Width(); ++x)
        for (int y = 0; y < engine->Height(); ++y)
            for (auto* node = engine->_hexUnits[x][y].First(); node; node = node->_next, ++n) {
                // The first test that fits wins: unit 55 divides by both 11 and 5 and is routed,
                // not fixed, and unit 65 becomes uncrewed through 13. The count runs over both
                // sides in map order.
                node->_item.flags |= n % 11 == 0   ? UnitFlag::Routed
                                     : n % 13 == 0 ? UnitFlag::Uncrewed
                                     : n % 5 == 0  ? UnitFlag::Fixed
                                                   : 0u;
                // Copies the first unit of side 1 met in the sweep, after its flags have been
                // changed, so all its copies placed later carry the same state.
                if (engine->SideOfHex(x, y) == 1 && !enemy.item)
                    enemy = node->_item;
                if (engine->SideOfHex(x, y) == 0 && node == engine->_hexUnits[x][y].First() && n % 3 == 0)
                    own.emplace_back(x, y);
            }
    // Done after the sweep, so the units placed here are neither counted nor given flags by it.
    for (const HexPos& hex : own) {
        HexPos free;
        // Stops at the first empty neighbour on the map. If all of them are taken, free keeps its
        // negative column and no enemy is placed beside this stack.
        for (Direction d = Direction::Up; d.IsHexside() && free.x < 0; d = d.Next()) {
            HexPos next;
            if (engine->Neighbour(d, hex.x, hex.y, next) && !engine->_hexUnits[next.x][next.y].First())
                free = next;
        }
        if (free.x >= 0)
            engine->PlaceUnit(enemy, free.x, free.y, false);
    }
    return engine;
}

// Both maps and every unit's flags after a recompute, with the fixed units unmarked again.
struct Recomputed {
    std::array<std::vector<std::int32_t>, 2> spotted;
    std::vector<unsigned> flags;
    bool operator==(const Recomputed&) const = default;
};

// Runs one recompute and copies its outcome. Each unit's flags are stored before the mark is taken
// off, so the result keeps the marks while the engine is ready for the next run from the same
// start.
template <typename Recompute> Recomputed RecomputeWith(SpottedEngine& engine, Recompute recompute)
{
    recompute();
    Recomputed result;
    for (int side = 0; side < 2; ++side)
        result.spotted[side].assign(engine._spotted[side].Cells().begin(), engine._spotted[side].Cells().end());
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            for (auto* node = engine._hexUnits[x][y].First(); node; node = node->_next) {
                result.flags.push_back(node->_item.flags);
                node->_item.flags &= ~UnitFlag::FixedUntilSpotted;
            }
    return result;
}

int CountLevel(const Recomputed& result, int level)
{
    int count = 0;
    for (const std::vector<std::int32_t>& map : result.spotted)
        count += static_cast<int>(std::count(map.begin(), map.end(), level));
    return count;
}

int CountMarked(const Recomputed& result)
{
    return static_cast<int>(std::count_if(result.flags.begin(), result.flags.end(),
                                          [](unsigned f) { return (f & UnitFlag::FixedUntilSpotted) != 0; }));
}

// By day (180 hexes), at dawn, at night and in the rain (5 hexes: the second weather), for
// either side to move. By day the long lines that the horizons near their ends settle are
// also checked against the recompute that walks every line.
TEST(SpottedGeneratedBattle, TheRecomputeAnswersAsTheScanOfEveryWatchedHex)
{
    // The small map is checked three ways at every hour. On the large one the pair by pair
    // recompute walks far too many lines to repeat each time, so it runs only where longLines asks
    // for it.
    struct Case {
        int side;   // of the square map
        bool plain; // also against the recompute pair by pair, at every time
    };
    struct Time {
        int hour, minute;
        int weather;
        bool longLines; // also against the recompute pair by pair
    };
    // The sizes test different limits. Across 100 hexes the greatest distance is about 149, inside
    // the 180 of full day, while across 250 hexes the visibility does cut lines off.
    const Case cases[] = {{100, true}, {250, false}};
    const Time times[] = {{8, 0, 1, true}, {5, 20, 1, false}, {23, 0, 1, false}, {15, 0, 2, false}};
    int contacts = 0;
    int marks = 0;
    for (const Case& c : cases) {
        TempHome home;
        const std::unique_ptr<SpottedEngine> engine = GeneratedBattle(home, c.side);
        ASSERT_TRUE(engine);
        for (const Time& t : times)
            for (int side = 0; side < 2; ++side) {
                SCOPED_TRACE(::testing::Message() << c.side << " hexes, " << t.hour << ":" << t.minute << ", weather "
                                                  << t.weather << ", side " << side);
                static_cast<Date&>(*engine) = Date(1809, 7, 1, t.hour, t.minute);
                engine->SetWeather(t.weather);
                engine->_side = side;
                // The three recomputes may follow one another on one engine because RecomputeWith
                // removes the marks each time and a recompute clears the maps before it starts.
                const Recomputed near = RecomputeWith(*engine, [&] { engine->RecomputeAll(); });
                const Recomputed every = RecomputeWith(*engine, [&] { engine->RecomputeAllOverEveryWatchedHex(); });
                ASSERT_TRUE(near == every);
                if (c.plain || t.longLines) {
                    ASSERT_TRUE(near == RecomputeWith(*engine, [&] { PlainRecompute(*engine); }));
                }
                contacts += CountLevel(near, Spotted::Contact);
                marks += CountMarked(near);
                // Asked for every time and side, unlike the two totals at the end, since contacts
                // and marks need not appear in each combination.
                EXPECT_GT(CountLevel(near, Spotted::Seen), 0);
            }
    }
    // The battles hold every kind of result.
    EXPECT_GT(contacts, 0);
    EXPECT_GT(marks, 0);
}

TEST(SpottedBundledBattle, LoadSizesTheMapsAndTheFirstRecomputeSeesOwnUnits)
{
    SpottedEngine engine;
    ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine));
    // Reading the battle has to size these helper maps too: the listing of changes indexes them by
    // the same hexes as the map.
    EXPECT_EQ(engine._changed.Width(), engine.Width());
    EXPECT_EQ(engine._changed.Height(), engine.Height());
    EXPECT_EQ(engine._previous[1].Height(), engine.Height());

    XCList<HexPos> changed;
    engine.RecomputeAndListChanges(changed);
    int own = 0;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            if (engine.SideOfHex(x, y) == engine._side && !engine.OnlyUncrewedGuns(x, y)) {
                ++own;
                EXPECT_EQ(engine._spotted[engine._side][x][y], 1);
            }
    EXPECT_GT(own, 0);
    // Each counted hex rises from 0 to 1 and so must be listed. The list may be longer, because
    // the other side's hexes and the spotted ones change as well.
    EXPECT_GE(changed.Count(), own);
}

} // namespace
