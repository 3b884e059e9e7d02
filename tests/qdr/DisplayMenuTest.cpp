// The View menu on the real window and the bundled battle: every display switch,
// map-text mode, overlay, highlight and zoom level through the command registry and
// its key, with the check marks and the view's state after it; the wheel; the stack
// cursor; and a screenshot of each overlay and highlight.
#include "Control.h"
#include "DisplayMenuTestSupport.h"
#include "MapStatus.h"
#include "Phase.h"
#include "ProfileStore.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace GameOptions;

// Runs the commands by number or by key, mostly from tables of cases, and compares the check mark,
// the view's state and the status text afterwards. Part of the display state lives in the view and
// part in the global options, so a case reads whichever one its command changes. Overlays, map
// texts and highlights each form a group in which one choice replaces another, and running the
// same command again takes it off; the tests therefore clear or toggle back before the next case.
// A refused command leaves its reason in the status text, while the stack cursor ends with a
// message box caught by the sink.
struct ToggleCase {
    unsigned id;
    // What the check mark shows.
    std::function<bool(DisplayMenu&)> shown;
};

TEST_F(DisplayMenuTest, EachSwitchFlipsItsStateAndItsCheckMarkFollows)
{
    // Command 701 is the reverse of the others: its mark is on while the units are hidden. For 712
    // to 715 the option and the view's flag must both be on, so a command that set only one of
    // them would fail its case.
    const ToggleCase cases[] = {
        {701, [](DisplayMenu& w) { return !w.View().ShowUnits(); }},
        {702, [](DisplayMenu&) { return Bases.Get(); }},
        {703, [](DisplayMenu&) { return Flags.Get(); }},
        {704, [](DisplayMenu&) { return Carnage.Get(); }},
        {705, [](DisplayMenu&) { return Leaders.Get(); }},
        {706, [](DisplayMenu& w) { return w.View().ShowObjectives(); }},
        {707, [](DisplayMenu& w) { return w.View().ShowSupplySources(); }},
        {709, [](DisplayMenu& w) { return w.View().GetOverlayMode() == 1; }},
        {710, [](DisplayMenu& w) { return w.View().GetOverlayMode() == 2; }},
        {711, [](DisplayMenu& w) { return w.IsFullScreenMap(); }},
        {712, [](DisplayMenu& w) { return Labels.Get() && w.View().ShowLabels(); }},
        {713, [](DisplayMenu& w) { return Contours.Get() && w.View().ShowContours(); }},
        {714, [](DisplayMenu& w) { return Slopes.Get() && w.View().ShowSlopes(); }},
        {715, [](DisplayMenu& w) { return Outlines.Get() && w.View().ShowOutlines(); }},
        {716, [](DisplayMenu& w) { return w.View().ShowElevations(); }},
        {717, [](DisplayMenu& w) { return w.View().ShowCoordinates(); }},
        {718, [](DisplayMenu& w) { return w.View().ShowCombatModifiers(); }},
        {719, [](DisplayMenu& w) { return w.View().ShowUnitStrength(); }},
        {723, [](DisplayMenu& w) { return w.View().ShowAIOrders(); }},
        {724, [](DisplayMenu&) { return Colors.Get(); }},
        {730, [](DisplayMenu& w) { return w.View().GetOverlayMode() == 5; }},
    };
    for (const ToggleCase& c : cases) {
        // The starting state is read and not assumed, so a case holds whatever the default is. The
        // second run puts that state back, and the next case is not affected by this one.
        const bool before = c.shown(*window);
        EXPECT_EQ(Checked(c.id), before) << c.id;
        Run(c.id);
        EXPECT_NE(c.shown(*window), before) << c.id;
        EXPECT_EQ(Checked(c.id), !before) << c.id;
        Run(c.id);
        EXPECT_EQ(c.shown(*window), before) << c.id;
        EXPECT_EQ(Checked(c.id), before) << c.id;
        EXPECT_TRUE(window->Commands().Action(c.id)->isEnabled()) << c.id;
    }
}

TEST_F(DisplayMenuTest, EveryKeyRunsItsCommand)
{
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        unsigned id;
    };
    // Some keys differ only in their modifier: plain Slash is 718 and the keypad's is 804, plain
    // Minus is 1502 and the keypad's 807, F is 802 and Shift+F 730, Q is 811 and Alt+Q 720.
    const KeyCase cases[] = {
        {Qt::Key_U, {}, 701},
        {Qt::Key_B, {}, 702},
        {Qt::Key_T, {}, 703},
        {Qt::Key_Backspace, {}, 704},
        {Qt::Key_L, {}, 705},
        {Qt::Key_O, {}, 706},
        {Qt::Key_Y, {}, 707},
        {Qt::Key_H, {}, 708},
        {Qt::Key_V, {}, 709},
        {Qt::Key_C, {}, 710},
        {Qt::Key_QuoteLeft, {}, 712},
        {Qt::Key_BracketLeft, {}, 713},
        {Qt::Key_BracketRight, {}, 714},
        {Qt::Key_0, {}, 715},
        {Qt::Key_Period, {}, 716},
        {Qt::Key_Comma, {}, 717},
        {Qt::Key_Slash, {}, 718},
        {Qt::Key_Tab, {}, 719},
        {Qt::Key_Q, Qt::AltModifier, 720},
        {Qt::Key_Semicolon, {}, 723},
        {Qt::Key_Z, {}, 724},
        {Qt::Key_1, {}, 725},
        {Qt::Key_2, {}, 726},
        {Qt::Key_3, {}, 727},
        {Qt::Key_4, {}, 728},
        {Qt::Key_5, {}, 729},
        {Qt::Key_F, Qt::ShiftModifier, 730},
        {Qt::Key_E, {}, 801},
        {Qt::Key_F, {}, 802},
        {Qt::Key_M, {}, 803},
        {Qt::Key_Slash, Qt::KeypadModifier, 804},
        {Qt::Key_D, {}, 805},
        {Qt::Key_S, {}, 806},
        {Qt::Key_Minus, Qt::KeypadModifier, 807},
        {Qt::Key_X, {}, 808},
        {Qt::Key_I, {}, 809},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 810},
        {Qt::Key_Q, {}, 811},
        {Qt::Key_A, {}, 812},
        {Qt::Key_G, {}, 813},
        {Qt::Key_W, {}, 814},
        {Qt::Key_Plus, Qt::KeypadModifier, 815},
        {Qt::Key_K, {}, 817},
        {Qt::Key_Equal, {}, 1501},
        {Qt::Key_Minus, {}, 1502},
        {Qt::Key_N, {}, 1503},
        {Qt::Key_P, {}, 1504},
    };
    QSignalSpy ran(&window->Commands(), &CommandRegistry::CommandRan);
    for (const KeyCase& c : cases) {
        // Drops the signals of the previous key; otherwise the count below would be met by them
        // even if this key did nothing.
        ran.clear();
        QTest::keyClick(window.get(), c.key, c.modifiers);
        // A zoom step runs the command of its level inside it: its own signal comes last.
        ASSERT_GE(ran.count(), 1) << c.id;
        // Reads the last signal's first argument, the command number. Key 5 leaves the map at
        // level 4, so Minus later steps down to level 3 and the signals are 728, then 1502.
        EXPECT_EQ(ran.back().front().toUInt(), c.id);
    }
    // Alt+Q in the table has opened the organisation window, which is not modal and would
    // otherwise stay up.
    window->Organizations()->hide();
}

TEST_F(DisplayMenuTest, MapTextModesExcludeEachOther)
{
    MapView& v = window->View();
    // Reads the four flags afresh at each call, in the order of commands 716 to 719, so one
    // comparison shows both the mode that is on and the three that are off.
    const auto modes = [&v] {
        return std::vector<bool>{v.ShowElevations(), v.ShowCoordinates(), v.ShowCombatModifiers(),
                                 v.ShowUnitStrength()};
    };
    Run(716);
    EXPECT_EQ(modes(), (std::vector<bool>{true, false, false, false}));
    Run(717);
    EXPECT_EQ(modes(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(Checked(716));
    EXPECT_TRUE(Checked(717));
    Run(719);
    EXPECT_EQ(modes(), (std::vector<bool>{false, false, false, true}));
    // The same command a second time leaves no text at all, and does not bring back the mode
    // before it.
    Run(719);
    EXPECT_EQ(modes(), (std::vector<bool>(4, false)));
}

TEST_F(DisplayMenuTest, ZoomLevelsAndZoomingInAndOut)
{
    MapView& v = window->View();
    for (int level = 0; level <= 4; ++level) {
        Run(725 + static_cast<unsigned>(level));
        EXPECT_EQ(v.ZoomLevel(), level);
        // Goes through all five marks, so a mark left on at the previous level is caught as well
        // as a missing one. Level 3, for example, must mark 728 alone.
        for (unsigned id = 725; id <= 729; ++id) {
            EXPECT_EQ(Checked(id), id == 725 + static_cast<unsigned>(level)) << level << " " << id;
        }
    }
    // In from each level to the next, nothing at the top; out the other way.
    const int in[] = {1, 2, 3, 4, 4};
    const int out[] = {0, 0, 1, 2, 3};
    for (int level = 0; level <= 4; ++level) {
        Run(725 + static_cast<unsigned>(level));
        Run(DisplayMenu::ZoomIn);
        EXPECT_EQ(v.ZoomLevel(), in[level]) << level;
        // Zooming in has moved the level, so it is set again before zooming out: from 2, in gives
        // 3, back to 2, out gives 1.
        Run(725 + static_cast<unsigned>(level));
        Run(DisplayMenu::ZoomOut);
        EXPECT_EQ(v.ZoomLevel(), out[level]) << level;
    }
}

TEST_F(DisplayMenuTest, TheWheelZoomsOnlyWithWheelZoomOn)
{
    MapView& v = window->View();
    // Level 2 is the middle one and leaves room for a step either way; at level 0 or 4 one of the
    // two turns could have no effect even with the wheel working.
    Run(727);
    const auto turn = [&v](int delta) {
        const QPointF at(100, 100);
        QWheelEvent wheel(at, v.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the level can be checked straight after a turn, and it
        // leaves the event with the caller, as one on the stack requires. A delta of 120 is one
        // notch of an ordinary wheel.
        QApplication::sendEvent(v.viewport(), &wheel);
    };
    const int scrolled = v.PosY();
    Wheel.Set(false);
    turn(120);
    turn(-120);
    EXPECT_EQ(v.ZoomLevel(), 2);
    EXPECT_EQ(v.PosY(), scrolled);
    Wheel.Set(true);
    turn(120);
    EXPECT_EQ(v.ZoomLevel(), 3);
    turn(-120);
    // Two turns back from level 3 pass the starting level and end at 1, which shows that the wheel
    // also zooms out below where it began.
    turn(-120);
    EXPECT_EQ(v.ZoomLevel(), 1);
}

TEST_F(DisplayMenuTest, InitialViewIsTakenAtCreation)
{
    // The setting counts only while a window is being made, so the fixture's window is given up
    // and a new one is built after the value is written.
    window.reset();
    ProfileStore::Application().WriteInt("Options", "initial", ZoomOut3D);
    window = MakeShownWindow<DisplayMenu>();
    EXPECT_EQ(window->View().ZoomLevel(), 3);
    EXPECT_TRUE(Checked(728));
}

TEST_F(DisplayMenuTest, OverlaysAreRefusedOutsideTheirPhases)
{
    Control& engine = window->Engine();
    struct PhaseCase {
        int phase;
        unsigned id;
        const char* refusal; // null when the overlay comes on
    };
    // Reachable hexes need the movement phase, and the fire range is refused in melee. Visible
    // hexes and command range, 709 and 710, have no such limit, so melee is enough to show it.
    const PhaseCase cases[] = {
        {MovementPhase, 708, nullptr},
        {DefensiveFirePhase, 708, "Cannot highlight reachable hexes unless in Movement Phase"},
        {OffensiveFirePhase, 708, "Cannot highlight reachable hexes unless in Movement Phase"},
        {MeleePhase, 708, "Cannot highlight reachable hexes unless in Movement Phase"},
        {MovementPhase, 730, nullptr},
        {OffensiveFirePhase, 730, nullptr},
        {MeleePhase, 730, "Cannot highlight fire range unless in Movement/Fire Phase"},
        {MeleePhase, 709, nullptr},
        {MeleePhase, 710, nullptr},
    };
    for (const PhaseCase& c : cases) {
        // Sets the phase directly, which spares the test from playing through the turn to reach
        // it.
        engine._phase = c.phase;
        window->SetStatusText("");
        // The commands toggle, so an overlay left on would be switched off by the next case: 730
        // comes on in the movement phase and is run again in the offensive fire phase, where it
        // must come on anew. The status text is emptied for a like reason, so an old refusal is
        // not read as a new one.
        window->View().ClearOverlay();
        Run(c.id);
        EXPECT_EQ(Checked(c.id), c.refusal == nullptr) << c.id << " in phase " << c.phase;
        EXPECT_EQ(Status(), c.refusal ? c.refusal : "") << c.id << " in phase " << c.phase;
    }
}

TEST_F(DisplayMenuTest, HighlightsToggleAndReplaceEachOther)
{
    MapView& v = window->View();
    for (unsigned id = 801; id <= 816; ++id) {
        // 811 needs a selected unit and 817 a set of commanded units, so both have tests of their
        // own. For the rest the mode is the number less 801: 805 gives 4 and 816 gives 15.
        if (id == 811) {
            continue;
        }
        Run(id);
        EXPECT_EQ(v.GetHighlightMode(), static_cast<int>(id - 801)) << id;
        for (unsigned other = 801; other <= 817; ++other) {
            EXPECT_EQ(Checked(other), other == id) << id << " " << other;
        }
    }
    // The loop ends with 816 highlighted, so the first run replaces it and only the second
    // switches 805 off.
    Run(805);
    Run(805);
    EXPECT_EQ(v.GetHighlightMode(), -1);
    EXPECT_FALSE(Checked(805));
}

TEST_F(DisplayMenuTest, CommandedUnitsSwitchesItsOwnHighlightOff)
{
    MapView& v = window->View();
    // Turns mode 16 on directly with empty lists, since the command is tested here only for
    // switching it off.
    v.HighlightCommanded({}, {});
    ASSERT_EQ(v.GetHighlightMode(), 16);
    Run(817);
    EXPECT_EQ(v.GetHighlightMode(), -1);
}

// The first hex of the side to move with a unit that belongs to a formation.
HexPos HexWithFormationUnit(DisplayMenu& window)
{
    Control& engine = window.Engine();
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            // Item counts from 1 and gives null for an empty hex, so head is tested before its
            // unit is read. Only the first unit of a stack is looked at: a hex is passed over if
            // just a later one has a formation.
            const auto* head = engine._hexUnits[x][y].Item(1);
            if (head && head->_item.item && head->_item.Formation() && engine.SideOfHex(x, y) == engine.Side()) {
                return {x, y};
            }
        }
    }
    // A hex off the map stands for no match; callers can catch it with IsOnMap before using it as
    // an index.
    return {-1, -1};
}

TEST_F(DisplayMenuTest, OrganizationHighlightFollowsTheSelectionAndAltClimbs)
{
    const HexPos hex = HexWithFormationUnit(*window);
    ASSERT_TRUE(window->Engine().IsOnMap(hex.x, hex.y));
    window->SelectHex(hex.x, hex.y);
    // Index 0 in the hex info is the same unit as Item(1) in the stack, so the formation read
    // below belongs to the selected unit.
    window->HexInfo().SelectUnit(0);
    MapView& v = window->View();
    const UnitState& unit = window->Engine()._hexUnits[hex.x][hex.y].Item(1)->_item;
    Run(811);
    EXPECT_EQ(v.GetHighlightMode(), 10);
    EXPECT_EQ(v.HighlightItem(), unit.Formation());
    EXPECT_EQ(v.HighlightItem2(), unit.item);
    EXPECT_TRUE(Checked(811));
    // With Alt held the highlight climbs to the parent, and past the top it goes.
    QTest::keyPress(window.get(), Qt::Key_Alt, Qt::AltModifier);
    // The command learns of Alt from the keyboard state and not from an argument, so the press
    // must have registered before the first run.
    ASSERT_TRUE(AltKeyHeld());
    Item* climbed = unit.Formation();
    while (climbed) {
        // Steps to the parent first and then expects the command to have done the same. From a
        // brigade whose parent is a top formation, the first run shows that formation; the second
        // expects a null item and mode -1, and the loop ends.
        climbed = climbed->Parent();
        Run(811);
        EXPECT_EQ(v.HighlightItem(), climbed);
        EXPECT_EQ(v.GetHighlightMode(), climbed ? 10 : -1);
    }
    // Alt has to be up again, or the next run would climb instead of toggling. The two plain runs
    // then put the highlight on and take it off.
    QTest::keyRelease(window.get(), Qt::Key_Alt, Qt::NoModifier);
    Run(811);
    Run(811);
    EXPECT_EQ(v.GetHighlightMode(), -1);
}

TEST_F(DisplayMenuTest, OrganizationHighlightOfAFogSideIsRefused)
{
    const HexPos hex = HexWithFormationUnit(*window);
    ASSERT_TRUE(window->Engine().IsOnMap(hex.x, hex.y));
    // The helper picks a hex of the side to move, so the fog falls on that same side. The unit is
    // selected as in the test above, which leaves the fog as the only difference.
    window->Engine().SetFogOfWar(window->Engine().SideOfHex(hex.x, hex.y), true);
    window->SelectHex(hex.x, hex.y);
    window->HexInfo().SelectUnit(0);
    Run(811);
    EXPECT_EQ(window->View().GetHighlightMode(), -1);
}

TEST_F(DisplayMenuTest, StackCursorVisitsTheSideToMoveUntilAllAreConsidered)
{
    Control& engine = window->Engine();
    for (const unsigned id : {1503u, 1504u}) {
        // The loop below stops as soon as the sink holds a box, so each direction needs an empty
        // one; the box from 1503 would end the run of 1504 before it began.
        sink = std::make_shared<ScriptedMessageSink>();
        InstallMessageSink(sink);
        int visited = 0;
        // The limit of 500 turns a cursor that never finishes into a failed check for the box,
        // where the test would otherwise go round for ever.
        for (; visited < 500 && sink->Shown().empty(); ++visited) {
            Run(id);
            // The run that brings up the box reaches no new stack, so the hex is checked only
            // while no box has been shown.
            if (sink->Shown().empty()) {
                const HexPos hex = window->View().CurrentHex();
                EXPECT_EQ(engine.SideOfHex(hex.x, hex.y), engine.Side());
                EXPECT_EQ(window->HexInfo().CurrentHex(), hex);
            }
        }
        // The count includes the run that brought up the box, so more than 1 means at least one
        // stack was visited before it.
        EXPECT_GT(visited, 1) << id;
        ASSERT_EQ(sink->Shown().size(), 1u) << id;
        EXPECT_EQ(LastBoxText(), "All units have been considered");
        EXPECT_EQ(LastBoxCaption(), id == 1503 ? "Next Stack Dialog" : "Previous Stack Dialog");
    }
}

TEST_F(DisplayMenuTest, StackCursorIsRefusedUnderFogOfWar)
{
    Control& engine = window->Engine();
    const HexPos before = window->View().CurrentHex();
    engine.SetFogOfWar(engine.Side(), true);
    for (const unsigned id : {1503u, 1504u}) {
        // Emptied before each command, so the second one must write the refusal itself.
        window->SetStatusText("");
        Run(id);
        EXPECT_EQ(Status(), "Next Stack may not be used when FOW is in effect");
    }
    EXPECT_EQ(window->View().CurrentHex(), before);
    EXPECT_TRUE(sink->Shown().empty());
}

// Answers that control is not local, so the refusal can be reached without a remote game. The
// inherited constructors let MakeShownWindow build it like the ordinary window.
class RemoteWindow : public DisplayMenu {
public:
    using DisplayMenu::DisplayMenu;
    bool IsLocalControl() override { return false; }
};

TEST_F(DisplayMenuTest, StackCursorIsRefusedUnderRemoteControl)
{
    auto remote = MakeShownWindow<RemoteWindow>();
    const HexPos before = remote->View().CurrentHex();
    for (const unsigned id : {1503u, 1504u}) {
        remote->SetStatusText("");
        // Goes through this window's own registry, as Run would act on the fixture's window.
        remote->Commands().Run(id);
        EXPECT_EQ(remote->StatusBar().Text(), "Cannot advance to next stack under Remote Control");
    }
    EXPECT_EQ(remote->View().CurrentHex(), before);
}

TEST_F(DisplayMenuTest, MenusHoldTheItemsInTheirOrder)
{
    QStringList highlight;
    QStringList info;
    for (QAction* top : window->menuBar()->actions()) {
        if (top->text() == "Info") {
            for (QAction* item : top->menu()->actions()) {
                info << item->text();
            }
        }
        if (top->text() != "View") {
            continue;
        }
        for (QAction* item : top->menu()->actions()) {
            if (item->menu() && item->text() == "Highlight") {
                for (QAction* entry : item->menu()->actions()) {
                    // Lists the command numbers and not the texts, so the joined string fixes both
                    // the choice and the order. An action without a number would appear as 0.
                    highlight << QString::number(entry->data().toUInt());
                }
            }
        }
    }
    // The order is the menu's own and not numeric, and 816 is not among the entries although the
    // command itself works.
    EXPECT_EQ(highlight.join(","), "808,801,812,802,803,804,805,814,813,815,809,810,807,806,811,817");
    // The tab separates the text from the key shown beside it, and both are part of the action's
    // text, so a changed key fails here too.
    EXPECT_TRUE(info.contains("Show Organization...\tAlt+Q"));
    EXPECT_TRUE(info.contains("Find Leader or Units...\tAlt+\\"));
    EXPECT_EQ(window->Commands().Action(701)->statusTip(), "Toggle display of units (U)");
    EXPECT_EQ(window->Commands().Action(721)->toolTip(), "Unit/Leader Search (Alt+\\)");
    EXPECT_EQ(window->Commands().Action(1504)->toolTip(), "Previous Stack (P)");
}

TEST_F(DisplayMenuTest, ScreenshotOfEachOverlayAndHighlight)
{
    Run(727);
    // The reachable hexes and the fire range are both allowed in the movement phase, so one phase
    // serves all four overlays. The selected formation unit gives 811 something to highlight.
    window->Engine()._phase = MovementPhase;
    const HexPos hex = HexWithFormationUnit(*window);
    window->GoToHex(hex.x, hex.y, true);
    window->HexInfo().SelectUnit(0);
    const std::pair<unsigned, const char*> overlays[] = {{709, "overlay-visible"},
                                                         {710, "overlay-command-range"},
                                                         {708, "overlay-reachable"},
                                                         {730, "overlay-fire-range"}};
    for (const auto& [id, name] : overlays) {
        Run(id);
        KeepScreenshot(name);
        // Toggles the overlay off again, so it does not show in the pictures that follow. The
        // highlights below need no such step because each replaces the one before.
        Run(id);
    }
    Run(811);
    KeepScreenshot("highlight-organization");
    for (unsigned id = 801; id <= 815; ++id) {
        if (id != 811) {
            Run(id);
            KeepScreenshot("highlight-" + std::to_string(id));
        }
    }
    Run(716);
    KeepScreenshot("map-elevations");
    Run(729);
    KeepScreenshot("3d-normal");
    // The outcome is the set of pictures, for a person to look at; no state is compared in this
    // test.
    SUCCEED();
}

} // namespace
