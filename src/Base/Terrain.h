// The terrain types of a hex and the hexside feature layers, with their names and the
// attributes the rules read from them.
#pragma once

// What covers a hex; the codes are those of the map file and the parameter tables.
enum class TerrainType : int {
    Blocked = 0,  // impassable ground
    Clear = 1,    // open ground
    Water = 2,    // lake or river; a ford when a path crosses it
    Forest = 3,   // woods
    Orchard = 4,  // scattered trees
    Marsh = 5,    // wet, broken ground
    Building = 6, // a single building
    Chateau = 7,  // a walled great house
    Village = 8,  // a group of houses
    Rough = 9,    // broken, stony ground
    Field = 10,   // cultivated ground
};

inline constexpr int TerrainTypeCount = 11;

// The features that lie on the six sides of a hex, one layer each; a hex keeps one
// DirectionSet per layer, in this order.
enum class HexsideLayer : int {
    Path = 0,   // track, the lowest road type
    Road = 1,   // road
    Pike = 2,   // metalled high road
    Rail = 3,   // railway
    Stream = 4, // stream, an obstacle unless frozen
    Creek = 5,  // small creek, never an obstacle
    Hedge = 6,  // hedge
    Wall = 7,   // wall
    Embank = 8, // embankment, kept on the hex that owns it only
    High = 9,   // crest: no contact across it
    Gate = 10,  // walled gate: obstacle and no contact across it
    Fort = 11,  // fortification, kept on the hex that owns it only
};

inline constexpr int HexsideLayerCount = 12;

// HexsideLayerAttribute of Embank and Fort: the feature is stored on its own hex only.
inline constexpr int OneSidedAttribute = 2;

// "Blocked" ... "Field"; an empty text for a code outside the table.
const char* TerrainName(TerrainType terrain);
// "Path" ... "Fort"; an empty text for a number outside the table.
const char* HexsideLayerName(HexsideLayer layer);
// 2 (OneSidedAttribute) for Embank and Fort, 0 for every other layer.
int HexsideLayerAttribute(HexsideLayer layer);
// True for the one-sided layers, Embank and Fort.
bool IsOneSidedLayer(HexsideLayer layer);
// True for the road layers Path, Road, Pike and Rail; the edge clean-up never removes them.
bool IsRoadLayer(HexsideLayer layer);
// The group of a layer: one side of one hex carries at most one layer of each group when
// features are added (0 the road types; 1 Stream, Creek, Hedge, Wall, High, Gate, Fort;
// 2 Embank).
int HexsideLayerGroup(HexsideLayer layer);

// Terrain attributes of the rules' table.
bool DisordersLineAndCavalry(TerrainType terrain);
bool DisordersOtherUnits(TerrainType terrain);
bool IsConcealing(TerrainType terrain);

// The layer with number k, for loops over all layers.
constexpr HexsideLayer LayerOf(int k) { return static_cast<HexsideLayer>(k); }
constexpr int LayerIndex(HexsideLayer layer) { return static_cast<int>(layer); }
