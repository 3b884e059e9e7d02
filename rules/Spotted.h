// The Spotted layer of the engine object: the level at which each side sees every hex (0 not
// seen, 1 seen, 2 contact), spotted from single hexes during play and recomputed for the side
// to move at the start of a battle and after phases (SpottedRecompute.cpp), with the hexes
// whose level changed, and the fixed units that the enemy has come near marked for release.
#pragma once

#include "HexGrid.h"
#include "HexPos.h"
#include "Sight.h"
#include "SightBlockers.h"
#include "SightHorizon.h"
#include "XCList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Spotted : public Sight {
public:
    // Spotted levels of a side's map.
    static constexpr int NotSeen = 0;
    static constexpr int Seen = 1;
    static constexpr int Contact = 2;

    Spotted();
    ~Spotted() override = default;

    // Loads the battle through the layers below and sizes the maps for its map.
    bool Load() override;

    // ---- Spotting during play and the questions of the windows ----

    // The enemy of the hex's side sees it at level 1 when it did not see it at all and some
    // spotter of it can.
    void SpotHex(int x, int y);
    // Some hex of the side with a spotter has a line of sight to (x, y).
    bool CanSideSee(int x, int y, int side);
    // Some hex of the other side than the given one, with a spotter, within min(visibility,
    // range), has a line of sight to (x, y).
    bool UnitOfSideInSight(int x, int y, int side, int range);
    // A spotter: a unit that is no supply wagon, neither routed nor uncrewed. A weak
    // spotter: a supply wagon or a routed unit.
    bool HexHasSpotter(int x, int y, bool weak) const;

protected:
    // ---- The engine's virtual operations overridden here ----

    // Side a's units in (x, y) spot the other side's hexes within min(visibility, range).
    void SpotFrom(int x, int y, int side, int range) override;
    // The distance (1 up) of the nearest hex of the side in sight from (x, y) that may be shown
    // and holds a combat unit, within min(visibility, range); 0 when none.
    int NearestVisibleDistance(int x, int y, int side, int range) override;

    // ---- Recompute (SpottedRecompute.cpp) ----

    // Both maps rebuilt from nothing for the side to move.
    void RecomputeAll();
    // RecomputeAll, then appends every hex whose level changed for either side or that was
    // spotted during play since the last listing.
    void RecomputeAndListChanges(XCList<HexPos>& list);

    // Side -1 is the enemy of the hex's side.
    bool IsHexSpotted(int x, int y, int side);

    // The hex goes into the next listing of hexes spotted during play.
    void NoteSpottedInPlay(HexPos hex)
    {
        if (_changed.Contains(hex.x, hex.y))
            _changed[hex.x][hex.y] = 1;
    }

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class SpottedView;

    // Hexes spotted during play since the last listing.
    HexGrid<std::uint8_t> _changed;

    // A good spotter sees a hex this near at level 1, farther only as contact; a weak
    // spotter gives contact this near.
    static constexpr int CloseSpotRange = 3;
    // The least radius of a recompute, whatever the visibility.
    static constexpr int RecomputeRadius = 9;
    // A fixed unit is marked to be released when an enemy spotter sees it from this near,
    // or any enemy is this near out of sight.
    static constexpr int FixedSeenRange = 9;
    static constexpr int FixedNearRange = 4;

    bool NeighbourOfSide(int x, int y, int side) const;

    void AllocateSpotMaps();
    void FreeSpotMaps();

    // Per side, the maps as they were before the last recompute.
    std::array<HexGrid<std::int32_t>, 2> _previous;

    // The maps follow the map's size when it changed without a load.
    void FitSpotMaps();
    // A hex that side a's hexes may see or be seen from, with what it holds.
    struct Watched {
        LineEnd end;
        bool enemy; // the enemy's, else side a's abandoned guns
        bool spotter;
        bool weakSpotter;
        // Its level on the side's map, and the copy read for nearly every pair.
        std::int32_t* seenBySide;
        std::int32_t seen;
        // The hex that blocked the last line to it that was blocked.
        SightBlockers::Kept blocker;
        // Weighed for the first line that needs it.
        SightHorizon horizon;
        bool horizonWeighed;
    };
    // What a recompute spots from and to, both in column order (rows ascending in each).
    struct RecomputeHexes {
        std::vector<HexPos> own;
        std::vector<Watched> watched;
        // The first watched hex of each column, then the count of them.
        std::vector<std::size_t> columnStarts;
        // The watched hexes of column x from row y0 to row y1.
        std::span<Watched> InColumn(int x, int y0, int y1);
    };
    // A hex of side a being recomputed, with what it holds.
    struct OwnHex {
        LineEnd from;
        bool spot;
        bool weak;
        bool unmarkedFixed;
        // The enemy's level of it.
        std::int32_t* seenByEnemy;
        int visibility;
        // Weighed for the first line that needs it.
        SightHorizon horizon;
        bool horizonWeighed;
    };
    // Clears both maps and gathers the hexes of a recompute for side a; side b's hexes get
    // level 1 on its map.
    RecomputeHexes GatherRecomputeHexes(int side);
    // Side a's level of (x, y) and what it holds; the blockers are aimed from its centre.
    OwnHex BeginOwnHex(HexPos hex, int side, SightBlockers& blockers);
    // Spotting both ways between own, a hex of side a, and w when it lies within the radius.
    // The blockers are hexes that blocked earlier lines from this hex or the ones before (a
    // line well inside a blocking hex is blocked, wherever it starts).
    void SpotPair(OwnHex& own, Watched& w, int radius, SightBlockers& blockers);
    // Whether w is in sight from own, the given distance apart; a blocked line's hex is kept
    // with w and among the blockers.
    bool InSight(OwnHex& own, Watched& w, int distance, SightBlockers& blockers);
    // The line is blocked near one of its ends, as the horizon there shows (SightHorizon).
    // Inline: asked for most lines the recompute weighs.
    bool BlockedByAHorizon(OwnHex& own, Watched& w, int distance)
    {
        if (distance < SightHorizon::Nearest)
            return false;
        const HexPos p = own.from.hex;
        const HexPos h = w.end.hex;
        const double rise = (w.end.level - own.from.level) * ContourInterval();
        // The own hex's horizon first: it stays at hand.
        return HorizonOf(own.from, own.horizon, own.horizonWeighed).Blocks(p.x, h.x - p.x, h.y - p.y, distance, rise) ||
               HorizonOf(w.end, w.horizon, w.horizonWeighed).Blocks(h.x, p.x - h.x, p.y - h.y, distance, -rise);
    }
    // The end's horizon, weighed when it was not yet.
    const SightHorizon& HorizonOf(const LineEnd& end, SightHorizon& horizon, bool& weighed)
    {
        if (!weighed) {
            WeighHorizon(end, horizon);
            weighed = true;
        }
        return horizon;
    }
    void WeighHorizon(const LineEnd& end, SightHorizon& horizon);
    // A hex within 2 of either end of the line that the line passes well inside blocks it
    // (ObstacleBlocksPassingLine); remembered takes one near the last end.
    bool BlockedNearAnEnd(const Segment& line, SightBlockers::Kept& remembered);
    // The hex on the map as ObstacleAt finds it, read once a recompute.
    const Obstacle& KnownObstacleAt(int x, int y);
    std::size_t Cell(int x, int y) const
    {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(Height()) + static_cast<std::size_t>(y);
    }
    // What the hexes hold against sight lines, by Cell, with whether it was read in this
    // recompute.
    std::vector<Obstacle> _obstacles;
    std::vector<std::uint8_t> _obstacleRead;

    // Marks every fixed unit of the hex as fixed until spotted.
    void MarkFixedUntilSpotted(int x, int y);
    bool HasUnmarkedFixedUnit(int x, int y) const;
};
