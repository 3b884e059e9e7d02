// The tables of terrain types and hexside layers.
#include "Terrain.h"

namespace {

struct TerrainRow {
    const char* name;
    bool disordersLineAndCavalry;
    bool disordersOthers;
    bool concealing;
};

// A terrain's code is its row number, so rows must stay in the order of the codes: code 4 finds
// Orchard, which disorders line and cavalry but not other units, and conceals. A row left out at
// the end would still compile, with a null name.
constexpr TerrainRow kTerrainTable[TerrainTypeCount] = {
    {"Blocked", true, true, false},    {"Clear", false, false, false}, {"Water", false, false, false},
    {"Forest", true, true, true},      {"Orchard", true, false, true}, {"Marsh", true, true, false},
    {"Building", false, false, false}, {"Chateau", true, true, true},  {"Village", true, true, true},
    {"Rough", true, true, false},      {"Field", false, false, false},
};

struct LayerRow {
    const char* name;
    int group;
    int attribute;
};

// Indexed by LayerIndex, so the order of the rows matters here too. IsRoadLayer also relies on the
// road layers coming first and ending with Rail.
constexpr LayerRow kLayerTable[HexsideLayerCount] = {
    {"Path", 0, 0},  {"Road", 0, 0},   {"Pike", 0, 0},
    {"Rail", 0, 0},  {"Stream", 1, 0}, {"Creek", 1, 0},
    {"Hedge", 1, 0}, {"Wall", 1, 0},   {"Embank", 2, OneSidedAttribute},
    {"High", 1, 0},  {"Gate", 1, 0},   {"Fort", 1, OneSidedAttribute},
};

// The row of a terrain, or null for a code outside the table, which a cast from a number can
// produce; callers must test for it.
const TerrainRow* TerrainRowOf(TerrainType terrain)
{
    const int code = static_cast<int>(terrain);
    return code >= 0 && code < TerrainTypeCount ? &kTerrainTable[code] : nullptr;
}

const LayerRow* LayerRowOf(HexsideLayer layer)
{
    const int k = LayerIndex(layer);
    return k >= 0 && k < HexsideLayerCount ? &kLayerTable[k] : nullptr;
}

} // namespace

const char* TerrainName(TerrainType terrain)
{
    const TerrainRow* row = TerrainRowOf(terrain);
    return row ? row->name : "";
}

const char* HexsideLayerName(HexsideLayer layer)
{
    const LayerRow* row = LayerRowOf(layer);
    return row ? row->name : "";
}

int HexsideLayerAttribute(HexsideLayer layer)
{
    const LayerRow* row = LayerRowOf(layer);
    return row ? row->attribute : 0;
}

bool IsOneSidedLayer(HexsideLayer layer) { return HexsideLayerAttribute(layer) == OneSidedAttribute; }

bool IsRoadLayer(HexsideLayer layer)
{
    const int k = LayerIndex(layer);
    // Goes by position and not by the table's group: a road layer added after Rail would be missed
    // here even with group 0.
    return k >= 0 && k <= LayerIndex(HexsideLayer::Rail);
}

int HexsideLayerGroup(HexsideLayer layer)
{
    const LayerRow* row = LayerRowOf(layer);
    // No row gives -1, since 0 is the group of the road layers.
    return row ? row->group : -1;
}

bool DisordersLineAndCavalry(TerrainType terrain)
{
    const TerrainRow* row = TerrainRowOf(terrain);
    // An unknown terrain disorders nobody: the null test comes first and ends the expression.
    return row && row->disordersLineAndCavalry;
}

bool DisordersOtherUnits(TerrainType terrain)
{
    const TerrainRow* row = TerrainRowOf(terrain);
    return row && row->disordersOthers;
}

bool IsConcealing(TerrainType terrain)
{
    const TerrainRow* row = TerrainRowOf(terrain);
    return row && row->concealing;
}
