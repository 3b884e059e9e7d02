// The order-of-battle file: every fixture written and read again is the same, the
// item lines with their fields and type letters, the refusals of damaged files with file and line,
// and the files on disk.
#include "Auxiliary.h"
#include "CompoundItem.h"
#include "OobTestSupport.h"
#include "OrderOfBattle.h"
#include "OrderOfBattleFile.h"
#include "TempHome.h"
#include "UnitItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using oobtest::ExpectSameOrderOfBattle;
using oobtest::FixtureText;
using oobtest::Read;
using oobtest::ReadError;
using oobtest::TwoNations;
using oobtest::Written;

// One row of the round-trip test. The two marks switch off the comparisons that a fixture cannot
// meet: its own bytes against the written ones, and the first tree against the second.
struct OobFixture {
    const char* name;
    // The fixture is in the writer's own form: writing it gives its bytes.
    bool writerForm;
    // Every nation has its supply item, so the writer adds no line.
    bool complete;
};

// Takes each fixture through three trees: the first from the fixture, the second from what the
// first writes, the third from what the second writes.
TEST(OrderOfBattleFile, EveryFixtureWrittenAndReadAgainIsTheSame)
{
    for (const OobFixture& f : {OobFixture{"demo.oob", true, true}, OobFixture{"every-type.oob", true, true},
                                OobFixture{"old-format.oob", false, true}, OobFixture{"variants.oob", false, false}}) {
        SCOPED_TRACE(f.name);
        const std::string text = FixtureText(f.name);
        ASSERT_FALSE(text.empty());
        OrderOfBattle first;
        ASSERT_EQ(Read(first, text), "");
        const std::string written = Written(first);
        // old-format.oob cannot match its own bytes: it is a version-1 file, and the writer puts
        // version 2 at the top.
        if (f.writerForm) {
            EXPECT_EQ(written, text);
        }
        OrderOfBattle second;
        ASSERT_EQ(Read(second, written), "");
        // For an incomplete fixture the writer adds supply lines, so the second tree has items
        // that the first lacks.
        if (f.complete) {
            ExpectSameOrderOfBattle(first, second);
        }
        // From here on the writer's own output is the input, so nothing may change any more. This
        // check and the comparison with the third tree therefore hold for the incomplete fixture
        // as well.
        const std::string again = Written(second);
        EXPECT_EQ(again, written);
        OrderOfBattle third;
        ASSERT_EQ(Read(third, again), "");
        ExpectSameOrderOfBattle(second, third);
    }
    // Reading sets this global, and variants.oob, the last in the list, leaves it at a variant. It
    // is put back so that later tests in the same process start with the plain nation names.
    _nationVariant = 0;
}

// Puts each letter into an otherwise equal unit line, so a failure points at the letter alone. The
// getter shows that the letter was understood, the search in the written text that it comes out
// again.
TEST(OrderOfBattleFile, EveryTypeLetterIsWrittenBack)
{
    for (const char letter : std::string("IGFTVUMRSPABECHLKD")) {
        const std::string line = std::string("\tU 100 3 ") + letter + " M 0 1 Unit\n";
        OrderOfBattle oob;
        ASSERT_EQ(Read(oob, TwoNations(line)), "") << letter;
        EXPECT_EQ(static_cast<const UnitItem*>(oob.FindByPath("1.1"))->TypeLetter(), letter);
        // The searched text includes the tab and the line end, so the whole line must match, not
        // just a part of it.
        EXPECT_NE(Written(oob).find(line), std::string::npos) << letter;
    }
}

TEST(OrderOfBattleFile, NegativeQualityMarksAFanaticalUnit)
{
    OrderOfBattle oob;
    // Three cases: a negative number, a negative zero and a plain zero. The sign becomes the
    // fanatical mark and the rest the quality, so -4 is read as quality 4 with the mark set.
    ASSERT_EQ(Read(oob, TwoNations("\tU 500 -4 G M 0 1 Old Guard\n\tU 200 -0 I M 0 1 Zealots\n"
                                   "\tU 200 0 I M 0 1 Calm\n")),
              "");
    const Item* guard = oob.FindByPath("1.1");
    EXPECT_EQ(guard->Quality(), 4);
    EXPECT_TRUE(guard->IsGuard());
    EXPECT_TRUE(guard->IsFanatical());
    // Quality 0 keeps its mark through the sign alone.
    EXPECT_TRUE(oob.FindByPath("1.2")->IsFanatical());
    EXPECT_EQ(oob.FindByPath("1.2")->Quality(), 0);
    EXPECT_FALSE(oob.FindByPath("1.3")->IsFanatical());
    const std::string written = Written(oob);
    EXPECT_NE(written.find("\tU 500 -4 G M 0 1 Old Guard\n"), std::string::npos);
    // Written as a plain integer, the zero would lose its sign, and the unit would no longer be
    // fanatical when the file is read again.
    EXPECT_NE(written.find("\tU 200 -0 I M 0 1 Zealots\n"), std::string::npos);
    EXPECT_NE(written.find("\tU 200 0 I M 0 1 Calm\n"), std::string::npos);
}

TEST(OrderOfBattleFile, LeaderKeepsItsNumber)
{
    OrderOfBattle oob;
    // 17 is used because a lost number would hardly show with the 0 that the other leader lines
    // here carry.
    ASSERT_EQ(Read(oob, TwoNations("\tL 2 3 17 Col. Portrait\n")), "");
    EXPECT_EQ(oob.FindByPath("1.1")->Number(), 17);
    EXPECT_NE(Written(oob).find("\tL 2 3 17 Col. Portrait\n"), std::string::npos);
}

TEST(OrderOfBattleFile, NamesRunToTheEndOfTheLine)
{
    OrderOfBattle oob;
    // The lines end in "\r\n" to show that the carriage return does not become part of a name. One
    // blank after the kind letter separates it from the name; the second blank, and the one at the
    // end, belong to the name.
    ASSERT_EQ(Read(oob,
                   "2\r\nFrench B  Two  Blanks \r\n\tBegin\r\n\tL 2 3 0\r\n\tEnd\r\n"
                   "British S 500 0 Train of the 1st\r\n"),
              "");
    EXPECT_EQ(oob.FindByPath("1")->Name(), " Two  Blanks ");
    // The leader's line stops right after its number, which gives an empty name and not an error.
    EXPECT_EQ(oob.FindByPath("1.1")->Name(), "");
    EXPECT_EQ(oob.FindByPath("2")->Name(), "Train of the 1st");
}

TEST(OrderOfBattleFile, VersionOneCountsInOldUnits)
{
    OrderOfBattle oob;
    ASSERT_EQ(Read(oob, FixtureText("old-format.oob")), "");
    EXPECT_EQ(oob.Version(), 1);
    // The strengths expected here are the converted ones, as the tree holds them after reading,
    // not the numbers in the file.
    const std::vector<std::pair<const char*, int>> strengths = {{"1.2", 500},  {"1.3", 20}, {"1.4", 300}, {"1.5", 4},
                                                                {"1.6", 1000}, {"2", 500},  {"3.1", 750}};
    for (const auto& [path, strength] : strengths) {
        EXPECT_EQ(oob.FindByPath(path)->Strength(), strength) << path;
        EXPECT_TRUE(oob.FindByPath(path)->OldFormat()) << path;
    }
    // The tree still answers version 1, yet the writer puts out version 2, so the converted
    // strengths are not converted again at the next reading.
    EXPECT_EQ(Written(oob).substr(0, 2), "2\n");
}

TEST(OrderOfBattleFile, WriterAddsTheMissingSupplyOfEachSlot)
{
    OrderOfBattle oob;
    // Neither nation has an "S" line, so both supply slots stay empty after reading: the reader
    // does not fill them in, only the writer's text does.
    ASSERT_EQ(Read(oob, "2\nFrench B Brigade\n\tBegin\n\tEnd\nBritish B Line\n\tBegin\n\tEnd\n"), "");
    EXPECT_EQ(oob.Supply(0), nullptr);
    EXPECT_EQ(oob.Supply(1), nullptr);
    const std::string written = Written(oob);
    // The added lines follow the slots, not the order of the items: the British supply is in slot
    // 0 and comes first, though the French brigade opens the file.
    const std::string tail = "British S 500 0 Supply Wagon\nFrench S 500 0 Supply Wagon\n";
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
    OrderOfBattle again;
    ASSERT_EQ(Read(again, written), "");
    // The two brigades are items 1 and 2, so the added supplies are read back as items 3 and 4.
    EXPECT_EQ(again.PathOf(again.Supply(0)), "3");
    EXPECT_EQ(again.PathOf(again.Supply(1)), "4");
    // Now that both supplies exist, a second writing must not add them again.
    EXPECT_EQ(Written(again), written);
}

TEST(OrderOfBattleFile, VariantWordsAreKeptForTheWholeBattle)
{
    OrderOfBattle oob;
    ASSERT_EQ(Read(oob, FixtureText("variants.oob")), "");
    // The word "Portuguese" selects variant 2. It changes the name of the nation only: the code in
    // slot 0 is still NationPrussian, as the check below shows.
    EXPECT_EQ(_nationVariant, 2);
    EXPECT_STREQ(oob.NationName(0), "Portuguese");
    EXPECT_EQ(oob.NationCode(0), NationPrussian);
    EXPECT_NE(Written(oob).find("Portuguese B Portuguese Brigade\n"), std::string::npos);
    // A refused file changes nothing, the variant included.
    EXPECT_NE(Read(oob, "2\nFrench B X\n\tBegin\n\tEnd\nSwedish B Y\n\tBegin\n"), "");
    EXPECT_EQ(_nationVariant, 2);
    // The next battle without variant words names its nations plainly.
    ASSERT_EQ(Read(oob, FixtureText("demo.oob")), "");
    // Without this reset by the reader, the nations of demo.oob would be shown under the variant
    // names of the battle before.
    EXPECT_EQ(_nationVariant, 0);
}

// A damaged text, the line the error must name, and a part of its message. The reason is searched
// for within the message, so it need not be the whole sentence.
struct Refusal {
    std::string text;
    int line;
    const char* reason;
};

std::string Repeated(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST(OrderOfBattleFile, DamagedFilesAreRefusedWithFileAndLine)
{
    const std::string brigade = "French B Brigade\n\tBegin\n";
    const std::string british = "\tEnd\nBritish S 500 0 Supply Wagon\n";
    const std::vector<Refusal> cases = {
        {"", 1, "the file is empty"},
        {"\n\n", 2, "the file is empty"},
        {"3\n" + brigade + british, 1, "version, 1 or 2, not \"3\""},
        {brigade + british, 1, "version, 1 or 2, not \"French\""},
        {"2\nBavarian B Brigade\n", 2, "unknown nation \"Bavarian\""},
        {"2\nBritish B Line\n\tBegin\n\tEnd\nFrench S 500 0 Parc\n", 2, "the first item must be French"},
        {"2\n" + brigade + "\tEnd\n", 4, "needs the French and at least one other nation"},
        {"2\n", 1, "needs the French and at least one other nation"},
        {"2\nFrench B Brigade\n\tL 2 2 0 Col. X\n", 3, "\"Begin\" must follow the Brigade \"Brigade\" of line 2"},
        {"2\n" + brigade + "\tX 2 2 0 Col. X\n" + british, 4, "unknown item kind \"X\" in a Brigade"},
        {"2\nFrench D Division\n\tBegin\n\tC Corps\n", 4, "a Corps cannot stand inside a Division"},
        {"2\n" + brigade + "\tB Inner\n", 4, "a Brigade cannot stand inside a Brigade"},
        {"2\nFrench Q X\n", 2, "unknown item kind \"Q\""},
        {"2\n" + brigade + "\tU 500 4 X M 0 1 Line\n" + british, 4, "unknown unit type \"X\""},
        {"2\n" + brigade + "\tL 2 2\n\tU 500 4 I M 0 1 Line\n" + british, 4,
         "the line ends before the number of a leader"},
        {"2\n" + brigade + "\tL 2 x 0 Col. X\n" + british, 4,
         "the leadership of a leader must be a whole number, not \"x\""},
        // A number is the whole field: no sign "+", no exponent, no other base, nothing after it.
        {"2\n" + brigade + "\tU 500x 4 I M 0 1 Line\n" + british, 4,
         "the strength of a unit must be a whole number, not \"500x\""},
        {"2\n" + brigade + "\tU +500 4 I M 0 1 Line\n" + british, 4,
         "the strength of a unit must be a whole number, not \"+500\""},
        {"2\n" + brigade + "\tU 5e2 4 I M 0 1 Line\n" + british, 4,
         "the strength of a unit must be a whole number, not \"5e2\""},
        {"2\n" + brigade + "\tU 0x1F4 4 I M 0 1 Line\n" + british, 4,
         "the strength of a unit must be a whole number, not \"0x1F4\""},
        {"2\n" + brigade + "\tL 2 3.0 0 Col. X\n" + british, 4,
         "the leadership of a leader must be a whole number, not \"3.0\""},
        {"2\n" + brigade + "\tU 100000 4 I M 0 1 Line\n" + british, 4,
         "the strength of a unit must be 0 to 99999, not 100000"},
        {"2\n" + brigade + "\tU 500 4 I M 0 -1 Line\n" + british, 4, "the icon of a unit must be 0 to 9999, not -1"},
        {"2\n" + brigade + "\tU 500 100 I M 0 1 Line\n" + british, 4, "the quality of a unit must be -99 to 99"},
        {"2\n" + brigade + "\tL 100 2 0 Col. X\n" + british, 4, "the rating of a leader must be 0 to 99"},
        {"2\n" + brigade + "\tS -5 0 Wagons\n" + british, 4, "the amount of a supply item must be 0 to 99999"},
        {"2\n" + brigade + "\tG 24 3 N 0 99999999999 Ship\n" + british, 4, "the icon of a ship must be 0 to 9999"},
        {"2\n" + brigade + "\tU 500 4 I MM 0 1 Line\n" + british, 4,
         "the weapon of a unit must be one printable character, not \"MM\""},
        {"2\n" + brigade + "\tU 500 4 I \xC3\xA9 0 1 Line\n" + british, 4,
         "the weapon of a unit must be one printable character"},
        {"2\n" + brigade + "\tU 500 4 I M 0 1 Li\0ne\n"s + british, 4, "control character (code 0)"},
        {"2\n" + brigade + "\tU 500 4 I M 0 1 Line\n", 4,
         "the file ends before the \"End\" of the Brigade \"Brigade\" of line 2"},
        {"2\nFrench D Division\n\tBegin\n\tB Inner\n\t\tBegin\n\t\tL 2 2 0 Col. X\n", 6,
         "the file ends before the \"End\" of the Brigade \"Inner\" of line 4"},
        {"2\nFrench B Brigade\n", 2, "the file ends before the \"Begin\""},
        {"2\n" + brigade + "\tEnd\nBritish\n", 5, "the file ends after the nation \"British\""},
        {"2\n" + brigade + "\tL 2 2 0 " + Repeated('n', 10240) + "\n" + british, 4,
         "the line is longer than 10239 characters"},
        {"2\n" + brigade + "\tEnd\n" + Repeated('W', 256) + " S 500 0 Train\n", 5,
         "a word is longer than 255 characters"},
        {"1\n" + brigade + "\tU 4000 3 I M 0 1 Line\n" + british, 4,
         "the strength of a unit of a version-1 file must be 0 to 3999, not 4000"},
    };
    for (const Refusal& c : cases) {
        // Each case gets a new tree, so the checks for no items and no slots at the end show that
        // nothing of the refused text was kept.
        OrderOfBattle oob;
        const FileError error = ReadError(oob, c.text);
        EXPECT_EQ(error.file, "test.oob") << error;
        EXPECT_EQ(error.line, c.line) << error;
        // The field stays empty for errors within a file; the line number alone gives the place,
        // and the full text is put together from file, line and reason.
        EXPECT_EQ(error.field, "") << error;
        EXPECT_NE(error.what.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.Text(), "test.oob, line " + std::to_string(c.line) + ": " + error.what);
        EXPECT_EQ(oob.Items().size(), 0u) << error;
        EXPECT_EQ(oob.SlotCount(), 0) << error;
    }
}

// The counterpart of the refusals above: values exactly at a limit must still be read.
TEST(OrderOfBattleFile, LimitsThemselvesAreAccepted)
{
    // "\tL 2 2 0 " and the name make a line of the longest length.
    const std::string name = Repeated('n', 10239 - 9);
    OrderOfBattle oob;
    ASSERT_EQ(Read(oob, TwoNations("\tL 2 2 0 " + name + "\n")), "");
    EXPECT_EQ(oob.FindByPath("1.1")->Name().Length(), 10239 - 9);
    // Version-1 numbers are multiplied on reading, so their limits are lower. Infantry counts 25
    // to the unit: 3999 * 25 = 99975 fits under 99999, while 4000 would give 100000. The type A
    // unit is accepted with 99999 in the same file, so the lower limit does not apply to it.
    ASSERT_EQ(Read(oob, "1\n" + std::string("French B Brigade\n\tBegin\n\tU 3999 3 I M 0 1 Line\n"
                                            "\tU 99999 3 A M 0 1 Guns\n\tEnd\nBritish S 1999 0 W\n")),
              "");
    EXPECT_EQ(oob.FindByPath("1.1")->Strength(), 99975);
    // Supply counts 50 to the unit: 1999 * 50 = 99950, the last step below 100000.
    EXPECT_EQ(oob.FindByPath("2")->Strength(), 99950);
}

TEST(OrderOfBattleFile, RefusedFileLeavesTheOldOrderOfBattle)
{
    OrderOfBattle oob;
    ASSERT_EQ(Read(oob, FixtureText("demo.oob")), "");
    const std::string before = Written(oob);
    // Kept as a pointer to show below that the very same item is still in place, not an equal one
    // built anew.
    const Item* leader = oob.FindByPath("1.1");
    const std::string text = FixtureText("demo.oob");
    // The same file cut before its last "End".
    const std::string cut = text.substr(0, text.rfind("\tEnd\nBritish S"));
    // Nearly all of the file is good and the fault appears only at its end, so a reader that
    // filled the tree as it went along would have changed it by then.
    EXPECT_NE(Read(oob, cut), "");
    EXPECT_EQ(oob.FindByPath("1.1"), leader);
    EXPECT_EQ(Written(oob), before);
}

// Read in place, the old order of battle goes once the file is open: a file that is missing
// leaves it, a damaged one leaves none, and a good one is read whole.
TEST(OrderOfBattleFile, ReadInPlaceKeepsTheOldOneOnlyWhenTheFileCannotBeOpened)
{
    const std::string good = TestHome().WriteFile("OOBs/in-place.oob", FixtureText("demo.oob"));
    const std::string text = FixtureText("demo.oob");
    const std::string damaged =
        TestHome().WriteFile("OOBs/in-place-cut.oob", text.substr(0, text.rfind("\tEnd\nBritish S")));
    OrderOfBattle oob;
    FileError error;
    ASSERT_TRUE(ReadOrderOfBattleInPlace(good, oob, error)) << error;
    const std::string before = Written(oob);
    // The path leads to no file, so opening fails before the old tree is given up.
    EXPECT_FALSE(ReadOrderOfBattleInPlace(TestHome() / "OOBs/no-such.oob", oob, error));
    EXPECT_EQ(Written(oob), before);
    EXPECT_FALSE(ReadOrderOfBattleInPlace(damaged, oob, error));
    // Unlike Read, which keeps the old tree when it refuses a text, reading in place has already
    // dropped it by now. A caller must be ready for an empty order of battle after a failure.
    EXPECT_EQ(oob.SlotCount(), 0);
    EXPECT_EQ(oob.FindByPath("1"), nullptr);
    // The emptied object can be used again: a good file read into it gives the same text as at
    // first.
    ASSERT_TRUE(ReadOrderOfBattleInPlace(good, oob, error)) << error;
    EXPECT_EQ(Written(oob), before);
}

// A stream buffer that takes nothing, as a full disk does.
class FullDisk : public std::streambuf {
protected:
    // The buffer sets up no space of its own, so the first character already comes here. Answering
    // eof makes the stream go bad, and that state is what the writer has to notice.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(OrderOfBattleFile, WriterReportsAFailedStream)
{
    OrderOfBattle oob;
    ASSERT_EQ(Read(oob, FixtureText("demo.oob")), "");
    FullDisk disk;
    std::ostream out(&disk);
    EXPECT_FALSE(oob.Write(out));
}

// Groups thousands with a dot, as some desktops do.
struct GroupingPunctuation : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    // The string holds the group size as a character code, so "\3" means groups of three digits
    // and not the digit 3. With it a plain stream would write 1000 as "1.000".
    std::string do_grouping() const override { return "\3"; }
};

TEST(OrderOfBattleFile, NumbersIgnoreTheStreamsLocale)
{
    OrderOfBattle oob;
    ASSERT_EQ(Read(oob, FixtureText("every-type.oob")), "");
    std::ostringstream out;
    // The locale owns the facet and deletes it with its last copy, so the plain new needs no
    // delete here.
    out.imbue(std::locale(std::locale::classic(), new GroupingPunctuation));
    ASSERT_TRUE(oob.Write(out));
    // Works as an exact comparison because this fixture is in the writer's own form; one separator
    // within a number would break it.
    EXPECT_EQ(out.str(), FixtureText("every-type.oob"));
}

TEST(OrderOfBattleFile, FilesNamedByABattleStayInTheGameFolder)
{
    TestHome().WriteFile("OOBs/demo.oob", FixtureText("demo.oob"));
    OrderOfBattle oob;
    FileError error;
    ASSERT_TRUE(ReadOrderOfBattleFile("demo.oob", oob, error)) << error;
    EXPECT_EQ(oob.Items().size(), 4u);
    OrderOfBattle again;
    // Names are matched without regard to case, and the folder may be given with a backslash, also
    // on systems where neither is natural to the file system.
    EXPECT_TRUE(ReadOrderOfBattleFile("DEMO.OOB", again, error)) << error;
    EXPECT_TRUE(ReadOrderOfBattleFile("OOBs\\demo.oob", again, error)) << error;
    // The ways out of the folder: a step up, an absolute path, a step up hidden behind a
    // subfolder, and a drive letter. The empty name is refused in the same way.
    for (const char* name : {"../demo.oob", "/etc/passwd", "sub/../../demo.oob", "C:\\demo.oob", ""}) {
        OrderOfBattle refused;
        // The record is shared by the calls, so it is cleared to keep values of an earlier name
        // out of the checks.
        error = {};
        EXPECT_FALSE(ReadOrderOfBattleFile(name, refused, error)) << name;
        // A refused name opens no file: the record names the reference, at no line.
        EXPECT_EQ(error.file, "") << error;
        EXPECT_EQ(error.line, 0) << error;
        EXPECT_EQ(error.field, std::string("order of battle \"") + name + "\"") << error;
        EXPECT_EQ(error.Text(), error.field + ": " + error.what);
        EXPECT_EQ(refused.Items().size(), 0u);
    }
    error = {};
    // A well-formed name of a file that does not exist fails differently: the record names the
    // file and leaves the line at 0, and the four items read before stay in oob.
    EXPECT_FALSE(ReadOrderOfBattleFile("missing.oob", oob, error));
    EXPECT_EQ(error.line, 0) << error;
    EXPECT_NE(error.file.find("missing.oob"), std::string::npos) << error;
    EXPECT_EQ(error.Text(), error.file + ": no such order-of-battle file");
    EXPECT_EQ(oob.Items().size(), 4u);
}

TEST(OrderOfBattleFile, ErrorsOfAFileNameItsPath)
{
    const std::string path = TestHome().WriteFile("OOBs/bad.oob", "2\nFrench B X\n\tBegin\n\tU 1 1 Z M 0 1 Y\n");
    OrderOfBattle oob;
    FileError error;
    EXPECT_FALSE(ReadOrderOfBattlePath(path, oob, error));
    // Compares the whole record at once; the file is the path just as it was passed in.
    EXPECT_EQ(error, (FileError{path, 4, "", "unknown unit type \"Z\""}));
    EXPECT_EQ(error.Text(), path + ", line 4: unknown unit type \"Z\"");
}

TEST(OrderOfBattleFile, WritingAFileReplacesItOnlyWhenComplete)
{
    OrderOfBattle oob;
    ASSERT_EQ(Read(oob, FixtureText("demo.oob")), "");
    const std::string path = TestHome() / "written.oob";
    std::string error;
    ASSERT_TRUE(WriteOrderOfBattlePath(path, oob, error)) << error;
    EXPECT_EQ(TempHome::ReadFile(path), FixtureText("demo.oob"));
    // No temporary neighbour may be left after a success; the same is asked after the failure at
    // the end.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The parent folder is missing, so the file cannot be made, and the message has to tell the
    // user which path failed.
    EXPECT_FALSE(WriteOrderOfBattlePath(TestHome() / "no-such-folder/x.oob", oob, error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;

    // A folder where the file should be cannot be replaced: the write fails and leaves it.
    const std::string folder = TestHome() / "folder.oob";
    // The inner folder makes the target non-empty. An empty folder could be removed without an
    // error, so the survival of the inner one shows that the failed write took nothing away.
    std::filesystem::create_directories(folder + "/inside");
    EXPECT_FALSE(WriteOrderOfBattlePath(folder, oob, error));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
}

} // namespace
