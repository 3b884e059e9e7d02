// The kept blocking hexes of the spotting recompute: finding one and adding one.
#include "SightBlockers.h"

#include "HexGeometry.h"

bool SightBlockers::Contains(HexPos z) const
{
    return std::any_of(_kept.begin(), _kept.end(), [z](const Kept& k) { return k.hex == z; });
}

SightBlockers::Kept SightBlockers::At(HexPos z, const Sight::Obstacle& obstacle)
{
    return Kept{z, HexCentreX(z.x, z.y), HexCentreY(z.x, z.y), obstacle};
}

void SightBlockers::Add(const Kept& z)
{
    if (_kept.size() == Capacity)
        _kept.pop_back();
    _kept.insert(_kept.begin(), z);
}
