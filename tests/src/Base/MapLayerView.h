// The tests' view of the map layer: the queries, edits and file helpers that the layer keeps to
// itself or to the layers above it, published for the tests of a map or an engine built on one.
#pragma once

#include "Map.h"

template <typename Engine> class MapLayerView : public Engine {
public:
    using Engine::Engine;
    // The map's own reset; the layers above answer Reset with their own.
    void ResetMap() { Map::Reset(); }
    using Map::BaseElevation;
    using Map::Checksum;
    using Map::ClearEdgeColumn;
    using Map::ClearEdgeRow;
    using Map::ClearHexside;
    using Map::ClearHexsidesOf;
    using Map::ContourInterval;
    using Map::DoubleElevations;
    using Map::HasHighOrGate;
    using Map::Hex;
    using Map::HexAt;
    using Map::HexInfoText;
    using Map::IsBuildingOrRough;
    using Map::IsFord;
    using Map::IsInsideVillageOrForest;
    using Map::IsObstructedHexside;
    using Map::IsVillageOrForest;
    using Map::KeyScrambler;
    using Map::LoadMapFileInPlace;
    using Map::MirrorAllHexsides;
    using Map::MirrorHexsides;
    using Map::Paste;
    using Map::PruneLabels;
    using Map::ReadSubMap;
    using Map::SetSize;
    using Map::SetSpare;
    using Map::Shift;
    using Map::ShiftGrid;
    using Map::ShiftLabels;
    using Map::WriteElevations;
    using Map::WriteHexsideLayer;
    using Map::WriteTerrain;
};

// A map of its own with the layer's hidden members published, for the tests of the map itself.
using TestMap = MapLayerView<Map>;
