// The turn file: written and read back in every variant, its info line, key check, seed,
// digest and header search; a sealed file refuses every changed byte, dropped line and wrong
// key, and a file past the caps is refused while it is read. The work files take a turn whole
// or not at all.
#include "PbemSideKey.h"
#include "PbemTurnFile.h"
#include "PbemWorkFiles.h"
#include "RotorScrambler.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace {

// Side 0 writes with this key and side 1 opens with the next one. Both mix upper and lower case,
// so a copy that differs in case alone, such as "abc" or "blucher 1815", can stand in as a wrong
// key.
const std::string FrenchKey = "Abc";
const std::string AlliedKey = "Blucher 1815";

// Each test builds a turn with Turn, passes it through Written to get the text of a file, and
// reads or damages that text. The two key records are shared by the whole suite, so a record read
// back can be compared with the one that went in.
class PbemTurnFileTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite. MakeRecord gives an optional,
    // and dereferencing it relies on both keys being accepted.
    static void SetUpTestSuite()
    {
        frenchRecord = *PbemSideKey::MakeRecord(FrenchKey);
        alliedRecord = *PbemSideKey::MakeRecord(AlliedKey);
    }

    // The turn is handed over by side 0 to side 1, so the French key writes it and the allied
    // record decides whether the state is sealed. An empty allied record stands for a side without
    // a key; a plain turn has no records at all.
    static PbemTurn Turn(PbemHeader header, bool alliedHasKey)
    {
        PbemTurn turn;
        turn.header = header;
        if (header != PbemHeader::Plain)
            turn.keyRecords = {frenchRecord, alliedHasKey ? alliedRecord : ""};
        turn.info = PbemInfo::AfterHandOver(0, 2);
        // The empty line and the bytes above 127 are there on purpose: the first must survive
        // splitting and joining, and the second show whether bytes are summed as signed.
        turn.stateLines = {"14", "The Ridge at Kelvane", "", "0 3 1 -5 \xE9t\xE9"};
        turn.logLines = {"s 14 The Ridge|", "m 0 12 7 3|"};
        return turn;
    }

    // A failed write is reported here and gives an empty text, so the caller's own read fails
    // after it. The French key is passed for plain turns too, where there is no record to check it
    // against.
    static std::string Written(const PbemTurn& turn)
    {
        std::string error;
        const auto text = PbemTurnFile::Write(turn, FrenchKey, error);
        EXPECT_TRUE(text) << error;
        return text.value_or("");
    }

    static inline std::string frenchRecord;
    static inline std::string alliedRecord;
};

TEST_F(PbemTurnFileTest, EveryVariantReadsBackAsWritten)
{
    // The second case is the telling one: a sealed header with no allied key leaves the state
    // readable straight after Read, because there is no receiver's key to seal it to.
    const struct {
        PbemHeader header;
        bool alliedHasKey;
        bool stateSealed;
    } cases[] = {
        {PbemHeader::Plain, false, false},
        {PbemHeader::Sealed, false, false},
        {PbemHeader::Sealed, true, true},
        {PbemHeader::SealedNoSave, true, true},
    };
    for (const auto& c : cases) {
        const PbemTurn turn = Turn(c.header, c.alliedHasKey);
        std::string error;
        auto read = PbemTurnFile::Read(Written(turn), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->header, c.header);
        EXPECT_EQ(read->keyRecords, turn.keyRecords);
        EXPECT_EQ(read->info, turn.info);
        EXPECT_EQ(read->stateSealed, c.stateSealed);
        // Lines that differ from the original must go together with the sealed flag. A state
        // reported as open but still scrambled fails here, and so does one reported as sealed but
        // readable.
        EXPECT_EQ(read->stateSealed, read->stateLines != turn.stateLines);
        EXPECT_EQ(read->logLines, turn.logLines);
        // OpenState must also succeed on a state that is not sealed and leave its lines alone, so
        // a caller need not ask first.
        ASSERT_TRUE(PbemTurnFile::OpenState(*read, AlliedKey, error)) << error;
        EXPECT_EQ(read->stateLines, turn.stateLines);
    }
}

TEST_F(PbemTurnFileTest, APlainFileReadsAsTextAndASealedOneKeepsOnlyTheMarkersPlain)
{
    EXPECT_EQ(Written(Turn(PbemHeader::Plain, false)),
              "----- PEM Header -----\n1 1 2 -1\n14\nThe Ridge at Kelvane\n\n0 3 1 -5 \xE9t\xE9\n"
              "----- PEM Middle -----\ns 14 The Ridge|\nm 0 12 7 3|\n----- PEM Trailer -----\n");

    // The 13 lines are the header, two key records, the info line, four state lines, the middle
    // marker, two log lines, the trailer and one line after it that the plain file lacks. The
    // allied record takes its line even when empty, which keeps the info line at index 3.
    const std::vector<std::string> lines = PbemTurnFile::SplitLines(Written(Turn(PbemHeader::SealedNoSave, false)));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "----- PEMY Header -----");
    EXPECT_EQ(lines[8], "----- PEM Middle -----");
    EXPECT_EQ(lines[11], "----- PEM Trailer -----");
    EXPECT_NE(lines[1], frenchRecord);
    EXPECT_NE(lines[3], "1 1 2 -1");
    EXPECT_NE(lines[9], "s 14 The Ridge|");
    // Scrambling a log line changes its characters but not its length.
    EXPECT_EQ(lines[10].size(), std::string("m 0 12 7 3|").size());
}

TEST_F(PbemTurnFileTest, TheInfoLineNamesTheReceiverAndTheBids)
{
    // DuringTurn keeps the side that is writing and puts 0 first. AfterHandOver puts 1 first and
    // names the other side, so side 1 handing over gives 1 0.
    EXPECT_EQ(PbemInfo::DuringTurn(1, 3, -1), (PbemInfo{0, 1, 3, -1}));
    EXPECT_EQ(PbemInfo::AfterHandOver(1, 2), (PbemInfo{1, 0, 2, -1}));
    // The first number decides how the second is read: with 0 the named side is the writer, with 1
    // the writer is the opposite side. Both lines below therefore give side 1.
    EXPECT_EQ((PbemInfo{0, 1, 3, -1}).WriterSide(), 1);
    EXPECT_EQ((PbemInfo{1, 0, 2, -1}).WriterSide(), 1);

    // The first two numbers must be 0 or 1, the third passes at 4 and fails at 5, and the fourth
    // fails below -1. Fields are parted by exactly one space, and a trailing space is refused as
    // well.
    const struct {
        const char* line;
        std::optional<PbemInfo> info;
    } cases[] = {
        {"0 1 3 -1", PbemInfo{0, 1, 3, -1}},
        {"1 0 4 0", PbemInfo{1, 0, 4, 0}},
        {"0 1 3", std::nullopt},
        {"0 2 -1 -1", std::nullopt},
        {"2 0 -1 -1", std::nullopt},
        {"0 1 5 -1", std::nullopt},
        {"0 1 -1 -2", std::nullopt},
        {"0  1 -1 -1", std::nullopt},
        {"x 1 -1 -1", std::nullopt},
        {"0 1 -1 -1 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        // The rest of the file is complete, so a refusal can come from the info line alone.
        const auto read = PbemTurnFile::Read(
            std::string("----- PEM Header -----\n") + c.line + "\n----- PEM Middle -----\n----- PEM Trailer -----\n",
            error);
        EXPECT_EQ(read.has_value(), c.info.has_value()) << c.line;
        if (read) {
            EXPECT_EQ(read->info, *c.info) << c.line;
        } else {
            EXPECT_EQ(error, "The info line of the turn file is missing or damaged") << c.line;
        }
    }
}

TEST_F(PbemTurnFileTest, TheKeyCheckTakesOnlyTheExactKey)
{
    const PbemTurn sealed = Turn(PbemHeader::Sealed, false);
    const struct {
        // A reference may hold the temporary plain turn of the last case, since brace
        // initialisation of an aggregate extends its life to that of the array.
        const PbemTurn& turn;
        int side;
        const char* key;
        bool accepted;
    } cases[] = {
        {sealed, 0, "Abc", true},
        {sealed, 0, "abc", false},
        {sealed, 0, "", false},
        {sealed, 0, "Abc ", false},
        {sealed, 1, "", true},
        {sealed, 1, "anything", true},
        {Turn(PbemHeader::Plain, false), 0, "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PbemTurnFile::CheckSideKey(c.turn, c.side, c.key), c.accepted) << c.side << " " << c.key;

    std::string error;
    EXPECT_FALSE(PbemTurnFile::Write(sealed, "abc", error));
    EXPECT_EQ(error, "The key does not match the key of your side");
    auto read = PbemTurnFile::Read(Written(Turn(PbemHeader::Sealed, true)), error);
    ASSERT_TRUE(read);
    // A failed opening leaves the turn marked as sealed, so its lines cannot be taken for a
    // readable state.
    EXPECT_FALSE(PbemTurnFile::OpenState(*read, "blucher 1815", error));
    EXPECT_EQ(error, "The battle state does not open with this key");
    EXPECT_TRUE(read->stateSealed);
}

TEST_F(PbemTurnFileTest, TheSeedSumsTheStoredStateLinesAsSignedBytes)
{
    std::string error;
    const auto plain = PbemTurnFile::Read(Written(Turn(PbemHeader::Plain, false)), error);
    ASSERT_TRUE(plain);
    // "14", "The Ridge at Kelvane", "" and "0 3 1 -5 \xE9t\xE9": 101 + 1799 + 0 + 444.
    EXPECT_EQ(plain->seed, 2344);

    const std::vector<std::string> lines = PbemTurnFile::SplitLines(Written(Turn(PbemHeader::Sealed, false)));
    int stored = 0;
    // Indexes 4 to 7 are the four state lines, after the header, two records and the info line.
    // The sum is taken over the text as it stands in the file, before unscrambling, so the same
    // battle has another seed in a sealed file than in a plain one.
    for (std::size_t i = 4; i < 8; ++i)
        stored += SignedByteSum(lines[i].c_str());
    const auto sealed = PbemTurnFile::Read(PbemTurnFile::JoinLines(lines), error);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->seed, stored);
    EXPECT_NE(sealed->seed, plain->seed);
}

TEST_F(PbemTurnFileTest, TheHeaderIsSearchedPastAnyLinesBeforeIt)
{
    const std::string file = Written(Turn(PbemHeader::Sealed, true));
    // A null error marks a text that must read. "PEM Headers" in the first case is a near miss
    // that must not be taken for the marker. The missing parts are reported in file order: header,
    // info line, middle, trailer. A carriage return is accepted at the end of a line but not
    // inside one, and 10240 characters is one over the limit.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"From: marshal@example.org\n----- PEM Headers -----\n\n" + file, nullptr},
        {"junk\r\n" + file, nullptr},
        {"no header here\n1 1 2 -1\n", "The turn file has no header line"},
        {"", "The turn file has no header line"},
        {"----- PEM Header -----\n", "The info line of the turn file is missing or damaged"},
        {"----- PEM Header -----\n0 0 -1 -1\n14\n", "The turn file has no middle line"},
        {"----- PEM Header -----\n0 0 -1 -1\n----- PEM Middle -----\nm|\n", "The turn file has no trailer line"},
        {"----- PEM Header -----\n0 0 -1 -1\n----- PEM Middle -----\n----- PEM Middle -----\n----- PEM Trailer -----\n",
         "The turn file has a marker or a carriage return out of place"},
        {"----- PEM Header -----\n0 0 -1 -1\na\rb\n----- PEM Middle -----\n----- PEM Trailer -----\n",
         "The turn file has a marker or a carriage return out of place"},
        {"----- PEM Header -----\n0 0 -1 -1\n" + std::string(10240, 'x') + "\n",
         "A line of the turn file is longer than 10239 characters"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto read = PbemTurnFile::Read(c.text, error);
        EXPECT_EQ(read.has_value(), c.error == nullptr) << c.text.substr(0, 40);
        if (c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST_F(PbemTurnFileTest, ASealedFileRefusesEveryChangedByteAndDroppedLine)
{
    const std::string file = Written(Turn(PbemHeader::Sealed, true));
    std::string error;
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::string changed = file;
        // The replacement differs from the byte it replaces even when that byte is already an 'a'.
        // Line ends are replaced too, which joins two lines. Read gets no key, so the damage must
        // show without one.
        changed[i] = changed[i] == 'a' ? 'b' : 'a';
        EXPECT_FALSE(PbemTurnFile::Read(changed, error)) << "byte " << i;
        EXPECT_FALSE(error.empty());
    }
    const std::vector<std::string> lines = PbemTurnFile::SplitLines(file);
    // The loop includes the line after the trailer, so a sealed file cut short there is refused as
    // well.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> dropped = lines;
        dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_FALSE(PbemTurnFile::Read(PbemTurnFile::JoinLines(dropped), error)) << "line " << i;
    }
    // Changed line ends are the one difference that must pass, since mail programs may rewrite
    // them.
    std::string crlf;
    for (const std::string& line : lines)
        crlf += line + "\r\n";
    EXPECT_TRUE(PbemTurnFile::Read(crlf, error)) << error;
}

TEST_F(PbemTurnFileTest, ALineTheFileCannotCarryIsRefusedOnWriting)
{
    // A line break would split the line in two on reading, a marker would end its section early,
    // and 10240 characters would be refused by Read.
    for (const std::string& line :
         {std::string("a\nb"), std::string("----- PEM Middle -----"), std::string(10240, 'x')}) {
        PbemTurn turn = Turn(PbemHeader::Plain, false);
        turn.logLines.push_back(line);
        std::string error;
        EXPECT_FALSE(PbemTurnFile::Write(turn, "", error));
        EXPECT_EQ(error, "A line of the turn is too long or looks like a marker of the turn file");
    }
}

TEST_F(PbemTurnFileTest, AReceivedTurnReachesTheWorkFilesOnlyWhenCommitted)
{
    TempHome home;
    std::filesystem::create_directories(home.Path() / "Saves");
    const PbemWorkFiles work(home.Path() / "Saves");
    std::string error;
    // Before the first commit there is no log, which is reported as an error and not as an empty
    // list.
    EXPECT_FALSE(work.LogLines(error));
    EXPECT_EQ(error, "Error opening log file: " + work.LogPath().string());

    const PbemTurn first = Turn(PbemHeader::Plain, false);
    ASSERT_TRUE(work.Commit(first, error)) << error;
    EXPECT_EQ(TempHome::ReadFile(work.StatePath().string()), "14\nThe Ridge at Kelvane\n\n0 3 1 -5 \xE9t\xE9\n");
    EXPECT_EQ(work.LogLines(error), first.logLines);

    auto sealed = PbemTurnFile::Read(Written(Turn(PbemHeader::Sealed, true)), error);
    ASSERT_TRUE(sealed);
    // The log is made different from the first turn's, so a refused commit that had still written
    // it would show in LogLines.
    sealed->logLines = {"s 15|"};
    EXPECT_FALSE(work.Commit(*sealed, error));
    EXPECT_EQ(error, "The battle state of the turn is still sealed");
    const PbemWorkFiles missing(home.Path() / "Gone");
    EXPECT_FALSE(missing.Commit(first, error));
    EXPECT_EQ(work.LogLines(error), first.logLines);
    // The folder holds just the state and the log: neither the good commit nor the refused one
    // left a temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() / "Saves"), {}), 2);

    // The log cannot take its place (a folder holds its name): the state, renamed first, goes
    // back, and nothing of the turn is left beside the work files.
    const std::string stateBefore = TempHome::ReadFile(work.StatePath().string());
    // The state must differ from the first turn's, or one that was renamed and not put back would
    // go unnoticed.
    PbemTurn second = first;
    second.stateLines = {"14", "Another battle"};
    std::filesystem::remove(work.LogPath());
    // The inner folder keeps the log's name from being freed: a file cannot be renamed over a
    // folder, and a plain remove fails on one that is not empty.
    std::filesystem::create_directories(work.LogPath() / "inside");
    EXPECT_FALSE(work.Commit(second, error));
    EXPECT_EQ(error,
              "Error writing the work files in " + (home.Path() / "Saves").string() + "; the earlier ones are kept");
    EXPECT_EQ(TempHome::ReadFile(work.StatePath().string()), stateBefore);
    EXPECT_TRUE(std::filesystem::is_directory(work.LogPath() / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() / "Saves"), {}), 2);
}

TEST_F(PbemTurnFileTest, AFileBeyondTheCapsIsRefusedWhileItIsRead)
{
    const std::string header = "----- PEM Header -----\n0 0 -1 -1\n";
    // Each text breaks one cap and keeps within the other. 20 MiB of line ends is below 64 MiB but
    // far above 2097152 lines; the long lines number only a few thousand.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        // 20 MiB of line ends: refused at the two-millionth line, before the header is found.
        {"line ends before the header", std::string(20u << 20, '\n') + header},
        {"line ends in the state", header + std::string(20u << 20, '\n')},
        // Long lines, each within the limit, past 64 MiB.
        {"more bytes than a turn file holds", header +
                                                  [] {
                                                      std::string lines;
                                                      const std::string line = std::string(8191, 'x') + "\n";
                                                      // With 8192 bytes a line, 8192 lines make exactly 64
                                                      // MiB, so the test for "less or equal" adds one more
                                                      // line and takes the text past the cap.
                                                      while (lines.size() <= PbemTurnFile::MaxFileBytes)
                                                          lines += line;
                                                      return lines;
                                                  }()},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PbemTurnFile::Read(c.text, error)) << c.name;
        // None of the texts has a middle marker, so a reader that went on to the end would give a
        // different error.
        EXPECT_EQ(error, "The turn file is larger than 64 MiB or longer than 2097152 lines") << c.name;
    }
}

TEST_F(PbemTurnFileTest, TheDigestNamesTheTurnWhateverItsLineEndsAndEmailLines)
{
    const std::string file = Written(Turn(PbemHeader::Sealed, true));
    // The mail line and the blank one stand before the header, so they are skipped and must not
    // enter the digest.
    std::string crlf = "Subject: turn 3\r\n\r\n";
    for (const std::string& line : PbemTurnFile::SplitLines(file))
        crlf += line + "\r\n";
    std::string error;
    const auto read = PbemTurnFile::Read(file, error);
    const auto travelled = PbemTurnFile::Read(crlf, error);
    ASSERT_TRUE(read && travelled) << error;
    EXPECT_EQ(read->digest.size(), 64u);
    EXPECT_EQ(travelled->digest, read->digest);
    // The writer's digest is the reader's; another turn has another.
    std::string written;
    PbemTurn turn = Turn(PbemHeader::Plain, false);
    ASSERT_TRUE(PbemTurnFile::Write(turn, "", error, &written));
    // The plain turn is written a second time here, with another key argument, and still gives the
    // same digest.
    EXPECT_EQ(PbemTurnFile::Read(Written(turn), error)->digest, written);
    EXPECT_NE(written, read->digest);
}
} // namespace
