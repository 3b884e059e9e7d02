// The choice of the file and the start options: the folder rules of start names, the
// details the file selection reads from a file, the selection dialog's lists, and the
// start options asked by mode.
#include "ChooseDialog.h"
#include "DocumentPaths.h"
#include "FileMenuTestSupport.h"
#include "FileSelDialog.h"
#include "GameOptions.h"
#include "StartFileDetails.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The closing lines of the bundled scenario: its designer, and its description with a
// line break at each backslash.
const std::string BundledDesigner = "Kelvane Design Team";
// Written with \r\n, the form in which the details reader returns its line breaks; the dialog test
// turns each pair into \n before it compares the field.
const std::string BundledDescription =
    "12 June 1813, eight in the morning. General Maurelle's Corps de la Vaudrenne stands around Saint-Aubrel; "
    "Korps Treuwald holds Mirevaux, its chateau and the Grand Redoubt across the Vaudrenne.\r\nThe French 2e "
    "Division comes up from Montbrisac at ten; the Prussian Brigade Kessenbrink joins the Allies from the "
    "north-east at eleven.\r\nThe battle ends at nightfall: whoever then holds the bridges and the villages "
    "carries the day.";

// One given name with two expected results: battle is what StartBattleFile returns for it,
// scenario what StartScenarioFile returns.
struct PathCase {
    const char* given;
    const char* battle;
    const char* scenario;
};

// A bare name gets the folder of its kind. For a battle a leading Scenarios folder is replaced by
// Saves, while a scenario named in Saves stays there. The folder is recognised in either case but
// keeps its spelling (scenarios/a.btl), backslashes become slashes, and an absolute path passes
// unchanged.
TEST(StartFileNames, BattlesComeFromSavesAndScenariosFromScenarios)
{
    const PathCase cases[] = {
        {"a.btl", "Saves/a.btl", "Scenarios/a.btl"},
        {"Scenarios\\a.btl", "Saves/a.btl", "Scenarios/a.btl"},
        {"scenarios/a.btl", "Saves/a.btl", "scenarios/a.btl"},
        {"Saves\\a.btl", "Saves/a.btl", "Saves/a.btl"},
        // Whole folder names only: these are not the game's folders.
        {"MyScenarios.btl", "Saves/MyScenarios.btl", "Scenarios/MyScenarios.btl"},
        {"Saves1.btl", "Saves/Saves1.btl", "Scenarios/Saves1.btl"},
        {"/abs/a.btl", "/abs/a.btl", "/abs/a.btl"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(StartBattleFile(c.given), c.battle) << c.given;
        EXPECT_EQ(StartScenarioFile(c.given), c.scenario) << c.given;
    }
}

// The check has to follow what a path really leads to. Each refused path here begins with the text
// of the root, so a plain comparison of prefixes would let them through.
TEST(StartFileNames, InsideTheFolderByWholeComponents)
{
    TempHome home;
    home.WriteFile("Saves/a.btl", "");
    // The sibling's name starts with the full path of the home. It lies beside the temporary
    // folder, not in it, which is why the test removes it at the end.
    fs::create_directories(home.Path().string() + "-other");
    const std::string root = home.Path().string();
    EXPECT_TRUE(IsInsideFolder(root + "/Saves/a.btl", root));
    // The file does not exist yet, as with the target of a first save, and must still count as
    // inside. A slash at the end of the folder changes nothing.
    EXPECT_TRUE(IsInsideFolder(root + "/Saves/new.btl", root + "/"));
    EXPECT_FALSE(IsInsideFolder(root + "-other/a.btl", root));
    // Saves/.. leads back to the root and the second .. to its parent, so the file would land one
    // level above the folder.
    EXPECT_FALSE(IsInsideFolder(root + "/Saves/../../a.btl", root));
    EXPECT_FALSE(IsInsideFolder(root, root));
    // Seen as text the path stays below Saves, but the link leads to /tmp; the check must resolve
    // links to notice it.
    fs::create_directory_symlink("/tmp", home.Path() / "Saves/out");
    EXPECT_FALSE(IsInsideFolder(root + "/Saves/out/a.btl", root));
    fs::remove_all(root + "-other");
}

// Feeds the reader from a string, so that a case needs no file on disk. An empty kind stands for a
// scenario, hence the battle cases set scenario to false themselves.
StartFileDetails DetailsOf(const std::string& text, const StartFileKind& kind)
{
    std::istringstream in(text);
    return ReadStartFileDetails(in, kind);
}

TEST(StartFileDetailsText, TheBundledScenarioShowsItsTitleLastTurnDesignerAndDescription)
{
    const std::string scenario = TempHome::ReadFile(GameHome() + "/Scenarios/main.scn");
    const StartFileDetails details = DetailsOf(scenario, {});
    EXPECT_EQ(details.title, "The Vaudrenne at Mirevaux, 12 June 1813");
    EXPECT_EQ(details.turns, "34");
    // Its designer's lines close the file, after the scripts.
    EXPECT_EQ(details.designer, BundledDesigner);
    EXPECT_EQ(details.description, BundledDescription);
    // Cuts the closing lines off at the last place where the designer's name stands. What is left
    // ends with the scripts, and the designer must then come out empty instead of taking a script
    // line.
    const std::string scripted = scenario.substr(0, scenario.rfind(BundledDesigner));
    EXPECT_EQ(DetailsOf(scripted, {}).designer, "");
    const StartFileDetails signed_ =
        DetailsOf(scripted + "Kelvane Design Team\nFirst line\\second\\ third\nand more\r\n", {});
    // The first closing line is the designer, the rest is joined to the description: a backslash
    // becomes \r\n and swallows the blank after it, a line end in the file becomes one blank, and
    // the final \r\n adds nothing.
    EXPECT_EQ(signed_.designer, "Kelvane Design Team");
    EXPECT_EQ(signed_.description, "First line\r\nsecond\r\nthird and more");
}

// The same battle text is read as different kinds of file; the kind and the header line decide how
// much of it may be shown.
TEST(StartFileDetailsText, TurnFilesHostBattlesAndShortFiles)
{
    // The turns shown are the last number of the third line: 20 here, and 3 for the shorter line
    // "1 2 3" further down.
    const std::string battle = "14\nA Battle\n1813 6 12 8 0 0 3 7 20\nmore\n";
    StartFileKind turnFile;
    turnFile.scenario = false;
    turnFile.turnFile = true;
    // With the plain header, the header line and the key line are passed over and the battle is
    // read from the line after them.
    const StartFileDetails plain = DetailsOf("----- PEM Header -----\nkey line\n" + battle, turnFile);
    EXPECT_EQ(plain.title, "A Battle");
    EXPECT_EQ(plain.turns, "20");
    // These two headers hide the battle: a fixed title and no turns are shown, although the text
    // after them is readable here. The header line ends in \r\n, which must not keep it from being
    // recognised.
    for (const char* header : {"----- PEMX Header -----", "----- PEMY Header -----"}) {
        const StartFileDetails sealed = DetailsOf(std::string(header) + "\r\nkey line\n" + battle, turnFile);
        EXPECT_EQ(sealed.title, EncryptedTitle);
        EXPECT_EQ(sealed.turns, "");
    }
    StartFileKind host;
    host.scenario = false;
    // The battle of a network host shows neither title nor turns, even though nothing in the text
    // marks it; the flag alone decides.
    host.hostBattle = true;
    const StartFileDetails hidden = DetailsOf(battle, host);
    EXPECT_EQ(hidden.title, "");
    EXPECT_EQ(hidden.turns, "");
    StartFileKind old;
    old.scenario = false;
    EXPECT_EQ(DetailsOf(battle, old).turns, "20");
    // A short or damaged file shows what was read before it ended.
    const StartFileDetails shortFile = DetailsOf("14\nOnly a title", {});
    EXPECT_EQ(shortFile.title, "Only a title");
    EXPECT_EQ(shortFile.turns, "");
    // The count -5 is taken as no entries, so the line after it, D, is still read as the designer.
    const StartFileDetails badCounts = DetailsOf("14\nT\n1 2 3\n1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n-5 x\nD\n", {});
    EXPECT_EQ(badCounts.turns, "3");
    EXPECT_EQ(badCounts.designer, "D");
    // This count does not fit into a 32-bit int. The reader has to come back with an empty
    // designer and not go looking for that many entries.
    EXPECT_EQ(DetailsOf("14\nT\n1 2 3\n1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n99999999999 x\n", {}).designer, "");
}

// Each test gets its own game folder. Battles are written into it before the dialog is opened or
// its list is switched, since the expected rows come from the files found there.
class FileSelDialogTest : public ::testing::Test {
protected:
    // Returns the rows from top to bottom, so that a comparison checks the sorting as well as the
    // names.
    QStringList Listed(FileSelDialog& dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.FileList()->count(); ++i) {
            names << dialog.FileList()->item(i)->text();
        }
        return names;
    }
    void Click(FileSelDialog& dialog, int id) { ClickControl(dialog, id); }

    FileMenuHome home;
};

// Nothing is clicked before the checks: the dialog must open on new scenarios in normal mode, with
// the first row selected and its details already filled in.
TEST_F(FileSelDialogTest, ListsScenariosWithTheirDetailsFirst)
{
    FileSelDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "File Selection Dialog");
    EXPECT_TRUE(dialog.Button(FileSelDialog::StatusNew)->isChecked());
    EXPECT_TRUE(dialog.Button(FileSelDialog::ModeNormal)->isChecked());
    EXPECT_EQ(Listed(dialog), QStringList{"main.scn"});
    EXPECT_EQ(dialog.FileName(), "main.scn");
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Title), "The Vaudrenne at Mirevaux, 12 June 1813");
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Turns), "34");
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Designer).toStdString(), BundledDesigner);
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Description),
              QString::fromStdString(BundledDescription).replace("\r\n", "\n"));
    // Delete is for old battles only; it becomes available once a list of saved battles is shown.
    EXPECT_FALSE(dialog.Button(FileSelDialog::Delete)->isEnabled());
    // Kept for a look at the dialog as a player sees it.
    fs::create_directories(VELLMOOR_SCREENSHOTS);
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(VELLMOOR_SCREENSHOTS "/file-selection.png"));
}

TEST_F(FileSelDialogTest, OldBattlesByNameByDateAndByMode)
{
    home.Write("Saves/gamma.btl", "14\nGamma\n1 2 3 4 5 6 7 8 30\n");
    home.Write("Saves/alpha.btl", "14\nAlpha\n1 2 3 4 5 6 7 8 10\n");
    home.Write("Saves/Beta.btl", "14\nBeta\n1 2 3 4 5 6 7 8 20\n");
    home.Write("Saves/turn.bte", "----- PEMX Header -----\nk\n14\nSecret\n1 2 3\n");
    home.Write("Saves/hot.btt", "----- PEM Header -----\nk\n14\nHot\n1 2 3 4 5 6 7 8 12\n");
    home.Write("Saves/net.btx", "14\nNet\n1 2 3\n");
    const auto now = fs::file_time_type::clock::now();
    // The times are set by hand because files written moments apart could not be told apart
    // reliably. Beta is one hour old, gamma two and alpha three.
    fs::last_write_time(home.Path("Saves/alpha.btl"), now - std::chrono::hours(3));
    fs::last_write_time(home.Path("Saves/gamma.btl"), now - std::chrono::hours(2));
    fs::last_write_time(home.Path("Saves/Beta.btl"), now - std::chrono::hours(1));

    FileSelDialog dialog(nullptr);
    Click(dialog, FileSelDialog::StatusByName);
    EXPECT_FALSE(dialog.IsNew());
    // Beta stands between alpha and gamma because case is ignored; compared byte by byte, the
    // capital B would come first.
    EXPECT_EQ(Listed(dialog), (QStringList{"alpha.btl", "Beta.btl", "gamma.btl"}));
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Title), "Alpha");
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Turns), "10");
    EXPECT_TRUE(dialog.Button(FileSelDialog::Delete)->isEnabled());
    Click(dialog, FileSelDialog::StatusByDate);
    // The newest battle comes first, the reverse of the ages set above.
    EXPECT_EQ(Listed(dialog), (QStringList{"Beta.btl", "gamma.btl", "alpha.btl"}));

    // Each mode lists one extension: bte by e-mail, btt for the hot seat, btx for a host. A caller
    // gets no list at all, and its status buttons are off until another mode is chosen.
    Click(dialog, FileSelDialog::ModePbem);
    EXPECT_EQ(Listed(dialog), QStringList{"turn.bte"});
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Title), EncryptedTitle);
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Turns), "");
    Click(dialog, FileSelDialog::ModeHotSeat);
    EXPECT_EQ(Listed(dialog), QStringList{"hot.btt"});
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Turns), "12");
    Click(dialog, FileSelDialog::ModeHost);
    EXPECT_EQ(Listed(dialog), QStringList{"net.btx"});
    EXPECT_EQ(dialog.FieldText(FileSelDialog::Title), "");
    Click(dialog, FileSelDialog::ModeCaller);
    EXPECT_TRUE(Listed(dialog).isEmpty());
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_FALSE(dialog.Button(FileSelDialog::StatusNew)->isEnabled());
    EXPECT_FALSE(dialog.Button(FileSelDialog::StatusByDate)->isEnabled());
    Click(dialog, FileSelDialog::ModeNormal);
    EXPECT_TRUE(dialog.Button(FileSelDialog::StatusNew)->isEnabled());
    EXPECT_EQ(dialog.Mode(), MultiPlayerMode::Single);
}

// Sorted by name, gone.btl is the first row and so the selected one. Cancel at the question must
// leave it on disk; OK removes it and takes its row out of the list.
TEST_F(FileSelDialogTest, DeleteAsksAndRemovesTheSelectedOldBattle)
{
    home.Write("Saves/gone.btl", "14\nGone\n");
    home.Write("Saves/kept.btl", "14\nKept\n");
    FileSelDialog dialog(nullptr);
    Click(dialog, FileSelDialog::StatusByName);
    home.Boxes().QueueAnswer(AnswerCancel);
    Click(dialog, FileSelDialog::Delete);
    EXPECT_TRUE(fs::exists(home.Path("Saves/gone.btl")));
    home.Boxes().QueueAnswer(AnswerOk);
    Click(dialog, FileSelDialog::Delete);
    EXPECT_EQ(home.BoxTexts().back(), "OK to delete selected file?");
    EXPECT_EQ(home.Boxes().Shown().back().caption, "File Selection Dialog");
    EXPECT_FALSE(fs::exists(home.Path("Saves/gone.btl")));
    EXPECT_EQ(Listed(dialog), QStringList{"kept.btl"});
}

// A way of starting, the dialog it must bring up, what is done in that dialog, and the values
// expected afterwards. In modes and fog the first entry is the French side, the second the Allied
// one.
struct OptionsCase {
    const char* name;
    bool campaign;
    int campaignSide;
    MultiPlayerMode mode;
    const char* dialog;
    // Has to close the dialog itself, by a button or by reject, as ChooseStartOptions goes on only
    // after that.
    std::function<void(QDialog&)> choose;
    int modes[2];
    bool fog[2];
    int advantage;
    // Compared only outside campaigns and in a campaign by e-mail; elsewhere the side set before
    // the call is expected.
    int localSide;
};

// The mode and the campaign flag select the dialog. The answer is queued by the dialog's name, and
// exactly that one dialog may appear.
TEST(StartOptions, EachModeAsksItsDialogAndFillsTheChoices)
{
    FileMenuHome home;
    const auto ok = [](QDialog& dialog) { ClickControl(dialog, 1); };
    const OptionsCase cases[] = {
        {"single, French automatic with fog",
         false,
         0,
         MultiPlayerMode::Single,
         "ChooseDialog",
         [](QDialog& dialog) {
             ClickControl(dialog, 105);
             ClickControl(dialog, 108);
             // The slider runs against the advantage: position 0 gives 100 and position 200 in the
             // next case gives -100.
             dialog.findChild<QSlider*>("111")->setValue(0);
             ClickControl(dialog, 1);
         },
         {2, 1},
         {true, false},
         100,
         1},
        {"single, all manual, slider at the far end",
         false,
         0,
         MultiPlayerMode::Record,
         "ChooseDialog",
         [](QDialog& dialog) {
             dialog.findChild<QSlider*>("111")->setValue(200);
             // Leaving by reject still hands over what the dialog holds: the moved slider counts,
             // and both sides stay manual.
             dialog.reject();
         },
         {0, 0},
         {false, false},
         -100,
         0},
        {"campaign side 1 by e-mail",
         true,
         1,
         MultiPlayerMode::PlayByEmail,
         "CampaignDialog",
         [](QDialog& dialog) {
             ClickControl(dialog, 103);
             ClickControl(dialog, 1);
         },
         {1, 1},
         {true, false},
         0,
         1},
        {"campaign side 1 alone", true, 1, MultiPlayerMode::Single, "CampaignDialog", ok, {2, 0}, {true, false}, 0, 0},
        {"network, Allied side hidden",
         false,
         0,
         MultiPlayerMode::DirectPlayHost,
         "NewModemDialog",
         [](QDialog& dialog) {
             ClickControl(dialog, 102);
             ClickControl(dialog, 103);
             ClickControl(dialog, 1);
         },
         {0, 0},
         {true, false},
         0,
         1},
        {"hot seat", false, 0, MultiPlayerMode::HotSeat, "RuleDialog", ok, {0, 0}, {true, true}, 0, 0},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswers answers;
        auto window = MakeFileWindow("", c.mode, false, c.campaign, c.campaignSide);
        window->SetMode(c.mode);
        // No side has the number 7, so finding it afterwards proves that the call left the local
        // side alone.
        window->SetLocalSide(7);
        answers.Queue(c.dialog, c.choose);
        // Start values that no case expects, apart from fog; a choice which the call forgot to
        // fill would show up.
        int modes[2] = {-1, -1};
        bool fog[2] = {false, false};
        int advantage = 55;
        int rules = -1;
        window->ChooseStartOptions(modes, fog, advantage, rules);
        EXPECT_EQ(answers.Answered(), std::vector<std::string>{c.dialog});
        EXPECT_EQ(modes[0], c.modes[0]);
        EXPECT_EQ(modes[1], c.modes[1]);
        EXPECT_EQ(fog[0], c.fog[0]);
        EXPECT_EQ(fog[1], c.fog[1]);
        EXPECT_EQ(advantage, c.advantage);
        // A campaign not played by e-mail keeps its local side: the case "campaign side 1 alone"
        // expects 7 here, whatever its table entry says.
        EXPECT_EQ(window->LocalSide(), c.campaign && c.mode != MultiPlayerMode::PlayByEmail ? 7 : c.localSide);
        EXPECT_EQ(rules, GameOptions::Rules.Get());
    }
}

// The mask is handed from the stored option to the dialog, from there to the rules dialog, and
// back only when that one is closed with OK.
TEST(StartOptions, TheRulesButtonKeepsTheMaskOfTheRulesDialog)
{
    FileMenuHome home;
    DialogAnswers answers;
    // Set before the dialog is built, which takes its first mask from this option.
    GameOptions::Rules.Set(0x2);
    ChooseDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "AI Selection Dialog");
    fs::create_directories(VELLMOOR_SCREENSHOTS);
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(VELLMOOR_SCREENSHOTS "/ai-selection.png"));
    EXPECT_EQ(dialog.Rules(), 0x2);
    answers.Queue("RuleDialog", [](QDialog& rules) {
        ClickControl(rules, 102);
        ClickControl(rules, 1);
    });
    ClickControl(dialog, 112);
    EXPECT_NE(dialog.Rules(), 0x2);
    const int chosen = dialog.Rules();
    // A second visit that is cancelled must keep the mask of the first one, not fall back to the
    // stored 0x2.
    answers.Queue("RuleDialog", [](QDialog& rules) { rules.reject(); });
    ClickControl(dialog, 112);
    EXPECT_EQ(dialog.Rules(), chosen);
}

} // namespace
