// The game record of play by e-mail: what it takes, refuses and asks about against a game it
// has kept, sealed or plain; and its file, which reads back as written and is refused damaged.
#include "PbemGameRecord.h"
#include "PbemSideKey.h"
#include "Sides.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Verdict = PbemGameRecord::Verdict;

// The turns of these tests are built in memory, with a position and a digest chosen freely, so
// each case can differ from the kept game in a single respect.
class PbemGameRecordTest : public ::testing::Test {
protected:
    // The key records are made once and shared by all tests of the suite, so a turn and the kept
    // game carry the very same text wherever a case means the same key.
    static void SetUpTestSuite()
    {
        french = *PbemSideKey::MakeRecord("Abc");
        allied = *PbemSideKey::MakeRecord("Blucher 1815");
        forged = *PbemSideKey::MakeRecord("forger");
    }

    // A turn at the battle's turn, side to move and phase; its digest made of the letter.
    static PbemTurn Turn(PbemHeader header, std::array<std::string, 2> keys, int turn, int side, int phase, char digest)
    {
        PbemTurn made;
        made.header = header;
        made.keyRecords = std::move(keys);
        // The third line carries the position: side, phase and turn follow the first five numbers.
        // Turn 2, side 0, phase 0 gives "1813 6 12 8 0 0 0 2 12".
        made.stateLines = {
            "14", "The Ridge at Kelvane",
            "1813 6 12 8 0 " + std::to_string(side) + " " + std::to_string(phase) + " " + std::to_string(turn) + " 12",
            "rest of the battle"};
        // Equal letters give equal digests, which is how a case presents a turn the game has
        // already seen.
        made.digest = std::string(64, digest);
        return made;
    }
    static PbemTurn Sealed(std::array<std::string, 2> keys, int turn, int side, int phase, char digest)
    {
        return Turn(PbemHeader::Sealed, std::move(keys), turn, side, phase, digest);
    }
    static PbemTurn Plain(int turn, int side, int phase, char digest)
    {
        return Turn(PbemHeader::Plain, {}, turn, side, phase, digest);
    }

    // The French home of a sealed game after two turns: the French one written in turn 1
    // (the allies to fire in defence), the allied answer read (the French to fire).
    static PbemGameRecord FrenchHome()
    {
        // The record now holds digests a and b, both keys, and turn 1, side 0, phase 2 as its last
        // position. The cases below are chosen against these values.
        PbemGameRecord game;
        game.NoteWritten(Sealed({french, ""}, 1, 1, 1, 'a'));
        game.NoteRead(Sealed({french, allied}, 1, 0, 2, 'b'));
        game.SetFirstSide(0);
        return game;
    }

    // These are empty until SetUpTestSuite has run, so they may be used inside tests and helpers
    // but not in static initialisers.
    static inline std::string french;
    static inline std::string allied;
    static inline std::string forged;
};

TEST_F(PbemGameRecordTest, ASealedGameTakesItsNextTurnsAndRefusesOrAsksAboutTheRest)
{
    const std::string older = "This turn file is older than the last turn of this game read or written here";
    const std::string downgrade =
        "The turns of this game are sealed, but this turn file is not: a turn of the game is never sent plain";
    PbemTurn sealedState = Sealed({french, allied}, 2, 0, 0, 'c');
    sealedState.stateSealed = true;
    // Its position, turn 2, is ahead of the kept game, but digest a is that of the turn written
    // earlier, so the digest alone gets it refused.
    PbemTurn sealedOlder = sealedState;
    sealedOlder.digest = std::string(64, 'a');
    PbemTurn noPosition = Sealed({french, allied}, 2, 0, 0, 'c');
    // The line is too short, and its last word is not a number, so no position can be taken from
    // it.
    noPosition.stateLines[2] = "1813 6 12 8 0 0 zero";
    // Digest b at the last position is the last turn read again and is accepted, while digest c at
    // the same position is another turn and is refused. One changed or missing key is refused, but
    // when both differ the file may belong to another game, so the user is asked.
    const struct {
        const char* name;
        PbemTurn turn;
        Verdict verdict;
        std::string why;
    } cases[] = {
        {"the next turn", Sealed({french, allied}, 1, 1, 3, 'c'), Verdict::Accept, ""},
        {"a turn of the next game turn", Sealed({french, allied}, 2, 0, 0, 'c'), Verdict::Accept, ""},
        {"the last turn again", Sealed({french, allied}, 1, 0, 2, 'b'), Verdict::Accept, ""},
        {"an earlier turn read or written", Sealed({french, allied}, 1, 1, 1, 'a'), Verdict::Refuse, older},
        {"an earlier position", Sealed({french, allied}, 1, 0, 0, 'c'), Verdict::Refuse, older},
        {"another turn at the last position", Sealed({french, allied}, 1, 0, 2, 'c'), Verdict::Refuse, older},
        {"a state still sealed", sealedState, Verdict::Accept, ""},
        {"a state still sealed, an earlier turn", sealedOlder, Verdict::Refuse, older},
        {"the writer's key changed", Sealed({french, forged}, 2, 0, 0, 'c'), Verdict::Refuse,
         std::string("The key of the ") + SideName(1) +
             " side in the turn file is not the one this game has established"},
        {"the receiver's key dropped", Sealed({"", allied}, 2, 0, 0, 'c'), Verdict::Refuse,
         "The turn file has lost the key of the French side, which this game has established"},
        {"downgraded to plain", Plain(2, 0, 0, 'c'), Verdict::Refuse, downgrade},
        {"plain, from an earlier position", Plain(1, 0, 0, 'c'), Verdict::AskNewGame,
         "it is not sealed, while the turns of that game are"},
        {"keys all others", Sealed({forged, ""}, 1, 1, 1, 'c'), Verdict::AskNewGame,
         "the keys of both sides differ from those of that game"},
        {"no turn and phase", noPosition, Verdict::Refuse,
         "The battle in the turn file has no turn and phase that can be read"},
    };
    // The game is const: judging a turn does not record it, so the cases cannot influence one
    // another.
    const PbemGameRecord game = FrenchHome();
    for (const auto& c : cases) {
        const auto judged = game.Judge(c.turn);
        EXPECT_EQ(judged.verdict, c.verdict) << c.name;
        EXPECT_EQ(judged.why, c.why) << c.name;
    }
    EXPECT_EQ(PbemGameRecord().Judge(Plain(1, 0, 0, 'z')).verdict, Verdict::Accept) << "no game is kept yet";
}

TEST_F(PbemGameRecordTest, APlainGameAsksAboutOlderTurnsAndTakesASealedOne)
{
    PbemGameRecord game;
    // The last position is turn 3 with side 1 to move. Whether side 0 in turn 3 comes before or
    // after it depends on which side moves first, so the same turn is accepted until
    // SetFirstSide(0) makes it older.
    game.NoteWritten(Plain(3, 1, 0, 'a'));
    EXPECT_EQ(game.Judge(Plain(3, 0, 0, 'b')).verdict, Verdict::Accept) << "the first side is not known";
    game.SetFirstSide(0);
    EXPECT_EQ(game.Judge(Plain(3, 0, 0, 'b')).verdict, Verdict::AskNewGame);
    EXPECT_EQ(game.Judge(Plain(3, 0, 0, 'b')).why, "it is older than the last turn of that game read or written here");
    EXPECT_EQ(game.Judge(Plain(4, 0, 0, 'b')).verdict, Verdict::Accept);
    EXPECT_EQ(game.Judge(Sealed({french, ""}, 4, 0, 0, 'b')).verdict, Verdict::Accept) << "sealed from now on";
    // Only noting the sealed turn, not judging it, turns the game into a sealed one. The plain
    // turn that follows is refused although its position is further on.
    game.NoteRead(Sealed({french, ""}, 4, 0, 0, 'b'));
    EXPECT_EQ(game.Judge(Plain(4, 1, 0, 'c')).verdict, Verdict::Refuse);
}

TEST_F(PbemGameRecordTest, TheRecordReadsBackAsWrittenAndADamagedOneIsRefused)
{
    TempHome home;
    const std::filesystem::path file = home.Path() / PbemGameRecord::FileName;
    PbemGameRecord game;
    std::string error;
    // A missing file is not an error: Load succeeds and leaves the game empty.
    ASSERT_TRUE(game.Load(file, error)) << "no record is no game";
    EXPECT_TRUE(game.IsEmpty());

    const PbemGameRecord kept = FrenchHome();
    ASSERT_TRUE(kept.Save(file, error)) << error;
    ASSERT_TRUE(game.Load(file, error)) << error;
    EXPECT_EQ(game.Text(), kept.Text());
    // The keys survive the reload too: a turn with another allied key is still refused.
    EXPECT_EQ(game.Judge(Sealed({french, forged}, 2, 0, 0, 'c')).verdict, Verdict::Refuse);

    const std::string text = kept.Text();
    // Apart from the first two, each text is the valid record with one line added, so that line
    // alone must make the whole file fail.
    const std::string damaged[] = {
        "",
        "Another program's file\n",
        text + "turn 12345\n",
        text + "sealed 2\n",
        text + "key1 not a record\n",
        text + "read 1 2 0\n",
        text + "spare line\n",
    };
    for (const std::string& wrong : damaged) {
        home.WriteFile(PbemGameRecord::FileName, wrong);
        EXPECT_FALSE(game.Load(file, error)) << wrong;
        EXPECT_EQ(error, file.string() +
                             ": the record of the game kept in this folder is damaged; remove it to begin a new game "
                             "in this folder");
    }
    // The regular file has to go first, since mkfifo fails on a path that exists.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so Load has to look at
    // the file type before it reads, or this test would hang.
    EXPECT_FALSE(game.Load(file, error)) << "a FIFO is not read";
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

} // namespace
