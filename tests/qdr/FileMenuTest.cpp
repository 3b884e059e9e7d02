// The File menu on the bundled battle through the real window: New, Open, Save and
// Save As with the scripted file dialogs, the refusals by state, the dialog
// parameters by mode, damaged files, the start-up cases, the campaign's start and
// close, and the Selection, Snapshot and Replay commands.
#include "CommandLine.h"
#include "DocumentPaths.h"
#include "FileMenuTestSupport.h"
#include "GameEvents.h"
#include "GameOptions.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "ModemMenuTestSupport.h"
#include "StartValues.h"
#include "WindowTestSupport.h"

#include <QImage>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// EXPECT_EQ on two C strings compares addresses, so the checks on the engine's title wrap this one
// in std::string.
constexpr const char* BundledTitle = "The Vaudrenne at Mirevaux, 12 June 1813";

// Writes the engine's battle to a string, which serves as its fingerprint: equal texts before and
// after a command show that the battle was kept, and the same text is expected in a saved file.
std::string BattleText(const Control& engine)
{
    std::ostringstream out;
    engine.WriteBattle(out);
    return out.str();
}

// Dialogs are answered in advance: a test queues the answers, runs a command, and then reads the
// requests, boxes and answered dialogs that were recorded. The records grow over the whole test,
// including what WindowWithSavedBattle adds, so many checks compare counts taken before and after.
// Windows are locals of the tests and are gone before the two members here.
class FileMenuTest : public ::testing::Test {
protected:
    // Closes the start options with what they propose. Has to be called before the command that
    // opens them, and once for each opening.
    void AnswerStartOptions()
    {
        answers.Queue("ChooseDialog", [](QDialog& dialog) { ClickControl(dialog, 1); });
    }
    // The bundled scenario opened and saved as Saves/name.
    std::unique_ptr<FileMenuProbe> WindowWithSavedBattle(const std::string& name)
    {
        auto window = MakeFileWindow();
        AnswerStartOptions();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a window.
        EXPECT_TRUE(window->OpenScenario("main.scn"));
        // The path must wait in the queue before the command runs, for the command asks for it and
        // saves within the same call.
        home.Dialogs().QueueAnswer(home.Path("Saves/" + name));
        window->Commands().Run(FileMenu::FileSaveAs);
        return window;
    }
    std::string StatusText(FileMenu& window) { return window.StatusBar().Text().toStdString(); }

    FileMenuHome home;
    DialogAnswers answers;
};

TEST_F(FileMenuTest, TheFileMenuComesFirstWithItsItemsInOrder)
{
    auto window = MakeFileWindow();
    QMenu* file = window->menuBar()->actions().first()->menu();
    // The test must stop here on null, since the next lines read through the pointer.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "File");
    QStringList texts;
    for (QAction* item : file->actions()) {
        // Separators are written as dashes so that their places are compared along with the items.
        texts << (item->isSeparator() ? "-" : item->text());
    }
    EXPECT_EQ(texts, (QStringList{"New...", "Open...", "Save", "Save As...", "-", "Selection...", "-", "Snapshot...",
                                  "Replay...", "-", "Exit"}));
    EXPECT_EQ(window->Commands().Action(FileMenu::FileSave)->statusTip(), "Save current battle");
    EXPECT_EQ(window->Commands().Action(FileMenu::FileSave)->toolTip(), "Save Battle");
}

// The arguments given to the constructor, followed by the start file, the waiting flag and the
// global campaign state expected after it.
struct ConstructionCase {
    const char* startFile;
    MultiPlayerMode mode;
    bool campaign;
    const char* kept;
    bool waiting;
    int pbemCampaignState;
};

// Only the constructor runs, no start-up action. A campaign's name gets the ending .btc unless it
// is empty, the e-mail state is set only for a campaign by e-mail, and only the host begins by
// waiting for its caller.
TEST_F(FileMenuTest, TheConstructorTakesTheStartValues)
{
    const ConstructionCase cases[] = {
        {"a.scn", MultiPlayerMode::Single, false, "a.scn", false, 0},
        {"camp", MultiPlayerMode::Single, true, "camp.btc", false, 0},
        {"", MultiPlayerMode::Single, true, "", false, 0},
        {"camp", MultiPlayerMode::PlayByEmail, true, "camp.btc", false, 1},
        {"a.scn", MultiPlayerMode::PlayByEmail, false, "a.scn", false, 0},
        {"a.scn", MultiPlayerMode::DirectPlayHost, false, "a.scn", true, 0},
    };
    for (const ConstructionCase& c : cases) {
        // The state is global and outlives the window. Without this, the 1 left by the campaign by
        // e-mail would still be there for the next case, which expects 0.
        _pbemCampaignState = 0;
        const FileMenu window(c.startFile, c.mode, false, c.campaign, 0);
        EXPECT_EQ(window.StartFile(), c.kept) << c.startFile;
        EXPECT_EQ(window.IsWaitingForCaller(), c.waiting) << c.startFile;
        EXPECT_EQ(_pbemCampaignState, c.pbemCampaignState) << c.startFile;
        EXPECT_EQ(window.Folder(), "");
    }
    // Put back for the tests that run after this one in the same process.
    _pbemCampaignState = 0;
}

// The running mode with the file name, extension, filter and binary flag that both file dialogs
// draw on; the flags differ between opening and saving and are checked apart.
struct ParamsCase {
    MultiPlayerMode mode;
    const char* fileName;
    const char* extension;
    const char* filter;
    bool binary;
};

// One window goes through all the modes, so the parameters must follow the mode of the moment, not
// the one it was built with. Single and Record share btl; the host, the caller and the reserved
// mode share btx, the only files opened as binary.
TEST_F(FileMenuTest, DialogParametersFollowTheRunningMode)
{
    const ParamsCase cases[] = {
        {MultiPlayerMode::Single, "Saves\\battle.btl", "btl", "Battle Files (*.btl)|*.btl|", false},
        {MultiPlayerMode::Record, "Saves\\battle.btl", "btl", "Battle Files (*.btl)|*.btl|", false},
        {MultiPlayerMode::PlayByEmail, "Saves\\battle.bte", "bte", "PBEM Battle Files (*.bte)|*.bte|", false},
        {MultiPlayerMode::HotSeat, "Saves\\battle.btt", "btt", "Hot Seat Battle Files (*.btt)|*.btt|", false},
        {MultiPlayerMode::DirectPlayHost, "Saves\\battle.btx", "btx", "Encrypted Battle Files (*.btx)|*.btx|", true},
        {MultiPlayerMode::DirectPlayCaller, "Saves\\battle.btx", "btx", "Encrypted Battle Files (*.btx)|*.btx|", true},
        {MultiPlayerMode::Reserved, "Saves\\battle.btx", "btx", "Encrypted Battle Files (*.btx)|*.btx|", true},
    };
    auto window = MakeFileWindow();
    for (const ParamsCase& c : cases) {
        window->SetMode(c.mode);
        XCFileDialogParams open;
        XCFileDialogParams save;
        window->GetOpenParams(open);
        window->GetSaveParams(save);
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(open.FileName(), c.fileName);
        EXPECT_EQ(open.DefaultExt(), c.extension);
        EXPECT_EQ(open.Filter(), c.filter);
        EXPECT_EQ(open.Binary(), c.binary);
        EXPECT_EQ(open.Folder(), "Saves");
        EXPECT_EQ(open.Flags(), 0x100Cu);
        EXPECT_EQ(save.Flags(), 0x000Eu);
        EXPECT_EQ(save.FileName(), c.fileName);
    }
}

// A state of the window and the status text by which each command refuses in it; null means that
// the command is not refused and gets as far as its file dialog.
struct RefusalCase {
    const char* state;
    bool campaign;
    MultiPlayerMode mode;
    bool waiting;
    bool aiActive;
    const char* newText;
    const char* openText;
    const char* saveText; // null: Save goes ahead to its dialog
};

// Several reasons hold at once in the first rows, which shows the one that wins. The campaign row
// is also a waiting caller with the computer running, yet New and Open name the campaign. Save
// looks at neither campaign nor waiting: it names the caller there, and the running computer in
// the row of the waiting host.
TEST_F(FileMenuTest, RefusalsComeInTheirOrderAndTouchNothing)
{
    const RefusalCase cases[] = {
        {"campaign before all", true, MultiPlayerMode::DirectPlayCaller, true, true,
         "New battle cannot be started during campaign battle", "New battle cannot be opened during campaign battle",
         "Modem host is responsible for saving battle file"},
        {"waiting host", false, MultiPlayerMode::DirectPlayHost, true, true, "Waiting for connection from Modem Caller",
         "Waiting for connection from Modem Caller", "Active A/I has to be paused or finished first"},
        {"caller", false, MultiPlayerMode::DirectPlayCaller, false, false,
         "Modem host is responsible for starting scenario", "Modem host is responsible for reading battle file",
         "Modem host is responsible for saving battle file"},
        {"computer running", false, MultiPlayerMode::Single, false, true,
         "Active A/I has to be paused or finished first", "Active A/I has to be paused or finished first",
         "Active A/I has to be paused or finished first"},
        {"nothing in the way", false, MultiPlayerMode::Single, false, false, nullptr, nullptr, nullptr},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.state);
        auto window = MakeFileWindow("", c.mode, false, c.campaign, 0);
        // The window was built with its start mode; the refusals go by the running mode, which is
        // set here.
        window->SetMode(c.mode);
        window->SetWaitingForCaller(c.waiting);
        // Sets the flag alone, so that the computer counts as active without making a move.
        window->Engine()._aiActive = c.aiActive ? 1 : 0;
        const std::size_t asked = home.Dialogs().Requests().size();
        const std::pair<unsigned, const char*> commands[] = {
            {FileMenu::FileNew, c.newText}, {FileMenu::FileOpen, c.openText}, {FileMenu::FileSaveAs, c.saveText}};
        for (const auto& [command, text] : commands) {
            // Cleared before each command, or the refusal of the one before could pass for its
            // own.
            window->SetStatusText("");
            window->Commands().Run(command);
            EXPECT_EQ(StatusText(*window), text ? text : "") << command;
        }
        // With no refusal each of the three commands opens one dialog, which makes 3; when all are
        // refused it must be 0. A refusal that came after the dialog would be caught here.
        const std::size_t dialogs = c.newText == nullptr ? 3u : c.saveText == nullptr ? 1u : 0u;
        EXPECT_EQ(home.Dialogs().Requests().size() - asked, dialogs);
        // The flag is taken back before the window goes at the end of the round, as no computer
        // run stands behind it.
        window->Engine()._aiActive = 0;
    }
}

// Saving, reading and saving again must not change a single character: any value lost in reading
// or writing would make the second file differ from the first.
TEST_F(FileMenuTest, SaveReopenAndSaveAgainGiveTheSameBattleFile)
{
    auto window = WindowWithSavedBattle("first.btl");
    // Read right after the save, while it is still the last request; the next dialog adds another.
    const FileDialogRequest& saveAs = home.Dialogs().Requests().back();
    EXPECT_EQ(saveAs.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(saveAs.folder, "Saves");
    EXPECT_EQ(saveAs.fileName, "Saves\\battle.btl");
    EXPECT_EQ(window->FileName(), home.Path("Saves/first.btl"));
    EXPECT_FALSE(window->IsModified());
    const std::string first = home.Read("Saves/first.btl");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, BattleText(window->Engine()));

    // A fresh window opens it and saves it under another name.
    auto reopened = MakeFileWindow();
    home.Dialogs().QueueAnswer(home.Path("Saves/first.btl"));
    reopened->Commands().Run(FileMenu::FileOpen);
    EXPECT_EQ(home.Dialogs().Requests().back().kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(reopened->Engine().Title().Text(), std::string(BundledTitle));
    EXPECT_EQ(reopened->windowTitle().toStdString(), BundledTitle);
    EXPECT_EQ(reopened->FileName(), home.Path("Saves/first.btl"));
    home.Dialogs().QueueAnswer(home.Path("Saves/second.btl"));
    reopened->Commands().Run(FileMenu::FileSaveAs);
    EXPECT_EQ(home.Read("Saves/second.btl"), first);

    // Save writes to the battle's own file without asking.
    const std::size_t asked = home.Dialogs().Requests().size();
    // With the file gone, finding it again after Save proves that the command wrote it, and wrote
    // it to the name last used.
    fs::remove(home.Path("Saves/second.btl"));
    // Marked as changed so that the check after Save can see the mark being cleared.
    reopened->SetModified(true);
    reopened->Commands().Run(FileMenu::FileSave);
    EXPECT_EQ(home.Dialogs().Requests().size(), asked);
    EXPECT_EQ(home.Read("Saves/second.btl"), first);
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_TRUE(home.BoxTexts().empty());
}

// Saves a battle with one side given to the computer, then brings it back both by Open and as a
// start file. Either way the modes, the fog, the menu marks and the player's side must follow from
// the saved battle.
TEST_F(FileMenuTest, AReopenedBattleGivesTheComputerBackItsSide)
{
    // The French move first; the computer plays the other side with fog of war.
    const struct {
        // The side the computer plays, 0 for the French and 1 for the Allies; the local side is
        // always the other one.
        int computer;
        int localSide;
        unsigned checked[2]; // the AI menu's marks: French, Allied
        // Holds when the computer has the French, who move first: on reopening it must play on at
        // once.
        bool computerToMove;
    } cases[] = {{1, 0, {900, 907}, false}, {0, 1, {903, 904}, true}};
    for (const auto& c : cases) {
        auto window = MakeFileWindow();
        AnswerStartOptions();
        ASSERT_TRUE(window->OpenScenario("main.scn"));
        // Given to the computer without its run starting, so that the battle may be saved.
        window->Engine().SetAutomaticWithFog(c.computer);
        home.Dialogs().QueueAnswer(home.Path("Saves/against.btl"));
        window->Commands().Run(FileMenu::FileSaveAs);
        // Destroyed before the battle is read again, so that the reopened window cannot lean on
        // this one's engine.
        window.reset();

        const auto check = [&](FileMenuProbe& reopened, const char* how) {
            for (int side = 0; side < 2; ++side) {
                // Mode 2 is automatic with fog, 0 manual. With computer = 1 the French must show 0
                // without fog and the Allies 2 with fog.
                EXPECT_EQ(reopened.Engine().AIMode(side), side == c.computer ? 2 : 0) << how << side;
                EXPECT_EQ(reopened.Engine().HasFogOfWar(side), side == c.computer) << how << side;
                EXPECT_TRUE(reopened.Commands().Action(c.checked[side])->isChecked()) << how << side;
            }
            EXPECT_EQ(reopened.LocalSide(), c.localSide) << how;
            // A step other than TakeNextAction means that the computer's run has begun. It is
            // stopped straight after, before the window is closed or replaced.
            EXPECT_EQ(reopened.Step() != AIMenu::TakeNextAction, c.computerToMove) << how << ": the computer plays on";
            reopened.StopAI();
        };
        auto reopened = MakeFileWindow();
        home.Dialogs().QueueAnswer(home.Path("Saves/against.btl"));
        reopened->Commands().Run(FileMenu::FileOpen);
        check(*reopened, "opened: ");
        reopened.reset();
        // Named at start-up, as the battle of a player's last evening.
        auto started = MakeFileWindow("against.btl", MultiPlayerMode::Single, true);
        // Opening a start file belongs to this call, not to the constructor, so the check has to
        // come after it.
        started->StartUpAction();
        check(*started, "at start-up: ");
    }
    EXPECT_TRUE(home.BoxTexts().empty());
}

// Reading must be all or nothing: after each failure the file name, the title and the full text of
// the battle are those from before the attempt.
TEST_F(FileMenuTest, ADamagedOrForeignBattleFileLeavesTheOpenBattleAsItWas)
{
    auto window = WindowWithSavedBattle("good.btl");
    const std::string good = home.Read("Saves/good.btl");
    // Four ways to fail: a battle cut in half, the beginning of a picture, a good heading followed
    // by nonsense, and an empty file. The third gets furthest, and its title must not reach the
    // open battle.
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),
        "\x89PNG\r\n\x1a\n not a battle at all",
        "14\nA title\n1813 6 12 8 0 0 0 1 34\nnonsense\n",
        "",
    };
    for (const std::string& contents : damaged) {
        home.Write("Saves/bad.btl", contents);
        home.Dialogs().QueueAnswer(home.Path("Saves/bad.btl"));
        window->Commands().Run(FileMenu::FileOpen);
        // The box names the file and what is wrong with it after its first line.
        const std::string first = "Error reading battle file\n" + home.Path("Saves/bad.btl");
        // Only the beginning is compared, because the cause after the path differs from one kind
        // of damage to the next; the following check makes sure that some cause is given.
        EXPECT_EQ(home.BoxTexts().back().substr(0, first.size()), first);
        EXPECT_GT(home.BoxTexts().back().size(), first.size() + 4);
        EXPECT_EQ(home.Boxes().Shown().back().caption, "File Read Error");
        EXPECT_EQ(window->FileName(), home.Path("Saves/good.btl"));
        EXPECT_EQ(BattleText(window->Engine()), good);
        EXPECT_EQ(window->Engine().Title().Text(), std::string(BundledTitle));
    }
    // Saving afterwards writes the battle kept, never the damaged file.
    window->Commands().Run(FileMenu::FileSave);
    EXPECT_EQ(home.Read("Saves/good.btl"), good);
    // The last contents written in the loop were the empty ones, so an empty file shows that Save
    // left it alone.
    EXPECT_EQ(home.Read("Saves/bad.btl"), "");
}

// Both directions are covered, saving and opening. A refused path must neither be written nor
// become the battle's file name.
TEST_F(FileMenuTest, FilesOutsideTheGamesFolderAreRefused)
{
    auto window = WindowWithSavedBattle("kept.btl");
    TempHome elsewhere;
    const std::string outside = elsewhere / "battle.btl";
    home.Dialogs().QueueAnswer(outside);
    window->Commands().Run(FileMenu::FileSaveAs);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(home.BoxTexts().back(), FileMenu::OutsideHomeText);
    // This path begins with the game's folder but climbs out of it over two levels; a check of its
    // beginning alone would accept it.
    home.Dialogs().QueueAnswer(home.Path("Saves/../../escape.btl"));
    window->Commands().Run(FileMenu::FileSaveAs);
    EXPECT_FALSE(fs::exists(home.Path("Saves/../../escape.btl")));
    EXPECT_EQ(window->FileName(), home.Path("Saves/kept.btl"));
    // A copy of a good battle, so that the refusal can only be due to its place. The box's caption
    // also differs from the one for unreadable files.
    home.Dialogs().QueueAnswer(elsewhere.WriteFile("other.btl", home.Read("Saves/kept.btl")));
    window->Commands().Run(FileMenu::FileOpen);
    EXPECT_EQ(home.Boxes().Shown().back().caption, "File Open Error");
    EXPECT_EQ(window->FileName(), home.Path("Saves/kept.btl"));
}

// New asks for the scenario first and for the start options after it; both answers are queued
// before the single command that uses them.
TEST_F(FileMenuTest, NewAsksForAScenarioAndStartsIt)
{
    auto window = WindowWithSavedBattle("before.btl");
    home.Dialogs().QueueAnswer(home.Path("Scenarios/main.scn"));
    AnswerStartOptions();
    window->Commands().Run(FileMenu::FileNew);
    const FileDialogRequest& asked = home.Dialogs().Requests().back();
    EXPECT_EQ(asked.folder, "Scenarios");
    EXPECT_EQ(asked.fileName, "main.scn");
    EXPECT_EQ(asked.defaultExt, "scn");
    EXPECT_EQ(asked.filter, "Scenario Files (*.scn)|*.scn|");
    EXPECT_EQ(asked.flags, 0x100Cu);
    // The first entry comes from the helper that opened the battle before, the second from New.
    EXPECT_EQ(answers.Answered(), (std::vector<std::string>{"ChooseDialog", "ChooseDialog"}));
    // The new battle has no file yet: Save asks for one. Nothing happened in it yet.
    EXPECT_EQ(window->FileName(), "");
    EXPECT_FALSE(window->IsModified());
    // Save without a file name falls back on the dialog of Save As. No answer is queued for it, as
    // the test only wants to see that it was asked for.
    const std::size_t asked2 = home.Dialogs().Requests().size();
    window->Commands().Run(FileMenu::FileSave);
    EXPECT_EQ(home.Dialogs().Requests().size(), asked2 + 1);
    EXPECT_EQ(home.Dialogs().Requests().back().kind, FileDialogRequest::Kind::Save);
}

// Started with the game, a battle in which nothing happened is left without a question; a
// battle the player changed asks whether to save it.
TEST_F(FileMenuTest, ABattleJustBegunClosesWithoutAQuestion)
{
    AnswerStartOptions();
    auto window = MakeFileWindow("main.scn");
    // Comes after the window's creation, which reads the stored options and would replace the
    // value.
    GameOptions::Prompt.Set(false);
    window->StartUpAction();
    ASSERT_EQ(window->Engine().Title().Text(), std::string(BundledTitle));
    EXPECT_FALSE(window->IsModified());
    const std::size_t shown = home.Boxes().Shown().size();
    EXPECT_TRUE(window->CanClose());
    EXPECT_EQ(home.Boxes().Shown().size(), shown) << "no question";

    // Command 907 gives the Allies to the computer. That counts as a change to the battle even
    // though no unit has moved.
    window->Commands().Run(907);
    EXPECT_TRUE(window->IsModified()) << "the Allies given to the computer";
    // Cancel means that the window may not close; the single new box counted below is the question
    // itself.
    home.Boxes().QueueAnswer(AnswerCancel);
    EXPECT_FALSE(window->CanClose());
    ASSERT_EQ(home.Boxes().Shown().size(), shown + 1);
    EXPECT_EQ(home.BoxTexts().back(), "Do you want to save the current file?");
    EXPECT_EQ(home.Boxes().Shown().back().caption, "File Has Changed");
}

// A failed scenario must not become the battle in play: the old one stays, character for
// character, and is not marked as changed.
TEST_F(FileMenuTest, AScenarioThatFailsToReadKeepsTheBattleAndIsNotPlayed)
{
    auto window = WindowWithSavedBattle("kept.btl");
    const std::string kept = home.Read("Saves/kept.btl");
    const std::string scenario = home.Read("Scenarios/main.scn");
    home.Write("Scenarios/broken.scn", scenario.substr(0, scenario.size() / 3));
    // The start options are asked before the scenario is read, so they need an answer even though
    // the reading then fails.
    AnswerStartOptions();
    EXPECT_FALSE(window->OpenScenario("broken.scn"));
    // The scenario is named relative to the game's folder, and the line at which reading failed
    // follows. The number itself is left open.
    const std::string first = "Error reading scenario file\nScenarios/broken.scn, line ";
    EXPECT_EQ(home.BoxTexts().back().substr(0, first.size()), first);
    EXPECT_EQ(BattleText(window->Engine()), kept);
    EXPECT_FALSE(window->IsModified());
    // A missing scenario is passed over without a word.
    const std::size_t boxes = home.Boxes().Shown().size();
    EXPECT_FALSE(window->OpenScenario("missing.scn"));
    EXPECT_EQ(home.Boxes().Shown().size(), boxes);
}

// The start-up arguments and what they must lead to. The name also becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct StartUpCase {
    const char* name;
    bool prompt;
    const char* startFile;
    MultiPlayerMode mode;
    bool battle;
    const char* dialogs; // the dialogs shown, by object name, separated by blanks
    const char* title;   // the engine's battle afterwards; empty for none
    const char* box;     // the last box's text; empty for none
};

// Takes the home, the answers and the helpers from FileMenuTest and adds one StartUpCase as the
// parameter of each run.
class StartUpTest : public FileMenuTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpTest, OpensWhatTheStartAsksFor)
{
    const StartUpCase& c = GetParam();
    {
        // Leaves Saves/start.btl behind for the cases that name it. The block ends the window's
        // life before the one under test is made.
        auto saver = WindowWithSavedBattle("start.btl");
    }
    home.Write("Scenarios/broken.scn", "14\nBroken\n");
    // Answers for every dialog that could come up are queued in each case, whether it is wanted or
    // not. Which of them are used is the result: the names shown are compared with the case.
    answers.Queue("FileSelDialog", [](QDialog& dialog) { dialog.reject(); });
    answers.Queue("PlayerDialog", [](QDialog& dialog) { dialog.reject(); });
    AnswerStartOptions();
    // The helper has already answered a dialog, so only what comes after these counts belongs to
    // the start under test.
    const std::size_t shownBefore = answers.Answered().size();
    const std::size_t boxesBefore = home.Boxes().Shown().size();
    auto window = MakeFileWindow(c.startFile, c.mode, c.battle);
    // After the window's creation, which reads the stored options.
    GameOptions::Prompt.Set(c.prompt);
    window->StartUpAction();
    std::string shown;
    for (std::size_t i = shownBefore; i < answers.Answered().size(); ++i) {
        shown += (shown.empty() ? "" : " ") + answers.Answered()[i];
    }
    EXPECT_EQ(shown, c.dialogs);
    EXPECT_EQ(window->Engine().Title().Text(), std::string(c.title));
    // Without a new box the text stays empty. Otherwise the first line alone is compared: "Error
    // reading scenario file" for the broken scenario.
    const std::string box = home.Boxes().Shown().size() > boxesBefore ? home.BoxTexts().back() : "";
    EXPECT_EQ(box.substr(0, box.find('\n')), c.box); // the line after it names the file and the cause
}

// The prompt matters only when no file is named. A missing file is passed over in silence, while
// an unreadable one shows a box. A battle named in the Scenarios folder is found in Saves, and
// neither caller nor host has a battle yet when start-up ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpTest,
    ::testing::Values(
        StartUpCase{"PromptShowsTheFileSelection", true, "", MultiPlayerMode::Single, false, "FileSelDialog", "", ""},
        StartUpCase{"NoPromptOpensNothing", false, "", MultiPlayerMode::Single, false, "", "", ""},
        StartUpCase{"PromptOnlyWithoutAFile", true, "main.scn", MultiPlayerMode::Single, false, "ChooseDialog",
                    BundledTitle, ""},
        StartUpCase{"NamedScenario", false, "main.scn", MultiPlayerMode::Single, false, "ChooseDialog", BundledTitle,
                    ""},
        StartUpCase{"NamedSavedBattle", false, "start.btl", MultiPlayerMode::Single, true, "", BundledTitle, ""},
        StartUpCase{"SavedBattleNamedInScenarios", false, "Scenarios\\start.btl", MultiPlayerMode::Single, true, "",
                    BundledTitle, ""},
        StartUpCase{"UnreadableScenario", false, "broken.scn", MultiPlayerMode::Single, false, "ChooseDialog", "",
                    "Error reading scenario file"},
        StartUpCase{"MissingScenario", false, "missing.scn", MultiPlayerMode::Single, false, "", "", ""},
        StartUpCase{"MissingBattle", false, "missing.btl", MultiPlayerMode::Single, true, "", "", ""},
        StartUpCase{"CallerNeverOpens", false, "main.scn", MultiPlayerMode::DirectPlayCaller, false, "PlayerDialog", "",
                    ""},
        StartUpCase{"HostWaitsForTheKey", false, "main.scn", MultiPlayerMode::DirectPlayHost, false, "PlayerDialog", "",
                    ""}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.name); });

// The host's start file is held back until the first key arrives; that key ends the waiting and
// opens the scenario, which asks the network start options on the way.
TEST_F(FileMenuTest, AHostOpensItsStartFileWhenTheKeyArrives)
{
    auto window = MakeFileWindow("main.scn", MultiPlayerMode::DirectPlayHost, false);
    EXPECT_TRUE(window->IsWaitingForCaller());
    // The player's name and password are not asked for here: the session stands in.
    answers.Queue("PlayerDialog", [](QDialog& dialog) { dialog.reject(); });
    window->StartUpAction();
    window->SetMode(MultiPlayerMode::DirectPlayHost);
    // New is tried while the host still waits, and has to be refused in the status line.
    window->Commands().Run(FileMenu::FileNew);
    EXPECT_EQ(StatusText(*window), "Waiting for connection from Modem Caller");
    answers.Queue("NewModemDialog", [](QDialog& dialog) { ClickControl(dialog, 1); });
    window->KeyReceived();
    EXPECT_FALSE(window->IsWaitingForCaller());
    EXPECT_EQ(window->Engine().Title().Text(), std::string(BundledTitle));
    // By now nobody is waiting, so a second key only brings a message and opens nothing.
    window->KeyReceived();
    EXPECT_EQ(home.BoxTexts().back(), "New encryption key has been received");
    EXPECT_EQ(home.Boxes().Shown().back().caption, "Modem Message");
}

// The player has side 1, so the computer plays side 0. A campaign is saved without a question, and
// a save that is refused must hold the window open, or the changes would be lost.
TEST_F(FileMenuTest, ACampaignBattleIsSavedAtItsStartAndAtCloseWithoutAQuestion)
{
    // The bundled scenario under a campaign name; the given "camp" becomes camp.btc, which is
    // looked for in Scenarios.
    home.Write("Scenarios/camp.btc", home.Read("Scenarios/main.scn"));
    auto window = MakeFileWindow("camp", MultiPlayerMode::Single, false, true, 1);
    EXPECT_EQ(window->StartFile(), "camp.btc");
    answers.Queue("CampaignDialog", [](QDialog& dialog) { ClickControl(dialog, 1); });
    EXPECT_TRUE(window->StartUpAction());
    EXPECT_EQ(window->windowTitle(), "Campaign Game");
    EXPECT_EQ(window->Engine().AIMode(1), 0);
    EXPECT_EQ(window->Engine().AIMode(0), 2);
    // The start is saved over the file it came from; the computer's side may have
    // moved on since, so the file is compared at the close.
    window->SetModified(true);
    // Compared after closing: the save must bring no box, neither a question nor an error.
    const std::size_t boxes = home.Boxes().Shown().size();
    EXPECT_TRUE(window->CanClose());
    EXPECT_EQ(home.Boxes().Shown().size(), boxes);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(home.Read("Scenarios/camp.btc"), BattleText(window->Engine()));
    // While the computer opponent runs the save refuses, and so the window stays.
    window->SetModified(true);
    // The flag alone makes the save refuse, so CanClose returns false even though the question
    // about saving is never asked in a campaign.
    window->Engine()._aiActive = 1;
    EXPECT_FALSE(window->CanClose());
    window->Engine()._aiActive = 0;
    window->Commands().Run(FileMenu::FileNew);
    EXPECT_EQ(StatusText(*window), "New battle cannot be started during campaign battle");
}

// The French turn of a game by e-mail, passed to the Allies: a turn file that asks its
// receiver whether to watch the replay.
std::string FrenchTurnFile(DialogAnswers& answers)
{
    auto french = MakeFileWindow();
    // Puts the window into e-mail mode before the scenario is opened, so that the battle starts as
    // a game by e-mail.
    french->Commands().Run(ModemMenu::PlayByEmail);
    answers.Queue("ChooseDialog", [](QDialog& dialog) { ClickControl(dialog, 1); });
    EXPECT_TRUE(french->OpenScenario("main.scn"));
    Control& engine = french->Engine();
    // Moves the game to side 1's movement in the same turn. The French turn is skipped rather than
    // played, which is enough for a file that is addressed to the Allies.
    engine.SetTurnPosition(1, MovementPhase, engine.Phase::Turn(), engine.LastTurn());
    std::ostringstream file;
    EXPECT_TRUE(french->WritePbemFile(file));
    return file.str();
}

// Cancel drops the campaign before the window closes. That order matters: a window still in its
// campaign would save at the close.
TEST_F(FileMenuTest, CancelAtTheReplayQuestionEndsACampaignBattleWithoutASaveOrAResult)
{
    const std::string turn = FrenchTurnFile(answers);
    // Set to 0 so that the 1 checked after the constructor must come from the constructor.
    _pbemCampaignState = 0;
    auto window = MakeFileWindow("", MultiPlayerMode::PlayByEmail, false, true, 1);
    ASSERT_EQ(_pbemCampaignState, 1);
    window->SetMode(MultiPlayerMode::PlayByEmail);
    home.Boxes().QueueAnswer(AnswerCancel);
    std::istringstream in(turn);
    // True is returned even on Cancel, as the file itself was read without fault; the choice shows
    // only in the campaign flag and the close.
    EXPECT_TRUE(window->ReadPbemFile(in));
    EXPECT_EQ(home.Boxes().Shown().back().text, "Do you want to see the French battle replay?");
    EXPECT_FALSE(window->IsCampaign());
    const std::size_t asked = home.Dialogs().Requests().size();
    // The window does not close within the call but some time later, so the test lets events run
    // until it is hidden.
    ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }));
    // The close saved nothing, and so asked for no file; the launcher is started without a result.
    EXPECT_EQ(home.Dialogs().Requests().size(), asked);
    StartOptions started;
    // Rebuilds what the program would pass on at its end: launched by the campaign, but with the
    // campaign flag now false. The launcher then gets an empty argument list.
    started.launched = true;
    started.campaign = window->IsCampaign();
    EXPECT_TRUE(RelaunchCommand(started, "/game", -1, _pbemCampaignState).arguments.empty());
    _pbemCampaignState = 0;
}

// Answering No skips the replay and goes straight to the receiver's turn. As the turn file was
// passed to the Allies, the local side becomes 1.
TEST_F(FileMenuTest, NoToTheReplayQuestionStartsTheBackgroundSoundsWithTheTurn)
{
    const std::string turn = FrenchTurnFile(answers);
    auto window = MakeFileWindow();
    window->Commands().Run(ModemMenu::PlayByEmail);
    // Stopped first and checked to be empty, so that a background found later must have been
    // started by reading the turn.
    window->StopBackgroundSounds();
    ASSERT_TRUE(window->LastBackground().empty());
    home.Boxes().QueueAnswer(AnswerNo);
    std::istringstream in(turn);
    ASSERT_TRUE(window->ReadPbemFile(in));
    EXPECT_FALSE(window->LastBackground().empty());
    EXPECT_EQ(window->LocalSide(), 1);
}

TEST_F(FileMenuTest, SelectionOfAScenarioStartsItWithoutAFile)
{
    auto window = WindowWithSavedBattle("selected.btl");
    // OK without another choice takes what the dialog opens with: new scenarios, normal mode, and
    // main.scn selected.
    answers.Queue("FileSelDialog", [](QDialog& dialog) { ClickControl(dialog, 1); });
    AnswerStartOptions();
    window->Commands().Run(FileMenu::FileSelection);
    EXPECT_EQ(answers.Answered(), (std::vector<std::string>{"ChooseDialog", "FileSelDialog", "ChooseDialog"}));
    EXPECT_EQ(window->StartFile(), "Scenarios\\main.scn");
    // A scenario started from the selection is a new battle. The name of the saved one must be
    // gone, or Save would overwrite it.
    EXPECT_EQ(window->FileName(), "");
    EXPECT_EQ(window->Engine().Title().Text(), std::string(BundledTitle));
}

// Cancel at the question about the changed battle ends the command: the battle, its file
// and the start as they were (a host chosen and cancelled waits for no caller).
TEST_F(FileMenuTest, CancelAtTheQuestionKeepsTheBattleAndTheStart)
{
    auto window = WindowWithSavedBattle("kept.btl");
    const std::string battle = BattleText(window->Engine());
    const std::string startFile = window->StartFile();
    // Two different mode buttons are tried, and the same window is used for both, so anything the
    // first Cancel left behind would also disturb the second round.
    for (const int mode : {104, 105}) {
        // The question comes only for a changed battle, so the mark is needed in each round.
        window->SetModified(true);
        // The mode is captured by value because the answer runs later, inside the command.
        answers.Queue("FileSelDialog", [mode](QDialog& dialog) {
            ClickControl(dialog, mode);
            ClickControl(dialog, 1);
        });
        home.Boxes().QueueAnswer(AnswerCancel);
        window->Commands().Run(FileMenu::FileSelection);
        EXPECT_EQ(home.BoxTexts().back(), "Do you want to save the current file?") << mode;
        EXPECT_EQ(BattleText(window->Engine()), battle) << mode;
        EXPECT_EQ(window->FileName(), home.Path("Saves/kept.btl")) << mode;
        EXPECT_TRUE(window->IsModified()) << mode;
        EXPECT_EQ(window->StartFile(), startFile) << mode;
        // The choice in the dialog may take effect only after the question is settled; on Cancel
        // the start mode is still Single.
        EXPECT_EQ(window->StartMode(), MultiPlayerMode::Single) << mode;
        EXPECT_FALSE(window->StartIsBattle()) << mode;
        // New is not refused for a caller that nobody waits for: it asks about the
        // battle in play, and Cancel keeps it.
        window->SetStatusText("");
        const std::size_t asked = home.BoxTexts().size();
        home.Boxes().QueueAnswer(AnswerCancel);
        window->Commands().Run(FileMenu::FileNew);
        EXPECT_EQ(window->StatusBar().Text().toStdString(), "") << mode;
        // Exactly one box more, the question, and no refusal in the status line: New was neither
        // blocked nor carried on.
        EXPECT_EQ(home.BoxTexts().size(), asked + 1) << mode;
    }
    // One from the helper and one selection in each of the two rounds. Start options asked after a
    // Cancel would raise the number.
    EXPECT_EQ(answers.Answered().size(), 3u) << "the start options of the saved battle and two selections";
}

TEST_F(FileMenuTest, SelectionOfAnOldBattleOrACallerOpensAsItShould)
{
    auto window = WindowWithSavedBattle("old.btl");
    answers.Queue("FileSelDialog", [](QDialog& dialog) {
        // Switches the list to old battles, of which there is only one, so OK takes it.
        ClickControl(dialog, 102);
        ClickControl(dialog, 1);
    });
    // Clears the mark so that no question about saving comes between the selection and the
    // opening.
    window->SetModified(false);
    window->Commands().Run(FileMenu::FileSelection);
    EXPECT_TRUE(window->StartIsBattle());
    // The path is relative to the game's folder here; after the file dialogs it is the full path
    // that was chosen.
    EXPECT_EQ(window->StartFile(), "Saves/old.btl");
    EXPECT_EQ(window->FileName(), "Saves/old.btl");

    const std::size_t asked = home.Dialogs().Requests().size();
    answers.Queue("FileSelDialog", [](QDialog& dialog) {
        // Chooses the caller's mode, which has no file. The start file becomes empty and no dialog
        // opens, while the battle on the screen keeps its file.
        ClickControl(dialog, 106);
        ClickControl(dialog, 1);
    });
    window->Commands().Run(FileMenu::FileSelection);
    EXPECT_EQ(window->StartMode(), MultiPlayerMode::DirectPlayCaller);
    EXPECT_EQ(window->StartFile(), "");
    EXPECT_EQ(home.Dialogs().Requests().size(), asked);
    EXPECT_EQ(window->FileName(), "Saves/old.btl");
}

// The picture covers the map's full size in pixels, not just the part that the window shows.
TEST_F(FileMenuTest, SnapshotWritesAPictureOfTheWholeMap)
{
    auto window = WindowWithSavedBattle("pictured.btl");
    home.Dialogs().QueueAnswer(home.Path("Saves/snapshot.png"));
    window->Commands().Run(FileMenu::FileSnapshot);
    const FileDialogRequest& asked = home.Dialogs().Requests().back();
    EXPECT_EQ(asked.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(asked.folder, "Saves");
    EXPECT_EQ(asked.fileName, "snapshot.png");
    EXPECT_EQ(asked.defaultExt, "png");
    EXPECT_EQ(asked.filter, "PNG Files (*.png)|*.png|JPEG Files (*.jpg)|*.jpg|");
    EXPECT_EQ(asked.flags, 0x000Eu);
    QImage picture;
    // The format is named, so a picture written in another format under the .png name would fail
    // to load.
    ASSERT_TRUE(picture.load(QString::fromStdString(home.Path("Saves/snapshot.png")), "PNG"));
    EXPECT_EQ(picture.width(), window->View().MapPixelWidth());
    EXPECT_EQ(picture.height(), window->View().MapPixelHeight());
}

// Three hurdles come before a replay: the mode must be Single, a changed battle must be settled,
// and a file must be chosen. Each refusal has to come before the file dialog, which the unchanged
// number of requests shows.
TEST_F(FileMenuTest, ReplayIsRefusedInSpecialModesAndAnnouncedOtherwise)
{
    auto window = WindowWithSavedBattle("replayed.btl");
    for (MultiPlayerMode mode :
         {MultiPlayerMode::PlayByEmail, MultiPlayerMode::HotSeat, MultiPlayerMode::Record,
          MultiPlayerMode::DirectPlayHost, MultiPlayerMode::DirectPlayCaller, MultiPlayerMode::Reserved}) {
        window->SetMode(mode);
        const std::size_t asked = home.Dialogs().Requests().size();
        window->Commands().Run(FileMenu::FileReplay);
        EXPECT_EQ(home.BoxTexts().back(), "Cannot replay while using Special modes");
        EXPECT_EQ(home.Boxes().Shown().back().caption, "Replay Error");
        EXPECT_EQ(home.Dialogs().Requests().size(), asked);
    }
    window->SetMode(MultiPlayerMode::Single);
    // A changed battle asks first; Cancel there ends the command before any dialog.
    window->SetModified(true);
    home.Boxes().QueueAnswer(AnswerCancel);
    const std::size_t asked = home.Dialogs().Requests().size();
    window->Commands().Run(FileMenu::FileReplay);
    EXPECT_EQ(home.BoxTexts().back(), "Do you want to save the current file?");
    EXPECT_EQ(home.Dialogs().Requests().size(), asked);

    window->SetModified(false);
    // Counts the announcements; it is declared before the subscription because the callback holds
    // a reference to it.
    int replays = 0;
    const auto subscription =
        GameEvents::GameEventsBase::Instance().Subscribe(GameEvents::NewReplay, [&](Control*) { ++replays; });
    // The test writes no file of that name. The command still announces the new replay, exactly
    // once, after the dialog has given a path.
    home.Dialogs().QueueAnswer(home.Path("Saves/none.btr"));
    window->Commands().Run(FileMenu::FileReplay);
    const FileDialogRequest& request = home.Dialogs().Requests().back();
    EXPECT_EQ(request.fileName, "battle.btr") << "the name Record Battle proposes";
    EXPECT_EQ(request.filter, "Replay Files (*.btr)|*.btr|");
    EXPECT_EQ(request.flags, 0x100Cu);
    EXPECT_EQ(replays, 1);
}

} // namespace
