// The selection's highlights on the bundled battle: after the player selects a
// unit in the panel the view shades what lies outside its reach, its fire range or
// its leader's command range; under fog of war the highlight is refused and
// cleared.
#include "HexGeometry.h"
#include "Item.h"
#include "MapStatus.h"
#include "OptionsMenu.h"
#include "Sides.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Found {
    HexPos hex{-1, -1};
    int index = -1; // in the hex's list, from 0
    int side = -1;
    UnitState unit;
};

// The first piece of the battle that passes the test.
Found FindPiece(const Control& engine, const std::function<bool(const UnitState&)>& wanted)
{
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            const XCList<UnitState>* units = (engine.IsOnMap(x, y) ? &engine.HexUnits(x, y) : nullptr);
            int index = 0;
            for (const auto* node = units ? units->First() : nullptr; node; node = node->_next, ++index) {
                if (node->_item.item && wanted(node->_item)) {
                    return {{x, y}, index, SideOfSlot(node->_item.item->NationSlot()), node->_item};
                }
            }
        }
    }
    return {};
}

bool IsFootUnit(const UnitState& unit) { return unit.item->Kind() == KindUnit && !unit.item->IsGun(); }

// The hex of the map farthest from a hex: outside any reach.
HexPos FarFrom(const Control& engine, HexPos hex)
{
    HexPos far{0, 0};
    for (const HexPos corner : {HexPos{0, 0}, HexPos{engine.Width() - 1, 0}, HexPos{0, engine.Height() - 1},
                                HexPos{engine.Width() - 1, engine.Height() - 1}}) {
        if (HexDistance(hex.x, hex.y, corner.x, corner.y) > HexDistance(hex.x, hex.y, far.x, far.y)) {
            far = corner;
        }
    }
    return far;
}

class SelectionHighlightsTest : public ::testing::Test {
protected:
    void SelectPiece(const Found& piece)
    {
        window->SelectHex(piece.hex.x, piece.hex.y);
        window->HexInfo().SelectUnit(piece.index);
    }

    GameHomeGuard home;
    std::unique_ptr<OptionsMenu> window = MakeShownWindow<OptionsMenu>();
    Control& engine = window->Engine();
    MapView& view = window->View();
};

TEST_F(SelectionHighlightsTest, ReachAndFireRangeFollowTheSelectedUnit)
{
    const Found foot = FindPiece(engine, IsFootUnit);
    ASSERT_GE(foot.index, 0);
    const HexPos far = FarFrom(engine, foot.hex);

    view.ToggleOverlay(Draw::ReachableHexes);
    SelectPiece(foot);
    EXPECT_GT(window->ReachableHexes().Count(), 1);
    EXPECT_FALSE(view.IsShaded(foot.hex.x, foot.hex.y));
    EXPECT_TRUE(view.IsShaded(far.x, far.y));

    view.ToggleOverlay(Draw::FireRange);
    SelectPiece(foot);
    EXPECT_TRUE(view.IsShaded(far.x, far.y));
    EXPECT_EQ(engine._blockingHex, (HexPos{-1, -1}));
    // What is left unshaded are the targets in range: hexes of the other side.
    int targets = 0;
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            if (!view.IsShaded(x, y)) {
                ++targets;
                EXPECT_EQ(engine.SideOfHex(x, y), 1 - foot.side) << x << "," << y;
                EXPECT_LE(HexDistance(x, y, foot.hex.x, foot.hex.y), engine.MaxWeaponRange(foot.unit.item->Weapon()));
            }
        }
    }
    EXPECT_TRUE(view.IsShaded(foot.hex.x, foot.hex.y)) << "the firer's own hex is no target";

    // A hex chosen with its selection shows the same highlight.
    window->SelectHex(far.x, far.y);
    EXPECT_FALSE(view.IsShaded(far.x, far.y));
    window->SelectHexAndUnits(foot.hex.x, foot.hex.y, &foot.index, 1);
    EXPECT_TRUE(view.IsShaded(far.x, far.y));
    EXPECT_EQ(window->HexInfo().SelectedIndices(), std::vector<int>{foot.index});
    EXPECT_EQ(window->StatusBar().CoordinatesText(), QStringLiteral("(%1, %2)").arg(foot.hex.x).arg(foot.hex.y));

    // No selection: nothing is shaded.
    window->HexInfo().ClearSelection();
    EXPECT_FALSE(view.IsShaded(far.x, far.y));
}

TEST_F(SelectionHighlightsTest, FogOfWarRefusesAndClearsTheHighlight)
{
    const Found foot = FindPiece(engine, IsFootUnit);
    ASSERT_GE(foot.index, 0);
    const HexPos far = FarFrom(engine, foot.hex);
    struct Case {
        OverlayMode mode;
        const char* refusal;
    };
    const Case cases[] = {{Draw::ReachableHexes, "Cannot highlight reachable hexes under FOW"},
                          {Draw::FireRange, "Cannot highlight fire range under FOW"}};
    for (const Case& c : cases) {
        engine.SetFogOfWar(foot.side, false);
        view.ClearOverlay();
        view.ToggleOverlay(c.mode);
        SelectPiece(foot);
        ASSERT_TRUE(view.IsShaded(far.x, far.y)) << c.refusal;
        // The side turns to fog of war while the unit is selected: the next change
        // of the selection refuses.
        engine.SetFogOfWar(foot.side, true);
        window->SelectionChanged();
        EXPECT_EQ(window->StatusBar().Text().toStdString(), c.refusal);
        EXPECT_FALSE(view.IsShaded(far.x, far.y)) << c.refusal;
    }
    EXPECT_EQ(window->ReachableHexes().Count(), 0);
}

TEST_F(SelectionHighlightsTest, CommandRangeOfTheHighestLeaderInTheHex)
{
    const Found leader = FindPiece(
        engine, [](const UnitState& unit) { return unit.IsCommandingLeader() && unit.Formation() != nullptr; });
    ASSERT_GE(leader.index, 0);
    const HexPos far = FarFrom(engine, leader.hex);
    view.ToggleOverlay(Draw::CommandRange);
    // Without a selection every piece of the hex is looked at.
    window->SelectHex(leader.hex.x, leader.hex.y);
    EXPECT_TRUE(view.IsShaded(far.x, far.y));
    EXPECT_FALSE(view.IsShaded(leader.hex.x, leader.hex.y));
    // A hex without a leader clears the range.
    window->SelectHex(far.x, far.y);
    if (!engine.HasLeader(far.x, far.y)) {
        EXPECT_FALSE(view.IsShaded(leader.hex.x, leader.hex.y));
    }
}

} // namespace
