// The hexes near an end of sight lines by column parity, each with the sectors of directions
// whose lines pass well inside it.
#include "SightHorizon.h"

#include "HexGeometry.h"

const std::array<std::vector<SightHorizon::Near>, 2> SightHorizon::Ring = {MakeRing(0), MakeRing(1)};

std::vector<SightHorizon::Near> SightHorizon::MakeRing(int parity)
{
    // Cones of half-width asin(Inside / r): a line in one passes 0.45 or less from the hex's
    // centre, far inside the 0.49 that SightBlockers calls well inside and far beyond the
    // rounding of the sectors.
    constexpr double Inside = 0.45;
    constexpr double SectorTurns = Sectors / 4.0;
    const HexPos end(8 + parity, 8);
    const double ex = HexCentreX(end.x, end.y);
    const double ey = HexCentreY(end.x, end.y);
    std::vector<Near> ring;
    for (int dx = -Reach; dx <= Reach; ++dx)
        for (int dy = -Reach - 1; dy <= Reach + 1; ++dy) {
            const HexPos z(end.x + dx, end.y + dy);
            const int distance = HexDistance(end.x, end.y, z.x, z.y);
            if (distance < 1 || distance > Reach)
                continue;
            const double px = HexCentreX(z.x, z.y) - ex;
            const double py = HexCentreY(z.x, z.y) - ey;
            const double sin = Inside / std::sqrt(px * px + py * py);
            const double cos = std::sqrt(1.0 - sin * sin);
            const double first = SightBlockers::Turn(px * cos + py * sin, py * cos - px * sin) * SectorTurns;
            double last = SightBlockers::Turn(px * cos - py * sin, py * cos + px * sin) * SectorTurns;
            last += last < first ? Sectors : 0.0;
            // The sectors from the first whole one to the last whole one.
            const int begin = static_cast<int>(std::ceil(first));
            const int count = static_cast<int>(std::floor(last)) - begin;
            if (count > 0)
                ring.push_back(Near{dx, dy, distance, begin % Sectors, count});
        }
    return ring;
}

int SightHorizon::SectorOfTurn(int x, int dx, int dy)
{
    const double cx = HexCentreX(x + dx, dy) - HexCentreX(x, 0);
    const double cy = HexCentreY(x + dx, dy) - HexCentreY(x, 0);
    return std::min(static_cast<int>(SightBlockers::Turn(cx, cy) * (Sectors / 4.0)), Sectors - 1);
}

const std::vector<std::uint8_t> SightHorizon::Directions = MakeDirections();

std::vector<std::uint8_t> SightHorizon::MakeDirections()
{
    std::vector<std::uint8_t> table(static_cast<std::size_t>(2 * TableColumns * TableRows));
    std::size_t at = 0;
    for (int parity = 0; parity < 2; ++parity)
        for (int dx = -TableReach; dx <= TableReach; ++dx)
            for (int dy = -TableReach - 1; dy <= TableReach + 1; ++dy)
                table[at++] = dx == 0 && dy == 0 ? 0 : static_cast<std::uint8_t>(SectorOfTurn(parity, dx, dy));
    return table;
}
