// The multi-player layer on the bundled battle: its mode and control tests in
// every mode, the refusals of the "Modes" menu, the mode transitions through
// the commands, the status text of a replay and the dialogs' texts.
#include "CommDialog.h"
#include "Direction.h"
#include "KeyDialog.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "MessageBuilder.h"
#include "ModemMenuTestSupport.h"
#include "ScriptedFileDialogService.h"
#include "Sides.h"
#include "TempHome.h"
#include "TimerDialog.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using Mode = MultiPlayerMode;

// The tests drive a ModemWindow on a loaded battle, running menu commands by number or setting the
// mode and local side directly, and read the outcome back from the status bar, the recorded
// message boxes, the engine and the files written. The base fixture's SetUp comes first, so that
// the scripted boxes and file dialogs stand ready before the window exists, and the home moves to
// a private copy last. Replay tests write or record a file under that copy's Saves folder and play
// it in the same window, stepped either by the event loop or by hand.
class ModemMenuTest : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        window = MakeShownWindow<ModemWindow>();
        // Use changes both _GameHomeDirectory and the current folder. The window above was
        // therefore built under the home set earlier, while paths made from here on, such as those
        // of SavePath, lie in the private copy.
        workHome.Use();
    }
    void TearDown() override
    {
        // The window goes before the base class puts the earlier message sink and file dialog
        // service back, so whatever it still shows while closing reaches the scripts and not a
        // real box that would wait for a click.
        window.reset();
        ModemTest::TearDown();
    }
    std::string Status() const { return window->StatusBar().Text().toStdString(); }

    std::unique_ptr<ModemWindow> window;
};

TEST_F(ModemMenuTest, ModeTestsAnswerForEveryMode)
{
    // The four flags are the expected answers of IsNetworkMode, IsLocalMode, IsPbemOrHotSeat and
    // IsStateSource, in that order. Record, for example, reads false, true, false, true: it is
    // played locally, yet it is a source of state as a host is. Reserved answers no to all four.
    struct Row {
        Mode mode;
        bool network, local, pbemOrHotSeat, stateSource;
    };
    const Row rows[] = {
        {Mode::Single, false, true, false, false},
        {Mode::DirectPlayHost, true, false, false, true},
        {Mode::DirectPlayCaller, true, false, false, false},
        {Mode::PlayByEmail, false, false, true, true},
        {Mode::Record, false, true, false, true},
        {Mode::HotSeat, false, false, true, true},
        {Mode::Reserved, false, false, false, false},
    };
    for (const Row& row : rows) {
        window->SetMode(row.mode);
        SCOPED_TRACE(static_cast<int>(row.mode));
        EXPECT_EQ(window->IsNetworkMode(), row.network);
        EXPECT_EQ(window->IsLocalMode(), row.local);
        EXPECT_EQ(window->IsPbemOrHotSeat(), row.pbemOrHotSeat);
        EXPECT_EQ(window->IsStateSource(), row.stateSource);
        // Without a transport every unit may be commanded, in every mode.
        EXPECT_TRUE(window->MayCommandHex(5, 5));
        EXPECT_TRUE(window->MayCommandUnits(nullptr, 0, 5, 5));
        // Setting the mode to Record does not by itself count as replaying; that needs a replay to
        // have been started.
        EXPECT_FALSE(window->IsReplaying());
    }
}

// Single, Record and Reserved give local control whichever side is the local one. The network
// modes, hot seat and play by e-mail give it only while the local side is the side to move, and a
// completed e-mail turn takes it away even then.
TEST_F(ModemMenuTest, LocalControlFollowsTheSideToMoveAndIsStoredInTheEngine)
{
    const int toMove = window->Engine().Side();
    struct Row {
        Mode mode;
        bool completed;
        bool localOnSideToMove, localOnOtherSide;
    };
    const Row rows[] = {
        {Mode::Single, false, true, true},
        {Mode::Record, false, true, true},
        {Mode::Reserved, false, true, true},
        {Mode::DirectPlayHost, false, true, false},
        {Mode::DirectPlayCaller, false, true, false},
        {Mode::HotSeat, false, true, false},
        {Mode::PlayByEmail, false, true, false},
        {Mode::PlayByEmail, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        window->SetMode(row.mode);
        window->SetTurnCompleted(row.completed);
        window->SetLocalSide(toMove);
        EXPECT_EQ(window->IsLocalControl(), row.localOnSideToMove);
        // The engine keeps the answer as a number, so the test reads the field itself and expects
        // 1 or 0 right after the question was asked.
        EXPECT_EQ(window->Engine()._localControl, row.localOnSideToMove ? 1 : 0);
        // Sides are 0 and 1, so 1 - toMove is the other one: with side 0 to move the local side
        // becomes 1.
        window->SetLocalSide(1 - toMove);
        EXPECT_EQ(window->IsLocalControl(), row.localOnOtherSide);
    }
}

TEST_F(ModemMenuTest, CommandsOutsideTheirModesAreRefusedInTheStatusBar)
{
    struct Row {
        Mode mode;
        unsigned command;
        const char* refusal;
    };
    // A command may have more than one refusal, chosen by the mode: 1008 in Single finds no replay
    // file, while in PlayByEmail the special mode itself is the reason. In the same way 1010 is
    // refused in Single for the mode, and in PlayByEmail for want of a bid.
    const Row rows[] = {
        {Mode::Single, 1006, "Encryption keys are only used with modem callers"},
        {Mode::Single, 1007, "Resync only applies when using modem"},
        {Mode::Single, 1008, "No replay file is currently open"},
        {Mode::Single, 1009, "Termination bid may only be placed during PBEM or Campaign Game"},
        {Mode::Single, 1010, "Bids may only be responded to during PBEM"},
        {Mode::Single, 1011, "Comm dialog only available when modem is being used"},
        {Mode::Single, 1012, "Timer can only be established under network play"},
        {Mode::Single, 1013, "Multi-Player dialog only available under network play"},
        {Mode::PlayByEmail, 1008, "Restart cannot be used when special mode is on"},
        {Mode::PlayByEmail, 1010, "There is no bid from your opponent to respond to"},
        {Mode::Record, 1006, "Encryption keys are only used with modem callers"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        window->SetMode(row.mode);
        // The text is emptied before each command because some rows expect the same words. Without
        // this a command that wrote nothing could pass on a refusal left by an earlier one.
        window->SetStatusText("");
        window->Commands().Run(row.command);
        EXPECT_EQ(Status(), row.refusal);
    }
    window->SetMode(Mode::Single);
    // Hot seat grants control only to the side to move. Making the other side local takes it away,
    // so 1007 passes its test of the mode and meets its second refusal.
    window->SetLocalSide(1 - window->Engine().Side());
    window->SetMode(Mode::HotSeat);
    window->Commands().Run(1007);
    EXPECT_EQ(Status(), "Resync can only be performed under local control");
}

TEST_F(ModemMenuTest, SpecialModesCannotStartInACampaignBattle)
{
    // The fixture's ordinary window is given up first; this test needs one constructed as a
    // campaign battle, which is decided in the constructor and not by a setter.
    window.reset();
    WindowTestApplication();
    auto campaign = std::make_unique<ModemWindow>(true, 0);
    campaign->Create();
    // These five commands are the ones that would start a special mode. Each has to write the
    // refusal into a freshly emptied status bar and leave the mode at Single, so that no command
    // passes on the work of the one before.
    for (unsigned command = 1001; command <= 1005; ++command) {
        campaign->SetStatusText("");
        campaign->Commands().Run(command);
        EXPECT_EQ(campaign->StatusBar().Text().toStdString(), "Special mode cannot be invoked during campaign battle")
            << command;
        EXPECT_EQ(campaign->Mode(), Mode::Single);
    }
}

// The mode commands act as switches: 1004 turns hot seat on, 1003 goes straight from there to play
// by e-mail, and 1003 again returns to Single. Record is stricter and wants the other modes off
// first, so 1005 shows a box and leaves hot seat running.
TEST_F(ModemMenuTest, HotSeatAndPlayByEmailToggleAndRecordRefusesToStartFromThem)
{
    window->Commands().Run(1004);
    EXPECT_EQ(window->Mode(), Mode::HotSeat);
    EXPECT_TRUE(window->Commands().Action(1004)->isChecked());
    // Entering hot seat has already written its work file, and it lies in the Saves folder of the
    // private home because _GameHomeDirectory is read when the path is made.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(_GameHomeDirectory) / "Saves" / "pbemail.yyy"));
    // A special mode shows who has control in the status bar's indicator; after the return to
    // Single the indicator is gone altogether.
    EXPECT_EQ(window->StatusBar().IndicatorState(),
              window->IsLocalControl() ? MapStatus::LocalControl : MapStatus::RemoteControl);
    window->Commands().Run(1005);
    EXPECT_TRUE(BoxShown("Must toggle special modes off before starting Record", "Modem State Error"));
    EXPECT_EQ(window->Mode(), Mode::HotSeat);
    window->Commands().Run(1003); // from hot seat to play by e-mail
    EXPECT_EQ(window->Mode(), Mode::PlayByEmail);
    // The check mark of the mode that was left must go without its own command being run, since
    // 1003 made the change.
    EXPECT_FALSE(window->Commands().Action(1004)->isChecked());
    window->Commands().Run(1003);
    EXPECT_EQ(window->Mode(), Mode::Single);
    EXPECT_EQ(window->StatusBar().IndicatorState(), MapStatus::NoIndicator);
    // Reserved mode gives way to nothing.
    window->SetMode(Mode::Reserved);
    window->Commands().Run(1003);
    window->Commands().Run(1004);
    EXPECT_EQ(window->Mode(), Mode::Reserved);
}

TEST_F(ModemMenuTest, RecordStartsWithTheFullStateAndItsCommandEndsIt)
{
    const std::string path = SavePath("record.btr");
    // The answer has to be queued before the command, because 1005 asks for the file name while it
    // runs and the mode changes only when a name comes back.
    _files->QueueAnswer(path);
    window->Commands().Run(1005);
    ASSERT_EQ(window->Mode(), Mode::Record);
    ASSERT_EQ(_files->Requests().size(), 1u);
    EXPECT_EQ(_files->Requests()[0].fileName, "battle.btr");
    EXPECT_EQ(_files->Requests()[0].filter, "Replay Files (*.btr)|*.btr|");
    // One hex is sent while recording, so that the file holds a known message after the opening
    // state. Running 1005 a second time then ends the record, after which the file can be read
    // whole.
    window->SendHex(3, 3);
    window->Commands().Run(1005);
    EXPECT_EQ(window->Mode(), Mode::Single);
    const std::string bytes = TempHome::ReadFile(path);
    // The record opens with the letter s and the local side on a line of its own, for side 0 the
    // three characters "s0" and a line feed.
    EXPECT_EQ(bytes.substr(0, 3), "s" + std::to_string(window->LocalSide()) + "\n");
    // A message ends with a bar and a line feed. Looking for these two in front of "g3 3 " shows
    // that the hex began a message of its own and was not found inside the state's text.
    EXPECT_NE(bytes.find("|\ng3 3 "), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "|\n");
    std::filesystem::remove(path);
    // A cancelled file dialog starts nothing, nor a name outside the game's
    // folder.
    window->Commands().Run(1005);
    EXPECT_EQ(window->Mode(), Mode::Single);
    const std::string outside = (std::filesystem::temp_directory_path() / "outside.btr").string();
    // The first name plainly lies elsewhere. The second begins with the home's own path and climbs
    // out through "..", so comparing only the beginning of the path would let it through.
    for (const std::string& name : {outside, GameHome() + "/Saves/../../outside.btr"}) {
        _files->QueueAnswer(name);
        window->Commands().Run(1005);
        EXPECT_EQ(window->Mode(), Mode::Single) << name;
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
    EXPECT_TRUE(BoxShown("A record file must lie in the game's folder", "Replay Error"));
}

TEST_F(ModemMenuTest, AReplayShowsItsSpeedOrPauseAndTakesControlAway)
{
    const std::string path = SavePath("speeds.btr");
    {
        std::ofstream out(path, std::ios::binary);
        // Five messages about one hex, each carrying the text that hex has now, give the replay
        // something left to play while the speeds are tried.
        for (int i = 0; i < 5; ++i)
            out << "o3 3 " << window->HexText(3, 3) << "|\n";
    }
    ASSERT_TRUE(window->StartReplay(path));
    // Control is gone as soon as StartReplay returns, before a message has been played, and it
    // comes back only when the replay ends.
    EXPECT_FALSE(window->IsLocalControl());
    struct Row {
        unsigned command;
        const char* suffix;
    };
    // Medium stands last on purpose: it follows the pause, and the checks after the loop expect it
    // as the speed still shown.
    const Row rows[] = {{1609, " (Replay: Top Speed)"},
                        {1610, " (Replay: Fast Speed)"},
                        {1612, " (Replay: Slow Speed)"},
                        {1613, " (Replay: Paused)"},
                        {1611, " (Replay: Medium Speed)"}};
    for (const Row& row : rows) {
        window->Commands().Run(row.command);
        const std::string status = Status();
        // The sizes are unsigned, so a status shorter than the suffix would make the subtraction
        // below wrap round to a huge position and substr throw. This check ends the test first.
        ASSERT_GE(status.size(), std::string(row.suffix).size());
        EXPECT_EQ(status.substr(status.size() - std::string(row.suffix).size()), row.suffix) << row.command;
    }
    // A speed command while paused resumed it; Esc stops it, and Restart Replay
    // continues it to its end.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->ReplayTimer().isActive());
    EXPECT_TRUE(window->IsReplaying());
    EXPECT_NE(Status().find(" (Replay: Medium Speed)"), std::string::npos);
    window->Commands().Run(1008);
    ASSERT_TRUE(WaitFor([&] { return !window->IsReplaying(); }));
    EXPECT_TRUE(BoxShown("End of Battle Replay", "Replay Message"));
    EXPECT_TRUE(window->IsLocalControl());
    EXPECT_EQ(Status().find("(Replay"), std::string::npos);
    std::filesystem::remove(path);
}

TEST_F(ModemMenuTest, ADamagedRecordStopsWithTheReadErrorAndAMissingFileWithTheOpenError)
{
    const std::string path = SavePath("damaged.btr");
    {
        std::ofstream out(path, std::ios::binary);
        // The second message names a hex with the y of 9999. Messages are counted from 1, so the
        // error speaks of message 2, and the good one after it is not reached.
        out << "C0|\ng3 9999 0|\nC0|\n";
    }
    ASSERT_TRUE(window->StartReplay(path));
    // A damaged record ends as a finished one does, with the end message, but with the read error
    // shown as well. Both boxes are therefore looked for.
    ASSERT_TRUE(WaitFor([&] { return !window->IsReplaying() && BoxShown("End of Battle Replay", "Replay Message"); }));
    EXPECT_TRUE(
        BoxShown("Error reading from replay file\n" + path + ": message 2 is damaged or not one this game plays",
                 "Replay Error"));
    std::filesystem::remove(path);
    // With the file gone StartReplay answers false at once, so there is nothing to wait for.
    EXPECT_FALSE(window->StartReplay(path));
    EXPECT_TRUE(BoxShown("Error opening replay file\n" + path + ": no such replay file", "Replay Error"));
}

TEST_F(ModemMenuTest, AReportOnTheMapAfterAFireReportedOnTheMapWaitsTheFireDelay)
{
    const std::string path = SavePath("fire.btr");
    _files->QueueAnswer(path);
    window->Commands().Run(1005);
    const HexPos firer = HexOfSide(window->Engine(), 0);
    const HexPos target = HexOfSide(window->Engine(), 1);
    // HexOfSide gives (-1, -1) when a side has no units, and the messages below need two real
    // hexes.
    ASSERT_TRUE(firer.x >= 0 && target.x >= 0);
    window->SendReport("Volley", firer.x, firer.y);
    window->SendFire(1, firer.x, firer.y, target.x, target.y);
    window->SendReport("Hits", target.x, target.y);
    window->Commands().Run(1005);
    const std::string record = TempHome::ReadFile(path);
    // The report is written as B, the hex and the text. The "|\nf" behind it shows that the fire
    // follows directly, with no other message between them.
    EXPECT_NE(record.find("|\nB" + std::to_string(firer.x) + " " + std::to_string(firer.y) + " Volley|\nf"),
              std::string::npos);

    // Stepped by hand: the full state, the report, the fire with its two hexes
    // and two lists, and the report that waits 600 ms at medium speed.
    ASSERT_TRUE(window->StartReplay(path));
    std::vector<int> delays;
    for (int step = 0; step < 8; ++step) {
        // Calling the handler directly plays one step without the event loop, so the interval read
        // next is the delay that step set and does not depend on how fast the machine runs.
        window->OnReplayTimer();
        delays.push_back(window->ReplayTimer().interval());
    }
    // Steps 1 and 2 are the state and the first report, 3 the fire, 4 and 5 its hexes, 6 and 7 its
    // lists. Only step 8, the report after the fire, has to wait.
    EXPECT_EQ(delays, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 600}));
    window->CloseReplay();

    // A fire whose hexes do not read stops the replay.
    {
        std::ofstream out(path, std::ios::binary);
        out << "f1 2 3|\n";
    }
    ASSERT_TRUE(window->StartReplay(path));
    ASSERT_TRUE(WaitFor([&] { return BoxShown("End of Battle Replay", "Replay Message"); }));
    EXPECT_TRUE(
        BoxShown("Error reading from replay file\n" + path + ": message 1 is damaged or not one this game plays",
                 "Replay Error"));
    std::filesystem::remove(path);
}

// A hex of the allied side with a French stack moved next to it, so that a French spotter can
// see it.
HexPos AlliedHexNextToTheFrench(ModemWindow& window)
{
    Control& engine = window.Engine();
    HexPos french(-1, -1);
    // The first hex of side 0 with a spotter ends both loops, because french.x is no longer
    // negative. If there is none it stays at -1, which makes the search below run zero times.
    for (int x = 0; x < engine.Width() && french.x < 0; ++x)
        for (int y = 0; y < engine.Height() && french.x < 0; ++y)
            if (engine.SideOfHex(x, y) == 0 && engine.HexHasSpotter(x, y, false))
                french = HexPos(x, y);
    for (int x = 0; x < engine.Width() && french.x >= 0; ++x)
        for (int y = 0; y < engine.Height(); ++y) {
            // Only a hex that holds units of side 1 will do. Having units is asked separately, so
            // a hex is not taken on its side alone.
            if (engine.HexUnits(x, y).Count() == 0 || engine.SideOfHex(x, y) != 1)
                continue;
            for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                HexPos next;
                // The neighbour must exist and be empty: at the map's edge Neighbour answers
                // false, and a hex with units would lose them when the stack is written over it.
                if (!engine.Neighbour(d, x, y, next) || engine.HexUnits(next.x, next.y).Count() != 0)
                    continue;
                // The move is an exchange of two hex texts. Both are taken before either hex is
                // changed, since after the first write the old contents could no longer be read.
                std::istringstream stack(window.HexText(french.x, french.y));
                std::istringstream nothing(window.HexText(next.x, next.y));
                // The order counts: the stack is put down first, then its old hex is emptied, and
                // only then is sight tested, from the new position.
                if (engine.ReadHexState(stack, next, false) && engine.ReadHexState(nothing, french, false) &&
                    engine.CanSideSee(x, y, 0))
                    return HexPos(x, y);
                // By now the engine has been changed, so a failed attempt gives up and does not
                // try another hex from a half-altered map. The caller sees the -1 and stops.
                return HexPos(-1, -1);
            }
        }
    return HexPos(-1, -1);
}

// A unit change, a move's end, a firer's hex and a melee's hex become seen by the side that
// watches, whatever the sender's spotted levels said.
TEST_F(ModemMenuTest, ReceivedChangesSpotTheirHexesForTheWatchingSide)
{
    Control& engine = window->Engine();
    // The rows below rely on this: with side 0 to move, side 0 is the one that watches the first
    // three messages and side 1 the one that watches the melee.
    ASSERT_EQ(engine.Side(), 0);
    const HexPos allied = AlliedHexNextToTheFrench(*window);
    // This has to be looked up after the call above, which may have moved the very stack that
    // would have been found before it.
    const HexPos french = HexOfSide(engine, 0);
    ASSERT_TRUE(allied.x >= 0 && french.x >= 0);
    const auto unitLine = [&](HexPos hex) {
        std::ostringstream out;
        engine.HexUnits(hex.x, hex.y).Item(1)->_item.Write(out, engine.Oob());
        return out.str();
    };
    const HexField alliedField{allied.x, allied.y};
    const HexField frenchField{french.x, french.y};
    const struct {
        std::string message;
        HexPos spotted;
        int watching;
    } rows[] = {
        {MessageBuilder::UnitChange(alliedField, window->HexText(allied.x, allied.y)), allied, 0},
        {MessageBuilder::Move(frenchField, window->HexText(french.x, french.y), alliedField,
                              window->HexText(allied.x, allied.y)),
         allied, 0},
        {MessageBuilder::Fire(unitLine(allied), alliedField, unitLine(french), frenchField), allied, 0},
        // The side not moving sees the melee.
        {MessageBuilder::Melee(frenchField), french, 1},
    };
    for (const auto& row : rows) {
        // The level is put back to NotSeen for each row, because three rows share one hex and
        // would otherwise pass on what the first of them made visible.
        engine.SetSeenLevel(row.watching, row.spotted.x, row.spotted.y, Spotted::NotSeen);
        ASSERT_TRUE(window->HandleMessage(row.message)) << row.message.substr(0, 1);
        EXPECT_EQ(engine.SeenLevel(row.watching, row.spotted.x, row.spotted.y), Spotted::Seen)
            << row.message.substr(0, 1);
    }
}

TEST_F(ModemMenuTest, ABattleFileOfANetworkGameReadsBackOnlyWithItsSessionKey)
{
    const std::string battle = window->BattleText();
    std::ostringstream plain;
    ASSERT_TRUE(window->WriteBtxFile(plain));
    // Without a key the file is plain text: a line with the local side, followed by the battle
    // just as the engine writes it.
    EXPECT_EQ(plain.str(), std::to_string(window->LocalSide()) + "\n" + battle);
    // The letter k marks a message that brings the session key, and everything after it is the
    // key. From here on WriteBtxFile uses it.
    ASSERT_TRUE(window->HandleMessage("kmasking key"));
    EXPECT_EQ(window->SessionKeyText(), "masking key");
    std::ostringstream sealed;
    ASSERT_TRUE(window->WriteBtxFile(sealed));
    // The map's name stands in the plain battle text, so its absence shows that the contents were
    // changed and not merely given another first line.
    EXPECT_EQ(sealed.str().find("main.map"), std::string::npos);
    std::istringstream right(sealed.str());
    ASSERT_TRUE(window->ReadBtxFile(right));
    EXPECT_EQ(window->BattleText(), battle);
    // This key differs from the right one in its last letter only. The read must fail and leave
    // the battle as it was.
    ASSERT_TRUE(window->HandleMessage("kmasking kez"));
    std::istringstream wrong(sealed.str());
    EXPECT_FALSE(window->ReadBtxFile(wrong));
    EXPECT_EQ(window->BattleText(), battle);
}

// The file menu, which reads it, keeps the battle itself.
TEST_F(ModemMenuTest, ABattleFileThatDoesNotReadLeavesTheLocalSide)
{
    const std::string battle = window->BattleText();
    window->SetLocalSide(0);
    // The first line is a good local side, 1, and the damage comes after it. A reader that took
    // the side over at once would leave 1 behind although the rest failed.
    std::istringstream damaged("1\n" + battle.substr(0, battle.size() / 2) + "\nnot a battle\n");
    EXPECT_FALSE(window->ReadBtxFile(damaged));
    EXPECT_EQ(window->LocalSide(), 0);
    std::istringstream whole("1\n" + battle);
    ASSERT_TRUE(window->ReadBtxFile(whole));
    EXPECT_EQ(window->LocalSide(), 1);
    EXPECT_EQ(window->BattleText(), battle);
}

// An endless stream of bytes, counting what it hands out.
class EndlessBytes : public std::streambuf {
public:
    std::size_t given = 0;

protected:
    int_type underflow() override
    {
        // The chunk holds 65536 characters, and underflow makes a new one each time it is used up,
        // so the stream never reports an end. A reader without a limit would not come back.
        _chunk.assign(1u << 16, '1');
        given += _chunk.size();
        // The pointers are set after the string was filled, since assign may move its storage. The
        // returned character stays in the buffer, as underflow requires.
        setg(_chunk.data(), _chunk.data(), _chunk.data() + _chunk.size());
        return traits_type::to_int_type(_chunk[0]);
    }

private:
    std::string _chunk;
};

TEST_F(ModemMenuTest, ABattleFileLargerThanTheCapIsRefusedWithoutReadingOn)
{
    const std::string battle = window->BattleText();
    EndlessBytes bytes;
    std::istream in(&bytes);
    EXPECT_FALSE(window->ReadBtxFile(in));
    // The stream hands out 65536 bytes at a time, so a reader that stops at the cap may have
    // fetched a little more than it. Two chunks, 131072 bytes, are allowed for that.
    EXPECT_LE(bytes.given, ModemMenu::MaxBtxBytes + (2u << 16));
    EXPECT_NE(Status().find("larger than 64 MiB"), std::string::npos) << Status();
    EXPECT_EQ(window->BattleText(), battle);
}

TEST_F(ModemMenuTest, AReplayedReportOfSeveralLinesStopsInItsDialogAndCancelSilencesTheRest)
{
    const std::string path = SavePath("reports.btr");
    {
        std::ofstream out(path, std::ios::binary);
        // Each report has a line feed inside its text. It is the bar that ends a message, so these
        // are two reports of two lines each.
        out << "B3 3 first\nsecond|\nB3 3 third\nfourth|\n";
    }
    const int delay = window->ReportDelay();
    window->SetMode(Mode::HotSeat);
    DialogScript dialogs;
    QString shown;
    // Only one answer is queued. If the second report opened a dialog too, nothing would close it
    // and the replay would not finish.
    dialogs.Then([&shown](QDialog& report) {
        shown = report.windowTitle();
        report.reject();
    });
    ASSERT_TRUE(window->StartReplay(path));
    ASSERT_TRUE(WaitFor([&] { return !window->IsReplaying(); }));
    EXPECT_EQ(shown, "Report");
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(window->ReportDelay(), delay); // restored at the end
    window->SetMode(Mode::Single);
    std::filesystem::remove(path);
}

TEST_F(ModemMenuTest, BidTextsAndDialogLabelsNameTheSides)
{
    struct Row {
        int side, level;
        std::string text;
    };
    // The level runs from 0, a major defeat, to 4, a major victory, as seen by the named side, and
    // 2 is a draw that names nobody. A level outside the range, here 7, leaves just the name and a
    // space.
    const Row rows[] = {{0, 3, "French Minor Victory"},
                        {1, 0, std::string(SideName(1)) + " Major Defeat"},
                        {1, 2, "Draw"},
                        {0, 4, "French Major Victory"},
                        {0, 7, "French "}};
    for (const Row& row : rows)
        EXPECT_EQ(window->TerminationText(row.side, row.level), row.text);
    EXPECT_EQ(KeyDialog::LabelFor(0), "French encryption key:");
    EXPECT_EQ(KeyDialog::LabelFor(1), std::string(SideName(1)) + " encryption key:");
    EXPECT_EQ(KeyDialog::LabelFor(-1), "Encryption key:");
    // Leading blanks are skipped and digits are read up to the first other character, so " 12abc"
    // gives 12. No digits give 0, and the result is capped at 1440, the minutes of a day.
    const std::pair<const char*, int> minutes[] = {{"5", 5}, {" 12abc", 12}, {"abc", 0}, {"", 0}, {"99999999", 1440}};
    for (const auto& [text, value] : minutes)
        EXPECT_EQ(TimerDialog::MinutesOf(text), value) << text;
}

// The history parts its lines by a carriage return and a line feed and keeps its last 1023
// characters, separators counted.
TEST_F(ModemMenuTest, TheChatHistoryKeepsItsLast1023CharactersInLinesPartedByCrLf)
{
    CommDialog chat({}, window.get());
    chat.AddText("Host: one");
    chat.AddText("Caller: two");
    EXPECT_EQ(chat.History(), "Host: one\r\nCaller: two");
    const std::string filler(1010, 'x');
    chat.AddText(filler);
    // 9 + 2 + 11 + 2 + 1010 = 1034 characters: the first 11 go.
    EXPECT_EQ(chat.History(), "Caller: two\r\n" + filler);
    // This entry alone is longer than the limit, so everything before it goes, its own first 77
    // characters too.
    const std::string longer(1100, 'y');
    chat.AddText(longer);
    EXPECT_EQ(chat.History(), std::string(1023, 'y'));
    chat.close();
}

} // namespace
