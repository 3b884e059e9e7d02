// Play by e-mail between two engines with homes of their own: each side plays a turn, writes its
// sealed turn file, and the other reads it, watches the turn's replay, takes the state and plays
// on; five turns each way end in the same battle file on both sides. A changed file and a
// guessed key are refused on the way, and neither loses anything of the receiver's game.
#include "../src/Base/BaseGlobals.h"
#include "BattleMessages.h"
#include "Forces.h"
#include "MessageParser.h"
#include "PbemSideKey.h"
#include "PbemTurnFile.h"
#include "PbemWorkFiles.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "ScriptedBattle.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

std::string BattleText(const Forces& forces)
{
    std::ostringstream out;
    forces.WriteBattle(out);
    return out.str();
}

// One side's copy of the game: its home, its key, its engine and what it knows of the keys.
struct Player {
    Player(int side, std::string key) : side(side), key(std::move(key)), work(home.Path() / "Saves")
    {
        std::filesystem::create_directories(home.Path() / "Saves");
    }

    TempHome home;
    int side;
    std::string key;
    PbemWorkFiles work;
    Forces forces;
    std::array<std::string, 2> keyRecords;

    // Plays a scripted turn into the action log and writes the turn file for the other side.
    std::string PlayTurn()
    {
        RecordWriter log;
        EXPECT_TRUE(log.Open(work.LogPath().string()));
        const std::string before = BattleText(forces);
        PlayScriptedBattle(forces, log, 3);
        EXPECT_TRUE(log.Close());
        EXPECT_NE(BattleText(forces), before);
        if (keyRecords[side].empty())
            keyRecords[side] = PbemSideKey::MakeRecord(key).value_or("");
        PbemTurn turn;
        turn.header = PbemHeader::Sealed;
        turn.keyRecords = keyRecords;
        turn.info = PbemInfo::AfterHandOver(side, -1);
        turn.stateLines = PbemTurnFile::SplitLines(BattleText(forces));
        std::string error;
        turn.logLines = work.LogLines(error).value_or(std::vector<std::string>{});
        const auto file = PbemTurnFile::Write(turn, key, error);
        EXPECT_TRUE(file) << error;
        return file.value_or("");
    }

    // Reads a received file: the key check, the replay of the sender's turn, then the commit of
    // the state and log and the load of the state. Empty when it worked, else the refusal.
    std::string Receive(const std::string& file, const std::string& typedKey)
    {
        std::string error;
        auto turn = PbemTurnFile::Read(file, error);
        if (!turn)
            return error;
        if (turn->info.receivingSide != side)
            return "not our turn";
        if (!PbemTurnFile::MatchesKnownKeys(*turn, keyRecords))
            return "The side keys of the turn file differ from those of this game";
        if (!PbemTurnFile::CheckSideKey(*turn, side, typedKey))
            return "The key does not match";
        EXPECT_EQ(turn->stateSealed, !turn->keyRecords[side].empty());
        if (!PbemTurnFile::OpenState(*turn, typedKey, error))
            return error;
        Forces watched;
        EXPECT_TRUE(Replay(watched, PbemTurnFile::JoinLines(turn->logLines)));
        EXPECT_EQ(BattleText(watched), PbemTurnFile::JoinLines(turn->stateLines));
        if (!work.Commit(*turn, nullptr, error))
            return error;
        std::istringstream state(TempHome::ReadFile(work.StatePath().string()));
        EXPECT_TRUE(forces.Read(state, true, "Saves/pbemail.xxx")) << forces.ReadError().Text();
        keyRecords = turn->keyRecords;
        return "";
    }

    static bool Replay(Forces& watched, const std::string& log)
    {
        std::istringstream in(log);
        RecordReader reader(in);
        std::string message;
        while (reader.Next(message) == RecordReader::Status::Message) {
            const auto parsed = MessageParser::Parse(message, BattleMessages::LimitsOf(watched, 4));
            if (parsed.status != MessageParser::Status::Ok ||
                BattleMessages::Apply(watched, parsed.message, BattleMessages::LimitsOf(watched, 4), false) ==
                    BattleMessages::Applied::Failed)
                return false;
        }
        return true;
    }

    // What a refused file must leave alone.
    std::string Kept() const
    {
        return BattleText(forces) + TempHome::ReadFile(work.StatePath().string()) +
               TempHome::ReadFile(work.LogPath().string());
    }
};

// The file re-signed by someone who guessed no key: the writer's record replaced by one of
// the forger's own key.
std::string Forged(const std::string& file)
{
    std::string error;
    auto turn = PbemTurnFile::Read(file, error);
    EXPECT_TRUE(turn) << error;
    const int writer = turn->info.WriterSide();
    turn->keyRecords[writer] = PbemSideKey::MakeRecord("forger").value_or("");
    turn->stateSealed = false;
    turn->stateLines = {"forged"};
    return PbemTurnFile::Write(*turn, "forger", error).value_or("");
}

class PbemPlay : public testing::Test {
protected:
    void SetUp() override
    {
        _earlierHome = _GameHomeDirectory;
        _GameHomeDirectory = SourcePath("data");
    }
    void TearDown() override { _GameHomeDirectory = _earlierHome; }

    std::string _earlierHome;
};

TEST_F(PbemPlay, FiveTurnsEachWayEndInTheSameBattleFileAndRefuseTampering)
{
    Player french(0, "Abc"), allied(1, "Blucher 1815");
    std::istringstream scenario(TempHome::ReadFile(SourcePath("data/Scenarios/main.scn")));
    ASSERT_TRUE(french.forces.Read(scenario, true, "Scenarios/main.scn")) << french.forces.ReadError().Text();

    Player* writer = &french;
    Player* reader = &allied;
    for (int turn = 0; turn < 10; ++turn) {
        const std::string file = writer->PlayTurn();
        EXPECT_EQ(file.find("----- PEMX Header -----\n"), 0u);
        // From the second turn on both sides have keys: the state travels sealed.
        std::string error;
        const auto read = PbemTurnFile::Read(file, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->stateSealed, turn >= 1) << "turn " << turn;
        if (turn >= 1) {
            const std::string kept = reader->Kept();
            std::string changed = file;
            changed[changed.size() / 2] ^= 1;
            EXPECT_NE(reader->Receive(changed, reader->key), "") << "turn " << turn;
            std::vector<std::string> lines = PbemTurnFile::SplitLines(file);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 3));
            EXPECT_NE(reader->Receive(PbemTurnFile::JoinLines(lines), reader->key), "") << "turn " << turn;
            EXPECT_EQ(reader->Receive(file, reader->key + "x"), "The key does not match") << "turn " << turn;
            // From the third file on each side knows the other's record from an earlier one.
            if (turn >= 2) {
                EXPECT_EQ(reader->Receive(Forged(file), reader->key),
                          "The side keys of the turn file differ from those of this game")
                    << "turn " << turn;
            }
            EXPECT_EQ(reader->Kept(), kept) << "turn " << turn;
        }
        const std::string sent = reader->home.WriteFile("Saves/battle.bte", file);
        ASSERT_EQ(reader->Receive(TempHome::ReadFile(sent), reader->key), "") << "turn " << turn;
        EXPECT_EQ(BattleText(reader->forces), BattleText(writer->forces)) << "turn " << turn;
        std::swap(writer, reader);
    }
    EXPECT_EQ(BattleText(french.forces), BattleText(allied.forces));
}

} // namespace
