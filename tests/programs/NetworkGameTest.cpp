// Two copies of the game, each a process with a home and settings of its own, play the bundled
// battle over loopback on one X server, driven by the keys and clicks a player gives
// (xdotool): one hosts with its session password, the other joins on 127.0.0.1 and chooses
// the session key; both play turns, the host saves and leaves, the caller takes over as host
// and saves too, and both battle files hold the same battle. Screenshots of both windows are
// kept for a person to look at. And a hostile caller, this test's own process on the
// game's transport, takes a unit of the host's side away once its own side is to move: the
// host refuses it, says why in its log and sends its whole battle, unchanged, back.
#include "Auxiliary.h"
#include "BattleMessages.h"
#include "BtxFile.h"
#include "Forces.h"
#include "GameOnScreen.h"
#include "MessageBuilder.h"
#include "MessageParser.h"
#include "SideUnits.h"
#include "TempHome.h"
#include "XCPeer.h"
#include "XvfbRun.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <iostream>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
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

std::string ReadText(const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// What the copy's error log says: no line of it tells of a message that could not be applied.
void ExpectNoRefusals(const GameOnScreen& game)
{
    const std::string log = ReadText(game.Home() / "Logs" / "error.log");
    EXPECT_EQ(log.find("could not be applied"), std::string::npos) << game.Home() << ":\n" << log;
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
    // Neither copy refused a message of the other on the way (a resync would hide it).
    ExpectNoRefusals(host);
    ExpectNoRefusals(caller);
}

std::unique_ptr<Forces> ReadForces(const std::string& text, const char* name)
{
    auto forces = std::make_unique<Forces>();
    std::istringstream in(text);
    EXPECT_TRUE(forces->ReadBattle(in, true, name)) << forces->ReadError().Text();
    return forces;
}

// A caller that speaks the protocol itself, through the transport the game uses.
class HostileCaller {
public:
    explicit HostileCaller(const Forces& battle) : _limits(BattleMessages::LimitsOf(battle, 3))
    {
        PeerSettings settings;
        settings.port = 0;
        settings.loopbackOnly = true;
        _peer = std::make_unique<XCPeer>(settings);
        QObject::connect(_peer.get(), &PeerTransport::messageReceived,
                         [this](std::uint32_t, const QByteArray& bytes) { _inbox.push_back(bytes.toStdString()); });
        _peer->SetPlayerName("Hostile");
        _peer->SetPassword(Password);
    }
    bool Join(int port)
    {
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (_peer->FindHosts(QString("127.0.0.1:%1").arg(port)) && _peer->Connect())
                return true;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return false;
    }
    std::uint32_t Id() const { return _peer->LocalPlayerId(); }
    void Send(const std::string& text) { _peer->Send(_peer->HostPlayerId(), QByteArray::fromStdString(text)); }
    // Runs the transport's events until done, up to the seconds; false when they ran out.
    bool Until(const std::function<bool()>& done, int seconds = 120)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The next message of the host that wanted accepts, the others passed over; meanwhile runs
    // while it waits.
    std::optional<ProtocolMessage> Next(const std::function<bool(const ProtocolMessage&)>& wanted,
                                        const std::function<void()>& meanwhile)
    {
        std::optional<ProtocolMessage> found;
        Until([&] {
            while (!found && !_inbox.empty()) {
                const MessageParser::Result parsed = MessageParser::Parse(_inbox.front(), _limits);
                _inbox.pop_front();
                if (parsed.status == MessageParser::Status::Ok && wanted(parsed.message))
                    found = parsed.message;
            }
            if (!found)
                meanwhile();
            return found.has_value();
        });
        return found;
    }

private:
    MessageLimits _limits;
    std::unique_ptr<XCPeer> _peer;
    std::deque<std::string> _inbox;
};

void RefuseTheHostileCaller()
{
    TempHome folders;
    const PlayerHome hostHome(VELLMOOR_HOME, folders.Path() / "host");
    const int port = GameOnScreen::FreePort();
    hostHome.SetOptions({{"intro", 0}, {"sound", 0}, {"music", 0}, {"back", 0}, {"beep", 0}, {"save", 0}});
    hostHome.SetNetworkPort(port);
    _GameHomeDirectory = VELLMOOR_HOME;
    const std::unique_ptr<Forces> scenario =
        ReadForces(ReadText(fs::path(VELLMOOR_HOME) / "Scenarios/main.scn"), "Scenarios/main.scn");
    int argc = 1;
    char name[] = "hostile";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    GameOnScreen host(VELLMOOR_GAME, hostHome, {"-h", "main.scn"});
    ASSERT_TRUE(host.Fill("Player Dialog", {"Tab"}, Password));
    HostileCaller caller(*scenario);
    ASSERT_TRUE(caller.Join(port));
    // It asks for the side that is not the host's.
    caller.Send(MessageBuilder::Caller(caller.Id(), 1, "Hostile"));
    std::vector<std::string> boxes;
    const auto answerHost = [&] {
        if (const std::string box = host.AnswerOtherBox(Modeless); !box.empty())
            boxes.push_back(box);
    };
    // Named the first player of the other side, the caller gives the session key.
    ASSERT_TRUE(
        caller.Next([&](const ProtocolMessage& m) { return m.letter == 'd' && m.player == caller.Id(); }, [] {}));
    caller.Send(MessageBuilder::Key(SessionKey));
    // The caller's transport is kept going while the host opens the battle.
    ASSERT_TRUE(caller.Until([&] { return host.WaitForWindow("New Scenario Dialog", 100).has_value(); }));
    ASSERT_TRUE(host.Fill("New Scenario Dialog", {}, ""));
    const auto fullState = [](const ProtocolMessage& m) { return m.letter == 's'; };
    std::optional<ProtocolMessage> state = caller.Next(fullState, answerHost);
    ASSERT_TRUE(state);
    std::unique_ptr<Forces> battle = ReadForces(state->payload, "full state message");
    // The host ends its phases until the caller's side is to move.
    for (int phase = 0; phase < 8 && battle->Side() != 1; ++phase) {
        bool ended = false;
        ASSERT_TRUE(caller.Next([](const ProtocolMessage& m) { return m.letter == 'p'; },
                                [&] {
                                    answerHost();
                                    if (!ended && host.AnswerPhaseBanner()) {
                                        host.Keys({"ctrl+n"});
                                        ended = true;
                                    }
                                }));
        caller.Send(MessageBuilder::ResyncRequest());
        state = caller.Next(fullState, answerHost);
        ASSERT_TRUE(state);
        battle = ReadForces(state->payload, "full state message");
    }
    ASSERT_EQ(battle->Side(), 1);
    const int hostUnits = SideUnits(*battle, 0);

    // The caller takes the units of a hex of the host's side away.
    HexPos taken(-1, -1);
    for (int x = 0; x < battle->Width() && taken.x < 0; ++x)
        for (int y = 0; y < battle->Height() && taken.x < 0; ++y)
            if (battle->SideOfHex(x, y) == 0 && battle->HexUnits(x, y).Count() > 0)
                taken = HexPos(x, y);
    ASSERT_GE(taken.x, 0);
    battle->_hexUnits.At(taken.x, taken.y).Clear();
    caller.Send(BattleMessages::HexChange('o', *battle, {taken.x, taken.y}));
    state = caller.Next(fullState, answerHost);
    ASSERT_TRUE(state);
    EXPECT_EQ(SideUnits(*ReadForces(state->payload, "full state message"), 0), hostUnits);
    const std::string refusal = "Message 'o' from player " + std::to_string(caller.Id()) +
                                " could not be applied: units of the side not to move at (" + std::to_string(taken.x) +
                                ", " + std::to_string(taken.y) + ")";
    EXPECT_NE(ReadText(host.Home() / "Logs" / "error.log").find(refusal), std::string::npos) << refusal;
    GameOnScreen::Shoot(fs::path(VELLMOOR_SCREENSHOTS) / "network" / "hostile-caller.png");
    for (const std::string& box : boxes)
        std::cout << "answered: " << box << "\n";
}

const XvfbRun Server{"NetworkGame", ChildMarker, "1280x1700x24", "network-game-leaks.supp"};

TEST(NetworkGame, TwoCopiesPlayTurnsOverLoopbackAndSaveTheSameBattle)
{
    OnTheServer(Server, "TwoCopiesPlayTurnsOverLoopbackAndSaveTheSameBattle", PlayAndCompare);
}

TEST(NetworkGame, TheHostRefusesACallerThatTakesAUnitOfTheHostsSide)
{
    OnTheServer(Server, "TheHostRefusesACallerThatTakesAUnitOfTheHostsSide", RefuseTheHostileCaller);
}

} // namespace
