// The highlight modes as one table: each mode's marks for units in given states, with and
// without fog of war on their side, and the requests that choose the modes.
#include "UnitViewSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks which mark a unit view gives a unit under each highlight mode, and how requests start,
// replace and end a mode. The constructor empties the map and looks up an infantry unit, a supply
// item and a commanding leader, which the tests check for null and then place in the state they
// need. HighlightTest answers 0 for no mark and 1 or 2 for the two colours. The table test goes
// through Test, which resets the mode for each check, while the organisation, command and fire
// range tests call the view directly and read back its mode.
class HighlightModes : public testing::Test {
protected:
    HighlightModes()
    {
        battle.ClearMap();
        line = battle.FindItem([](const Item& i) { return i.Kind() == KindUnit && i.Arm() == ArmInfantry; });
        wagon = battle.FindItem([](const Item& i) { return i.Kind() == KindSupply; });
        leader = battle.FindItem([](const Item& i) { return i.Kind() == KindLeader && i.IsCommander(); });
        view = MakeUnitView(battle.engine, 1);
    }

    // Clears first because ToggleHighlight ends a mode that is already on. The table asks for the
    // same mode several times running, so without the clear every second request would switch it
    // off. A negative mode leaves the view with none.
    int Test(HighlightMode mode, const UnitState& unit, int x, int y)
    {
        view->ClearHighlight();
        if (mode >= 0) {
            view->ToggleHighlight(mode);
        }
        return view->HighlightTest(unit, x, y);
    }

    // Declared before view, so it is destroyed after it: the view is made on this object's engine.
    BundledEngine battle;
    Item* line = nullptr;
    Item* wagon = nullptr;
    Item* leader = nullptr;
    std::unique_ptr<Draw> view;
};

TEST_F(HighlightModes, EveryModeMarksItsUnitsAndFogHidesWhatItMust)
{
    // Stops the test here if an item was not found, since the next line already reads through
    // line.
    ASSERT_TRUE(line && wagon && leader);
    // Taken from line alone and used for the wagon and leader rows too.
    const int side = SideOfSlot(line->NationSlot());
    // One row: an item, the state it is placed in, and the mark expected from the same setup
    // without and with fog.
    struct Case {
        HighlightMode mode;
        const char* what;
        Item** item;
        unsigned flags;
        int movementUsed;
        int phase;
        int plain;  // without fog of war
        int fogged; // with fog of war on the unit's side
    };
    // The fogged column does not simply drop the second colour: a disordered unit in mode 3 keeps
    // its 2, while a fixed unit in mode 7 loses its 1. The phase matters as well: Fired gives 1 in
    // mode 1 during offensive fire but 0 during melee, where Meleed counts instead.
    const Case cases[] = {
        {-1, "committed without a mode", &line, UnitFlag::Committed, 0, MovementPhase, 1, 1},
        {-1, "nothing without a mode", &line, UnitFlag::Routed, 0, MovementPhase, 0, 0},
        {17, "a mode above 16 counts as none", &line, UnitFlag::Committed, 0, MovementPhase, 1, 1},
        {1, "fired outside melee", &line, UnitFlag::Fired, 0, OffensiveFirePhase, 1, 1},
        {1, "meleed in melee", &line, UnitFlag::Meleed, 0, MeleePhase, 1, 1},
        {1, "fired does not count in melee", &line, UnitFlag::Fired, 0, MeleePhase, 0, 0},
        {1, "uncrewed outside melee", &line, UnitFlag::Uncrewed, 0, MovementPhase, 2, 0},
        {1, "out of ammunition outside melee", &line, UnitFlag::OutOfAmmunition, 0, MovementPhase, 2, 0},
        {2, "moved", &line, 0, 3, MovementPhase, 1, 1},
        {2, "fixed", &line, UnitFlag::Fixed, 0, MovementPhase, 2, 0},
        {3, "routed", &line, UnitFlag::Routed, 0, MovementPhase, 1, 1},
        {3, "disordered unit", &line, UnitFlag::Disordered, 0, MovementPhase, 2, 2},
        {3, "disordered leader", &leader, UnitFlag::Disordered, 0, MovementPhase, 0, 0},
        {4, "disordered unit", &line, UnitFlag::Disordered, 0, MovementPhase, 1, 1},
        {4, "disordered leader", &leader, UnitFlag::Disordered, 0, MovementPhase, 2, 0},
        {5, "supply wagon", &wagon, 0, 0, MovementPhase, 1, 1},
        {5, "a unit is no wagon", &line, 0, 0, MovementPhase, 0, 0},
        {6, "below full strength", &line, 0, 0, MovementPhase, 1, 0},
        {6, "a detachment is never marked", &line, UnitFlag::Skirmishers, 0, MovementPhase, 0, 0},
        {7, "fixed", &line, UnitFlag::Fixed, 0, MovementPhase, 1, 0},
        {8, "isolated", &line, UnitFlag::Isolated, 0, MovementPhase, 1, 1},
        {11, "uncrewed", &line, UnitFlag::Uncrewed, 0, MovementPhase, 1, 0},
        {11, "low on ammunition", &line, UnitFlag::LowAmmunition, 0, MovementPhase, 2, 0},
        {13, "detached unit", &line, UnitFlag::Detached, 0, MovementPhase, 1, 0},
        {13, "detached wagon", &wagon, UnitFlag::Detached, 0, MovementPhase, 2, 0},
        {14, "extended line", &line, UnitFlag::ExtendedLine, 0, MovementPhase, 1, 1},
    };
    const int x = 5, y = 5;
    for (const Case& c : cases) {
        for (const bool fog : {false, true}) {
            battle.ClearMap();
            // The fog run of the row before left this side automatic. Without this step its fog
            // would carry over into the plain run of the next row.
            battle.engine.SetManual(side);
            if (fog) {
                battle.engine.SetAutomatic(side, true);
            }
            // Side, turn and last turn are handed back as they were read, so only the phase
            // differs from row to row.
            battle.engine.SetTurnPosition(battle.engine.Side(), c.phase, battle.engine.Phase::Turn(),
                                          battle.engine.LastTurn());
            UnitState& unit = battle.Place(*c.item, x, y, c.flags);
            unit.movementUsed = c.movementUsed;
            // Both mode 6 rows get half strength. The detachment row therefore shows that the
            // Skirmishers flag keeps a weakened unit unmarked, not that the unit was at full
            // strength.
            if (c.mode == 6) {
                unit.strength = unit.item->Strength() / 2;
            }
            // A failed expectation does not end the loop, so the message names the mode, the row
            // and the fog setting.
            EXPECT_EQ(Test(c.mode, unit, x, y), fog ? c.fogged : c.plain)
                << "mode " << c.mode << ": " << c.what << (fog ? ", with fog of war" : "");
        }
    }
}

TEST_F(HighlightModes, FatigueAndMixedStacksAreHiddenByFog)
{
    ASSERT_TRUE(line);
    const int side = SideOfSlot(line->NationSlot());
    UnitState& unit = battle.Place(line, 4, 4);
    unit.fatigue = 700;
    EXPECT_EQ(Test(12, unit, 4, 4), 1);
    // The unit and its fatigue of 700 stay as they are, so the drop from 1 to 0 comes from the fog
    // alone.
    battle.engine.SetAutomatic(side, true);
    EXPECT_EQ(Test(12, unit, 4, 4), 0);
}

TEST_F(HighlightModes, OrganisationMarksItsUnitsAndItsCommander)
{
    ASSERT_TRUE(line && leader);
    Item* brigade = line->Parent();
    ASSERT_NE(brigade, nullptr);
    UnitState& unit = battle.Place(line, 4, 4);
    view->HighlightOrganization(brigade, nullptr);
    // The request selects mode 10 by itself, with no ToggleHighlight before it.
    EXPECT_EQ(view->GetHighlightMode(), 10);
    EXPECT_EQ(view->HighlightTest(unit, 4, 4), 1);
    // Asking again while mode 10 is on does not end it, unlike ToggleHighlight. The item given
    // second takes the second colour, so the same unit goes from 1 to 2.
    view->HighlightOrganization(brigade, line);
    EXPECT_EQ(view->HighlightTest(unit, 4, 4), 2);
    // A commanding leader of a formation holding the organisation gets the second colour.
    Item* commander = battle.FindItem([&](const Item& i) {
        // Leaders directly under the brigade are passed over, so the mark checked below can only
        // come from commanding a formation higher up.
        return i.Kind() == KindLeader && i.IsCommander() && i.Parent() &&
               static_cast<const Item*>(i.Parent()) != brigade && i.Parent()->Contains(brigade);
    });
    ASSERT_NE(commander, nullptr);
    UnitState& chief = battle.Place(commander, 6, 6);
    // Asks again without a second item, so that the 2 for the leader comes from his command and
    // not from being singled out.
    view->HighlightOrganization(brigade, nullptr);
    EXPECT_EQ(view->HighlightTest(chief, 6, 6), 2);
    // No item: highlighting ends.
    view->HighlightOrganization(nullptr, nullptr);
    EXPECT_EQ(view->GetHighlightMode(), -1);
}

TEST_F(HighlightModes, CommandedUnitsAreThoseUnderTheDeepestOwnOrganisation)
{
    ASSERT_TRUE(line);
    Item* brigade = line->Parent();
    // Two levels above the unit are needed, because the test sets the division against the brigade
    // inside it.
    ASSERT_TRUE(brigade && brigade->Parent());
    Item* division = brigade->Parent();
    UnitState& unit = battle.Place(line, 4, 4);
    XCList<Item*> own, other;
    own.Append(division);
    other.Append(brigade);
    // The first list holds this player's organisations, the second those of others. The unit lies
    // under both entries and the nearer one decides: the brigade is in the second list, so there
    // is no mark. Swapping the two entries below turns the 0 into a 1.
    view->HighlightCommanded(own, other);
    EXPECT_EQ(view->HighlightTest(unit, 4, 4), 0) << "another player commands the brigade below";
    other.Clear();
    other.Append(division);
    own.Clear();
    own.Append(brigade);
    view->HighlightCommanded(own, other);
    EXPECT_EQ(view->HighlightTest(unit, 4, 4), 1) << "this player's brigade lies within the other's division";
}

TEST_F(HighlightModes, FireRangeMarksSeenEnemiesInRangeArcAndSight)
{
    ASSERT_TRUE(line);
    Item* enemy = battle.FindItem([&](const Item& i) {
        return i.Kind() == KindUnit && SideOfSlot(i.NationSlot()) != SideOfSlot(line->NationSlot());
    });
    ASSERT_NE(enemy, nullptr);
    const int enemySide = SideOfSlot(enemy->NationSlot());
    // Makes the target's opponent the side to move, so that the target counts as an enemy.
    battle.engine.SetTurnPosition(OtherSide(enemySide), MovementPhase, 1, battle.engine.LastTurn());
    UnitState& target = battle.Place(enemy, 10, 8);
    // The spotting level is kept per side and hex. Level 1 lets the target be marked, and level 2,
    // set further down, does not.
    battle.engine._spotted[OtherSide(enemySide)][10][8] = 1;
    // The arguments are range, firing hex and arc, with None for no limit on direction. From (10,
    // 5) to (10, 8) is three hexes straight down, so range 4 reaches the target, range 2 does not,
    // and an arc facing Up leaves it out.
    view->HighlightFireRange(4, 10, 5, Direction::None);
    // The map's terrain may block the view between the two hexes, so the expected mark follows the
    // engine's own answer.
    EXPECT_EQ(view->HighlightTest(target, 10, 8), battle.engine.HasLineOfSight(10, 5, 10, 8) ? 1 : 0);
    view->HighlightFireRange(2, 10, 5, Direction::None);
    EXPECT_EQ(view->HighlightTest(target, 10, 8), 0) << "out of range";
    view->HighlightFireRange(4, 10, 5, Direction::Up);
    EXPECT_EQ(view->HighlightTest(target, 10, 8), 0) << "out of the arc";
    battle.engine._spotted[OtherSide(enemySide)][10][8] = 2;
    view->HighlightFireRange(4, 10, 5, Direction::None);
    EXPECT_EQ(view->HighlightTest(target, 10, 8), 0) << "seen at level 2";
    view->ClearFireRangeHighlight();
    EXPECT_EQ(view->GetHighlightMode(), -1);
}

// Switching the organisation highlight off while another mode is on ends that mode too,
// and the map shows it at once: its marks go though no organisation was set. Drawn in a
// 2D view, where a mark is the counter's colour.
TEST_F(HighlightModes, NoOrganisationEndsAnyModeAndTheMapShowsItAtOnce)
{
    ASSERT_TRUE(line);
    battle.Place(line, 4, 4, UnitFlag::Disordered);
    const std::unique_ptr<Draw> map = MakeUnitView(battle.engine, 3);
    map->ClearHighlight();
    // The comparison picture is drawn with the unit already in place and no mode on, so only a
    // mark can make a later picture differ.
    map->RedrawAll();
    const QImage plain = map->BackBuffer();
    map->ToggleHighlight(4);
    // Must hold before going on: if the mark did not show, the comparison at the end would pass
    // without proving anything.
    ASSERT_NE(map->BackBuffer(), plain) << "the disordered unit is marked";
    // No redraw is asked for after this call, so the view itself has to repaint the map.
    map->HighlightOrganization(nullptr, nullptr);
    EXPECT_EQ(map->GetHighlightMode(), -1);
    EXPECT_EQ(map->BackBuffer(), plain) << "its mark is gone";
}

TEST_F(HighlightModes, ChoosingTheActiveModeAgainEndsIt)
{
    view->ToggleHighlight(3);
    EXPECT_EQ(view->GetHighlightMode(), 3);
    view->ToggleHighlight(3);
    EXPECT_EQ(view->GetHighlightMode(), -1);
}

} // namespace
