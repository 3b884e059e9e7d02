// The horizon of one end of sight lines: by direction, the steepest rise to a hex near the end
// that lines in that direction pass well inside. A line to a far hex that lies too little
// higher than that rise allows is blocked there, which settles it without a walk.
#pragma once

#include "SightBlockers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

class SightHorizon {
public:
    // The hexes within this distance of the end are weighed.
    static constexpr int Reach = 8;
    // No nearer line is settled: its far end lies beyond every hex within Reach (centres of
    // hexes d apart lie at least d sqrt(3)/2 apart).
    static constexpr int Nearest = static_cast<int>((Reach + 0.5) / 0.8660254037844386) + 1;

    // Weighs the hexes near the end, in column x: topAbove(dx, dy) gives, for the hex that many
    // columns and rows from the end, the feet by which what may block there (terrain, or units
    // that block) stands above the end's ground; no positive value for a hex that cannot block.
    template <class TopAbove> void Weigh(int x, TopAbove topAbove)
    {
        _rise.fill(0);
        for (const Near& z : Ring[static_cast<std::size_t>(x & 1)]) {
            const double t = topAbove(z.dx, z.dy);
            if (!(t > 0.0))
                continue;
            // Rounded down: the rise kept is never steeper than the hex's.
            const double steps = std::floor(t / z.distance * StepsPerFoot);
            const std::uint8_t rise = static_cast<std::uint8_t>(std::min(steps, 255.0));
            for (int s = 0; s < z.sectorCount; ++s) {
                std::uint8_t& kept = _rise[static_cast<std::size_t>((z.firstSector + s) % Sectors)];
                kept = std::max(kept, rise);
            }
        }
    }

    // True when the line between the end, in column x, and the hex dx columns and dy rows from
    // it, `distance` away and `above` feet higher than the end (or lower), is blocked near the
    // end.
    //
    // With z the hex of the rise, k from the end and t feet higher, the line passes well
    // inside z, so every walker tests z or fails before. z blocks when t d > u q, with u the
    // far end's height above this end and q the hex distance by which the line's first end
    // lies farther from the line's last end than from z: k when this end is the line's first,
    // 0 to k when it is its last (a line passing within 1/2 of z's centre gains at most that).
    // So a rise t / k with (t / k) d > max(u, 0) + margin blocks it either way.
    bool Blocks(int x, int dx, int dy, int distance, double above) const
    {
        if (distance < Nearest)
            return false;
        const double rise = _rise[static_cast<std::size_t>(SectorOf(x, dx, dy))] / StepsPerFoot;
        return rise * distance > std::max(above, 0.0) + Margin;
    }

private:
    // The directions in sectors of the pseudo-angle of SightBlockers::Turn.
    static constexpr int Sectors = 128;
    // The rises are kept in quarters of a foot per hex of distance.
    static constexpr double StepsPerFoot = 4.0;
    // Feet times hexes: far above the rounding of the walkers' products, far below any real
    // difference of heights.
    static constexpr double Margin = 1.0e-3;

    // The sector of the direction from a hex in column x to the hex dx columns and dy rows
    // from it.
    static int SectorOf(int x, int dx, int dy)
    {
        if (std::abs(dx) <= TableReach && std::abs(dy) <= TableReach + 1)
            return Directions[static_cast<std::size_t>((x & 1) * TableColumns * TableRows +
                                                       (dx + TableReach) * TableRows + dy + TableReach + 1)];
        return SectorOfTurn(x, dx, dy);
    }
    static int SectorOfTurn(int x, int dx, int dy);
    // The sectors of the offsets of lines up to the day's visibility, by the column parity,
    // then the columns and the rows apart: a lookup costs less than the pseudo-angle.
    static constexpr int TableReach = 180;
    static constexpr int TableColumns = 2 * TableReach + 1;
    static constexpr int TableRows = 2 * TableReach + 3;
    static const std::vector<std::uint8_t> Directions;
    static std::vector<std::uint8_t> MakeDirections();

    // A hex near the end: its offset, its distance and the sectors wholly within its cone.
    struct Near {
        int dx, dy;
        int distance;
        int firstSector, sectorCount;
    };
    // By the end's column parity.
    static const std::array<std::vector<Near>, 2> Ring;
    static std::vector<Near> MakeRing(int parity);

    // By sector, the steepest rise in steps of StepsPerFoot.
    std::array<std::uint8_t, Sectors> _rise{};
};
