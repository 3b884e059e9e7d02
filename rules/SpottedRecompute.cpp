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
    const bool spotting = SetSpottingPass(true);
    RecomputeHexes hexes = GatherRecomputeHexes(side);
    const int radius = std::max(RecomputeRadius, CurrentVisibility());
    // Own hexes come column by column, each near the one before, whose blockers mostly
    // serve it too. Each weighs only the watched hexes of the square around it, in the
    // order of the columns.
    SightBlockers blockers;
    for (const HexPos& hex : hexes.own) {
        OwnHex own = BeginOwnHex(hex, side, blockers);
        int x0, x1, y0, y1;
        ClampRange(hex.x, hex.y, radius, x0, x1, y0, y1);
        for (int x = x0; x <= x1; ++x)
            for (Watched& w : hexes.InColumn(x, y0, y1))
                SpotPair(own, w, radius, blockers);
    }
    SetSpottingPass(spotting);
}

Spotted::RecomputeHexes Spotted::GatherRecomputeHexes(int side)
{
    const int enemy = OtherSide(side);
    ClearSpotted();
    const std::size_t hexCount = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height());
    _obstacles.resize(hexCount);
    _obstacleRead.assign(hexCount, 0);
    RecomputeHexes hexes;
    hexes.columnStarts.reserve(static_cast<std::size_t>(Width()) + 1);
    for (int x = 0; x < Width(); ++x) {
        hexes.columnStarts.push_back(hexes.watched.size());
        for (int y = 0; y < Height(); ++y) {
            const int hexSide = SideOfHex(x, y);
            const bool abandonedGuns = OnlyUncrewedGuns(x, y);
            if (hexSide == enemy && !abandonedGuns)
                _spotted[enemy][x][y] = Seen;
            if (hexSide == enemy || (hexSide == side && abandonedGuns))
                hexes.watched.push_back({LineEndAt(x, y), hexSide == enemy, HexHasSpotter(x, y, false),
                                         HexHasSpotter(x, y, true), &_spotted[side][x][y], NotSeen,
                                         SightBlockers::Kept{}, SightHorizon{}, false});
            if (hexSide == side)
                hexes.own.emplace_back(x, y);
        }
    }
    hexes.columnStarts.push_back(hexes.watched.size());
    return hexes;
}

std::span<Spotted::Watched> Spotted::RecomputeHexes::InColumn(int x, int y0, int y1)
{
    const auto column = watched.begin();
    const auto begin = column + static_cast<std::ptrdiff_t>(columnStarts[static_cast<std::size_t>(x)]);
    const auto end = column + static_cast<std::ptrdiff_t>(columnStarts[static_cast<std::size_t>(x) + 1]);
    const auto first = std::partition_point(begin, end, [y0](const Watched& w) { return w.end.hex.y < y0; });
    const auto last = std::partition_point(first, end, [y1](const Watched& w) { return w.end.hex.y <= y1; });
    return {first, last};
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

Spotted::OwnHex Spotted::BeginOwnHex(HexPos hex, int side, SightBlockers& blockers)
{
    if (!OnlyUncrewedGuns(hex.x, hex.y))
        _spotted[side][hex.x][hex.y] = Seen;
    const OwnHex own{LineEndAt(hex.x, hex.y),
                     HexHasSpotter(hex.x, hex.y, false),
                     HexHasSpotter(hex.x, hex.y, true),
                     HasUnmarkedFixedUnit(hex.x, hex.y),
                     &_spotted[OtherSide(side)][hex.x][hex.y],
                     CurrentVisibility(),
                     SightHorizon{},
                     false};
    blockers.Aim(own.from.cx, own.from.cy);
    return own;
}

bool Spotted::InSight(OwnHex& own, Watched& w, int distance, SightBlockers& blockers)
{
    // Most lines that end unseen rise too little over the hexes near one end, or pass one of
    // the blockers, which answers without a walk. Both ends and every blocking hex are on the
    // map, the lines within the visibility and the units of the blocking hexes as they were
    // found, as ObstacleBlocksPassingLine asks.
    if (distance > own.visibility)
        return false;
    if (BlockedByAHorizon(own, w, distance))
        return false;
    const Segment line = SegmentBetween(own.from, w.end, distance);
    const auto blocks = [&](const SightBlockers::Kept& z) {
        return ObstacleBlocksPassingLine(line, z.hex, z.obstacle);
    };
    if (blockers.AnyBlocks(line, blocks, w.blocker, [&] { return BlockedNearAnEnd(line, w.blocker); }))
        return false;
    const HexPos from = own.from.hex;
    if (LineOfSight(from.x, from.y, w.end.hex.x, w.end.hex.y, false))
        return true;
    const HexPos z = _blockingHex;
    if (z == HexPos(-1, -1))
        return false;
    w.blocker = SightBlockers::At(z, KnownObstacleAt(z.x, z.y));
    if (!blockers.Contains(z))
        blockers.Add(w.blocker);
    return false;
}

void Spotted::WeighHorizon(const LineEnd& end, SightHorizon& horizon)
{
    const HexPos at = end.hex;
    horizon.Weigh(at.x, [&](int dx, int dy) {
        const HexPos z(at.x + dx, at.y + dy);
        return IsOnMap(z.x, z.y) ? ObstacleTopAbove(KnownObstacleAt(z.x, z.y), end.level) : 0.0;
    });
}

void Spotted::SpotPair(OwnHex& own, Watched& w, int radius, SightBlockers& blockers)
{
    const bool fixedToMark = w.enemy && own.unmarkedFixed;
    const bool hSpots = w.spotter;
    const bool hWeak = w.weakSpotter;
    std::int32_t& seenByEnemy = *own.seenByEnemy;
    const std::int32_t seenBySide = w.seen;
    // Most pairs have had all their effects: they need not even the distance.
    const bool mayLearn = fixedToMark || (hSpots ? seenByEnemy != Seen : hWeak && seenByEnemy == NotSeen) ||
                          (own.spot ? seenBySide != Seen : own.weak && seenBySide == NotSeen);
    if (!mayLearn)
        return;
    const HexPos p = own.from.hex;
    const HexPos h = w.end.hex;
    const int distance = HexDistance(p.x, p.y, h.x, h.y);
    if (distance > radius)
        return;
    const bool enemyLearns = hSpots ? seenByEnemy != Seen || (fixedToMark && distance <= FixedSeenRange)
                                    : hWeak && distance <= CloseSpotRange && seenByEnemy == NotSeen;
    const bool sideLearns =
        own.spot ? seenBySide != Seen : own.weak && distance <= CloseSpotRange && seenBySide == NotSeen;
    const bool markedOutOfSight = fixedToMark && distance <= FixedNearRange;
    if (!enemyLearns && !sideLearns && !markedOutOfSight)
        return;
    const auto markFixed = [&] {
        MarkFixedUntilSpotted(p.x, p.y);
        own.unmarkedFixed = false;
    };
    if (!InSight(own, w, distance, blockers)) {
        if (markedOutOfSight)
            markFixed();
        _blockingHex = HexPos(-1, -1);
        return;
    }
    if (hSpots) {
        seenByEnemy = Seen;
        if (w.enemy && distance <= FixedSeenRange)
            markFixed();
    } else if (hWeak && distance <= CloseSpotRange && seenByEnemy == NotSeen) {
        seenByEnemy = Contact;
    }
    if (own.spot)
        w.seen = *w.seenBySide = Seen;
    else if (own.weak && distance <= CloseSpotRange && seenBySide == NotSeen)
        w.seen = *w.seenBySide = Contact;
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
