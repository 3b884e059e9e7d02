// Tests of the computer opponent's tuning values and of reading "Data/main.ai".
#include "AITuning.h"

#include "Auxiliary.h"
#include "LogTail.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Checks that tuning values start from fixed defaults, that numbers given in file order replace
// them, and that one bad number discards the whole input. The text tests go through the Read
// helper, which feeds a string to AITuning::Read over fresh defaults and hands back both the
// values and the error. The TuningFile tests put a file below a temporary home folder and then
// build an AITuning without arguments, which finds and reads the file itself. Defaults is the
// shared constant that both kinds compare against.
const AITuning Defaults{AITuning::DefaultsOnly{}};

// The values read from text over the defaults; error unset when it was taken.
AITuning Read(const std::string& text, FileError& error)
{
    AITuning tuning{AITuning::DefaultsOnly{}};
    std::istringstream in(text);
    const bool taken = tuning.Read(in, "main.ai", error);
    // Ties the two results together for each text: a true return must come with an unset error, a
    // false one with a set error.
    EXPECT_EQ(taken, !error.IsSet()) << text;
    return tuning;
}

TEST(AITuning, StartsFromTheBuiltInDefaults)
{
    // Listed by field index, which is not the order of the file: the 10 at index 3 is the seventh
    // number of a file, and the 2 at index 4 is the fourth.
    const int expected[AITuning::FieldCount] = {2,  4,  20, 10, 2, 300, 5,  80, 5,  50, 40, 50,
                                                10, 10, 6,  4,  7, 4,   12, 12, 12, 12, 40, 60};
    for (int field = 0; field < AITuning::FieldCount; ++field)
        EXPECT_EQ(Defaults[field], expected[field]) << "field " << field;
    // 20 and 60 each occur once in the table, so these two lines pin the named indexes to fields 2
    // and 23.
    EXPECT_EQ(Defaults[AITuning::MaxDistance], 20);
    EXPECT_EQ(Defaults[AITuning::ChateauStackPercent], 60);
}

TEST(AITuning, EachNumberOfTheFileSetsItsFieldAndAShortFileLeavesTheRest)
{
    FileError error;
    const AITuning three = Read("7 8 9", error);
    EXPECT_FALSE(error.IsSet()) << error;
    EXPECT_EQ(three[0], 7);
    EXPECT_EQ(three[1], 8);
    EXPECT_EQ(three[2], 9);
    for (int field = 3; field < AITuning::FieldCount; ++field)
        EXPECT_EQ(three[field], Defaults[field]) << "field " << field;

    // The file position of a value and the field it sets.
    const struct {
        int position, field;
    } cases[] = {{4, 4}, {5, 5}, {6, 6}, {7, 3}, {8, 7}, {19, 20}, {20, 21}, {21, 18}, {22, 19}, {24, 23}};
    for (const auto& c : cases) {
        // The text repeats the defaults up to the tested position and ends in 33. For position 7
        // it is "2 4 20 2 300 5 33", which must set field 3. No default is 33, so a value that
        // lands in the wrong field shows up.
        std::string text;
        for (int position = 1; position < c.position; ++position)
            text += std::to_string(Defaults[AITuning::FileOrder[static_cast<std::size_t>(position - 1)]]) + " ";
        const AITuning tuning = Read(text + "33", error);
        ASSERT_FALSE(error.IsSet()) << text << ": " << error;
        for (int field = 0; field < AITuning::FieldCount; ++field)
            EXPECT_EQ(tuning[field], field == c.field ? 33 : Defaults[field])
                << "position " << c.position << ", field " << field;
    }
}

TEST(AITuning, TakesAnyWhiteSpaceAndLineEnds)
{
    FileError error;
    // Gives all 24 values, with signs, tabs, blank lines and both kinds of line end between them.
    // The -4 is accepted because field 1 has no bounds.
    const AITuning tuning =
        Read("  +3 -4\r\n\t15\n\n2 300 5 10\r\n80 5 50 40 50 10 10 6 4 7 4 12 12 12 12 40 60\n\n", error);
    EXPECT_FALSE(error.IsSet()) << error;
    EXPECT_EQ(tuning[0], 3);
    EXPECT_EQ(tuning[1], -4);
    EXPECT_EQ(tuning[2], 15);
    EXPECT_EQ(tuning[23], 60);
    // An empty text is merely the shortest short file: it is accepted and field 2 keeps its 20.
    EXPECT_EQ(Read("", error)[2], 20);
    EXPECT_FALSE(error.IsSet()) << error;
}

TEST(AITuning, RefusesAFileItCannotUseWithItsLineAndKeepsEveryValue)
{
    // Messages count values from 1 in file order but name the field by its index, so value 8 is
    // field 7. Blank lines count towards the line number, and a control character is shown as a
    // question mark.
    const struct {
        std::string text;
        int line;
        std::string error;
    } cases[] = {
        {"1 2 x", 1, "main.ai, line 1: value 3, \"x\", is not a whole number in the range of int"},
        {"1 2\n3x", 2, "main.ai, line 2: value 3, \"3x\", is not a whole number in the range of int"},
        {"1 2 +-3", 1, "main.ai, line 1: value 3, \"+-3\", is not a whole number in the range of int"},
        {"99999999999", 1, "main.ai, line 1: value 1, \"99999999999\", is not a whole number in the range of int"},
        {"1 2 0", 1, "main.ai, line 1: value 3 (tuning field 2) is 0; it must lie in 1..127"},
        {"1 2\n\n128", 3, "main.ai, line 3: value 3 (tuning field 2) is 128; it must lie in 1..127"},
        {"1 2 20 0 0 -1", 1, "main.ai, line 1: value 6 (tuning field 6) is -1; it must lie in 0..127"},
        {"1 2 20 0 0 5 10 101", 1, "main.ai, line 1: value 8 (tuning field 7) is 101; it must lie in 0..100"},
        {"2 4 20 2 300 5 10 80 5 50 40 50 10 10 6 4 7 1001", 1,
         "main.ai, line 1: value 18 (tuning field 17) is 1001; it must lie in 0..1000"},
        {"2 4 20 2 300 5 10 80 5 50 40 50 10 10 6 4 7 4 12 12 12 12 40 60\n1", 2,
         "main.ai, line 2: the file holds more than 24 values"},
        {"1 2 3\x01", 1, "main.ai, line 1: value 3, \"3?\", is not a whole number in the range of int"},
    };
    for (const auto& c : cases) {
        FileError error;
        const AITuning tuning = Read(c.text, error);
        EXPECT_EQ(error.Text(), c.error) << c.text;
        EXPECT_EQ(error.file, "main.ai") << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.field, "") << c.text;
        // Rows such as "1 2 0" start with acceptable numbers, so this also shows that values read
        // before the bad one are not kept.
        EXPECT_EQ(tuning.fields, Defaults.fields) << c.text;
    }
    // Fields nothing reads take any int.
    FileError error;
    EXPECT_EQ(Read("-2147483648 2147483647", error)[0], -2147483648);
    EXPECT_FALSE(error.IsSet()) << error;
}

TEST(AITuning, TheBundledFileGivesEveryValueWithinItsBounds)
{
    const std::string text = TempHome::ReadFile(SourcePath("data/Data/main.ai"));
    std::istringstream words(text);
    int given = 0;
    for (std::string word; words >> word;)
        ++given;
    // A short file is no error, so only this count reveals a number missing from the bundled file.
    EXPECT_EQ(given, AITuning::FieldCount);
    FileError error;
    Read(text, error);
    EXPECT_FALSE(error.IsSet()) << error;
}

class TuningFile : public testing::Test {
protected:
    // Must run before a test builds its AITuning, because the constructor looks for the file below
    // this folder. Each test has its own fixture object and so its own home.
    void SetUp() override { _GameHomeDirectory = home.Path().string(); }
    TempHome home;
};

TEST_F(TuningFile, IsFoundBelowTheHomeFolderWhateverTheCaseOfItsName)
{
    home.WriteFile("data/MAIN.AI", "1 2 30\n");
    const AITuning tuning;
    EXPECT_FALSE(tuning.LoadError().IsSet()) << tuning.LoadError();
    EXPECT_EQ(tuning[2], 30);
    EXPECT_EQ(tuning[3], 10);
}

TEST_F(TuningFile, MissingLeavesTheDefaultsSilently)
{
    // Created ahead of the tuning, since the constructor is what would write to the log.
    const LogTail errors(LogFile::Error);
    const AITuning tuning;
    EXPECT_FALSE(tuning.LoadError().IsSet()) << tuning.LoadError();
    EXPECT_EQ(tuning.fields, Defaults.fields);
    EXPECT_EQ(errors.Text(), "");
}

TEST_F(TuningFile, ThatIsRefusedLeavesEveryDefaultAndSaysWhyInTheErrorLog)
{
    // The bad number is the sixth value and stands on the second line; the five before it are
    // dropped too. The returned path is kept because the error must name the file in full.
    const std::string path = home.WriteFile("Data/main.ai", "5 6 7\n8 9 500\n");
    const LogTail errors(LogFile::Error);
    const AITuning tuning;
    EXPECT_EQ(tuning.fields, Defaults.fields);
    EXPECT_EQ(tuning.LoadError(), (FileError{path, 2, "", "value 6 (tuning field 6) is 500; it must lie in 0..127"}));
    EXPECT_EQ(tuning.LoadError().Text(), path + ", line 2: value 6 (tuning field 6) is 500; it must lie in 0..127");
    EXPECT_NE(errors.Text().find("The computer opponent's tuning keeps its defaults: " + tuning.LoadError().Text()),
              std::string::npos)
        << errors.Text();
}

TEST_F(TuningFile, ThatIsAFolderIsRefusedByName)
{
    std::filesystem::create_directories(home.Path() / "Data" / "main.ai");
    const AITuning tuning;
    EXPECT_EQ(tuning.fields, Defaults.fields);
    EXPECT_NE(tuning.LoadError().file.find("main.ai"), std::string::npos) << tuning.LoadError();
    EXPECT_EQ(tuning.LoadError().line, 0) << tuning.LoadError();
    EXPECT_NE(tuning.LoadError().what.find("folder"), std::string::npos) << tuning.LoadError();
}

} // namespace
