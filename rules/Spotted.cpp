// The Spotted layer: its maps, the spotting from one hex, the nearest visible enemy and the
// questions of the windows and the computer player about who sees what.
#include "Spotted.h"

#include "HexGeometry.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>

Spotted::Spotted() { AllocateSpotMaps(); }

// Sizes only this layer's own grids. The levels in _spotted, which the methods below read and
// write, are not touched here.
void Spotted::AllocateSpotMaps()
{
    for (HexGrid<std::int32_t>& grid : _previous)
        grid.Allocate(Width(), Height(), 0);
    _changed.Allocate(Width(), Height(), 0);
}

void Spotted::FreeSpotMaps()
{
    for (HexGrid<std::int32_t>& grid : _previous)
        grid.Free();
    _changed.Free();
}

// AllocateSpotMaps gives all three grids one size, so comparing _changed alone tells whether any
// of them is out of step with the map.
void Spotted::FitSpotMaps()
{
    if (_changed.Width() != Width() || _changed.Height() != Height())
        AllocateSpotMaps();
}

bool Spotted::Load()
{
    // The grids are allocated again only after Sight::Load, when Width() and Height() are those it
    // leaves behind, and even when it fails, so they fit the map either way.
    FreeSpotMaps();
    const bool loaded = Sight::Load();
    AllocateSpotMaps();
    return loaded;
}

// The two questions are not opposites: a unit that is uncrewed, but neither wagon nor routed,
// satisfies neither, and a hex with mixed units can satisfy both.
bool Spotted::HexHasSpotter(int x, int y, bool weak) const
{
    return AnyInHex(x, y, [weak](const UnitState& r) {
        if (weak)
            return Record::IsWagon(r) || Record::IsRouted(r);
        return !Record::IsWagon(r) && !Record::IsRouted(r) && !Record::IsUncrewed(r);
    });
}

bool Spotted::NeighbourOfSide(int x, int y, int side) const { return AdjacentToSide(x, y, side); }

void Spotted::SpotFrom(int x, int y, int side, int range)
{
    if (!IsOnMap(x, y) || (side != 0 && side != 1))
        return;
    // The sight tests below may overwrite _blockingHex, so it is put back at the end together with
    // the earlier spotting pass. A return added between here and there must restore both.
    const HexPos blocking = _blockingHex;
    const bool spotting = SetSpottingPass(true);
    // At night even a good spotter counts as a weak one: it gives contact within CloseSpotRange
    // and nothing beyond.
    const bool good = HexHasSpotter(x, y, false) && !IsNight();
    const int r = std::min(CurrentVisibility(), range);
    const int enemy = OtherSide(side);
    int x0, x1, y0, y1;
    ClampRange(x, y, r, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            std::int32_t& level = _spotted[side][hx][hy];
            if (distance > r || level == Seen || SideOfHex(hx, hy) != enemy)
                continue;
            // Settles whether a clear line could raise the level before paying for the line. At
            // distance 2 a good spotter lifts 0 or 2 to 1, otherwise only 0 becomes 2; at distance
            // 5 only a good spotter changes anything, 0 to 2.
            const bool changes = distance <= CloseSpotRange ? good || level == NotSeen : good && level == NotSeen;
            if (!changes || !LineOfSight(x, y, hx, hy, false))
                continue;
            if (distance <= CloseSpotRange)
                level = good ? Seen : Contact;
            else
                level = Contact;
        }
    _blockingHex = blocking;
    SetSpottingPass(spotting);
}

int Spotted::NearestVisibleDistance(int x, int y, int side, int range)
{
    if (!IsOnMap(x, y))
        return 0;
    const int r = std::min(CurrentVisibility(), range);
    int nearest = 0;
    int x0, x1, y0, y1;
    ClampRange(x, y, r, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            if (!HoldsUnits(hx, hy))
                continue;
            const int distance = HexDistance(x, y, hx, hy);
            // Once a hex at 5 is found, only distances 1 to 4 still reach the line of sight test.
            // Distance 0 is left out because 0 means none found.
            if (distance < 1 || distance > r || (nearest != 0 && distance >= nearest))
                continue;
            if (SideOfHex(hx, hy) == side && IsHexRevealed(hx, hy) && HasCombatUnit(hx, hy) &&
                HasLineOfSight(x, y, hx, hy))
                nearest = distance;
        }
    return nearest;
}

void Spotted::SpotHex(int x, int y)
{
    const int side = SideOfHex(x, y);
    if (side != 0 && side != 1)
        return;
    FitSpotMaps();
    const int enemy = OtherSide(side);
    // A hex already at contact stays there. The new level is Seen at any distance, unlike in
    // SpotFrom, and the mark in _changed puts the hex in the next listing.
    if (_spotted[enemy][x][y] == NotSeen && CanSideSee(x, y, enemy)) {
        _spotted[enemy][x][y] = Seen;
        _changed[x][y] = 1;
    }
}

bool Spotted::IsHexSpotted(int x, int y, int side)
{
    if (!IsOnMap(x, y))
        return false;
    if (side != 0 && side != 1)
        side = OtherSide(SideOfHex(x, y));
    if (side != 0 && side != 1)
        return false;
    // Contact alone does not count as spotted: the sight test then decides, and its answer is not
    // stored in the map.
    return _spotted[side][x][y] == Seen || CanSideSee(x, y, side);
}

bool Spotted::CanSideSee(int x, int y, int side)
{
    // The side is turned round twice: for side 0 this passes 1, and UnitOfSideInSight turns that
    // back into spotters of side 0.
    return UnitOfSideInSight(x, y, OtherSide(side), CurrentVisibility());
}

bool Spotted::UnitOfSideInSight(int x, int y, int side, int range)
{
    if (!IsOnMap(x, y))
        return false;
    const int spotterSide = OtherSide(side);
    const int r = std::min(CurrentVisibility(), range);
    int x0, x1, y0, y1;
    ClampRange(x, y, r, x0, x1, y0, y1);
    // An empty hex holds no spotter: most of the square is passed at the first test.
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HoldsUnits(hx, hy) && HexDistance(hx, hy, x, y) <= r && SideOfHex(hx, hy) == spotterSide &&
                HexHasSpotter(hx, hy, false) && HasLineOfSight(hx, hy, x, y))
                return true;
    return false;
}

void Spotted::MarkFixedUntilSpotted(int x, int y)
{
    // Fixed stays set beside the new flag, so marking a hex twice changes nothing.
    for (auto* node = _hexUnits[x][y].First(); node; node = node->_next)
        if (node->_item.flags & UnitFlag::Fixed)
            node->_item.flags |= UnitFlag::FixedUntilSpotted;
}

bool Spotted::HasUnmarkedFixedUnit(int x, int y) const
{
    return AnyInHex(x, y, [](const UnitState& r) {
        // True only with Fixed set and FixedUntilSpotted clear, so a hex just marked by
        // MarkFixedUntilSpotted answers false.
        return (r.flags & (UnitFlag::Fixed | UnitFlag::FixedUntilSpotted)) == UnitFlag::Fixed;
    });
}
