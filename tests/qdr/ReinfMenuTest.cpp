// The reinforcement layer: the row texts of the four schedules, the fog-of-war rules
// of the lists, placing arrivals from the arrivals dialog and its refusals, and the
// organisation highlight of the release dialog, against the bundled battle.
#include "ForcesRecords.h"
#include "Item.h"
#include "ListDialog.h"
#include "MapStatus.h"
#include "PhaseMenuTestSupport.h"
#include "ReinfRowTexts.h"
#include "WindowTestSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture for the row texts, which need an engine but no window. First() returns a copy, so a test
// can change arrival, entries or units without altering the engine's schedule.
class ReinfRowTextsTest : public ::testing::Test {
protected:
    ReinfRowTextsTest() : _engine(OpenBundledBattle()) {}

    // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on to
    // dereference a null engine.
    void SetUp() override { ASSERT_TRUE(_engine); }

    Reinforcement First() const { return _engine->ScheduledReinforcements().First()->_item; }
    std::string FirstName() const { return First().group.units.First()->_item.DisplayName().Text(); }

    // Members are built in the order they are declared: the guard is in place before
    // OpenBundledBattle runs and outlives the engine.
    GameHomeGuard _home;
    std::unique_ptr<Control> _engine;
};

// Pins both edges of the middle band: 67 is High, 66 and 34 are Med., and 33 is Low.
TEST_F(ReinfRowTextsTest, ChanceAsNumberOrWord)
{
    const struct {
        int chance;
        bool word;
        const char* text;
    } cases[] = {{80, false, "80%"}, {67, true, "High"}, {66, true, "Med."},
                 {34, true, "Med."}, {33, true, "Low"},  {0, true, "Low"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChanceText(c.chance, c.word), c.text) << c.chance;
    }
    // ChanceWord takes its middle word from the caller, so 50 reads "Medium" here where ChanceText
    // would say "Med.".
    EXPECT_EQ(ChanceWord(50, "Medium"), "Medium");
}

TEST_F(ReinfRowTextsTest, ScheduleRowsShowDateChanceEntriesAndGroup)
{
    const Date now(1813, 6, 12, 10, 20);
    Reinforcement plain = First();
    // The bonus is added to the chance of the bundled reinforcement: 80 and 10 give the 90% in the
    // rows below.
    plain.bonus = 10;
    // The order of the copies matters. This one takes the bonus and then an arrival before now
    // (10:00 against 10:20), which earns the asterisk; the two made further down also take over
    // plain's later arrival of 10:40.
    Reinforcement overdue = plain;
    overdue.arrival = Date(1813, 6, 12, 10, 0);
    plain.arrival = Date(1813, 6, 12, 10, 40);
    Reinforcement five = plain;
    // The bundled reinforcement already has two entries, so these make five. The row prints the
    // first three, ending with (5, 9), and puts "..." for (6, 9) and (7, 9).
    for (int i = 0; i < 3; ++i) {
        five.entries.Append({HexPos(5 + i, 9), 10});
    }
    Reinforcement single = plain;
    single.entries.Clear();
    // Cuts the group down to its first unit, so the row ends with that name and no ", ...". With
    // the entries cleared as well, only the group's own hex (0, 20) is left in the text.
    while (single.group.units.First()->_next) {
        single.group.units.Remove(single.group.units.First()->_next);
    }
    const std::string group = " French " + FirstName();
    const struct {
        const Reinforcement* reinforcement;
        bool words;
        std::string text;
    } cases[] = {
        {&plain, false, "10:40AM June 12 1813 (90%) at (0, 20) at (0, 20)/70% at (0, 31)/30%" + group + ", ..."},
        {&overdue, true, "* 10:00AM June 12 1813 (High) at (0, 20) at (0, 20)/70% at (0, 31)/30%" + group + ", ..."},
        {&five, false,
         "10:40AM June 12 1813 (90%) at (0, 20) at (0, 20)/70% at (0, 31)/30% at (5, 9)/10%..." + group + ", ..."},
        {&single, false, "10:40AM June 12 1813 (90%) at (0, 20)" + group},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScheduleRowText(*c.reinforcement, now, c.words), c.text);
    }
    // An arrived group has no date or chance in its row, and its hex comes last instead of before
    // the name.
    EXPECT_EQ(ArrivedRowText(plain.group), "French " + FirstName() + ", ... at (0, 20)");
}

TEST_F(ReinfRowTextsTest, ReleaseAndWithdrawalRows)
{
    // A copy, so setting the flags below leaves the engine's release alone. The organisation is
    // still the engine's own, reached through the pointer.
    Release release = _engine->ScheduledReleases().First()->_item;
    const std::string organisation = std::string(" Allies ") + release.organisation->Name().Text();
    // The release is due at 10:00, so 9:00 gives a row without an asterisk and 10:20 one with it.
    const Date before(1813, 6, 12, 9, 0);
    const Date after(1813, 6, 12, 10, 20);
    EXPECT_EQ(ReleaseRowText(release, before, false), "10:00AM June 12 1813 (50%)" + organisation);
    // The Fix flag puts FIXES before the side. The same call asks for words, so the 50 percent of
    // the row above becomes "Med.".
    release.flags = ReleaseFlag::Fix;
    EXPECT_EQ(ReleaseRowText(release, after, true), "* 10:00AM June 12 1813 (Med.) FIXES" + organisation);
    // Reuses the release's date, which shows that the asterisk follows the same rule for
    // withdrawals.
    Withdrawal withdrawal{release.date, 20, release.organisation};
    EXPECT_EQ(WithdrawalRowText(withdrawal, after, false), "* 10:00AM June 12 1813 (20%)" + organisation);
}

// Fixture for the menu commands in a shown window. The answerer is declared before the window, so
// it already exists while the window is made. Clear runs after that, so that Count and Seen cover
// only the dialogs of the test itself.
class ReinfMenuTest : public ::testing::Test {
protected:
    ReinfMenuTest() : _window(MakeShownWindow<RemoteControlWindow>()) { _answers.Clear(); }

    Control& Engine() { return _window->Engine(); }
    QStringList Rows(ListDialog& dialog) const
    {
        QStringList rows;
        for (int i = 0; i < dialog.List()->count(); ++i) {
            rows << dialog.List()->item(i)->text();
        }
        return rows;
    }
    // The first scheduled reinforcement arrives for side 0, the side to move.
    void ArriveFirst(int x = -1, int y = -1)
    {
        // Hands the engine a pointer to the entry in its own schedule, not a copy. With the
        // default coordinates of -1 the group arrives at its own hex, (0, 20).
        Engine().ArriveReinforcement(&Engine().ScheduledReinforcements().First()->_item, x, y);
    }

    GameHomeGuard _home;
    ModalAnswerer _answers;
    std::unique_ptr<RemoteControlWindow> _window;
};

TEST_F(ReinfMenuTest, ScheduleListsEveryReinforcementAndGoesToItsHex)
{
    QStringList rows;
    // The script runs while the dialog is open inside Run, so the rows are stored in a local and
    // checked after Run has returned.
    _answers.Script("ScheduleDialog", [&](QDialog&) {
        ListDialog& dialog = *_window->ScheduleDialog();
        rows = Rows(dialog);
        // Row 2 is the Allied reinforcement at (59, 5). Accepting with it selected must move the
        // view to that hex.
        dialog.List()->setCurrentRow(2);
        dialog.accept();
    });
    _window->Commands().Run(ReinfMenu::Scheduled);
    // Has to be fatal: if the dialog never opened, rows is empty and the indexing below would be
    // out of range.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("10:00AM June 12 1813 (80%) at (0, 20) at (0, 20)/70% at (0, 31)/30% French "));
    EXPECT_TRUE(rows[1].startsWith("10:40AM June 12 1813 (80%) at (0, 20)"));
    EXPECT_TRUE(rows[2].startsWith("11:00AM June 12 1813 (60%) at (59, 5) at (59, 5)/70% at (59, 15)/30% Allies "));
    EXPECT_EQ(_window->View().CurrentHex(), HexPos(59, 5));
}

TEST_F(ReinfMenuTest, FogOfWarHidesTheComputersSideAndTurnsChancesToWords)
{
    // Makes side 1, the Allies, the computer's side with fog on. Of the three scheduled rows the
    // Allied one drops out, and the 80 percent of the first French row turns into "High".
    Engine().SetAutomaticWithFog(1);
    QStringList schedule;
    QStringList releases;
    _answers.Script("ScheduleDialog", [&](QDialog& dialog) {
        schedule = Rows(*_window->ScheduleDialog());
        dialog.accept();
    });
    _answers.Script("ReleaseDialog", [&](QDialog& dialog) {
        releases = Rows(*_window->ReleaseDialog());
        dialog.accept();
    });
    _window->Commands().Run(ReinfMenu::Scheduled);
    _window->Commands().Run(ReinfMenu::Releases);
    ASSERT_EQ(schedule.size(), 2);
    EXPECT_TRUE(schedule[0].startsWith("10:00AM June 12 1813 (High) at (0, 20)"));
    EXPECT_TRUE(releases.isEmpty());
}

TEST_F(ReinfMenuTest, DoubleClickingTheLastArrivalPlacesItAndTheDialogCloses)
{
    ArriveFirst();
    // The hex may already hold units, so the test compares counts; the arriving group brings five.
    const int unitsBefore = Engine().HexUnits(0, 20).Count();
    QString row;
    _answers.Script("ArrivedDialog", [&](QDialog&) {
        QListWidget* list = _window->ArrivedDialog()->List();
        // The text is read before the clicks, because placing the group takes it out of the
        // arrivals.
        row = list->item(0)->text();
        const QRect rect = list->visualItemRect(list->item(0));
        // A double click is a press, a release and the second press that doubles it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        // A dialog still open after the placement fails the test instead of waiting.
        QTimer::singleShot(3000, _window->ArrivedDialog(), [this] {
            if (_window->ArrivedDialog()->isVisible()) {
                ADD_FAILURE() << "the arrivals dialog stayed open";
                // Rejecting ends the modal loop, so Run returns and the checks after it still
                // report.
                _window->ArrivedDialog()->reject();
            }
        });
    });
    _window->Commands().Run(ReinfMenu::Arrived);
    EXPECT_TRUE(row.startsWith("French ")) << row.toStdString();
    EXPECT_TRUE(row.endsWith(", ... at (0, 20)")) << row.toStdString();
    EXPECT_EQ(Engine().HexUnits(0, 20).Count(), unitsBefore + 5);
    // A refused placement gives its reason in the status bar, so that text is added to the failure
    // message.
    EXPECT_EQ(Engine().Arrivals(0).Count(), 0) << _window->StatusBar().Text().toStdString();
    EXPECT_FALSE(_window->ArrivedDialog()->isVisible());
    EXPECT_EQ(_window->View().CurrentHex(), HexPos(0, 20));
    EXPECT_TRUE(_window->IsModified());
}

TEST_F(ReinfMenuTest, OkWithNothingSelectedPlacesNothing)
{
    ArriveFirst();
    _window->Commands().Run(ReinfMenu::Arrived);
    // Shows that the dialog did open; without this, a command that did nothing would also leave
    // the one arrival in place.
    EXPECT_EQ(_answers.Count("ArrivedDialog"), 1);
    EXPECT_EQ(Engine().Arrivals(0).Count(), 1);
}

TEST_F(ReinfMenuTest, AnEnemyHeldHexRefusesThePlacementAndKeepsTheGroup)
{
    ArriveFirst();
    // A reference into the engine's own list, so the changes below reach the group that the dialog
    // will place.
    UnitGroup& group = Engine().Arrivals(0).First()->_item;
    // Without an arrival area the enemy in the hex stays where it is.
    group.id = 0;
    group.hex = HexPos(30, 17);
    _answers.Script("ArrivedDialog", [&](QDialog& dialog) {
        // Selecting a row and accepting is the second way to place a group, beside the double
        // click.
        _window->ArrivedDialog()->List()->setCurrentRow(0);
        dialog.accept();
    });
    _window->Commands().Run(ReinfMenu::Arrived);
    // The refusal goes to the status bar, and the group stays among the arrivals so that it can be
    // placed later.
    EXPECT_EQ(_window->StatusBar().Text().toStdString(), "Cannot place unit with enemy units");
    EXPECT_EQ(Engine().Arrivals(0).Count(), 1);
}

TEST_F(ReinfMenuTest, ReleaseHighlightStaysWithOkAndGoesWithCancel)
{
    // Builds the answer for either button. The inner lambda takes ok by value because it runs
    // after choose has returned.
    const auto choose = [this](bool ok) {
        return [this, ok](QDialog& dialog) {
            _window->ReleaseDialog()->List()->setCurrentRow(0);
            // The highlight appears as soon as the row is selected, before either button is
            // pressed.
            EXPECT_NE(_window->View().HighlightItem(), nullptr);
            ok ? dialog.accept() : dialog.reject();
        };
    };
    _answers.Script("ReleaseDialog", choose(true));
    _window->Commands().Run(ReinfMenu::Releases);
    Item* organisation = Engine().ScheduledReleases().First()->_item.organisation;
    EXPECT_EQ(_window->View().HighlightItem(), organisation);
    // The highlight from the first run is still set here. Cancel must leave none at all, not bring
    // that earlier one back.
    _answers.Script("ReleaseDialog", choose(false));
    _window->Commands().Run(ReinfMenu::Releases);
    EXPECT_EQ(_window->View().HighlightItem(), nullptr);
}

TEST_F(ReinfMenuTest, UnderRemoteControlTheSchedulesAreRefused)
{
    // IsLocalControl of the window returns this field, so the commands below see a player who is
    // not in control.
    _window->_local = false;
    const struct {
        unsigned command;
        const char* refusal;
    } cases[] = {
        {ReinfMenu::Arrived, "Cannot show arrived units while under remote control"},
        {ReinfMenu::Releases, "Cannot show releases while under remote control"},
        {ReinfMenu::Withdrawals, "Cannot show withdrawals while under remote control"},
    };
    for (const auto& c : cases) {
        _window->Commands().Run(c.command);
        EXPECT_EQ(_window->StatusBar().Text().toStdString(), c.refusal);
    }
    // The refusal comes before any dialog is opened, so the answerer has recorded no name.
    EXPECT_TRUE(_answers.Seen().empty());
}

} // namespace
