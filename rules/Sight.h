// The Sight layer of the engine object: whether one hex can be seen from another, limited by
// the visibility of the time of day and the weather, then blocked by the terrain and the units
// of the hexes the sight line crosses (Sight.cpp), walked by one of the line walkers
// (SightWalkers.cpp).
#pragma once

#include "HexGeometry.h"
#include "HexPos.h"
#include "Retreat.h"
#include "XCString.h"

#include <algorithm>
#include <cstdint>

class Sight : public Retreat {
public:
    // A line between two hex centres, as SightBlockers tests it against many hexes.
    struct Segment {
        int x1, y1, x2, y2;
        double ax, ay; // the first centre
        double dx, dy; // to the second centre
        double lengthSquared;
        int distance;
        int heightDelta;
        int level1; // the first hex's elevation level
    };

    // One end of sight lines, read once for the many lines that start or end there.
    struct LineEnd {
        HexPos hex;
        double cx, cy; // the centre
        int level;     // the elevation level, 0 off the map
    };

    // What the units of a hex do to a line that passes below the height of men there.
    enum class UnitCover : std::uint8_t {
        None,        // no units with counter points: the line passes
        Skirmishers, // skirmishers only: the line passes through them
        Blocks,      // the units block the line
    };
    // What a hex on the map holds against sight lines, read once while spotting is computed
    // (when units block whether or not they are shown).
    struct Obstacle {
        double terrainFeet = 0.0; // the terrain's height
        int level = 0;            // the elevation level
        UnitCover cover = UnitCover::None;
    };

    Sight();
    ~Sight() override = default;

    // LineOfSight without report; a blocked line leaves no blocking hex behind.
    bool HasLineOfSight(int x1, int y1, int x2, int y2) const override;
    // The line-of-sight command: its refusal, "" when the side to move's units in (x, y)
    // see (toX, toY).
    XCString LookFrom(int x, int y, int toX, int toY) const;

    // The hex at which the last test was blocked, (-1, -1) when the line was clear; the map
    // view marks it.
    mutable HexPos _blockingHex;

protected:
    // True when (x2, y2) can be seen from (x1, y1). With report set, a failure leaves its
    // reason in _text; the hex that blocked stays in _blockingHex either way.
    bool LineOfSight(int x1, int y1, int x2, int y2, bool report) const;
    // Hexes: the twilight visibility at dawn and dusk, 1 at night, 180 by day, each lowered
    // by the current weather's visibility when that is set.
    int CurrentVisibility() const;
    Segment SegmentBetween(int x1, int y1, int x2, int y2) const;
    // The same for two hexes the given distance apart.
    Segment SegmentBetween(int x1, int y1, int x2, int y2, int distance) const;
    // The same between two ends read before (both on the map). Inline: spotting builds one
    // for every line it weighs.
    Segment SegmentBetween(const LineEnd& from, const LineEnd& to, int distance) const
    {
        const double dx = to.cx - from.cx;
        const double dy = to.cy - from.cy;
        return Segment{from.hex.x,
                       from.hex.y,
                       to.hex.x,
                       to.hex.y,
                       from.cx,
                       from.cy,
                       dx,
                       dy,
                       dx * dx + dy * dy,
                       distance,
                       (to.level - from.level) * ContourInterval(),
                       from.level};
    }
    LineEnd LineEndAt(int x, int y) const;
    // The hex on the map as the lines of a spotting pass find it.
    Obstacle ObstacleAt(int x, int y) const;
    // For a line within the visibility, both ends on the map, that passes well inside hex z
    // (SightBlockers) holding obstacle: true when z blocks it, as the walkers' test of z
    // would answer while spotting is computed, with the same state left behind.
    bool ObstacleBlocksPassingLine(const Segment& line, HexPos z, const Obstacle& obstacle) const
    {
        return ObstacleBlocksPassingLine(line, z, obstacle, HexDistance(line.x1, line.y1, z.x, z.y));
    }
    // The same for a hex the given distance from the line's first end.
    bool ObstacleBlocksPassingLine(const Segment& line, HexPos z, const Obstacle& obstacle, int distance) const;
    // The feet by which what may block a line in a hex holding obstacle (its terrain, or its
    // units when they block and stand higher) stands above the ground of a hex at the level.
    double ObstacleTopAbove(const Obstacle& obstacle, int level) const
    {
        const double men = obstacle.cover == UnitCover::Blocks ? _parameters._manHeight * FeetPerMetre : 0.0;
        return std::max(obstacle.terrainFeet, men) + (obstacle.level - level) * ContourInterval();
    }
    // Whether the line between the hexes passes a hex of skirmishers only that would
    // otherwise block it; the layer's state, the blocking hex included, is left as it was.
    bool LineThroughSkirmishers(int x1, int y1, int x2, int y2) const;

    // The reason of the last reported failure.
    const XCString& SightRefusal() const { return _text; }
    // Sets whether units block whether or not they are shown, as they do while spotting is
    // computed; answers the setting before.
    bool SetSpottingPass(bool on)
    {
        const bool was = _spottingPass;
        _spottingPass = on;
        return was;
    }

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class SightView;

    // The reason of the last reported failure.
    mutable XCString _text;
    // Set while spotting is computed: units block whether or not they are shown.
    bool _spottingPass;
    // The last line passed a hex of skirmishers only that would otherwise have blocked it.
    mutable bool _throughSkirmishers;
    // The report flag of the running test.
    mutable bool _report;

    // Visibility in hexes by full daylight and at night.
    static constexpr int DayVisibility = 180;
    static constexpr int NightVisibility = 1;
    // Heights of terrain and men are in metres, map heights in feet.
    static constexpr double FeetPerMetre = 3.28;

    // True when the intermediate hex (x, y) lets the line from (x1, y1) to a target
    // distance hexes away and heightDelta feet higher pass (the answer is "clear", despite
    // the name); false when it blocks, with the hex kept as the blocking one.
    bool HexBlocksSight(int x1, int y1, int x, int y, int distance, int heightDelta) const;
    // The feet by which (x2, y2) lies higher than (x1, y1).
    int HeightDifference(int x1, int y1, int x2, int y2) const;
    // The height of the hex's terrain in feet.
    double TerrainFeet(int x, int y) const;
    UnitCover CoverOf(int x, int y) const;
    // HexBlocksSight's answer for a hex (x, y) the line passes below the height of men, with
    // the units' cover: blocked units keep the hex as the blocking one, skirmishers mark the
    // line.
    bool PassesCover(UnitCover cover, int x, int y) const;
    // HexBlocksSight's test of a hex whose terrain stands terrainFeet high and rise feet
    // above the line's first hex, b hexes along a line of the given distance and height
    // difference; cover gives the units' part when the line passes below men's height.
    template <class Cover>
    bool PassesHex(int x, int y, double terrainFeet, double rise, int b, int distance, int heightDelta,
                   Cover cover) const;
    // Keeps the hex that blocks and, when reporting, the reason with the hex.
    // Inline: spotting's tests of kept blocking hexes end here for most lines.
    bool Blocks(int x, int y, const char* reason) const
    {
        _blockingHex = HexPos(x, y);
        if (_report)
            ReportBlocked(x, y, reason);
        return false;
    }
    void ReportBlocked(int x, int y, const char* reason) const;
    bool Fails(const char* reason) const;

    // The walkers (SightWalkers.cpp): each tests the hexes between the two ends in order and
    // answers false at the first that blocks.
    struct Line {
        int x1, y1, x2, y2;
        int distance;
        int heightDelta;
        int level1; // the first hex's elevation level
    };
    bool Clear(const Line& line, int x, int y) const;
    // Clear unless both hexes are on the map and block.
    bool ClearBetween(const Line& line, HexPos a, HexPos b) const;
    bool WalkColumn(const Line& line) const;
    // Along the row line to the right (step 1) or to the left (step -1).
    bool WalkRow(const Line& line, int step) const;
    // Along a line 30 degrees off the vertical, downward or upward.
    bool WalkArc(const Line& line, bool downward) const;
    bool WalkGeneral(const Line& line, Direction sector) const;
};

// Inline: spotting tests a kept blocking hex against nearly every line it weighs.
template <class Cover>
inline bool Sight::PassesHex(int x, int y, double terrainFeet, double rise, int b, int distance, int heightDelta,
                             Cover cover) const
{
    // The line's height at (x, y) is b h / d; both sides are multiplied by d.
    const double line = static_cast<double>(b) * heightDelta;
    if ((terrainFeet + rise) * distance > line)
        return Blocks(x, y, "Line-Of-Sight is blocked by terrain");
    // The height test first: it is cheaper than adding up the hex's units.
    if (!((_parameters._manHeight * FeetPerMetre + rise) * distance > line))
        return true;
    return PassesCover(cover(), x, y);
}

inline bool Sight::ObstacleBlocksPassingLine(const Segment& line, HexPos z, const Obstacle& obstacle,
                                             int distance) const
{
    if (z == HexPos(line.x1, line.y1) || z == HexPos(line.x2, line.y2))
        return false;
    const double rise = (obstacle.level - line.level1) * ContourInterval();
    return !PassesHex(z.x, z.y, obstacle.terrainFeet, rise, distance, line.distance, line.heightDelta,
                      [&] { return obstacle.cover; });
}
