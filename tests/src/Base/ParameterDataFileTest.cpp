// Tests of the parameter data file: what the reader fills, what it refuses and where it
// says so, and that the writer's file reads back to the same table and the same bytes.
#include "ParameterData.h"
#include "ParameterDataFile.h"
#include "SourceTree.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

namespace {

std::string ParameterFixture(const std::string& name)
{
    return TempHome::ReadFile(SourcePath("tests/data/params/" + name));
}

// The fields without a usable default, for files that test something else.
const std::string RequiredFields =
    "Time Parameters\n"
    "    Day Turn: 20\n"
    "    Night Turn: 60\n"
    "Stacking Parameters\n"
    "    Skirmisher Fraction: 1/8\n"
    "    Squadron Fraction: 1/4\n"
    "Extended Line Values\n"
    "    2-Line Infantry: 600\n"
    "    3-Line Infantry: 900\n";

const std::string Header = "Vellmoor Parameter Data 1\n";

// Keeps the outcome and the message together so that a test can check both after one call.
struct ReadResult {
    bool read;
    FileError error;
};

// The table belongs to the caller, who can still look at it after a refused read. The name is not
// opened as a file; it only goes into the error message.
ReadResult ReadText(ParameterData& table, const std::string& text, const std::string& name = "test.par")
{
    std::istringstream in(text);
    ReadResult result;
    result.read = table.Read(in, name, result.error);
    return result;
}

// Reads a text that is expected to be good. Since the function returns a value it can't use the
// fatal assertions, so after a failed read the test goes on with the table as it stands and the
// reader's message in the output.
ParameterData ReadOrFail(const std::string& text, int nations)
{
    ParameterData table;
    // The number of nations must be set before reading, because the reader takes from the table
    // how many values a nation line needs.
    table.Reset(nations);
    const ReadResult result = ReadText(table, text);
    EXPECT_TRUE(result.read) << result.error;
    return table;
}

std::string Written(const ParameterData& table)
{
    std::ostringstream out;
    EXPECT_TRUE(table.Write(out));
    return out.str();
}

TEST(ParameterDataFile, FullFixtureFillsEveryKindOfField)
{
    const ParameterData t = ReadOrFail(ParameterFixture("full.par"), 2);

    EXPECT_EQ(t._title, "Battle of Harrowmere: spring 1809");
    EXPECT_EQ(t._firstSide, 1);
    EXPECT_EQ(t._dawnHour, 5);
    EXPECT_EQ(t._dawnMinute, 30);
    // "Dusk" is the listing's time: night falls the hours of twilight later.
    EXPECT_EQ(t._duskHour, 20);
    // The twilight hours are added to the hour and the minute stays: 18:45 in the file with 2
    // hours of twilight is held as 20:45.
    EXPECT_EQ(t._duskMinute, 45);
    EXPECT_EQ(t._twilightHours, 2);
    // Fractions of one are held by their denominator alone, so 1/8 is kept as 8. That is why the
    // reader refuses a zero there. Disorder Movement, which may be 2/3, keeps both parts.
    EXPECT_EQ(t._skirmisherFraction, 8);
    EXPECT_EQ(t._squadronFraction, 4);
    EXPECT_EQ(t._extendedLineValue[ExtendedArtillery], 8);
    EXPECT_EQ(t._commandDistance[CommandCorps][0], 8);
    EXPECT_EQ(t._commandDistance[CommandCorps][1], 7);
    EXPECT_EQ(t._commandDistance[CommandCorps][2], 0) << "a slot the battle does not use";
    EXPECT_EQ(t._randomFatigueFactor, 2.5);
    EXPECT_EQ(t._disorderMoveNumerator, 2);
    EXPECT_EQ(t._disorderMoveDenominator, 3);
    EXPECT_EQ(t._lineDisorder[1], 15);
    EXPECT_EQ(t._breastworksFireModifier, -25);
    EXPECT_EQ(t._terrainMoveCost[MoverLineInfantry][static_cast<int>(TerrainType::Marsh)], 3);
    EXPECT_EQ(t._hexsideMoveCost[MoverCavalry][LayerIndex(HexsideLayer::Fort)], 8);
    EXPECT_EQ(t._elevationMoveCost[MoverSupplyWagon], 3);
    EXPECT_EQ(t._aboutFaceCost[FacingArtillery], 3);
    EXPECT_EQ(t._artilleryAmmoLoss[1], 3);
    EXPECT_EQ(t._terrainCombat[static_cast<int>(TerrainType::Chateau)], -60);
    // One array serves both kinds of ground: terrain types come first and the hexside layers
    // follow, so a hexside's index is its layer index plus TerrainTypeCount.
    EXPECT_EQ(t._terrainCombat[TerrainTypeCount + LayerIndex(HexsideLayer::Fort)], -50);
    EXPECT_EQ(t._terrainHeight[static_cast<int>(TerrainType::Forest)], 20);
    EXPECT_EQ(t._columnFire[0], 6);
    EXPECT_EQ(t._artilleryResupply[1], 6);
    // Values such as 160.25, 2.5 and 1.5 have an exact binary form, so plain equality is right for
    // them here.
    EXPECT_EQ(t._attackHigh, 160.25);

    // Leader losses are shares of the die in the file and cumulative in the table.
    const NationValues* thresholds[] = {&t._fireWound, &t._fireKill, &t._meleeWound, &t._meleeKill, &t._meleeCapture};
    // One row per nation slot, with the columns in the order of the pointers above. In slot 0 a
    // Fire Kill share of 1 on top of the wound threshold 2 gives 3, and a Melee Capture share of 3
    // on top of 6 gives 9. The writer has to take these sums apart again.
    const int expected[2][5] = {{2, 3, 4, 6, 9}, {3, 4, 5, 7, 11}};
    for (int slot = 0; slot < 2; ++slot)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ((*thresholds[k])[slot], expected[slot][k]) << slot << " " << k;

    EXPECT_EQ(t.WeaponValue('M', 3), 1.5);
    EXPECT_EQ(t.WeaponValue('M', 6), 0.0);
    EXPECT_TRUE(t.HasBayonet('M'));
    EXPECT_FALSE(t.HasBayonet('C'));
    EXPECT_TRUE(t.CanFireIndirect('C'));
    EXPECT_TRUE(t.FiresMounted('s'));
    EXPECT_FALSE(t.HasBayonet('s'));
    int medium = 0;
    int maximum = 0;
    t.WeaponRanges('C', medium, maximum);
    // Weapon C lists nine fire values, the last still 1, so its longest range is 9. Both ranges
    // come back through the reference arguments.
    EXPECT_EQ(maximum, 9);
    EXPECT_EQ(medium, 5);

    // Fatal on purpose: the lines below index column 1, which must exist. Each result row holds
    // one entry per face of the die, here six.
    ASSERT_EQ(t.Melee().ColumnCount(), 3);
    EXPECT_EQ(t.Melee().DieSize(), 6);
    EXPECT_EQ(t.Melee().ColumnAt(1).attackerResults, (std::vector<int>{2, 2, 1, 1, 0, 0}));
    EXPECT_EQ(t.Melee().ColumnAt(1).defenderResults, (std::vector<int>{0, 1, 1, 2, 2, 3}));
    XCString odds;
    // 900 against 400 is 2.25 to 1 and is shown as 2:1.
    EXPECT_EQ(t.OddsText(odds, 900, 400), "2:1");

    EXPECT_EQ(t.WeatherName(1), "Light rain");
    EXPECT_EQ(t.WeatherName(2), "Downpour");
    EXPECT_EQ(t.WeatherStart(2), Date(1809, 4, 11, 6, 0));
    EXPECT_EQ(t.WeatherAttackMod(1), -10);
    EXPECT_EQ(t.WeatherMoveCost(2), 100) << "an entry field left out keeps the neutral value";
    // The flag belongs to one weather entry and must not carry over to its neighbour.
    EXPECT_TRUE(t.WeatherHasFlag(ParameterData::NoChargesFlag, 2));
    EXPECT_FALSE(t.WeatherHasFlag(ParameterData::NoChargesFlag, 1));
}

TEST(ParameterDataFile, FieldsLeftOutKeepTheirDefaults)
{
    const ParameterData read = ReadOrFail(ParameterFixture("minimal.par"), 3);
    // The expected table starts from the same Reset as the one being read and then gets only the
    // six fields that have no usable default. Comparing whole tables also catches a reader that
    // changes a field the file doesn't name.
    ParameterData expected;
    expected.Reset(3);
    expected._dayTurnMinutes = 20;
    expected._nightTurnMinutes = 60;
    expected._skirmisherFraction = 8;
    expected._squadronFraction = 4;
    expected._extendedLineValue[ExtendedTwoRankLine] = 600;
    expected._extendedLineValue[ExtendedThreeRankLine] = 900;
    EXPECT_EQ(read, expected);
}

TEST(ParameterDataFile, WrittenFileReadsBackToTheSameTableAndBytes)
{
    for (const char* fixture : {"full.par", "minimal.par"}) {
        // With one nation the second value on each nation line of the full fixture is dropped on
        // reading. The written file then holds one value per line and must still be accepted for
        // one nation.
        for (int nations : {1, 2}) {
            const ParameterData first = ReadOrFail(ParameterFixture(fixture), nations);
            const std::string written = Written(first);
            // The second table comes only from the writer's text. Equal tables show that nothing
            // the table holds was lost on the way out, and equal bytes show that writing is stable
            // from the first time on.
            const ParameterData second = ReadOrFail(written, nations);
            EXPECT_EQ(second, first) << fixture << " " << nations;
            EXPECT_EQ(Written(second), written) << fixture << " " << nations;
        }
    }

    // A value with more digits than the writer keeps is taken as the writer writes it.
    const ParameterData precise =
        ReadOrFail(Header + RequiredFields + "Casualty Calculation Multipliers\n    Fire High: 20.0000004\n", 1);
    // The reader brings the value to the writer's precision at once. If it kept 20.0000004, the
    // table would change the first time it was saved and loaded, and the comparison below would
    // fail.
    EXPECT_EQ(precise._fireHigh, 20.0);
    EXPECT_EQ(ReadOrFail(Written(precise), 1), precise);
}

TEST(ParameterDataFile, WriterGivesEveryFieldInTheListingForm)
{
    const std::string written = Written(ReadOrFail(ParameterFixture("full.par"), 2));
    // Each piece is searched with its indent or line breaks, so layout is checked as well as
    // values. Stored forms must be turned back: 20:45 becomes Dusk 18:45 again, cumulative losses
    // become shares, and denominators become fractions. The pieces of several lines also fix the
    // order of the fields. After weapon s the next section follows at once, so a weapon without
    // fire values gets no Fire Values line.
    for (const char* line : {"Vellmoor Parameter Data 1\n",
                             "\nGeneral Data\n",
                             "    Title: Battle of Harrowmere: spring 1809\n",
                             "    Dusk: 18:45\n",
                             "    Dawn: 5:30\n",
                             "    Skirmisher Fraction: 1/8\n",
                             "    Disorder Movement: 2/3\n",
                             "\nLine Disorder Values: 12 15\n",
                             "    Brigade: 4 3\n",
                             "    Fire Kill: 1 1\n",
                             "    Melee Capture: 3 4\n",
                             "    Fire Low: 4.5\n",
                             "    Attack High: 160.25\n",
                             "    Weapon: C\n        Bayonet: No\n        Can Fire Indirect: Yes\n"
                             "        Fires Mounted: No\n        Fire Values: 8 6 5 4 3 2 2 1 1\n",
                             "    Weapon: s\n        Bayonet: No\n        Can Fire Indirect: No\n"
                             "        Fires Mounted: Yes\n\nMelee Table\n    Die: 6\n    Column: 1:2\n",
                             "    Column: 1:2\n        Defender: 0 0 0 1 1 2\n",
                             "        From: 1809 4 10 14 0\n",
                             "        Flags: No Charges\n",
                             "    Random Fatigue Factor: 2.5\n",
                             "    Breastworks Crossing Cost: 2\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    EXPECT_EQ(written.find("Weapon: A"), std::string::npos) << "weapons at their defaults are left out";

    const std::string defaults = Written(ReadOrFail(ParameterFixture("minimal.par"), 1));
    // The sections made up of entries are left out when there are none to write, because an empty
    // melee table, for one, would be refused on reading.
    EXPECT_EQ(defaults.find("Melee Table"), std::string::npos);
    EXPECT_EQ(defaults.find("Weapon Data"), std::string::npos);
    EXPECT_EQ(defaults.find("Weather"), std::string::npos);
    // Ordinary fields are written even at their defaults. Night falls at 18:00 by default and the
    // writer takes off the twilight, which gives 17:00.
    EXPECT_NE(defaults.find("    Dusk: 17:00\n"), std::string::npos);
    EXPECT_NE(defaults.find("    Trench Fire: -50\n"), std::string::npos);
}

// A comma-decimal locale with digit grouping, as a desktop may set it.
struct GermanStyle : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte 3 asks for groups of three digits, so a stream using this locale would print 2400
    // as 2.400.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ParameterDataFile, NumbersIgnoreTheDesktopLocale)
{
    // The locale takes over the facet and deletes it with its last copy, so there is no delete
    // here.
    const std::locale german(std::locale::classic(), new GermanStyle);
    // Streams made from now on start with this locale, including the one inside ReadText. The old
    // locale is kept because the setting holds for the whole process.
    const std::locale previous = std::locale::global(german);
    const ParameterData table = ReadOrFail(ParameterFixture("full.par"), 2);
    std::ostringstream out;
    // Gives the writer's stream the locale outright, so the check doesn't depend on what the
    // stream took from the global setting.
    out.imbue(german);
    EXPECT_TRUE(table.Write(out));
    // Restored before the results are checked. Everything between the two switches uses non-fatal
    // checks, which don't leave the test early and so can't skip this line.
    std::locale::global(previous);

    EXPECT_EQ(table._fireLow, 4.5);
    EXPECT_NE(out.str().find("    Fire Low: 4.5\n"), std::string::npos);
    // With the locale's grouping this would read 2.400, and with its decimal sign the line above
    // would read 4,5.
    EXPECT_NE(out.str().find("    Max Stacking: 2400\n"), std::string::npos);
}

TEST(ParameterDataFile, LineEndsIndentsCommentsAndExtraNationValues)
{
    std::string crlf = ParameterFixture("full.par");
    // Inserting the carriage return moves the newline found to at + 1, so the search goes on from
    // at + 2. Starting at at + 1 would find the same newline again and never end.
    for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.insert(at, "\r");
    EXPECT_EQ(ReadOrFail(crlf, 2), ReadOrFail(ParameterFixture("full.par"), 2));

    // Up to six values per nation line; those beyond the battle's slots are checked, not kept.
    const ParameterData one =
        ReadOrFail("\xEF\xBB\xBF" + Header + RequiredFields + "\t# a comment\n\nLine Disorder Values: 20 30 40\n", 1);
    // Of the three values only the first has a slot. Slot 1 keeps its default of 10 and not the 30
    // from the file, and the writer gives back a single value.
    EXPECT_EQ(one._lineDisorder[0], 20);
    EXPECT_EQ(one._lineDisorder[1], 10);
    EXPECT_NE(Written(one).find("\nLine Disorder Values: 20\n"), std::string::npos);
}

TEST(ParameterDataFile, RefusedFileLeavesTheTableAsItWas)
{
    ParameterData table;
    table.Reset(2);
    // A value set by hand before reading, so that both a reset to defaults and a partly applied
    // file would be noticed.
    table._maxStacking = 1234;
    // The fault stands on the last line, after all required fields were read without complaint.
    // Were fields stored in the table as they are read, the day turn would already be 20 instead
    // of 0.
    const ReadResult result = ReadText(table, Header + RequiredFields + "General Data\n    First Side: 2\n");
    EXPECT_FALSE(result.read);
    EXPECT_EQ(table._maxStacking, 1234);
    EXPECT_EQ(table._dayTurnMinutes, 0);

    std::istringstream in(Header + "Nonsense\n");
    // This form of Read takes no name and no error argument. The message starts with "parameter
    // data" in place of a file name, and the table keeps it for ReadError.
    EXPECT_FALSE(table.Read(in));
    EXPECT_EQ(table.ReadError().Text(),
              "parameter data, line 2: \"Nonsense\" is no section heading of the parameter data "
              "file (a field line is \"Label: value\")");
}

// One text to refuse. The short description only labels a failure in the test output.
struct BadFile {
    const char* what;
    std::string text;
    const char* error; // the whole message after "test.par, "
};

TEST(ParameterDataFile, BadFilesAreRefusedWithFileLineAndField)
{
    const std::string h = Header;
    const std::string r = RequiredFields; // lines 2 to 10
    const std::string s = "Stacking Parameters\n";
    const BadFile cases[] = {
        {"empty file", "", "line 1: the file is empty; it must begin with \"Vellmoor Parameter Data\" and its version"},
        {"no header", r, "line 1: the file does not begin with \"Vellmoor Parameter Data 1\""},
        {"header glued to the version", "Vellmoor Parameter Data1\n" + r,
         "line 1: the file does not begin with \"Vellmoor Parameter Data 1\""},
        {"later version", "Vellmoor Parameter Data 2\n" + r,
         "line 1: version 2 is not one this program reads (it reads version 1)"},
        {"field before a section", h + "Max Stacking: 2\n" + r,
         "line 2: field \"Max Stacking\" stands before the first section heading"},
        {"unknown section", h + r + "Time Parameters Extra\n",
         "line 11: \"Time Parameters Extra\" is no section heading of the parameter data file (a field line is "
         "\"Label: value\")"},
        {"field of another section", h + r + "Fatigue Parameters\n    Max Stacking: 3\n",
         "line 12: \"Max Stacking\" is no field of section \"Fatigue Parameters\""},
        {"derived listing value", h + r + "Movement Parameters\n    Light Cavalry Allow: 9\n",
         "line 12: \"Light Cavalry Allow\" is no field of section \"Movement Parameters\""},
        {"zero skirmisher fraction", h + "Stacking Parameters\n    Skirmisher Fraction: 1/0\n",
         "line 3: field \"Skirmisher Fraction\" of \"Stacking Parameters\": \"0\" is outside the allowed range 1 to "
         "1000"},
        {"zero squadron fraction", h + "Stacking Parameters\n    Squadron Fraction: 0\n",
         "line 3: field \"Squadron Fraction\" of \"Stacking Parameters\": \"0\" is outside the allowed range 1 to "
         "1000"},
        {"zero line value", h + "Extended Line Values\n    3-Line Infantry: 0\n",
         "line 3: field \"3-Line Infantry\" of \"Extended Line Values\": \"0\" is outside the allowed range 1 to "
         "1000000"},
        {"zero turn", h + "Time Parameters\n    Night Turn: 0\n",
         "line 3: field \"Night Turn\" of \"Time Parameters\": \"0\" is outside the allowed range 1 to 1440"},
        {"zero stacking factor", h + s + "    Cavalry Stacking Factor: 0\n",
         "line 3: field \"Cavalry Stacking Factor\" of \"Stacking Parameters\": \"0\" is outside the allowed range 1 "
         "to "
         "1000000"},
        {"zero disorder denominator", h + r + "Movement Parameters\n    Disorder Movement: 1/0\n",
         "line 12: field \"Disorder Movement\" of \"Movement Parameters\": \"0\" is outside the allowed range 1 to "
         "1000 "
         "(in \"1/0\")"},
        {"zero column fire", h + r + "Column Fire Modifier: 1/5 1/0\n",
         "line 11: field \"Column Fire Modifier\" of \"Column Fire Modifier\": \"0\" is outside the allowed range 1 to "
         "1000"},
        {"required field left out", h + "Time Parameters\n    Day Turn: 20\n",
         "line 3: the file ends without field \"Night Turn\" of \"Time Parameters\", which has no usable default"},
        {"no line values",
         h + "Time Parameters\n    Day Turn: 20\n    Night Turn: 20\n" + s +
             "    Skirmisher Fraction: 8\n    Squadron Fraction: 4\n",
         "line 7: the file ends without field \"2-Line Infantry\" of \"Extended Line Values\", which has no usable "
         "default"},
        {"value missing", h + s + "    Max Stacking:\n",
         "line 3: field \"Max Stacking\" of \"Stacking Parameters\": the value is missing"},
        {"too many values", h + s + "    Max Stacking: 2000 3000\n",
         "line 3: field \"Max Stacking\" of \"Stacking Parameters\": the line holds 2 values; it takes 1"},
        {"not a number", h + s + "    Max Stacking: 2,000\n",
         "line 3: field \"Max Stacking\" of \"Stacking Parameters\": \"2,000\" is not a whole number"},
        {"beyond int", h + s + "    Max Stacking: 99999999999\n",
         "line 3: field \"Max Stacking\" of \"Stacking Parameters\": \"99999999999\" is outside the allowed range 1 to "
         "1000000"},
        {"short terrain line", h + r + "Height Values\n    Terrain: 1 2 3\n",
         "line 12: field \"Terrain\" of \"Height Values\": the line holds 3 values; it takes 11"},
        {"too few nation values", h + r + "Command Distances\n    Army: 12\n",
         "line 12: field \"Army\" of \"Command Distances\": the line holds 1 value; it takes one per nation slot of "
         "the "
         "battle: at least 2 and at most 6"},
        {"seven nation values", h + r + "Artillery Resupply Values: 1 2 3 4 5 6 7\n",
         "line 11: field \"Artillery Resupply Values\" of \"Artillery Resupply Values\": the line holds 7 values; it "
         "takes one per nation slot of the battle: at least 2 and at most 6"},
        {"not a finite number", h + r + "Casualty Calculation Multipliers\n    Fire Low: nan\n",
         "line 12: field \"Fire Low\" of \"Casualty Calculation Multipliers\": \"nan\" is outside the allowed range 0 "
         "to 1000000"},
        {"comma decimal", h + r + "Fatigue Parameters\n    Random Fatigue Factor: 2,5\n",
         "line 12: field \"Random Fatigue Factor\" of \"Fatigue Parameters\": \"2,5\" is not a number"},
        {"minute out of range", "Vellmoor Parameter Data 1\nTime Parameters\n    Dawn: 6:60\n",
         "line 3: field \"Dawn\" of \"Time Parameters\": \"60\" is outside the allowed range 0 to 59 (in \"6:60\")"},
        {"time without colon", h + "Time Parameters\n    Dawn: 6\n",
         "line 3: field \"Dawn\" of \"Time Parameters\": \"6\" is not of the form hour:minute"},
        {"field twice", h + r + "General Data\n    First Side: 1\n    First Side: 0\n",
         "line 13: field \"First Side\" of \"General Data\": given twice (first on line 12)"},
        {"section twice", h + r + s, "line 11: section \"Stacking Parameters\" appears twice (first on line 5)"},
        {"control character", h + r + "General Data\n    Title: a\x01z\n",
         "line 12: the line holds a control character (code 1)"},
        {"over-long line", h + r + "General Data\n    Title: " + std::string(20000, 'x') + "\n",
         "line 12: the line is longer than 10239 characters"},
        {"weapon field before a weapon", h + r + "Weapon Data\n    Bayonet: No\n",
         "line 12: field \"Bayonet\" of \"Weapon Data\": stands before the first \"Weapon\" line of the section"},
        {"weapon letter", h + r + "Weapon Data\n    Weapon: ?\n",
         "line 12: field \"Weapon\" of \"Weapon Data\": \"?\" is no weapon letter (\"A\" to \"Z\" or \"a\" to \"z\")"},
        {"weapon twice", h + r + "Weapon Data\n    Weapon: M\n    Weapon: M\n",
         "line 13: field \"Weapon\" of \"Weapon Data\": weapon M is given twice (first on line 12)"},
        {"yes or no", h + r + "Weapon Data\n    Weapon: M\n        Bayonet: true\n",
         "line 13: field \"Bayonet\" of \"Weapon Data\": \"true\" is neither \"Yes\" nor \"No\""},
        {"fire values past range 100",
         h + r + "Weapon Data\n    Weapon: M\n        Fire Values:" +
             [] {
                 std::string values;
                 // 101 values are one more than a weapon may have.
                 for (int i = 0; i < 101; ++i)
                     values += " 1";
                 return values;
             }() +
             "\n",
         "line 13: field \"Fire Values\" of \"Weapon Data\": the line holds 101 values; it takes 1 to 100"},
        {"melee table without columns", h + r + "Melee Table\n    Die: 6\nWeather\n",
         "line 11: the melee table has no columns"},
        {"melee table without anything at the end", h + r + "Melee Table\n", "line 11: the melee table has no columns"},
        {"column before the die", h + r + "Melee Table\n    Column: 1:1\n",
         "line 12: field \"Column\" of \"Melee Table\": the melee table's \"Die\" must come before its first "
         "\"Column\""},
        {"zero die", h + r + "Melee Table\n    Die: 0\n",
         "line 12: field \"Die\" of \"Melee Table\": \"0\" is outside the allowed range 1 to 100"},
        {"short result row", h + r + "Melee Table\n    Die: 3\n    Column: 1:1\n        Defender: 1 2\n",
         "line 14: field \"Defender\" of \"Melee Table\": the line holds 2 values; it takes 3"},
        {"column without its attacker row",
         h + r + "Melee Table\n    Die: 1\n    Column: 1:1\n        Defender: 1\n    Column: 2:1\n",
         "line 13: field \"Column\" of \"Melee Table\": the column lacks its \"Attacker\" line"},
        {"falling odds",
         h + r +
             "Melee Table\n    Die: 1\n    Column: 2:1\n        Defender: 1\n        Attacker: 1\n"
             "    Column: 4:2\n",
         "line 16: field \"Column\" of \"Melee Table\": the odds 4:2 are not higher than those of the column before; "
         "columns go from the lowest odds to the highest"},
        {"zero odds term", h + r + "Melee Table\n    Die: 1\n    Column: 0:1\n",
         "line 13: field \"Column\" of \"Melee Table\": \"0\" is outside the allowed range 1 to 1000 (in \"0:1\")"},
        {"weather field before a name", h + r + "Weather\n    Chance: 50\n",
         "line 12: field \"Chance\" of \"Weather\": stands before the first \"Name\" line of the section"},
        {"no such date", h + r + "Weather\n    Name: Fog\n        From: 1809 2 30 6 0\n",
         "line 13: field \"From\" of \"Weather\": \"1809 2 30 6 0\" is not a date \"year month day hour minute\" of "
         "the "
         "calendar"},
        {"date with an extra number", h + r + "Weather\n    Name: Fog\n        From: 1809 2 3 6 0 7\n",
         "line 13: field \"From\" of \"Weather\": \"1809 2 3 6 0 7\" is not a date \"year month day hour minute\" of "
         "the "
         "calendar"},
        {"unknown flag", h + r + "Weather\n    Name: Fog\n        Flags: Sometimes\n",
         "line 13: field \"Flags\" of \"Weather\": \"Sometimes\" is not \"None\", \"No Charges\" or an unsigned "
         "number"},
        {"entry field twice", h + r + "Weather\n    Name: Fog\n        Chance: 5\n        Chance: 6\n",
         "line 14: field \"Chance\" of \"Weather\": given twice (first on line 13)"},
        {"unknown entry field", h + r + "Weather\n    Name: Fog\n        Fog: 5\n",
         "line 13: \"Fog\" is no field of section \"Weather\""},
        {"too many weather entries",
         h + r + "Weather\n" +
             [] {
                 std::string entries;
                 for (int i = 0; i < 1001; ++i)
                     entries += "    Name: Fog\n";
                 return entries;
             }(),
         "line 1012: field \"Name\" of \"Weather\": there are more than 1000 weather entries"},
    };
    for (const BadFile& c : cases) {
        // A new table for each case, so nothing passes from one to the next. Its two nations are
        // the source of "at least 2" in the messages about nation values.
        ParameterData table;
        table.Reset(2);
        const ReadResult result = ReadText(table, c.text);
        EXPECT_FALSE(result.read) << c.what;
        // The whole message is compared, so any change to the reader's wording has to be made in
        // this table too.
        EXPECT_EQ(result.error.Text(), std::string("test.par, ") + c.error) << c.what;
    }
}

TEST(ParameterDataFile, ErrorsKeepTheirLineAndFieldApart)
{
    const std::string h = Header;
    const std::string r = RequiredFields; // lines 2 to 10
    // The same kind of refusals, now checked part by part. Code that uses the line number or the
    // field separately relies on these parts and not on the joined text.
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"value out of range", h + "Time Parameters\n    Night Turn: 0\n", 3,
         "field \"Night Turn\" of \"Time Parameters\"", "\"0\" is outside the allowed range 1 to 1440"},
        {"field twice", h + r + "General Data\n    First Side: 1\n    First Side: 0\n", 13,
         "field \"First Side\" of \"General Data\"", "given twice (first on line 12)"},
        {"column without its attacker row",
         h + r + "Melee Table\n    Die: 1\n    Column: 1:1\n        Defender: 1\n    Column: 2:1\n", 13,
         "field \"Column\" of \"Melee Table\"", "the column lacks its \"Attacker\" line"},
        {"nightfall past midnight",
         std::string(h + r).insert((h + r).find("Time Parameters\n") + 16,
                                   "    Dusk: 22:30\n    Hours of Twilight: 2\n"),
         3, "field \"Dusk\" of \"Time Parameters\"",
         "dusk at 22 o'clock and 2 hours of twilight put nightfall past midnight"},
        {"section twice", h + r + "Stacking Parameters\n", 11, "",
         "section \"Stacking Parameters\" appears twice (first on line 5)"},
        {"over-long line", h + std::string(20000, 'x') + "\n", 2, "", "the line is longer than 10239 characters"},
    };
    for (const Case& c : cases) {
        ParameterData table;
        table.Reset(2);
        // The name has a folder in it here and must come back unchanged in the error.
        const ReadResult result = ReadText(table, c.text, "Data/battle.par");
        EXPECT_FALSE(result.read) << c.what;
        EXPECT_EQ(result.error, (FileError{"Data/battle.par", c.line, c.field, c.problem})) << c.what;
    }
}

TEST(ParameterDataFile, DuskAndTwilightMustLeaveNightfallWithinTheDay)
{
    // One table serves all three reads, so the later ones also show what an earlier read leaves
    // behind.
    ParameterData table;
    table.Reset(1);
    const std::string late = Header + RequiredFields;
    std::string text = late;
    // Replacing zero characters inserts the text right after the section heading. 22:30 with 2
    // hours of twilight would be 24:30, which is past the end of the day.
    text.replace(text.find("Time Parameters\n") + 16, 0, "    Dusk: 22:30\n    Hours of Twilight: 2\n");
    ReadResult result = ReadText(table, text);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(result.error.Text(),
              "test.par, line 3: field \"Dusk\" of \"Time Parameters\": dusk at 22 o'clock and 2 hours "
              "of twilight put nightfall past midnight");

    text = late;
    // One hour earlier is accepted: 21 + 2 gives 23, the last hour of the day, and 23:30 is still
    // before midnight.
    text.replace(text.find("Time Parameters\n") + 16, 0, "    Dusk: 21:30\n    Hours of Twilight: 2\n");
    result = ReadText(table, text);
    // Stops here on a refusal, as the table would then be unchanged and the checks on dusk would
    // say nothing.
    ASSERT_TRUE(result.read) << result.error;
    EXPECT_EQ(table._duskHour, 23);
    EXPECT_EQ(table._duskMinute, 30);

    // Without "Dusk" night still falls at 18:00, whatever the hours of twilight.
    text = late;
    text.replace(text.find("Time Parameters\n") + 16, 0, "    Hours of Twilight: 3\n");
    result = ReadText(table, text);
    ASSERT_TRUE(result.read) << result.error;
    // The table held 23 from the read before, so 18 also shows that an accepted file starts from
    // the defaults and not from the table's old values. The 3 hours of twilight are not added,
    // because there is no Dusk in the file to add them to.
    EXPECT_EQ(table._duskHour, 18);
}

} // namespace
