// The view object's markers, order arrows and overlays, and the fire and melee animations:
// their frames, rows and offsets, and a map left as it was.
#include "UnitViewSupport.h"

#include "Sides.h"

#include "TempHome.h"

#include <QElapsedTimer>

#include <set>

#include <gtest/gtest.h>

namespace {

// Checks what the unit view draws over the map: shading, order arrows, markers, and the firing and
// explosion animations. Most tests set state on the engine or the view and then ask the view for a
// value, or render an image and identify the symbol cell at a pixel. The animation tests copy the
// back buffer first, run the animation and compare, because frames may cover the map for a while
// but must not change it. Elapsed time shows whether a blocking animation really waited.
class ViewObject : public testing::Test {
protected:
    ViewObject() { battle.ClearMap(); }

    BundledEngine battle;
};

TEST_F(ViewObject, FireRangeOverlayTogglesAndShadesOutsideTheList)
{
    auto view = MakeUnitView(battle.engine, 1);
    view->SetCurrentHex(3, 3);
    view->ToggleOverlay(Draw::FireRange);
    EXPECT_EQ(view->GetOverlayMode(), Draw::FireRange);
    EXPECT_FALSE(view->IsShaded(9, 9)) << "nothing is shaded until the hexes come";
    XCList<HexPos> hexes;
    hexes.Append({3, 3});
    hexes.Append({4, 4});
    // The list holds the hexes left clear and the rest is shaded. The current hex is the
    // exception: (3, 3) is in the list and is shaded all the same.
    view->SetFireRangeHexes(hexes);
    EXPECT_TRUE(view->IsShaded(3, 3)) << "the current hex is always shaded";
    EXPECT_FALSE(view->IsShaded(4, 4));
    EXPECT_TRUE(view->IsShaded(9, 9));
    // Toggling the mode that is already on switches back to no overlay.
    view->ToggleOverlay(Draw::FireRange);
    EXPECT_EQ(view->GetOverlayMode(), Draw::NoOverlay);
    view->ToggleOverlay(Draw::ReachableHexes);
    view->SetReachableHexes(hexes);
    // The current hex gets no special treatment in this mode: being in the list, it stays clear.
    EXPECT_FALSE(view->IsShaded(3, 3));
    EXPECT_TRUE(view->IsShaded(9, 9));
}

TEST_F(ViewObject, CommandRangeShadesBeyondTheLeadersRadius)
{
    Item* leader = battle.FindItem([](const Item& i) { return i.Kind() == KindLeader && i.IsCommander(); });
    auto view = MakeUnitView(battle.engine, 1);
    view->ToggleOverlay(Draw::CommandRange);
    const UnitState record(leader);
    view->SetCommandRange(record, 10, 10);
    const int radius = battle.engine.CommandRadius(record, false);
    // A radius of zero would make the two checks below say little about the range.
    ASSERT_GT(radius, 0);
    // The radius itself is still in command. Both hexes lie straight down the column, so the
    // distance is the row difference: with radius 4, (10, 14) is clear and (10, 15) shaded.
    EXPECT_FALSE(view->IsShaded(10, 10 + radius));
    EXPECT_TRUE(view->IsShaded(10, 10 + radius + 1));
}

TEST(OrderArrows, OutlineOfShaftAndHead)
{
    const QPolygon arrow = Draw::OrderArrow(QPoint(0, 0), QPoint(200, 0), 60, false);
    // With size 60 the head is 60 long, so the shaft ends at 200 - 60 = 140. The shaft reaches 30
    // to each side and the head 60, and the last point repeats the first to close the outline.
    const QPolygon expected({QPoint(0, 0), QPoint(0, 30), QPoint(140, 30), QPoint(140, 60), QPoint(200, 0),
                             QPoint(140, -60), QPoint(140, -30), QPoint(0, -30), QPoint(0, 0)});
    EXPECT_EQ(arrow, expected);
    // Tilted: the map is drawn at half height, so the across offsets are halved.
    const QPolygon tilted = Draw::OrderArrow(QPoint(0, 0), QPoint(200, 0), 60, true);
    // Point 3 is a corner of the head, at (140, 60) in the flat arrow.
    EXPECT_EQ(tilted[3], QPoint(140, 30));
    // An arrow from a point to itself has no direction, and the result is an empty polygon.
    EXPECT_TRUE(Draw::OrderArrow(QPoint(5, 5), QPoint(5, 5), 60, false).isEmpty());
}

TEST_F(ViewObject, ArrowSizesByKindAndView)
{
    auto view = MakeUnitView(battle.engine, 1);
    const int r = view->RowPitch();
    EXPECT_EQ(view->ArrowSize(KindDivision), 3 * r);
    EXPECT_EQ(view->ArrowSize(KindBrigade), 2 * r);
    EXPECT_EQ(view->ArrowSize(KindLeader), r);
    view->SetZoomLevel(4, 0, 0);
    // In the tilted view a brigade's arrow is four row pitches instead of two. The pitch is asked
    // for again because r was read at zoom level 1.
    EXPECT_EQ(view->ArrowSize(KindBrigade), 4 * view->RowPitch());
}

TEST_F(ViewObject, OrdersShownPassTheFilter)
{
    auto view = MakeUnitView(battle.engine, 1);
    // Asking for a parent in the search makes sure that there is a brigade to highlight below.
    Item* unit = battle.FindItem([](const Item& i) { return i.Kind() == KindUnit && i.Parent(); });
    Item* brigade = unit->Parent();
    AIOrder order;
    order.item = unit;
    order.kind = AIOrderKind::NoOrder;
    order.objective = {4, 4};
    EXPECT_FALSE(view->IsOrderShown(order)) << "no order";
    // Another kind than NoOrder is enough here; the objective alone now decides.
    order.kind = AIOrderKind::NoOrder + 1;
    order.objective = {-1, 4};
    EXPECT_FALSE(view->IsOrderShown(order)) << "no objective";
    order.objective = {4, 4};
    EXPECT_TRUE(view->IsOrderShown(order));
    view->HighlightOrganization(brigade, nullptr);
    EXPECT_TRUE(view->IsOrderShown(order)) << "a direct subordinate";
    // One level higher the unit is two steps below the highlighted organization, and its order is
    // filtered out.
    view->HighlightOrganization(brigade->Parent(), nullptr);
    EXPECT_FALSE(view->IsOrderShown(order)) << "not a direct subordinate";
}

TEST_F(ViewObject, BlockedSightAndFireTargetMarkersByView)
{
    battle.engine._blockingHex = {6, 6};
    battle.engine._fireReport.targetHex = {8, 6};
    battle.engine._fireReport.firerHex = {8, 9};
    auto view = MakeUnitView(battle.engine, 1);
    QImage image = RenderBattle(*view);
    ViewPoint b = view->HexCentre(6, 6), t = view->HexCentre(8, 6);
    EXPECT_EQ(CellAt(image, b.x, b.y), (CellCode{Symbols50a, 10}));
    // Sampled 8 pixels beside the centre, clear of the fire line, which runs down column 8 from
    // the target to the firer.
    EXPECT_EQ(CellAt(image, t.x + 8, t.y), (CellCode{Symbols50a, 1}));
    // Firer (8, 9) and target (8, 6) share a column, so the centre of (8, 8) lies on the line
    // between them.
    const ViewPoint mid = view->HexCentre(8, 8);
    EXPECT_EQ(image.pixel(mid.x, mid.y), qRgb(255, 0, 0)) << "the fire line";
    view->SetZoomLevel(3, 0, 0);
    image = RenderBattle(*view);
    // The centres are worked out again because the zoom change moved them.
    b = view->HexCentre(6, 6);
    t = view->HexCentre(8, 6);
    EXPECT_EQ(CellAt(image, b.x, b.y), (CellCode{Symbols3D50, 2}));
    // An empty CellCode means that no symbol cell was recognised at that pixel.
    EXPECT_EQ(CellAt(image, t.x, t.y), CellCode{}) << "no fire marker in the tilted views";
    battle.engine._blockingHex = {-1, -1};
    battle.engine._fireReport.targetHex = {-1, -1};
    battle.engine._fireReport.firerHex = {-1, -1};
}

TEST(Animator, StepsFramesAndPutsTheBackgroundBack)
{
    QImage strip(4 * 12, 4, QImage::Format_ARGB32_Premultiplied);
    for (int f = 0; f < 12; ++f) {
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                // Each frame has its own red value, 5 for frame 0 up to 115 for frame 11, so one
                // pixel tells which frame is showing.
                strip.setPixel(4 * f + x, y, qRgb(10 * f + 5, 1, 1));
            }
        }
    }
    QImage target(8, 8, QImage::Format_ARGB32_Premultiplied);
    target.fill(qRgb(7, 7, 7));
    XCAnimator animator(64, 64);
    // The frame covers pixels 2 to 5 each way, so (3, 3) below lies inside it and (0, 0) outside.
    animator.Start(target, QRect(2, 2, 4, 4), &strip, QPoint(0, 0), 12, -1);
    for (int step = 0; step < 12; ++step) {
        EXPECT_TRUE(animator.Step(target));
        EXPECT_EQ(target.pixel(3, 3), qRgb(10 * step + 5, 1, 1)) << "frame " << step;
        EXPECT_EQ(target.pixel(0, 0), qRgb(7, 7, 7));
    }
    EXPECT_FALSE(animator.Step(target));
    EXPECT_EQ(target.pixel(3, 3), qRgb(7, 7, 7)) << "the thirteenth step only restores";
}

TEST_F(ViewObject, ExplosionAndFiringRows)
{
    auto view = MakeUnitView(battle.engine, 4);
    Item* gun = battle.FindItem([](const Item& i) { return i.Kind() == KindUnit && i.IsGun(); });
    Item* line = battle.FindItem([](const Item& i) { return i.Kind() == KindUnit && i.Arm() == ArmInfantry; });
    std::set<int> gunRows;
    // A gun's row varies from call to call, so many are collected. If the five rows are equally
    // likely, a given one stays absent from 300 draws with a chance of 0.8 to the power 300,
    // practically nil.
    for (int i = 0; i < 300; ++i) {
        gunRows.insert(view->ExplosionRow(UnitState(gun)));
    }
    EXPECT_EQ(gunRows, (std::set<int>{0, 1, 2, 3, 4}));
    // Infantry has a fixed row: 5 in line, and 6 as skirmishers.
    EXPECT_EQ(view->ExplosionRow(UnitState(line)), 5);
    UnitState skirmishers(line);
    skirmishers.flags = UnitFlag::Skirmishers;
    EXPECT_EQ(view->ExplosionRow(skirmishers), 6);

    UnitState musket(line);
    musket.facing = Direction::UpRight;
    EXPECT_EQ(AnimateDraw::FiringRow(musket, Direction::UpRight), 1);
    EXPECT_EQ(view->FiringOffset(musket, Direction::UpRight), QPoint(32, -12));
    // The expected rows fit blocks of six with one row per direction: infantry from 0, skirmishers
    // from 6 and guns from 12. Down is 3 within its block, which gives 9.
    EXPECT_EQ(AnimateDraw::FiringRow(skirmishers, Direction::Down), 6 + 3);
    const UnitState cannon(gun);
    EXPECT_EQ(AnimateDraw::FiringRow(cannon, Direction::Up), 12);
    EXPECT_EQ(view->FiringOffset(cannon, Direction::Up), QPoint(48, -30));
    EXPECT_EQ(view->FiringOffset(cannon, Direction::UpRight), QPoint(64, -12));
    UnitState column(line);
    column.flags = UnitFlag::Travel;
    // The offset depends on formation and direction: a travelling column fires from 64 pixels
    // straight to the side, with no vertical part.
    EXPECT_EQ(view->FiringOffset(column, Direction::DownLeft), QPoint(-64, 0));

    UnitState square(line);
    square.flags = UnitFlag::Square;
    // A square uses four sprites for the six directions: downward aims take DownRight or Down,
    // upward ones UpLeft or Up, and no direction counts as UpRight does.
    const struct {
        Direction towards, sprite;
    } aims[] = {{Direction::Down, Direction::DownRight}, {Direction::DownRight, Direction::DownRight},
                {Direction::DownLeft, Direction::Down},  {Direction::Up, Direction::UpLeft},
                {Direction::UpLeft, Direction::UpLeft},  {Direction::UpRight, Direction::Up},
                {Direction::None, Direction::Up}};
    for (const auto& a : aims) {
        EXPECT_EQ(AnimateDraw::FiringDirection(square, a.towards), a.sprite) << a.towards.Index();
    }
}

TEST_F(ViewObject, AnAnimationShowsItsFramesOverTheMapAndLeavesItUnchanged)
{
    Item* line = battle.FindItem([](const Item& i) { return i.Kind() == KindUnit && i.Arm() == ArmInfantry; });
    battle.Place(line, 5, 5);
    auto view = MakeUnitView(battle.engine, 4);
    // With the origin at zero, map pixels equal viewport pixels, so the grabbed picture can be
    // sampled at the hex centre.
    view->ScrollTo(0, 0);
    // Stops the blink; otherwise the highlight could change the buffer between the two
    // comparisons.
    view->ToggleBlink();
    view->RedrawAll();
    const QImage before = view->BackBuffer().copy();
    const ViewPoint c = view->HexCentre(5, 5);
    ASSERT_TRUE(view->StartAnimation(view->StripAtlas(false), 5, QPoint(c.x, c.y)));
    view->StepAnimation();
    view->StepAnimation();
    const QImage shown = view->viewport()->grab().toImage();
    // The second step shows frame 1, counted from 0: row 5 of 12 frames gives cell 61.
    EXPECT_EQ(CellAt(shown, c.x, c.y), (CellCode{Explosion100, 5 * 12 + 1}));
    view->EndAnimation();
    EXPECT_EQ(view->BackBuffer(), before);

    QElapsedTimer clock;
    clock.start();
    view->AnimateMeleeHit(5, 5);
    // Thirteen frames were waited for; each wait counts whole milliseconds of its own clock, so
    // it may end up to one millisecond short of its frame.
    EXPECT_GE(clock.elapsed(), 13 * (AnimateDraw::FrameMilliseconds - 1));
    EXPECT_EQ(view->BackBuffer(), before);
    // The image comparison takes the pixel format into account, so both pictures are brought to
    // the same one first.
    EXPECT_EQ(view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32),
              before.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ViewObject, FiringInTheFlatViewsOnlyWaitsForTheSound)
{
    Item* line = battle.FindItem([](const Item& i) { return i.Kind() == KindUnit && i.Arm() == ArmInfantry; });
    auto view = MakeUnitView(battle.engine, 1);
    view->ToggleBlink();
    view->RedrawAll();
    const QImage before = view->BackBuffer().copy();
    QElapsedTimer clock;
    clock.start();
    // The call blocks until its wait is over. No frames are drawn at this zoom level, so elapsed
    // time and an unchanged buffer are what can be checked.
    view->ShowFiringUnit(UnitState(line), 5, 5);
    EXPECT_GE(clock.elapsed(), 1590);
    EXPECT_EQ(view->BackBuffer(), before);
}

TEST_F(ViewObject, AnimationsWithoutPicturesReturnAtOnce)
{
    // The view is built directly here, and Qt needs its application object before the first
    // widget.
    ViewTestApplication();
    TempHome empty;
    std::unique_ptr<Draw> view;
    {
        // The empty folder is the home just while the view is constructed; the view is declared
        // outside the block to outlive it.
        const HomeFolder home(empty.Path().string());
        view = std::make_unique<Draw>(battle.engine);
    }
    view->resize(400, 300);
    view->Reset();
    view->SetZoomLevel(4, 0, 0);
    QElapsedTimer clock;
    clock.start();
    view->AnimateMeleeHit(5, 5);
    // Shorter than the thirteen frames of a full animation, so the call did not wait them all out.
    EXPECT_LT(clock.elapsed(), 13 * AnimateDraw::FrameMilliseconds);
    EXPECT_TRUE(view->SymbolAtlas(0).isNull()) << "an absent figure sheet stays empty";
}

} // namespace
