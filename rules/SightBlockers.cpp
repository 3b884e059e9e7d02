// The kept blocking hexes of the spotting recompute: finding one and adding one.
#include "SightBlockers.h"

#include "HexGeometry.h"

#include <cmath>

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
    if (_aimed)
        TurnsFromAim(_kept.front());
}

void SightBlockers::Aim(double cx, double cy)
{
    _aimed = true;
    _aimX = cx;
    _aimY = cy;
    for (Kept& z : _kept)
        TurnsFromAim(z);
}

void SightBlockers::TurnsFromAim(Kept& z) const
{
    const double px = z.cx - _aimX;
    const double py = z.cy - _aimY;
    const double r = std::sqrt(px * px + py * py);
    // Hex centres lie 1 apart: a nearer centre is the aimed hex's own, which no line from it
    // passes well inside (it lies at the line's end).
    if (r < 0.9) {
        z.turnWidth = -1.0f;
        return;
    }
    // A line passes within 1/2 of the centre when its direction is within asin(1/2r) of the
    // centre's. Well inside is 0.49: the margin to 1/2 far exceeds the rounding of the turns.
    const double sin = 0.5 / r;
    const double cos = std::sqrt(1.0 - sin * sin);
    const double first = Turn(px * cos + py * sin, py * cos - px * sin);
    const double last = Turn(px * cos - py * sin, py * cos + px * sin);
    z.turn = static_cast<float>(first);
    z.turnWidth = static_cast<float>(last >= first ? last - first : last - first + 4.0);
}
