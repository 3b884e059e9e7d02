// Two copies of the game, each a process with a home and settings of its own, play the bundled
// battle over loopback on one X server, driven by the keys and clicks a player gives
// (xdotool): one hosts with its session password, the other joins on 127.0.0.1 and chooses
// the session key; both play turns, the host saves and leaves, the caller takes over as host
// and saves too, and both battle files hold the same battle. Screenshots of both windows are
// kept for a person to look at.
#include "BtxFile.h"
#include "GameOnScreen.h"
#include "TempHome.h"
#include "XvfbRun.h"

#include <gtest/gtest.h>

#include <iostream>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const ChildMarker = "VELLMOOR_NETWORK_XVFB_CHILD";
const char* const Password = "river crossing";
const char* const SessionKey = "left flank";

std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The battle of a network game's file, read with the session key.
std::string BattleOf(const fs::path& path)
{
    std::string error;
    const std::optional<BtxFile::Content> content = BtxFile::Read(ReadBytes(path), SessionKey, error);
    EXPECT_TRUE(content.has_value()) << path << ": " << error;
    return content ? content->battle : std::string();
}

// The windows that stay open beside the map while the game goes on.
const std::vector<std::string> Modeless = {"Comm Dialog", "Report", "AI Action Dialog"};

// Plays phases as the two players do: the copy that shows the phase banner commands the side
// to move; its player looks at the banner and ends the phase. Boxes on the way are answered.
void PlayPhases(GameOnScreen& host, GameOnScreen& caller, int phases, std::vector<std::string>& boxes)
{
    int played = 0;
    for (int step = 0; step < 900 && played < phases; ++step) {
        for (GameOnScreen* game : {&host, &caller}) {
            if (const std::string box = game->AnswerOtherBox(Modeless); !box.empty())
                boxes.push_back(box);
            if (game->AnswerPhaseBanner()) {
                ++played;
                if (played < phases)
                    game->Keys({"ctrl+n"});
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(played, phases) << "phases played";
}

// The File menu's items in order: New, Open, Save, Save As, Selection, Snapshot, Replay, Exit.
constexpr int FileMenu = 0;
constexpr int SaveAs = 3;
constexpr int Exit = 7;

void PlayAndCompare()
{
    const fs::path shots = fs::path(VELLMOOR_SCREENSHOTS) / "network";
    fs::create_directories(shots);
    TempHome folders;
    const PlayerHome hostHome(VELLMOOR_HOME, folders.Path() / "host");
    const PlayerHome callerHome(VELLMOOR_HOME, folders.Path() / "caller");
    const int port = GameOnScreen::FreePort();
    for (const PlayerHome* home : {&hostHome, &callerHome}) {
        home->SetOptions({{"intro", 0}, {"sound", 0}, {"music", 0}, {"back", 0}, {"beep", 0}, {"save", 0}});
        home->SetNetworkPort(port);
    }

    GameOnScreen host(VELLMOOR_GAME, hostHome, {"-h", "main.scn"});
    ASSERT_TRUE(host.Fill("Player Dialog", {"Tab"}, Password));
    GameOnScreen caller(VELLMOOR_GAME, callerHome, {"-c"});
    // The caller's window stands below the host's on the screen.
    ASSERT_TRUE(caller.MoveMainWindow(0, 860));
    ASSERT_TRUE(caller.Fill("Player Dialog", {"Tab", "Tab"}, Password));
    ASSERT_TRUE(caller.Fill("IP Address Dialog", {}, "127.0.0.1:" + std::to_string(port)));
    ASSERT_TRUE(caller.Fill("Multi-Player Message", {}, ""));
    ASSERT_TRUE(caller.Fill("Key Dialog", {}, SessionKey));
    // The key reached the host: it opens the battle and asks how the sides are played.
    ASSERT_TRUE(host.Fill("New Scenario Dialog", {}, ""));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    GameOnScreen::Shoot(shots / "host-start.png");

    std::vector<std::string> boxes;
    PlayPhases(host, caller, 13, boxes);
    for (const std::string& box : boxes)
        std::cout << "answered: " << box << "\n";
    GameOnScreen::Shoot(shots / "played.png");
    std::this_thread::sleep_for(std::chrono::seconds(3));

    ASSERT_TRUE(host.RunMenu(FileMenu, SaveAs));
    ASSERT_TRUE(host.AnswerFileDialog("Save As", "host.btx"));
    ASSERT_TRUE(host.WaitForFile("Saves/host.btx"));
    ASSERT_TRUE(host.RunMenu(FileMenu, Exit));
    ASSERT_TRUE(host.WaitForExit(20000).has_value());
    // The caller is told that the host left and that it hosts now.
    ASSERT_TRUE(caller.Fill("Multi-Player Message", {}, ""));
    ASSERT_TRUE(caller.Fill("Multi-Player Message", {}, ""));
    GameOnScreen::Shoot(shots / "caller-hosts.png");
    ASSERT_TRUE(caller.RunMenu(FileMenu, SaveAs));
    ASSERT_TRUE(caller.AnswerFileDialog("Save As", "caller.btx"));
    ASSERT_TRUE(caller.WaitForFile("Saves/caller.btx"));

    const std::string hostBattle = BattleOf(host.Home() / "Saves/host.btx");
    const std::string callerBattle = BattleOf(caller.Home() / "Saves/caller.btx");
    ASSERT_FALSE(hostBattle.empty());
    EXPECT_EQ(hostBattle, callerBattle);
}

const XvfbRun Server{"NetworkGame", ChildMarker, "1280x1700x24", "network-game-leaks.supp"};

TEST(NetworkGame, TwoCopiesPlayTurnsOverLoopbackAndSaveTheSameBattle)
{
    OnTheServer(Server, "TwoCopiesPlayTurnsOverLoopbackAndSaveTheSameBattle", PlayAndCompare);
}

} // namespace
