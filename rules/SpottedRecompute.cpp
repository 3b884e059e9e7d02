// The Spotted layer's recompute: both maps rebuilt for the side to move, spotting both ways
// between each of its hexes and the hexes of the enemy (and its own abandoned guns), and the
// listing of the hexes whose level changed.
//
// Every effect of a pair of hexes only raises a level or sets a mark, so pairs are taken in
// any order, and a pair whose effects have all happened already needs no line of sight.
#include "Spotted.h"

#include "HexGeometry.h"
#include "Sides.h"

#include <algorithm>

void Spotted::RecomputeAll()
{
    const int side = _side;
    if (side != 0 && side != 1)
        return;
    const int enemy = OtherSide(side);
    ClearSpotted();
    const std::size_t hexes = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height());
    _obstacles.resize(hexes);
    _obstacleRead.assign(hexes, 0);
    const bool spotting = SetSpottingPass(true);
    std::vector<HexPos> own;
    std::vector<Watched> watched;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            const int hexSide = SideOfHex(x, y);
            const bool abandonedGuns = OnlyUncrewedGuns(x, y);
            if (hexSide == enemy && !abandonedGuns)
                _spotted[enemy][x][y] = Seen;
            if (hexSide == enemy || (hexSide == side && abandonedGuns))
                watched.push_back({LineEndAt(x, y), hexSide == enemy, HexHasSpotter(x, y, false),
                                   HexHasSpotter(x, y, true), &_spotted[side][x][y], SightBlockers::Kept{}});
            if (hexSide == side)
                own.emplace_back(x, y);
        }
    const int radius = std::max(RecomputeRadius, CurrentVisibility());
    // Own hexes come column by column, each near the one before, whose blockers mostly
    // serve it too.
    SightBlockers blockers;
    for (const HexPos& hex : own)
        RecomputeHex(hex.x, hex.y, side, watched, radius, blockers);
    SetSpottingPass(spotting);
}

const Sight::Obstacle& Spotted::KnownObstacleAt(int x, int y)
{
    const std::size_t cell = Cell(x, y);
    if (!_obstacleRead[cell]) {
        _obstacles[cell] = ObstacleAt(x, y);
        _obstacleRead[cell] = 1;
    }
    return _obstacles[cell];
}

bool Spotted::BlockedNearAnEnd(const Segment& line, SightBlockers::Kept& remembered)
{
    if (line.lengthSquared <= 0.0)
        return false;
    // The distance of a hex near the last end from the first is not that of the offset. A
    // hex near the last end serves the lines to it from the next hexes too: it is remembered.
    const auto nearEnd = [&](HexPos end, double leaving, bool first, bool farther) {
        for (const SightBlockers::Offset& offset : SightBlockers::NearEnd(end.x, leaving, farther)) {
            const HexPos z(end.x + offset.dx, end.y + offset.dy);
            if (!IsOnMap(z.x, z.y))
                continue;
            const double cx = HexCentreX(z.x, z.y);
            const double cy = HexCentreY(z.x, z.y);
            if (!SightBlockers::PassesWellInside(line, cx, cy))
                continue;
            const Obstacle& obstacle = KnownObstacleAt(z.x, z.y);
            const int distance = first ? offset.distance : HexDistance(line.x1, line.y1, z.x, z.y);
            if (ObstacleBlocksPassingLine(line, z, obstacle, distance)) {
                if (!first)
                    remembered = SightBlockers::Kept{z, cx, cy, obstacle};
                return true;
            }
        }
        return false;
    };
    // Most lines are blocked near the first end; from the last end the line leaves the other
    // way.
    const double turn = SightBlockers::Turn(line.dx, line.dy);
    const double back = turn < 2.0 ? turn + 2.0 : turn - 2.0;
    const HexPos first(line.x1, line.y1);
    const HexPos last(line.x2, line.y2);
    return nearEnd(first, turn, true, false) || nearEnd(last, back, false, false) || nearEnd(first, turn, true, true) ||
           nearEnd(last, back, false, true);
}

void Spotted::RecomputeHex(int x, int y, int side, std::vector<Watched>& watched, int radius, SightBlockers& blockers)
{
    const int enemy = OtherSide(side);
    const bool spot = HexHasSpotter(x, y, false);
    const bool weak = HexHasSpotter(x, y, true);
    if (!OnlyUncrewedGuns(x, y))
        _spotted[side][x][y] = Seen;
    std::int32_t& seenByEnemy = _spotted[enemy][x][y];
    bool unmarkedFixed = HasUnmarkedFixedUnit(x, y);
    // Most lines that end unseen pass one of the blockers, which answers without a walk.
    // Both ends and every blocking hex are on the map, the lines within the visibility and
    // the units of the blocking hexes as they were found, as ObstacleBlocksPassingLine asks.
    const int visibility = CurrentVisibility();
    const LineEnd from = LineEndAt(x, y);
    blockers.Aim(from.cx, from.cy);
    const auto inSight = [&](Watched& w, int distance) {
        if (distance > visibility)
            return false;
        const Segment line = SegmentBetween(from, w.end, distance);
        const auto blocks = [&](const SightBlockers::Kept& z) {
            return ObstacleBlocksPassingLine(line, z.hex, z.obstacle);
        };
        if (blockers.AnyBlocks(line, blocks, w.blocker, [&] { return BlockedNearAnEnd(line, w.blocker); }))
            return false;
        if (LineOfSight(x, y, w.end.hex.x, w.end.hex.y, false))
            return true;
        const HexPos z = _blockingHex;
        if (z == HexPos(-1, -1))
            return false;
        w.blocker = SightBlockers::At(z, KnownObstacleAt(z.x, z.y));
        if (!blockers.Contains(z))
            blockers.Add(w.blocker);
        return false;
    };
    const auto markFixed = [&] {
        MarkFixedUntilSpotted(x, y);
        unmarkedFixed = false;
    };
    for (Watched& w : watched) {
        const HexPos h = w.end.hex;
        const bool enemyHex = w.enemy;
        const bool fixedToMark = enemyHex && unmarkedFixed;
        const bool hSpots = w.spotter;
        const bool hWeak = w.weakSpotter;
        std::int32_t& seenBySide = *w.seenBySide;
        // Most pairs have had all their effects: they need not even the distance.
        const bool mayLearn = fixedToMark || (hSpots ? seenByEnemy != Seen : hWeak && seenByEnemy == NotSeen) ||
                              (spot ? seenBySide != Seen : weak && seenBySide == NotSeen);
        if (!mayLearn)
            continue;
        const int distance = HexDistance(x, y, h.x, h.y);
        if (distance > radius)
            continue;
        const bool enemyLearns = hSpots ? seenByEnemy != Seen || (fixedToMark && distance <= FixedSeenRange)
                                        : hWeak && distance <= CloseSpotRange && seenByEnemy == NotSeen;
        const bool sideLearns = spot ? seenBySide != Seen : weak && distance <= CloseSpotRange && seenBySide == NotSeen;
        const bool markedOutOfSight = fixedToMark && distance <= FixedNearRange;
        if (!enemyLearns && !sideLearns && !markedOutOfSight)
            continue;
        if (!inSight(w, distance)) {
            if (markedOutOfSight)
                markFixed();
            _blockingHex = HexPos(-1, -1);
            continue;
        }
        if (hSpots) {
            seenByEnemy = Seen;
            if (enemyHex && distance <= FixedSeenRange)
                markFixed();
        } else if (hWeak && distance <= CloseSpotRange && seenByEnemy == NotSeen) {
            seenByEnemy = Contact;
        }
        if (spot)
            seenBySide = Seen;
        else if (weak && distance <= CloseSpotRange && seenBySide == NotSeen)
            seenBySide = Contact;
    }
}

void Spotted::RecomputeAndListChanges(XCList<HexPos>& list)
{
    FitSpotMaps();
    for (int side = 0; side < 2; ++side)
        _previous[side] = _spotted[side];
    RecomputeAll();
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            const bool changed = _spotted[0][x][y] != _previous[0][x][y] || _spotted[1][x][y] != _previous[1][x][y];
            if (changed || _changed[x][y])
                list.Append(HexPos(x, y));
            _changed[x][y] = 0;
        }
}
