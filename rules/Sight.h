// The Sight layer of the engine object: whether one hex can be seen from another, limited by
// the visibility of the time of day and the weather, then blocked by the terrain and the units
// of the hexes the sight line crosses (Sight.cpp), walked by one of the line walkers
// (SightWalkers.cpp).
#pragma once

#include "HexPos.h"
#include "Retreat.h"
#include "XCString.h"

class Sight : public Retreat {
public:
    // Visibility in hexes by full daylight and at night.
    static constexpr int DayVisibility = 180;
    static constexpr int NightVisibility = 1;
    // Heights of terrain and men are in metres, map heights in feet.
    static constexpr double FeetPerMetre = 3.28;

    Sight();
    ~Sight() override = default;

    // True when (x2, y2) can be seen from (x1, y1). With report set, a failure leaves its
    // reason in _text; the hex that blocked stays in _blockingHex either way.
    bool LineOfSight(int x1, int y1, int x2, int y2, bool report) const;
    // LineOfSight without report; a blocked line leaves no blocking hex behind.
    bool HasLineOfSight(int x1, int y1, int x2, int y2) const override;
    // Hexes: the twilight visibility at dawn and dusk, 1 at night, 180 by day, each lowered
    // by the current weather's visibility when that is set.
    int CurrentVisibility() const;
    // True when the intermediate hex (x, y) lets the line from (x1, y1) to a target
    // distance hexes away and heightDelta feet higher pass (the answer is "clear", despite
    // the name); false when it blocks, with the hex kept as the blocking one.
    bool HexBlocksSight(int x1, int y1, int x, int y, int distance, int heightDelta) const;
    // A line between two hex centres, as BlockedWithin tests it against many hexes.
    struct Segment {
        int x1, y1, x2, y2;
        double ax, ay; // the first centre
        double dx, dy; // to the second centre
        double lengthSquared;
        int distance;
        int heightDelta;
    };
    Segment SegmentBetween(int x1, int y1, int x2, int y2) const;
    // A hex that blocked a line, with its centre, as BlockedWithin tests it against many lines.
    struct Blocker {
        HexPos hex;
        double cx, cy;
    };
    static Blocker BlockerAt(HexPos z);
    // True when the line passes well inside hex z (through the circle within its sides) and
    // z blocks it. Every walker visits such a hex or fails before, so LineOfSight would
    // answer false; this costs one hex test instead of a walk, for a caller that keeps the
    // hexes that blocked earlier lines from the same hex.
    bool BlockedWithin(const Segment& line, const Blocker& z) const
    {
        return PassesWellInside(line, z) && BlocksPassingLine(line, z.hex);
    }
    // The line-of-sight command: its refusal, "" when the side to move's units in (x, y)
    // see (toX, toY).
    XCString LookFrom(int x, int y, int toX, int toY) const;

    // The reason of the last reported failure.
    mutable XCString _text;
    // Set while spotting is computed: units block whether or not they are shown.
    bool _spottingPass;
    // The last line passed a hex of skirmishers only that would otherwise have blocked it.
    mutable bool _throughSkirmishers;
    // The report flag of the running test.
    mutable bool _report;
    // The hex at which the last test was blocked, (-1, -1) when the line was clear.
    mutable HexPos _blockingHex;

private:
    // The geometry of BlockedWithin, inline: most lines pass far from most kept blockers.
    static bool PassesWellInside(const Segment& line, const Blocker& z)
    {
        // The circle of radius 1/2 lies within the hex's sides; a line that passes 0.49 or
        // less from the centre crosses the hex far beyond any rounding of the walkers'
        // crossing tests.
        constexpr double WellInside = 0.49;
        const double px = z.cx - line.ax;
        const double py = z.cy - line.ay;
        const double along = px * line.dx + py * line.dy;
        if (!(along > 0.0 && along < line.lengthSquared))
            return false;
        // The distance from the line is |across| / length.
        const double across = px * line.dy - py * line.dx;
        return across * across <= WellInside * WellInside * line.lengthSquared;
    }
    // The rest of BlockedWithin for a line that passes well inside z.
    bool BlocksPassingLine(const Segment& line, HexPos z) const;
    // The feet by which (x2, y2) lies higher than (x1, y1).
    int HeightDifference(int x1, int y1, int x2, int y2) const;
    // Keeps the hex that blocks and, when reporting, the reason with the hex.
    bool Blocks(int x, int y, const char* reason) const;
    bool Fails(const char* reason) const;

    // The walkers (SightWalkers.cpp): each tests the hexes between the two ends in order and
    // answers false at the first that blocks.
    struct Line {
        int x1, y1, x2, y2;
        int distance;
        int heightDelta;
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
