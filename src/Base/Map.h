// The map layer of the engine: the grid of hexes with terrain, elevation and hexside
// features, the labels drawn on the map, the queries the rules ask of a hex, the edits
// (resize, shift, paste, hexsides with their mirror on the neighbour) and the map file.
#pragma once

#include "Direction.h"
#include "EditStamp.h"
#include "FileError.h"
#include "HexGeometry.h"
#include "HexPos.h"
#include "MapHex.h"
#include "MapLabel.h"
#include "Terrain.h"
#include "XCList.h"
#include "XCString.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class LineReader;

class Map {
public:
    // The value that each character of a grid stands for, -1 where it stands for none.
    using GridCharValues = std::array<std::int16_t, 256>;
    // Largest width and height a map may have; larger sizes are refused.
    static constexpr int MaxSide = 1000;
    // The version of a map made by the program: its grid characters are scrambled.
    static constexpr int ScrambledVersion = 3;
    // The version of a plain map, written by hand or decoded by the data tool.
    static constexpr int PlainVersion = 2;

    // A map of new hexes (Clear, level 0, no hexsides); a size outside 1..MaxSide is
    // taken as the nearest allowed one.
    explicit Map(int width = 1, int height = 1);
    Map(const Map&) = default;
    Map(Map&&) = default;
    Map& operator=(const Map&) = default;
    Map& operator=(Map&&) = default;
    virtual ~Map();

    // Header values.
    int Version() const { return _version; }
    // Takes 2 (plain) or 3 (scrambled); false and unchanged for anything else.
    bool SetVersion(int version);
    int Width() const { return _width; }
    int Height() const { return _height; }
    void SetBaseElevation(int feet) { _baseElevation = feet; }
    void SetContourInterval(int feet) { _contourInterval = feet; }
    bool ElevationsDoubled() const { return _elevationsDoubled != 0; }
    // The map's last header value; the map file keeps the compass orientation (0 to 4,
    // the row of compass words of the map view) in it.
    int Spare() const { return _spare; }

    XCList<MapLabel>& Labels() { return _labels; }
    const XCList<MapLabel>& Labels() const { return _labels; }

    // Queries; x and y must lie on the map unless said otherwise.
    TerrainType Terrain(int x, int y) const { return Hex(x, y).terrain; }
    int Elevation(int x, int y) const { return Hex(x, y).level; }
    // Height in feet: level * contour interval + base elevation.
    int ElevationHeight(int x, int y) const;
    DirectionSet Hexsides(int x, int y, HexsideLayer layer) const { return Hex(x, y).Sides(layer); }
    // Any x and y.
    bool IsOnMap(int x, int y) const { return x >= 0 && x < _width && y >= 0 && y < _height; }
    // The hex across side d; false, out untouched, when it lies off the map. Inline: the path
    // searches ask it for every step they weigh.
    bool Neighbour(Direction d, int x, int y, HexPos& out) const
    {
        return NeighbourInGrid(d, x, y, out, _width, _height);
    }
    // The square of hexes within r columns and rows of (x, y), clipped to the map.
    void ClampRange(int x, int y, int r, int& x0, int& x1, int& y0, int& y1) const;
    const char* TerrainName(int x, int y) const { return Hex(x, y).TerrainName(); }
    // Village, Chateau, Forest or Orchard.
    bool IsConcealingTerrain(int x, int y) const;
    bool IsDisorderTerrain(int x, int y, bool lineOrCavalry) const;
    // No hex carries the layer.
    bool IsLayerEmpty(HexsideLayer layer) const;

    // Edits of one hex.
    void SetTerrain(int x, int y, TerrainType terrain) { HexAt(x, y).terrain = terrain; }
    void SetElevation(int x, int y, int level) { HexAt(x, y).level = level; }
    // Adds (removes) the feature on side d; a two-sided layer also on the neighbour's
    // opposite side when there is a neighbour.
    void SetHexside(int x, int y, Direction d, HexsideLayer layer);

    // Edits of the whole map. The sizing edits answer false, and change nothing, for a size
    // outside 1..MaxSide.
    bool Resize(int newWidth, int newHeight);

    // The whole map file (see docs/formats.md). The readers read into a fresh map and
    // take it over only on success: on failure this map is unchanged and error names the
    // file and line (0 for the file as a whole). fileName names the stream in messages and
    // is the including file when a sub-map include is checked against itself. An error
    // inside a sub-map is the including file's, at the line that names the sub-map, with
    // the sub-map's own message in its what.
    [[nodiscard]] bool ReadMapFile(std::istream& in, const std::string& fileName, FileError& error);
    [[nodiscard]] bool LoadMapFile(const std::string& path, FileError& error);
    // The writers refuse, writing nothing, a map that the reader could not read back (a
    // level above 39, say), and answer false when the stream or the file fails. The file
    // is written beside its final name and renamed into place only when complete.
    bool WriteMapFile(std::ostream& out, std::string& error) const;
    bool SaveMapFile(const std::string& path, std::string& error) const;

protected:
    // A 1 x 1 Clear map, base elevation 0, contour interval 10, spare 0, not doubled;
    // labels below (1, 1) are kept, the version too.
    void Reset();

    int ContourInterval() const { return _contourInterval; }
    const MapHex& Hex(int x, int y) const
    {
        assert(IsOnMap(x, y));
        return _grid[GridIndex(x, y)];
    }
    bool IsFord(int x, int y) const { return Hex(x, y).IsFord(); }
    bool IsVillageOrForest(int x, int y) const;
    bool IsBuildingOrRough(int x, int y) const;
    // The hex and every neighbour on the map are Village or Forest.
    bool IsInsideVillageOrForest(int x, int y) const;
    // Side d carries High or Gate: no contact across it.
    bool HasHighOrGate(int x, int y, Direction d) const;
    // Side d carries Hedge, Wall, Embank, Stream (not when season is 2, frozen), Gate or
    // Fort, or the neighbour's opposite side carries Embank or Fort.
    bool IsObstructedHexside(int x, int y, Direction d, int season) const;
    MapHex& HexAt(int x, int y)
    {
        assert(IsOnMap(x, y));
        _hexEdits.NoteEdit();
        return _grid[GridIndex(x, y)];
    }
    // Changes whenever a hex may have changed: equal marks of this map mean the same hexes.
    EditStamp::Mark HexEdits() const { return _hexEdits.Now(); }
    // LoadMapFile into this map's own grid memory, for a load that discards everything when a
    // part fails: on failure the map is Reset, its labels gone too, and error says why.
    [[nodiscard]] bool LoadMapFileInPlace(const std::string& path, FileError& error);

private:
    // width columns of height new hexes, in the grid's memory when it has room.
    void AllocateGrid();
    void FreeGrid();
    // Copies every hex of a map of the same size.
    void CopyGrid(const Map& other);
    // The grid, for a write to it.
    std::vector<MapHex>& EditGrid()
    {
        _hexEdits.NoteEdit();
        return _grid;
    }
    int BaseElevation() const { return _baseElevation; }
    void SetSpare(int value) { _spare = value; }
    // The hex's InfoText followed by AtHexText.
    XCString HexInfoText(int x, int y) const;

    // Edits of one hex's hexsides, and of the whole map.
    void ClearHexside(int x, int y, Direction d, HexsideLayer layer);
    // Copies each two-sided feature on side d onto the neighbour's opposite side where it
    // is missing.
    void MirrorHexsides(int x, int y, Direction d);
    void MirrorAllHexsides();
    // Removes d1, and d2 and d3 unless they are None, from every layer but the roads.
    void ClearHexsidesOf(int x, int y, Direction d1, Direction d2, Direction d3);
    // Removes the non-road features that point off the map from the first rows of a left
    // (x 0) or right edge column, and from the first columns of a top (y 0) or bottom row.
    void ClearEdgeColumn(int x, int rows);
    void ClearEdgeRow(int y, int columns);
    // Resize, then PruneLabels and MirrorAllHexsides.
    bool SetSize(int newWidth, int newHeight);
    // Moves every hex by (dx, dy) within the same size; hexes that leave are dropped,
    // uncovered hexes are new, and the edge that the hexes moved against is cleaned.
    void ShiftGrid(int dx, int dy);
    // An odd dx goes one column further from zero, so every hex keeps its column parity;
    // then ShiftGrid and ShiftLabels.
    void Shift(int dx, int dy);
    // Moves every label; a label that leaves [0, width) x [0, height) is removed.
    void ShiftLabels(double dx, double dy);
    // Removes every label whose x is not below the width or whose y is not below the height.
    void PruneLabels();
    // Copies the source's hexes moved by (dx, dy) where they land on this map, adds its
    // labels that land on the map in text order, then MirrorAllHexsides.
    void Paste(const Map& source, int dx, int dy);
    // Once per map: marks the elevations doubled and, with apply, doubles every level and
    // halves the contour interval. An odd interval cannot be halved without changing every
    // height, so then nothing changes and the answer is false.
    bool DoubleElevations(bool apply);

    // Map file grids and keying. The file's reader stores each value as it stands: it
    // neither mirrors hexsides nor enforces the layer groups.
    bool WriteTerrain(std::ostream& out) const;
    bool WriteElevations(std::ostream& out) const;
    bool WriteHexsideLayer(std::ostream& out, HexsideLayer layer) const;
    // The sub-map include, read after its "Include" line: the next line names a map file in
    // "Maps", the line after it holds x y w h, the rectangle of that map to take, and label
    // lines follow up to the "End" line. The named map is read whole, shifted so that the
    // rectangle starts at (0, 0) and cut to its size; this map takes it over only when all
    // of it, the labels included, was read. The sub-map may not include another map.
    bool ReadSubMap(LineReader& in);
    // Keys the global map scrambler from the key text and the map's size.
    void KeyScrambler(const char* keyText) const;
    static void KeyScrambler(const char* keyText, int width, int height);
    // 32-bit wrapping sum of the key text's signed bytes, the width, the height and every
    // hex's terrain code and twelve layer values; elevations and labels do not enter it.
    int Checksum() const;

    int GridIndex(int x, int y) const { return x * _height + y; }
    // Inserts a label before the first one whose text sorts after it.
    void InsertLabelSorted(const MapLabel& label);

    // The values of one grid's characters, one byte per hex in the grid's own order.
    using GridPlane = std::vector<std::uint8_t>;
    // Every grid of a map file decoded, before any is stored in the hexes.
    struct GridPlanes;
    // One grid of height lines, each character through the map scrambler from version 3 on,
    // decoded into plane; the rows of the file become the grid's columns. False, with the
    // reader's error naming the file and line, at the first bad or missing character.
    bool DecodeGrid(LineReader& in, const std::string& what, const GridCharValues& values, GridPlane& plane);
    // One grid written: encode(const MapHex&, char&) answers whether a hex has a character.
    template <typename Encode> bool WriteGrid(std::ostream& out, Encode encode) const;
    // ReadMapFile into this map as it stands (a fresh one).
    bool ReadMapFileHere(std::istream& in, const std::string& fileName, FileError& error);
    // The whole file into this (fresh) map; a sub-map may not include another map.
    bool ReadWholeMap(LineReader& in, bool allowInclude);
    bool ReadFullForm(LineReader& in, const std::string& sizeLine);
    // The "Layer <name>" blocks, decoded into planes; leaves the first line after them in line.
    bool ReadLayers(LineReader& in, std::string& line, GridPlanes& planes);
    // The checksum (Checksum) of a map of this size whose terrain and hexside values sum
    // to valueSum.
    int ChecksumOf(std::uint32_t valueSum) const;
    // Every hex made anew from the planes, in one pass over the grid; the sum of the
    // terrain and hexside values stored.
    std::uint32_t StoreGrids(const GridPlanes& planes);
    // Label lines up to the "End" line, appended, or inserted in text order when sorted.
    bool ReadLabelLines(LineReader& in, bool sorted);
    // Refuses a map the reader could not read back, naming the first bad value.
    bool CheckWritable(std::string& error) const;
    bool WriteBody(std::ostream& out) const;

    int _version = ScrambledVersion;
    int _width = 1;
    int _height = 1;
    std::vector<MapHex> _grid; // columns outer: hex (x, y) at x * height + y
    EditStamp _hexEdits;
    int _baseElevation = 0;
    int _contourInterval = 10;
    unsigned char _elevationsDoubled = 0;
    XCList<MapLabel> _labels;
    int _spare = 0;

    template <typename Engine> friend class MapLayerView;
};

// " at (x, y)", appended to report lines throughout the engine.
XCString AtHexText(int x, int y);
