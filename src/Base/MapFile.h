// The building blocks of the map file: the scrambler's key text, the ranges of the values a map
// file may hold, and the character codes of the terrain, elevation and hexside grids.
// The reader and writer themselves are Map's file operations (Map.h, MapFile.cpp).
#pragma once

#include "MapHex.h"
#include "Terrain.h"

#include <istream>

// The key text of the map scrambler and the checksum: the program's title.
inline constexpr char MapKeyText[] = "Vellmoor";

// Elevation levels a map file can hold: "0".."9", then "a" (10) .. "~" (39), the last
// printable character, so that every level survives scrambling.
inline constexpr int MaxElevationLevel = 39;
// Compass orientations of the map view, 0 to 4.
inline constexpr int MaxMapCompass = 4;
// Label fonts of the map view, 0 to 5.
inline constexpr int MaxLabelSize = 5;
// Label alignments (0 left, 1 centred, 2 right) and colours (0 black, 1 blue, 2 dark green).
inline constexpr int MaxLabelAlignment = 2;
inline constexpr int MaxLabelColour = 2;
// Bounds of the header's base elevation (feet, either sign) and contour interval (feet).
inline constexpr int MaxBaseElevation = 100000;
inline constexpr int MinContourInterval = 1;
inline constexpr int MaxContourInterval = 1000;
// Longest label text, so that a label line stays within the line reader's limit.
inline constexpr int MaxLabelTextLength = 10000;

// Terrain letters: blank Clear, "x" Blocked, "w" Water, "f" Forest, "o" Orchard, "s" Marsh,
// "b" Building, "c" Chateau, "v" Village, "r" Rough, "e" Field. False for any other.
bool TerrainFromChar(char c, TerrainType& terrain);
// The letter of a terrain; false for a code outside the table.
bool TerrainChar(TerrainType terrain, char& c);
// "0".."9" and "a".."~" for levels 0 to 39; false for any other character or level.
bool ElevationFromChar(char c, int& level);
bool ElevationChar(int level, char& c);

// One grid character into or out of a hex, as the grid readers and writers use them.
bool ReadTerrainChar(char c, MapHex& hex);
bool WriteTerrainChar(const MapHex& hex, char& c);
bool ReadElevationChar(char c, MapHex& hex);
bool WriteElevationChar(const MapHex& hex, char& c);

// Reads characters up to and including the next newline, or to the end of the file.
void SkipLine(std::istream& in);
