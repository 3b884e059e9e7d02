// The battle file: one fixture for each version boundary read by one table, the byte-exact
// round trip of the current version, the path lines, damaged and hostile files refused with
// their file and line and nothing of them left in use, the message texts, and saving
// without losing the earlier file.
#include "BattleFileTestSupport.h"
#include "Forces.h"
#include "ForcesView.h"
#include "GameMath.h"
#include "Item.h"
#include "LineReader.h"
#include "LogTail.h"
#include "Logging.h"
#include "SafeFileWrite.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

namespace {

using namespace battletest;

// Fixture of the reading and writing tests. GoogleTest builds a new object for each test, but the
// loops inside a test keep using the one engine, so whatever a row leaves in it is still there
// when the next row is read.
class BattleFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The files come first and the names second: a read loads the map, order of battle and
        // parameter file that the engine's paths name, and a version 3 battle has no path lines of
        // its own to supply them.
        InstallFieldFiles();
        NameFieldFiles(forces);
    }

    // The record at the 1-based stacking position of a hex, null past the stack.
    const UnitState* At(const Forces& engine, int x, int y, int position) const
    {
        // The list is walked from its first node, so position 1 takes no step and position 2 takes
        // one. A position past the stack runs into the null link, which comes back as a null
        // pointer; callers that are not sure of the stack assert on it first.
        const auto* node = engine._hexUnits.At(x, y).First();
        for (int n = 1; node && n < position; ++n)
            node = node->_next;
        return node ? &node->_item : nullptr;
    }

    // Gives an item's dotted place in the order of battle, such as "3.2". The lookup goes through
    // this fixture's own order of battle, so the item has to come from forces and not from a
    // second engine.
    std::string PathOf(const Item* item) const { return forces._oob.PathOf(item).Text(); }

    // States what a refused read leaves behind: a 1 x 1 map with empty lists, as far from the 6 x
    // 4 fixture as the engine can get. The text in where is added to a failure, because the
    // callers run this inside loops over many damaged files.
    void ExpectNothingLoaded(const std::string& where)
    {
        EXPECT_EQ(forces.Width(), 1) << where;
        EXPECT_EQ(forces.Height(), 1) << where;
        EXPECT_EQ(forces._oob.SlotCount(), 0) << where;
        // On a 1 x 1 map (0, 0) is the whole grid, so this one look covers the units on the map.
        EXPECT_EQ(forces._hexUnits.At(0, 0).Count(), 0) << where;
        EXPECT_EQ(forces._schedule.Count(), 0) << where;
        EXPECT_EQ(forces._arrivals[0].Count() + forces._arrivals[1].Count(), 0) << where;
        EXPECT_EQ(forces._releases.Count() + forces._withdrawals.Count(), 0) << where;
        // One script, not zero: a battle without a file still has a script, and the reader refuses
        // a file whose script count is 0.
        EXPECT_EQ(forces.AIScriptCount(), 1) << where;
        // The version must be back at the current one as well. A leftover older version would
        // change how later texts, such as hex states and spotted records, are parsed.
        EXPECT_EQ(forces._version, Forces::CurrentVersion) << where;
        // The paths are those before the read; the fixture names a parameter file.
        EXPECT_EQ(forces._parameterFile, "") << where;
    }

    ForcesView<Forces> forces;
};

// What each version boundary brings; every fixture holds the same battle in its version's form.
struct VersionCase {
    const char* file;
    // The number on the file's first line. After the read it stays in _loadedVersion, while
    // _version moves on to the current version.
    int version;
    const char* parameterFile; // no path lines before 4: the one in force stays
    int season;                // from 6
    int weather;               // from 7
    int wagonValue;            // from 8, side 0
    int wagonLosses;           // from 8, side 0
    // The flags came with version 9, so the version 8 row expects 0 and the version 10 row 1,
    // although both files hold the same two releases.
    unsigned releaseFlags;     // from 9, the second release
    int entries;               // from 10
    int bonus;                 // from 12
    // Files before version 11 carry no such setting and the engine's 1 stands. From 11 on the
    // fixture sets 2, so a reader that skips the value is noticed.
    int artilleryAutoFire;     // from 11, side 0
    int spottedSide0;          // before 13 a record sets both sides
    int spottedSide1;
    // Both the unit line and this column change at version 14: the line has one more number than
    // before, and a reader that misjudges the version shifts the values that follow it.
    unsigned flags2;   // from 14
    bool parentMarked; // before 5 rebuilt by ConvertOldFile; the version-14 file carries it
};

// A 0 in a column marks a version that cannot hold the value yet, so the row expects the default.
// Reading down a column shows where it starts: season is 0 in versions 3 and 4 and 3 from version
// 8, bonus is 0 up to version 10 and 3 from version 12.
const VersionCase VersionCases[] = {
    {"v03.btl", 3, "", 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 0, true},
    {"v04.btl", 4, "Data/field.par", 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 0, true},
    {"v08.btl", 8, "Data/field.par", 3, 2, 4, 1, 0, 0, 0, 1, 2, 2, 0, false},
    {"v10.btl", 10, "Data/field.par", 3, 2, 4, 1, 1, 2, 0, 1, 2, 2, 0, false},
    {"v12.btl", 12, "Data/field.par", 3, 2, 4, 1, 1, 2, 3, 2, 2, 2, 0, false},
    {"v13.btl", 13, "Data/field.par", 3, 2, 4, 1, 1, 2, 3, 2, 0, 2, 0, false},
    {"v14.btl", 14, "Data/field.par", 3, 2, 4, 1, 1, 2, 3, 2, 0, 2, 1, true},
};

// Reads the rows one after another into the same engine, compares the battle with the table, then
// writes it and reads the result into a second engine. Because the rows overwrite each other, a
// value left over from the row before would also show up here.
TEST_F(BattleFileTest, EveryVersionBoundaryReadsTheSameBattle)
{
    for (const VersionCase& row : VersionCases) {
        SCOPED_TRACE(row.file);
        // Puts the paths back before the next read. Without it the parameter file of the row
        // before would still be in force and a row that expects "" would fail.
        NameFieldFiles(forces);
        const std::string text = FixtureText(row.file);
        // An assertion rather than an expectation: after a failed read the maps and lists are
        // empty, and the checks below would follow null nodes.
        ASSERT_TRUE(ReadText(forces, text)) << forces.ReadError().Text();

        // Header.
        EXPECT_EQ(forces._loadedVersion, row.version);
        // ReadText upgrades unless told otherwise, so even the version 3 battle is in the current
        // version once loaded; the test with false as its third argument shows the other path.
        EXPECT_EQ(forces._version, Forces::CurrentVersion);
        EXPECT_TRUE(forces._newFormat);
        EXPECT_EQ(forces._title, "Battle of the Ford");
        EXPECT_EQ(forces._turn, 1);
        EXPECT_EQ(forces._lastTurn, 8);
        EXPECT_EQ(forces._mapFile, "Maps/field.map");
        EXPECT_EQ(forces._parameterFile, row.parameterFile);
        EXPECT_EQ(forces.Width(), 6);
        EXPECT_EQ(forces.Height(), 4);
        EXPECT_EQ(forces._lossValues[LossInfantry][0], 1);
        EXPECT_EQ(forces._lossValues[LossArtillery][1], 7);
        EXPECT_EQ(forces._lossValues[LossWagons][0], row.wagonValue);
        EXPECT_EQ(forces._victoryLevels[3], 20);
        EXPECT_EQ(forces._aiPosture[1], 1);
        EXPECT_EQ(forces._aiFlags, 5u);
        EXPECT_EQ(forces._advantage, -10);
        EXPECT_EQ(forces._rules, 16u);
        EXPECT_EQ(forces._season, row.season);
        EXPECT_EQ(forces._weather, row.weather);
        EXPECT_EQ(forces._artilleryAmmo[0], 60);
        EXPECT_EQ(forces._losses[LossArtillery][1], 3);
        EXPECT_EQ(forces._losses[LossWagons][0], row.wagonLosses);
        // Side 0 has 1 for both kinds of auto fire before version 11. The files from 11 on give 0
        // here and 2 for the artillery, two different values, so swapped columns do not pass.
        EXPECT_EQ(forces._autoFireRange[AutoFireOther][0], row.version >= 11 ? 0 : 1);
        EXPECT_EQ(forces._autoFireRange[AutoFireArtillery][0], row.artilleryAutoFire);

        // Units: strengths and fatigue counted in 25 men and hundreds before version 4.
        const UnitState* ligne = At(forces, 1, 1, 2);
        ASSERT_NE(ligne, nullptr);
        EXPECT_EQ(PathOf(ligne->item), "1.2");
        // In version 3 terms 500 men are 20 steps of 25, and the fatigue of 300 is 3 hundreds; the
        // later files give the numbers outright.
        EXPECT_EQ(ligne->strength, 500);
        EXPECT_EQ(ligne->fatigue, 300);
        EXPECT_EQ(ligne->flags2, row.flags2);
        EXPECT_EQ((ligne->flags & UnitFlag::DetachmentParent) != 0, row.parentMarked);
        EXPECT_EQ(At(forces, 1, 2, 1)->strength, 100);
        EXPECT_EQ(At(forces, 4, 1, 1)->strength, 550);
        EXPECT_NE(At(forces, 1, 1, 1)->flags & UnitFlag::Travel, 0u);

        // Schedules and arrivals.
        ASSERT_EQ(forces._schedule.Count(), 1);
        const Reinforcement& reinforcement = forces._schedule.First()->_item;
        EXPECT_EQ(reinforcement.group.hex, HexPos(5, 3));
        EXPECT_EQ(reinforcement.group.units.First()->_item.strength, 300);
        EXPECT_EQ(reinforcement.group.units.First()->_item.facing, Direction(Direction::UpLeft));
        EXPECT_EQ(reinforcement.entries.Count(), row.entries);
        EXPECT_EQ(reinforcement.bonus, row.bonus);
        ASSERT_EQ(forces._releases.Count(), 2);
        // Item counts from 1, so this is the second release, the one whose flags the table
        // follows.
        EXPECT_EQ(forces._releases.Item(2)->_item.flags, row.releaseFlags);
        EXPECT_EQ(forces._withdrawals.First()->_item.chance, 50);
        ASSERT_EQ(forces._arrivals[0].Count(), 1);
        ASSERT_EQ(forces._arrivals[1].Count(), 1);
        const UnitState& wagons = forces._arrivals[0].First()->_item.units.First()->_item;
        EXPECT_EQ(PathOf(wagons.item), "2");
        EXPECT_EQ(wagons.strength, 500);
        EXPECT_EQ(wagons.facing, Direction(Direction::DownRight));
        EXPECT_EQ(forces._leaderCasualties.First()->_item.fate, 1);
        EXPECT_EQ(forces._leaderCasualties.First()->_item.hex, HexPos(4, 1));

        // Hex records.
        EXPECT_EQ(forces._hexState.At(2, 2), 257);
        // Comes from the record "7 5 0 -6 1": hex (5, 0), value -6, holder 1. A negative value is
        // legal here, unlike in the losses and bridge records.
        EXPECT_EQ(forces._objectiveHexes.At(5, 0), (ObjectiveHex{-6, 1, false}));
        // From version 13 a record names its side, and the fixture's one raises side 1 to level 2
        // and leaves side 0 at 0. The earlier form has no side, so both sides get the 2.
        EXPECT_EQ(forces._spotted[0].At(1, 1), row.spottedSide0);
        EXPECT_EQ(forces._spotted[1].At(1, 1), row.spottedSide1);
        // The version 14 record is "9 2 1 5 16409 0", yet the losses come out as 25, which is
        // 16409 less 16384. The stored number holds more than the count, so read it through
        // HexLosses.
        EXPECT_EQ(forces.HexLosses(2, 1, 1), 25);
        EXPECT_TRUE(forces.HasDeadHorses(2, 1));
        EXPECT_EQ(forces._breastworks.At(3, 2), DirectionSet(9));
        EXPECT_EQ(forces._bridges.At(3, 1), (Bridge{DirectionSet(36), 400}));
        EXPECT_EQ(forces._fortifications.At(3, 3), 2u);
        EXPECT_EQ(forces._supplySources.At(5, 3), 1);
        // A hex without a supply source holds -1, not 0, because 0 is a side and would make the
        // hex a source of side 0.
        EXPECT_EQ(forces._supplySources.At(1, 1), -1);
        EXPECT_EQ(forces._exited.Count() + forces._eliminated.Count() + forces._storedUnits.Count(), 3);

        // Scripts.
        ASSERT_EQ(forces.AIScriptCount(), 2);
        // Script numbers count from 0 in the engine and in the file's "2 1" line, so 1 selects
        // Plan B, the second of two.
        EXPECT_EQ(forces._selectedAIScript, 1);
        EXPECT_EQ(forces._aiScripts[0].name, "Plan A");
        EXPECT_EQ(forces._aiScripts[1].name, "Plan B");
        ASSERT_EQ(forces._aiScripts[1].entries.Count(), 1);
        EXPECT_EQ(PathOf(forces._aiScripts[1].entries.First()->_item.organisation), "3.2");

        // Written in the current version, the battle reads back to the same text.
        const std::string written = Written(forces);
        // A fresh engine has nothing of this battle in it, so a value the writer left out cannot
        // be covered up by what forces still holds. It gets no field file names either: the paths
        // have to come from the written text.
        ForcesView<Forces> again;
        ASSERT_TRUE(ReadText(again, written)) << again.ReadError().Text();
        EXPECT_EQ(Written(again), written);
        // Byte equality with the source text holds for the version 14 fixture alone; the writer
        // turns the older files into the current form, so their text differs by design.
        if (row.version == Forces::CurrentVersion) {
            EXPECT_EQ(written, text);
        }
    }
}

// The scaled strength is capped by the item's full strength: 21 gives 21 x 25 = 525 and 22 gives
// exactly 550, while 30 would give 750 and is cut to 550. The last case, 99999, shows that a very
// large number is cut in the same way and not refused.
TEST_F(BattleFileTest, OldFileStrengthsAreScaledAndCutToTheItemsFullStrength)
{
    // Before version 4 a strength counts 25 men; the Foot Regiment (3.2) is 550 strong.
    const std::pair<const char*, int> cases[] = {{"21", 525}, {"22", 550}, {"30", 550}, {"99999", 550}};
    for (const auto& [strength, expected] : cases) {
        SCOPED_TRACE(strength);
        NameFieldFiles(forces);
        // The version 3 unit line has one number fewer than the version 14 line of the same
        // regiment, so the search text must follow the old form to be found.
        const std::string text = Replaced(FixtureText("v03.btl"), "1 3.2 16 16 22 0 0 0 4 1",
                                          std::string("1 3.2 16 16 ") + strength + " 0 0 0 4 1");
        ASSERT_TRUE(ReadText(forces, text)) << forces.ReadError().Text();
        ASSERT_NE(At(forces, 4, 1, 1), nullptr);
        EXPECT_EQ(At(forces, 4, 1, 1)->strength, expected);
    }
}

// The version in force and the version written are separate things. The engine keeps 12 here, yet
// its text starts with "14" and must be laid out in that version throughout, or the second engine
// could not read it back.
TEST_F(BattleFileTest, WithoutUpgradeTheFileVersionStaysInForceButTheWriterWritesTheCurrentOne)
{
    ASSERT_TRUE(ReadText(forces, FixtureText("v12.btl"), false)) << forces.ReadError().Text();
    EXPECT_EQ(forces._version, 12);
    const std::string written = Written(forces);
    EXPECT_EQ(written.substr(0, 3), "14\n");
    ForcesView<Forces> again;
    ASSERT_TRUE(ReadText(again, written)) << again.ReadError().Text();
    EXPECT_EQ(Written(again), written);
}

// Covers both outcomes for the map line. Accepted spellings end up as the one held path with
// forward slashes; paths that climb out, start at the root or name a drive are refused with the
// line they stand on and leave nothing loaded.
TEST_F(BattleFileTest, PathLinesAreHeldInTheirFoldersAndConfinedToTheGameFolder)
{
    struct Case {
        const char* line;
        const char* held;    // "" when refused
        const char* refusal; // a part of the error
    };
    // The first three rows show the normal form: backslashes become slashes, a bare name gets its
    // folder put in front, and a name that has the folder already does not get it twice.
    // "Maps/../../field.map" starts inside the folder but goes up one level more than it went
    // down.
    const Case cases[] = {
        {"Maps\\field.map", "Maps/field.map", ""},
        {"field.map", "Maps/field.map", ""},
        {"Maps/field.map", "Maps/field.map", ""},
        {"..\\field.map", "", "leaves the game folder"},
        {"Maps/../../field.map", "", "leaves the game folder"},
        {"/etc/field.map", "", "absolute path"},
        {"\\Maps\\field.map", "", "absolute path"},
        {"C:\\Maps\\field.map", "", "drive"},
    };
    const std::string fixture = FixtureText("v14.btl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        NameFieldFiles(forces);
        // The line breaks on both sides tie the replacement to the whole map line, so the name is
        // not matched inside some longer line.
        const bool read = ReadText(forces, Replaced(fixture, "\nfield.map\n", std::string("\n") + c.line + "\n"));
        if (*c.held) {
            ASSERT_TRUE(read) << forces.ReadError().Text();
            EXPECT_EQ(forces._mapFile, c.held);
            // The writer takes the folder off again, so the three accepted spellings all produce
            // the bare "field.map" of the fixture.
            EXPECT_EQ(Written(forces), fixture);
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(forces.ReadError().Text().find("test.btl, line 7: "), std::string::npos)
                << forces.ReadError().Text();
            EXPECT_NE(forces.ReadError().Text().find(c.refusal), std::string::npos) << forces.ReadError().Text();
            ExpectNothingLoaded(c.line);
        }
    }
}

// The read resolves the files its path lines name for its own load only: a later load finds
// them anew, here under names whose case changed since.
TEST_F(BattleFileTest, ALoadAfterTheReadFindsTheFilesAnew)
{
    ASSERT_TRUE(ReadText(forces, FixtureText("v14.btl"))) << forces.ReadError().Text();
    const std::filesystem::path maps = TestHome().Path() / "Maps";
    // The engine still holds "Maps/field.map" after this, so the load succeeds only if it looks
    // the file up again without regard to case and does not reuse the name found during the read.
    std::filesystem::rename(maps / "field.map", maps / "FIELD.MAP");
    ASSERT_TRUE(forces.Load()) << forces.LoadError();
    EXPECT_EQ(forces.Labels().Count(), 2);
    // Undoes the change, so the folder again holds the file under the name the other reads use.
    std::filesystem::rename(maps / "FIELD.MAP", maps / "field.map");
}

// The map is read into the grid of the battle before: a map refused part way (at its second
// label) leaves nothing of itself, its first label neither, and the next battle reads whole.
TEST_F(BattleFileTest, AMapRefusedPartWayLeavesNothingAndTheNextBattleReadsWhole)
{
    const std::string fixture = FixtureText("v14.btl");
    ASSERT_TRUE(ReadText(forces, fixture)) << forces.ReadError().Text();
    // Makes sure there are labels to lose; otherwise the count of 0 after the refused map would
    // prove nothing.
    ASSERT_EQ(forces.Labels().Count(), 2);
    // The damage sits in the second label, alignment 99 in place of 0, so the first one has been
    // parsed by the time the map is refused.
    TestHome().WriteFile("Maps/damaged.map",
                         Replaced(FixtureText("Maps/field.map"), "0 3 1 0 2 Orchard Hill", "0 3 1 99 2 Orchard Hill"));
    NameFieldFiles(forces);
    EXPECT_FALSE(ReadText(forces, Replaced(fixture, "\nfield.map\n", "\ndamaged.map\n")));
    EXPECT_NE(forces.ReadError().Text().find("the label alignment 99"), std::string::npos) << forces.ReadError().Text();
    ExpectNothingLoaded("damaged map");
    EXPECT_EQ(forces.Labels().Count(), 0);

    NameFieldFiles(forces);
    ASSERT_TRUE(ReadText(forces, fixture)) << forces.ReadError().Text();
    EXPECT_EQ(forces.Labels().Count(), 2);
    EXPECT_EQ(Written(forces), fixture);
}

// The header takes off just the folder each kind of file belongs to. An absolute path inside the
// game folder and one with a backslash both shrink to the bare name, while "Data/sub/field.par"
// keeps its "sub/", without which the file could not be found again.
TEST_F(BattleFileTest, WrittenPathsAreRelativeToTheirFolders)
{
    ASSERT_TRUE(ReadText(forces, FixtureText("v14.btl"))) << forces.ReadError().Text();
    forces._mapFile = (TestHome().Path() / "Maps" / "field.map").string().c_str();
    forces._oobFile = "OOBs\\field.oob";
    forces._parameterFile = "Data/sub/field.par";
    std::ostringstream out;
    forces.WriteHeader(out);
    EXPECT_NE(out.str().find("\nfield.map\nfield.oob\nsub/field.par\n"), std::string::npos) << out.str();
}

struct RefusedCase {
    const char* name;
    // A text starting with a line break is tied to the start of a line. This keeps short patterns
    // such as "0\n2 1" from matching in the middle of another record.
    std::string from; // replaced in the version-14 fixture
    std::string to;
    const char* refusal; // a part of the error
    bool namesLine;      // the error names the line of the replacement
};

// Each row damages one spot of a good file, so the refusal can have one cause. The values mostly
// sit just past a limit: map row 4 of a map 4 high, chance 101, season 4. The huge counts must be
// refused from the number itself, before anything is stored for them.
const RefusedCase RefusedCases[] = {
    {"version 0", "14\nBattle", "0\nBattle", "version 0 is not one of 1 to 14", true},
    {"version 15", "14\nBattle", "15\nBattle", "version 15 is not one of 1 to 14", true},
    {"kind 18", "\n0\n2 1\n", "\n18 0 0\n0\n2 1\n", "unknown record kind 18", true},
    {"kind -1", "\n0\n2 1\n", "\n-1\n0\n2 1\n", "unknown record kind -1", true},
    {"missing map", "\nfield.map\n", "\nmissing.map\n", "the battle's files cannot be loaded", false},
    {"posture", "0 1 5 -10 16 3 2", "0 7 5 -10 16 3 2", "posture 7", false},
    {"season", "0 1 5 -10 16 3 2", "0 1 5 -10 16 4 2", "season 4", false},
    {"auto fire", "\n0 2 1 1\n", "\n0 3 1 1\n", "defensive fire setting is 3", false},
    {"unit hex", "1 3.2 16 16 550 0 0 0 0 4 1", "1 3.2 16 16 550 0 0 0 0 6 1", "(6, 1) is off the 6 x 4 map", true},
    {"unit formation", "1 3.2 16 16 550", "1 3 16 16 550", "names a formation", true},
    {"unit facing", "1 3.2 16 16 550", "1 3.2 3 16 550", "no direction", true},
    {"reinforcement group hex", "7 5 3 1", "7 5 4 1", "the group's hex (5, 4) is off", true},
    {"reinforcement huge count", "7 5 3 1", "7 5 3 2000000000", "a count of 2000000000", true},
    {"reinforcement chance", "2 1805 4 10 9 30 100 3", "2 1805 4 10 9 30 101 3", "chance of 101", true},
    {"reinforcement bonus", "2 1805 4 10 9 30 100 3", "2 1805 4 10 9 30 100 11", "bonus of 11", true},
    {"leader casualty hex", "262144 0 4 1 1 0", "262144 0 4 -2 1 0", "(4, -2) is off", true},
    {"leader casualty flag", "262144 0 4 1 1 0", "262144 0 4 1 1 2", "flag 2", true},
    {"release item", "4 1805 4 10 9 30 100 3 0", "4 1805 4 10 9 30 100 9.9 0", "\"9.9\", which is no item", true},
    {"withdrawal item", "17 1805 4 10 12 0 50 1", "17 1805 4 10 12 0 50 7", "\"7\", which is no item", true},
    {"arrival side", "5 1 9 5 0 1", "5 2 9 5 0 1", "the side 2 is out of range", true},
    {"arrival hex", "5 0 8 0 3 1", "5 0 8 0 -4 1", "(0, -4) is off", true},
    {"hex state hex", "6 2 2 257", "6 2 9 257", "(2, 9) is off", true},
    {"hex state value", "6 2 2 257", "6 2 2 4096", "4096 is out of range", true},
    {"objective hex", "7 5 0 -6 1", "7 -1 0 -6 1", "(-1, 0) is off", true},
    {"objective holder", "7 5 0 -6 1", "7 5 0 -6 6", "holder 6", true},
    {"spotted hex", "8 4 1 0 1", "8 4 4 0 1", "(4, 4) is off", true},
    {"spotted level", "8 4 1 0 1", "8 4 1 0 3", "level 3", true},
    {"losses hex", "9 2 1 5 16409 0", "9 6 1 5 16409 0", "(6, 1) is off", true},
    {"losses value", "9 2 1 5 16409 0", "9 2 1 -5 16409 0", "-5 is out of range", true},
    {"breastworks hex", "10 3 2 9", "10 3 -2 9", "(3, -2) is off", true},
    {"breastworks bits", "10 3 2 9", "10 3 2 64", "64 is out of range", true},
    {"bridge hex", "11 3 1 36 400", "11 30 1 36 400", "(30, 1) is off", true},
    {"bridge capacity", "11 3 1 36 400", "11 3 1 36 -400", "-400 is out of range", true},
    {"fortification hex", "14 3 3 2", "14 3 33 2", "(3, 33) is off", true},
    {"fortification bits", "14 3 3 2", "14 3 3 4", "4 is out of range", true},
    {"supply source hex", "15 5 3 1", "15 5 8 1", "(5, 8) is off", true},
    {"supply source side", "15 5 3 1", "15 5 3 2", "2 is out of range", true},
    {"damaged value", "6 2 2 257", "6 2 2 x257", "a value is missing or damaged", true},
    {"script count 0", "\n2 1\n1 Plan A", "\n0 0\n1 Plan A", "script count is 0", true},
    {"script count huge", "\n2 1\n1 Plan A", "\n2000000000 1\n1 Plan A", "script count is 2000000000", true},
    {"selected script", "\n2 1\n1 Plan A", "\n2 2\n1 Plan A", "selected script is 2", true},
    {"selected script negative", "\n2 1\n1 Plan A", "\n2 -1\n1 Plan A", "selected script is -1", true},
    {"script objective", "3.2 1805 4 10 9 0 3 2 1", "3.2 1805 4 10 9 0 -3 2 1", "(-3, 2), which is off", true},
    {"script order kind", "3.2 1805 4 10 9 0 3 2 1", "3.2 1805 4 10 9 0 3 2 5", "order kind 5", true},
    {"script entry count", "1 Plan B", "200000000 Plan B", "gives 200000000 entries", true},
    {"script path length", "\n3.2 1805", "\n" + std::string(300, '1') + " 1805", "is damaged", true},
};

// Goes through the table with one engine and checks three things per row: the reason, the place in
// the file and that nothing stays loaded. The good file read at the end shows that a long run of
// refusals has not spoilt the engine.
TEST_F(BattleFileTest, DamagedAndHostileFilesAreRefusedWithTheirLineAndLeaveNothingLoaded)
{
    const std::string fixture = FixtureText("v14.btl");
    for (const RefusedCase& c : RefusedCases) {
        SCOPED_TRACE(c.name);
        NameFieldFiles(forces);
        const std::string text = Replaced(fixture, c.from, c.to);
        EXPECT_FALSE(ReadText(forces, text));
        EXPECT_NE(forces.ReadError().Text().find(c.refusal), std::string::npos) << forces.ReadError().Text();
        // LineOf gives the line where the match begins. A replacement that starts with a line
        // break begins at the end of the line before, hence the 1 added. Rows without namesLine
        // check no more than the file name.
        const std::string where =
            c.namesLine ? "test.btl, line " + std::to_string(LineOf(text, c.to) + (c.to.front() == '\n' ? 1 : 0))
                        : "test.btl";
        // rfind with position 0 looks at the start of the string alone, so the message has to
        // begin with the file and line, not just mention them.
        EXPECT_EQ(forces.ReadError().Text().rfind(where, 0), 0u) << forces.ReadError().Text();
        ExpectNothingLoaded(c.name);
    }
    // The next read starts afresh.
    NameFieldFiles(forces);
    ASSERT_TRUE(ReadText(forces, fixture)) << forces.ReadError().Text();
    EXPECT_EQ(Written(forces), fixture);
}

// Rows of a map 4 high run from 0 to 3, so y = 4 is the first one off it. The message gives the
// line of the entry itself, but names the reinforcement record that the entry belongs to.
TEST_F(BattleFileTest, AnEntryHexOffTheMapIsRefused)
{
    const std::string text = Replaced(FixtureText("v14.btl"), "    5 2 30\n", "    5 4 30\n");
    EXPECT_FALSE(ReadText(forces, text));
    EXPECT_NE(
        forces.ReadError().Text().find("test.btl, line 18: record of kind 2 (reinforcement): the entry hex (5, 4)"),
        std::string::npos)
        << forces.ReadError().Text();
}

TEST_F(BattleFileTest, AFileCutShortAnywhereIsRefused)
{
    const std::string fixture = FixtureText("v14.btl");
    // Visits the line breaks except the final one, where end + 1 equals the size and the loop
    // stops: cut there, the file would already be complete.
    for (std::size_t end = fixture.find('\n'); end + 1 < fixture.size(); end = fixture.find('\n', end + 1)) {
        SCOPED_TRACE(end);
        // The file is cut once before the line break and once after it. The first leaves a last
        // line without an end, the second a clean end where more lines are due, and the reader
        // meets the end of the file differently in the two.
        for (const std::size_t cut : {end, end + 1}) {
            NameFieldFiles(forces);
            EXPECT_FALSE(ReadText(forces, fixture.substr(0, cut)));
            EXPECT_EQ(forces.ReadError().Text().rfind("test.btl", 0), 0u) << forces.ReadError().Text();
            EXPECT_EQ(forces.Width(), 1);
        }
    }
    NameFieldFiles(forces);
    // The 2 keeps the line break and the "0", so the records are properly closed and the scripts
    // are the first thing absent. The cut below goes through the records instead and gets the
    // other message.
    EXPECT_FALSE(ReadText(forces, fixture.substr(0, fixture.find("\n0\n2 1") + 2)));
    EXPECT_NE(forces.ReadError().Text().find("the file ends before the computer-opponent scripts"), std::string::npos)
        << forces.ReadError().Text();
    NameFieldFiles(forces);
    EXPECT_FALSE(ReadText(forces, fixture.substr(0, fixture.find("\n6 2 2 257"))));
    EXPECT_NE(forces.ReadError().Text().find("the file ends before the line \"0\" that closes the records"),
              std::string::npos)
        << forces.ReadError().Text();
}

// Shows where the reader is lenient. An unknown item in a unit or exited record, or a bad stored
// unit line, costs that record alone, while a damaged number in an ordinary record refuses the
// whole file.
TEST_F(BattleFileTest, RecordsThatNameNoItemAreDroppedAndStoredUnitLinesAreSkipped)
{
    std::string text = FixtureText("v14.btl");
    text = Replaced(text, "1 3.2 16 16 550 0 0 0 0 4 1", "1 3.9 16 16 550 0 0 0 0 4 1");
    text = Replaced(text, "12 3.2 1 1 50", "12 3.9 1 1 50");
    // Of the five stored lines one is usable: 9.9 is no item, the second holds words, the fourth
    // breaks off at "x" and 3 names a formation. The supply record after them must still be read,
    // which the check on hex (0, 0) confirms.
    text = Replaced(text, "15 0 0 0\n",
                    "16 9.9 2 2 8 0 0 0 0\n16 this is no unit line\n16 1.4 2 2 7 0 0 0 0\n16 1.4 2 2 x\n"
                    "16 3 2 2 1 0 0 0 0\n15 0 0 0\n");
    ASSERT_TRUE(ReadText(forces, text)) << forces.ReadError().Text();
    EXPECT_EQ(forces._hexUnits.At(4, 1).Count(), 0);
    EXPECT_EQ(forces._exited.Count(), 0);
    // The fixture also stores item 1.4, with strength 8. One entry with strength 7 is left, so two
    // stored lines for the same item do not both stay.
    ASSERT_EQ(forces._storedUnits.Count(), 1);
    EXPECT_EQ(forces._storedUnits.First()->_item.strength, 7);
    EXPECT_EQ(forces._supplySources.At(0, 0), 0);
}

// Every line of a battle meets the one line limit of the program's readers: an over-long
// line is refused at its line with the limit's text, whatever the line holds.
TEST_F(BattleFileTest, AnOverLongLineAnywhereIsRefusedAtItsLine)
{
    const std::string fixture = FixtureText("v14.btl");
    // The padding alone is as long as the longest line allowed, so added to any text it goes over
    // the limit. Blanks are used because they would change nothing in a line of numbers: the
    // length is the one thing wrong.
    const std::string padding(LineReader::MaxLineLength, ' ');
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"title", "Battle of the Ford\n"},       {"map path", "field.map\n"},
        {"settings", "0 1 5 -10 16 3 2\n"},      {"unit record", "1 1.2 2 4 500 300 0 134217728 1 1 1\n"},
        {"reinforcement entry", "    5 0 40\n"}, {"stored unit", "16 1.4 2 2 8 0 0 0 0\n"},
        {"script name", "1 Plan A\n"},           {"script entry", "3.2 1805 4 10 9 0 3 2 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NameFieldFiles(forces);
        std::string longer = c.line;
        // Goes in before the closing line break, which is the last character, so that the line
        // grows and no new one begins.
        longer.insert(longer.size() - 1, padding);
        const std::string text = Replaced(fixture, c.line, longer);
        EXPECT_FALSE(ReadText(forces, text));
        EXPECT_EQ(forces.ReadError().Text(), "test.btl, line " + std::to_string(LineOf(text, longer)) +
                                                 ": the line is longer than 10239 characters");
        ExpectNothingLoaded(c.name);
    }
    // A line of the longest length is read as it was.
    NameFieldFiles(forces);
    const std::string record = "1 1.2 2 4 500 300 0 134217728 1 1 1";
    // Filled up to exactly the limit, the record passes, which fixes the boundary: MaxLineLength
    // characters are accepted and one more is too many.
    const std::string longest = record + std::string(LineReader::MaxLineLength - record.size(), ' ');
    ASSERT_TRUE(ReadText(forces, Replaced(fixture, record + "\n", longest + "\n"))) << forces.ReadError().Text();
    EXPECT_EQ(Written(forces), fixture);
}

// Numbers are read one after another across line ends, so a record may be split or have an empty
// line inside it. The title is taken as a whole line, so a carriage return has to be removed there
// or it would become part of the name.
TEST_F(BattleFileTest, LineBreaksBetweenNumbersAndCarriageReturnsChangeNothing)
{
    const std::string fixture = FixtureText("v14.btl");
    std::string crlf;
    for (const char c : fixture)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string split =
        Replaced(fixture, "1 1.2 2 4 500 300 0 134217728 1 1 1\n", "1 1.2 2\n4 500\n\n   300 0 134217728 1\n1 1\n");
    for (const std::string& text : {crlf, split}) {
        NameFieldFiles(forces);
        ASSERT_TRUE(ReadText(forces, text)) << forces.ReadError().Text();
        EXPECT_EQ(forces._title, "Battle of the Ford");
        EXPECT_EQ(Written(forces), fixture);
    }
}

// A stored unit is the rest of its line: a short one does not take the next line's values.
TEST_F(BattleFileTest, AStoredUnitLineEndsAtItsLineEnd)
{
    // The cut-off rest "8 0 0 0 0" is by itself a whole spotted record: hex (0, 0), side 0, level
    // 0. The read therefore goes on and succeeds, and the loss of the stored unit shows up in the
    // dropped records.
    const std::string text = Replaced(FixtureText("v14.btl"), "16 1.4 2 2 8 0 0 0 0\n", "16 1.4 2 2\n8 0 0 0 0\n");
    ASSERT_TRUE(ReadText(forces, text)) << forces.ReadError().Text();
    EXPECT_EQ(forces._storedUnits.Count(), 0);
    ASSERT_EQ(forces.DroppedRecords().size(), 1u);
    EXPECT_EQ(forces.DroppedRecords()[0].Text(),
              "test.btl, line " + std::to_string(LineOf(text, "16 1.4 2 2\n")) +
                  ": stored unit record: the text ends inside a unit line; the line is skipped");
}

// A refusal is one record: the file, the line, the record that holds the fault and what is
// wrong (line 0 for the battle as a whole).
TEST_F(BattleFileTest, ARefusalNamesItsFileLineAndRecord)
{
    const std::string fixture = FixtureText("v14.btl");
    const struct {
        const char* name;
        std::string from;
        std::string to;
        bool atLine;
        // Stays empty when the fault lies outside a record, as in the header or an over-long line.
        const char* field;
        const char* what; // how it begins
    } cases[] = {
        {"record", "7 5 0 -6 1", "7 5 0 -6 6", true, "record of kind 7 (objective)", "the holder 6 is out of range"},
        {"header", "0 1 5 -10 16 3 2", "0 1 5 -10 16 4 2", true, "", "the season 4 is not one of 0 to 3"},
        {"over-long line", "Battle of the Ford", "Battle of the Ford" + std::string(10239, '!'), true, "",
         "the line is longer than 10239 characters"},
        {"files", "\nfield.map\n", "\nmissing.map\n", false, "", "the battle's files cannot be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NameFieldFiles(forces);
        const std::string text = Replaced(fixture, c.from, c.to);
        EXPECT_FALSE(ReadText(forces, text));
        const FileError& error = forces.ReadError();
        EXPECT_EQ(error.file, "test.btl");
        EXPECT_EQ(error.line, c.atLine ? LineOf(text, c.to) + (c.to.front() == '\n' ? 1 : 0) : 0);
        EXPECT_EQ(error.field, c.field);
        EXPECT_EQ(error.what.rfind(c.what, 0), 0u) << error.what;
    }
}

// Dropping is not silent. A read that succeeds lists what it left out in the same form as a
// refusal, in the order of the file, and a script is named by its number counted from 1.
TEST_F(BattleFileTest, DroppedRecordsNameTheirLineAndRecord)
{
    std::string text = FixtureText("v14.btl");
    text = Replaced(text, "1 3.2 16 16 550 0 0 0 0 4 1", "1 3.9 16 16 550 0 0 0 0 4 1");
    text = Replaced(text, "16 1.4 2 2 8 0 0 0 0", "16 1.4 2 2 x 0 0 0 0");
    text = Replaced(text, "1 Plan B\n3.2 1805", "1 Plan B\n9.9 1805");
    ASSERT_TRUE(ReadText(forces, text)) << forces.ReadError().Text();
    const struct {
        std::string line;
        const char* field;
        const char* what;
    } dropped[] = {
        {"1 3.9 16", "unit record", "the path \"3.9\" names no item of the order of battle; it is dropped"},
        {"16 1.4 2 2 x", "stored unit record", "a unit line holds a missing or damaged value"},
        {"9.9 1805", "an entry of script 2", "the path \"9.9\" names no item of the order of battle; it is dropped"},
    };
    // The count is asserted first: the loop below indexes the list, and an extra entry would mean
    // that a good record was lost as well.
    ASSERT_EQ(forces.DroppedRecords().size(), std::size(dropped));
    for (std::size_t n = 0; n < std::size(dropped); ++n) {
        SCOPED_TRACE(dropped[n].line);
        const FileError& record = forces.DroppedRecords()[n];
        EXPECT_EQ(record.file, "test.btl");
        EXPECT_EQ(record.line, LineOf(text, dropped[n].line));
        EXPECT_EQ(record.field, dropped[n].field);
        EXPECT_EQ(record.what.rfind(dropped[n].what, 0), 0u) << record.what;
    }
}

// The stream is left at the start of the line after the battle, where other sections follow.
TEST_F(BattleFileTest, TheStreamIsLeftAtTheLineAfterTheBattle)
{
    // "7 8 9" looks like the start of an objective record, so a reader that goes past the last
    // script entry would take numbers from it.
    std::istringstream in(FixtureText("v14.btl") + "7 8 9\nlast\n");
    ASSERT_TRUE(forces.Read(in, true, "test.btl")) << forces.ReadError().Text();
    std::string next;
    std::getline(in, next);
    EXPECT_EQ(next, "7 8 9");
}

TEST_F(BattleFileTest, ScriptEntriesAreNumberedAsKeptAndTheirObjectivesClampedToTheMap)
{
    // An entry whose item is gone (9.9) and one that names no item (0) are dropped.
    const std::string text =
        Replaced(FixtureText("v14.btl"), "1 Plan B\n3.2 1805 4 10 9 0 3 2 1\n",
                 "5 \n9.9 1805 4 10 9 0 3 2 1\n0 1805 4 10 9 30 1 1 3\n3.2 1805 4 10 9 0 30 20 1 trailing words\n"
                 "0 1805 4 10 10 0 5 3 4\n3.2 1805 4 10 10 0 5 3 2\n");
    // The count of 5 in the file includes the entries to be dropped. Three of the five go, so the
    // two kept become numbers 1 and 2. The name after the count is blank, and the script gets a
    // default name with its number in it.
    ASSERT_TRUE(ReadText(forces, text)) << forces.ReadError().Text();
    const AIScript& script = forces._aiScripts[1];
    EXPECT_EQ(script.name, "A/I Script #2");
    ASSERT_EQ(script.entries.Count(), 2);
    EXPECT_EQ(script.entries.Item(1)->_item.number, 1);
    // The file says (30, 20), which is pulled back to the last column and row of the 6 x 4 map. A
    // negative objective is not clamped: the table of refused files has one that ends the read.
    EXPECT_EQ(script.entries.Item(1)->_item.objective, HexPos(5, 3));
    EXPECT_EQ(script.entries.Item(1)->_item.order, 1);
    EXPECT_EQ(script.entries.Item(2)->_item.number, 2);
    EXPECT_EQ(script.entries.Item(2)->_item.order, 2);
    for (const auto* node = script.entries.First(); node; node = node->_next)
        EXPECT_EQ(PathOf(node->_item.organisation), "3.2");

    // Written back, the script holds the kept entries only.
    const std::string written = Written(forces);
    // Count, name and objective are written as they now stand: 2 entries, the default name and the
    // clamped hex, without the trailing words.
    EXPECT_NE(written.find("2 A/I Script #2\n3.2 1805 4 10 9 0 5 3 1\n3.2 1805 4 10 10 0 5 3 2\n"), std::string::npos)
        << written;
}

TEST_F(BattleFileTest, ASpottedRecordWithoutASideSetsBothSides)
{
    // Neither 5 nor -1 is a side, and the record is then taken as the older kind that holds for
    // both. An unknown side is no reason to refuse the file here, unlike a level above 2.
    for (const char* record : {"8 4 1 5 1", "8 4 1 -1 1"}) {
        SCOPED_TRACE(record);
        NameFieldFiles(forces);
        ASSERT_TRUE(ReadText(forces, Replaced(FixtureText("v13.btl"), "8 4 1 0 1", record)))
            << forces.ReadError().Text();
        EXPECT_EQ(forces._spotted[0].At(4, 1), 1);
        EXPECT_EQ(forces._spotted[1].At(4, 1), 1);
    }
}

// The same refused file is read at two log levels. The trace must be absent at 2 and present at 3,
// and the refusal itself does not depend on the level.
TEST_F(BattleFileTest, ARefusedSpottedRecordLeavesItsTraceInTheEngineLogAtFinerLevels)
{
    const std::string trace = "exiting Forces::ReadSpotted()";
    const std::string offTheMap = Replaced(FixtureText("v14.btl"), "8 4 1 0 1", "8 9 1 0 1");
    _loglevel = 2;
    const LogTail atLevel2;
    EXPECT_FALSE(ReadText(forces, offTheMap));
    EXPECT_EQ(atLevel2.Text().find(trace), std::string::npos);

    _loglevel = 3;
    const LogTail atLevel3;
    EXPECT_FALSE(ReadText(forces, offTheMap));
    EXPECT_NE(atLevel3.Text().find(trace), std::string::npos);
    // Called directly, ReadSpotted gets the text without the leading record kind, so this starts
    // with the hex (9, 1).
    std::istringstream message("9 1 0 1");
    EXPECT_FALSE(forces.ReadSpotted(message));
    // The level is a global that outlives the test; left at 3 it would change what later tests
    // log.
    _loglevel = 0;
}

// Reading as a scenario picks one of the two scripts at random and empties the other, which stays
// in the list. Several seeds are run and either choice is accepted; what must hold is that exactly
// one script keeps its entry.
TEST_F(BattleFileTest, AScenarioKeepsOneScriptAndNoExitedOrEliminatedUnits)
{
    for (const int seed : {1, 2, 3, 4}) {
        SeedRandom(seed, false);
        std::istringstream in(FixtureText("v14.btl"));
        NameFieldFiles(forces);
        ASSERT_TRUE(forces.ReadScenario(in)) << forces.ReadError().Text();
        EXPECT_EQ(forces._exited.Count() + forces._eliminated.Count(), 0);
        const int selected = forces._selectedAIScript;
        // Asserted because the value is used as an index right below, both directly and as 1 -
        // selected.
        ASSERT_TRUE(selected == 0 || selected == 1);
        EXPECT_EQ(forces._aiScripts[selected].entries.Count(), 1);
        EXPECT_EQ(forces._aiScripts[1 - selected].entries.Count(), 0);
    }
}

// Carries one hex from an engine to another as a single line of text. The text does not hold the
// hex's own position, so the state of (1, 1) can be put down at (4, 1) and must then be written
// back unchanged.
TEST_F(BattleFileTest, HexStateTextCarriesTheWholeHexAndADamagedOneChangesNothing)
{
    ASSERT_TRUE(ReadText(forces, FixtureText("v14.btl"))) << forces.ReadError().Text();
    // Gives the hex a bridge and losses in the third grid that the fixture lacks there, so these
    // parts of the text hold something other than their empty values.
    forces._bridges.At(1, 1) = Bridge{DirectionSet(3), 250};
    forces._lossGrids[2].At(1, 1) = 7;
    std::ostringstream out;
    forces.WriteHexState(out, HexPos(1, 1));
    const std::string text = out.str();
    EXPECT_EQ(text.find('\n'), std::string::npos);

    ForcesView<Forces> peer;
    NameFieldFiles(peer);
    ASSERT_TRUE(ReadText(peer, FixtureText("v14.btl"))) << peer.ReadError().Text();
    auto written = [&peer](int x, int y) {
        std::ostringstream hex;
        peer.WriteHexState(hex, HexPos(x, y));
        return hex.str();
    };
    const std::string before = written(4, 1);
    // The three damages are an early end, a letter inside a number and a wrong unit count, since
    // the first number of the text tells how many units follow. In the last two much of the text
    // is good, and still none of it may be applied.
    for (const std::string& damaged :
         {text.substr(0, text.size() - 4), Replaced(text, " 262144 ", " 262144x "), "2000 " + text}) {
        std::istringstream in(damaged);
        EXPECT_FALSE(peer.ReadHexState(in, HexPos(4, 1), true)) << damaged;
        // The hex is compared through its written text, so a change in any part the writer covers
        // would be seen, not just in the units.
        EXPECT_EQ(written(4, 1), before);
    }
    std::istringstream offMap(text);
    EXPECT_FALSE(peer.ReadHexState(offMap, HexPos(6, 0), true));

    std::istringstream in(text);
    ASSERT_TRUE(peer.ReadHexState(in, HexPos(4, 1), true));
    EXPECT_EQ(written(4, 1), text);

    // Before version 13 one spotted level stands for both sides; without takeSpotted none is taken.
    peer._version = 12;
    std::istringstream old("1 1.1 2 2 2 0 0 262144 2 -1 0 0 0 0 0 64 0");
    ASSERT_TRUE(peer.ReadHexState(old, HexPos(0, 3), true));
    EXPECT_EQ(peer._spotted[0].At(0, 3), 2);
    EXPECT_EQ(peer._spotted[1].At(0, 3), 2);
    // No units and spotted level 1. The level has to be read to reach the numbers after it, but
    // with false it is not stored: the 2 from before stays, while the unit list is replaced and
    // becomes empty.
    std::istringstream again("0 1 -1 0 0 0 0 0 64 0");
    ASSERT_TRUE(peer.ReadHexState(again, HexPos(0, 3), false));
    EXPECT_EQ(peer._spotted[0].At(0, 3), 2);
    EXPECT_EQ(peer._hexUnits.At(0, 3).Count(), 0);
}

TEST_F(BattleFileTest, LeaderCasualtyAndAmmunitionTextsRoundTrip)
{
    ASSERT_TRUE(ReadText(forces, FixtureText("v14.btl"))) << forces.ReadError().Text();
    // A default HexPos is (-1, -1) and stands for no hex. That one pair is valid off the map,
    // while (4, -2) and (4, 9) are refused.
    forces._leaderCasualties.Append(LeaderCasualty{UnitState(forces._oob.FindByPath("1.1")), HexPos(), 2, true});
    std::ostringstream casualties;
    forces.WriteLeaderCasualties(casualties);
    EXPECT_EQ(casualties.str(), "2\n3.1 1 1 2 0 0 262144 0 4 1 1 0\n1.1 1 1 2 0 0 262144 0 -1 -1 2 1");
    std::ostringstream ammunition;
    forces.WriteAmmoAndLosses(ammunition);
    // The numbers come in pairs, side 0 before side 1: artillery ammunition first, 60 and 40, and
    // wagon losses last, 1 and 0.
    EXPECT_EQ(ammunition.str(), "60 40 100 200 30 40 2 3 1 0");

    ForcesView<Forces> peer;
    NameFieldFiles(peer);
    ASSERT_TRUE(ReadText(peer, FixtureText("v14.btl"))) << peer.ReadError().Text();
    // An unknown item refuses the whole text here, whereas in a battle file a unit with an unknown
    // path is merely dropped.
    for (const std::string damaged :
         {"2000000000", "1\n3.1 1 1 2 0 0 262144 0 4 9 1 0", "1\n9.9 1 1 2 0 0 0 0 1 1 1 0"}) {
        std::istringstream in(damaged);
        EXPECT_FALSE(peer.ReadLeaderCasualties(in)) << damaged;
        // The peer's one casualty from the fixture must survive the refusal, so the list may be
        // exchanged only after the whole text has been read.
        EXPECT_EQ(peer._leaderCasualties.Count(), 1);
    }
    std::istringstream in(casualties.str());
    // The new list takes the place of the old one. Had it been appended, the text written back
    // would start with a count of 3.
    ASSERT_TRUE(peer.ReadLeaderCasualties(in));
    std::ostringstream back;
    peer.WriteLeaderCasualties(back);
    EXPECT_EQ(back.str(), casualties.str());

    // Nine numbers where ten are needed. The first ammunition value must still be 60 and not 1, so
    // nothing may be stored before the last number has been read.
    std::istringstream shortAmmunition("1 2 3 4 5 6 7 8 9");
    EXPECT_FALSE(peer.ReadAmmoAndLosses(shortAmmunition));
    EXPECT_EQ(peer._artilleryAmmo[0], 60);
    std::istringstream fullAmmunition("5 6 1 2 3 4 5 6 7 8");
    ASSERT_TRUE(peer.ReadAmmoAndLosses(fullAmmunition));
    EXPECT_EQ(peer._artilleryAmmo[1], 6);
    EXPECT_EQ(peer._losses[LossWagons][1], 8);
}

// Three saves over an existing file: one that works, one onto a read-only file and one whose
// writer gives up. After a failure the old bytes must still be there.
TEST_F(BattleFileTest, SavingWritesThroughATemporaryFileAndKeepsTheOldFileOnFailure)
{
    ASSERT_TRUE(ReadText(forces, FixtureText("v14.btl"))) << forces.ReadError().Text();
    const std::string saved = TestHome().WriteFile("Saves/battle.btl", "old battle\n");
    std::string error;
    ASSERT_TRUE(forces.SaveBattle(saved, error)) << error;
    EXPECT_EQ(TempHome::ReadFile(saved), FixtureText("v14.btl"));
    EXPECT_FALSE(std::filesystem::exists(saved + ".tmp"));

    // The file cannot be replaced: the earlier file stays as it was.
    const std::string kept = TestHome().WriteFile("Saves/kept.btl", "old battle\n");
    // On POSIX systems a file's own permission bits do not prevent a rename over it, so this case
    // pins down that a read-only target is refused all the same.
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
    EXPECT_FALSE(forces.SaveBattle(kept, error));
    EXPECT_NE(error.find("kept.btl"), std::string::npos) << error;
    EXPECT_EQ(TempHome::ReadFile(kept), "old battle\n");

    // A writer that fails halfway: the earlier file stays and no temporary file is left.
    const std::string half = TestHome().WriteFile("Saves/half.btl", "old battle\n");
    EXPECT_FALSE(WriteFileSafely(
        half,
        [](std::ostream& out) {
            // Part of a battle is already written when the false reports the failure, so the
            // earlier file can survive only if the text went somewhere else first.
            out << "14\npart";
            return false;
        },
        error));
    EXPECT_EQ(TempHome::ReadFile(half), "old battle\n");
    EXPECT_FALSE(std::filesystem::exists(half + ".tmp"));
}

} // namespace

namespace {

// Size characters of the written battle from the first place of start on; empty when the
// write fails or start is missing.
std::string WrittenFrom(const Forces& forces, const std::string& start, std::size_t size)
{
    // Lets the writer tests compare a stretch of records without spelling out the header before
    // them. If the text ends early the result is shorter than size and the comparison fails.
    std::ostringstream out;
    if (!forces.Write(out))
        return {};
    const std::string text = out.str();
    const std::size_t at = text.find(start);
    return at == std::string::npos ? std::string() : text.substr(at, size);
}

} // namespace

// The writer finds the marked hexes of each grid however they lie: at the first and last
// hex, on both sides of a column's end, next to each other and far apart.
TEST(BattleFileWriter, EveryMarkedHexOfEachGridIsWrittenInColumnOrder)
{
    ForcesView<Forces> forces;
    // The size has to be set before AllocateGrids, which makes the grids for that size; the hexes
    // may be touched only after both calls.
    ASSERT_TRUE(forces.SetSize(37, 23));
    forces.AllocateGrids();
    // Counted down the columns of 23, these hexes are numbers 0, 15, 16, 22, 23, 396 and 850 of
    // 851. So (0, 22) and (1, 0) are neighbours across a column's end, and (36, 22) is the very
    // last hex.
    const HexPos hexes[] = {{0, 0}, {0, 15}, {0, 16}, {0, 22}, {1, 0}, {17, 5}, {36, 22}};
    int n = 0;
    for (const HexPos& hex : hexes) {
        ++n;
        forces._hexState.At(hex.x, hex.y) = n;
        forces._objectiveHexes.At(hex.x, hex.y) = ObjectiveHex{n * 10, n % 2};
        // Hexes 3 and 6 are spotted for side 1, the others for side 0. Hex 4 gets a level for
        // both, which must give two lines for (0, 22), side 0 first.
        forces._spotted[n % 3 == 0 ? 1 : 0].At(hex.x, hex.y) = 1;
        if (n == 4)
            forces._spotted[1].At(hex.x, hex.y) = 2;
        // Only the second loss grid holds the losses of some hexes.
        forces._lossGrids[n % 2].At(hex.x, hex.y) = n;
        // Odd numbers went into the second loss grid and even ones into the first, so a hex has to
        // be written as soon as one of its grids holds something: (0, 0) gives "0 1 0" and (0, 15)
        // gives "2 0 0".
        forces._breastworks.At(hex.x, hex.y) = DirectionSet(n);
        forces._bridges.At(hex.x, hex.y) = Bridge{DirectionSet(n), n * 100};
        // Half of the hexes get side 0, which is a real supply source and must be written; the
        // empty value of this grid is -1.
        forces._supplySources.At(hex.x, hex.y) = n % 2;
        // Gives 1 to 3, the bits a fortification may have: 0 would count as empty, and the reader
        // refuses 4.
        forces._fortifications.At(hex.x, hex.y) = n % 3 + 1;
    }
    // The empty value of each grid is never written, wherever it stands.
    forces._supplySources.At(18, 0) = -1;
    forces._bridges.At(18, 0) = Bridge{};

    // The order of the blocks is part of the format the writer keeps, and it is not by number:
    // kind 15 comes before kind 14. Within a block the lines go down one column after another.
    const std::string expected =
        "\n6 0 0 1\n6 0 15 2\n6 0 16 3\n6 0 22 4\n6 1 0 5\n6 17 5 6\n6 36 22 7\n"
        "7 0 0 10 1\n7 0 15 20 0\n7 0 16 30 1\n7 0 22 40 0\n7 1 0 50 1\n7 17 5 60 0\n7 36 22 70 1\n"
        "8 0 0 0 1\n8 0 15 0 1\n8 0 16 1 1\n8 0 22 0 1\n8 0 22 1 2\n8 1 0 0 1\n8 17 5 1 1\n8 36 22 0 1\n"
        "9 0 0 0 1 0\n9 0 15 2 0 0\n9 0 16 0 3 0\n9 0 22 4 0 0\n9 1 0 0 5 0\n9 17 5 6 0 0\n9 36 22 0 7 0\n"
        "10 0 0 1\n10 0 15 2\n10 0 16 3\n10 0 22 4\n10 1 0 5\n10 17 5 6\n10 36 22 7\n"
        "11 0 0 1 100\n11 0 15 2 200\n11 0 16 3 300\n11 0 22 4 400\n11 1 0 5 500\n11 17 5 6 600\n"
        "11 36 22 7 700\n"
        "15 0 0 1\n15 0 15 0\n15 0 16 1\n15 0 22 0\n15 1 0 1\n15 17 5 0\n15 36 22 1\n"
        "14 0 0 2\n14 0 15 3\n14 0 16 1\n14 0 22 2\n14 1 0 3\n14 17 5 1\n14 36 22 2\n"
        "0\n";
    EXPECT_EQ(WrittenFrom(forces, "\n6 ", expected.size()), expected);
}

// Values that reach a grid as a whole, by a fill or by a copy of another grid, are written
// like those set hex by hex; a grid filled back with its empty value writes nothing.
TEST(BattleFileWriter, GridsFilledOrCopiedWholeAreWritten)
{
    ForcesView<Forces> forces;
    ASSERT_TRUE(forces.SetSize(3, 2));
    forces.AllocateGrids();
    // With level 2 in the whole grid the writer owes a line for each of the 3 x 2 hexes, though no
    // hex was set through At.
    forces._spotted[1].Fill(2);
    HexGrid<std::int32_t> losses;
    losses.Allocate(3, 2, 0);
    losses.At(2, 1) = 7;
    // Replaces the whole grid with a separately built one, so its single 7 at (2, 1) has to be
    // found without a write to the engine's own grid.
    forces._lossGrids[0] = losses;
    forces._hexState.At(1, 1) = 3;
    forces._hexState.Fill(0);
    forces._fortifications.Fill(1);
    forces._fortifications.Fill(0);

    // Six spotted lines, one losses line, then at once the closing "0": the fortifications, filled
    // with 1 and back to 0, add no line of kind 14.
    const std::string expected =
        "\n8 0 0 1 2\n8 0 1 1 2\n8 1 0 1 2\n8 1 1 1 2\n8 2 0 1 2\n8 2 1 1 2\n"
        "9 2 1 7 0 0\n0\n";
    EXPECT_EQ(WrittenFrom(forces, "\n8 ", expected.size()), expected);
}

// The grids of a read are sized once for the battle's map: nothing of the battle before,
// larger or not, stays in them.
TEST_F(BattleFileTest, ABattleReadOverAnotherKeepsNothingOfItsGrids)
{
    ASSERT_TRUE(forces.SetSize(37, 23));
    forces.AllocateGrids();
    // (2, 1) lies on both maps and (36, 22) on the larger one alone, so this covers old values
    // that would stay in place as well as those beyond the new edge.
    forces._hexState.At(2, 1) = 5;
    forces._hexState.At(36, 22) = 5;
    forces._fortifications.At(3, 3) = 1;
    ASSERT_TRUE(ReadText(forces, FixtureText("v14.btl"))) << forces.ReadError().Text();
    EXPECT_EQ(forces._hexState.Width(), 6);
    EXPECT_EQ(forces._hexState.Height(), 4);
    EXPECT_EQ(forces._hexUnits.Width(), 6);
    EXPECT_EQ(forces._hexUnits.Height(), 4);
    // Comparing the full text is the strict check: a leftover 5 at (2, 1) would add the line "6 2
    // 1 5", and a leftover fortification a line of kind 14.
    EXPECT_EQ(Written(forces), FixtureText("v14.btl"));
    // Read again into the same engine: the same battle, the same bytes.
    ASSERT_TRUE(ReadText(forces, FixtureText("v14.btl"))) << forces.ReadError().Text();
    EXPECT_EQ(Written(forces), FixtureText("v14.btl"));
}
