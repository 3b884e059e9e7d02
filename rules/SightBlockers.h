// The hexes that blocked earlier sight lines, kept while spotting is recomputed: a line that
// passes well inside one of them (through the circle within its sides) is blocked when that
// hex blocks it, which costs one hex test instead of a walk.
#pragma once

#include "HexPos.h"
#include "Sight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

class SightBlockers {
public:
    static constexpr std::size_t Capacity = 128;

    // A kept hex with its centre and what it holds.
    struct Kept {
        HexPos hex{-1, -1};
        double cx = 0.0, cy = 0.0;
        Sight::Obstacle obstacle;
        // The directions from the aimed centre (Aim) of the lines that may pass within 1/2
        // of the centre: from turn, turnWidth on, in the turns of Turn.
        float turn = 0.0f, turnWidth = 4.0f;
    };
    static Kept At(HexPos z, const Sight::Obstacle& obstacle = {});

    bool Contains(HexPos z) const;
    // Keeps z first, dropping the one unused the longest when all places are taken.
    void Add(const Kept& z);
    // The next lines start at the centre (cx, cy): each of them then weighs only the kept
    // hexes that lie in its direction from there (found when the first of them is weighed).
    void Aim(double cx, double cy)
    {
        _aimed = true;
        _aimX = cx;
        _aimY = cy;
        _turnsKnown = false;
    }
    // Tests the kept hexes the line passes well inside with blocks(kept), the latest used
    // first, until one answers true (it becomes the first), and answers whether one did.
    // Every line walker visits such a hex or fails before, so the answer is the walk's.
    template <class Blocks> bool AnyBlocks(const Sight::Segment& line, Blocks blocks)
    {
        if (_aimed && line.ax == _aimX && line.ay == _aimY && line.lengthSquared > 0.0) {
            if (!_turnsKnown)
                KnowTurns();
            const float turn = static_cast<float>(Turn(line.dx, line.dy));
            return Scan(line, blocks, [turn](const Kept& z) { return Faces(z, turn); });
        }
        return Scan(line, blocks, [](const Kept&) { return true; });
    }
    // The direction (dx, dy), not both 0, as a pseudo-angle in [0, 4) that grows with the
    // angle: 0 along x, 1 along y, 2 against x, 3 against y. Cheaper than the angle.
    static double Turn(double dx, double dy)
    {
        const double p = dx / (std::fabs(dx) + std::fabs(dy));
        return dy < 0.0 ? 3.0 + p : 1.0 - p;
    }

    // AnyBlocks, first trying remembered, a hex that blocked a line before (lines to one hex
    // from hexes near each other mostly pass the same blocking hex), then cheaper(), a test of
    // the hexes near the ends; remembered then takes the kept hex that answered true.
    template <class Blocks, class Cheaper>
    bool AnyBlocks(const Sight::Segment& line, Blocks blocks, Kept& remembered, Cheaper cheaper)
    {
        if (remembered.hex.x >= 0 && PassesWellInside(line, remembered) && blocks(remembered))
            return true;
        if (cheaper())
            return true;
        return AnyBlocks(line, [&](const Kept& z) {
            if (!blocks(z))
                return false;
            remembered = z;
            return true;
        });
    }

    // True when the line passes 0.49 or less from the hex's centre, between the two ends.
    // Most lines pass far from most kept hexes: inline.
    static bool PassesWellInside(const Sight::Segment& line, const Kept& z)
    {
        return PassesWellInside(line, z.cx, z.cy);
    }
    // The same for the hex centred at (cx, cy).
    static bool PassesWellInside(const Sight::Segment& line, double cx, double cy)
    {
        // The circle of radius 1/2 lies within the hex's sides; a line that passes 0.49 or
        // less from the centre crosses the hex far beyond any rounding of the walkers'
        // crossing tests.
        constexpr double WellInside = 0.49;
        const double px = cx - line.ax;
        const double py = cy - line.ay;
        const double along = px * line.dx + py * line.dy;
        if (!(along > 0.0 && along < line.lengthSquared))
            return false;
        // The distance from the line is |across| / length.
        const double across = px * line.dy - py * line.dx;
        return across * across <= WellInside * WellInside * line.lengthSquared;
    }

    // A hex near another, by its column and row apart, and its distance.
    struct Offset {
        int dx, dy;
        int distance;
    };
    // The hexes within 2 of a hex in column x that a line leaving its centre in direction turn
    // (Turn) may pass well inside, the nearer first: most blocked lines are blocked near one of
    // their ends, where they rise over or run into high ground or woods.
    // With farther set, the hexes 3 from it instead.
    static std::span<const Offset> NearEnd(int x, double turn, bool farther = false)
    {
        const NearEndTable& table = NearEnds[farther ? 1 : 0];
        const std::size_t piece = static_cast<std::size_t>((x & 1) * NearEndPieces + NearEndPiece(turn));
        return std::span<const Offset>(table.offsets.data() + table.first[piece],
                                       table.first[piece + 1] - table.first[piece]);
    }

private:
    // The directions of NearEnd in pieces of a turn, and by column parity the offsets of each
    // piece, which start at first[piece].
    static constexpr int NearEndPieces = 256;
    struct NearEndTable {
        std::vector<Offset> offsets;
        std::array<std::size_t, 2 * NearEndPieces + 1> first;
    };
    // Those within 2, then those 3 away.
    static const std::array<NearEndTable, 2> NearEnds;
    static NearEndTable MakeNearEnds(int nearest, int farthest);
    static int NearEndPiece(double turn)
    {
        return std::clamp(static_cast<int>(turn * (NearEndPieces / 4.0)), 0, NearEndPieces - 1);
    }

    // AnyBlocks over the kept hexes that the line may face.
    template <class Blocks, class Facing> bool Scan(const Sight::Segment& line, Blocks blocks, Facing facing)
    {
        // A copy that blocks cannot reach stays in registers through the scan.
        const Sight::Segment scanned = line;
        for (auto z = _kept.begin(); z != _kept.end(); ++z)
            if (facing(*z) && PassesWellInside(scanned, *z) && blocks(*z)) {
                // Moved first by one block copy: the kept hexes are plain values.
                if (z != _kept.begin()) {
                    const Kept used = *z;
                    std::move_backward(_kept.begin(), z, z + 1);
                    _kept.front() = used;
                }
                return true;
            }
        return false;
    }
    // True when a line from the aimed centre in direction turn may pass within 1/2 of z's.
    static bool Faces(const Kept& z, float turn)
    {
        float past = turn - z.turn;
        past += past < 0.0f ? 4.0f : 0.0f;
        return past <= z.turnWidth;
    }
    // Sets the directions of every kept hex from the aimed centre.
    void KnowTurns();
    // Sets z's directions from the aimed centre.
    void TurnsFromAim(Kept& z) const { TurnsFrom(_aimX, _aimY, z); }
    // Sets z's directions from the centre (ax, ay).
    static void TurnsFrom(double ax, double ay, Kept& z);

    std::vector<Kept> _kept;
    bool _aimed = false;
    // The kept hexes' directions are those from the aimed centre.
    bool _turnsKnown = false;
    double _aimX = 0.0, _aimY = 0.0;
};
