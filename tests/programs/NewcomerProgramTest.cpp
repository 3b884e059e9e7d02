// A newcomer's first evening with the game on a real X server, as the README tells it: the
// game starts in its home folder with its introduction, asks which battle to play and
// starts the bundled one; the player records the battle, hands the Allies to the computer,
// moves and fires with the mouse, plays on to his second turn, saves the battle under a name
// of his own, moves again and leaves without saving that. He starts the game again, opens
// the saved battle, plays it to its end and its victory dialog, and replays his record to
// its end. A screenshot of every step is kept. His home's bundled battle ends after its
// third turn, so that the evening is not spent ending the phases of thirty more.
#include "GameOnScreen.h"
#include "PhaseBanner.h"
#include "TempHome.h"
#include "XvfbRun.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const ChildMarker = "VELLMOOR_NEWCOMER_PROGRAM_CHILD";
const fs::path Shots = fs::path(VELLMOOR_SCREENSHOTS) / "newcomer";
const char* const BattleTitle = "The Vaudrenne at Mirevaux, 12 June 1813";
constexpr int LastTurn = 3;
// A new battle takes the optional rules of the start question, where the player changes
// nothing: each side's turn is followed by its melee phase, and the French turn shows the
// banner picture's first cell.
constexpr QPoint FrenchTurn{0, 0};

// A command's place in the menu bar: the menu's and the item's.
struct MenuItem {
    int menu;
    int item;
};
constexpr MenuItem SaveAs{0, 3};
constexpr MenuItem Replay{0, 6};
constexpr MenuItem Exit{0, 7};
constexpr MenuItem AlliesManual{5, 4};
constexpr MenuItem AlliesAutomatic{5, 6};
constexpr MenuItem RecordBattle{10, 4};

std::string Contents(const fs::path& file) { return TempHome::ReadFile(file.string()); }

// The screen at each step, numbered in the story's order.
class Album {
public:
    Album() { fs::create_directories(Shots); }
    void Keep(const std::string& what)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%02d-", ++_count);
        GameOnScreen::Shoot(Shots / (number + what + ".png"));
    }

private:
    int _count = 0;
};

// A hex of the map.
struct Hex {
    int x;
    int y;
};

// The hex's centre in the main window in "2D Extreme Zoom-Out", where the whole map fits
// the window unscrolled: beside the panel, below the menu and the toolbar's three rows.
std::pair<int, int> CentreOf(const Hex& hex)
{
    const int rowOffset = hex.x % 2 != 0 ? 8 : 15;
    return {197 + 13 * (hex.x + 1), 148 + rowOffset + 15 * hex.y};
}

class Newcomer {
public:
    Newcomer(GameOnScreen& game, Album& album) : _game(game), _album(album) {}

    // Waits for the window of the title; when it does not show, the screen is kept and the
    // failure says what showed instead and how the program stands.
    std::optional<std::string> Await(const std::string& title, const std::string& shot)
    {
        const std::optional<std::string> window = _game.WaitForWindow(title, 60000);
        if (!window) {
            _album.Keep("missing-" + shot);
            std::string shown;
            for (const std::string& other : _game.WindowTitles())
                shown += " \"" + other + "\"";
            ADD_FAILURE() << "no window \"" << title << "\" showed; shown:" << shown << "; " << _game.EndReport();
        }
        return window;
    }

    // Waits for the window of the title, keeps the screen and presses the keys there.
    bool Meet(const std::string& title, const std::string& shot, const std::string& keys)
    {
        const std::optional<std::string> window = Await(title, shot);
        if (!window)
            return false;
        Pause(400);
        _album.Keep(shot);
        _game.Press(*window, keys);
        return true;
    }

    // The introduction plays on a black curtain before the first question and ends by itself.
    // No key is pressed to skip it: on a busy machine the question may show between a look
    // and the key, which would answer it unseen.
    void WatchIntroduction()
    {
        bool kept = false;
        for (int waited = 0; waited < 120000 && _game.Running(); waited += 1000) {
            if (_game.WaitForWindow("File Selection Dialog", 1))
                return;
            if (waited >= 2000 && !kept) {
                _album.Keep("introduction");
                kept = true;
            }
            Pause(1000);
        }
    }

    // The phase banner of a new battle or phase: read, kept under the name, then answered.
    std::optional<PhaseBanner::Reading> AnswerBanner(const std::string& shot)
    {
        const std::optional<std::string> banner = _game.WaitForBanner(60000);
        if (!banner) {
            ADD_FAILURE() << "no phase banner showed for " << shot;
            return std::nullopt;
        }
        const std::optional<PhaseBanner::Reading> reading = Read(*banner);
        _album.Keep(shot);
        Dismiss(*banner);
        return reading;
    }

    // The curtain behind the victory dialog, the battle's result on the whole screen, ends by
    // itself a moment later; until then it takes the clicks meant for the menus below it.
    bool WaitForCurtain()
    {
        for (int waited = 0; waited < 10000 && _game.Running(); waited += 200) {
            if (!ShowsCurtain())
                return true;
            Pause(200);
        }
        _album.Keep("curtain-stays");
        ADD_FAILURE() << "the curtain behind the victory dialog did not end";
        return false;
    }

    // A window of the program's name as large as the battle's: its menus and banner are smaller.
    bool ShowsCurtain() const
    {
        // Like the program's menus, the curtain carries no process id: it is found by its name.
        const std::vector<std::pair<std::string, std::string>> windows = _game.Windows();
        for (const auto& [battle, battleTitle] : windows)
            if (battleTitle == BattleTitle)
                for (const auto& [window, title] : windows)
                    if (title == "vellmoor" && _game.Size(window) == _game.Size(battle))
                        return true;
        return false;
    }

    bool Run(const MenuItem& command) { return _game.RunMenu(command.menu, command.item); }

    // The command asks where to write, and the file is written under the name in "Saves".
    bool WriteThrough(const MenuItem& command, const std::string& file, const std::string& shot)
    {
        return Run(command) && Name("Save As", file, shot) && _game.WaitForFile("Saves/" + file);
    }

    // The file dialog of the title takes the name.
    bool Name(const std::string& title, const std::string& name, const std::string& shot)
    {
        if (!_game.WaitForWindow(title, 30000)) {
            _album.Keep("missing-" + shot);
            ADD_FAILURE() << "no file dialog \"" << title << "\" for " << name;
            return false;
        }
        Pause(500);
        _album.Keep(shot);
        return _game.Fill(title, {"ctrl+a"}, name);
    }

    // The stack on the hex moves to the other hex (or fires at it in fire mode): a click
    // makes the hex current, a double click takes its whole stack, the right button acts.
    void Act(const Hex& from, const Hex& to, bool choose = true)
    {
        const std::optional<std::string> window = _game.MainWindow();
        if (!window)
            return;
        const auto [fromX, fromY] = CentreOf(from);
        const auto [toX, toY] = CentreOf(to);
        if (choose) {
            _game.ClickIn(*window, fromX, fromY);
            _game.WaitUntilQuiet();
            _game.DoubleClickIn(*window, fromX, fromY);
            _game.WaitUntilQuiet();
        }
        _game.ClickIn(*window, toX, toY, 3);
        _game.WaitUntilQuiet();
    }

    // The toolbar's first button switches between move and fire.
    void ToggleFireMode()
    {
        GameOnScreen::Click(18, 37);
        _game.WaitUntilQuiet();
    }

    // Answers what shows until the phase banner shows what the player waits for (it is kept
    // as a screenshot of that name), or until a window of the title shows (nothing seen of
    // it: false). The phase is ended with Ctrl+N once only the battle has shown for the given
    // number of looks (0: never); the computer is set to its top speed at each new phase.
    bool PlayOn(const std::optional<PhaseBanner::Reading>& awaited, const std::string& until, int seconds, int patience,
                const std::string& shot = {})
    {
        const auto start = std::chrono::steady_clock::now();
        int idle = 0;
        std::optional<PhaseBanner::Reading> last;
        while (_game.Running() && std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
            // The banner is found by its size: it has no name of its own for a search.
            if (const std::optional<std::string> banner = _game.WaitForBanner(1)) {
                last = Read(*banner);
                if (last && last == awaited) {
                    if (!shot.empty())
                        _album.Keep(shot);
                    Dismiss(*banner);
                    return true;
                }
                Dismiss(*banner);
                _game.Keys({"F8"});
                idle = 0;
                continue;
            }
            std::optional<std::string> battle;
            bool answered = false;
            for (const auto& [window, title] : _game.Windows(true)) {
                if (title == until)
                    return true;
                if (title == BattleTitle) {
                    battle = window;
                } else if (title != "vellmoor" && title.rfind("Qt ", 0) != 0) {
                    // Not one of the program's menus or splashes, which carry its name.
                    Answer(window, title);
                    answered = true;
                    break;
                }
            }
            // The computer's side moves without a window of its own: the phase is ended
            // only once nothing has shown for a while, and a refusal is harmless.
            idle = answered ? 0 : idle + 1;
            if (battle && patience > 0 && idle >= patience) {
                _game.Press(*battle, "ctrl+n");
                idle = 0;
            }
            Pause(100);
        }
        ADD_FAILURE() << "the battle did not reach " << (until.empty() ? "its banner" : until) << " in " << seconds
                      << " s (the last banner read: " << ::testing::PrintToString(last) << ")";
        _album.Keep("stopped");
        return false;
    }

private:
    // What the banner shows, once it is drawn: it may still be blank when it first maps, and
    // on a loaded machine it may take seconds to paint.
    std::optional<PhaseBanner::Reading> Read(const std::string& banner)
    {
        for (int looks = 0; looks < 60 && _game.Running(); ++looks) {
            const GameOnScreen::Picture picture = GameOnScreen::Capture(banner);
            if (picture.rgb.empty())
                return std::nullopt;
            const QImage shown(picture.rgb.data(), picture.width, picture.height, 3 * picture.width,
                               QImage::Format_RGB888);
            if (const std::optional<PhaseBanner::Reading> reading = _reader.Read(shown))
                return reading;
            Pause(200);
        }
        _album.Keep("unread-banner");
        ADD_FAILURE() << "the phase banner could not be read";
        return std::nullopt;
    }

    // A key closes the banner; it is waited for, so that it is not taken for the next one.
    void Dismiss(const std::string& banner)
    {
        _game.Press(banner, "space");
        for (int waited = 0; waited < 5000 && _game.WaitForBanner(1) == banner; waited += 100)
            Pause(100);
    }

    // A box or dialog above the battle is answered as a player answers it: the arrivals
    // wait (Cancel), everything else is read and accepted.
    void Answer(const std::string& window, const std::string& title)
    {
        if (_shown.insert(title).second)
            _album.Keep(Plain(title));
        _game.Press(window, title == "Arrived Dialog" ? "Escape" : "Return");
    }

    static std::string Plain(std::string title)
    {
        for (char& c : title)
            if (c == ' ' || c == '/')
                c = '-';
        return title;
    }

    GameOnScreen& _game;
    Album& _album;
    PhaseBanner _reader{_game.Home() / "Screens" / "phasebox.bmp"};
    std::set<std::string> _shown;
};

// The battle file's phase line: date, side to move, phase, turn and last turn.
std::vector<int> PhaseLine(const std::string& battle)
{
    std::istringstream in(battle);
    std::string line;
    for (int i = 0; i < 3 && std::getline(in, line); ++i) {
    }
    std::istringstream numbers(line);
    std::vector<int> values;
    for (int value = 0; numbers >> value;)
        values.push_back(value);
    return values;
}

// The side to move, phase and turn of a phase line.
std::vector<int> SidePhaseTurn(const std::vector<int>& line)
{
    if (line.size() < 9)
        return {};
    return {line[5], line[6], line[7]};
}

// The French moves of the first turn: one stack steps into the orchard, a battalion
// marches up to the river and fires across it at the Allied outpost.
const Hex ShuttleHome{14, 20};
const Hex ShuttleAway{14, 21};
const std::vector<Hex> Approach{{25, 16}, {26, 16}, {27, 16}};
const Hex Outpost{30, 17};

void FirstEvening(const PlayerHome& home, Album& album)
{
    GameOnScreen game(VELLMOOR_GAME, home, {});
    Newcomer player(game, album);
    player.WatchIntroduction();
    ASSERT_TRUE(player.Meet("File Selection Dialog", "choose-battle", "Return"));
    ASSERT_TRUE(player.Meet("AI Selection Dialog", "choose-sides", "Return"));
    EXPECT_EQ(player.AnswerBanner("first-turn"), (PhaseBanner::Reading{FrenchTurn, 1, LastTurn}));
    EXPECT_EQ(game.MainTitle(), BattleTitle);

    ASSERT_TRUE(player.WriteThrough(RecordBattle, "newcomer.btr", "record-battle"));
    ASSERT_TRUE(player.Run(AlliesAutomatic));

    game.Keys({"1"});
    game.WaitUntilQuiet();
    player.Act(ShuttleHome, ShuttleAway);
    for (std::size_t step = 1; step < Approach.size(); ++step)
        player.Act(Approach[step - 1], Approach[step], step == 1);
    album.Keep("french-moves");
    player.ToggleFireMode();
    player.Act(Approach.back(), Outpost, false);
    // The fire is shown on the map before its losses.
    Pause(2000);
    album.Keep("french-fire");
    player.ToggleFireMode();

    // The Allied turn, which the computer plays, and the banner of the French second turn.
    ASSERT_TRUE(player.PlayOn(PhaseBanner::Reading{FrenchTurn, 2, LastTurn}, "", 600, 2, "second-turn-banner"));
    Pause(500);
    album.Keep("second-turn");
    ASSERT_TRUE(player.WriteThrough(SaveAs, "newcomer.btl", "save-as"));
    const std::string saved = Contents(home.Saves() / "newcomer.btl");
    EXPECT_EQ(SidePhaseTurn(PhaseLine(saved)), (std::vector<int>{0, 0, 2})) << "the French turn 2 is saved";

    // A move after the save: leaving asks whether to save it, and the player says no.
    player.Act(ShuttleAway, ShuttleHome);
    ASSERT_TRUE(player.Run(Exit));
    ASSERT_TRUE(player.Meet("File Has Changed", "may-close", "alt+n"));
    EXPECT_EQ(game.WaitForExit(30000), 0);
    EXPECT_EQ(Contents(home.Saves() / "newcomer.btl"), saved) << "the declined save left the file as it was";
    const std::string record = Contents(home.Saves() / "newcomer.btr");
    EXPECT_EQ(record.rfind("s", 0), 0u) << "the record starts with the whole battle";
    EXPECT_NE(record.find("\nf1.2.2.2 "), std::string::npos) << "the record holds the French fire";
}

void SecondEvening(const PlayerHome& home, Album& album)
{
    const std::string saved = Contents(home.Saves() / "newcomer.btl");
    GameOnScreen game(VELLMOOR_GAME, home, {});
    Newcomer player(game, album);
    player.WatchIntroduction();
    // "Old (by Name)" lists the saved battles; the only one is taken.
    const std::optional<std::string> chooser = player.Await("File Selection Dialog", "saved-battle-start");
    ASSERT_TRUE(chooser);
    game.Press(*chooser, "Down");
    Pause(500);
    ASSERT_TRUE(player.Meet("File Selection Dialog", "open-saved-battle", "Return"));
    EXPECT_EQ(player.AnswerBanner("saved-battle"), (PhaseBanner::Reading{FrenchTurn, 2, LastTurn}));
    EXPECT_EQ(game.MainTitle(), BattleTitle);
    ASSERT_TRUE(player.WriteThrough(SaveAs, "reloaded.btl", "save-reloaded"));
    EXPECT_EQ(PhaseLine(Contents(home.Saves() / "reloaded.btl")), PhaseLine(saved))
        << "the saved battle opens at the turn it was saved in";

    // To the end: the Allies back to the player, who ends every phase in Continuous Mode.
    ASSERT_TRUE(player.Run(AlliesManual));
    game.Keys({"ctrl+shift+F12"});
    ASSERT_TRUE(player.Meet("Continuous Mode", "continuous-mode", "Return"));
    ASSERT_TRUE(player.PlayOn(std::nullopt, "Victory Dialog", 600, 1));
    ASSERT_TRUE(player.Meet("Victory Dialog", "victory", "Return"));
    ASSERT_TRUE(player.WaitForCurtain());

    // The record of the first evening, replayed at top speed to its end.
    ASSERT_TRUE(player.Run(Replay));
    if (game.WaitForWindow("File Has Changed", 3000)) {
        ASSERT_TRUE(player.Meet("File Has Changed", "replay-may-close", "alt+n"));
    }
    ASSERT_TRUE(player.Name("Open", "newcomer.btr", "replay-file"));
    Pause(500);
    game.Keys({"F8"});
    ASSERT_TRUE(player.PlayOn(std::nullopt, "Replay Message", 600, 0));
    ASSERT_TRUE(player.Meet("Replay Message", "replay-end", "Return"));
    Pause(500);
    album.Keep("after-replay");
    ASSERT_TRUE(player.Run(Exit));
    if (game.WaitForWindow("File Has Changed", 3000)) {
        ASSERT_TRUE(player.Meet("File Has Changed", "leave", "alt+n"));
    }
    EXPECT_EQ(game.WaitForExit(30000), 0);
}

// The player's copy of the bundled battle ends after the given turn: its phase line (the
// third) gets that last turn. The shipped file is linked into the home, so the copy is
// written in its place rather than through it.
void EndAfterTurn(const PlayerHome& home, int lastTurn)
{
    const fs::path scenario = home.Path() / "Scenarios" / "main.scn";
    std::istringstream in(Contents(scenario));
    std::ostringstream out;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        if (++number == 3)
            line = line.substr(0, line.find_last_of(' ') + 1) + std::to_string(lastTurn);
        out << line << '\n';
    }
    fs::remove(scenario);
    std::ofstream(scenario, std::ios::binary) << out.str();
}

void CheckTheNewcomersStoryOnTheServer()
{
    // The phase banners are read against banners drawn with the application's font.
    static int argc = 1;
    static char name[] = "newcomer";
    static char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    fs::remove_all(Shots);
    Album album;
    TempHome folders;
    const PlayerHome home(VELLMOOR_HOME, folders.Path() / "newcomer");
    EndAfterTurn(home, LastTurn);
    home.SetOptions({{"intro", 1}, {"prompt", 1}, {"sound", 0}, {"music", 0}, {"back", 0}, {"save", 0}});
    FirstEvening(home, album);
    if (::testing::Test::HasFatalFailure())
        return;
    SecondEvening(home, album);
}

const XvfbRun Server{"Newcomer", ChildMarker, "1280x800x24", "newcomer-program-leaks.supp"};

TEST(Newcomer, PlaysSavesLoadsFinishesAndReplaysABattle)
{
    OnTheServer(Server, "PlaysSavesLoadsFinishesAndReplaysABattle", CheckTheNewcomersStoryOnTheServer);
}

} // namespace
