// One hex of the map: its terrain, its elevation level and one set of sides for each
// hexside feature layer.
#pragma once

#include "DirectionSet.h"
#include "Terrain.h"
#include "XCString.h"

#include <array>

struct MapHex {
    TerrainType terrain = TerrainType::Clear;
    int level = 0; // elevation level; feet = level * contour interval + base elevation
    std::array<DirectionSet, HexsideLayerCount> hexsides{}; // indexed by HexsideLayer

    friend bool operator==(const MapHex&, const MapHex&) = default;

    DirectionSet& Sides(HexsideLayer layer) { return hexsides[LayerIndex(layer)]; }
    const DirectionSet& Sides(HexsideLayer layer) const { return hexsides[LayerIndex(layer)]; }

    // Puts the feature of layer on side d, first taking d away from every layer of the same
    // group (a side carries one road type, one obstacle, and Embank alone).
    void AddHexside(Direction d, HexsideLayer layer);
    void RemoveHexside(Direction d, HexsideLayer layer);

    // Water crossed by a path.
    bool IsFord() const;
    // The terrain's name, "Ford" for a ford.
    const char* TerrainName() const;
    // "Forest 150ft Road: Up Down Stream: Up-Right": name, height, then each layer in use.
    XCString InfoText(int baseElevation, int contourInterval) const;
};
