// The View menu's dialogs on the real window and the bundled battle: finding units,
// leaders and formations by name, the organisation window leading to the map, and
// the jump map moving the view.
#include "Control.h"
#include "DisplayMenuTestSupport.h"
#include "FindDialog.h"
#include "HexInfo.h"
#include "JumpDialog.h"
#include "MapStatus.h"
#include "OrgDialog.h"
#include "OrgTree.h"
#include "Sides.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Works the dialogs through their own widgets, then reads the outcome from the map view, the hex
// info and the message boxes. WorkModal takes one function that opens a modal dialog and another
// that acts on it while it is open; its result is true even for a dialog left with Escape, and
// false when none opened. The organisation window is not modal, so its tests open it by command
// and keep one reference to it through hiding and showing. Places from FindItemOnMap count from 1
// and the hex info's indices from 0, hence the "place - 1" in the checks.
QStringList Rows(const QListWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.count(); ++i) {
        rows << list.item(i)->text();
    }
    return rows;
}

TEST_F(DisplayMenuTest, SearchFindsWholeWordsWithoutRegardToCase)
{
    // Shown rather than run modally, so the test can go on from one search to the next in the same
    // dialog.
    FindDialog dialog("FindDialog", window.get(), window->Engine());
    dialog.show();
    // "issart" matches in another case, while "ISSAR", one letter short of the word, finds
    // nothing, and neither does an empty text.
    const std::pair<const char*, QStringList> cases[] = {
        {"issart", {"Brigade Issart", "Gen. Ferrand Issart"}},
        {"ISSAR", {}},
        {"", {}},
        {"Hussards", {"7e Hussards"}},
    };
    for (const auto& [text, expected] : cases) {
        // The previous search may have put its first result in the box, so each case writes its
        // own text. Results are compared as whole lists: a row left over from "issart" would fail
        // the "ISSAR" case.
        dialog.SearchBox()->setText(text);
        QTest::mouseClick(dialog.SearchButton(), Qt::LeftButton);
        EXPECT_EQ(Rows(*dialog.Results()), expected) << text;
        // The first result is chosen and its name fills the search box.
        EXPECT_EQ(dialog.SearchBox()->text(), expected.isEmpty() ? QString(text) : expected.front()) << text;
    }
    // Enter in the search box searches: "Search" is the default button.
    dialog.SearchBox()->setText("Daubrac");
    QTest::keyClick(dialog.SearchBox(), Qt::Key_Return);
    EXPECT_EQ(Rows(*dialog.Results()), (QStringList{"Brigade Daubrac", "Gen. Remy Daubrac"}));
    // Choosing a row is enough to copy its name to the box, with no new search. The search has
    // already chosen row 0, so only another row can show this.
    dialog.Results()->setCurrentRow(1);
    EXPECT_EQ(dialog.SearchBox()->text(), "Gen. Remy Daubrac");
    dialog.reject();
}

// Runs "Find Leader or Units..." with text in the search box, closed with OK.
bool FindWithOk(DisplayMenu& window, const QString& text)
{
    // Search is not clicked here, so the callers also rely on OK alone acting on the typed text.
    // The button is found by its object name, "1".
    return WorkModal<FindDialog>([&window] { window.Commands().Run(DisplayMenu::FindLeaderOrUnits); },
                                 [&text](FindDialog& dialog) {
                                     dialog.SearchBox()->setText(text);
                                     QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
                                 });
}

// The first item whose name holds the word; null when none.
Item* FirstNamed(const Control& engine, const char* word)
{
    ItemView found;
    engine.Oob().FindByWord(word, found);
    // First() is null when no name matched, so it is tested before its item is read; the callers
    // assert on the null.
    return found.First() ? found.First()->_item : nullptr;
}

TEST_F(DisplayMenuTest, FindGoesToAUnitAndSelectsIt)
{
    Item* unit = FirstNamed(window->Engine(), "Leger");
    ASSERT_NE(unit, nullptr);
    HexPos hex;
    // The call fills in the hex and returns the place within it, counted from 1: a unit at place 3
    // must end up selected as index 2.
    const int place = window->Engine().FindItemOnMap(unit, hex, false);
    ASSERT_GT(place, 0) << "the bundled battle has the unit on the map";
    // Puts a highlight on beforehand; without it the check for -1 below would pass even if the
    // command cleared nothing.
    window->View().HighlightOrganization(unit->Parent(), nullptr);
    ASSERT_TRUE(FindWithOk(*window, QString::fromUtf8(unit->Name().Text())));
    EXPECT_EQ(window->View().CurrentHex(), hex);
    EXPECT_EQ(window->HexInfo().CurrentHex(), hex);
    EXPECT_EQ(window->HexInfo().SelectedIndices(), std::vector<int>{place - 1});
    // The command began with the highlight off.
    EXPECT_EQ(window->View().GetHighlightMode(), -1);
    EXPECT_TRUE(sink->Shown().empty());
}

TEST_F(DisplayMenuTest, FindHighlightsAFormationWithoutMovingTheView)
{
    // A formation is only highlighted, in mode 10, so the hex noted here must still be current
    // afterwards. A unit, in the test above, moves the view to its own hex.
    const HexPos before = window->View().CurrentHex();
    ASSERT_TRUE(FindWithOk(*window, "Brigade Issart"));
    ASSERT_EQ(window->View().GetHighlightMode(), 10);
    EXPECT_STREQ(window->View().HighlightItem()->Name().Text(), "Brigade Issart");
    EXPECT_EQ(window->View().CurrentHex(), before);
}

TEST_F(DisplayMenuTest, FindFailuresAreReportedInBoxes)
{
    Control& engine = window->Engine();
    struct FailureCase {
        const char* text;
        int fogSide; // -1 none
        const char* box;
        const char* caption;
    };
    const FailureCase cases[] = {
        {"", -1, "Unable to find string in order-of-battle", "Find Error"},
        {"Nowhere", -1, "Unable to find string in order-of-battle", "Find Error"},
        {"Issart", 0, "Cannot attempt to find units under Extreme FOW", "Find FOW"},
    };
    for (const FailureCase& c : cases) {
        // Written in every case, so nothing carries over: -1 gives false and 0 gives true.
        // "Issart" is a name the other tests find, so its refusal comes from the fog and not from
        // a failed search.
        engine.SetFogOfWar(0, c.fogSide == 0);
        // Some highlight has to be on before the command, because the test expects even a failed
        // search to leave none.
        window->View().HighlightOrganization(engine.Oob().FindByPath("1"), nullptr);
        const HexPos before = window->View().CurrentHex();
        // Still true for a failure: the dialog opens and closes as usual, and the error appears in
        // a message box.
        ASSERT_TRUE(FindWithOk(*window, c.text));
        EXPECT_EQ(LastBoxText(), c.box) << c.text;
        EXPECT_EQ(LastBoxCaption(), c.caption) << c.text;
        EXPECT_EQ(window->View().GetHighlightMode(), -1) << c.text;
        EXPECT_EQ(window->View().CurrentHex(), before) << c.text;
    }
}

TEST_F(DisplayMenuTest, FindOfAUnitOffTheMapIsReported)
{
    Control& engine = window->Engine();
    Item* unit = FirstNamed(engine, "Leger");
    ASSERT_NE(unit, nullptr);
    HexPos hex;
    ASSERT_GT(engine.FindItemOnMap(unit, hex, false), 0);
    // Empties the unit's whole hex on the map but leaves the order of battle alone. The name is
    // therefore still found and only the map lookup fails, which has a message of its own.
    engine._hexUnits[hex.x][hex.y].Clear();
    const HexPos before = window->View().CurrentHex();
    ASSERT_TRUE(FindWithOk(*window, QString::fromUtf8(unit->Name().Text())));
    EXPECT_EQ(LastBoxText(), "Unable to find selected unit on map");
    EXPECT_EQ(LastBoxCaption(), "Find Error");
    EXPECT_EQ(window->View().CurrentHex(), before);
}

// The tree's node of the item, made current as a click would.
void ChooseInTree(OrgDialog& dialog, const Item* item)
{
    QTreeWidgetItem* node = dialog.Tree().FindItem(item);
    // ASSERT_NE leaves only this helper, so after a missing node the calling test goes on and
    // fails at its own checks.
    ASSERT_NE(node, nullptr);
    dialog.Tree().setCurrentItem(node);
    ProcessWindowEvents();
}

TEST_F(DisplayMenuTest, OrganizationWindowShowsTheChosenFormationOnTheMap)
{
    Control& engine = window->Engine();
    Run(DisplayMenu::ShowOrganization);
    OrgDialog& dialog = *window->Organizations();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Organization Dialog");
    EXPECT_EQ(dialog.Tree().topLevelItem(0)->text(0), "Organizations");
    Item* brigade = FirstNamed(engine, "Issart");
    ASSERT_NE(brigade, nullptr);
    HexPos leaderHex;
    // With true as the last argument the formation itself can be looked up, and the hex and place
    // are those the window must go to when the formation is chosen. Unlike a search by name, that
    // choice does move the view.
    const int place = engine.FindItemOnMap(brigade, leaderHex, true);
    ASSERT_GT(place, 0);
    ChooseInTree(dialog, brigade);
    EXPECT_EQ(dialog.Selected(), brigade);
    EXPECT_EQ(window->View().CurrentHex(), leaderHex);
    EXPECT_EQ(window->HexInfo().SelectedIndices(), std::vector<int>{place - 1});
    EXPECT_EQ(window->View().GetHighlightMode(), 10);
    EXPECT_EQ(window->View().HighlightItem(), brigade);
    KeepScreenshot("organization-window-choice");
    // OK hides the window and keeps the highlight; Cancel takes it away.
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(window->View().HighlightItem(), brigade);
    Run(DisplayMenu::ShowOrganization);
    // The parent is a different item from the highlighted brigade, so the check shows that the
    // reopened window still drives the map, and Escape then has a highlight to take away.
    ChooseInTree(dialog, brigade->Parent());
    EXPECT_EQ(window->View().HighlightItem(), brigade->Parent());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(window->View().GetHighlightMode(), -1);
}

// Every item the tree holds.
std::vector<const Item*> TreeItems(const QTreeWidgetItem* node)
{
    std::vector<const Item*> items;
    // A node without an item adds nothing itself, but its children are still walked, so a heading
    // does not cut off the branch below it.
    if (const Item* item = OrgTree::ItemOf(node)) {
        items.push_back(item);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        const std::vector<const Item*> below = TreeItems(node->child(i));
        items.insert(items.end(), below.begin(), below.end());
    }
    return items;
}

TEST_F(DisplayMenuTest, OrganizationWindowLeavesOutAFogSide)
{
    Control& engine = window->Engine();
    // -1 is the round without fog, which shows that both sides are in the tree to begin with. Both
    // flags are set in each round, so the fog of the round before is lifted.
    for (const int fogSide : {-1, 0, 1}) {
        engine.SetFogOfWar(0, fogSide == 0);
        engine.SetFogOfWar(1, fogSide == 1);
        Run(DisplayMenu::ShowOrganization);
        const std::vector<const Item*> items = TreeItems(window->Organizations()->Tree().topLevelItem(0));
        int perSide[2] = {0, 0};
        for (const Item* item : items) {
            ++perSide[SideOfSlot(item->NationSlot())];
        }
        // Compares two truths: a side is missing exactly when it is the one under fog. With
        // fogSide 0, side 0 must have no items and side 1 at least one.
        EXPECT_EQ(perSide[0] == 0, fogSide == 0) << fogSide;
        EXPECT_EQ(perSide[1] == 0, fogSide == 1) << fogSide;
    }
}

TEST_F(DisplayMenuTest, ANewBattleEmptiesTheOrganizationWindow)
{
    Run(DisplayMenu::ShowOrganization);
    OrgDialog& dialog = *window->Organizations();
    ASSERT_GT(dialog.Tree().topLevelItemCount(), 0);
    std::string error;
    // Has to exist before OpenScenario runs, since the banner comes up inside that call.
    const ModalAnswerer answersThePhaseBanner;
    ASSERT_TRUE(window->OpenScenario("Scenarios/main.scn", error)) << error;
    EXPECT_FALSE(dialog.isVisible());
    // The nodes and the selection refer to items of the battle being replaced, so both must be
    // gone. The tree is filled again when the window is next shown.
    EXPECT_EQ(dialog.Tree().topLevelItemCount(), 0);
    EXPECT_EQ(dialog.Selected(), nullptr);
    Run(DisplayMenu::ShowOrganization);
    EXPECT_GT(dialog.Tree().topLevelItemCount(), 0);
}

// Needs no window, as the size comes from the column and row counts alone. Maps of 80 by 60 and 63
// by 48 have ratios of 1.33 and 1.31 and get nearly the same size, 499 by 450 and 492 by 450,
// though the first has far more hexes.
TEST(JumpDialogSize, FollowsTheMapsShape)
{
    struct SizeCase {
        int columns;
        int rows;
        QSize size;
    };
    const SizeCase cases[] = {
        {100, 50, {800, 480}}, {40, 40, {250, 300}}, {50, 100, {250, 600}},
        {80, 60, {499, 450}},  {96, 40, {800, 400}}, {63, 48, {492, 450}},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(JumpDialog::SizeForMap(c.columns, c.rows), c.size) << c.columns << " x " << c.rows;
    }
}

TEST_F(DisplayMenuTest, AClickOnTheJumpMapMovesTheView)
{
    MapView& v = window->View();
    Run(727);
    // Starts from the top left corner, so a PosX above 0 at the end can only come from the jump.
    v.ScrollTo(0, 0);
    const Map& map = v.ShownMap();
    QSize shown;
    ASSERT_TRUE(WorkModal<JumpDialog>([this] { Run(DisplayMenu::JumpDialogCommand); },
                                      [&shown](JumpDialog& dialog) {
                                          shown = dialog.size();
                                          QTest::mouseClick(&dialog, Qt::LeftButton, {},
                                                            QPoint(dialog.width() / 2, dialog.height() / 2));
                                      }));
    EXPECT_EQ(shown, JumpDialog::SizeForMap(map.Width(), map.Height()));
    const HexPos centre = v.CurrentHex();
    // One hex of slack, because the halves are whole numbers: a dialog 499 wide is clicked at 249,
    // and an odd map width loses its remainder too.
    EXPECT_NEAR(centre.x, map.Width() / 2, 1);
    EXPECT_NEAR(centre.y, map.Height() / 2, 1);
    EXPECT_GT(v.PosX(), 0);
    EXPECT_EQ(window->HexInfo().CurrentHex(), centre);
}

TEST_F(DisplayMenuTest, JumpMapClosedWithoutAClickLeavesTheView)
{
    MapView& v = window->View();
    const int x = v.PosX();
    const HexPos hex = v.CurrentHex();
    QImage drawn;
    ASSERT_TRUE(WorkModal<JumpDialog>([this] { Run(DisplayMenu::JumpDialogCommand); },
                                      [&drawn](JumpDialog& dialog) {
                                          // Taken while the dialog is open, so that the picture
                                          // can be checked and saved after it has closed.
                                          drawn = dialog.Buffer();
                                          QTest::keyClick(&dialog, Qt::Key_Escape);
                                      }));
    EXPECT_EQ(v.PosX(), x);
    EXPECT_EQ(v.CurrentHex(), hex);
    ASSERT_FALSE(drawn.isNull());
    drawn.save(QString::fromStdString(ScreenshotPath("jump-map")));
}

TEST_F(DisplayMenuTest, JumpMapOfAnEmptyBattleIsRefused)
{
    // A window that has opened no battle yet.
    auto empty = std::make_unique<DisplayMenu>(false, 0);
    empty->Create();
    empty->show();
    ProcessWindowEvents();
    ASSERT_EQ(empty->Engine().MapPath().Length(), 0);
    // The second function rejects the dialog should it open after all, so a failure ends in a
    // failed check and not in a dialog waiting for input.
    const bool opened = WorkModal<JumpDialog>([&empty] { empty->Commands().Run(DisplayMenu::JumpDialogCommand); },
                                              [](JumpDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(empty->StatusBar().Text(), "Jump map not available");
}

} // namespace
