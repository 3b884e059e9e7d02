// The Unknown layer: contact marks and the spotting that follows them.
#include "Unknown.h"

#include "OptionalRule.h"
#include "Sides.h"

// Marks the enemy neighbours of a hex in a side's spotted map, then spots again from that hex. The
// answer false given here makes RevealAdjacent return at once unless a derived class overrides it.
bool Unknown::OpponentUsesFogOfWar(int) const { return false; }

void Unknown::RevealAdjacent(int x, int y, int side)
{
    if (!OpponentUsesFogOfWar(side))
        return;
    const int enemy = OtherSide(side);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos neighbour;
        if (!Neighbour(d, x, y, neighbour) || HasHighOrGate(x, y, d))
            continue;
        if (SideOfHex(neighbour.x, neighbour.y) == enemy)
            MarkSpotted(neighbour.x, neighbour.y, side);
    }
    SpotFrom(x, y, side, ContactSpotRange);
}

void Unknown::MarkSpotted(int x, int y, int side)
{
    if (side != 0 && side != 1)
        side = _side;
    if (!IsOnMap(x, y) || (side != 0 && side != 1))
        return;
    std::int32_t& level = _spotted[side][x][y];
    // A contact writes 2 only where SpottedLevel is 0, so a hex already at 1 is not lowered.
    const bool contact = (_rules & OptionalRule::ManualDefensiveFire) && HasFogOfWar(OtherSide(side));
    if (!contact)
        level = 1;
    else if (SpottedLevel(x, y) == 0)
        level = 2;
}
