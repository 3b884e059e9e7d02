// The Info menu's layer: the row texts of its lists, the victory count and outcome,
// the forecast and music boxes, and its dialogs on the bundled battle.
#include "ForcesRecords.h"
#include "InfoRowTexts.h"
#include "Item.h"
#include "ListDialog.h"
#include "MapLabel.h"
#include "MessageBox.h"
#include "OptionalRule.h"
#include "PhaseMenuTestSupport.h"
#include "TwoListDialog.h"
#include "VictoryDialog.h"
#include "VictoryTally.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// A negative value carries a mark: it is shown as its size less one, followed by X, so -6 reads "5
// X" while 12 reads plain "12". Fog hides the number but keeps the X, and side -1 is named
// "Unknown".
TEST(InfoRowTexts, ObjectiveSourceAndLocationRows)
{
    const struct {
        int x, y, value, side;
        bool fogged;
        const char* text;
    } objectives[] = {
        {3, 12, -6, 0, false, "French\t( 3, 12) \tvalue =   5 X"},
        {3, 12, -6, 1, true, "Allies\t( 3, 12) \tvalue = ?? X"},
        {14, 7, 12, 1, true, "Allies\t(14,  7) \tvalue =  12"},
        {29, 32, -6, -1, false, "Unknown\t(29, 32) \tvalue =   5 X"},
    };
    for (const auto& c : objectives) {
        EXPECT_EQ(ObjectiveRowText(c.x, c.y, c.value, c.side, c.fogged), c.text);
    }
    EXPECT_EQ(SourceRowText(0, 20, 0), "French\t( 0, 20)");
    // The label lies between whole coordinates; the row cuts the fraction off and does not round,
    // so 12.75 becomes 12.
    const MapLabel label(MapPoint(12.75, 4.5), 2, 0, 0, XCString("Mirevaux"));
    EXPECT_EQ(LocationRowText(label), "Mirevaux (12, 4)");
}

TEST(InfoRowTexts, CasualtyAndStrengthRows)
{
    // Only the fate is set, as the rows below look no further than the part before the unit's
    // name.
    LeaderCasualty casualty;
    const struct {
        int fate;
        bool points;
        const char* head;
        const char* fateText;
    } fates[] = {{0, false, "K-", "KILLED"},
                 {1, true, "W (3VP)-", "WOUNDED"},
                 {2, false, "C-", "CAPTURED"},
                 {5, false, "-", ""}};
    // The points appear only when asked for. A fate outside the known ones, such as 5, gives no
    // letter and an empty text instead of failing.
    for (const auto& c : fates) {
        casualty.fate = c.fate;
        const std::string row = CasualtyRowText(casualty, c.points, 3);
        // Cut after the first dash, so that the name which follows does not matter here.
        EXPECT_EQ(row.substr(0, row.find('-') + 1), c.head);
        EXPECT_EQ(FateText(c.fate), c.fateText);
    }
    // The percentage is the share still in order: (1200 - 300) / 1200 = 75%.
    FormationStrength formation{nullptr, 1200, 300};
    EXPECT_EQ(StrengthRowText(formation), "  1200\t [75%]");
    // With nobody disordered the bracket is dropped, but the tab before it stays.
    formation.disorderedStrength = 0;
    EXPECT_EQ(StrengthRowText(formation), "  1200\t");
    EXPECT_EQ(StrengthTotalText(18400), " 18400 Total");
}

TEST(InfoRowTexts, VictoryOutcomeAtTheLevels)
{
    // The levels run upwards, and each belongs to the stronger result: -40 is already a major
    // defeat and -39 a minor one, 15 is already a minor victory and 14 still a draw.
    const int levels[4] = {-40, -15, 15, 40};
    const struct {
        long total;
        int outcome;
        const char* text;
    } cases[] = {{-41, 0, "French Major Defeat"},
                 {-40, 0, "French Major Defeat"},
                 {-39, 1, "French Minor Defeat"},
                 {-15, 1, "French Minor Defeat"},
                 {-14, 2, "Draw"},
                 {14, 2, "Draw"},
                 {15, 3, "French Minor Victory"},
                 {39, 3, "French Minor Victory"},
                 {40, 4, "French Major Victory"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VictoryOutcome(c.total, levels), c.outcome) << c.total;
        EXPECT_EQ(VictoryOutcomeText(c.outcome, "French"), c.text) << c.total;
    }
}

// The outcome is seen from firstSide, the code from side 0. For firstSide 0 they are equal; for 1
// the scale from 0 to 4 is turned round, so outcome 3 becomes 4 - 3 = 1 and a draw stays 2. The
// splash follows the code.
TEST(InfoRowTexts, ResultCodeAndSplashFollowSideZero)
{
    const struct {
        int firstSide;
        int outcome;
        int code;
        const char* splash;
    } cases[] = {{0, 4, 4, "fvictory"}, {0, 1, 1, "avictory"}, {1, 0, 4, "fvictory"},
                 {1, 3, 1, "avictory"}, {1, 2, 2, "draw"},     {0, 2, 2, "draw"}};
    for (const auto& c : cases) {
        VictoryTally tally;
        tally.firstSide = c.firstSide;
        tally.outcome = c.outcome;
        EXPECT_EQ(tally.ResultCode(), c.code);
        EXPECT_STREQ(tally.SplashName(), c.splash);
    }
}

TEST(InfoRowTexts, WeatherForecastAndMusic)
{
    const Date now(1813, 6, 12, 9, 0);
    // The current weather is 0 for clear, or the number of an entry counted from 1: 1 is Rain, 2
    // is Fog. At 9:00 the Rain of 8:00 is past, so with 0 the forecast passes over it to the Fog
    // of 11:00. When the last entry is already current the forecast is "Unchanged".
    const std::vector<WeatherForecastEntry> entries = {
        {"Rain", Date(1813, 6, 12, 8, 0), 80},
        {"Fog", Date(1813, 6, 12, 11, 0), 40},
    };
    const struct {
        int current;
        bool words;
        const char* text;
    } cases[] = {
        {0, false, "Current Weather: Clear\r\n\r\nForecast: 40% change to Fog by 11:00 06/12/1813"},
        {0, true, "Current Weather: Clear\r\n\r\nForecast: Medium probability change to Fog by 11:00 06/12/1813"},
        {1, false, "Current Weather: Rain\r\n\r\nForecast: 40% change to Fog by 11:00 06/12/1813"},
        {2, false, "Current Weather: Fog\r\n\r\nForecast: Unchanged"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherForecastText(entries, c.current, now, c.words), c.text) << c.current;
    }
    // No later entry starts in the future: nothing follows "Forecast: ".
    EXPECT_EQ(WeatherForecastText(entries, 0, Date(1813, 6, 12, 12, 0), false),
              "Current Weather: Clear\r\n\r\nForecast: ");
    EXPECT_EQ(MusicText(""), "No background music is playing");
    EXPECT_EQ(MusicText("Grenadiers.wav"), "Background music playing is: Grenadiers");
}

// A window with music playing.
class MusicWindow : public RemoteControlWindow {
public:
    using RemoteControlWindow::RemoteControlWindow;

protected:
    // A fixed name, so that the music box has something to show without any sound being played.
    // The box drops the ending.
    std::string MusicPlaying() override { return "March.wav"; }
};

class StatusMenuTest : public ::testing::Test {
protected:
    StatusMenuTest() : _window(MakeShownWindow<MusicWindow>()) {}

    // Copies the texts out, because the tests compare them after the dialog has closed.
    static QStringList Rows(const QListWidget& list)
    {
        QStringList rows;
        for (int i = 0; i < list.count(); ++i) {
            rows << list.item(i)->text();
        }
        return rows;
    }

    Control& Engine() { return _window->Engine(); }

    // Declared before the window, so it is set up first and goes last: the window lives wholly
    // within the guarded home.
    GameHomeGuard _home;
    ModalAnswerer _answers;
    std::unique_ptr<MusicWindow> _window;
};

TEST_F(StatusMenuTest, ObjectivesAndSourcesListTheirHexesAndGoThere)
{
    QStringList objectives;
    QStringList sources;
    // Scripts are set before the command runs, since they act on the dialog while it is open.
    _answers.Script("ObjectiveDialog", [&](QDialog& dialog) {
        objectives = Rows(*_window->ObjectiveDialog()->List());
        // Row 3 is the objective at (29, 32). Accepting the dialog with it selected must move the
        // map there, which is checked after the command.
        _window->ObjectiveDialog()->List()->setCurrentRow(3);
        dialog.accept();
    });
    _answers.Script("SourceDialog", [&](QDialog& dialog) {
        sources = Rows(*_window->SourceDialog()->List());
        dialog.accept();
    });
    _window->Commands().Run(StatusMenu::Objectives);
    EXPECT_EQ(_window->View().CurrentHex(), HexPos(29, 32));
    _window->Commands().Run(StatusMenu::SupplySources);
    // The count must hold before single rows are indexed.
    ASSERT_EQ(objectives.size(), 9);
    EXPECT_EQ(objectives[0], "French\t( 9, 32) \tvalue =   4");
    EXPECT_EQ(objectives[3], "Unknown\t(29, 32) \tvalue =   5");
    EXPECT_EQ(sources, QStringList({"French\t( 0, 20)", "French\t( 0, 31)", "Allies\t(59,  5)", "Allies\t(59, 15)",
                                    "Allies\t(59, 30)"}));
}

TEST_F(StatusMenuTest, VictoryDialogShowsTheCountOfTheBattle)
{
    // Keyed by control number and filled while the dialog is open, as its controls are read only
    // then.
    std::map<int, QString> texts;
    // Leader casualties count in the bundled battle: the dialog has its leaders row.
    ASSERT_TRUE(Engine()._rules & OptionalRule::VictoryPointsForLeaderCasualties);
    _answers.Script("VictoryLeader", [&](QDialog& dialog) {
        auto& victory = static_cast<VictoryDialog&>(dialog);
        for (int id : {101, 102, 104, 107, 108, 111, 112, 122, 123, 124, 125, 126, 127}) {
            texts[id] = victory.ControlText(id);
        }
        dialog.accept();
    });
    _window->Commands().Run(StatusMenu::Victory);
    // Counted afresh from the same engine, so the outcome text is compared with the rules' own
    // result and not with a fixed string.
    const VictoryTally tally = VictoryTally::Of(Engine());
    EXPECT_EQ(texts[101], "French");
    EXPECT_EQ(texts[102], QString::number(Engine().VictoryPoints()));
    EXPECT_EQ(texts[104], "0");
    EXPECT_EQ(texts[108], "0");
    EXPECT_EQ(texts[107], "0");
    EXPECT_EQ(texts[111], "0");
    EXPECT_EQ(texts[112], "Allies Losses");
    EXPECT_EQ((QStringList{texts[122], texts[123], texts[124], texts[125]}), QStringList({"-40", "-15", "15", "40"}));
    // The same number as in control 102, as the four counts checked above are all 0.
    EXPECT_EQ(texts[126], QString::number(Engine().VictoryPoints()));
    EXPECT_EQ(texts[127].toStdString(), VictoryOutcomeText(tally.outcome, "French"));
}

TEST_F(StatusMenuTest, StrengthListsEndWithEachSidesTotal)
{
    QStringList first;
    QStringList second;
    QString label;
    _answers.Script("StrengthDialog", [&](QDialog& dialog) {
        auto& strength = static_cast<TwoListDialog&>(dialog);
        first = Rows(*strength.List(0));
        second = Rows(*strength.List(1));
        // The controls carry their number as object name, which is how a label without an accessor
        // is found.
        label = dialog.findChild<QLabel*>("103")->text();
        dialog.accept();
    });
    _window->Commands().Run(StatusMenu::Strength);
    EXPECT_EQ(label, "Allies Strength");
    // Both lists must have a row before back() may be called on them.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_TRUE(first.back().endsWith(" Total"));
    EXPECT_TRUE(second.back().endsWith(" Total"));
    // With the allies played by the computer under fog of war their formations are left out.
    Engine().SetAutomaticWithFog(1);
    _window->Commands().Run(StatusMenu::Strength);
    // Counts both openings, so the dialog must have come up again after the change of sides.
    EXPECT_EQ(_answers.Count("StrengthDialog"), 2);
}

TEST_F(StatusMenuTest, ALeaderCasualtyIsListedForItsSideAndMarkedOnTheMap)
{
    LeaderCasualty casualty;
    // The hex must hold a piece, whose state serves as the casualty; the list does not ask here
    // whether it is a leader.
    const XCList<UnitState>& units = Engine().HexUnits(15, 19);
    ASSERT_NE(units.First(), nullptr);
    casualty.unit = units.First()->_item;
    casualty.hex = HexPos(15, 19);
    // Fate 1 is the wounded one: it gives the "W" in the row and "WOUNDED" on the map.
    casualty.fate = 1;
    Engine()._leaderCasualties.Append(casualty);
    QStringList rows;
    _answers.Script("CasualtyDialog", [&](QDialog& dialog) {
        rows = Rows(*_window->CasualtyDialog()->List(0));
        // The selected row decides where the map goes on accepting, and which fate is written on
        // it.
        _window->CasualtyDialog()->List(0)->setCurrentRow(0);
        dialog.accept();
    });
    _window->Commands().Run(StatusMenu::LeaderCasualties);
    ASSERT_EQ(rows.size(), 1);
    // Leader casualties count in the bundled battle: the row shows the points.
    EXPECT_EQ(rows[0].toStdString(),
              "W (" + std::to_string(Engine().LeaderLossValue(casualty)) + "VP)-" + casualty.unit.DisplayName().Text());
    EXPECT_STREQ(_window->View().OnMapText().Text(), "WOUNDED");
    EXPECT_EQ(_window->View().CurrentHex(), HexPos(15, 19));
}

TEST_F(StatusMenuTest, MusicAndWeatherBoxes)
{
    auto sink = std::make_shared<ScriptedMessageSink>();
    InstallMessageSink(sink);
    _window->Commands().Run(StatusMenu::NameOfMusic);
    _window->Commands().Run(StatusMenu::WeatherForecast);
    // The sink is taken out before the checks, so a failed assertion cannot leave it installed for
    // later tests.
    InstallMessageSink(nullptr);
    ASSERT_EQ(sink->Shown().size(), 2u);
    EXPECT_EQ(sink->Shown()[0].caption, "Background Music");
    EXPECT_EQ(sink->Shown()[0].text, "Background music playing is: March");
    EXPECT_EQ(sink->Shown()[1].caption, "Weather Forecast");
    EXPECT_EQ(sink->Shown()[1].text, _window->WeatherForecastReport());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with these words.
    EXPECT_EQ(sink->Shown()[1].text.rfind("Current Weather: ", 0), 0u);
}

TEST_F(StatusMenuTest, RemovedUnitsListTheUnitsThatLeftTheMap)
{
    // Being in _exited is what puts a unit on the list; this one still stands on its hex as well.
    Engine()._exited.Append(Engine().HexUnits(15, 19).First()->_item);
    // Stays -1 if the dialog never opens, which tells that case from an empty list.
    int rows = -1;
    _answers.Script("UnitListDialog", [&](QDialog& dialog) {
        rows = dialog.findChild<QListWidget*>("101")->count();
        dialog.accept();
    });
    _window->Commands().Run(StatusMenu::RemovedUnits);
    EXPECT_EQ(rows, 1);
}

} // namespace
