// The Unknown layer: contact with enemies that a side has not seen. After a move, a melee or
// a push of skirmishers the enemy hexes that the side's units touch become known to it, and
// the side spots again from the hex.
#pragma once

#include "Units.h"

class Unknown : public Units {
public:
    Unknown() = default;
    ~Unknown() override = default;

protected:
    // The opponent of the side plays under the computer player with fog of war.
    virtual bool OpponentUsesFogOfWar(int side) const;

    // Marks the enemy neighbours of (x, y) that share no High or Gate hexside with it as
    // spotted by the side, then spots from (x, y) within 6 hexes; only against an opponent
    // that uses fog of war.
    void RevealAdjacent(int x, int y, int side);

private:
    template <typename Engine> friend class UnknownView;

    // Contact (2) in phase-based play against a fog-of-war side when the hex is not yet
    // seen at all, otherwise seen (1); side -1 is the side to move.
    void MarkSpotted(int x, int y, int side);

    // The range of the spotting that follows a contact.
    static constexpr int ContactSpotRange = 6;
};
