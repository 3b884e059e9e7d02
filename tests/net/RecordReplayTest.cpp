// A battle played on one engine and recorded message by message, then replayed from the record
// into a fresh engine, ends in the same battle file byte for byte; a damaged record stops the
// replay at the damage with the battle as it was before that message.
#include "../src/Base/BaseGlobals.h"
#include "BattleMessages.h"
#include "Forces.h"
#include "LogRecord.h"
#include "MessageBuilder.h"
#include "MessageParser.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "ScriptedBattle.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string BattleText(const Forces& forces)
{
    std::ostringstream out;
    forces.WriteBattle(out);
    return out.str();
}

std::string StateOf(const Forces& forces, HexPos hex) { return BattleMessages::HexState(forces, {hex.x, hex.y}); }

class RecordReplay : public testing::Test {
protected:
    void SetUp() override
    {
        _earlierHome = _GameHomeDirectory;
        _GameHomeDirectory = SourcePath("data");
        std::istringstream scenario(TempHome::ReadFile(SourcePath("data/Scenarios/main.scn")));
        ASSERT_TRUE(_played.Read(scenario, true, "Scenarios/main.scn")) << _played.ReadError().Text();
        _record = std::filesystem::temp_directory_path() / ("replay-" + std::to_string(::getpid()) + ".btr");
    }
    void TearDown() override
    {
        _GameHomeDirectory = _earlierHome;
        std::filesystem::remove(_record);
    }

    void PlayAndRecord()
    {
        RecordWriter writer;
        ASSERT_TRUE(writer.Open(_record.string()));
        ASSERT_GT(PlayScriptedBattle(_played, writer, 40), 0);
        ASSERT_TRUE(writer.Close());
    }

    // Replays the record into the engine; the number of messages applied, -1 at the end when
    // one could not be, after which nothing more is played.
    int Replay(Forces& forces, const std::string& bytes)
    {
        std::istringstream in(bytes);
        RecordReader reader(in);
        std::string message;
        int applied = 0;
        while (reader.Next(message) == RecordReader::Status::Message) {
            const MessageParser::Result parsed = MessageParser::Parse(message, BattleMessages::LimitsOf(forces, 4));
            if (parsed.status != MessageParser::Status::Ok ||
                BattleMessages::Apply(forces, parsed.message, BattleMessages::LimitsOf(forces, 4), false) ==
                    BattleMessages::Applied::Failed)
                return -1;
            ++applied;
        }
        return applied;
    }
    std::string RecordBytes() const { return TempHome::ReadFile(_record.string()); }

    std::string _earlierHome;
    Forces _played;
    std::filesystem::path _record;
};

TEST_F(RecordReplay, AReplayedRecordEndsInTheSameBattleFile)
{
    PlayAndRecord();
    const std::string bytes = RecordBytes();
    Forces start;
    ASSERT_EQ(Replay(start, bytes.substr(0, bytes.find("|\n") + 2)), 1);
    ASSERT_NE(BattleText(start), BattleText(_played)); // the script changed the battle
    Forces replayed;
    EXPECT_GT(Replay(replayed, bytes), 40);
    EXPECT_EQ(BattleText(replayed), BattleText(_played));
}

TEST_F(RecordReplay, ADamagedRecordStopsAtTheDamageWithoutAHalfAppliedMove)
{
    PlayAndRecord();
    std::string bytes = RecordBytes();
    const std::size_t afterState = bytes.find("|\n") + 2;
    Forces initial;
    ASSERT_EQ(Replay(initial, bytes.substr(0, afterState)), 1);
    HexPos full, empty;
    for (int x = 0; x < initial.Width(); ++x)
        for (int y = 0; y < initial.Height(); ++y)
            (initial.HexUnits(x, y).Count() > 0 ? full : empty) = HexPos(x, y);
    ASSERT_TRUE(full.x >= 0 && empty.x >= 0);
    // A move that empties a stack's hex and sends it off the map.
    const std::string damaged = MessageBuilder::Move({full.x, full.y}, StateOf(initial, empty), {full.x, 9999}, "0");
    bytes.insert(afterState, LogRecord::Frame(damaged));

    Forces replayed;
    EXPECT_EQ(Replay(replayed, bytes), -1);
    EXPECT_EQ(StateOf(replayed, full), StateOf(initial, full));
    EXPECT_EQ(BattleText(replayed), BattleText(initial));
}

} // namespace
