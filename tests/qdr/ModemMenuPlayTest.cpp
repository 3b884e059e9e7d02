// Battles played through the multi-player layer: a battle recorded move by
// move and replayed at top speed into the same battle file; two windows in one
// process joined over the in-process transport, where a move on one shows on
// the other and a stranger's, a forged or a cheating change is refused; hot-seat
// turns handed over through the turn file; and turns by e-mail between two homes,
// where a window started afresh refuses what the game would have refused.
#include "../net/ChangedTurnFiles.h"
#include "Auxiliary.h"
#include "CommDialog.h"
#include "FakeTransport.h"
#include "LogTail.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "MessageBuilder.h"
#include "ModemMenuTestSupport.h"
#include "MultiDialog.h"
#include "PbemWorkFiles.h"
#include "PlayerTree.h"
#include "ScriptedFileDialogService.h"
#include "SideUnits.h"
#include "Sides.h"
#include "StartValues.h"
#include "TempHome.h"
#include "UnitState.h"
#include "XCPeer.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using Mode = MultiPlayerMode;

// A port on 127.0.0.1 where nothing listens at the moment.
quint16 FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Moves up to count stacks of the window's battle one hex down, each as the
// units layer would: the engine's change, then the move message.
int MoveStacks(ModemWindow& window, int count, int side = -1)
{
    Control& engine = window.Engine();
    int moved = 0;
    for (int x = 0; x < engine.Width() && moved < count; ++x)
        for (int y = 0; y + 1 < engine.Height() && moved < count; ++y) {
            if (engine.HexUnits(x, y).Count() == 0 || engine.HexUnits(x, y + 1).Count() != 0)
                continue;
            if (side >= 0 && engine.SideOfHex(x, y) != side)
                continue;
            std::istringstream from(window.HexText(x, y)), to(window.HexText(x, y + 1));
            if (!engine.ReadHexState(from, HexPos(x, y + 1), false) || !engine.ReadHexState(to, HexPos(x, y), false))
                return moved;
            window.SendMove(x, y, x, y + 1);
            ++moved;
            ++y;
        }
    return moved;
}

// The pixels of the picture in the players' numbers' dark blue, told from black names by their hue.
int BlueInkPixels(const QImage& picture)
{
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            ink += qBlue(pixel) - qRed(pixel) > 40 ? 1 : 0;
        }
    return ink;
}

using ModemPlayTest = ModemTest;

TEST_F(ModemPlayTest, ARecordedBattleReplaysAtTopSpeedIntoTheSameBattleFile)
{
    auto recorder = MakeShownWindow<ModemWindow>();
    const std::string path = SavePath("played.btr");
    _files->QueueAnswer(path);
    recorder->Commands().Run(1005);
    ASSERT_EQ(recorder->Mode(), Mode::Record);
    const std::string start = recorder->BattleText();
    ASSERT_GT(MoveStacks(*recorder, 12), 5);
    recorder->SendBattleLists();
    const std::string played = recorder->BattleText();
    ASSERT_NE(played, start);
    recorder->Commands().Run(1005);
    ASSERT_EQ(recorder->Mode(), Mode::Single);

    auto viewer = MakeShownWindow<ModemWindow>();
    ASSERT_TRUE(viewer->StartReplay(path));
    viewer->Commands().Run(1609);
    ASSERT_TRUE(WaitFor([&] { return BoxShown("End of Battle Replay"); }, 20000));
    for (const ShownBox& box : _boxes->Shown())
        EXPECT_EQ(box.text.rfind("Error reading from replay file", 0), std::string::npos) << box.text;
    EXPECT_EQ(viewer->BattleText(), played);
    EXPECT_FALSE(viewer->IsReplaying());
    std::filesystem::remove(path);
}

// The two windows meet over the in-process transport or over TCP on the
// loopback address.
enum class Link { InProcess, Loopback };

class TwoWindows : public ModemPlayTest, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        ModemPlayTest::SetUp();
        ModemMenu::SetTransportFactory([this]() -> std::unique_ptr<PeerTransport> {
            if (GetParam() == Link::InProcess)
                return std::make_unique<FakeTransport>(_session);
            // Limits that hold with every core busy: the waits end when their condition holds.
            PeerSettings settings;
            settings.port = 0;
            settings.loopbackOnly = true;
            settings.probeMs = 30000;
            settings.connectMs = 30000;
            settings.firstFrameMs = 30000;
            settings.handshakeMs = 30000;
            settings.timeoutMs = 30000;
            return std::make_unique<XCPeer>(settings);
        });
        host = MakeShownWindow<ModemWindow>();
        caller = MakeShownWindow<ModemWindow>();
    }
    void TearDown() override
    {
        caller.reset();
        host.reset();
        ModemPlayTest::TearDown();
    }
    // Answers the address dialog with where the host listens.
    DialogScript::Answer HostAddress()
    {
        return [this](QDialog& address) {
            const auto* tcp = dynamic_cast<XCPeer*>(host->Transport());
            const std::string text = tcp ? "127.0.0.1:" + std::to_string(tcp->ListenPort()) : "localhost";
            address.findChild<QLineEdit*>("101")->setText(QString::fromStdString(text));
            address.accept();
        };
    }
    // The host hosts and opens the battle, the caller joins on the other side
    // and, as its side's first player, chooses the session key.
    void Join()
    {
        DialogScript dialogs;
        dialogs.ThenType("103", "secret");
        host->Commands().Run(1001);
        ASSERT_EQ(host->Mode(), Mode::DirectPlayHost);
        std::string error;
        ASSERT_TRUE(host->OpenScenario("Scenarios/main.scn", error)) << error;
        host->SendFullState();
        dialogs.ThenType("103", "secret");
        dialogs.Then(HostAddress());
        dialogs.ThenType("101", "masking key");
        caller->Commands().Run(1002);
        ASSERT_EQ(caller->Mode(), Mode::DirectPlayCaller);
        ASSERT_TRUE(WaitFor([&] { return host->SessionKeyText() == "masking key"; }));
        // The chooser keeps the key for its own battle files.
        ASSERT_EQ(caller->SessionKeyText(), "masking key");
        ASSERT_TRUE(WaitFor([&] { return caller->BattleText() == host->BattleText(); }));
    }

    FakeSession _session;
    std::unique_ptr<ModemWindow> host;
    std::unique_ptr<ModemWindow> caller;
};

TEST_P(TwoWindows, ACallerJoinsTheOtherSideAndTheHostsMovesShowOnIt)
{
    Join();
    EXPECT_EQ(host->LocalSide(), 0);
    EXPECT_EQ(caller->LocalSide(), 1);
    EXPECT_EQ(host->Players()[0].size(), 1u);
    ASSERT_EQ(host->Players()[1].size(), 1u);
    EXPECT_EQ(host->Players()[1][0].name, "Caller");
    EXPECT_TRUE(WaitFor([&] { return caller->Players()[0].size() == 1 && caller->Players()[1].size() == 1; }));
    EXPECT_TRUE(BoxShown("You are the Commander for your side"));
    EXPECT_TRUE(caller->IsSideCommander(1));
    // The host commands the side to move; the caller waits.
    ASSERT_EQ(host->Engine().Side(), 0);
    EXPECT_TRUE(host->IsLocalControl());
    EXPECT_FALSE(caller->IsLocalControl());
    EXPECT_EQ(caller->StatusBar().IndicatorState(), MapStatus::RemoteControl);
    // Each player commands the units of its own side's organisations.
    const HexPos french = HexOfSide(host->Engine(), 0);
    const HexPos allied = HexOfSide(host->Engine(), 1);
    ASSERT_TRUE(french.x >= 0 && allied.x >= 0);
    EXPECT_TRUE(host->MayCommandHex(french.x, french.y));
    EXPECT_FALSE(host->MayCommandHex(allied.x, allied.y));
    EXPECT_TRUE(caller->MayCommandHex(allied.x, allied.y));
    const int first = 1;
    EXPECT_FALSE(caller->MayCommandUnits(&first, 1, french.x, french.y));

    ASSERT_GT(MoveStacks(*host, 3, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return caller->BattleText() == host->BattleText(); }));
    // A caller's documents belong to the host.
    EXPECT_FALSE(caller->IsModified());
    EXPECT_TRUE(host->Commands().Action(1001)->isChecked());
}

TEST_P(TwoWindows, ChangesFromAPlayerNotCommandingTheSideToMoveAreRefused)
{
    Join();
    const std::string before = host->BattleText();
    // The caller's side is not to move: its move reaches the host and is refused.
    ASSERT_GT(MoveStacks(*caller, 2), 0);
    ASSERT_TRUE(WaitFor(
        [&] { return host->StatusBar().Text().contains("refused: the sender does not command the side to move"); }));
    EXPECT_EQ(host->BattleText(), before);
    // Only the host sets the timer.
    caller->Transport()->Send(0, QByteArray("A5"));
    ASSERT_TRUE(WaitFor([&] { return host->StatusBar().Text().contains("only the host may send this message"); }));
    EXPECT_EQ(host->TurnMinutes(), 0);
    caller->SetStatusText("");
    caller->Commands().Run(1012);
    EXPECT_EQ(caller->StatusBar().Text().toStdString(), "Only the modem host can establish timer");
}

TEST_P(TwoWindows, TheHostsTimerReachesTheCallerAndChatTravelsBothWays)
{
    Join();
    {
        DialogScript dialogs;
        dialogs.ThenType("101", "5");
        host->Commands().Run(1012);
    }
    EXPECT_EQ(host->TurnMinutes(), 5);
    EXPECT_TRUE(host->TurnTimer().isActive());
    EXPECT_EQ(host->TurnTimer().interval(), 4 * 60000);
    ASSERT_TRUE(WaitFor([&] { return caller->TurnMinutes() == 5; }));
    EXPECT_TRUE(BoxShown("Timer has been set to 5 minutes"));
    EXPECT_FALSE(caller->TurnTimer().isActive()); // the caller does not command the side to move
    // The first expiry warns everybody.
    host->OnTurnTimer();
    EXPECT_EQ(host->StatusBar().IndicatorState(), MapStatus::LocalExpired);
    EXPECT_EQ(host->TurnTimer().interval(), 60000);
    ASSERT_TRUE(WaitFor([&] { return caller->StatusBar().IndicatorState() == MapStatus::RemoteExpired; }));

    caller->Chat()->MessageEdit()->setText("hello");
    QTest::keyClick(caller->Chat()->MessageEdit(), Qt::Key_Return);
    EXPECT_EQ(caller->Chat()->History(), "Caller: hello");
    ASSERT_TRUE(WaitFor([&] { return host->Chat()->History() == "Caller: hello"; }));
    host->Chat()->MessageEdit()->setText("welcome");
    QTest::keyClick(host->Chat()->MessageEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return caller->Chat()->History() == "Caller: hello\r\nHost: welcome"; }));
    EXPECT_EQ(host->Chat()->History(), "Caller: hello\r\nHost: welcome");
}

TEST_P(TwoWindows, ThePlayersDialogShowsBothSidesRefusesWrongAssignmentsAndSwitchesSides)
{
    Join();
    host->Commands().Run(1013);
    MultiDialog& dialog = *host->PlayersDialog();
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialog.List(0)->count(), 1);
    ASSERT_EQ(dialog.List(1)->count(), 1);
    EXPECT_EQ(dialog.List(1)->item(0)->text(), "Caller");
    EXPECT_TRUE(dialog.List(0)->item(0)->font().bold());
    EXPECT_TRUE(dialog.Button(107)->isEnabled());
    EXPECT_TRUE(dialog.Button(105)->isEnabled());
    // The caller's side's organisations carry its number: it holds them all.
    QTreeWidgetItem* root = dialog.Tree(1)->topLevelItem(0);
    ASSERT_TRUE(root && root->childCount() > 0);
    EXPECT_EQ(root->child(0)->data(0, OrgTree::ImageRole).toInt(), 1);

    QTest::mouseClick(dialog.Button(105), Qt::LeftButton);
    EXPECT_EQ(host->StatusBar().Text().toStdString(), "No selections have been made for assignment");
    dialog.List(1)->setCurrentRow(0);
    dialog.Tree(1)->setCurrentItem(root->child(0));
    QTest::mouseClick(dialog.Button(105), Qt::LeftButton);
    EXPECT_EQ(host->StatusBar().Text().toStdString(), "Cannot make assignments for other side");

    // A ready mark turns the caller's line red on the host.
    caller->SendPlayerReady();
    ASSERT_TRUE(WaitFor([&] { return dialog.List(1)->item(0)->foreground().color() == QColor(Qt::red); }));

    dialog.List(1)->setCurrentRow(0);
    QTest::mouseClick(dialog.Button(108), Qt::LeftButton);
    EXPECT_EQ(host->Players()[0].size(), 2u);
    ASSERT_TRUE(WaitFor([&] { return caller->LocalSide() == 0; }));
    EXPECT_TRUE(BoxShown("You have been switched to the other side"));
    // Promoted by the host, the caller commands the French side.
    dialog.List(0)->setCurrentRow(1);
    QTest::mouseClick(dialog.Button(107), Qt::LeftButton);
    EXPECT_EQ(host->Players()[0].front().name, "Caller");
    EXPECT_TRUE(dialog.List(0)->item(0)->font().bold());
    // Each line begins with its player's number, the picture the tree marks its organisations with.
    dialog.List(0)->clearSelection(); // no highlight over the lines
    const QImage lines = dialog.List(0)->viewport()->grab().toImage();
    std::array<QImage, 2> numbers;
    for (int row = 0; row < 2; ++row) {
        const QRect line = dialog.List(0)->visualItemRect(dialog.List(0)->item(row));
        numbers[static_cast<std::size_t>(row)] =
            lines.copy(line.left(), line.top(), PlayerTree::CellWidth, line.height());
        EXPECT_GT(BlueInkPixels(numbers[static_cast<std::size_t>(row)]), 4) << row;
    }
    EXPECT_NE(numbers[0], numbers[1]);
    ASSERT_TRUE(WaitFor([&] { return caller->IsSideCommander(0); }));
    EXPECT_TRUE(BoxShown("You have been promoted to Commander of your side"));
    std::filesystem::create_directories(VELLMOOR_SCREENSHOTS);
    dialog.grab().save(VELLMOOR_SCREENSHOTS "/players-dialog.png");
    host->Chat()->grab().save(VELLMOOR_SCREENSHOTS "/chat-dialog.png");
}

TEST_P(TwoWindows, ACallerWithoutTheSessionPasswordGetsNothing)
{
    DialogScript dialogs;
    dialogs.ThenType("103", "secret");
    host->Commands().Run(1001);
    std::string error;
    ASSERT_TRUE(host->OpenScenario("Scenarios/main.scn", error)) << error;
    const std::string before = caller->BattleText();
    dialogs.ThenType("103", "guess");
    dialogs.Then(HostAddress());
    caller->Commands().Run(1002);
    // The caller is told why, and the host sees whom it turned away.
    EXPECT_TRUE(BoxShown("The host refused the session password", "Direct Play Error"));
    EXPECT_FALSE(BoxShown("Error establishing system as caller"));
    EXPECT_EQ(caller->Mode(), Mode::Single);
    EXPECT_EQ(caller->Transport(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return host->StatusBar().Text().contains("Refused a connection"); }));
    EXPECT_TRUE(host->StatusBar().Text().endsWith(": wrong session password"))
        << host->StatusBar().Text().toStdString();
    EXPECT_EQ(caller->BattleText(), before);
    EXPECT_EQ(host->Players()[1].size(), 0u);
}

TEST_P(TwoWindows, AHostWithoutASessionPasswordIsAskedForOne)
{
    DialogScript dialogs;
    dialogs.ThenType("103", "");
    dialogs.ThenType("103", "secret");
    host->Commands().Run(1001);
    EXPECT_TRUE(
        BoxShown("A network game needs a session password: every caller must give it to join", "Player Dialog"));
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(host->Mode(), Mode::DirectPlayHost);
}

TEST_P(TwoWindows, ACallerFindingNoHostIsToldThatTheSystemCouldNotCall)
{
    DialogScript dialogs;
    dialogs.ThenType("103", "secret");
    dialogs.Then([](QDialog& address) {
        address.findChild<QLineEdit*>("101")->setText(QString("127.0.0.1:%1").arg(FreePort()));
        address.accept();
    });
    caller->Commands().Run(1002);
    EXPECT_TRUE(BoxShown("Error establishing system as caller", "Direct Play Error"));
    EXPECT_EQ(caller->Mode(), Mode::Single);
}

// A caller that cannot apply a message, or refuses an unreadable one, asks the host for its
// whole battle, and its battle that went astray is the host's again.
TEST_P(TwoWindows, ACallersReceiveFailureIsAnsweredByTheHostsWholeBattle)
{
    Join();
    Control& engine = caller->Engine();
    const HexPos occupied = HexOfSide(engine, 1);
    HexPos empty(-1, -1);
    for (int x = 0; x < engine.Width() && empty.x < 0; ++x)
        for (int y = 0; y < engine.Height() && empty.x < 0; ++y)
            if (engine.HexUnits(x, y).Count() == 0)
                empty = HexPos(x, y);
    ASSERT_TRUE(occupied.x >= 0 && empty.x >= 0);
    const std::string hex = std::to_string(occupied.x) + " " + std::to_string(occupied.y);
    const std::uint32_t callerId = caller->Transport()->LocalPlayerId();
    // A hex state that does not read, and a hex off the map.
    const std::string texts[] = {"g" + hex + " not a hex state", "g" + std::to_string(engine.Width()) + " 0 off"};
    for (const std::string& text : texts) {
        std::istringstream nothing(caller->HexText(empty.x, empty.y));
        ASSERT_TRUE(engine.ReadHexState(nothing, occupied, true));
        ASSERT_NE(caller->BattleText(), host->BattleText());
        host->Transport()->Send(callerId, QByteArray::fromStdString(text));
        EXPECT_TRUE(WaitFor([&] { return caller->BattleText() == host->BattleText(); })) << text;
    }
}

// Both copies go on in the movement phase of the side (the windows of this layer have no
// phase commands of their own).
void MovementOf(int side, std::initializer_list<ModemWindow*> windows)
{
    for (ModemWindow* window : windows) {
        Control& engine = window->Engine();
        engine.SetTurnPosition(side, MovementPhase, engine.Phase::Turn(), engine.LastTurn());
    }
}

// What a hostile copy does to a hex of the other side's units before it sends the hex.
enum class Cheat { RemoveUnit, RoutUnit, AddUnit };

struct OutOfTheRulesCase {
    const char* name;
    bool hostCheats; // otherwise the caller, during its own movement
    char letter;
    Cheat cheat;
};

// Both copies in the movement of the cheater's side: the hostile copy changes a hex of the
// other side's units in its own battle and sends the hex; the host puts its battle back, a
// caller's comes back with the host's. The receiver refuses the change, says why in its log,
// and its battle stays as it was.
TEST_P(TwoWindows, NeitherPlayerChangesTheOtherSidesUnitsOutOfTheRules)
{
    Join();
    const LogTail log(LogFile::Error);
    // The lines of the error log that hold the text.
    const auto lines = [&log](const std::string& text) {
        std::istringstream in(log.Text());
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    };
    int refusals = 0;
    const OutOfTheRulesCase cases[] = {
        {"the host removes a unit of the caller's", true, 'o', Cheat::RemoveUnit},
        {"the host routs a unit of the caller's", true, 'g', Cheat::RoutUnit},
        {"the host adds a unit to the caller's", true, 'h', Cheat::AddUnit},
        {"the caller removes a unit of the host's", false, 'o', Cheat::RemoveUnit},
        {"the caller routs a unit of the host's", false, 'h', Cheat::RoutUnit},
        {"the caller adds a unit to the host's", false, 'g', Cheat::AddUnit},
    };
    for (const OutOfTheRulesCase& c : cases) {
        ModemWindow& cheater = c.hostCheats ? *host : *caller;
        ModemWindow& receiver = c.hostCheats ? *caller : *host;
        const int side = c.hostCheats ? 0 : 1;
        MovementOf(side, {host.get(), caller.get()});
        ASSERT_TRUE(cheater.IsLocalControl()) << c.name;
        ASSERT_FALSE(receiver.IsLocalControl()) << c.name;
        const std::string before = receiver.BattleText();
        ASSERT_EQ(cheater.BattleText(), before) << c.name;
        const int waiting = SideUnits(receiver.Engine(), OtherSide(side));

        Control& engine = cheater.Engine();
        const HexPos victim = HexOfSide(engine, OtherSide(side));
        ASSERT_GE(victim.x, 0) << c.name;
        const std::string kept = cheater.HexText(victim.x, victim.y);
        const int callerLoaded = caller->battlesLoaded;
        if (c.cheat == Cheat::RemoveUnit) {
            const int top = 1;
            engine.RemoveUnits(victim.x, victim.y, &top, 1);
        } else if (c.cheat == Cheat::RoutUnit) {
            engine._hexUnits.At(victim.x, victim.y).First()->_item.flags |= UnitFlag::Routed;
        } else {
            XCList<UnitState>& units = engine._hexUnits.At(victim.x, victim.y);
            units.Append(units.First()->_item);
        }
        if (c.letter == 'o')
            cheater.SendUnitChange(victim.x, victim.y);
        else if (c.letter == 'g')
            cheater.SendHex(victim.x, victim.y);
        else
            cheater.SendHexRefresh(victim.x, victim.y);
        if (c.hostCheats) {
            // Every copy takes the host's battle again: the host puts its own back.
            std::istringstream back(kept);
            ASSERT_TRUE(engine.ReadHexState(back, victim, true)) << c.name;
            ASSERT_EQ(cheater.BattleText(), before) << c.name;
        }

        const std::string refused = std::string("Network: Message '") + c.letter + "' from player " +
                                    std::to_string(cheater.Transport()->LocalPlayerId()) +
                                    " could not be applied: units of the side not to move at (" +
                                    std::to_string(victim.x) + ", " + std::to_string(victim.y) + ")";
        ASSERT_TRUE(WaitFor([&] { return lines(refused) == 1; })) << c.name << ":\n" << log.Text();
        // The refusal brings the caller the host's whole battle. The next moves wait for it:
        // the caller's would be undone by it, and a hex the host sends just after it
        // completes it as the host's whole battle does.
        ASSERT_TRUE(WaitFor([&] { return caller->battlesLoaded > callerLoaded; })) << c.name;
        ASSERT_EQ(cheater.BattleText(), before) << c.name;
        EXPECT_EQ(receiver.BattleText(), before) << c.name;
        EXPECT_EQ(SideUnits(receiver.Engine(), OtherSide(side)), waiting) << c.name;
        // The cheater's own moves still reach the other copy, and the host's whole battle, sent
        // for the refusal, brings back nothing of the change.
        ASSERT_GT(MoveStacks(cheater, 1, side), 0) << c.name;
        EXPECT_TRUE(WaitFor([&] { return receiver.BattleText() == cheater.BattleText(); })) << c.name;
        EXPECT_EQ(lines("could not be applied"), ++refusals) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Links, TwoWindows, ::testing::Values(Link::InProcess, Link::Loopback),
                         [](const auto& info) { return info.param == Link::InProcess ? "InProcess" : "Loopback"; });

TEST_F(ModemPlayTest, HostingWhileRecordingClosesTheRecordWithWholeMessages)
{
    FakeSession session;
    ModemMenu::SetTransportFactory([&session] { return std::make_unique<FakeTransport>(session); });
    auto window = MakeShownWindow<ModemWindow>();
    const std::string path = SavePath("hosted.btr");
    _files->QueueAnswer(path);
    window->Commands().Run(1005);
    ASSERT_EQ(window->Mode(), MultiPlayerMode::Record);
    MoveStacks(*window, 2);
    const std::string recorded = TempHome::ReadFile(path);
    DialogScript dialogs;
    dialogs.ThenType("103", "secret");
    window->Commands().Run(1001);
    EXPECT_EQ(window->Mode(), MultiPlayerMode::DirectPlayHost);
    window->SendHex(3, 3); // goes to the session, not to the record
    EXPECT_EQ(TempHome::ReadFile(path), recorded);
    EXPECT_EQ(recorded.substr(recorded.size() - 2), "|\n");
    std::filesystem::remove(path);
}

// One window at one screen, its work files in the work home: hot-seat play on
// the main battle, opened and sent whole.
class HotSeat : public ModemPlayTest {
protected:
    void SetUp() override
    {
        ModemPlayTest::SetUp();
        window = MakeShownWindow<ModemWindow>();
        workHome.Use();
        window->Commands().Run(1004);
        ASSERT_EQ(window->Mode(), Mode::HotSeat);
        std::string error;
        ASSERT_TRUE(window->OpenScenario("Scenarios/main.scn", error)) << error;
        window->SendFullState();
    }
    void TearDown() override
    {
        window.reset();
        ModemPlayTest::TearDown();
    }

    std::unique_ptr<ModemWindow> window;
};

TEST_F(HotSeat, TurnsHandOverThroughTheTurnFile)
{
    ASSERT_GT(MoveStacks(*window, 2, 0), 0);
    const std::string played = window->BattleText();
    std::ostringstream file;
    ASSERT_TRUE(window->WritePbemFile(file));
    const std::string text = file.str();
    EXPECT_EQ(text.rfind("----- PEM Header -----\n", 0), 0u);
    EXPECT_NE(text.find("----- PEM Middle -----\n"), std::string::npos);
    EXPECT_NE(text.find("----- PEM Trailer -----"), std::string::npos);
    // Saved during the turn, the file reloads without the replay question.
    std::istringstream in(text);
    ASSERT_TRUE(window->ReadPbemFile(in));
    EXPECT_TRUE(BoxShown("Ready for French player"));
    EXPECT_FALSE(BoxShown("Do you want to see the French battle replay?"));
    EXPECT_EQ(window->BattleText(), played);
}

// At one screen the game lives in the program alone: once it has read a sealed turn file, a
// file that carries another key of a side is refused before any key is asked.
TEST_F(HotSeat, RefusesATurnFileUnderAnotherKeyOfASide)
{
    std::ostringstream file;
    ASSERT_TRUE(window->WritePbemFile(file));
    std::string error;
    auto turn = PbemTurnFile::Read(file.str(), error);
    ASSERT_TRUE(turn) << error;
    // The turn as sealed under the key of the side that has it, then under another key.
    const auto sealedUnder = [&](const std::string& key) {
        PbemTurn sealed = *turn;
        sealed.header = PbemHeader::Sealed;
        sealed.keyRecords = {};
        sealed.keyRecords[static_cast<std::size_t>(turn->info.receivingSide)] =
            PbemSideKey::MakeRecord(key).value_or("");
        return PbemTurnFile::Write(sealed, key, error).value_or("");
    };
    {
        DialogScript dialogs;
        dialogs.ThenType("101", "alpha");
        std::istringstream in(sealedUnder("alpha"));
        ASSERT_TRUE(window->ReadPbemFile(in));
    }
    const std::string battle = window->BattleText();
    DialogScript dialogs; // the forger's key, were it asked
    dialogs.ThenType("101", "forger");
    std::istringstream in(sealedUnder("forger"));
    EXPECT_FALSE(window->ReadPbemFile(in));
    EXPECT_TRUE(BoxShown("The side keys of the turn file differ from those of this game"));
    EXPECT_FALSE(dialogs.Done()) << "the key was asked";
    EXPECT_EQ(window->BattleText(), battle);
}

class PbemBetweenHomes : public ModemPlayTest {
protected:
    void TearDown() override
    {
        GameOptions::Encrypt.Set(false);
        ModemPlayTest::TearDown();
    }
    // The French side's copy opens the battle and plays its turn; the turn
    // passes to the other side, and the turn file is written.
    std::string PlayFrenchTurn(ModemWindow& french)
    {
        frenchHome.Use();
        french.Commands().Run(1003);
        EXPECT_EQ(french.Mode(), MultiPlayerMode::PlayByEmail);
        std::string error;
        EXPECT_TRUE(french.OpenScenario("Scenarios/main.scn", error)) << error;
        french.RestartPbemLog();
        french.SendFullState();
        EXPECT_GT(MoveStacks(french, 2, 0), 0);
        // The French propose to end the battle at a minor French victory.
        DialogScript dialogs;
        dialogs.Then([](QDialog& bid) {
            bid.findChild<QComboBox*>("102")->setCurrentIndex(4);
            bid.accept();
        });
        french.Commands().Run(1009);
        EXPECT_EQ(french.Bid(), 3);
        Control& engine = french.Engine();
        engine.SetTurnPosition(1, MovementPhase, engine.Phase::Turn(), engine.LastTurn());
        std::ostringstream file;
        dialogs.ThenType("101", "alpha");
        EXPECT_TRUE(french.WritePbemFile(file));
        // The turn is announced once the frame has the file whole under its name.
        EXPECT_FALSE(BoxShown("Battle file is ready to be E-Mailed to your opponent"));
        french.DocumentWritten();
        EXPECT_TRUE(BoxShown("Battle file is ready to be E-Mailed to your opponent"));
        return file.str();
    }

    // The side plays its turn in the window and hands it over in the next position of the
    // battle; the frame has the file whole, and the text comes back.
    static std::string PlayTurn(ModemWindow& window, int side, const char* key)
    {
        EXPECT_GT(MoveStacks(window, 1, side), 0);
        Control& engine = window.Engine();
        const int turn = engine.Phase::Turn() + (side == 1 ? 1 : 0);
        engine.SetTurnPosition(OtherSide(side), MovementPhase, turn, engine.LastTurn());
        std::ostringstream file;
        DialogScript dialogs;
        if (key)
            dialogs.ThenType("101", key);
        EXPECT_TRUE(window.WritePbemFile(file));
        window.DocumentWritten();
        return file.str();
    }
    // A window started afresh in the home, as the program is for each turn by mail.
    static std::unique_ptr<ModemWindow> FreshWindow(const SeparateHome& home)
    {
        home.Use();
        auto window = MakeShownWindow<ModemWindow>();
        GameOptions::Encrypt.Set(true); // a window reads the settings when it is made
        window->Commands().Run(1003);
        return window;
    }
    // Reads the turn file, with the key when it is asked and No to the replay.
    bool Receive(ModemWindow& window, const std::string& file, const char* key, int replayAnswer = AnswerNo)
    {
        DialogScript dialogs;
        if (key)
            dialogs.ThenType("101", key);
        _boxes->QueueAnswer(replayAnswer);
        std::istringstream in(file);
        return window.ReadPbemFile(in);
    }
    // Reads the turn file and watches its replay to the end, where the turn begins.
    bool Watch(ModemWindow& window, const std::string& file, const char* key)
    {
        const auto ends = [&] {
            return std::count_if(_boxes->Shown().begin(), _boxes->Shown().end(),
                                 [](const ShownBox& box) { return box.text == "End of Battle Replay"; });
        };
        const auto before = ends();
        return Receive(window, file, key, AnswerYes) && WaitFor([&] { return ends() > before; }, 120000);
    }

    // The French side's program, started afresh, begins the battle by e-mail and plays its first
    // turn under its key.
    std::string StartFrenchGame(std::unique_ptr<ModemWindow>& french)
    {
        french = FreshWindow(frenchHome);
        std::string error;
        EXPECT_TRUE(french->OpenScenario("Scenarios/main.scn", error)) << error;
        french->RestartPbemLog();
        french->SendFullState();
        return PlayTurn(*french, 0, "alpha");
    }

    // From the French first turn on, each turn read by a program started afresh in the other
    // home and answered there: the Allied answer and the French turn after it. The windows last
    // made in each home stay.
    std::pair<std::string, std::string> AnswerTwice(const std::string& french1, std::unique_ptr<ModemWindow>& french,
                                                    std::unique_ptr<ModemWindow>& allied)
    {
        allied = FreshWindow(alliedHome);
        EXPECT_TRUE(Receive(*allied, french1, nullptr));
        std::string allied1 = PlayTurn(*allied, 1, "beta");
        french = FreshWindow(frenchHome);
        EXPECT_TRUE(Receive(*french, allied1, "alpha"));
        return {allied1, PlayTurn(*french, 0, nullptr)};
    }

    SeparateHome frenchHome;
    SeparateHome alliedHome;
};

// The work files and the game's record of the home in use, as they stand.
std::string WorkFiles()
{
    const std::string saves = _GameHomeDirectory + "/Saves/";
    return TempHome::ReadFile(saves + "pbemail.xxx") + "|" + TempHome::ReadFile(saves + "pbemail.yyy") + "|" +
           TempHome::ReadFile(saves + "pbemail.game");
}

// The lines of the game's record kept in the home in use.
std::vector<std::string> RecordLines()
{
    return PbemTurnFile::SplitLines(TempHome::ReadFile(_GameHomeDirectory + "/Saves/pbemail.game"));
}

std::size_t TurnsKept(const std::vector<std::string>& record)
{
    return static_cast<std::size_t>(
        std::count_if(record.begin(), record.end(), [](const std::string& line) { return line.starts_with("turn "); }));
}

std::string DigestOf(const std::string& file)
{
    std::string error;
    const auto turn = PbemTurnFile::Read(file, error);
    EXPECT_TRUE(turn) << error;
    return turn ? turn->digest : "";
}

// What the French player's fresh program must leave as it was when it refuses a file.
std::string FrenchKept(ModemWindow& window)
{
    const std::string saves = _GameHomeDirectory + "/Saves/";
    return window.BattleText() + "|" + TempHome::ReadFile(saves + "pbemail.xxx") + "|" +
           TempHome::ReadFile(saves + "pbemail.yyy") + "|" + TempHome::ReadFile(saves + "pbemail.game");
}

TEST_F(PbemBetweenHomes, TheReceiverWatchesTheTurnAndTakesOverItsBattle)
{
    auto french = MakeShownWindow<ModemWindow>();
    auto allied = MakeShownWindow<ModemWindow>();
    GameOptions::Encrypt.Set(true); // the windows read the settings when they were made
    const std::string file = PlayFrenchTurn(*french);
    EXPECT_EQ(file.rfind("----- PEMX Header -----\n", 0), 0u);
    EXPECT_EQ(file.find("alpha"), std::string::npos);
    const std::string played = french->BattleText();

    alliedHome.Use();
    allied->Commands().Run(1003);
    // One changed byte of the state is refused, and the game stays as it was.
    std::string tampered = file;
    tampered[tampered.find("----- PEM Middle") - 5] ^= 1;
    const std::string before = allied->BattleText();
    std::istringstream bad(tampered);
    EXPECT_FALSE(allied->ReadPbemFile(bad));
    EXPECT_EQ(allied->BattleText(), before);

    _boxes->QueueAnswer(AnswerYes);
    std::istringstream in(file);
    ASSERT_TRUE(allied->ReadPbemFile(in));
    EXPECT_TRUE(BoxShown("Do you want to see the French battle replay?"));
    ASSERT_TRUE(WaitFor([&] { return BoxShown("End of Battle Replay"); }, 20000));
    EXPECT_EQ(allied->LocalSide(), 1);
    EXPECT_EQ(allied->BattleText(), played);
    EXPECT_TRUE(allied->IsLocalControl());

    // The bid came with the turn; accepted, it ends the battle at that level.
    EXPECT_TRUE(BoxShown("Your opponent has placed a PBEM termination bid"));
    ASSERT_EQ(allied->OpponentBid(), 3);
    const int firstSide = allied->TerminationLevel().first;
    DialogScript dialogs;
    dialogs.ThenType(nullptr, "");
    allied->Commands().Run(1010);
    EXPECT_EQ(_battleResult, firstSide == 0 ? 3 : 1);
    Control& engine = allied->Engine();
    EXPECT_EQ(engine.CurrentPhase(), MeleePhase);
    EXPECT_EQ(engine.Side(), 1 - firstSide);
    EXPECT_EQ(engine.LastTurn(), engine.Phase::Turn());
    _battleResult = -1;
}

TEST_F(PbemBetweenHomes, AGuessedKeyIsRefusedAndLosesNothingOfTheReceiversGame)
{
    auto french = MakeShownWindow<ModemWindow>();
    auto allied = MakeShownWindow<ModemWindow>();
    GameOptions::Encrypt.Set(true);
    const std::string frenchTurn = PlayFrenchTurn(*french);
    alliedHome.Use();
    allied->Commands().Run(1003);
    _boxes->QueueAnswer(AnswerNo);
    std::istringstream in(frenchTurn);
    ASSERT_TRUE(allied->ReadPbemFile(in));
    ASSERT_TRUE(allied->IsLocalControl());
    // The allied side plays and hands the turn back under a key of its own.
    ASSERT_GT(MoveStacks(*allied, 2, 1), 0);
    Control& engine = allied->Engine();
    // The turn passes back to the French side in the next turn of the battle.
    engine.SetTurnPosition(0, MovementPhase, engine.Phase::Turn() + 1, engine.LastTurn());
    std::ostringstream alliedTurn;
    {
        DialogScript dialogs;
        dialogs.ThenType("101", "beta");
        ASSERT_TRUE(allied->WritePbemFile(alliedTurn));
        allied->DocumentWritten();
    }

    frenchHome.Use();
    const std::string kept = french->BattleText();
    const std::string keptLog = TempHome::ReadFile(_GameHomeDirectory + "/Saves/pbemail.yyy");
    {
        DialogScript dialogs;
        dialogs.ThenType("101", "alphx");
        std::istringstream guessed(alliedTurn.str());
        EXPECT_FALSE(french->ReadPbemFile(guessed));
    }
    EXPECT_TRUE(BoxShown("The key does not match the key of your side"));
    EXPECT_EQ(french->BattleText(), kept);
    EXPECT_EQ(TempHome::ReadFile(_GameHomeDirectory + "/Saves/pbemail.yyy"), keptLog);
    {
        DialogScript dialogs;
        dialogs.ThenType("101", "alpha");
        _boxes->QueueAnswer(AnswerNo);
        std::istringstream right(alliedTurn.str());
        EXPECT_TRUE(french->ReadPbemFile(right));
    }
    EXPECT_EQ(french->BattleText(), allied->BattleText());
    EXPECT_TRUE(french->IsLocalControl());
}

TEST_F(PbemBetweenHomes, AFreshProgramRefusesWhatTheGameWouldAndTakesItsNextTurn)
{
    auto french = MakeShownWindow<ModemWindow>();
    GameOptions::Encrypt.Set(true);
    std::unique_ptr<ModemWindow> allied;
    const auto [allied1, french2] = AnswerTwice(PlayFrenchTurn(*french), french, allied);
    allied = FreshWindow(alliedHome);
    ASSERT_TRUE(Receive(*allied, french2, "beta"));
    const std::string allied2 = PlayTurn(*allied, 1, nullptr);

    std::vector<ChangedTurnFile> cases = ChangedTurnFiles(allied2, "alpha", "beta");
    cases.push_back({"an older genuine turn", allied1, OlderTurnRefusal});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        french = FreshWindow(frenchHome);
        const std::string kept = FrenchKept(*french);
        const std::size_t boxes = _boxes->Shown().size();
        EXPECT_FALSE(Receive(*french, c.file, "alpha"));
        ASSERT_GT(_boxes->Shown().size(), boxes);
        EXPECT_EQ(_boxes->Shown()[boxes].text, c.refusal);
        EXPECT_EQ(FrenchKept(*french), kept);
    }
    // The game goes on with the genuine turn.
    french = FreshWindow(frenchHome);
    ASSERT_TRUE(Receive(*french, allied2, "alpha"));
    EXPECT_EQ(french->BattleText(), allied->BattleText());
    EXPECT_TRUE(french->IsLocalControl());
}

// Five turns each way by files alone, every turn read by a program started afresh in its
// home: each side watches the other's sealed turn and takes it as it was written, the game's
// record in each home moves on with every turn read and written, and at the end both homes
// hold the same battle and the same last turn. An older genuine turn offered after the last
// is refused with its reason, and leaves the work files as they were.
TEST_F(PbemBetweenHomes, FiveTurnsEachWayAreEachReadByAProgramStartedAfresh)
{
    const char* const keys[2] = {"alpha", "beta"};
    std::array<std::unique_ptr<ModemWindow>, 2> windows;
    std::vector<std::string> files = {StartFrenchGame(windows[0])};
    std::string written = windows[0]->BattleText();
    for (int read = 1; read <= 10; ++read) {
        const int side = read % 2; // the Allied player reads the odd files
        SCOPED_TRACE("file " + std::to_string(read) + " read by side " + std::to_string(side));
        const std::string& file = files.back();
        std::string error;
        const auto sent = PbemTurnFile::Read(file, error);
        ASSERT_TRUE(sent) << error;
        EXPECT_EQ(sent->header, PbemHeader::Sealed);
        // Once both sides have keys, every state travels sealed to its reader.
        EXPECT_EQ(sent->stateSealed, read > 1);
        EXPECT_EQ(sent->info, PbemInfo::AfterHandOver(OtherSide(side), -1));

        windows[static_cast<std::size_t>(side)] = FreshWindow(side == 0 ? frenchHome : alliedHome);
        ModemWindow& reader = *windows[static_cast<std::size_t>(side)];
        const std::vector<std::string> before = RecordLines();
        ASSERT_TRUE(Watch(reader, file, read == 1 ? nullptr : keys[side]));
        EXPECT_EQ(reader.LocalSide(), side);
        EXPECT_TRUE(reader.IsLocalControl());
        EXPECT_EQ(reader.BattleText(), written) << "the reader holds the battle its writer sent";
        EXPECT_EQ(TempHome::ReadFile(_GameHomeDirectory + "/Saves/pbemail.xxx"), written);
        const std::vector<std::string> taken = RecordLines();
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.back(), "turn " + sent->digest);
        EXPECT_EQ(TurnsKept(taken), TurnsKept(before) + 1) << "the record moves on with the turn read";
        if (read == 10)
            break;

        // The Allied key is asked once, for the first file its side writes.
        files.push_back(PlayTurn(reader, side, read == 1 ? keys[1] : nullptr));
        written = reader.BattleText();
        const std::vector<std::string> kept = RecordLines();
        EXPECT_EQ(kept.back(), "turn " + DigestOf(files.back()));
        EXPECT_EQ(TurnsKept(kept), TurnsKept(taken) + 1) << "the record moves on with the turn written";
    }
    ASSERT_EQ(files.size(), 10u);

    // Both homes end with the same battle, the same state taken and the same game.
    EXPECT_EQ(windows[0]->BattleText(), windows[1]->BattleText());
    frenchHome.Use();
    const std::vector<std::string> frenchRecord = RecordLines();
    const std::string frenchState = TempHome::ReadFile(_GameHomeDirectory + "/Saves/pbemail.xxx");
    alliedHome.Use();
    const std::vector<std::string> alliedRecord = RecordLines();
    EXPECT_EQ(frenchState, windows[1]->BattleText());
    ASSERT_GE(frenchRecord.size(), 5u);
    ASSERT_GE(alliedRecord.size(), 5u);
    // The first line, sealing, first side and both keys; then the last turn of the game.
    EXPECT_EQ(std::vector<std::string>(frenchRecord.begin(), frenchRecord.begin() + 5),
              std::vector<std::string>(alliedRecord.begin(), alliedRecord.begin() + 5));
    EXPECT_EQ(frenchRecord.back(), "turn " + DigestOf(files.back()));
    EXPECT_EQ(alliedRecord.back(), frenchRecord.back());
    EXPECT_EQ(TurnsKept(frenchRecord), 10u);
    EXPECT_EQ(TurnsKept(alliedRecord), 10u);

    // Each earlier Allied turn, genuine, comes again after the last.
    for (std::size_t older = 1; older + 1 < files.size(); older += 2) {
        SCOPED_TRACE("Allied file " + std::to_string(older + 1));
        windows[0] = FreshWindow(frenchHome);
        const std::string kept = FrenchKept(*windows[0]);
        const std::size_t boxes = _boxes->Shown().size();
        EXPECT_FALSE(Receive(*windows[0], files[older], "alpha"));
        ASSERT_GT(_boxes->Shown().size(), boxes);
        EXPECT_EQ(_boxes->Shown()[boxes].text, OlderTurnRefusal);
        EXPECT_EQ(FrenchKept(*windows[0]), kept);
    }
}

// A turn whose commit fails at any of its steps is refused with the reason and leaves the work
// files and the game's record byte for byte; a program that ended in the middle of one leaves
// them so to the next program, which then takes the turn.
TEST_F(PbemBetweenHomes, ATurnWhoseCommitFailsOrEndsLeavesTheWorkFilesAsTheyWere)
{
    std::unique_ptr<ModemWindow> french;
    std::unique_ptr<ModemWindow> allied;
    const std::string french2 = AnswerTwice(StartFrenchGame(french), french, allied).second;

    struct ProgramEnded {};
    allied = FreshWindow(alliedHome);
    const std::string kept = WorkFiles();
    // Three files written, kept and renamed, the journal made and removed.
    constexpr std::size_t Steps = 11;
    for (std::size_t ending = 0; ending < Steps; ++ending) {
        SCOPED_TRACE("ended at step " + std::to_string(ending));
        std::size_t step = 0;
        PbemWorkFiles::InstallFault([&](PbemCommitStep, const std::string&) {
            if (step++ == ending)
                throw ProgramEnded();
            return false;
        });
        EXPECT_THROW(Receive(*allied, french2, "beta"), ProgramEnded);
        PbemWorkFiles::InstallFault({});
        allied = FreshWindow(alliedHome);
        EXPECT_EQ(WorkFiles(), kept);
    }

    const std::string failed =
        "Error writing the work files in " + std::string(_GameHomeDirectory) + "/Saves; the earlier ones are kept";
    std::size_t failing = 0;
    for (;; ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing));
        std::size_t step = 0;
        PbemWorkFiles::InstallFault([&](PbemCommitStep, const std::string&) { return step++ == failing; });
        const std::size_t boxes = _boxes->Shown().size();
        const bool taken = Receive(*allied, french2, "beta");
        PbemWorkFiles::InstallFault({});
        if (taken)
            break; // past the last step: the turn is taken
        EXPECT_EQ(WorkFiles(), kept);
        ASSERT_GT(_boxes->Shown().size(), boxes);
        EXPECT_EQ(_boxes->Shown().back().text, failed);
    }
    EXPECT_EQ(failing, Steps);
    EXPECT_NE(WorkFiles(), kept);
    EXPECT_EQ(allied->BattleText(), french->BattleText());
}

} // namespace
