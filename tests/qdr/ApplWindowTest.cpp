// The main window's frame and Settings layers on the bundled battle: the order
// of the chain's operations, the options at creation and exit, the layout of
// the view and the panel, the side and turn menus and the Settings menu's
// items.
#include "MapStatus.h"
#include "OptionsMenu.h"
#include "ProfileStore.h"
#include "ScriptedMessageSink.h"
#include "ToolBarLayout.h"
#include "WindowTestSupport.h"

#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace GameOptions;

// A layer above the Settings menu that records when the chain's operations run.
class RecordingLayer : public OptionsMenu {
public:
    using OptionsMenu::OptionsMenu;

    // Every override appends here, so the order of the strings is the order of the calls, and a
    // test can compare the whole list at once.
    std::vector<std::string> calls;

    // The base is called between two entries, so whatever it calls on this layer lands between
    // them. That is how the expected list shows HideToolWindows running inside GameLoaded.
    bool GameLoaded() override
    {
        calls.push_back("GameLoaded before");
        const bool loaded = OptionsMenu::GameLoaded();
        calls.push_back("GameLoaded after");
        return loaded;
    }
    // This and the next two overrides only record. They don't call the base, so no tool windows
    // are made, hidden or destroyed in these tests.
    void CreateToolWindows() override { calls.push_back("CreateToolWindows"); }
    void HideToolWindows() override { calls.push_back("HideToolWindows"); }
    void DestroyToolWindows() override { calls.push_back("DestroyToolWindows"); }
    bool StartUpAction() override
    {
        // Its questions are modal: asked inside a paint, the window could not paint under them.
        const bool inPaint =
            testAttribute(Qt::WA_WState_InPaintEvent) || View().viewport()->testAttribute(Qt::WA_WState_InPaintEvent);
        // The two texts differ so that an action started from a paint event breaks the exact
        // comparison of the list, and the failure names the reason.
        calls.push_back(inPaint ? "StartUpAction inside a paint" : "StartUpAction");
        return true;
    }

protected:
    // The entry is made before the base runs, so the commands and tool windows that the base's
    // creation sets up are recorded after it.
    bool OnCreate() override
    {
        calls.push_back("OnCreate");
        if (!OptionsMenu::OnCreate()) {
            return false;
        }
        // Item 1303 stands for the whole Settings menu: finding it here shows that registration
        // was done by the time the base's OnCreate returned.
        calls.push_back(Commands().Has(1303) ? "commands registered" : "no commands");
        return true;
    }
    // The base registers its items first; then the side items 904 to 907 and NextTurn are added
    // with empty handlers. The side menu test looks these up by number, and running one does
    // nothing.
    void RegisterCommands() override
    {
        OptionsMenu::RegisterCommands();
        calls.push_back("RegisterCommands");
        for (unsigned id = 904; id <= 907; ++id) {
            Commands().Add(id, nullptr, [] {});
        }
        Commands().Add(NextTurn, nullptr, [] {});
    }
};

// googletest builds a new fixture for each test, so the guard is in place before the body runs. A
// window held in a local of the body is destroyed before the guard is.
class MainWindowTest : public ::testing::Test {
protected:
    GameHomeGuard home;
};

TEST_F(MainWindowTest, ChainOperationsRunInOrderAndTheStartUpActionOnce)
{
    // The flag lives outside the window, so its value could be left from an earlier test in the
    // same process. It is set before the window is made, so that this window's first paint counts
    // as the first.
    _firstPaint = true;
    auto window = MakeShownWindow<RecordingLayer>();
    const std::vector<std::string> expected = {
        "OnCreate",          "RegisterCommands", "CreateToolWindows", "commands registered",
        "GameLoaded before", "HideToolWindows",  "GameLoaded after",  "StartUpAction"};
    EXPECT_EQ(window->calls, expected);
    // Asks for more paints, one queued and one immediate, then runs the events. The count must
    // stay at one, which shows that later paints don't start the action again.
    window->update();
    window->View().viewport()->repaint();
    ProcessWindowEvents();
    EXPECT_EQ(std::count(window->calls.begin(), window->calls.end(), "StartUpAction"), 1);
    window->close();
    EXPECT_EQ(window->calls.back(), "DestroyToolWindows");
}

// The four items come from RecordingLayer::RegisterCommands, which gives them empty handlers; only
// their texts are checked here. Each must carry the name of the battle's second side, Allies.
TEST_F(MainWindowTest, SideMenuCarriesTheSecondSidesName)
{
    auto window = MakeShownWindow<RecordingLayer>();
    EXPECT_EQ(window->Commands().Action(904)->text(), "Allies (Manual)");
    EXPECT_EQ(window->Commands().Action(905)->text(), "Allies (Command Control)");
    EXPECT_EQ(window->Commands().Action(906)->text(), "Allies (Automatic)");
    EXPECT_EQ(window->Commands().Action(907)->text(), "Allies (Automatic with Fog-of-War)");
}

TEST_F(MainWindowTest, TurnMenuFollowsPhaseBasedPlay)
{
    auto window = MakeShownWindow<RecordingLayer>();
    // The rule bit is written straight into the engine, which doesn't touch the menu, so
    // UpdateTurnMenu has to be called after each change. With the bit set only NextTurnPhase is
    // registered, with it clear only NextTurn.
    window->Engine()._rules |= 0x10;
    window->UpdateTurnMenu();
    EXPECT_TRUE(window->Commands().Has(ApplWindow::NextTurnPhase));
    EXPECT_FALSE(window->Commands().Has(ApplWindow::NextTurn));
    EXPECT_EQ(window->Commands().Action(ApplWindow::NextTurnPhase)->text(), "Next");
    window->Engine()._rules &= ~0x10u;
    window->UpdateTurnMenu();
    EXPECT_TRUE(window->Commands().Has(ApplWindow::NextTurn));
    EXPECT_FALSE(window->Commands().Has(ApplWindow::NextTurnPhase));
}

// A load keeps the toolbar unless the command of its next button changed with the rules.
TEST_F(MainWindowTest, TheToolBarIsMadeAgainOnlyForAnotherNextCommand)
{
    auto window = MakeShownWindow<OptionsMenu>();
    // A visible size and a category are chosen first, so that there is a toolbar whose identity
    // can be compared.
    ToolBarType.Set(ToolBarMedium);
    ToolBarCategory.Set(ToolBarAll);
    window->UpdateTurnMenu();
    const QToolBar* kept = window->ToolBar();
    ASSERT_NE(kept, nullptr);
    window->UpdateTurnMenu();
    EXPECT_EQ(window->ToolBar(), kept);
    // The exclusive or flips the bit whichever way it stood, so the next command changes without
    // the test knowing the battle's rules: 0x571798A, for example, would become 0x571799A.
    window->Engine()._rules ^= 0x10;
    window->UpdateTurnMenu();
    EXPECT_NE(window->ToolBar(), kept);
}

TEST_F(MainWindowTest, StoredOptionsTakeEffectAtCreation)
{
    // The values are stored before the window exists, because the test is about what creation
    // reads. Writing them afterwards would test nothing.
    ProfileStore& profile = ProfileStore::Application();
    profile.WriteInt("Options", "toolbartype", 1);
    profile.WriteInt("Options", "toolbarcategory", 3);
    profile.WriteInt("Options", "info", 2);
    profile.WriteInt("Options", "rules", 0x12);
    profile.WriteInt("Options", "blink", 0);
    auto window = MakeShownWindow<OptionsMenu>();
    EXPECT_EQ(_toolBarType, ToolBarMedium);
    EXPECT_EQ(_toolBarCategory, ToolBarAll);
    EXPECT_EQ(window->HexInfo().Position(), HexInfoTop);
    EXPECT_FALSE(window->View().Blinking());
    // Position 2 puts the panel at the top, 133 pixels high, so the view must begin at 133,
    // directly beneath it.
    EXPECT_EQ(window->HexInfo().geometry().height(), 133);
    EXPECT_EQ(window->View().geometry().top(), 133);
}

TEST_F(MainWindowTest, ScrollBarsShowFromTheStartWithoutAutoScroll)
{
    ProfileStore::Application().WriteInt("Options", "auto", 0);
    auto window = MakeShownWindow<OptionsMenu>();
    EXPECT_TRUE(window->View().horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window->View().verticalScrollBar()->isVisible());
    // A maximum above zero means the map is larger than the view, so the bars are shown with a
    // real range to scroll.
    EXPECT_GT(window->View().horizontalScrollBar()->maximum(), 0);
}

TEST_F(MainWindowTest, OptionsChangedAfterTheWindowIsGoneReachNothing)
{
    auto window = MakeShownWindow<OptionsMenu>();
    // The options are globals and outlive the window. Each Set below must work with the window
    // destroyed; a handler still bound to it would reach a dead object.
    window.reset();
    Info.Set(HexInfoTop);
    // Negating the current value makes this a real change whatever was stored.
    Blink.Set(!Blink.Get());
    ToolBarType.Set(ToolBarLarge);
    EXPECT_EQ(Info.Get(), HexInfoTop);
}

TEST_F(MainWindowTest, DefaultRulesReachTheEngine)
{
    // A Qt widget needs the application object to exist first. This test makes its window directly
    // instead of through MakeShownWindow, so it asks for the application itself.
    WindowTestApplication();
    auto window = std::make_unique<OptionsMenu>(false, 0);
    // The window is created but not shown here, so the rules must reach the engine without help
    // from a show or a paint.
    window->Create();
    EXPECT_EQ(window->Engine()._rules, 0x571798Au);
}

TEST_F(MainWindowTest, LastViewIsSavedAsTheInitialView)
{
    auto window = MakeShownWindow<OptionsMenu>();
    window->Commands().Run(1201);
    // The zoom is changed through the view, not through a menu item, so the 3 stored on closing
    // can only come from the level the view had at the end. The stored last flag stays 1.
    window->View().SetZoomLevel(3, 10, 10);
    window->close();
    EXPECT_EQ(ProfileStore::Application().ReadInt("Options", "initial", -1), 3);
    EXPECT_EQ(ProfileStore::Application().ReadInt("Options", "last", -1), 1);
}

// One Settings item and the rectangles it must give, both in the coordinates of the central
// widget.
struct PositionCase {
    unsigned command;
    QRect view;
    QRect panel;
};

TEST_F(MainWindowTest, HexInfoItemsMoveThePanelAtOnce)
{
    auto window = MakeShownWindow<OptionsMenu>();
    // Measured from the central widget, which leaves out the menu bar, the toolbars and the status
    // bar, so the expected numbers don't depend on the style.
    const QSize band = window->centralWidget()->size();
    const int w = band.width();
    const int h = band.height();
    // In a band of 800 by 500, item 1302 gives a view 604 wide with the panel from x = 604, and
    // item 1303 gives a view 367 high from y = 133. The left position comes last because it is the
    // default, and choosing it first would move nothing.
    const PositionCase cases[] = {
        {1302, {0, 0, w - 196, h}, {w - 196, 0, 196, h}},
        {1303, {0, 133, w, h - 133}, {0, 0, w, 133}},
        {1304, {0, 0, w, h - 133}, {0, h - 133, w, 133}},
        {1301, {196, 0, w - 196, h}, {0, 0, 196, h}},
    };
    for (const PositionCase& c : cases) {
        // No events are processed between the command and the checks, so the layout must be done
        // within the command itself.
        window->Commands().Run(c.command);
        EXPECT_EQ(window->View().geometry(), c.view) << c.command;
        EXPECT_EQ(window->HexInfo().geometry(), c.panel) << c.command;
        EXPECT_TRUE(window->Commands().Action(c.command)->isChecked()) << c.command;
    }
    window->Commands().Run(ApplWindow::FullScreenMap);
    EXPECT_EQ(window->View().geometry(), QRect(0, 0, w, h));
    EXPECT_FALSE(window->HexInfo().isVisible());
    EXPECT_TRUE(window->Commands().Action(ApplWindow::FullScreenMap)->isChecked());
}

TEST_F(MainWindowTest, ResizeKeepsTheViewsPlace)
{
    auto window = MakeShownWindow<OptionsMenu>(900, 600);
    MapView& view = window->View();
    view.ScrollTo(7, 5);
    // Asserted, not just expected: if the view had stopped short of (7, 5), the comparison after
    // the resize would say nothing.
    ASSERT_EQ(view.PosX(), 7);
    ASSERT_EQ(view.PosY(), 5);
    window->resize(1000, 700);
    ProcessWindowEvents();
    EXPECT_EQ(view.PosX(), 7);
    EXPECT_EQ(view.PosY(), 5);
    EXPECT_GT(view.MaxX(), 0);
    EXPECT_GT(view.MaxY(), 0);
}

TEST_F(MainWindowTest, CurrentHexStartsAtTheUnitsNotUnderTheCompass)
{
    auto window = MakeShownWindow<OptionsMenu>();
    const HexPos current = window->View().CurrentHex();
    EXPECT_NE(current, window->View().CompassHex());
    EXPECT_NE(current, HexPos(0, 0));
    EXPECT_EQ(window->windowTitle().toStdString(), window->Engine().Title().Text());
}

TEST_F(MainWindowTest, SettingsItemsSetTheirOptions)
{
    auto window = MakeShownWindow<OptionsMenu>();
    CommandRegistry& commands = window->Commands();
    // The old value is kept because the item toggles; the test then holds for either default.
    const bool prompt = Prompt.Get();
    commands.Run(1102);
    EXPECT_NE(Prompt.Get(), prompt);
    EXPECT_EQ(commands.Action(1102)->isChecked(), Prompt.Get());
    commands.Run(1127);
    EXPECT_EQ(ContoursColor.Get(), 2);
    EXPECT_EQ(window->View().ContourColour(), 2);
    commands.Run(1153);
    EXPECT_EQ(ToolBarCategory.Get(), ToolBarCombat);
    EXPECT_EQ(_toolBarCategory, ToolBarCombat);
    // Choosing a fixed start view also switches Last off, and the check mark must move with it:
    // 1204 is checked and 1203 is not.
    commands.Run(1204);
    EXPECT_EQ(Initial.Get(), ZoomNormal2D);
    EXPECT_FALSE(Last.Get());
    EXPECT_TRUE(commands.Action(1204)->isChecked());
    EXPECT_FALSE(commands.Action(1203)->isChecked());
    EXPECT_EQ(commands.Action(1203)->statusTip(), "Display 2D Zoom-Out view on startup");
    EXPECT_EQ(commands.Action(1204)->statusTip(), "Display 2D Normal view on startup");
}

TEST_F(MainWindowTest, ToolbarNoneHidesAndRestoresTheSize)
{
    auto window = MakeShownWindow<OptionsMenu>();
    window->Commands().Run(1160);
    // The size must be known before hiding, since the second run of ToolbarNone has to bring back
    // Large and not some default.
    ASSERT_EQ(_toolBarType, ToolBarLarge);
    window->Commands().Run(OptionsMenu::ToolbarNone);
    EXPECT_EQ(ToolBarType.Get(), ToolBarNone);
    EXPECT_TRUE(window->Commands().Action(OptionsMenu::ToolbarNone)->isChecked());
    window->Commands().Run(OptionsMenu::ToolbarNone);
    EXPECT_EQ(ToolBarType.Get(), ToolBarLarge);
}

// Each item of the Toolbar menu's Category popup, chosen as the menu chooses it, shows
// its own toolbar and keeps its value, whichever category was shown before; the static
// toolbar leaves the menus without pictures.
TEST_F(MainWindowTest, EveryToolbarCategoryItemShowsItsCategory)
{
    auto window = MakeShownWindow<OptionsMenu>();
    // The static toolbar is entered from two different categories and left for two others, so a
    // change that only works from one starting point is caught. The numbers don't follow one
    // pattern: 1150 is the static one.
    const std::vector<std::pair<unsigned, ToolBarCategoryValue>> items = {
        {1151, ToolBarAll},       {1152, ToolBarUnit},      {1153, ToolBarCombat},    {1154, ToolBarReport},
        {1155, ToolBarMap},       {1156, ToolBarHighlight}, {1150, ToolBarStaticAll}, {1152, ToolBarUnit},
        {1150, ToolBarStaticAll}, {1151, ToolBarAll}};
    for (const auto& [id, category] : items) {
        // Triggering the action, unlike running the command by number, lets Qt toggle a checkable
        // item first. The category must come out right and the item stay checked even so.
        window->Commands().Action(id)->trigger();
        ProcessWindowEvents();
        EXPECT_EQ(ToolBarCategory.Get(), category) << "item " << id;
        EXPECT_EQ(_toolBarCategory, category) << "item " << id;
        EXPECT_TRUE(window->Commands().Action(id)->isChecked()) << "item " << id;
    }
    // The static toolbar's pictures stay out of the menus that share its commands.
    QAction* mode = window->Commands().Action(ApplWindow::MoveFireMode);
    ASSERT_NE(mode, nullptr);
    // The picture must exist, since the toolbar shows it; only its display in menus is switched
    // off.
    EXPECT_FALSE(mode->icon().isNull());
    EXPECT_FALSE(mode->isIconVisibleInMenu());
}

TEST_F(MainWindowTest, ClearSettingsAskedNoChangesNothingYesResetsAll)
{
    auto sink = std::make_shared<ScriptedMessageSink>();
    // Installed before any command runs, so that the boxes are answered by the script and don't
    // wait for a person.
    InstallMessageSink(sink);
    auto window = MakeShownWindow<OptionsMenu>();
    // Moves the panel away from the default, so that No, which keeps Top, and Yes, which returns
    // to Left, give different results.
    window->Commands().Run(1303);
    // An entry outside the Options section. Reading back the default -1 after Yes shows that the
    // reset removes it too.
    ProfileStore::Application().WriteInt("DialogPreferences", "ArtDialog_POS_X", 5);
    sink->QueueAnswer(AnswerNo);
    window->Commands().Run(OptionsMenu::ClearSettings);
    EXPECT_EQ(Info.Get(), HexInfoTop);
    sink->QueueAnswer(AnswerYes);
    window->Commands().Run(OptionsMenu::ClearSettings);
    EXPECT_EQ(Info.Get(), HexInfoLeft);
    EXPECT_EQ(Rules.Get(), 0x571798A);
    EXPECT_EQ(window->HexInfo().geometry().width(), 196);
    EXPECT_EQ(ProfileStore::Application().ReadInt("DialogPreferences", "ArtDialog_POS_X", -1), -1);
    // Two runs, two boxes: each run asks exactly once, whatever the answer.
    ASSERT_EQ(sink->Shown().size(), 2u);
    EXPECT_EQ(sink->Shown()[0].caption, "Clear Settings");
}

TEST_F(MainWindowTest, ContinuousModeSaysItsState)
{
    auto sink = std::make_shared<ScriptedMessageSink>();
    InstallMessageSink(sink);
    auto window = MakeShownWindow<OptionsMenu>();
    // Run twice so that both messages are seen and the mode ends off, as the last check confirms.
    window->Commands().Run(ApplWindow::ContinuousMode);
    window->Commands().Run(ApplWindow::ContinuousMode);
    ASSERT_EQ(sink->Shown().size(), 2u);
    EXPECT_EQ(sink->Shown()[0].text, "Mode ON");
    EXPECT_EQ(sink->Shown()[1].text, "Mode OFF");
    EXPECT_EQ(sink->Shown()[0].caption, "Continuous Mode");
    EXPECT_FALSE(window->IsContinuous());
}

TEST_F(MainWindowTest, MoveFireModeAndTheStatusBar)
{
    auto window = MakeShownWindow<OptionsMenu>();
    EXPECT_TRUE(window->IsMoveMode());
    window->Commands().Run(ApplWindow::MoveFireMode);
    EXPECT_FALSE(window->IsMoveMode());
    EXPECT_TRUE(window->Commands().Action(ApplWindow::MoveFireMode)->isChecked());
    // SetMoveMode is the temporary change here: RestoreMoveMode goes back to fire mode, which the
    // command had chosen, and not to the move mode the window started in.
    window->SetMoveMode(true);
    window->RestoreMoveMode();
    EXPECT_FALSE(window->IsMoveMode());
    window->ShowMessage("No units have been selected");
    EXPECT_EQ(window->StatusBar().Text(), "No units have been selected");
    window->StatusBar().ShowCoordinates(12, 7);
    EXPECT_EQ(window->StatusBar().CoordinatesText(), "(12, 7)");
}

TEST(MapStatusIndicator, CellsByState)
{
    EXPECT_EQ(MapStatus::IndicatorCell(0), -1);
    EXPECT_EQ(MapStatus::IndicatorCell(1), 90);
    EXPECT_EQ(MapStatus::IndicatorCell(2), 91);
    // The cells for states 3 and 4 are swapped against the counting order, so adding 89 to the
    // state would be wrong: it gives 92 for state 3. State 0 has no cell and gives -1.
    EXPECT_EQ(MapStatus::IndicatorCell(3), 93);
    EXPECT_EQ(MapStatus::IndicatorCell(4), 92);
}

} // namespace
