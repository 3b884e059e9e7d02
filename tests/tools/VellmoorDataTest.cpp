// Tests of the data tool "vellmoor-data": map conversion, the checks of maps, orders of
// battle, parameter data and battles with their errors, rewriting battles, the bundled
// battle, and the command line.
#include "VellmoorData.h"
#include "VellmoorDataCommand.h"

#include "Control.h"
#include "Sides.h"

#include "SourceTree.h"
#include "TempHome.h"
#include "ToolCommandLine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the data tool inside the test process through RunDataTool and compares its exit code, its
// two output streams and the files it leaves behind. Run names the test's own home folder and
// empties both streams first, so an assertion sees the last command alone. The battle tests start
// from the small map, order of battle, parameter data and weapon names that SetUp lays down, and
// make broken or older battles by replacing text in SmallBattle. That text equals the writer's own
// output, so rewrites compare byte for byte and the expected line numbers can be counted in the
// literals.
std::string Fixture(const std::string& relative) { return SourcePath("tests/data/" + relative); }

// GoogleTest makes a new fixture object for each test, so the home folder and both streams start
// empty and the folder is deleted when the test ends.
class VellmoorDataTest : public testing::Test {
protected:
    // Runs the tool with --home set to the test's home folder.
    int Run(std::vector<std::string> arguments)
    {
        // arguments is taken by value, so putting the option in front leaves the caller's list as
        // it was.
        arguments.insert(arguments.begin(), {"--home", home.Path().string()});
        out.str("");
        err.str("");
        return RunDataTool(arguments, out, err);
    }

    // Answers the full path of the copy. A fixture that cannot be read gives an empty file here,
    // not an error, so the failure shows up later in the command that reads the copy.
    std::string CopyFixture(const std::string& relative, const std::string& target)
    {
        return home.WriteFile(target, TempHome::ReadFile(Fixture(relative)));
    }

    TempHome home;
    std::ostringstream out;
    std::ostringstream err;
};

// A map 3 hexes wide and 2 high. Each grid row needs exactly three characters, the trailing blank
// of "wf " included. Elevations go on from 9 with letters, so a is 10 and z is 35, and in the Road
// layer '!' is hexside set 1, one above the blank. Several tests quote these figures in their
// expected summaries, so a change here has to be carried over to them.
constexpr char kSmallPlainMap[] =
    "2\n"
    "3 2 0 10 0 878\n"
    "Terrain\n"
    "wf \n"
    "xve\n"
    "Elevation\n"
    "012\n"
    "9az\n"
    "Layer Road\n"
    "!  \n"
    "   \n"
    "End\n";

// The scrambled fixture with its checksum one off.
std::string DamagedChecksum()
{
    std::string map = TempHome::ReadFile(Fixture("maps/demo-v3.map"));
    // The pattern takes in the newline so that it matches at the end of a line, but the
    // replacement covers just the four characters before it and keeps the line count. Should the
    // fixture lose this number, the map comes back undamaged and the test that expects a refusal
    // fails.
    const auto at = map.find(" 987\n");
    return at == std::string::npos ? map : map.replace(at, 4, " 988");
}

// ---- maps ----

TEST_F(VellmoorDataTest, DecodingTheScrambledFixtureGivesThePlainOneAndEncodingGivesItBack)
{
    const std::string plain = home / "plain.map";
    const std::string scrambled = home / "scrambled.map";

    ASSERT_EQ(Run({"map-decode", Fixture("maps/demo-v3.map"), plain}), DataToolSuccess) << err.str();
    EXPECT_EQ(TempHome::ReadFile(plain), TempHome::ReadFile(Fixture("maps/demo.map")));

    // The input is the file just decoded, not a fixture, so the two commands have to undo each
    // other exactly.
    ASSERT_EQ(Run({"map-encode", plain, scrambled}), DataToolSuccess) << err.str();
    EXPECT_EQ(TempHome::ReadFile(scrambled), TempHome::ReadFile(Fixture("maps/demo-v3.map")));
    // Run cleared the stream before encoding, so the decoder's summary is no longer in it.
    EXPECT_EQ(out.str(), scrambled +
                             ": map version 3 (scrambled), 6 x 4 hexes, elevation levels 0 to 2, "
                             "hexside layers Road, Stream, Fort, 2 labels (from " +
                             plain + ", version 2)\n");
}

TEST_F(VellmoorDataTest, EveryElevationAndHexsideCharacterSurvivesAnEncodeAndDecode)
{
    // One hex per level 0..39 and per hexside set 0..63, on a map two rows high.
    std::string terrain, levels[2], sides[2];
    // Level 9 is '9'; from 10 on, 87 + x gives 'a' (97) for 10, 'z' (122) for 35 and '~' (126) for
    // 39, so the levels run on past the letters. The second row stays at level 0.
    for (int x = 0; x < 40; ++x) {
        terrain += ' ';
        levels[0] += static_cast<char>(x < 10 ? '0' + x : 87 + x);
        levels[1] += '0';
    }
    // A row of 40 hexes cannot hold all 64 sets, so the second row carries on: columns 0 to 23 get
    // the sets 40 to 63, and columns 24 to 39 wrap round to 0 to 15. The characters run from the
    // blank (set 0) to '_' (set 63).
    for (int x = 0; x < 40; ++x) {
        sides[0] += static_cast<char>(' ' + x);
        sides[1] += static_cast<char>(' ' + (x + 40) % 64);
    }
    const std::string map = "2\n40 2 0 10 0 3106\nTerrain\n" + terrain + "\n" + terrain + "\nElevation\n" + levels[0] +
                            "\n" + levels[1] + "\nLayer Path\n" + sides[0] + "\n" + sides[1] + "\nEnd\n";
    const std::string plain = home.WriteFile("every.map", map);

    ASSERT_EQ(Run({"map-encode", plain, home / "every-v3.map"}), DataToolSuccess) << err.str();
    ASSERT_EQ(Run({"map-decode", home / "every-v3.map", home / "every-v2.map"}), DataToolSuccess) << err.str();
    EXPECT_EQ(TempHome::ReadFile(home / "every-v2.map"), map);
}

TEST_F(VellmoorDataTest, ConvertingInPlaceReplacesTheFile)
{
    const std::string path = home.WriteFile("Maps/small.map", kSmallPlainMap);
    ASSERT_EQ(Run({"map-encode", path, path}), DataToolSuccess) << err.str();
    // The first line of a map is its version, and the scrambled form is version 3.
    EXPECT_EQ(TempHome::ReadFile(path).substr(0, 2), "3\n");
    ASSERT_EQ(Run({"map-decode", path, path}), DataToolSuccess) << err.str();
    EXPECT_EQ(TempHome::ReadFile(path), kSmallPlainMap);
    // A conversion in place may leave no file with the .tmp suffix beside the map.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(VellmoorDataTest, AMapThatIncludesASubMapIsWrittenOutWhole)
{
    home.WriteFile("Maps/whole.map", kSmallPlainMap);
    // The rectangle 0 0 2 2 takes columns 0 and 1 of both rows, so the levels are 0, 1, 9 and 10.
    // The z (35) stands in column 2 and is left out, which is why the summary says 0 to 10 where
    // the whole map has 0 to 35.
    const std::string part = home.WriteFile("Maps/part.map", "2\nInclude\nwhole.map\n0 0 2 2\n1 1 0 0 0 Ford\nEnd\n");

    ASSERT_EQ(Run({"check", part}), DataToolSuccess) << err.str();
    EXPECT_EQ(out.str(), part +
                             ": map version 2 (plain), 2 x 2 hexes, elevation levels 0 to 10, hexside layers Road, "
                             "1 label, its hexes from the sub-map \"whole.map\"\n");

    ASSERT_EQ(Run({"map-encode", part, home / "flat.map"}), DataToolSuccess) << err.str();
    EXPECT_NE(out.str().find("with the hexes of its sub-map \"whole.map\" written out whole"), std::string::npos);
    ASSERT_EQ(Run({"check", home / "flat.map"}), DataToolSuccess) << err.str();
    // The encoded map no longer mentions a sub-map: it carries the hexes itself and can be read
    // without whole.map.
    EXPECT_EQ(out.str(), home / "flat.map" +
                             ": map version 3 (scrambled), 2 x 2 hexes, elevation levels 0 to 10, "
                             "hexside layers Road, 1 label\n");
}

TEST_F(VellmoorDataTest, ABadMapIsRefusedWithItsFileAndLineAndTheOutputIsLeftAlone)
{
    struct Case {
        const char* name;
        std::string contents;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"short grid line", "2\n3 2 0 10 0 0\nTerrain\nwf\nxve\n", ", line 4: "},
        {"unknown terrain letter", "2\n3 2 0 10 0 0\nTerrain\nwf \nxqe\n", ", line 5: "},
        {"size out of range", "2\n0 2 0 10 0 0\n", ", line 2: "},
        {"truncated", "2\n3 2 0 10 0 0\nTerrain\nwf \nxve\nElevation\n012\n", ", line 8: "},
        {"damaged checksum", DamagedChecksum(), ", line 2: "},
        {"sub-map names itself", "2\nInclude\nself.map\n0 0 1 1\nEnd\n", ", line 3: "},
        {"sub-map leaves the game folder", "2\nInclude\n../outside.map\n0 0 1 1\nEnd\n", ", line 3: "},
    };
    // Text that is no map at all shows whether a failed conversion has touched the output, since
    // neither an emptied nor a half-written file would match it.
    const std::string output = home.WriteFile("Maps/out.map", "an earlier file\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is called self.map for the sake of the case whose Include names self.map; under
        // another name that map would not include itself.
        const std::string path = home.WriteFile("Maps/self.map", c.contents);
        EXPECT_EQ(Run({"check", path}), DataToolFileError);
        EXPECT_EQ(out.str(), "");
        // rfind with position 0 finds a match at the very start or nowhere, so this asks whether
        // the message begins with the path and line and leaves the wording of the reason free. The
        // other tests use the same idiom.
        EXPECT_EQ(err.str().rfind("vellmoor-data: " + path + c.line, 0), 0u) << err.str();
        EXPECT_EQ(Run({"map-encode", path, output}), DataToolFileError);
        EXPECT_EQ(TempHome::ReadFile(output), "an earlier file\n");
    }
}

TEST_F(VellmoorDataTest, AFailedWriteIsReportedAndCreatesNothing)
{
    const std::string path = home.WriteFile("small.map", kSmallPlainMap);
    // The path is put together with the / operator because WriteFile would create the folder, and
    // the tool is expected not to.
    const std::string target = home / "no-such-folder/small.map";
    EXPECT_EQ(Run({"map-encode", path, target}), DataToolFileError);
    EXPECT_NE(err.str().find(target), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(home / "no-such-folder"));
}

TEST_F(VellmoorDataTest, AMissingFileIsNamed)
{
    EXPECT_EQ(Run({"check", home / "none.map"}), DataToolFileError);
    EXPECT_EQ(err.str(), "vellmoor-data: " + home / "none.map" + ": no such map file\n");
    EXPECT_EQ(Run({"check", home / "none.oob"}), DataToolFileError);
    EXPECT_NE(err.str().find(home / "none.oob"), std::string::npos) << err.str();
}

// ---- orders of battle ----

constexpr char kSmallOrderOfBattle[] =
    "2\n"
    "French B 1re Brigade\n"
    "\tBegin\n"
    "\tL 2 3 0 Col. Premier\n"
    "\tU 600 4 I M 0 1 1er Ligne\n"
    "\tU 8 4 A C 0 10 Batterie\n"
    "\tEnd\n"
    "British G 40 3 C 0 7 Frigate\n"
    "British S 500 0 Supply Wagon\n";

TEST_F(VellmoorDataTest, CheckingAnOrderOfBattleSummarisesEachNation)
{
    const std::string path = home.WriteFile("OOBs/small.oob", kSmallOrderOfBattle);
    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    // Nations are listed by slot and not in the order of the file: French comes first in the text,
    // yet British is slot 0. The formation is the brigade, with its leader and two units; the
    // frigate and the wagon stand outside any formation and count as ship and supply item.
    EXPECT_EQ(out.str(), path +
                             ": order of battle version 2, 2 nations\n"
                             "  slot 0 British: 0 formations, 0 leaders, 0 units, 1 supply item, 1 ship\n"
                             "  slot 1 French: 1 formation, 1 leader, 2 units, 0 supply items, 0 ships\n");
}

TEST_F(VellmoorDataTest, EveryOrderOfBattleFixtureChecks)
{
    for (const char* name : {"demo.oob", "every-type.oob", "old-format.oob", "variants.oob"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run({"check", Fixture(std::string("oobs/") + name)}), DataToolSuccess) << err.str();
        EXPECT_NE(out.str().find("order of battle version "), std::string::npos);
    }
}

TEST_F(VellmoorDataTest, ABadOrderOfBattleIsRefusedWithItsFileAndLine)
{
    struct Case {
        const char* name;
        const char* contents;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"unknown type letter", "2\nFrench B Brigade\n\tBegin\n\tU 600 4 Q M 0 1 Line\n\tEnd\n", ", line 4"},
        {"no Begin", "2\nFrench B Brigade\n\tU 600 4 I M 0 1 Line\n", ", line 3"},
        {"ends before its End", "2\nFrench B Brigade\n\tBegin\n\tU 600 4 I M 0 1 Line\n", ", line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home.WriteFile("OOBs/bad.oob", c.contents);
        EXPECT_EQ(Run({"check", path}), DataToolFileError);
        EXPECT_EQ(err.str().rfind("vellmoor-data: " + path + c.line, 0), 0u) << err.str();
    }
}

// ---- battles ----

// A battle on kSmallPlainMap and kSmallOrderOfBattle as the writer writes it, for a
// version of 13 or 14 (version 13 has no second flag word in its unit lines).
std::string SmallBattle(int version)
{
    // The added text brings its own leading blank, so a unit line of version 13 has no double
    // blank where the word is absent.
    const std::string second = version >= 14 ? " 0" : "";
    return std::to_string(version) +
           "\n"
           "Small Battle\n"
           "1805 4 10 9 0 0 0 1 8\n"
           "1 1 1 1\n"
           "1 1 1 1\n"
           "-20 -5 5 20\n"
           "small.map\n"
           "small.oob\n"
           "small.par\n"
           "0 0 0 0 0 0 0\n"
           "60 60\n"
           "0 0 0 0 0 0 0 0\n"
           "1 1 1 1\n"
           "1 1.2 2 2 600 0 0 0" +
           second +
           " 1 1\n"
           "1 1.1 2 2 2 0 0 262144" +
           second +
           " 1 1\n"
           "1 2 2 2 40 0 0 0" +
           second +
           " 2 0\n"
           "7 2 1 10 -1\n"
           "0\n"
           "1 0\n"
           "1 Plan A\n"
           "1.1 1805 4 10 9 0 2 1 3\n";
}

// The computer opponent's sections of a battle without orders, both sides manual, as the
// engine writes them after the battle part; the Control section is the last three lines.
std::string EmptySections()
{
    // Taken from the engine rather than spelled out, so the text follows the writer. The qualified
    // call to Forces::WriteBattle writes the battle part alone; the full output of the same object
    // begins with that part, so cutting off its length leaves the sections.
    const Control engine;
    std::ostringstream whole;
    std::ostringstream lower;
    engine.WriteBattle(whole);
    engine.Forces::WriteBattle(lower);
    return whole.str().substr(lower.str().size());
}
// One line for each side, then the number of queued orders. On a side's line stand the control
// mode (0 is manual), the fog of war switch and the number of leader paths on the lines that
// follow.
constexpr char kEmptyControlSection[] = "0 0 0\n0 0 0\n0\n";

// Counts newlines, so for a text that ends in one the result is also the number of its last line,
// and what is appended starts at the result plus one.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Changes the first match alone. Without a match the text comes back as it was, so when
// SmallBattle changes, the patterns used on it have to change too.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class VellmoorDataBattleTest : public VellmoorDataTest {
protected:
    // Besides GoogleTest, the table of broken battles calls this before each case to put back
    // files the case before it replaced or deleted. It overwrites these four files and leaves
    // others in the home folder alone.
    void SetUp() override
    {
        home.WriteFile("Maps/small.map", kSmallPlainMap);
        home.WriteFile("OOBs/small.oob", kSmallOrderOfBattle);
        CopyFixture("params/minimal.par", "Data/small.par");
        // M and C are the weapon letters used in the small order of battle. The blank before C and
        // the comment line have to be passed over, which leaves two names.
        home.WriteFile("Data/weapon.dat", "M Musket\n C Cannon\n# a comment\n");
    }
};

TEST_F(VellmoorDataBattleTest, CheckingABattleSummarisesItAndEveryFileItNames)
{
    const std::string path = home.WriteFile("Scenarios/small.scn", SmallBattle(14));
    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    // The numbers come from the small files. The battalion and the leader share hex (1, 1) and the
    // frigate is on (2, 0), so three records stand in two hexes. The line "1805 4 10 9 0 0 0 1 8"
    // gives the date, the hour and turn 1 of 8. Files the battle names are summarised one level
    // further in, and the tuning file is mentioned even when it is missing.
    EXPECT_EQ(out.str(),
              path +
                  ": battle version 14, \"Small Battle\", 09:00 04/10/1805, Movement Phase of the French, "
                  "turn 1 of 8\n"
                  "  on the map: 3 unit and leader records in 2 hexes, 1 objective hex, 0 supply sources\n"
                  "  schedules: 0 reinforcements, 0 releases, 0 withdrawals, 1 computer-opponent script\n"
                  "  Maps/small.map: map version 2 (plain), 3 x 2 hexes, elevation levels 0 to 35, hexside layers "
                  "Road, 0 labels\n"
                  "  OOBs/small.oob: order of battle version 2, 2 nations\n"
                  "    slot 0 British: 0 formations, 0 leaders, 0 units, 1 supply item, 1 ship\n"
                  "    slot 1 French: 1 formation, 1 leader, 2 units, 0 supply items, 0 ships\n"
                  "  Data/small.par: parameter data for 2 nation slots, 0 melee columns, 0 weather entries\n"
                  "  Data/weapon.dat: 2 weapon letters named\n"
                  "  Data/main.ai: missing, so every computer-opponent tuning value keeps its default\n");
}

TEST_F(VellmoorDataBattleTest, CheckingABattleChecksTheTuningTheGameLoadsWithIt)
{
    const std::string path = home.WriteFile("Scenarios/small.scn", SmallBattle(14));
    // The file is written as Main.AI although the summary of a missing one says main.ai, so the
    // lookup must ignore case and then show the name found on the disk. The one difference is the
    // third value, 25 where the default is 20.
    home.WriteFile("Data/Main.AI", "2 4 25\n2 300 5 10 80 5 50 40 50 10 10 6 4 7 4 12 12 12 12 40 60\n");
    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    EXPECT_NE(out.str().find("\n  Data/Main.AI: computer-opponent tuning, 24 of 24 values given, 1 differs from the "
                             "defaults\n"),
              std::string::npos)
        << out.str();

    home.WriteFile("Data/Main.AI", "2 4 25\n2 300 5 10 101\n");
    EXPECT_EQ(Run({"check", path}), DataToolFileError);
    EXPECT_EQ(err.str(), "vellmoor-data: " + path +
                             ": the computer-opponent tuning cannot be loaded: Data/Main.AI, line 2: value 8 (tuning "
                             "field 7) is 101; it must lie in 0..100\n");
}

TEST_F(VellmoorDataTest, ATuningFileChecksOnItsOwn)
{
    // A short file is accepted and the values not given keep their defaults, so an empty one
    // differs in nothing. The third row spells out all the defaults on one line, which shows that
    // line breaks do not matter; the fourth shows that the line is still tracked for errors.
    const struct {
        const char* text;
        int exit;
        std::string message; // the summary after the path, or the error after it
    } cases[] = {
        {"", DataToolSuccess, ": computer-opponent tuning, 0 of 24 values given, 0 differ from the defaults"},
        {"9 9 9", DataToolSuccess, ": computer-opponent tuning, 3 of 24 values given, 3 differ from the defaults"},
        {"2 4 20 2 300 5 10 80 5 50 40 50 10 10 6 4 7 4 12 12 12 12 40 60", DataToolSuccess,
         ": computer-opponent tuning, 24 of 24 values given, 0 differ from the defaults"},
        {"2 4\n20 two", DataToolFileError, ", line 2: value 4, \"two\", is not a whole number in the range of int"},
        {"2 4 200", DataToolFileError, ", line 1: value 3 (tuning field 2) is 200; it must lie in 1..127"},
    };
    for (const auto& c : cases) {
        const std::string path = home.WriteFile("Data/main.ai", c.text);
        EXPECT_EQ(Run({"check", path}), c.exit) << c.text;
        if (c.exit == DataToolSuccess)
            EXPECT_EQ(out.str(), path + c.message + "\n") << c.text;
        else
            EXPECT_EQ(err.str(), "vellmoor-data: " + path + c.message + "\n") << c.text;
    }
}

TEST_F(VellmoorDataBattleTest, CheckingNotesWhatTheGameWouldPassOverInSilence)
{
    std::filesystem::remove(home / "Data/weapon.dat");
    // The name gives way to an empty line, not to nothing, so the lines after it keep their
    // places. The sections are needed because a .btl file is read as a saved battle, and the extra
    // line then follows as text nobody reads.
    const std::string battle = Replaced(SmallBattle(14), "small.par\n", "\n") + EmptySections();
    const std::string path = home.WriteFile("Saves/small.btl", battle + "left over\n");
    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    // The letters without a name come out in alphabetical order and once each, although both the
    // battery and the frigate use C. The unread text begins on the line after the battle and its
    // sections.
    for (const std::string& line : {std::string("\n  no parameter data file: every parameter keeps its default\n"),
                                    std::string("\n  Data/weapon.dat: missing, so every weapon name is empty\n"),
                                    std::string("\n  note: weapon letters of the order of battle without a name: CM\n"),
                                    "\n  note: the text from line " + std::to_string(LineCount(battle) + 1) +
                                        " on (after the computer-opponent sections) is not read\n"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
}

TEST_F(VellmoorDataBattleTest, CheckingASavedBattleChecksTheComputerOpponentsSections)
{
    // Everything up to the Control section, which each check below supplies in its own form. The
    // text is thus the same throughout, and errors can be counted from its end.
    const std::string lower = SmallBattle(14) + Replaced(EmptySections(), kEmptyControlSection, "");
    // Side 0 has mode 2 with fog of war switched on, side 1 has mode 1 without it, and no order is
    // queued.
    const std::string path = home.WriteFile("Saves/small.btl", lower + "2 1 0\n1 0 0\n0\n");
    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    EXPECT_NE(out.str().find("\n  computer opponent: French Automatic with fog of war, " + std::string(SideName(1)) +
                             " Command Control; 0 orders, 0 orders queued for planning\n"),
              std::string::npos)
        << out.str();

    const struct {
        const char* section;
        int line; // of the section
        const char* why;
    } cases[] = {
        {"3 0 0\n0 0 0\n0\n", 1,
         "the control mode of side 0 is 3; it must be 0 (Manual), 1 (Command Control) or 2 (Automatic)"},
        {"1 0 1\n    9.9\n0 0 0\n0\n", 2, "the path \"9.9\" of command-control leader 1 of side 0 names no item"},
        {"0 0 0\n0 0 0\n1\n1 3 20 1 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n", 4,
         "queued order 1 of 1: the objective (20, 1) is off the 3 x 2 map"},
        {"0 0 0\n", 2, "the file ends before the control line of side 1"},
    };
    for (const auto& c : cases) {
        home.WriteFile("Saves/small.btl", lower + c.section);
        EXPECT_EQ(Run({"check", path}), DataToolFileError) << c.section;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "vellmoor-data: " + path + ", line " + std::to_string(LineCount(lower) + c.line) + ": " +
                                 c.why + "\n");
    }
}

TEST_F(VellmoorDataBattleTest, TheFirstErrorOfABattleOrOfAFileItNamesIsReportedWithFileAndLine)
{
    struct Case {
        const char* name;
        std::string battle;
        const char* file;
        std::string contents;
        std::string error; // the start of the message after "vellmoor-data: "
    };
    const std::string battle = home / "Scenarios/small.scn";
    const std::vector<Case> cases = {
        {"unknown record kind", Replaced(SmallBattle(14), "7 2 1 10 -1", "18 2 1 10 -1"), "", "",
         battle + ", line 17: "},
        {"record hex off the map", Replaced(SmallBattle(14), "600 0 0 0 0 1 1", "600 0 0 0 0 5 1"), "", "",
         battle + ", line 14: "},
        {"ends before its scripts", SmallBattle(14).substr(0, SmallBattle(14).find("0\n1 0\n")), "", "",
         battle + ", line "},
        {"map path leaves the game folder", Replaced(SmallBattle(14), "small.map\n", "../small.map\n"), "", "",
         battle + ", line 7: "},
        {"missing map", SmallBattle(14), "Maps/small.map", "", battle + ": the battle's files cannot be loaded: "},
        {"bad map", SmallBattle(14), "Maps/small.map", "2\n3 2 0 10 0 0\nTerrain\nwf\n",
         battle + ": the battle's files cannot be loaded: " + home / "Maps/small.map" + ", line 4: "},
        {"bad order of battle", SmallBattle(14), "OOBs/small.oob", "2\nFrench B Brigade\n\tU 1 1 I M 0 1 Line\n",
         battle + ": the battle's files cannot be loaded: "},
        {"bad parameter data", SmallBattle(14), "Data/small.par", "Vellmoor Parameter Data 1\nNo Such Section\n",
         battle + ": the battle's parameter data cannot be loaded: Data/small.par, line 2"},
        {"missing parameter data", SmallBattle(14), "Data/small.par", "",
         battle + ": the battle's parameter data cannot be loaded: " + home / "Data/small.par" +
             ": no such parameter data file"},
        {"weapon without a name", SmallBattle(14), "Data/weapon.dat", "M Musket\nC\n",
         battle + ": the weapon names cannot be loaded: Data/weapon.dat, line 2: weapon 'C' has no name"},
        {"weapon named twice", SmallBattle(14), "Data/weapon.dat", "M Musket\n\n  M Rifle\n",
         battle + ": the weapon names cannot be loaded: Data/weapon.dat, line 3: weapon 'M' is named twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a map broken or removed by one case would still be so in the next, and the
        // first error would no longer be the one under test.
        SetUp();
        home.WriteFile("Scenarios/small.scn", c.battle);
        // Empty contents stand for a missing file, not for an empty one, so the file that SetUp
        // has just written is deleted.
        if (*c.file && c.contents.empty())
            std::filesystem::remove(home / c.file);
        else if (*c.file)
            home.WriteFile(c.file, c.contents);
        EXPECT_EQ(Run({"check", battle}), DataToolFileError);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str().rfind("vellmoor-data: " + c.error, 0), 0u) << err.str();
    }
}

TEST_F(VellmoorDataBattleTest, RewritingUpgradesABattleToTheCurrentVersion)
{
    const std::string old = home.WriteFile("Scenarios/old.scn", SmallBattle(13));
    const std::string upgraded = home / "Scenarios/new.scn";
    ASSERT_EQ(Run({"rewrite", old, upgraded}), DataToolSuccess) << err.str();
    EXPECT_EQ(out.str(), upgraded + ": battle version 14 (from " + old + ", version 13)\n");
    // The upgrade changes the version number and adds the second flag word, 0, to the three unit
    // lines; the rest must match to the byte.
    EXPECT_EQ(TempHome::ReadFile(upgraded), SmallBattle(14));
    EXPECT_EQ(TempHome::ReadFile(old), SmallBattle(13));

    // Without an OUT the file is replaced by its own upgrade. This has to come after the check
    // above that a rewrite to another path leaves the source alone.
    ASSERT_EQ(Run({"rewrite", old}), DataToolSuccess) << err.str();
    EXPECT_EQ(TempHome::ReadFile(old), SmallBattle(14));
    EXPECT_FALSE(std::filesystem::exists(old + ".tmp"));
}

TEST_F(VellmoorDataBattleTest, AScenariosClosingLinesAreCheckedAsTheDesignersAndRewrittenAsTheyStand)
{
    // The first line is taken as the designer and the other two as the description. The backslash
    // inside the second line does not count as a line break, and a rewrite has to keep it.
    const std::string closing = "A. Designer\nFirst line\\second\nthird\n";
    const std::string old = home.WriteFile("Scenarios/old.scn", SmallBattle(13) + closing);
    ASSERT_EQ(Run({"check", old}), DataToolSuccess) << err.str();
    EXPECT_NE(out.str().find("\n  closing lines: designer \"A. Designer\", 2 lines of description\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("is not read"), std::string::npos) << out.str();
    const std::string upgraded = home / "Scenarios/new.scn";
    ASSERT_EQ(Run({"rewrite", old, upgraded}), DataToolSuccess) << err.str();
    EXPECT_EQ(TempHome::ReadFile(upgraded), SmallBattle(14) + closing);
    // In a saved battle the same lines are sections the game cannot read.
    const std::string saved = home.WriteFile("Saves/small.btl", SmallBattle(14) + closing);
    // The extension decides how text after the scripts is read: .scn takes it as closing lines,
    // .btl as the computer opponent's sections. Both commands refuse the saved battle, and the
    // rewrite leaves it as it is.
    EXPECT_EQ(Run({"check", saved}), DataToolFileError);
    EXPECT_EQ(Run({"rewrite", saved}), DataToolFileError);
    EXPECT_EQ(TempHome::ReadFile(saved), SmallBattle(14) + closing);
}

TEST_F(VellmoorDataBattleTest, ABattleThatCannotBeRewrittenWhollyIsLeftAsItIs)
{
    struct Case {
        const char* name;
        std::string battle;
        std::string error;
    };
    const std::string path = home / "Saves/small.btl";
    const std::vector<Case> cases = {
        {"sections after the scripts", SmallBattle(13) + "0\n0\n0 -1 -1\n",
         path + ", line 22: the file goes on after the computer-opponent scripts"},
        {"refused battle", Replaced(SmallBattle(13), "7 2 1 10 -1", "18 2 1 10 -1"), path + ", line 17: "},
    };
    const std::string target = home.WriteFile("Saves/target.btl", "an earlier battle\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.WriteFile("Saves/small.btl", c.battle);
        EXPECT_EQ(Run({"rewrite", path}), DataToolFileError);
        EXPECT_EQ(err.str().rfind("vellmoor-data: " + c.error, 0), 0u) << err.str();
        EXPECT_EQ(TempHome::ReadFile(path), c.battle);
        // With an OUT the refusal has to come before the existing target is touched, just as the
        // source stays whole without one.
        EXPECT_EQ(Run({"rewrite", path, target}), DataToolFileError);
        EXPECT_EQ(TempHome::ReadFile(target), "an earlier battle\n");
    }
}

// SmallBattle(14) with records that a load drops or takes for another item: a unit path past
// a leaf, unit and exited-unit paths naming no item, and a script entry naming none.
std::string BattleWithDroppedRecords()
{
    std::string battle = Replaced(SmallBattle(14), "1 2 2 2 40 0 0 0 0 2 0\n",
                                  "1 2.4 2 2 40 0 0 0 0 2 0\n1 9.9 2 2 40 0 0 0 0 1 1\n12 7.1 1 1 50 0 0 0 0\n");
    return Replaced(battle, "1 Plan A\n1.1 1805 4 10 9 0 2 1 3\n",
                    "2 Plan A\n1.1 1805 4 10 9 0 2 1 3\n9 1805 4 10 9 0 2 1 3\n");
}

TEST_F(VellmoorDataBattleTest, RecordsThatALoadDropsAreListedAndKeepTheFileFromARewriteInPlace)
{
    const std::string path = home.WriteFile("Saves/dropped.btl", BattleWithDroppedRecords());
    // The check, the refusal and the rewrite to a copy must all give this same list, so it is
    // built once. Its order is that of the lines in the file.
    const std::string list =
        "\n    " + path +
        ", line 16: unit record: the path \"2.4\" goes on past the leaf \"2\"; it is taken for "
        "that leaf"
        "\n    " +
        path +
        ", line 17: unit record: the path \"9.9\" names no item of the order of battle; it is "
        "dropped"
        "\n    " +
        path +
        ", line 18: exited unit record: the path \"7.1\" names no item of the order of battle; it is "
        "dropped"
        "\n    " +
        path +
        ", line 24: an entry of script 1: the path \"9\" names no item of the order of battle; it "
        "is dropped";
    // Dropped records do not make a battle invalid: the check succeeds and lists them in a note.
    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    EXPECT_NE(out.str().find("\n  note: a load drops or changes 4 records:" + list + "\n"), std::string::npos)
        << out.str();

    // In place, the file stays as it is unless the drop is asked for.
    EXPECT_EQ(Run({"rewrite", path}), DataToolFileError);
    EXPECT_EQ(err.str(), "vellmoor-data: " + path +
                             ": a load drops or changes 4 records, so the battle is not rewritten in place (give "
                             "--drop to rewrite it all the same):" +
                             list + "\n");
    EXPECT_EQ(TempHome::ReadFile(path), BattleWithDroppedRecords());

    const std::string copy = home / "Saves/copy.btl";
    // A copy needs no --drop, since the original keeps the records; the loss is just reported.
    ASSERT_EQ(Run({"rewrite", path, copy}), DataToolSuccess) << err.str();
    EXPECT_NE(out.str().find("\n  the load dropped or changed 4 records:" + list + "\n"), std::string::npos)
        << out.str();
    ASSERT_EQ(Run({"rewrite", "--drop", path}), DataToolSuccess) << err.str();
    const std::string rewritten = TempHome::ReadFile(path);
    EXPECT_EQ(rewritten, TempHome::ReadFile(copy));
    // The path 2.4 is written back as 2, the leaf it was taken for. The other two records are
    // gone, so the record of kind 7 follows the frigate's line at once.
    EXPECT_NE(rewritten.find("\n1 2 2 2 40 0 0 0 0 2 0\n7 2 1 10 -1\n0\n"), std::string::npos) << rewritten;
    // The entry count has gone back to 1 along with the dropped entry; a count left at 2 would
    // make the next load look for an entry that is not there.
    EXPECT_NE(rewritten.find("\n1 Plan A\n1.1 1805 4 10 9 0 2 1 3\n"), std::string::npos) << rewritten;

    // What was dropped is gone: the rewritten battle checks without a note.
    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    EXPECT_EQ(out.str().find("note: a load drops"), std::string::npos) << out.str();
    // The option belongs to rewrite, so giving it to check is a usage error even though the file
    // itself is fine by now.
    EXPECT_EQ(Run({"check", "--drop", path}), DataToolUsageError);
}

TEST_F(VellmoorDataBattleTest, AByteOrderMarkAtTheStartOfEachFileKindIsSkipped)
{
    const std::string path = home.WriteFile("Scenarios/small.scn", SmallBattle(14));
    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    // The summary without marks is the yardstick: with a UTF-8 mark in front of all five files, it
    // must come out the same to the byte.
    const std::string plain = out.str();
    for (const char* name :
         {"Scenarios/small.scn", "Maps/small.map", "OOBs/small.oob", "Data/small.par", "Data/weapon.dat"})
        home.WriteFile(name, "\xEF\xBB\xBF" + TempHome::ReadFile(home / name));

    ASSERT_EQ(Run({"check", path}), DataToolSuccess) << err.str();
    EXPECT_EQ(out.str(), plain);
    for (const char* name : {"Maps/small.map", "OOBs/small.oob", "Data/small.par"}) {
        EXPECT_EQ(Run({"check", home / name}), DataToolSuccess) << name << ": " << err.str();
    }
    const std::string rewritten = home / "Scenarios/rewritten.scn";
    ASSERT_EQ(Run({"rewrite", path, rewritten}), DataToolSuccess) << err.str();
    // SmallBattle has no mark, so the writer must not carry the mark over from the file it read.
    EXPECT_EQ(TempHome::ReadFile(rewritten), SmallBattle(14));
}

TEST_F(VellmoorDataBattleTest, AFifoOrAFolderNamedAsAFileIsRefusedAtOnce)
{
    std::filesystem::remove(home / "Maps/small.map");
    // Opening a FIFO for reading waits until something opens it for writing, which never happens
    // here. The tool therefore has to look at the kind of file before it opens it, or this test
    // would hang. The regular file of that name was removed first because mkfifo fails on an
    // existing path.
    ASSERT_EQ(mkfifo((home / "Maps/small.map").c_str(), 0600), 0);
    std::filesystem::create_directories(home / "Scenarios/folder.scn");
    const std::string path = home.WriteFile("Scenarios/small.scn", SmallBattle(14));
    const std::string fifoRefused = ": is not a regular file (a FIFO, a device or a socket), so it is not read as a ";
    struct Case {
        std::string file;
        std::string error;
    };
    // The FIFO is met twice, as the file to check and as the map a battle names, where the same
    // message follows the battle's own error text.
    const std::vector<Case> cases = {
        {home / "Maps/small.map", home / "Maps/small.map" + fifoRefused + "map file"},
        {path, path + ": the battle's files cannot be loaded: " + home / "Maps/small.map" + fifoRefused + "map file"},
        {home / "Scenarios/folder.scn", home / "Scenarios/folder.scn" + ": is a folder, not a battle file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run({"check", c.file}), DataToolFileError) << c.file;
        EXPECT_EQ(err.str(), "vellmoor-data: " + c.error + "\n");
    }
}

TEST_F(VellmoorDataBattleTest, ControlCharactersOfATitleArePrintedAsQuestionMarksAndANulIsRefused)
{
    // The escape and bell characters turn into one question mark each, while the printable "[2J"
    // between them stays. The blank after \x07 also ends the hex escape in the literal; a B
    // directly behind it would be read as a further hex digit.
    const std::string escaped = home.WriteFile(
        "Scenarios/escaped.scn", Replaced(SmallBattle(14), "Small Battle\n", "Small\x1b[2J\x07 Battle\n"));
    ASSERT_EQ(Run({"check", escaped}), DataToolSuccess) << err.str();
    EXPECT_EQ(out.str().rfind(escaped + ": battle version 14, \"Small?[2J? Battle\", 09:00", 0), 0u) << out.str();

    // The lengths are given because a string made from a plain literal would stop at the first
    // NUL. The cases put it in the middle of the title, before a CR LF line end, and alone on the
    // line.
    for (const std::string& title :
         {std::string("Small\0Battle\n", 13), std::string("Small Battle\0\r\n", 15), std::string("\0\n", 2)}) {
        const std::string nul = home.WriteFile("Scenarios/nul.scn", Replaced(SmallBattle(14), "Small Battle\n", title));
        EXPECT_EQ(Run({"check", nul}), DataToolFileError) << testing::PrintToString(title);
        EXPECT_EQ(err.str(), "vellmoor-data: " + nul + ", line 2: the title holds a NUL byte\n");
    }
}

TEST_F(VellmoorDataBattleTest, AParameterDataFileChecksOnItsOwn)
{
    EXPECT_EQ(Run({"check", home / "Data/small.par"}), DataToolSuccess) << err.str();
    // Checked alone, the file shows 1 nation slot, whereas the summary of a battle that uses it
    // shows 2, so the two expected texts cannot be exchanged.
    EXPECT_EQ(out.str(), home / "Data/small.par" +
                             ": parameter data for 1 nation slot, 0 melee columns, 0 weather "
                             "entries\n");
    EXPECT_EQ(Run({"check", Fixture("params/full.par")}), DataToolSuccess) << err.str();
    EXPECT_NE(out.str().find("3 melee columns, 2 weather entries"), std::string::npos) << out.str();

    // The version in the heading is 7, where the accepted one is 1, so the file is refused on its
    // first line.
    const std::string bad = home.WriteFile("Data/bad.par", "Vellmoor Parameter Data 7\n");
    EXPECT_EQ(Run({"check", bad}), DataToolFileError);
    EXPECT_EQ(err.str().rfind("vellmoor-data: " + bad + ", line 1", 0), 0u) << err.str();
}

TEST_F(VellmoorDataTest, TheBundledBattleChecksAndRewritesToAStableForm)
{
    const std::string data = SourcePath("data");
    const std::string scenario = data + "/Scenarios/main.scn";
    // Run would name the test's home folder, so the tool is called directly with the source tree's
    // data folder. These calls do not empty the streams, and output piles up in out until the test
    // clears it.
    ASSERT_EQ(RunDataTool({"--home", data, "check", scenario}, out, err), DataToolSuccess) << err.str();
    // The summary begins with the path as it was given. Cutting that off lets it be compared with
    // the summary of the rewritten file, which lies elsewhere.
    const std::string summary = out.str().substr(scenario.size());
    EXPECT_EQ(summary.rfind(": battle version 14, ", 0), 0u) << summary;
    EXPECT_NE(summary.find("\n  closing lines: designer \"Kelvane Design Team\", 5 lines of description"),
              std::string::npos)
        << summary;

    const std::string once = home / "once.scn";
    const std::string twice = home / "twice.scn";
    ASSERT_EQ(RunDataTool({"--home", data, "rewrite", scenario, once}, out, err), DataToolSuccess) << err.str();
    ASSERT_EQ(RunDataTool({"--home", data, "rewrite", once, twice}, out, err), DataToolSuccess) << err.str();
    EXPECT_EQ(TempHome::ReadFile(twice), TempHome::ReadFile(once));
    // The bundled scenario is itself in the writer's form, so an edit by hand that the writer
    // would lay out differently fails here.
    EXPECT_EQ(TempHome::ReadFile(once), TempHome::ReadFile(scenario));
    // The summaries of the first check and the two rewrites are still in the stream; without
    // clearing it, the cut below would start in old text.
    out.str("");
    ASSERT_EQ(RunDataTool({"--home", data, "check", once}, out, err), DataToolSuccess) << err.str();
    EXPECT_EQ(out.str().substr(once.size()), summary);
}

// ---- the command line ----

TEST_F(VellmoorDataTest, AWrongCommandLineGivesAUsageError)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The named files need not exist, since these errors come before any file is looked up. Where
    // two things are wrong, the order shows: --bogus is reported although the home folder is
    // missing as well, so options are all read before the folder is checked.
    const std::vector<Case> cases = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"check"}, "check takes FILE"},
        {{"check", "a.map", "b.map"}, "check takes FILE"},
        {{"map-encode", "a.map"}, "map-encode takes IN OUT"},
        {{"rewrite"}, "rewrite takes FILE [OUT]"},
        {{"rewrite", "a.scn", "b.scn", "c.scn"}, "rewrite takes FILE [OUT]"},
        {{"map-decode", "a.map", ""}, "map-decode: an empty file name"},
        {{"--verbose", "check", "a.map"}, "unknown option --verbose"},
        {{"check", "a.map", "--home"}, "--home needs a folder"},
        {{"--home", "/no/such/folder", "check", "a.map"}, "--home /no/such/folder: no such folder"},
        {{"check", "notes.txt"},
         "check: the kind of notes.txt is told by its extension: .map, .oob, .par, .ai, .scn or .btl"},
        {{"rewrite", "small.map"}, "rewrite takes a scenario (.scn) or saved battle (.btl); small.map is neither"},
        // After "--" every argument is a word, options included; the last --home counts.
        {{"check", "--", "--help"},
         "check: the kind of --help is told by its extension: .map, .oob, .par, .ai, .scn or .btl"},
        {{"--home=/no/such/folder", "check", "a.map"}, "--home /no/such/folder: no such folder"},
        {{"--home", ".", "--home", "/no/such/folder", "check", "a.map"}, "--home /no/such/folder: no such folder"},
        {{"check", "a.map", "--home", "/no/such/folder", "--bogus"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The tool is called directly because Run would add a --home of its own and change what
        // several cases test. New streams for each case allow the whole error text to be compared.
        std::ostringstream output, errors;
        EXPECT_EQ(RunDataTool(c.arguments, output, errors), DataToolUsageError);
        EXPECT_EQ(errors.str(), "vellmoor-data: " + std::string(c.message) + "\n" + DataToolUsage());
        EXPECT_EQ(output.str(), "");
    }
}

TEST_F(VellmoorDataTest, HelpPrintsTheUsage)
{
    std::ostringstream output, errors;
    EXPECT_EQ(RunDataTool({"--help"}, output, errors), DataToolSuccess);
    EXPECT_EQ(output.str(), DataToolUsage());
    std::ostringstream shortOutput;
    // Help is asked for after a command that lacks its FILE. It has to win over that usage error,
    // and --version further down does the same.
    EXPECT_EQ(RunDataTool({"check", "-h"}, shortOutput, errors), DataToolSuccess);
    EXPECT_EQ(shortOutput.str(), DataToolUsage());
    EXPECT_EQ(errors.str(), "");
    for (const char* command :
         {"map-encode IN OUT", "map-decode IN OUT", "check FILE", "rewrite FILE [OUT]", "--home DIR"})
        EXPECT_NE(output.str().find(command), std::string::npos) << command;
    std::ostringstream version;
    EXPECT_EQ(RunDataTool({"check", "--version"}, version, errors), DataToolSuccess);
    EXPECT_EQ(version.str(), std::string("vellmoor-data ") + ToolVersion() + "\n");
}

TEST_F(VellmoorDataTest, SubMapsAreLookedUpInTheHomeFolderGiven)
{
    home.WriteFile("Maps/whole.map", kSmallPlainMap);
    // The map lies outside Maps, so whole.map is not beside it and has to be found through the
    // Maps folder of the home given.
    const std::string part = home.WriteFile("elsewhere/part.map", "2\nInclude\nwhole.map\n0 0 2 1\nEnd\n");
    EXPECT_EQ(Run({"check", part}), DataToolSuccess) << err.str();

    // The same file fails once the home folder is another, empty one, although whole.map still
    // exists in the first: the lookup does not search near the including map.
    TempHome other;
    std::ostringstream output, errors;
    EXPECT_EQ(RunDataTool({"--home", other.Path().string(), "check", part}, output, errors), DataToolFileError);
    EXPECT_NE(errors.str().find("sub-map"), std::string::npos) << errors.str();
}

} // namespace
