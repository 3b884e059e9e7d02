// The fire commands of the main window on the bundled battle: the unit that stands for a
// fire, the flank buttons' directions, a fire at a clicked hex with its whole result and
// losses against the engine's own fire with the same dice, the target dialog, the
// artillery dialog's fire and list, the automatic fire and every refusal text.
#include "ArtDialog.h"
#include "Control.h"
#include "FireChoices.h"
#include "FlankRotation.h"
#include "GameMath.h"
#include "MeleeMenuTestSupport.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "TargetDialog.h"
#include "TargetList.h"

#include <QPushButton>
#include <QTest>

#include <sstream>

namespace {

// Drives the main window's fire commands from a prepared position and reads the outcome back from
// the engine, the status bar, the report and the message sink. A typical test selects the firers,
// right-clicks the target, arranges the answer to the dialog that will open and only then calls
// the command, because dialogs are answered while that call is still running. EngineFire predicts
// a result by firing on a copy of the battle. The choice of representative firer and the flank
// directions are checked as plain functions, without a command. Positions in a stack count from 1,
// while list rows and selection indexes count from 0.
class FireCommands : public PlayWindowTest {
protected:
    // The tests start in the offensive fire phase; one that needs a refusal by phase changes it
    // with SetTurn.
    FireCommands() { JaegerBesideTheLine(OffensiveFirePhase); }

    // The engine's own fire of the top unit of the line at the Jaeger, on a copy of the
    // battle as it stands, with the fixture's dice: what the window must show and do.
    std::string EngineFire(int& strengthAfter)
    {
        // The copy is made by writing the battle out and reading it back, so the trial fire costs
        // the window's own battle no men and leaves no marks in it.
        std::stringstream saved;
        EXPECT_TRUE(Engine().WriteBattle(saved));
        Control copy;
        EXPECT_TRUE(copy.ReadBattle(saved, false)) << copy.ReadError().Text();
        // The options in force are carried over explicitly, since a fire resolved under other
        // rules could give another result.
        copy.SetRules(Engine()._rules);
        // The trial fire starts from the same seed that is set again before returning.
        SeedRandom(1813, false);
        // Position 1 is the top unit, the one the tests pick in the window as index 0.
        int positions[] = {1};
        int count = 1;
        XCString refusal;
        // An empty text means that the engine allows the fire. A refusal would appear here as the
        // reason for the failure.
        EXPECT_STREQ(copy.TryFireSelection(refusal, FrenchLine.x, FrenchLine.y, BesideTheLine.x, BesideTheLine.y,
                                           positions, count)
                         .Text(),
                     "");
        copy.TurnSkirmishersToTarget(positions, count, FrenchLine.x, FrenchLine.y, BesideTheLine.x, BesideTheLine.y);
        copy.SetFireReport(positions, count, FrenchLine.x, FrenchLine.y, BesideTheLine.x, BesideTheLine.y, 1);
        XCString report;
        XCString detail;
        EXPECT_TRUE(copy.Fire(report, FrenchLine.x, FrenchLine.y, BesideTheLine.x, BesideTheLine.y, positions, count, 1,
                              detail));
        // The strength is read from the copy after its fire; the window's battle must reach the
        // same number.
        strengthAfter = copy.HexUnits(BesideTheLine.x, BesideTheLine.y).First()->_item.strength;
        // The trial has used up random numbers. Seeding again puts the sequence back to its start,
        // so the window's fire draws the same dice. Nothing that draws a random number may come
        // between this and that fire.
        SeedRandom(1813, false);
        return std::string(report.Text()) + detail.Text();
    }
};

// One record of each kind the representative firer tells apart, from the bundled battle.
struct Records {
    UnitState gun, leader, wagon, line, skirmisher;
};

// Scans the whole map and overwrites a record at a further match, so the last unit found of a kind
// is the one kept. The tests run in order, so a unit is filed under the first kind that fits. The
// caller has to check that the kinds it needs were found.
Records FindRecords(Control& engine)
{
    Records r;
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            for (const auto* node = engine.HexUnits(x, y).First(); node; node = node->_next) {
                const UnitState& unit = node->_item;
                if (Record::IsGun(unit)) {
                    r.gun = unit;
                } else if (Record::IsLeader(unit)) {
                    r.leader = unit;
                } else if (Record::IsWagon(unit)) {
                    r.wagon = unit;
                } else if (Record::IsUnit(unit) && !Record::IsSkirmisher(unit)) {
                    r.line = unit;
                }
            }
        }
    }
    // The scan passes over skirmishing units, so this record is the line unit with the flag added.
    // It is valid whenever the line record is.
    r.skirmisher = r.line;
    r.skirmisher.flags |= UnitFlag::Skirmishers;
    return r;
}

TEST_F(FireCommands, TheUnitThatStandsForAFire)
{
    const Records r = FindRecords(Engine());
    // The skirmisher is not checked here because it is made from the line unit.
    ASSERT_TRUE(r.gun.item && r.leader.item && r.wagon.item && r.line.item);
    // The rows fix an order of preference: the last gun, then the first unit in formation, then
    // the last skirmisher, then index 0. For example, gun, line, gun, skirmisher gives 2, and
    // skirmisher, line, line gives 1. A null entry is passed over. An empty selection also gives
    // 0, so the result alone does not prove that there is a unit.
    const struct {
        std::vector<const UnitState*> selection;
        int index;
    } cases[] = {
        {{&r.line, &r.gun, &r.gun}, 2},
        {{&r.gun, &r.line, &r.gun, &r.skirmisher}, 2},
        {{&r.leader, &r.wagon, &r.line}, 2},
        {{&r.skirmisher, &r.line, &r.line}, 1},
        {{&r.skirmisher, &r.skirmisher, &r.leader}, 1},
        {{&r.leader, &r.wagon}, 0},
        {{nullptr, &r.line}, 1},
        {{}, 0},
    };
    for (const auto& c : cases) {
        // The pointer difference prints the number of the failing row, which works only while the
        // loop takes the cases by reference.
        EXPECT_EQ(RepresentativeFirer(c.selection), c.index) << &c - cases;
    }
}

TEST(FlankRotation, TheHexesBesideAFront)
{
    // Going clockwise from Up, the left flank is one step back and the right flank two steps on.
    // Facing Up gives UpLeft on the left and, past UpRight, DownRight on the right. The two sides
    // are therefore not mirror images, and None stays None.
    const struct {
        int facing, left, right;
    } cases[] = {
        {Direction::Up, Direction::UpLeft, Direction::DownRight},
        {Direction::UpRight, Direction::Up, Direction::Down},
        {Direction::DownRight, Direction::UpRight, Direction::DownLeft},
        {Direction::Down, Direction::DownRight, Direction::UpLeft},
        {Direction::DownLeft, Direction::Down, Direction::Up},
        {Direction::UpLeft, Direction::DownLeft, Direction::UpRight},
        {Direction::None, Direction::None, Direction::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FlankDirection(c.facing, true).Value(), c.left) << c.facing;
        EXPECT_EQ(FlankDirection(c.facing, false).Value(), c.right) << c.facing;
    }
}

TEST_F(FireCommands, AFireAtTheClickedHexShowsAndDoesWhatTheEngineFires)
{
    int strengthAfter = 0;
    // The prediction must come before the window fires, while the battle is still unchanged.
    const std::string expected = EngineFire(strengthAfter);
    // The literal pins the seed, the bundled battle and the fire rules together; a change to one
    // of them can alter these numbers.
    EXPECT_EQ(expected, "Loss of 5 to Jaeger-Bataillon Saldrin\nRange = 1\nFire =  1170\n");
    const int before = TopOf(BesideTheLine).strength;
    SelectUnits(FrenchLine, {0});
    RightClick(BesideTheLine);
    SeenReport report;
    // Set up before the command, because the report has to be accepted before FireAtClickedHex can
    // return.
    AcceptNextReport(report);
    window->FireAtClickedHex();
    EXPECT_EQ(report.title, "Fire Report");
    // The engine's text ends with a line break that the shown report lacks, so it is added back
    // for the comparison.
    EXPECT_EQ(report.text + "\n", expected);
    EXPECT_EQ(TopOf(BesideTheLine).strength, strengthAfter);
    EXPECT_EQ(before - strengthAfter, 5);
    EXPECT_TRUE(window->IsModified());
    // The hex (-1, -1) stands for no firing hex.
    EXPECT_EQ(Engine()._fireReport.firerHex, HexPos(-1, -1)) << "the fire marks are gone";
    EXPECT_TRUE(window->HexInfo().SelectedIndices().empty()) << "phase-based play clears the selection";
}

TEST_F(FireCommands, OnMapResultsWriteTheBareResultAtTheTarget)
{
    // With this switch on, the loss goes to the map as a short text, so no report is awaited here.
    Engine()._numbersOnly = true;
    SelectUnits(FrenchLine, {0});
    RightClick(BesideTheLine);
    window->FireAtClickedHex();
    EXPECT_EQ(std::string(window->View().OnMapText().Text()), "5 Men");
    EXPECT_EQ(window->View().OnMapTextHex(), BesideTheLine);
}

TEST_F(FireCommands, TheEnginesRefusalReachesTheStatusBarAndNothingFires)
{
    SetTurn(0, MovementPhase);
    const int before = TopOf(BesideTheLine).strength;
    SelectUnits(FrenchLine, {0});
    RightClick(BesideTheLine);
    window->FireAtClickedHex();
    EXPECT_EQ(Status(), "Cannot fire on units except in fire phases");
    EXPECT_EQ(TopOf(BesideTheLine).strength, before);
    // A refused fire leaves the battle unmodified, unlike a cancelled target choice, which marks
    // it as changed.
    EXPECT_FALSE(window->IsModified());
}

TEST_F(FireCommands, ATargetChosenInTheDialogOrCancelled)
{
    // A second unit behind the Jaeger makes the player choose.
    Engine().PlaceUnit(TopOf(BesideTheLine), BesideTheLine.x, BesideTheLine.y, true);
    const int front = Engine().FrontUnitPosition(FrenchLine.x, FrenchLine.y, BesideTheLine.x, BesideTheLine.y);
    // Checked first, so that a stack with only one possible target fails here and not later at a
    // dialog that never opens.
    ASSERT_GT(front, 1) << "the stack offers a choice of target";
    SelectUnits(FrenchLine, {0});
    RightClick(BesideTheLine);
    const int firstBefore = TopOf(BesideTheLine).strength;
    std::vector<std::string> rows;
    AnswerNextDialog([&rows](QWidget& dialog) {
        // The cast to a reference throws if some other dialog opened, so the wrong dialog cannot
        // pass unnoticed.
        auto& target = dynamic_cast<TargetDialog&>(dialog);
        EXPECT_EQ(target.windowTitle(), "Target Dialog");
        for (int i = 0; i < target.List().count(); ++i) {
            rows.push_back(target.List().item(i)->text().toStdString());
        }
        EXPECT_EQ(target.List().currentRow(), 0);
        KeepScreenshot(target, "target-dialog.png");
        QTest::mouseClick(target.CancelButton(), Qt::LeftButton);
    });
    window->FireAtClickedHex();
    EXPECT_GE(rows.size(), 2u);
    EXPECT_EQ(TopOf(BesideTheLine).strength, firstBefore) << "a cancelled choice fires nothing";
    EXPECT_TRUE(window->IsModified()) << "but the battle counts as changed";
    EXPECT_TRUE(boxes->Shown().empty());

    // No row chosen is a cancel too, never a fire at no unit.
    AnswerNextDialog([](QWidget& dialog) {
        auto& target = dynamic_cast<TargetDialog&>(dialog);
        // Clearing the selection leaves Qt's current row where it was, so the result must depend
        // on the selected row and not on the current one.
        target.List().clearSelection();
        QTest::mouseClick(target.OkButton(), Qt::LeftButton);
        // Targets count from 1, which leaves 0 free to mean that none was chosen.
        EXPECT_EQ(target.Result(), 0);
    });
    window->FireAtClickedHex();
    EXPECT_EQ(TopOf(BesideTheLine).strength, firstBefore);

    // The second row aims at the second unit.
    const int secondBefore = Engine().HexUnits(BesideTheLine.x, BesideTheLine.y).Item(2)->_item.strength;
    SeenReport report;
    AnswerNextDialog([&report](QWidget& dialog) {
        auto& target = dynamic_cast<TargetDialog&>(dialog);
        // Row 1 is the second unit, Item(2) in the stack.
        target.List().setCurrentRow(1);
        // The report follows the target dialog.
        AcceptNextReport(report);
        QTest::mouseClick(target.OkButton(), Qt::LeftButton);
    });
    // The firer and the clicked hex still stand from the start of the test, since the cancelled
    // attempts did not clear them.
    window->FireAtClickedHex();
    EXPECT_EQ(report.title, "Fire Report");
    EXPECT_LT(Engine().HexUnits(BesideTheLine.x, BesideTheLine.y).Item(2)->_item.strength, secondBefore);
}

TEST_F(FireCommands, RefusalsOfTheFireCommandsAreExact)
{
    // This second window has its own status bar, so its texts are read from it directly; Status()
    // serves the fixture's window.
    auto remote = MakeShownWindow<RemoteMeleeWindow>();
    remote->View().SetCurrentHex(FrenchLine.x, FrenchLine.y);
    remote->AutoFire();
    EXPECT_EQ(remote->StatusBar().Text(), "Cannot fire while under Remote Control");
    remote->Commands().Run(UnitsMenu::ArtilleryDialogCommand);
    EXPECT_EQ(remote->StatusBar().Text(), "Artillery dialog unavailable while under Remote Control");
    remote.reset();

    // The rule is switched on so that the refusals below come from the phase alone.
    Engine()._rules |= OptionalRule::ManualDefensiveFire;
    for (const int phase : {MovementPhase, MeleePhase}) {
        SetTurn(0, phase);
        window->Commands().Run(UnitsMenu::ArtilleryDialogCommand);
        EXPECT_EQ(Status(), "Artillery dialog only available in fire phase") << phase;
        EXPECT_FALSE(window->Artillery()->isVisible());
    }

    // A hex of open ground far from every unit: nobody can fire at it.
    RightClick({1, 1});
    window->AutoFire();
    EXPECT_EQ(Status(), "No units can fire on specified hex");
}

TEST_F(FireCommands, NoGunsNoArtilleryDialog)
{
    // Every gun of the French leaves the map.
    for (int x = 0; x < Engine().Width(); ++x) {
        for (int y = 0; y < Engine().Height(); ++y) {
            // Removal goes from the bottom of the stack up, because taking a unit out moves the
            // ones below it up. Of three units, removing position 2 turns the old 3 into 2, which
            // a rising loop would skip.
            for (int p = Engine().HexUnits(x, y).Count(); p >= 1; --p) {
                if (Record::IsGun(Engine().HexUnits(x, y).Item(p)->_item) && Engine().SideOfHex(x, y) == 0) {
                    Engine().RemoveUnits(x, y, &p, 1);
                }
            }
        }
    }
    window->Commands().Run(UnitsMenu::ArtilleryDialogCommand);
    EXPECT_EQ(Status(), "No artillery units available");
    // A refused dialog must not leave the window in fire mode.
    EXPECT_TRUE(window->IsMoveMode());
}

TEST_F(FireCommands, TheArtilleryDialogListsTheGunsAndItsGunFiresUntilNoneIsLeft)
{
    Engine()._rules |= OptionalRule::ManualDefensiveFire;
    // Opens the dialog by its shortcut, while the other tests run the menu command directly.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(window.get(), Qt::Key_Control);
    ArtDialog& dialog = *window->Artillery();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Artillery Dialog");
    EXPECT_FALSE(window->IsMoveMode()) << "the dialog puts the window into fire mode";
    const int guns = dialog.List().count();
    ASSERT_GT(guns, 0);
    for (int row = 0; row < guns; ++row) {
        // Entries and list rows run in parallel: the entry at an index describes the row with that
        // index and holds the gun's hex and its position in the stack.
        const ArtEntry& entry = dialog.List().Entries()[static_cast<std::size_t>(row)];
        const UnitState& gun = Engine().HexUnits(entry.x, entry.y).Item(entry.position)->_item;
        EXPECT_TRUE(Record::IsGun(gun));
        EXPECT_EQ(Engine().SideOfHex(entry.x, entry.y), 0);
        const std::string at = " at (" + std::to_string(entry.x) + ", " + std::to_string(entry.y) + ")";
        const std::string text = dialog.List().item(row)->text().toStdString();
        // Only the end of the row is compared, so the unit's name in front may be anything. A gun
        // at hex (12, 7) must end in " at (12, 7)".
        EXPECT_EQ(text.substr(text.size() - at.size()), at);
    }
    ASSERT_TRUE(dialog.CurrentEntry().has_value());
    EXPECT_EQ(dialog.List().currentRow(), 0);
    KeepScreenshot(dialog, "artillery-dialog.png");
    KeepScreenshot(*window, "artillery-fire-range.png");

    // A second Ctrl+A keeps the mode to come back to.
    window->Commands().Run(UnitsMenu::ArtilleryDialogCommand);

    // The first gun fires at the Jaeger: its row goes, the next one is selected.
    const ArtEntry first = *dialog.CurrentEntry();
    const int before = TopOf(BesideTheLine).strength;
    SeenReport report;
    AcceptNextReport(report);
    // The gun and both hexes are passed in, so no selection or right-click is needed. The entry
    // was copied beforehand because a successful fire takes its row out of the list.
    window->FireArtillery(first.position, first.x, first.y, BesideTheLine.x, BesideTheLine.y);
    // If the fire is refused, the status text printed here tells why.
    EXPECT_EQ(report.title, "Fire Report") << Status();
    EXPECT_LT(TopOf(BesideTheLine).strength, before);
    EXPECT_EQ(dialog.List().count(), guns - 1);

    // OK closes the dialog: no gun is selected and the window moves again.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.CurrentEntry().has_value());
    // This would fail if the second command had stored fire mode as the mode to return to.
    EXPECT_TRUE(window->IsMoveMode());
}

TEST_F(FireCommands, RemovingRowsSelectsTheNextAndTheLastHidesTheDialog)
{
    Engine()._rules |= OptionalRule::ManualDefensiveFire;
    window->Commands().Run(UnitsMenu::ArtilleryDialogCommand);
    ArtDialog& dialog = *window->Artillery();
    ASSERT_GE(dialog.List().count(), 2);
    dialog.List().setCurrentRow(0);
    // Copied before the removal, after which this entry moves up to row 0.
    const ArtEntry second = dialog.List().Entries()[1];
    dialog.RemoveCurrent();
    EXPECT_EQ(dialog.List().currentRow(), 0);
    EXPECT_EQ(dialog.CurrentEntry()->x, second.x);
    dialog.List().setCurrentRow(dialog.List().count() - 1);
    // Taken before the removal. With five rows last is 4, and afterwards row 3 is the end of the
    // list and must be current.
    const int last = dialog.List().count() - 1;
    dialog.RemoveCurrent();
    EXPECT_EQ(dialog.List().currentRow(), last - 1) << "after the last row the previous one";
    while (dialog.List().count() > 0) {
        // Checked before a row is taken out, so the dialog must stay open until its final row
        // goes.
        EXPECT_TRUE(dialog.isVisible());
        dialog.RemoveCurrent();
    }
    EXPECT_FALSE(dialog.IsActive());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.CurrentEntry().has_value());
    EXPECT_TRUE(window->IsMoveMode()) << "the mode from before the dialog is back";
}

TEST_F(FireCommands, AutoFireProposesAFirerAndCancelLeavesItSelected)
{
    RightClick(BesideTheLine);
    // The answer is queued first because the box opens inside AutoFire.
    boxes->QueueAnswer(AnswerCancel);
    const int before = TopOf(BesideTheLine).strength;
    window->AutoFire();
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].caption, "Auto Fire");
    // The mask keeps only the button bits of the box type, so other flags in it do not affect the
    // comparison.
    EXPECT_EQ(boxes->Shown()[0].type & BoxButtonsMask, static_cast<unsigned>(BoxOkCancel));
    EXPECT_EQ(TopOf(BesideTheLine).strength, before);
    // The proposed firer's hex becomes the current one and stays so after the cancel, letting the
    // player see which unit was meant.
    const HexPos firer = window->View().CurrentHex();
    EXPECT_EQ(Engine().SideOfHex(firer.x, firer.y), 0);
    EXPECT_EQ(window->HexInfo().SelectedIndices().size(), 1u);

    boxes->QueueAnswer(AnswerOk);
    SeenReport report;
    // Two windows follow one another in this call: the question, answered from the queue, and then
    // the report. Both answers must be ready beforehand. The target hex is still the one clicked
    // at the start.
    AcceptNextReport(report);
    window->AutoFire();
    EXPECT_EQ(report.title, "Fire Report");
    EXPECT_LT(TopOf(BesideTheLine).strength, before);
}

} // namespace
