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
    if (_aimed && _turnsKnown)
        TurnsFromAim(_kept.front());
}

void SightBlockers::KnowTurns()
{
    for (Kept& z : _kept)
        TurnsFromAim(z);
    _turnsKnown = true;
}

void SightBlockers::TurnsFrom(double ax, double ay, Kept& z)
{
    const double px = z.cx - ax;
    const double py = z.cy - ay;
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

const std::array<SightBlockers::NearEndTable, 2> SightBlockers::NearEnds = {MakeNearEnds(1, 2), MakeNearEnds(3, 3)};

SightBlockers::NearEndTable SightBlockers::MakeNearEnds(int nearest, int farthest)
{
    std::array<std::vector<Offset>, 2 * NearEndPieces> pieces;
    for (int parity = 0; parity < 2; ++parity) {
        const HexPos centre(8 + parity, 8);
        for (int distance = nearest; distance <= farthest; ++distance)
            for (int dx = -distance; dx <= distance; ++dx)
                for (int dy = -distance - 1; dy <= distance + 1; ++dy) {
                    const HexPos z(centre.x + dx, centre.y + dy);
                    if (HexDistance(centre.x, centre.y, z.x, z.y) != distance)
                        continue;
                    Kept near = At(z);
                    TurnsFrom(HexCentreX(centre.x, centre.y), HexCentreY(centre.x, centre.y), near);
                    // A piece more on either side: a line whose direction lies near the edge of
                    // a piece still finds the hex.
                    const float end = near.turn + near.turnWidth;
                    const int first = NearEndPiece(near.turn) - 1;
                    const int last = NearEndPiece(end >= 4.0f ? end - 4.0f : end) + 1;
                    const int count = (last - first + NearEndPieces) % NearEndPieces + 1;
                    for (int n = 0; n < count; ++n) {
                        const int piece = (first + n + NearEndPieces) % NearEndPieces;
                        pieces[static_cast<std::size_t>(parity * NearEndPieces + piece)].push_back(
                            Offset{dx, dy, distance});
                    }
                }
    }
    NearEndTable table;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        table.first[piece] = table.offsets.size();
        table.offsets.insert(table.offsets.end(), pieces[piece].begin(), pieces[piece].end());
    }
    table.first.back() = table.offsets.size();
    return table;
}
