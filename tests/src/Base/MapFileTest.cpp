// Map files: character codes, grids through the scrambler, the fixtures' round trips,
// the sub-map include, and the refusal of damaged or hostile files with file and line.
#include "Map.h"
#include "MapFile.h"
#include "MapTestSupport.h"
#include "RotorScrambler.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string FixturePath(const std::string& name) { return SourcePath("tests/data/maps/" + name); }

std::string Fixture(const std::string& name) { return TempHome::ReadFile(FixturePath(name)); }

// Reads from memory. The name opens nothing here; it is what the reader puts in the file part of
// an error, so the tests of refusals expect "Maps/test.map" there.
bool ReadText(TestMap& map, const std::string& text, FileError& error, const std::string& name = "Maps/test.map")
{
    std::istringstream in(text);
    return map.ReadMapFile(in, name, error);
}

// Uses EXPECT because an ASSERT cannot return from a function that yields a value. After a refused
// read the caller gets the map as it was constructed, and the test is already marked as failed.
TestMap ReadGood(const std::string& text)
{
    TestMap map;
    FileError error;
    EXPECT_TRUE(ReadText(map, text, error)) << error;
    return map;
}

std::string Written(const TestMap& map)
{
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(map.WriteMapFile(out, error)) << error;
    return out.str();
}

// A map in which every terrain, every elevation level and, in every layer, every set of
// hexsides occurs. Sets of any bits can only come from a file (the edits mirror and group
// them), so it is read from a plain text.
TestMap EveryValueMap()
{
    // The width equals the number of hexside sets, 2 to the power 6, so a single row of a layer
    // already runs through all of them. It also covers the 40 elevation levels and all terrain
    // letters.
    constexpr int kWidth = 64;
    constexpr int kHeight = 12;
    // The place of a letter is its terrain code: x is 0, the blank is 1, w is 2 and so on to e,
    // which is 10. In the same way the place in the text below is the elevation level, with a at
    // 10 and the tilde at 39.
    const std::string terrainLetters = "x wfosbcvre";
    const std::string levels = "0123456789abcdefghijklmnopqrstuvwxyz{|}~";
    const auto grid = [&](auto charOf) {
        std::string lines;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                lines += charOf(x, y);
            lines += '\n';
        }
        return lines;
    };
    // The size line holds width, height, base elevation, contour interval, compass and checksum.
    // The checksum may be 0 here because version 2 is read without holding the file to it; a
    // scrambled file with a wrong one is refused.
    std::string text = "2\n64 12 -30 20 4 0\nTerrain\n";
    text += grid([&](int x, int y) { return terrainLetters[(x + y) % TerrainTypeCount]; });
    text += "Elevation\n" + grid([&](int x, int y) { return levels[(x + 3 * y) % 40]; });
    // A hexside set is written as the blank plus its six bits, giving the characters from blank to
    // underscore. The factor 5 shifts each layer against the one before: hex (0, 0) holds set 0 in
    // layer 0 and set 5, the character '%', in layer 1, so layers that were mixed up would show.
    for (int k = 0; k < HexsideLayerCount; ++k)
        text += "Layer " + std::string(HexsideLayerName(LayerOf(k))) + "\n" +
                grid([&](int x, int y) { return static_cast<char>(' ' + (x + 5 * k + y) % 64); });
    text += "End\n";
    TestMap map = ReadGood(text);
    map.SetVersion(TestMap::ScrambledVersion);
    // Positions are written with six significant digits: these read back unchanged.
    map.Labels().Append(MapLabel(MapPoint(0.333333, 2.5e-7), 5, 2, 2, "Third"));
    return map;
}

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to)
{
    // A pattern that is no longer in the fixture fails the test here. Otherwise a case would
    // quietly run on the unspoiled text.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A stream buffer that takes a limited number of characters, like a full disk.
class LimitedBuffer : public std::streambuf {
public:
    explicit LimitedBuffer(std::size_t room) : _room(room) {}

protected:
    // The buffer sets up no put area, so every character written arrives here singly. Returning
    // the character means it was taken; returning end of file makes the stream go bad, which is
    // how the writer learns that there is no room.
    int_type overflow(int_type c) override
    {
        if (_room == 0 || traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::eof();
        --_room;
        return c;
    }

private:
    std::size_t _room;
};

// Decimal comma and thousands grouping, as a desktop locale may have.
class CommaNumbers : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(MapFileTest, TerrainLettersCoverTheTableAndNothingElse)
{
    const std::string letters = "x wfosbcvre";
    for (int code = 0; code < TerrainTypeCount; ++code) {
        TerrainType terrain = TerrainType::Clear;
        ASSERT_TRUE(TerrainFromChar(letters[code], terrain));
        EXPECT_EQ(static_cast<int>(terrain), code);
        char c = 0;
        ASSERT_TRUE(TerrainChar(terrain, c));
        EXPECT_EQ(c, letters[code]);
    }
    TerrainType terrain = TerrainType::Clear;
    // The letters are case-sensitive, and neither a tab nor a zero character passes for the blank
    // that stands for clear ground.
    for (char c : {'q', 'X', 'W', '\t', '0', '\0'})
        EXPECT_FALSE(TerrainFromChar(c, terrain)) << static_cast<int>(c);
    char c = 0;
    EXPECT_FALSE(TerrainChar(static_cast<TerrainType>(11), c));
}

TEST(MapFileTest, ElevationCharactersRunFromZeroToTilde)
{
    const std::string expected = "0123456789abcdefghijklmnopqrstuvwxyz{|}~";
    for (int level = 0; level <= MaxElevationLevel; ++level) {
        char c = 0;
        ASSERT_TRUE(ElevationChar(level, c));
        EXPECT_EQ(c, expected[level]);
        int back = -1;
        ASSERT_TRUE(ElevationFromChar(c, back));
        EXPECT_EQ(back, level);
    }
    char c = 0;
    EXPECT_FALSE(ElevationChar(40, c));
    EXPECT_FALSE(ElevationChar(-1, c));
    int level = 0;
    // Most of these sit right beside the valid ranges: '/' and ':' enclose the digits, '`' comes
    // just before 'a' and code 127 just after the tilde. They catch a range check that is off by
    // one.
    for (char bad : {' ', 'A', '`', '\x7f', '/', ':'})
        EXPECT_FALSE(ElevationFromChar(bad, level)) << static_cast<int>(bad);
}

TEST(MapFileTest, GridCharactersAndLabelLinesReadAndWriteBack)
{
    const TestMap map = ReadGood("2\n4 1 0 10 0 0\nTerrain\nwf x\nElevation\n0a0z\nEnd\n");
    EXPECT_EQ(map.Terrain(0, 0), TerrainType::Water);
    EXPECT_EQ(map.Terrain(1, 0), TerrainType::Forest);
    EXPECT_EQ(map.Terrain(2, 0), TerrainType::Clear);
    EXPECT_EQ(map.Terrain(3, 0), TerrainType::Blocked);
    EXPECT_EQ(map.Elevation(1, 0), 10);
    EXPECT_EQ(map.Elevation(3, 0), 35);
    const std::string written = Written(map);
    EXPECT_NE(written.find("\nwf x\n"), std::string::npos) << written;

    TestMap sides(2, 1);
    sides.SetVersion(TestMap::PlainVersion);
    // Up and Down are bits 1 and 8. Together they make 9, and the blank, code 32, plus 9 is ')'.
    // The hex before it has no creek and is written as a blank, which must not be dropped from the
    // row.
    sides.SetHexside(1, 0, Direction::Up, HexsideLayer::Creek);
    sides.SetHexside(1, 0, Direction::Down, HexsideLayer::Creek);
    EXPECT_NE(Written(sides).find("Layer Creek\n )\n"), std::string::npos) << Written(sides);

    std::ostringstream line;
    // A label line holds the position, then size, alignment and colour in the order of the
    // constructor, and then the text up to the end of the line.
    MapLabel(MapPoint(12.5, 3), 2, 1, 0, "Old Mill").Write(line);
    EXPECT_EQ(line.str(), "12.5 3 2 1 0 Old Mill\n");
    std::istringstream in(line.str());
    MapLabel label;
    label.Read(in);
    EXPECT_TRUE(label == MapLabel(MapPoint(12.5, 3), 2, 1, 0, "Old Mill"));
}

TEST(MapFileTest, LabelLinesReadUntilOneFails)
{
    // A label that ends right after its colour has an empty text; it does not take the
    // next line as its text.
    std::istringstream in("1 1 0 0 0\n2.5 2 3 1 2  Two blanks\n3 three 0 0 0 Bad\n4 4 0 0 0 Lost\n");
    // The list starts with an old label to show that reading replaces the contents: only the two
    // good lines are left. The third line fails at "three" and ends the reading, so the fourth is
    // lost although it is well formed.
    XCList<MapLabel> labels;
    labels.Append(MapLabel(MapPoint(9, 9), 0, 0, 0, "old"));
    ReadMapLabels(in, labels);
    ASSERT_EQ(labels.Count(), 2);
    EXPECT_TRUE(labels.First()->_item == MapLabel(MapPoint(1, 1), 0, 0, 0, ""));
    // Item counts from 1. One blank separates the colour from the text and the second belongs to
    // the text, so writing it again gives both blanks back.
    EXPECT_TRUE(labels.Item(2)->_item == MapLabel(MapPoint(2.5, 2), 3, 1, 2, " Two blanks"));

    std::ostringstream out;
    EXPECT_TRUE(WriteMapLabels(out, labels));
    EXPECT_EQ(out.str(), "1 1 0 0 0 \n2.5 2 3 1 2  Two blanks\n");

    std::istringstream lines("rest of line\nnext");
    SkipLine(lines);
    std::string next;
    lines >> next;
    EXPECT_EQ(next, "next");
}

TEST(MapFileTest, LabelPositionsAreWrittenWithSixSignificantDigits)
{
    // Six significant digits, not six decimals: 1234.5678901 keeps two decimals, 999.999999 rounds
    // up to 1000, and very small or large values turn to an exponent. Zeros at the end are left
    // off.
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.5"},
        {3.0, "3"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333"},
        {1234.5678901, "1234.57"},
        {999.999999, "1000"},
        {2.5e-7, "2.5e-07"},
        {1234567.0, "1.23457e+06"},
        {-0.5, "-0.5"},
    };
    for (const auto& [value, text] : cases) {
        std::ostringstream out;
        // The stream's own precision and locale do not change what is written.
        out.imbue(std::locale(std::locale::classic(), new CommaNumbers));
        out << std::setprecision(2);
        WriteMapDouble(out, value);
        EXPECT_EQ(out.str(), text) << value;
    }
}

TEST(MapFileTest, ALabelPositionReadsWithEveryDigitAndIsWrittenWithSix)
{
    std::istringstream in("12.3456789 0.000123456789 2 1 0 Old Mill\n");
    MapLabel label;
    ASSERT_TRUE(label.Read(in));
    // The comparison is exact, so reading must not round. Writing does, so a label with more
    // digits changes at the first save and only then stays the same from one save to the next.
    EXPECT_EQ(label.position, MapPoint(12.3456789, 0.000123456789));
    std::ostringstream out;
    label.Write(out);
    EXPECT_EQ(out.str(), "12.3457 0.000123457 2 1 0 Old Mill\n");
}

TEST(MapFileTest, FixturesReadAndWriteBackToTheSameBytes)
{
    for (const char* name : {"demo.map", "ridge.map"}) {
        const std::string text = Fixture(name);
        ASSERT_FALSE(text.empty()) << name;
        const TestMap map = ReadGood(text);
        // Comparing the bytes also pins the spacing, the order of the layers and the checksum,
        // which a comparison of maps alone might let through.
        EXPECT_EQ(Written(map), text) << name;
        ExpectSameMap(map, ReadGood(Written(map)));
    }
}

TEST(MapFileTest, DemoFixtureReadsAsItsDesignerMeantIt)
{
    const TestMap map = ReadGood(Fixture("demo.map"));
    EXPECT_EQ(map.Version(), 2);
    EXPECT_EQ(map.Width(), 6);
    EXPECT_EQ(map.Height(), 4);
    EXPECT_EQ(map.BaseElevation(), 100);
    EXPECT_EQ(map.Terrain(0, 0), TerrainType::Forest);
    EXPECT_EQ(map.Terrain(2, 1), TerrainType::Village);
    EXPECT_EQ(map.Terrain(4, 2), TerrainType::Rough);
    // The base elevation is 100, the contour interval 10 and the level at this hex 2, so the
    // height is 100 + 2 * 10 = 120.
    EXPECT_EQ(map.ElevationHeight(2, 1), 120);
    EXPECT_EQ(map.Hexsides(5, 1, HexsideLayer::Road).Bits(), Direction::Up | Direction::Down);
    EXPECT_TRUE(map.IsObstructedHexside(0, 1, Direction::Down, 0));
    EXPECT_TRUE(map.IsObstructedHexside(3, 0, Direction::Down, 0)); // the fort of (3, 1)
    ASSERT_EQ(map.Labels().Count(), 2);
    EXPECT_TRUE(map.Labels().First()->_item == MapLabel(MapPoint(2.5, 1), 2, 1, 0, "Demo Village"));
}

TEST(MapFileTest, EveryValueSurvivesScrambling)
{
    const TestMap map = EveryValueMap();
    const std::string scrambled = Written(map);
    const TestMap back = ReadGood(scrambled);
    ExpectSameMap(map, back);
    // Scrambling has no random part: the same map always gives the same bytes, so a file that is
    // read and saved again does not change.
    EXPECT_EQ(Written(back), scrambled);

    TestMap plain = map;
    plain.SetVersion(TestMap::PlainVersion);
    const std::string plainText = Written(plain);
    // Compared from the first grid on, because the version in the header differs in any case and
    // would hide grids that had not been scrambled.
    EXPECT_NE(plainText.substr(plainText.find("Terrain")), scrambled.substr(scrambled.find("Terrain")));
    ExpectSameMap(plain, ReadGood(plainText));
}

TEST(MapFileTest, ScrambledFixtureDecodesToThePlainOne)
{
    const TestMap plain = ReadGood(Fixture("demo.map"));
    const TestMap scrambled = ReadGood(Fixture("demo-v3.map"));
    EXPECT_EQ(scrambled.Version(), 3);
    // The version decides only how the map is written, not what it holds. Changing it is enough to
    // turn one fixture into the other, byte for byte, in both directions.
    TestMap decoded = scrambled;
    decoded.SetVersion(TestMap::PlainVersion);
    ExpectSameMap(plain, decoded);
    EXPECT_EQ(Written(decoded), Fixture("demo.map"));
    TestMap encoded = plain;
    encoded.SetVersion(TestMap::ScrambledVersion);
    EXPECT_EQ(Written(encoded), Fixture("demo-v3.map"));
}

TEST(MapFileTest, KeyDependsOnTheMapSize)
{
    const std::string grid(40, 'f');
    // KeyScrambler sets the one shared _mapScrambler, whose state moves on as it works. It has to
    // be keyed anew before each text; the last two lines show that keying with the first size
    // again brings back the first result, whatever was scrambled in between.
    TestMap::KeyScrambler(MapKeyText, 6, 4);
    const std::string small = _mapScrambler.ScrambleText(grid);
    TestMap::KeyScrambler(MapKeyText, 7, 4);
    const std::string wider = _mapScrambler.ScrambleText(grid);
    EXPECT_NE(small, wider);
    TestMap::KeyScrambler(MapKeyText, 6, 4);
    EXPECT_EQ(_mapScrambler.ScrambleText(grid), small);
}

TEST(MapFileTest, ChecksumCoversTerrainAndHexsidesOnly)
{
    TestMap map(1, 1);
    // The 848 is the sum of the character codes of the word. Added to it are the width, the
    // height, the terrain codes and the hexside bits: after the two edits below, 1 + 1 for the
    // size, 10 for Field and 8 for Down. Elevation and labels can change without making the
    // checksum stale.
    EXPECT_EQ(map.Checksum(), 848 + 1 + 1 + 1); // "Vellmoor", width, height, Clear
    map.SetHexside(0, 0, Direction::Down, HexsideLayer::Road);
    map.SetTerrain(0, 0, TerrainType::Field);
    EXPECT_EQ(map.Checksum(), 848 + 2 + 10 + 8);
    map.SetElevation(0, 0, 12);
    map.Labels().Append(MapLabel(MapPoint(0, 0), 0, 0, 0, "x"));
    EXPECT_EQ(map.Checksum(), 848 + 2 + 10 + 8);
}

TEST(MapFileTest, BadFilesAreRefusedWithFileAndLine)
{
    const std::string good = Fixture("demo.map");
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* phrase;
    };
    const std::vector<Case> cases = {
        {"empty", "", 1, "empty"},
        {"unknown version", ReplaceFirst(good, "2\n", "4\n"), 1, "map version"},
        {"size line", ReplaceFirst(good, "6 4 100 10 0 987", "6 4 100"), 2, "six whole numbers"},
        {"zero width", ReplaceFirst(good, "6 4 100", "0 4 100"), 2, "width 0 is out of range"},
        {"huge height", ReplaceFirst(good, "6 4 100", "6 1001 100"), 2, "height 1001 is out of range"},
        {"zero interval", ReplaceFirst(good, "100 10 0", "100 0 0"), 2, "contour interval 0"},
        {"compass", ReplaceFirst(good, "100 10 0", "100 10 5"), 2, "compass 5"},
        {"missing keyword", ReplaceFirst(good, "Terrain\n", "Terrane\n"), 3, "expected \"Terrain\""},
        {"short line", ReplaceFirst(good, "  vv e\n", "  vv\n"), 5, "has 4 characters"},
        {"trimmed line", ReplaceFirst(good, "oo   e\n", "oo\n"), 7, "has 2 characters"},
        {"short Windows line", ReplaceFirst(good, "oo   e\n", "oo  \r\n"), 7, "has 4 characters"},
        {"long line", ReplaceFirst(good, "  wwre\n", "  wwre \n"), 6, "longer than the map's 6 columns"},
        {"unknown terrain", ReplaceFirst(good, "  wwre", "  wqre"), 6, "unknown terrain character 'q' at hex (3, 2)"},
        {"unknown elevation", ReplaceFirst(good, "012210", "012A10"), 10, "unknown elevation character 'A'"},
        {"control hexside", ReplaceFirst(good, "     )\n     )", "     )\n     \x01"), 16,
         "unknown Road layer character of code 1"},
        {"high hexside", ReplaceFirst(good, "     !", "     `"), 17, "unknown Road layer character '`'"},
        {"unknown layer", ReplaceFirst(good, "Layer Stream", "Layer River"), 18, "unknown hexside layer \"River\""},
        {"layer twice", ReplaceFirst(good, "Layer Stream", "Layer Road"), 18, "given twice"},
        {"layers out of order", ReplaceFirst(good, "Layer Fort", "Layer Path"), 23,
         "the Path layer comes after the Stream layer"},
        {"label line", ReplaceFirst(good, "0 3 1 0 2", "0 x 1 0 2"), 30, "label line"},
        {"label size", ReplaceFirst(good, "0 3 1 0 2", "0 3 6 0 2"), 30, "label size 6"},
        {"label alignment", ReplaceFirst(good, "0 3 1 0 2", "0 3 1 3 2"), 30, "label alignment 3"},
        {"label colour", ReplaceFirst(good, "0 3 1 0 2", "0 3 1 0 -1"), 30, "label colour -1"},
        {"no End", ReplaceFirst(good, "End\n", ""), 31, "ends before its \"End\""},
        {"cut in a grid", good.substr(0, good.find("Layer Stream") + 22), 20, "has 2 characters"},
        {"cut before a grid line", good.substr(0, good.find("Layer Stream") + 13), 19,
         "ends before the Stream layer grid"},
        {"text after End", good + "\nmore\n", 33, "text after the \"End\" line"},
        {"scrambled checksum", ReplaceFirst(Fixture("demo-v3.map"), " 987\n", " 988\n"), 2,
         "checksum 988 does not match"},
    };
    for (const Case& test : cases) {
        // Differs from the fixture in size and has one marsh hex, so a refused read that had
        // already resized or filled the map would show in the comparison at the end of the loop.
        TestMap map(3, 2);
        map.SetTerrain(1, 1, TerrainType::Marsh);
        const TestMap before = map;
        FileError error;
        EXPECT_FALSE(ReadText(map, test.text, error)) << test.what;
        EXPECT_EQ(error.file, "Maps/test.map") << test.what;
        EXPECT_EQ(error.line, test.line) << test.what << ": " << error;
        EXPECT_EQ(error.field, "") << test.what;
        EXPECT_NE(error.what.find(test.phrase), std::string::npos) << test.what << ": " << error;
        EXPECT_EQ(error.Text(), "Maps/test.map, line " + std::to_string(test.line) + ": " + error.what);
        ExpectSameMap(before, map);
    }
}

// A scrambled grid character is unscrambled where it stands: one that unscrambles to no
// terrain letter is named as it unscrambles, one the scrambler never writes (not printable)
// as it stands, each at its own hex; the first of them in the line is the one refused.
TEST(MapFileTest, ScrambledGridCharactersAreRefusedAtTheirHex)
{
    const std::string good = Fixture("demo-v3.map");
    // The 8 is the length of "Terrain" and its line end, so this is the index of hex (0, 0). Each
    // row takes 7 characters, six hexes and a line end; hex (3, 2) is at 2 * 7 + 3 = 17 from here.
    const std::size_t grid = good.find("Terrain\n") + 8;
    // The character that unscrambles to plain at hex (x, y) of the 6 x 4 terrain grid.
    const auto scrambledAt = [&](int x, int y, char plain) {
        // What a character becomes depends on how many went before it, so the scrambler is keyed
        // as for this map and run over all the earlier hexes, skipping line ends. For (3, 2) that
        // is two rows of 6 and then 3, 15 in all. It works for the terrain grid because that is
        // the first one after keying.
        TestMap::KeyScrambler(MapKeyText, 6, 4);
        for (int row = 0; row <= y; ++row) {
            std::string line = good.substr(grid + static_cast<std::size_t>(row) * 7, 6);
            _mapScrambler.ScrambleInPlace(line.data(), row < y ? 6 : static_cast<std::size_t>(x));
        }
        return _mapScrambler.Scramble(plain);
    };
    const auto put = [&](std::string text, int x, int y, char c) {
        text[grid + static_cast<std::size_t>(y) * 7 + static_cast<std::size_t>(x)] = c;
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        int line;
        std::string message;
    };
    const std::string unknownAt32 = put(good, 3, 2, scrambledAt(3, 2, 'q'));
    // The last two cases spoil the same row twice. Damage at column 5 comes after the unknown
    // letter at column 3, which is named; damage at column 1 comes before it and is named instead.
    // A reader that looked for all damage first would fail the third case.
    const Case cases[] = {
        {"unknown", unknownAt32, 6, "unknown terrain character 'q' at hex (3, 2)"},
        {"damaged", put(good, 2, 1, '\x01'), 5, "a damaged terrain character of code 1 at hex (2, 1)"},
        {"damaged after unknown", put(unknownAt32, 5, 2, '\x7F'), 6, "unknown terrain character 'q' at hex (3, 2)"},
        {"unknown after damaged", put(unknownAt32, 1, 2, '\x7F'), 6,
         "a damaged terrain character of code 127 at hex (1, 2)"},
    };
    for (const Case& test : cases) {
        TestMap map(3, 2);
        const TestMap before = map;
        FileError error;
        EXPECT_FALSE(ReadText(map, test.text, error)) << test.what;
        EXPECT_EQ(error, (FileError{"Maps/test.map", test.line, "", test.message})) << test.what;
        ExpectSameMap(before, map);
    }
}

TEST(MapFileTest, EveryTruncationIsRefused)
{
    for (const char* name : {"demo.map", "demo-v3.map", "ridge.map"}) {
        const std::string text = Fixture(name);
        // Only the last line end may go: "End" at the very end of the file is complete.
        for (std::size_t length = 0; length + 1 < text.size(); ++length) {
            TestMap map;
            FileError error;
            EXPECT_FALSE(ReadText(map, text.substr(0, length), error)) << name << " cut at " << length;
        }
        TestMap map;
        FileError error;
        // With just the last line end gone the file still closes with a full "End". One character
        // less leaves "En", the longest cut that the loop above expects to be refused.
        EXPECT_TRUE(ReadText(map, text.substr(0, text.size() - 1), error)) << error;
    }
}

TEST(MapFileTest, WindowsLineEndsAreAccepted)
{
    std::string text = Fixture("ridge.map");
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ExpectSameMap(ReadGood(text), ReadGood(crlf));
}

TEST(MapFileTest, RefusedLoadLeavesTheMapForTheNextLoad)
{
    TestMap map;
    FileError error;
    ASSERT_TRUE(map.LoadMapFile(FixturePath("ridge.map"), error)) << error;
    const TestMap ridge = map;
    EXPECT_FALSE(map.LoadMapFile(FixturePath("no-such.map"), error));
    // A file that cannot be found has no line to blame: the line is 0, and Text then leaves that
    // part out.
    EXPECT_EQ(error, (FileError{FixturePath("no-such.map"), 0, "", "no such map file"}));
    EXPECT_EQ(error.Text(), FixturePath("no-such.map") + ": no such map file");
    // This file fails at its last terrain row, after the size and three rows were read, so nothing
    // of them may reach the map.
    EXPECT_FALSE(ReadText(map, ReplaceFirst(Fixture("demo.map"), "oo   e", "oo   "), error));
    ExpectSameMap(ridge, map);
    // A whole grid read and stored, but refused by its checksum.
    EXPECT_FALSE(ReadText(map, ReplaceFirst(Fixture("demo-v3.map"), " 987\n", " 988\n"), error));
    ExpectSameMap(ridge, map);
    ASSERT_TRUE(map.LoadMapFile(FixturePath("demo.map"), error)) << error;
    ExpectSameMap(ReadGood(Fixture("demo.map")), map);
}

// Saves a larger map as Maps/big.map in the test home, and keeps it in _big to compare with what
// an outer map takes from it. Each test writes its own outer file with ReadInclude.
class MapIncludeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A 10 x 8 map: terrain by column, a stream along row 3, labels here and there.
        TestMap big(10, 8);
        big.SetVersion(TestMap::ScrambledVersion);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 8; ++y) {
                // Terrain tells the column and elevation the row, so a rectangle taken from the
                // wrong place shows in each hex. Ten columns use codes 0 to 9, all of them valid
                // terrain.
                big.SetTerrain(x, y, static_cast<TerrainType>(x));
                big.SetElevation(x, y, y);
            }
        for (int x = 0; x < 10; ++x)
            big.SetHexside(x, 3, Direction::Down, HexsideLayer::Stream);
        big.SetHexside(4, 2, Direction::UpLeft, HexsideLayer::Wall);
        big.Labels().Append(MapLabel(MapPoint(5, 3), 1, 0, 0, "Mill"));
        big.Labels().Append(MapLabel(MapPoint(1, 1), 1, 0, 0, "Outside"));
        std::string error;
        std::filesystem::create_directories(TestHome() / "Maps");
        ASSERT_TRUE(big.SaveMapFile(TestHome() / "Maps/big.map", error)) << error;
        _big = big;
    }

    bool ReadInclude(const std::string& body, TestMap& map, FileError& error)
    {
        const std::string path = TestHome().WriteFile("Maps/outer.map", "2\nInclude\n" + body);
        return map.LoadMapFile(path, error);
    }

    TestMap _big;
};

TEST_F(MapIncludeTest, TakesTheRectangleAndSortsInItsLabels)
{
    TestMap map;
    FileError error;
    ASSERT_TRUE(ReadInclude("big.map\n4 2 6 4\n2.5 1 2 1 0 Bridge\n1 1 0 0 0 Zoo\nEnd\n", map, error)) << error;
    // The version is the outer file's own; the sub-map was saved as version 3.
    EXPECT_EQ(map.Version(), 2);
    ASSERT_EQ(map.Width(), 6);
    ASSERT_EQ(map.Height(), 4);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(map.Terrain(x, y), _big.Terrain(x + 4, y + 2));
            EXPECT_EQ(map.Elevation(x, y), y + 2);
        }
    // The stream under row 3 of the large map is now under row 1. SetHexside had set the other
    // side of each edge as well, so the row below holds the same stream as Up.
    EXPECT_TRUE(map.Hexsides(3, 1, HexsideLayer::Stream).Contains(Direction::Down));
    EXPECT_TRUE(map.Hexsides(3, 2, HexsideLayer::Stream).Contains(Direction::Up));
    // (4, 2) Up-Left pointed into column 3, now off the map: cleaned.
    EXPECT_TRUE(map.Hexsides(0, 0, HexsideLayer::Wall).IsEmpty());
    std::vector<std::string> texts;
    for (const auto* node = map.Labels().First(); node; node = node->_next)
        texts.emplace_back(node->_item.text.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Bridge", "Mill", "Zoo"}));
    // Mill stood at (5, 3), and taking off the corner (4, 2) gives (1, 1). It goes between the
    // outer file's two labels by its text, while the label at (1, 1) of the large map lies outside
    // the rectangle and is dropped.
    EXPECT_EQ(map.Labels().Item(2)->_item.position, MapPoint(1, 1));

    // Written out, the include becomes a whole map that reads back the same.
    ExpectSameMap(map, ReadGood(Written(map)));
}

TEST_F(MapIncludeTest, OddColumnStartsOneFurtherRight)
{
    TestMap odd;
    TestMap even;
    FileError error;
    // An x of 3 is moved to 4 and the width stays 6, so both includes take columns 4 to 9.
    ASSERT_TRUE(ReadInclude("big.map\n3 2 6 4\nEnd\n", odd, error)) << error;
    ASSERT_TRUE(ReadInclude("big.map\n4 2 6 4\nEnd\n", even, error)) << error;
    ExpectSameMap(even, odd);
}

TEST_F(MapIncludeTest, NamesWithAFolderAreTakenFromTheGameFolder)
{
    TestMap bare;
    TestMap withFolder;
    FileError error;
    ASSERT_TRUE(ReadInclude("big.map\n0 0 4 4\nEnd\n", bare, error)) << error;
    // The name uses a backslash and other capitals than the file on disk, and must still find
    // Maps/big.map on a system where both matter.
    ASSERT_TRUE(ReadInclude("Maps\\BIG.map\n0 0 4 4\nEnd\n", withFolder, error)) << error;
    ExpectSameMap(bare, withFolder);
}

TEST_F(MapIncludeTest, BadIncludesAreRefusedWithFileAndLine)
{
    TestHome().WriteFile("Maps/self.map", "2\nInclude\nself.map\n0 0 1 1\nEnd\n");
    TestHome().WriteFile("Maps/nested.map", "2\nInclude\nbig.map\n0 0 2 2\nEnd\n");
    TestHome().WriteFile("Maps/damaged.map", "2\n2 1 0 10 0 0\nTerrain\nqq\nElevation\n00\nEnd\n");
    struct Case {
        const char* what;
        std::string body;
        int line;
        const char* phrase;
    };
    const std::vector<Case> cases = {
        {"nested", "nested.map\n0 0 1 1\nEnd\n", 3, "cannot itself include another map"},
        {"absolute", "/etc/passwd\n0 0 1 1\nEnd\n", 3, "absolute path"},
        {"parent", "../big.map\n0 0 1 1\nEnd\n", 3, "leaves the game folder"},
        {"missing", "gone.map\n0 0 1 1\nEnd\n", 3, "cannot open the sub-map \"gone.map\""},
        {"damaged", "damaged.map\n0 0 1 1\nEnd\n", 3, "damaged.map, line 4: unknown terrain character 'q'"},
        {"outside", "big.map\n6 2 6 4\nEnd\n", 4, "does not lie inside the sub-map's 10 x 8 hexes"},
        {"odd outside", "big.map\n3 0 7 8\nEnd\n", 4, "an odd x starts one column further right"},
        {"empty", "big.map\n0 0 0 4\nEnd\n", 4, "does not lie inside"},
        {"negative", "big.map\n0 -2 2 4\nEnd\n", 4, "does not lie inside"},
        {"rectangle", "big.map\n0 0 2\nEnd\n", 4, "four whole numbers"},
        {"no End", "big.map\n0 0 2 2\n1 1 0 0 0 Hill\n", 6, "ends before its \"End\""},
    };
    const std::string outer = TestHome() / "Maps/outer.map";
    for (const Case& test : cases) {
        TestMap map;
        FileError error;
        EXPECT_FALSE(ReadInclude(test.body, map, error)) << test.what;
        // An error inside the sub-map is the outer file's, at the line naming the sub-map.
        EXPECT_EQ(error.file, outer) << test.what;
        EXPECT_EQ(error.line, test.line) << test.what << ": " << error;
        EXPECT_NE(error.what.find(test.phrase), std::string::npos) << test.what << ": " << error;
        EXPECT_EQ(error.Text(), outer + ", line " + std::to_string(test.line) + ": " + error.what);
        // A new TestMap is one hex wide, so this shows that no part of the sub-map was taken over.
        EXPECT_EQ(map.Width(), 1) << test.what;
    }
    TestMap map;
    FileError error;
    EXPECT_FALSE(map.LoadMapFile(TestHome() / "Maps/self.map", error));
    EXPECT_EQ(error, (FileError{TestHome() / "Maps/self.map", 3, "", "the map includes itself"}));
}

TEST(MapFileTest, WriterRefusesWhatCouldNotBeReadBack)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing. The
        // setters accept the bad values as they are; it is the writer that has to find them.
        void (*spoil)(TestMap&);
        const char* phrase;
    };
    // The limits are those of the reader: levels 0 to 39, terrain codes below 11, and six bits for
    // a hexside set, so the 64 set by Direction::None has no character. A line end in a label
    // would split it into two lines of the file.
    const Case cases[] = {
        {"level", [](TestMap& m) { m.SetElevation(1, 0, 40); }, "hex (1, 0): the elevation level 40"},
        {"negative level", [](TestMap& m) { m.SetElevation(0, 1, -1); }, "elevation level -1"},
        {"terrain", [](TestMap& m) { m.SetTerrain(0, 0, static_cast<TerrainType>(11)); }, "terrain code 11"},
        {"hexside", [](TestMap& m) { m.SetHexside(0, 0, Direction::None, HexsideLayer::Gate); }, "Gate layer holds 64"},
        {"compass", [](TestMap& m) { m.SetSpare(5); }, "compass 5"},
        {"interval", [](TestMap& m) { m.SetContourInterval(0); }, "contour interval 0"},
        {"label size", [](TestMap& m) { m.Labels().Append(MapLabel(MapPoint(0, 0), 6, 0, 0, "Big")); }, "size 6"},
        {"label alignment", [](TestMap& m) { m.Labels().Append(MapLabel(MapPoint(0, 0), 1, 3, 0, "Odd")); },
         "alignment 3"},
        {"label colour", [](TestMap& m) { m.Labels().Append(MapLabel(MapPoint(0, 0), 1, 0, 3, "Red")); }, "colour 3"},
        {"label line end", [](TestMap& m) { m.Labels().Append(MapLabel(MapPoint(0, 0), 1, 0, 0, "Two\nlines")); },
         "line end"},
    };
    const std::string path = TestHome().WriteFile("Maps/kept.map", "old contents");
    for (const Case& test : cases) {
        TestMap map(2, 2);
        test.spoil(map);
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(map.WriteMapFile(out, error)) << test.what;
        EXPECT_NE(error.find(test.phrase), std::string::npos) << test.what << ": " << error;
        // Not one character may be written before the whole map has been checked. Saving over an
        // existing file shows the same below: its old contents stay, and the error now starts with
        // the path.
        EXPECT_TRUE(out.str().empty()) << test.what;
        EXPECT_FALSE(map.SaveMapFile(path, error)) << test.what;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_EQ(TempHome::ReadFile(path), "old contents") << test.what;
    }
}

TEST(MapFileTest, WriterFailuresAreReported)
{
    const TestMap map = ReadGood(Fixture("ridge.map"));
    // The room runs out at the very first character, within the size line, and further on, so a
    // failure must be noticed wherever it falls.
    for (std::size_t room : {0, 10, 200}) {
        LimitedBuffer buffer(room);
        std::ostream out(&buffer);
        std::string error;
        EXPECT_FALSE(map.WriteMapFile(out, error)) << room;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(map.SaveMapFile(TestHome() / "no-folder/x.map", error));
    EXPECT_NE(error.find("no-folder"), std::string::npos);

    const std::string path = TestHome() / "Maps/ridge.map";
    std::filesystem::create_directories(TestHome() / "Maps");
    ASSERT_TRUE(map.SaveMapFile(path, error)) << error;
    EXPECT_EQ(TempHome::ReadFile(path), Fixture("ridge.map"));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(MapFileTest, NumbersIgnoreTheDesktopLocale)
{
    const std::locale comma(std::locale::classic(), new CommaNumbers);
    // Streams take the global locale when they are made, so from here on even those inside the
    // helpers and the map code start with comma and grouping. The previous locale is kept to be
    // put back for the tests that follow.
    const std::locale previous = std::locale::global(comma);
    TestMap map = ReadGood(Fixture("ridge.map"));
    map.SetSpare(0);
    map.SetBaseElevation(-2000);
    map.Labels().Append(MapLabel(MapPoint(1234.5, 0.25), 1, 0, 0, "Far"));
    std::ostringstream out;
    out.imbue(comma);
    std::string error;
    ASSERT_TRUE(map.WriteMapFile(out, error)) << error;
    std::locale::global(previous);
    // With the comma locale these would read "-2.000" and "1.234,5". The checksum is left out of
    // the text searched for, which stops at the blank before it.
    EXPECT_NE(out.str().find("8 5 -2000 25 0 "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\n1234.5 0.25 1 0 0 Far\n"), std::string::npos) << out.str();
    std::istringstream in(out.str());
    // The global locale is back to normal by now, so the comma has to be set on this stream by
    // hand to test the reader too.
    in.imbue(comma);
    TestMap back;
    FileError readError;
    ASSERT_TRUE(back.ReadMapFile(in, "Maps/comma.map", readError)) << readError;
    ExpectSameMap(map, back);
}
