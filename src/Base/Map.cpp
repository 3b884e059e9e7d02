// The map layer: grid storage, hex queries and the edits of hexes, sizes and labels.
#include "Map.h"

#include "HexGeometry.h"

#include <algorithm>
#include <cassert>
#include <locale>
#include <sstream>

namespace {

bool IsAllowedSize(int width, int height)
{
    return width >= 1 && width <= Map::MaxSide && height >= 1 && height <= Map::MaxSide;
}

// The layers that the edge clean-up touches: every layer but the roads.
constexpr int kFirstNonRoadLayer = LayerIndex(HexsideLayer::Stream);

// Any shift this far moves every hex and label off the map; bounding it keeps the
// arithmetic in range and keeps the value even.
constexpr int kShiftBound = 2 * Map::MaxSide + 2;

} // namespace

// A size out of range is clamped here, not refused as Resize refuses it: a width of 0 becomes 1.
// Both sides must be set before AllocateGrid multiplies them.
Map::Map(int width, int height) : _width(std::clamp(width, 1, MaxSide)), _height(std::clamp(height, 1, MaxSide))
{
    AllocateGrid();
}

Map::~Map() = default;

void Map::AllocateGrid()
{
    // Assigned in place: memory that the grid already holds is reused, not freed and touched anew.
    EditGrid().assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), MapHex());
}

// Gives up the hexes but leaves _width and _height standing, so no hex may be asked for until
// AllocateGrid or CopyGrid has filled the grid again.
void Map::FreeGrid()
{
    EditGrid().clear();
    _grid.shrink_to_fit();
}

// Copies the hexes alone; labels, base elevation and contour interval stay this map's own. Both
// maps must have the same size, which the assert checks only in builds that keep asserts.
void Map::CopyGrid(const Map& other)
{
    assert(other._width == _width && other._height == _height);
    EditGrid() = other._grid;
}

void Map::Reset()
{
    SetSize(1, 1);
    _baseElevation = 0;
    _contourInterval = 10;
    _spare = 0;
    // Resize keeps the hexes that fit the new size, so the old hex (0, 0) is still here and has to
    // be blanked.
    HexAt(0, 0) = MapHex();
    _elevationsDoubled = 0;
}

bool Map::SetVersion(int version)
{
    if (version != PlainVersion && version != ScrambledVersion)
        return false;
    _version = version;
    return true;
}

// An elevation of 3 with contour interval 10 and base elevation 100 gives 3 * 10 + 100 = 130.
int Map::ElevationHeight(int x, int y) const { return Elevation(x, y) * _contourInterval + _baseElevation; }

// Both ends are inclusive. On a map 10 wide, x = 8 and r = 3 give columns 5 to 9; x = -5 and r = 2
// give 0 to -3, an empty range for a loop that runs up to x1.
void Map::ClampRange(int x, int y, int r, int& x0, int& x1, int& y0, int& y1) const
{
    x0 = std::max(0, x - r);
    x1 = std::min(_width - 1, x + r);
    y0 = std::max(0, y - r);
    y1 = std::min(_height - 1, y + r);
}

bool Map::IsVillageOrForest(int x, int y) const
{
    const TerrainType terrain = Terrain(x, y);
    return terrain == TerrainType::Village || terrain == TerrainType::Forest;
}

bool Map::IsConcealingTerrain(int x, int y) const { return IsConcealing(Terrain(x, y)); }

bool Map::IsBuildingOrRough(int x, int y) const
{
    const TerrainType terrain = Terrain(x, y);
    return terrain == TerrainType::Building || terrain == TerrainType::Rough;
}

// Directions that lead off the map are passed over, so a hex at the edge can count as inside.
// Village and forest may be mixed among the neighbours.
bool Map::IsInsideVillageOrForest(int x, int y) const
{
    if (!IsVillageOrForest(x, y))
        return false;
    for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
        HexPos neighbour;
        if (Neighbour(d, x, y, neighbour) && !IsVillageOrForest(neighbour.x, neighbour.y))
            return false;
    }
    return true;
}

bool Map::IsDisorderTerrain(int x, int y, bool lineOrCavalry) const
{
    const TerrainType terrain = Terrain(x, y);
    return lineOrCavalry ? DisordersLineAndCavalry(terrain) : DisordersOtherUnits(terrain);
}

bool Map::HasHighOrGate(int x, int y, Direction d) const
{
    const MapHex& hex = Hex(x, y);
    return hex.Sides(HexsideLayer::High).Contains(d) || hex.Sides(HexsideLayer::Gate).Contains(d);
}

// Looks first at this hex's own sides, then at the far hex, whose Embank or Fort on the shared
// side obstructs as well. A stream counts in every season but the frozen one.
bool Map::IsObstructedHexside(int x, int y, Direction d, int season) const
{
    constexpr int kFrozen = 2;
    const MapHex& hex = Hex(x, y);
    for (HexsideLayer layer :
         {HexsideLayer::Hedge, HexsideLayer::Wall, HexsideLayer::Embank, HexsideLayer::Gate, HexsideLayer::Fort})
        if (hex.Sides(layer).Contains(d))
            return true;
    if (season != kFrozen && hex.Sides(HexsideLayer::Stream).Contains(d))
        return true;
    HexPos across;
    if (!Neighbour(d, x, y, across))
        return false;
    const MapHex& neighbour = Hex(across.x, across.y);
    // Seen from across, the shared side has the opposite direction: for Down, the far hex is asked
    // about Up.
    const Direction back = d.Opposite();
    return neighbour.Sides(HexsideLayer::Embank).Contains(back) || neighbour.Sides(HexsideLayer::Fort).Contains(back);
}

XCString Map::HexInfoText(int x, int y) const
{
    return Hex(x, y).InfoText(_baseElevation, _contourInterval) + AtHexText(x, y);
}

// A layer that is not one-sided is kept on both hexes that share the side, so that either can be
// asked; at the map's edge there is just the one hex to mark.
void Map::SetHexside(int x, int y, Direction d, HexsideLayer layer)
{
    HexAt(x, y).AddHexside(d, layer);
    HexPos across;
    if (!IsOneSidedLayer(layer) && Neighbour(d, x, y, across))
        HexAt(across.x, across.y).AddHexside(d.Opposite(), layer);
}

void Map::ClearHexside(int x, int y, Direction d, HexsideLayer layer)
{
    HexAt(x, y).RemoveHexside(d, layer);
    HexPos across;
    // Clearing one hex alone would not last: the next MirrorAllHexsides would copy the side back
    // from the neighbour.
    if (!IsOneSidedLayer(layer) && Neighbour(d, x, y, across))
        HexAt(across.x, across.y).RemoveHexside(d.Opposite(), layer);
}

// Only adds: a side held by this hex is given to the neighbour, while one held by the neighbour
// alone is left to the call made from there.
void Map::MirrorHexsides(int x, int y, Direction d)
{
    HexPos across;
    if (!Neighbour(d, x, y, across))
        return;
    const Direction back = d.Opposite();
    for (int k = 0; k < HexsideLayerCount; ++k) {
        const HexsideLayer layer = LayerOf(k);
        if (IsOneSidedLayer(layer) || !Hex(x, y).Sides(layer).Contains(d))
            continue;
        MapHex& neighbour = HexAt(across.x, across.y);
        if (!neighbour.Sides(layer).Contains(back))
            neighbour.AddHexside(back, layer);
    }
}

void Map::MirrorAllHexsides()
{
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y)
            for (Direction d = Direction::Up; d.IsValid(); d = d.Next())
                MirrorHexsides(x, y, d);
}

// d1 must be a real direction; None in d2 or d3 means there is nothing more to remove.
void Map::ClearHexsidesOf(int x, int y, Direction d1, Direction d2, Direction d3)
{
    MapHex& hex = HexAt(x, y);
    for (int k = kFirstNonRoadLayer; k < HexsideLayerCount; ++k) {
        hex.hexsides[k].Remove(d1);
        if (d2 != Direction::None)
            hex.hexsides[k].Remove(d2);
        if (d3 != Direction::None)
            hex.hexsides[k].Remove(d3);
    }
}

void Map::ClearEdgeColumn(int x, int rows)
{
    for (int y = 0; y < rows; ++y) {
        if (x == 0)
            ClearHexsidesOf(x, y, Direction::UpLeft, Direction::DownLeft, Direction::None);
        else
            ClearHexsidesOf(x, y, Direction::UpRight, Direction::DownRight, Direction::None);
    }
}

void Map::ClearEdgeRow(int y, int columns)
{
    for (int x = 0; x < columns; ++x) {
        // Odd columns stand half a hex higher than even ones. In the top row an odd hex therefore
        // has three sides leading off the map and an even hex only Up; in the bottom row it is the
        // other way round.
        const bool odd = (x & 1) != 0;
        if (y == 0) {
            if (odd)
                ClearHexsidesOf(x, y, Direction::UpLeft, Direction::Up, Direction::UpRight);
            else
                ClearHexsidesOf(x, y, Direction::Up, Direction::None, Direction::None);
        } else {
            if (odd)
                ClearHexsidesOf(x, y, Direction::Down, Direction::None, Direction::None);
            else
                ClearHexsidesOf(x, y, Direction::DownLeft, Direction::Down, Direction::DownRight);
        }
    }
}

bool Map::Resize(int newWidth, int newHeight)
{
    if (!IsAllowedSize(newWidth, newHeight))
        return false;
    std::vector<MapHex> grid(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
    const int keptWidth = std::min(_width, newWidth);
    const int keptHeight = std::min(_height, newHeight);
    // The grid runs column by column, so a new height moves the hexes: with height 5, hex (2, 1)
    // goes to 2 * 5 + 1 = 11. Hex() still reads the old grid here, so the copy must come before
    // the swap and the new _width and _height.
    for (int x = 0; x < keptWidth; ++x)
        for (int y = 0; y < keptHeight; ++y)
            grid[static_cast<std::size_t>(x) * newHeight + y] = Hex(x, y);
    const bool narrower = newWidth < _width;
    const bool shorter = newHeight < _height;
    EditGrid().swap(grid);
    _width = newWidth;
    _height = newHeight;
    // Only a dimension that shrank has a fresh edge, whose hexsides led to hexes now gone.
    if (narrower)
        ClearEdgeColumn(newWidth - 1, newHeight);
    if (shorter)
        ClearEdgeRow(newHeight - 1, newWidth);
    return true;
}

bool Map::SetSize(int newWidth, int newHeight)
{
    if (!Resize(newWidth, newHeight))
        return false;
    PruneLabels();
    // After growth, the two-sided hexsides on a former edge have a neighbour at last and are
    // copied to it.
    MirrorAllHexsides();
    return true;
}

void Map::ShiftGrid(int dx, int dy)
{
    dx = std::clamp(dx, -kShiftBound, kShiftBound);
    dy = std::clamp(dy, -kShiftBound, kShiftBound);
    // Places that no old hex moves into keep a default hex; hexes shifted past the edge are lost.
    std::vector<MapHex> grid(_grid.size());
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y)
            if (IsOnMap(x + dx, y + dy))
                grid[GridIndex(x + dx, y + dy)] = Hex(x, y);
    EditGrid().swap(grid);
    // The edge that the map moved towards has lost its outer neighbours, so the hexsides that led
    // to them go.
    if (dx < 0)
        ClearEdgeColumn(0, _height);
    else if (dx > 0)
        ClearEdgeColumn(_width - 1, _height);
    if (dy < 0)
        ClearEdgeRow(0, _width);
    else if (dy > 0)
        ClearEdgeRow(_height - 1, _width);
}

void Map::Shift(int dx, int dy)
{
    dx = std::clamp(dx, -kShiftBound, kShiftBound);
    dy = std::clamp(dy, -kShiftBound, kShiftBound);
    // Odd and even columns are staggered, so an odd shift would change which hexes touch. It is
    // rounded away from zero, 3 to 4 and -3 to -4, and the labels move by the same rounded amount.
    if (dx % 2 != 0)
        dx += dx > 0 ? 1 : -1;
    ShiftGrid(dx, dy);
    ShiftLabels(dx, dy);
}

void Map::ShiftLabels(double dx, double dy)
{
    XCList<MapLabel>::Iterator walk(_labels);
    while (auto* node = walk.Next()) {
        MapPoint& at = node->_item.position;
        at.x += dx;
        at.y += dy;
        // On a map 10 wide a label at x = 9.5 stays and one at 10.0 goes. Written as a negated
        // test so that a position that is not a number is removed too.
        if (!(at.x >= 0 && at.x < _width && at.y >= 0 && at.y < _height))
            _labels.Remove(node);
    }
}

void Map::PruneLabels()
{
    XCList<MapLabel>::Iterator walk(_labels);
    while (auto* node = walk.Next()) {
        const MapPoint& at = node->_item.position;
        // Resizing keeps hex (0, 0) in place, so a label can fall off only at the far edges and
        // the lower bounds need no test.
        if (!(at.x < _width) || !(at.y < _height))
            _labels.Remove(node);
    }
}

// Goes before the first label with a greater text, so labels of equal text keep the order in which
// they were added. The list must already be sorted.
void Map::InsertLabelSorted(const MapLabel& label)
{
    auto* node = _labels.First();
    while (node && !(node->_item.text > label.text))
        node = node->_next;
    _labels.InsertBefore(node, label);
}

void Map::Paste(const Map& source, int dx, int dy)
{
    for (int x = 0; x < source._width; ++x)
        for (int y = 0; y < source._height; ++y) {
            // Added in 64 bits, so that a very large offset cannot overflow before the bounds are
            // tested.
            const long long tx = static_cast<long long>(x) + dx;
            const long long ty = static_cast<long long>(y) + dy;
            if (tx >= 0 && tx < _width && ty >= 0 && ty < _height)
                HexAt(static_cast<int>(tx), static_cast<int>(ty)) = source.Hex(x, y);
        }
    // Labels are kept on the map: [0, width) x [0, height), as ShiftLabels and
    // PruneLabels keep them.
    for (const auto* node = source._labels.First(); node; node = node->_next) {
        MapLabel label = node->_item;
        label.position.x += dx;
        label.position.y += dy;
        const MapPoint& at = label.position;
        if (at.x >= 0 && at.x < _width && at.y >= 0 && at.y < _height)
            InsertLabelSorted(label);
    }
    // The pasted hexes replaced the old ones with their hexsides, so both sides of the seam are
    // matched again: a two-sided hexside held by either hex is given to the other.
    MirrorAllHexsides();
}

// Heights stay the same: level 3 at interval 10 becomes level 6 at interval 5, both 30 above the
// base. It succeeds once until Reset; with apply false it only sets the mark, and later calls are
// refused.
bool Map::DoubleElevations(bool apply)
{
    if (_elevationsDoubled)
        return false;
    // Half of an odd interval would be rounded and change the heights. This refusal comes before
    // the mark is set, so a later call can still succeed.
    if (apply && _contourInterval % 2 != 0)
        return false;
    _elevationsDoubled = 1;
    if (apply) {
        for (MapHex& hex : EditGrid())
            hex.level *= 2;
        _contourInterval /= 2;
    }
    return true;
}

XCString AtHexText(int x, int y)
{
    std::ostringstream text;
    // The classic locale keeps digit grouping out of the numbers, so 1200 is not written as
    // "1,200".
    text.imbue(std::locale::classic());
    text << " at (" << x << ", " << y << ")";
    return XCString(text);
}
