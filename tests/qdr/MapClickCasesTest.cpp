// Right clicks of the movement phase on an enemy hex through the whole window against the
// real engine, on a small battle made in an empty corner of the bundled map: a click the
// engine allows as a move is a move and no melee (an overrun, a charge's overrun), a push
// of enemy skirmishers moves them away and the pushers in, and a move into the enemy's
// front draws its opportunity fire with the engine's own result.
#include "BattlePlayer.h"
#include "Control.h"
#include "FixedWeek.h"
#include "GameMath.h"
#include "HexGeometry.h"
#include "MessageBox.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "ScriptedMessageSink.h"
#include "WindowTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using UnitTest = std::function<bool(const UnitState&)>;

// Three hexes in a row: the player's at from, the enemy's at to, and beyond, all open and
// empty, with nobody within reach of them.
struct Ground {
    HexPos from, to, beyond;
    // The direction that leads from the first hex to the second and on to the third. The mover is
    // placed facing this way and the enemy facing its opposite, so the two look at each other.
    Direction toward;
};

// Holds a window over the real engine, set to the movement phase of side 0, with helpers that
// build a small battle: FindGround picks the hexes, Bring moves units there from elsewhere on the
// map, and SelectAndRightClick makes the click under test. Holds and MeleeStatusShown then tell a
// move from a melee.
class MapClickCases : public ::testing::Test {
protected:
    MapClickCases()
    {
        InstallMessageSink(boxes);
        window = MakePlayWindow();
        ForgetHeldKeys(*window);
        window->activateWindow();
        // Activation happens asynchronously, so the fixture waits for it before a test sends keys.
        // EXPECT is used because a constructor cannot use ASSERT.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Engine()._numbersOnly = false;
        Engine()._rules |= OptionalRule::ManualDefensiveFire;
        Engine()._side = 0;
        Engine()._phase = MovementPhase;
        FixWeekOfYear();
        // A fixed seed makes the dice the same on every run; a test that needs particular dice
        // seeds again itself.
        SeedRandom(1813, false);
    }
    ~MapClickCases() override
    {
        // The window is destroyed first, while the clock source and the message sink are still
        // installed, so anything it does on closing still meets them.
        window.reset();
        GameClock::SetSource({});
        InstallMessageSink(nullptr);
    }

    Control& Engine() { return window->Engine(); }

    // True for a clear hex on the map that holds no units and has none of either side within 4
    // hexes. The map test comes first so that the terrain is not read for a position off the map.
    bool Quiet(const HexPos& hex)
    {
        if (!Engine().IsOnMap(hex.x, hex.y) || Engine().Terrain(hex.x, hex.y) != TerrainType::Clear ||
            Engine().IsDisorderTerrain(hex.x, hex.y, true)) {
            return false;
        }
        // The 9 by 9 square takes in every hex within 4, and the distance test drops its far
        // corners. The hex itself counts too, at distance 0.
        for (int x = hex.x - 4; x <= hex.x + 4; ++x) {
            for (int y = hex.y - 4; y <= hex.y + 4; ++y) {
                if (Engine().IsOnMap(x, y) && HexDistance(x, y, hex.x, hex.y) <= 4 &&
                    Engine().HexUnits(x, y).Count() > 0) {
                    return false;
                }
            }
        }
        return true;
    }

    // No hexside feature but a road or path lies between the neighbours, on either side.
    bool Unfenced(const HexPos& from, Direction d, const HexPos& to)
    {
        for (int k = 0; k < HexsideLayerCount; ++k) {
            const HexsideLayer layer = LayerOf(k);
            if (IsRoadLayer(layer))
                continue;
            // The shared edge has two names: d as seen from the first hex and its opposite as seen
            // from the second. Both are asked, so a feature recorded on just one side is found.
            if (Engine().Hexsides(from.x, from.y, layer).Contains(d) ||
                Engine().Hexsides(to.x, to.y, layer).Contains(d.Opposite())) {
                return false;
            }
        }
        return true;
    }

    // Takes the first fit by column, then row, then direction, so an unchanged map gives the same
    // ground each time. It keeps two hexes from the map edge.
    Ground FindGround()
    {
        for (int x = 2; x < Engine().Width() - 2; ++x) {
            for (int y = 2; y < Engine().Height() - 2; ++y) {
                for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                    Ground g{{x, y}, {}, {}, d};
                    // The order of the conditions matters: each Neighbour call fills in the hex
                    // that the following Quiet call reads.
                    if (Quiet(g.from) && Engine().Neighbour(d, x, y, g.to) && Quiet(g.to) &&
                        Engine().Neighbour(d, g.to.x, g.to.y, g.beyond) && Quiet(g.beyond) &&
                        Unfenced(g.from, d, g.to)) {
                        return g;
                    }
                }
            }
        }
        // A function that returns a value cannot use ASSERT, so the failure is recorded and the
        // caller goes on with an empty Ground.
        ADD_FAILURE() << "no open ground on the map";
        return {};
    }

    // The first unit of the side that passes the test leaves its hex for hex, facing there.
    UnitState Bring(int side, const UnitTest& test, const HexPos& hex, Direction facing)
    {
        for (int x = 0; x < Engine().Width(); ++x) {
            for (int y = 0; y < Engine().Height(); ++y) {
                // Counts from 1 at the top of the stack, the numbering RemoveUnits expects; it is
                // raised before the test so that skipped units count as well.
                int position = 0;
                for (const auto* node = Engine().HexUnits(x, y).First(); node; node = node->_next) {
                    ++position;
                    if (Engine().SideOfHex(x, y) != side || !test(node->_item) || HexPos(x, y) == hex) {
                        continue;
                    }
                    // The copy is taken before the removal drops the node, and the new facing is
                    // set on it before it is placed. The caller gets the same copy back and uses
                    // it to recognise the unit later.
                    UnitState unit = node->_item;
                    unit.facing = facing;
                    const int positions[] = {position};
                    Engine().RemoveUnits(x, y, positions, 1);
                    Engine().PlaceUnit(unit, hex.x, hex.y, false);
                    window->View().RedrawAll();
                    return unit;
                }
            }
        }
        ADD_FAILURE() << "no such unit of side " << side;
        return {};
    }

    bool Holds(const HexPos& hex, const UnitState& unit)
    {
        for (const auto* node = Engine().HexUnits(hex.x, hex.y).First(); node; node = node->_next) {
            // Only the item is compared, so a unit is still recognised after its strength, facing
            // or flags have changed.
            if (node->_item.item == unit.item) {
                return true;
            }
        }
        return false;
    }

    // The next case finds the ground empty again.
    void Clear(const HexPos& hex)
    {
        // All positions go in one call, {1, 2, 3} for a stack of three, because removing units
        // singly would renumber those that remain.
        std::vector<int> positions;
        for (int p = 1; p <= Engine().HexUnits(hex.x, hex.y).Count(); ++p) {
            positions.push_back(p);
        }
        Engine().RemoveUnits(hex.x, hex.y, positions.data(), static_cast<int>(positions.size()));
    }

    bool MeleeStatusShown() const
    {
        // Looks through every box since the fixture was made, not just the last one, so a melee
        // box from an earlier case in the same test would count too.
        for (const ShownBox& box : boxes->Shown()) {
            if (box.caption == "Melee Status") {
                return true;
            }
        }
        return false;
    }

    void SelectAndRightClick(const HexPos& from, const HexPos& to)
    {
        // A failed ASSERT leaves this helper only: the click is skipped, but the calling test
        // carries on to its own checks.
        ASSERT_TRUE(SelectEveryUnit(*window, from));
        ClickHex(*window, to, Qt::RightButton);
    }

    // The fire reports of opportunity fire are accepted.
    ModalAnswerer answers;
    std::shared_ptr<ScriptedMessageSink> boxes = std::make_shared<ScriptedMessageSink>(1);
    GameHomeGuard home;
    std::unique_ptr<PlayWindow> window;
};

const UnitTest LineInfantry = [](const UnitState& u) {
    return Record::IsInfantry(u) && !Record::IsSkirmisher(u) && !Record::IsRouted(u) && u.strength >= 300;
};
// A unit that has already spent movement is passed over, so the one chosen has its full allowance
// for the charge.
const UnitTest MountedCavalry = [](const UnitState& u) {
    return Record::IsMountedCavalry(u) && Record::IsInGoodOrder(u) && u.movementUsed == 0;
};

TEST_F(MapClickCases, AClickTheEngineAllowsAsAMoveIsAMoveAndNoMelee)
{
    const struct {
        const char* name;
        UnitTest mover;
        UnitTest enemy;
        bool charge;
    } cases[] = {
        {"infantry overruns a lone leader", LineInfantry, [](const UnitState& u) { return Record::IsLeader(u); },
         false},
        {"charging cavalry overruns a gun", MountedCavalry, [](const UnitState& u) { return Record::IsGun(u); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ground g = FindGround();
        const UnitState mover = Bring(0, c.mover, g.from, g.toward);
        Bring(1, c.enemy, g.to, g.toward.Opposite());
        // The charge is ordered by its key while the unit stands selected, and the flag is then
        // read back from the engine, since the overrun of the gun depends on it.
        if (c.charge) {
            ASSERT_TRUE(SelectEveryUnit(*window, g.from));
            PressKey(*window, Qt::Key_B, Qt::ControlModifier);
            ASSERT_TRUE(Record::IsCharging(Engine().HexUnits(g.from.x, g.from.y).First()->_item))
                << window->Status().toStdString();
        }
        // This guards the meaning of the case: the target must count as a melee target, or a plain
        // move there would prove nothing about the choice between move and melee.
        ASSERT_TRUE(window->IsMeleeTarget(g.from.x, g.from.y, g.to.x, g.to.y)) << "the click asks the melee layer";
        SelectAndRightClick(g.from, g.to);
        EXPECT_TRUE(Holds(g.to, mover)) << window->Status().toStdString();
        EXPECT_FALSE(Holds(g.from, mover));
        EXPECT_EQ(Engine().SideOfHex(g.to.x, g.to.y), 0) << "the enemy no longer holds the hex";
        EXPECT_FALSE(MeleeStatusShown());
        EXPECT_EQ(Engine()._melee.defendingHex, HexPos(-1, -1));
        EXPECT_EQ(window->View().CurrentHex(), g.to) << "the moved stack is the current hex";
        Clear(g.to);
    }
}

TEST_F(MapClickCases, PushedSkirmishersGiveWayAndThePushersMoveIn)
{
    Engine()._rules |= OptionalRule::PushSkirmishers;
    const Ground g = FindGround();
    const UnitState pusher = Bring(0, LineInfantry, g.from, g.toward);
    UnitState skirmisher = Bring(1, LineInfantry, g.to, g.toward.Opposite());
    // A small detachment in skirmish order.
    UnitState& placed = Engine()._hexUnits[g.to.x][g.to.y].First()->_item;
    placed.flags |= UnitFlag::Skirmishers;
    placed.strength = Engine()._parameters._maxStacking / 16;
    skirmisher = placed;
    std::vector<int> all{1};
    int count = 1;
    // Asks the engine first whether the push is allowed, so that a later failure points to the
    // window's handling of the click and not to the setup.
    ASSERT_TRUE(Engine().CanPushBackMove(g.from.x, g.from.y, g.to.x, g.to.y, all.data(), count));

    SelectAndRightClick(g.from, g.to);
    EXPECT_TRUE(Holds(g.to, pusher)) << window->Status().toStdString();
    EXPECT_FALSE(Holds(g.to, skirmisher));
    bool gaveWay = false;
    // The test does not fix which way the skirmishers go, so any of the neighbouring hexes will
    // do. Neighbour is asked first because it fills in n.
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        gaveWay = gaveWay || (Engine().Neighbour(d, g.to.x, g.to.y, n) && Holds(n, skirmisher));
    }
    EXPECT_TRUE(gaveWay) << "the skirmishers stand beside the hex they left";
    EXPECT_FALSE(MeleeStatusShown());
    EXPECT_EQ(Engine().HexUnits(g.to.x, g.to.y).First()->_item.flags2 & UnitFlag2::Moving, 0u)
        << "the pushers' moving mark is gone";
}

TEST_F(MapClickCases, AMoveIntoTheEnemysFrontDrawsItsOpportunityFire)
{
    // Opportunity fire belongs to turn-based play.
    Engine()._rules &= ~OptionalRule::ManualDefensiveFire;
    const Ground g = FindGround();
    // The player's stack one hex short of the enemy's front, which looks at it.
    HexPos start;
    // The mover starts behind the first hex and steps into it, which puts it next to the enemy.
    // The starting hex holds no units, since Quiet found none within 4 hexes of its neighbour.
    ASSERT_TRUE(Engine().Neighbour(g.toward.Opposite(), g.from.x, g.from.y, start));
    Bring(0, LineInfantry, start, g.toward);
    const UnitState enemy = Bring(1, LineInfantry, g.to, g.toward.Opposite());

    // The engine's own move and opportunity fire on a copy, with the first dice that draw it.
    std::stringstream saved;
    ASSERT_TRUE(Engine().WriteBattle(saved));
    int seed = 0;
    int strengthAfter = 0;
    // Zero means that no seed has been found, so the seeds run from 1. Each try reads the saved
    // battle into a fresh engine, and the first one that draws fire ends the loop.
    for (int tried = 1; tried <= 200 && seed == 0; ++tried) {
        std::stringstream battle(saved.str());
        Control copy;
        ASSERT_TRUE(copy.ReadBattle(battle, false)) << copy.ReadError().Text();
        copy.SetRules(Engine()._rules);
        // Seeding directly before the move matters: the real click is seeded at the same point, so
        // both runs meet the same dice in the same order.
        SeedRandom(tried, false);
        int positions[] = {1};
        int count = 1;
        XCString refusal;
        XCString report;
        // An empty text means that the engine accepted the move.
        ASSERT_STREQ(copy.TryMove(refusal, start.x, start.y, g.from.x, g.from.y, positions, count, report).Text(), "");
        if (!copy.CheckTripFire(g.from.x, g.from.y)) {
            continue;
        }
        EXPECT_EQ(copy.TripFire::_firer, g.to);
        XCString text;
        XCString detail;
        copy.ExecuteTripFire(text, detail);
        // The strength left to the mover after the fire is the figure the window's own run must
        // reproduce.
        strengthAfter = copy.HexUnits(g.from.x, g.from.y).First()->_item.strength;
        seed = tried;
    }
    ASSERT_NE(seed, 0) << "the move never draws the enemy's fire";
    SeedRandom(seed, false);

    SelectAndRightClick(start, g.from);
    ASSERT_EQ(Engine().HexUnits(g.from.x, g.from.y).Count(), 1) << window->Status().toStdString();
    // Equality holds only if the window's run comes to the same fire result as the engine's did on
    // the copy; an extra or missing roll on the way could change the loss.
    EXPECT_EQ(Engine().HexUnits(g.from.x, g.from.y).First()->_item.strength, strengthAfter);
    EXPECT_TRUE(Record::HasFlags(Engine().HexUnits(g.to.x, g.to.y).First()->_item,
                                 UnitFlag::Fired | UnitFlag::OpportunityFired))
        << "the enemy has fired";
    EXPECT_FALSE(Engine().HasTripFire()) << "the fire was played out";
    EXPECT_TRUE(Holds(g.to, enemy));
}

} // namespace
