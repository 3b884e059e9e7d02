// Hexside edits, the ford rule and the one-line description of a hex.
#include "MapHex.h"

#include <locale>
#include <sstream>

// Keeps one hex's side sets consistent and derives its name and text from them. AddHexside clears
// the side from every layer of the group, the target included, before setting it, so two layers of
// one group never share a side through it. The ford state is computed from the terrain and the
// Path sides on each call, so names follow an edit at once.
void MapHex::AddHexside(Direction d, HexsideLayer layer)
{
    const int group = HexsideLayerGroup(layer);
    for (int k = 0; k < HexsideLayerCount; ++k)
        if (HexsideLayerGroup(LayerOf(k)) == group)
            hexsides[k].Remove(d);
    Sides(layer).Add(d);
}

void MapHex::RemoveHexside(Direction d, HexsideLayer layer) { Sides(layer).Remove(d); }

bool MapHex::IsFord() const { return terrain == TerrainType::Water && !Sides(HexsideLayer::Path).IsEmpty(); }

const char* MapHex::TerrainName() const { return IsFord() ? "Ford" : ::TerrainName(terrain); }

XCString MapHex::InfoText(int baseElevation, int contourInterval) const
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Level 3 with an interval of 20 and a base of 100 gives "160ft"; the classic locale keeps
    // larger heights free of digit grouping.
    text << TerrainName() << ' ' << level * contourInterval + baseElevation << "ft";
    for (int k = 0; k < HexsideLayerCount; ++k) {
        if (hexsides[k].IsEmpty())
            continue;
        text << ' ' << HexsideLayerName(LayerOf(k)) << ':';
        for (Direction d = Direction::Up; d.IsValid(); d = d.Next())
            if (hexsides[k].Contains(d))
                text << ' ' << d.Name().Text();
    }
    return XCString(text);
}
