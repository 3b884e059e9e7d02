// The map file: grid characters, the grids, the scrambler's keying and the checksum, the
// sub-map include, and the reader and writer of the whole file (docs/formats.md).
#include "MapFile.h"
#include "Auxiliary.h"
#include "DataFileOpener.h"
#include "LineReader.h"
#include "Map.h"
#include "RotorScrambler.h"
#include "SafeFileWrite.h"
#include "TextHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <locale>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Terrain letters by code.
constexpr char kTerrainLetters[TerrainTypeCount] = {'x', ' ', 'w', 'f', 'o', 's', 'b', 'c', 'v', 'r', 'e'};
constexpr int kHighestDigitLevel = 9;
constexpr int kLetterLevelOffset = 87; // "a" (97) is level 10
// One bit for each of the six sides: 1 + 2 + 4 + 8 + 16 + 32 = 63, so a set of hexsides is valid
// exactly when its bits lie in 0 to 63.
constexpr int kAllSixSides = 63;

// Keeps a stream in the classic "C" locale while a map file is read or written.
class ClassicLocale {
public:
    // imbue returns the locale that it replaces, so the one call both switches the stream and
    // remembers what the destructor must put back. The guard holds a reference, so the stream must
    // outlive it.
    explicit ClassicLocale(std::ios& stream) : _stream(stream), _previous(stream.imbue(std::locale::classic())) {}
    ~ClassicLocale() { _stream.imbue(_previous); }
    ClassicLocale(const ClassicLocale&) = delete;
    ClassicLocale& operator=(const ClassicLocale&) = delete;

private:
    std::ios& _stream;
    std::locale _previous;
};

// A line of the file quoted for a message: at most 40 characters, unprintable ones as "?".
std::string QuotedExcerpt(const std::string& text)
{
    constexpr std::size_t kShown = 40;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i)
        shown += IsPrintable(text[i]) ? text[i] : '?';
    // Only a cut text gets the dots: 40 characters are shown whole, 41 as the first 40 and "...".
    if (text.size() > kShown)
        shown += "...";
    return "\"" + shown + "\"";
}

// The leading :: is needed: without it the name would find this function itself and the call would
// never end.
std::string HexText(int x, int y) { return "hex " + ::HexText(x, y); }

// Reads exactly the given whole numbers from a line, with nothing else on it.
bool ParseInts(const std::string& line, std::initializer_list<int*> values)
{
    // Values are stored as they are read, so on failure the earlier ones have already changed;
    // callers pass locals and use them only when the answer is true. A number too large for an int
    // fails like a word does.
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    for (int* value : values)
        if (!(in >> *value))
            return false;
    in >> std::ws;
    // The test is for the end of the line, not for a good stream: skipping blanks on a line that
    // is already used up can set the fail bit although every number was read. "12 8" passes for
    // two values, "12 8 x" does not.
    return in.eof();
}

// Checks only that the line has the form of a label. The ranges of size, alignment and colour are
// left to ReadLabelLines, which can name the bad value.
bool ParseLabel(const std::string& line, MapLabel& label)
{
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    label.Read(in);
    return !in.fail();
}

// The names stand in index order, which is also the order that ReadLayers demands, so its messages
// can quote this text as the rule.
std::string LayerNamesText()
{
    std::string names;
    for (int k = 0; k < HexsideLayerCount; ++k)
        names += (k ? ", " : "") + std::string(HexsideLayerName(LayerOf(k)));
    return names;
}

// Gives the index of the layer, or -1 when no layer has exactly this name; the comparison minds
// upper and lower case.
int LayerByName(const std::string& name)
{
    for (int k = 0; k < HexsideLayerCount; ++k)
        if (name == HexsideLayerName(LayerOf(k)))
            return k;
    return -1;
}

std::string LayerWhat(HexsideLayer layer) { return std::string(HexsideLayerName(layer)) + " layer"; }

// For places where the file may not stop yet: running out of lines is an error here, unlike in
// ExpectNothingAfterEnd. The line comes back trimmed, so blanks around a keyword do not matter.
bool ReadKeywordLine(LineReader& in, std::string& line)
{
    if (!in.ReadLine(line))
        return in.Fail("the file ends before its \"End\" line");
    line = Trimmed(line);
    return true;
}

bool ExpectKeyword(LineReader& in, const char* keyword)
{
    std::string line;
    if (!ReadKeywordLine(in, line))
        return false;
    if (line != keyword)
        return in.Fail(std::string("expected \"") + keyword + "\"; found " + QuotedExcerpt(line));
    return true;
}

// Blank lines after "End" are allowed, any other text is refused.
bool ExpectNothingAfterEnd(LineReader& in)
{
    std::string line;
    while (in.ReadLine(line))
        if (!Trimmed(line).empty())
            return in.Fail("text after the \"End\" line: " + QuotedExcerpt(line));
    // ReadLine answers false both at the end of the file and when it fails, so the reader's error
    // decides which of the two ended the loop.
    return !in.Error().IsSet();
}

bool IsSameFile(const std::string& left, const std::string& right)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Asks the file system first, which sees through links and different spellings of a path. It
    // cannot answer for a name that is not on the disk, such as that of a stream in memory; then
    // the names themselves are compared below.
    if (fs::equivalent(left, right, error))
        return true;
    // Made absolute and normalised as text, "Maps/../Maps/a" and "Maps/a" become equal without
    // either file having to exist.
    const fs::path a = fs::absolute(left, error).lexically_normal();
    const fs::path b = fs::absolute(right, error).lexically_normal();
    return !error && a == b;
}

std::string RangeText(long long low, long long high)
{
    std::string text = "(";
    text += std::to_string(low) + " to " + std::to_string(high) + ")";
    return text;
}

} // namespace

// The code of a terrain is the place of its letter in the table: 'w' is third, so it gives code 2,
// and a blank gives code 1. On an unknown letter terrain is left as it was.
bool TerrainFromChar(char c, TerrainType& terrain)
{
    for (int code = 0; code < TerrainTypeCount; ++code) {
        if (kTerrainLetters[code] == c) {
            terrain = static_cast<TerrainType>(code);
            return true;
        }
    }
    return false;
}

bool TerrainChar(TerrainType terrain, char& c)
{
    const int code = static_cast<int>(terrain);
    // The code is checked before it is used as an index, since an enum can hold a number outside
    // the table. CheckWritable relies on this refusal to find such hexes.
    if (code < 0 || code >= TerrainTypeCount)
        return false;
    c = kTerrainLetters[code];
    return true;
}

bool ElevationFromChar(char c, int& level)
{
    if (c >= '0' && c <= '9') {
        level = c - '0';
        return true;
    }
    // The lowest letter is 87 + 9 + 1 = 97, 'a', for level 10; 'c' (99) gives 99 - 87 = 12. The
    // characters between '9' and 'a' stand for no level and are refused, capitals among them.
    if (c >= kLetterLevelOffset + kHighestDigitLevel + 1 && c <= kLetterLevelOffset + MaxElevationLevel) {
        level = c - kLetterLevelOffset;
        return true;
    }
    return false;
}

// The inverse of ElevationFromChar: level 7 becomes '7', level 12 becomes 87 + 12 = 99, 'c'. The
// two must change together, or saved maps would load with other heights.
bool ElevationChar(int level, char& c)
{
    if (level < 0 || level > MaxElevationLevel)
        return false;
    c = static_cast<char>(level <= kHighestDigitLevel ? '0' + level : kLetterLevelOffset + level);
    return true;
}

bool ReadTerrainChar(char c, MapHex& hex) { return TerrainFromChar(c, hex.terrain); }

// Has the shape that WriteGrid wants of its encode argument. CheckWritable calls it too, so the
// check and the writing cannot disagree on what has a letter.
bool WriteTerrainChar(const MapHex& hex, char& c) { return TerrainChar(hex.terrain, c); }

bool ReadElevationChar(char c, MapHex& hex) { return ElevationFromChar(c, hex.level); }

bool WriteElevationChar(const MapHex& hex, char& c) { return ElevationChar(hex.level, c); }

void SkipLine(std::istream& in)
{
    // The line end is consumed as well, so the next read starts on the following line; a last line
    // without one ends at the end of the stream. The character is kept as an int so that no byte
    // value can be mistaken for the end.
    for (int c = in.get(); c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
    }
}

// --- grids ---

// The table of a grid's characters: decode(char, int&) gives the value of one character.
template <typename Decode> Map::GridCharValues CharValuesOf(Decode decode)
{
    // Asks decode once for each of the 256 byte values, so that reading a grid costs one table
    // look-up per character. The entries are 16 bits wide to hold -1 beside values that may fill a
    // whole byte.
    Map::GridCharValues values;
    values.fill(-1);
    for (int c = 0; c < static_cast<int>(values.size()); ++c) {
        int value = 0;
        if (decode(static_cast<char>(c), value))
            values[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(value);
    }
    return values;
}

const Map::GridCharValues& TerrainValues()
{
    // Built on the first call and shared by all later ones; the table does not depend on any map.
    static const Map::GridCharValues values = CharValuesOf([](char c, int& value) {
        TerrainType terrain = TerrainType::Clear;
        if (!TerrainFromChar(c, terrain))
            return false;
        value = static_cast<int>(terrain);
        return true;
    });
    return values;
}

const Map::GridCharValues& ElevationValues()
{
    static const Map::GridCharValues values = CharValuesOf(ElevationFromChar);
    return values;
}

const Map::GridCharValues& HexsideValues()
{
    static const Map::GridCharValues values = CharValuesOf([](char c, int& value) {
        DirectionSet sides;
        if (!sides.AssignChar(c))
            return false;
        // The table keeps the bits of the set, and StoreGrids makes a DirectionSet from them
        // again, so a hexside plane can be summed for the checksum without looking at the hexes.
        value = sides.Bits();
        return true;
    });
    return values;
}

// The decoded grids of a map file: the terrain, the elevations and each layer that the
// file gives, in the order of the map's grid.
struct Map::GridPlanes {
    GridPlane terrain;
    GridPlane elevation;
    std::array<GridPlane, HexsideLayerCount> layers;
    // Says which planes belong to the map being read. A plane not given may still hold bytes of an
    // earlier map, so it must be skipped, not read as empty.
    std::array<bool, HexsideLayerCount> given{};
};

namespace {

// The values of the first count characters of a plain line, stored stride apart; the count
// of characters before the first that values refuses.
std::size_t DecodePlainLine(const std::string& line, std::size_t count, const Map::GridCharValues& values,
                            std::uint8_t* out, std::size_t stride)
{
    // With a stride of 2 the characters of a line go to out[0], out[2], out[4] and so on. The
    // index goes through unsigned char, since a negative char would reach outside the table.
    for (std::size_t x = 0; x < count; ++x, out += stride) {
        const std::int16_t value = values[static_cast<unsigned char>(line[x])];
        if (value < 0)
            return x;
        *out = static_cast<std::uint8_t>(value);
    }
    return count;
}

} // namespace

// The grid is kept column by column: each row of the file is spread over the columns, one
// byte apart from the row before, so that every grid is stored in a single sequential pass
// over the hexes afterwards rather than one pass of its own over them all. A scrambled line
// is unscrambled and decoded in one pass.
bool Map::DecodeGrid(LineReader& in, const std::string& what, const GridCharValues& values, GridPlane& plane)
{
    // Decided by the version, which ReadWholeMap must therefore have set before the first grid is
    // read.
    const bool scrambled = _version > PlainVersion;
    thread_local std::string line;
    const auto width = static_cast<std::size_t>(_width);
    const auto height = static_cast<std::size_t>(_height);
    // Bytes from an earlier use may remain after the resize; they are all overwritten when every
    // row decodes, and a plane that fails part way is not stored.
    plane.resize(width * height);
    const RotorScrambler::PreparedValues& prepared = _mapScrambler.Prepare(values);
    for (int y = 0; y < _height; ++y) {
        if (!in.ReadGridLine(_width, what, line))
            return false;
        // Hex (x, y) lies at x * height + y, so row y starts at byte y and steps by the height. In
        // a map 3 wide and 2 high, row 1 fills bytes 1, 3 and 5.
        std::uint8_t* const row = plane.data() + static_cast<std::size_t>(y);
        const std::size_t done = scrambled ? _mapScrambler.ScrambleIntoValues(line.data(), width, prepared, row, height)
                                           : DecodePlainLine(line, width, values, row, height);
        if (done == width)
            continue;
        const int x = static_cast<int>(done);
        // The scrambler only ever writes printable characters: any other one is damage.
        if (scrambled && !IsPrintable(line[done]))
            return in.Fail("a damaged " + what + " character " + CharText(line[done]) + " at " + HexText(x, y));
        // Turns the refused character into its plain form for the message. This needs the
        // scrambler still to stand where it stood before that character, and it moves the
        // scrambler on, which does no harm because the read ends here.
        const char plain = scrambled ? _mapScrambler.Scramble(line[done]) : line[done];
        return in.Fail("unknown " + what + " character " + CharText(plain) + " at " + HexText(x, y));
    }
    return true;
}

template <typename Encode> bool Map::WriteGrid(std::ostream& out, Encode encode) const
{
    const bool scrambled = _version > PlainVersion;
    std::string line(static_cast<std::size_t>(_width), ' ');
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            char c = ' ';
            // A hex without a character also fails the stream, so a caller that looks only at the
            // stream sees it too. Rows before it are already out; CheckWritable runs first so that
            // this does not come up in a normal save.
            if (!encode(Hex(x, y), c)) {
                out.setstate(std::ios::failbit);
                return false;
            }
            // Characters go through the scrambler row by row and from left to right, the order in
            // which DecodeGrid takes them back. The line ends stay outside it. Any other order
            // here would make the file unreadable.
            line[x] = scrambled ? _mapScrambler.Scramble(c) : c;
        }
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.put('\n');
        // Asked after each row, so a full disk stops the writing at once instead of after the
        // whole grid.
        if (!out)
            return false;
    }
    return true;
}

bool Map::WriteTerrain(std::ostream& out) const { return WriteGrid(out, WriteTerrainChar); }

bool Map::WriteElevations(std::ostream& out) const { return WriteGrid(out, WriteElevationChar); }

bool Map::WriteHexsideLayer(std::ostream& out, HexsideLayer layer) const
{
    return WriteGrid(out, [layer](const MapHex& hex, char& c) {
        const int bits = hex.Sides(layer).Bits();
        if (bits < 0 || bits > kAllSixSides)
            return false;
        // A set of sides is written as one printable character: no side is a blank, bits 5 give 32
        // + 5 = 37, '%', and all six give 32 + 63 = 95, '_'.
        c = static_cast<char>(' ' + bits);
        return true;
    });
}

bool Map::IsLayerEmpty(HexsideLayer layer) const
{
    // Stops at the first hex that carries the layer, so only a truly empty layer costs a walk over
    // the whole grid.
    for (const MapHex& hex : _grid)
        if (!hex.Sides(layer).IsEmpty())
            return false;
    return true;
}

// --- key and checksum ---

void Map::KeyScrambler(const char* keyText) const { KeyScrambler(keyText, _width, _height); }

void Map::KeyScrambler(const char* keyText, int width, int height)
{
    // Added as unsigned numbers, so that a large sum wraps round instead of overflowing. Reader
    // and writer must come to the same seed, hence it uses only the key text and the two sizes,
    // which the reader knows before the first grid.
    const std::uint32_t seed = static_cast<std::uint32_t>(width) + static_cast<std::uint32_t>(height) +
                               static_cast<std::uint32_t>(SignedByteSum(keyText));
    // The scrambler is shared by all maps, so although the method is const it discards the
    // position of any grid work under way. Key it right before the first grid and let no other map
    // be read or written until the last one is done.
    _mapScrambler.KeyFromSeed(static_cast<int>(seed));
}

int Map::Checksum() const
{
    // Must add up the same values as StoreGrids, which sums the planes while loading; a value
    // counted in only one of the two would make every saved scrambled map fail its check.
    std::uint32_t sum = 0;
    for (const MapHex& hex : _grid) {
        sum += static_cast<std::uint32_t>(hex.terrain);
        for (const DirectionSet& sides : hex.hexsides)
            sum += static_cast<std::uint32_t>(sides.Bits());
    }
    return ChecksumOf(sum);
}

// --- the whole file ---

bool Map::ReadWholeMap(LineReader& in, bool allowInclude)
{
    // Takes the version line, then either a size line with the full map or "Include" with a
    // sub-map. Each of the two ways reads up to and including the "End" line, so that only blank
    // lines may be left.
    std::string line;
    if (!in.ReadLine(line))
        return in.Fail("the file is empty; its first line must be the map version");
    int version = 0;
    if (!ParseInts(line, {&version}) || (version != PlainVersion && version != ScrambledVersion))
        return in.Fail("the first line must be the map version, 2 (plain) or 3 (scrambled); found " +
                       QuotedExcerpt(line));
    _version = version;
    if (!in.ReadLine(line))
        return in.Fail("the file ends before the size line");
    if (Trimmed(line) == "Include") {
        if (!allowInclude)
            return in.Fail("a sub-map cannot itself include another map");
        if (!ReadSubMap(in))
            return false;
        // ReadSubMap replaces this whole map by the sub-map, its version included. The version of
        // the including file counts, so it is put back: a plain file that includes a scrambled map
        // stays plain.
        _version = version;
    } else if (!ReadFullForm(in, line)) {
        return false;
    }
    return ExpectNothingAfterEnd(in);
}

bool Map::ReadFullForm(LineReader& in, const std::string& sizeLine)
{
    // Reads everything after the version. Values are checked before they are stored and before the
    // grid is sized, so a wild size in the file never turns into a huge allocation.
    int width = 0, height = 0, base = 0, interval = 0, compass = 0, checksum = 0;
    if (!ParseInts(sizeLine, {&width, &height, &base, &interval, &compass, &checksum}))
        return in.Fail(
            "expected the size line \"width height base-elevation contour-interval compass "
            "checksum\" (six whole numbers) or \"Include\"; found " +
            QuotedExcerpt(sizeLine));
    if (!InRange(width, 1, MaxSide))
        return in.Fail("the width " + std::to_string(width) + " is out of range " + RangeText(1, MaxSide));
    if (!InRange(height, 1, MaxSide))
        return in.Fail("the height " + std::to_string(height) + " is out of range " + RangeText(1, MaxSide));
    if (!InRange(base, -MaxBaseElevation, MaxBaseElevation))
        return in.Fail("the base elevation " + std::to_string(base) + " is out of range " +
                       RangeText(-MaxBaseElevation, MaxBaseElevation));
    if (!InRange(interval, MinContourInterval, MaxContourInterval))
        return in.Fail("the contour interval " + std::to_string(interval) + " is out of range " +
                       RangeText(MinContourInterval, MaxContourInterval));
    if (!InRange(compass, 0, MaxMapCompass))
        return in.Fail("the compass " + std::to_string(compass) + " is out of range " + RangeText(0, MaxMapCompass));
    // Remembered because the checksum stands on this line but can be compared only after all grids
    // are read, when the reader is many lines further on.
    const int sizeLineNumber = in.LineNumber();
    _width = width;
    _height = height;
    // Sized only: StoreGrids writes every hex whole.
    EditGrid().resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    _baseElevation = base;
    _contourInterval = interval;
    _spare = compass;

    // Comes after the width and height are stored, since they are part of the key, and before the
    // first grid. The scrambler then runs on through all grids without a new key, as in WriteBody.
    if (_version > PlainVersion)
        KeyScrambler(MapKeyText);
    // Kept from one read to the next, so that a load of a map of the same size touches no
    // memory for the first time.
    thread_local GridPlanes planes;
    // The planes outlive the call, so without this a layer of the map read before would be stored
    // in this one.
    planes.given.fill(false);
    // The tests run from left to right and stop at the first failure, which fixes the order of the
    // blocks and leaves the reader at the line to blame.
    if (!ExpectKeyword(in, "Terrain") || !DecodeGrid(in, "terrain", TerrainValues(), planes.terrain) ||
        !ExpectKeyword(in, "Elevation") || !DecodeGrid(in, "elevation", ElevationValues(), planes.elevation))
        return false;
    std::string line;
    if (!ReadLayers(in, line, planes))
        return false;
    // The hexes are stored before the checksum is asked: a map that fails it is not kept.
    const int sum = ChecksumOf(StoreGrids(planes));
    // Only a scrambled map is held to its checksum. In a plain one the number must be there but
    // may be anything, so a map can be edited by hand without working it out again.
    if (_version > PlainVersion && sum != checksum)
        return in.FailAt(sizeLineNumber, "the checksum " + std::to_string(checksum) + " does not match the map (" +
                                             std::to_string(sum) + "): the file is damaged");
    // ReadLayers has already taken this line from the file. "Labels" opens a list that ends with
    // its own "End"; without labels this line must be the "End" itself. The labels keep the order
    // of the file.
    if (line == "Labels")
        return ReadLabelLines(in, false);
    if (line == "End")
        return true;
    return in.Fail("expected \"Layer <name>\", \"Labels\" or \"End\"; found " + QuotedExcerpt(line));
}

int Map::ChecksumOf(std::uint32_t valueSum) const
{
    // Uses the map's width and height, so they must be set first. A map 2 wide and 1 high with
    // values summing to 8 gives 11 plus the byte sum of the key text. The file holds the result as
    // a signed number, so it may be negative.
    return static_cast<int>(static_cast<std::uint32_t>(SignedByteSum(MapKeyText)) + static_cast<std::uint32_t>(_width) +
                            static_cast<std::uint32_t>(_height) + valueSum);
}

std::uint32_t Map::StoreGrids(const GridPlanes& planes)
{
    std::uint32_t sum = 0;
    // A block of hexes at a time is made in a buffer that stays in the nearest cache and is
    // then copied into the grid whole, so that the grid's memory is written once, in long
    // runs, rather than a field at a time from each plane.
    constexpr std::size_t Block = 256;
    std::array<MapHex, Block> made;
    std::vector<MapHex>& grid = EditGrid();
    for (std::size_t first = 0; first < grid.size(); first += Block) {
        // The last block may be short: 600 hexes are made as 256, 256 and 88.
        const std::size_t count = std::min(Block, grid.size() - first);
        for (std::size_t at = 0; at < count; ++at) {
            MapHex& hex = made[at];
            // The buffer still holds the hexes of the previous block. Without a new hex here, a
            // layer that the file does not give would keep whatever the buffer last held.
            hex = MapHex();
            hex.terrain = static_cast<TerrainType>(planes.terrain[first + at]);
            sum += planes.terrain[first + at];
            hex.level = planes.elevation[first + at];
        }
        for (std::size_t k = 0; k < planes.layers.size(); ++k) {
            // A layer left out of the file stays empty in the new hexes and adds nothing to the
            // sum.
            if (!planes.given[k])
                continue;
            const std::uint8_t* const values = planes.layers[k].data() + first;
            for (std::size_t at = 0; at < count; ++at) {
                made[at].hexsides[k] = DirectionSet(values[at]);
                sum += values[at];
            }
        }
        // Copies raw bytes, so MapHex must stay a type that can be copied that way; a member that
        // owns memory, such as a string, would break this.
        std::memcpy(static_cast<void*>(grid.data() + first), made.data(), count * sizeof(MapHex));
    }
    return sum;
}

bool Map::ReadLayers(LineReader& in, std::string& line, GridPlanes& planes)
{
    static const std::string kKeyword = "Layer";
    // Layers must come with rising index. Starting at -1 lets any layer be the first, and every
    // later one must lie above the one before it.
    int previous = -1;
    for (;;) {
        if (!ReadKeywordLine(in, line))
            return false;
        // "Layer" must be a whole word: "Layer" followed by a blank or tab starts a block, while
        // "Layers" is handed back to the caller, which refuses it as an unexpected line.
        if (line.compare(0, kKeyword.size(), kKeyword) != 0 ||
            (line.size() > kKeyword.size() && line[kKeyword.size()] != ' ' && line[kKeyword.size()] != '\t'))
            return true;
        const std::string name = Trimmed(line.substr(kKeyword.size()));
        const int k = LayerByName(name);
        if (k < 0)
            return in.Fail("unknown hexside layer " + QuotedExcerpt(name) + "; the layers are " + LayerNamesText());
        if (k == previous)
            return in.Fail("the " + name + " layer is given twice");
        if (k < previous)
            return in.Fail("the " + name + " layer comes after the " + HexsideLayerName(LayerOf(previous)) +
                           " layer; layers go in the order " + LayerNamesText());
        const auto index = static_cast<std::size_t>(k);
        if (!DecodeGrid(in, LayerWhat(LayerOf(k)), HexsideValues(), planes.layers[index]))
            return false;
        // Set only after the grid is complete, as it is the sign for StoreGrids that the plane can
        // be used.
        planes.given[index] = true;
        previous = k;
    }
}

bool Map::ReadLabelLines(LineReader& in, bool sorted)
{
    std::string line;
    for (;;) {
        if (!in.ReadLine(line))
            return in.Fail("the file ends before its \"End\" line");
        // The "End" test uses a trimmed copy, but the label is parsed from the line as it stands,
        // so blanks belonging to its text are not cut off here.
        if (Trimmed(line) == "End")
            return true;
        MapLabel label;
        if (!ParseLabel(line, label))
            return in.Fail("expected a label line \"x y size alignment colour text\" or \"End\"; found " +
                           QuotedExcerpt(line));
        // These limits are the ones that CheckWritable applies; widening them only here would let
        // in labels that could not be saved again.
        if (!InRange(label.size, 0, MaxLabelSize))
            return in.Fail("the label size " + std::to_string(label.size) + " is out of range " +
                           RangeText(0, MaxLabelSize));
        if (!InRange(label.alignment, 0, MaxLabelAlignment))
            return in.Fail("the label alignment " + std::to_string(label.alignment) + " is out of range " +
                           RangeText(0, MaxLabelAlignment));
        if (!InRange(label.colour, 0, MaxLabelColour))
            return in.Fail("the label colour " + std::to_string(label.colour) + " is out of range " +
                           RangeText(0, MaxLabelColour));
        if (label.text.Length() > MaxLabelTextLength)
            return in.Fail("the label text is longer than " + std::to_string(MaxLabelTextLength) + " characters");
        // Labels stored before a bad line stay in this map; that is harmless only because callers
        // drop a map that was not read to its end.
        if (sorted)
            InsertLabelSorted(label);
        else
            _labels.Append(label);
    }
}

// The name, the rectangle and the label lines come from the including file, the hexes from the
// sub-map's own file through a second reader.
bool Map::ReadSubMap(LineReader& in)
{
    std::string name;
    if (!in.ReadLine(name))
        return in.Fail("the file ends before the sub-map's name");
    name = Trimmed(name);
    // Kept for the messages: trouble in the other file is reported at the line that names it, and
    // a bad rectangle at its own line, though it can be judged only once the sub-map's size is
    // known.
    const int nameLine = in.LineNumber();
    std::string rectangle;
    if (!in.ReadLine(rectangle))
        return in.Fail("the file ends before the sub-map's rectangle");
    int x = 0, y = 0, w = 0, h = 0;
    if (!ParseInts(rectangle, {&x, &y, &w, &h}))
        return in.Fail("expected the sub-map's rectangle \"x y width height\" (four whole numbers); found " +
                       QuotedExcerpt(rectangle));
    const int rectangleLine = in.LineNumber();

    std::string path;
    std::string refusal;
    if (!ResolveGameFile(XCString("Maps"), name.c_str(), path, refusal))
        return in.FailAt(nameLine, "the sub-map's " + refusal);
    // Such a file would be refused in any case, as a sub-map may not hold an "Include"; asking
    // first gives the message that fits.
    if (IsSameFile(path, in.FileName()))
        return in.FailAt(nameLine, "the map includes itself");
    std::string why;
    const std::unique_ptr<std::istream> file = OpenDataFile(path, "map file", why);
    if (!file)
        return in.FailAt(nameLine, "cannot open the sub-map " + QuotedExcerpt(name) + " (" + why + ")");
    LineReader subReader(*file, path);
    Map subMap;
    if (!subMap.ReadWholeMap(subReader, false))
        return in.FailAt(nameLine, "in the sub-map " + QuotedExcerpt(name) + ": " + subReader.Error().Text());

    // An odd x keeps the column parity by starting one column further right.
    const long long firstColumn = static_cast<long long>(x) + (x % 2 != 0 ? 1 : 0);
    // With x 3 and w 5 the first column is 4 and the last is 8, so the sub-map must be at least 9
    // wide. The sums are made in long long, as x and w come straight from the file and could
    // overflow an int.
    if (x < 0 || y < 0 || w < 1 || h < 1 || firstColumn + w > subMap.Width() ||
        static_cast<long long>(y) + h > subMap.Height()) {
        const std::string size = std::to_string(subMap.Width()) + " x " + std::to_string(subMap.Height());
        const char* parity = x % 2 != 0 ? " (an odd x starts one column further right)" : "";
        return in.FailAt(rectangleLine, "the rectangle " + QuotedExcerpt(Trimmed(rectangle)) +
                                            " does not lie inside the sub-map's " + size + " hexes" + parity);
    }
    // The shift must come before the cut. For x 10 and w 20 in a map 30 wide, cutting first would
    // keep columns 0 to 19 and lose 20 to 29. Shift turns -3 into -4, which is why the check above
    // counts from column 4 for x 3.
    subMap.Shift(-x, -y);
    // The answer needs no test: the check above has put w and h between 1 and the size of a map
    // that was itself accepted.
    subMap.SetSize(w, h);
    // These labels come from the including file and join those that the sub-map brought along.
    // They are read after the shift and the cut, so their positions count from the corner of the
    // rectangle.
    if (!subMap.ReadLabelLines(in, true))
        return false;
    *this = std::move(subMap);
    return true;
}

bool Map::ReadMapFile(std::istream& in, const std::string& fileName, FileError& error)
{
    // Everything is read into this separate map, so a failure at any line, even in the checksum,
    // leaves the present one as it was.
    Map fresh;
    if (!fresh.ReadMapFileHere(in, fileName, error))
        return false;
    *this = std::move(fresh);
    return true;
}

bool Map::ReadMapFileHere(std::istream& in, const std::string& fileName, FileError& error)
{
    // Set before the first line is read and undone on every way out, so the caller's stream gets
    // its own locale back after a failure too.
    ClassicLocale classic(in);
    // Must come before the first line: the mark would otherwise stand in front of the version
    // number and make it unreadable.
    SkipByteOrderMark(in);
    LineReader reader(in, fileName);
    if (!ReadWholeMap(reader, true)) {
        error = reader.Error().IsSet() ? reader.Error() : FileError{fileName, 0, {}, "the map cannot be read"};
        return false;
    }
    error = {};
    return true;
}

bool Map::LoadMapFile(const std::string& path, FileError& error)
{
    std::string refusal;
    const std::unique_ptr<std::istream> file = OpenDataFile(path, "map file", refusal);
    if (!file) {
        error = WholeFileError(path, refusal);
        return false;
    }
    return ReadMapFile(*file, path, error);
}

bool Map::LoadMapFileInPlace(const std::string& path, FileError& error)
{
    std::string refusal;
    const std::unique_ptr<std::istream> file = OpenDataFile(path, "map file", refusal);
    if (!file) {
        error = WholeFileError(path, refusal);
        Reset();
        return false;
    }
    // The new map starts from a fresh one that borrows this map's grid memory: a map of the
    // same size or smaller is read with no allocation and no page touched for the first time.
    Map fresh;
    // From here until the move below, this map's size no longer fits its grid, so no hex of it may
    // be asked for. Both sides go through EditGrid, so marks taken earlier no longer match.
    fresh.EditGrid().swap(EditGrid());
    const bool read = fresh.ReadMapFileHere(*file, path, error);
    *this = std::move(fresh);
    // Unlike ReadMapFile, the fresh map is moved in even after a failure, because it holds this
    // map's memory. What it had read by then is incomplete and has to be cleared away.
    if (!read) {
        _labels.Clear();
        Reset();
    }
    return read;
}

// Runs before the first byte goes out, so a refusal leaves no half-written file. It holds the map
// to the limits of ReadFullForm and ReadLabelLines; a new limit there needs its partner here.
bool Map::CheckWritable(std::string& error) const
{
    error.clear();
    if (_version != PlainVersion && _version != ScrambledVersion)
        error = "the map version " + std::to_string(_version) + " cannot be written (2 or 3)";
    else if (!InRange(_baseElevation, -MaxBaseElevation, MaxBaseElevation))
        error = "the base elevation " + std::to_string(_baseElevation) + " is out of range " +
                RangeText(-MaxBaseElevation, MaxBaseElevation);
    else if (!InRange(_contourInterval, MinContourInterval, MaxContourInterval))
        error = "the contour interval " + std::to_string(_contourInterval) + " is out of range " +
                RangeText(MinContourInterval, MaxContourInterval);
    else if (!InRange(_spare, 0, MaxMapCompass))
        error = "the compass " + std::to_string(_spare) + " is out of range " + RangeText(0, MaxMapCompass);
    if (!error.empty())
        return false;

    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            const MapHex& hex = Hex(x, y);
            // The character itself is not used; the call only shows whether there is one.
            char c = ' ';
            if (!WriteTerrainChar(hex, c))
                error = HexText(x, y) + ": the terrain code " + std::to_string(static_cast<int>(hex.terrain)) +
                        " has no map file letter";
            else if (!WriteElevationChar(hex, c))
                error = HexText(x, y) + ": the elevation level " + std::to_string(hex.level) + " cannot be written " +
                        RangeText(0, MaxElevationLevel);
            // The condition on error skips the layers when the terrain or elevation is already bad
            // and stops at the first bad layer, so a later fault never replaces the first message.
            for (int k = 0; error.empty() && k < HexsideLayerCount; ++k)
                if (!InRange(hex.hexsides[k].Bits(), 0, kAllSixSides))
                    error = HexText(x, y) + ": the " + LayerWhat(LayerOf(k)) + " holds " +
                            std::to_string(hex.hexsides[k].Bits()) + ", which is no set of hexsides";
            if (!error.empty())
                return false;
        }
    }

    // A label takes one line of the file, so a text with a line break in it would come back as two
    // lines, the second of them no label. Such a text is refused, not changed.
    for (const auto* node = _labels.First(); node; node = node->_next) {
        const MapLabel& label = node->_item;
        const std::string text = label.text.Text();
        const std::string which = "the label " + QuotedExcerpt(text);
        if (!InRange(label.size, 0, MaxLabelSize))
            error =
                which + " has the size " + std::to_string(label.size) + ", out of range " + RangeText(0, MaxLabelSize);
        else if (!InRange(label.alignment, 0, MaxLabelAlignment))
            error = which + " has the alignment " + std::to_string(label.alignment) + ", out of range " +
                    RangeText(0, MaxLabelAlignment);
        else if (!InRange(label.colour, 0, MaxLabelColour))
            error = which + " has the colour " + std::to_string(label.colour) + ", out of range " +
                    RangeText(0, MaxLabelColour);
        else if (!std::isfinite(label.position.x) || !std::isfinite(label.position.y))
            error = which + " has no finite position";
        else if (text.size() > static_cast<std::size_t>(MaxLabelTextLength))
            error = which + " is longer than " + std::to_string(MaxLabelTextLength) + " characters";
        else if (text.find('\n') != std::string::npos || (!text.empty() && text.back() == '\r'))
            error = which + " holds a line end";
        if (!error.empty())
            return false;
    }
    return true;
}

bool Map::WriteBody(std::ostream& out) const
{
    // The six values stand in the order in which ReadFullForm parses them. The checksum is written
    // for a plain map as well, where the reader wants a number but does not compare it.
    out << _version << '\n'
        << _width << ' ' << _height << ' ' << _baseElevation << ' ' << _contourInterval << ' ' << _spare << ' '
        << Checksum() << '\n';
    // Keyed after the checksum and right before the first grid, the same point as in the reader.
    // The grids must then follow without a break, since each carries on where the scrambler
    // stopped.
    if (_version > PlainVersion)
        KeyScrambler(MapKeyText);
    out << "Terrain\n";
    if (!WriteTerrain(out))
        return false;
    out << "Elevation\n";
    if (!WriteElevations(out))
        return false;
    // Walking the layers by index gives the rising order that ReadLayers insists on.
    for (int k = 0; k < HexsideLayerCount; ++k) {
        const HexsideLayer layer = LayerOf(k);
        // An empty layer is left out; the reader starts from hexes without hexsides, so it comes
        // back empty all the same.
        if (IsLayerEmpty(layer))
            continue;
        out << "Layer " << HexsideLayerName(layer) << '\n';
        if (!WriteHexsideLayer(out, layer))
            return false;
    }
    if (_labels.First()) {
        out << "Labels\n";
        if (!WriteMapLabels(out, _labels))
            return false;
    }
    out << "End\n";
    // Pushes out what is still buffered, so that a failure at the very end is seen in the answer
    // and not after success was reported.
    out.flush();
    return static_cast<bool>(out);
}

bool Map::WriteMapFile(std::ostream& out, std::string& error) const
{
    if (!CheckWritable(error))
        return false;
    // In a locale that groups digits a width of 1000 could be written as "1,000", which ParseInts
    // refuses.
    ClassicLocale classic(out);
    if (!WriteBody(out)) {
        error = "the map could not be written: the output failed";
        return false;
    }
    return true;
}

bool Map::SaveMapFile(const std::string& path, std::string& error) const
{
    if (!CheckWritable(error)) {
        // CheckWritable knows only the map, so the path is put in front of its message here.
        error = path + ": " + error;
        return false;
    }
    // The body is written through a callback whose answer tells WriteFileSafely whether the
    // content is complete; a false one must keep the file from taking its final name.
    return WriteFileSafely(
        path, [this](std::ostream& out) { return WriteBody(out); }, error);
}
