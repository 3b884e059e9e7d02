// The forces on the map, probed pixel by pixel with the synthetic pictures: counters and
// symbols of stacks, what fog of war leaves of them, markers, bridge records, the figures
// and bases of the tilted views, and the jump map's blocks.
#include "UnitViewSupport.h"

#include "Sides.h"

#include <gtest/gtest.h>

namespace {

// Puts records by hand on an emptied battle map, has the map view paint them, and checks which
// picture cell or plain colour single pixels show. The fixture loads the battle, clears it and
// picks one infantry item, whose side and nation code feed the expected values. A test first fills
// hexes and grids of the engine, then makes a view at a zoom level, renders, and probes at or near
// hex centres. The level decides the sheet to expect, for example Symbols50a at level 1 and
// Symbols100a at level 2.
class UnitDraw : public testing::Test {
protected:
    UnitDraw()
    {
        // Clearing first leaves only what a test places on the map. FindItem searches the order of
        // battle, not the hexes, so it still finds items afterwards.
        battle.ClearMap();
        line = battle.FindItem(PlainInfantry);
        side = SideOfSlot(line->NationSlot());
        code = line->NationCode();
    }

    QPoint Centre(const Draw& view, int x, int y) const
    {
        const ViewPoint c = view.HexCentre(x, y);
        return {c.x, c.y};
    }

    BundledEngine battle;
    Item* line = nullptr;
    int side = 0;
    int code = 0;
};

TEST_F(UnitDraw, AStackShowsFourCountersAndTheSymbolOverTheLast)
{
    for (int i = 0; i < 6; ++i) {
        battle.Place(line, 6, 6, 0, Direction::Down);
    }
    Item* leader = battle.FindItem([](const Item& i) { return i.Kind() == KindLeader; });
    battle.Place(leader, 6, 6);
    battle.Place(leader, 6, 6);
    auto view = MakeUnitView(battle.engine, 1);
    const QImage image = RenderBattle(*view);
    const QPoint c = Centre(*view, 6, 6);
    // Counters step 2 pixels up-right from (-3, +3); the symbol lies over the fourth.
    EXPECT_EQ(CellAt(image, c.x() - 19, c.y() + 18), (CellCode{Symbols50a, 12 + 4 * code}));
    // With cells of 32 pixels, a counter centred at (-1, +1) spans x -17 to 14 and y -15 to 16.
    // Its lower left corner stays visible because the next counter starts at x -15.
    EXPECT_EQ(CellAt(image, c.x() - 17, c.y() + 16), (CellCode{Symbols50a, 12 + 4 * code}));
    EXPECT_EQ(CellAt(image, c.x() + 3, c.y() - 3), (CellCode{Symbols50a, 51}));
    EXPECT_EQ(CellAt(image, c.x() + 18, c.y() - 19), (CellCode{Symbols50a, 51}));
    // A fifth counter centred at (5, -5) would have its upper right pixel exactly here: 5 + 15 =
    // 20 and -5 - 16 = -21.
    EXPECT_EQ(CellAt(image, c.x() + 20, c.y() - 21), CellCode{}) << "no fifth counter";
}

TEST_F(UnitDraw, LeadersOnTopShowTheSeniorLeaderOverItsCounter)
{
    Item* divisionLeader = battle.FindItem([](const Item& i) {
        return i.Kind() == KindLeader && i.IsCommander() && i.Parent() && i.Parent()->Kind() == KindDivision;
    });
    Item* brigadeLeader = battle.FindItem([](const Item& i) {
        return i.Kind() == KindLeader && i.IsCommander() && i.Parent() && i.Parent()->Kind() == KindBrigade;
    });
    battle.Place(line, 6, 6);
    battle.Place(brigadeLeader, 6, 6);
    // The division leader goes in last and so lies below the brigade leader; stack order alone
    // would not bring it to the top.
    battle.Place(divisionLeader, 6, 6);
    auto view = MakeUnitView(battle.engine, 2);
    view->SetLeadersOnTop(true);
    const QImage image = RenderBattle(*view);
    const QPoint c = Centre(*view, 6, 6);
    EXPECT_EQ(CellAt(image, c.x(), c.y()), (CellCode{Symbols100a, 276 + 3}));
}

TEST_F(UnitDraw, FogOfWarShowsOnlyWhatTheOtherSideSees)
{
    battle.Place(line, 6, 6, 0, Direction::DownRight);
    battle.engine.SetAutomatic(side, true);
    auto view = MakeUnitView(battle.engine, 1);
    const QPoint c = Centre(*view, 6, 6);
    // One view serves the whole test: RenderBattle paints a new image per call, so a changed
    // spotting value shows in the next picture.
    battle.engine._spotted[OtherSide(side)][6][6] = 0;
    EXPECT_EQ(CellAt(RenderBattle(*view), c.x(), c.y()), CellCode{}) << "unseen: nothing at all";
    EXPECT_EQ(view->StrengthLabel(6, 6).toStdString(), "");
    battle.engine._spotted[OtherSide(side)][6][6] = 2;
    EXPECT_EQ(CellAt(RenderBattle(*view), c.x(), c.y()), (CellCode{Symbols50a, 12 + 4 * code + 3}))
        << "fully spotted: an unidentified counter";
    battle.engine._spotted[OtherSide(side)][6][6] = 1;
    EXPECT_EQ(CellAt(RenderBattle(*view), c.x(), c.y()), (CellCode{Symbols50a, 48 + 2}))
        << "seen without a spotter near: the plain symbol";
    const std::string label = view->StrengthLabel(6, 6).toStdString();
    EXPECT_NE(label.find('X'), std::string::npos) << label;
    // Under manual control the picture stays as it was at spotting value 1, but the label gives
    // the exact strength instead of a text with an X.
    battle.engine.SetManual(side);
    EXPECT_EQ(CellAt(RenderBattle(*view), c.x(), c.y()), (CellCode{Symbols50a, 48 + 2}));
    EXPECT_EQ(view->StrengthLabel(6, 6).toStdString(), std::to_string(line->Strength()));
}

TEST_F(UnitDraw, UnitsOffLeaveMarkersFortificationsAndObjectives)
{
    battle.Place(line, 5, 5);
    battle.engine._objectiveHexes[6][6] = ObjectiveHex{5, 1, false};
    battle.engine._objectiveHexes[9][6] = ObjectiveHex{5, -1, false};
    battle.engine._fortifications[8][8] = FortificationBits::Trench;
    battle.engine._supplySources[10][10] = 0;
    auto view = MakeUnitView(battle.engine, 1);
    view->ToggleUnits();
    const QImage image = RenderBattle(*view);
    const QPoint u = Centre(*view, 5, 5), c = Centre(*view, 6, 6);
    EXPECT_EQ(CellAt(image, u.x(), u.y()), (CellCode{Symbols50a, 0}));
    EXPECT_EQ(CellAt(image, c.x(), c.y()), (CellCode{Symbols50a, 36 + battle.engine._oob.NationCode(1)}));
    const QPoint t = Centre(*view, 8, 8);
    // The trench picture varies with the hex: (8 + 8) % 6 = 4, so cell 136 is expected.
    EXPECT_EQ(CellAt(image, t.x(), t.y()), (CellCode{Symbols50a, 132 + (8 + 8) % 6}));
    const QPoint s = Centre(*view, 10, 10);
    EXPECT_EQ(CellAt(image, s.x(), s.y()), (CellCode{Symbols50a, 46}));
    // An objective nobody holds gets the neutral marker, not some nation's.
    const QPoint n = Centre(*view, 9, 6);
    // Compared as a raw colour because CellAt cannot name it: blue 160 leaves 32 after masking
    // with 0x7F, above its limit of 3.
    EXPECT_EQ(image.pixel(n.x(), n.y()), qRgb(160, 160, 160));
}

TEST_F(UnitDraw, BridgeRecordsByAxisAndState)
{
    // The sheet has three columns and two rows. The direction picks the column, 1 for UpRight and
    // 0 for Down, and a second value of 0 moves to the lower row, which starts at cell 3.
    battle.engine._bridges[6][6] = Bridge{DirectionSet(Direction::UpRight), 1000};
    battle.engine._bridges[9][6] = Bridge{DirectionSet(Direction::Down), 0};
    auto view = MakeUnitView(battle.engine, 1);
    const QImage image = RenderBattle(*view);
    const QPoint a = Centre(*view, 6, 6), b = Centre(*view, 9, 6);
    EXPECT_EQ(CellAt(image, a.x(), a.y()), (CellCode{Bridge2D100, 1}));
    EXPECT_EQ(CellAt(image, b.x(), b.y()), (CellCode{Bridge2D100, 3 + 0})) << "destroyed: the second row";
}

TEST_F(UnitDraw, TiltedViewsShowFiguresOnBases)
{
    UnitState& unit = battle.Place(line, 6, 6, 0, Direction::Down);
    // The position's index selects one of the marker points below, so an invalid position has to
    // end the test here.
    ASSERT_TRUE(unit.position.IsValid());
    auto view = MakeUnitView(battle.engine, 4);
    view->SetUnitFlags(false);
    const QImage image = RenderBattle(*view);
    const ViewPoint place = view->MarkerHexagon(6, 6)[static_cast<std::size_t>(unit.position.Index())];
    const int k = line->Icon();
    EXPECT_EQ(CellAt(image, place.x, place.y), (CellCode{Units100a + 2, 13 * k + 3}));
    // Two codes share a row of six cells, and the next pair lies five rows lower: code 1 gives (1
    // + 0 + 2) * 3 = 9, row 1, and code 2 gives (2 + 8 + 2) * 3 = 36, row 6.
    const int base = (code + 8 * (code / 2) + 2) * 3 + 0;
    EXPECT_EQ(CellAt(image, place.x, place.y + 41), (CellCode{Bases100a + 2, base}));
}

TEST_F(UnitDraw, TiltedViewsShowCasualties)
{
    battle.engine._lossGrids[1][6][6] = 450;
    auto view = MakeUnitView(battle.engine, 3);
    const QImage image = RenderBattle(*view);
    const QPoint c = Centre(*view, 6, 6);
    // Nation codes are 24 cells apart, which is two rows of this sheet; 44 is the offset expected
    // for a loss of 450.
    EXPECT_EQ(CellAt(image, c.x(), c.y()), (CellCode{Symbols3D50, 24 * battle.engine._oob.NationCode(1) + 44}));
}

TEST_F(UnitDraw, JumpMapBlocksShowNationsAndHeldObjectives)
{
    battle.Place(line, 6, 6);
    battle.engine._objectiveHexes[20][10] = ObjectiveHex{5, 1, false};
    auto view = MakeUnitView(battle.engine, 1);
    const int cx = battle.engine.Width() * 10, cy = battle.engine.Height() * 10;
    QImage jump(cx, cy, QImage::Format_RGB32);
    QPainter p(&jump);
    view->DrawJumpMap(p, cx, cy);
    p.end();
    const auto at = [&](int x, int y) {
        const ViewPoint c = view->HexCentre(x, y);
        // Scales a hex centre from map pixels to the jump image, widening the product to long long
        // before the division so that it cannot overflow int.
        return jump.pixel(static_cast<int>(static_cast<long long>(cx) * c.x / view->MapPixelWidth()),
                          static_cast<int>(static_cast<long long>(cy) * c.y / view->MapPixelHeight()));
    };
    static const QRgb nations[6] = {qRgb(0, 0, 255), qRgb(255, 0, 0),  qRgb(32, 32, 32),
                                    qRgb(0, 255, 0), qRgb(128, 64, 0), qRgb(239, 174, 34)};
    EXPECT_EQ(at(6, 6), nations[code]);
    EXPECT_EQ(at(20, 10), qRgb(255, 255, 0));
}

} // namespace
