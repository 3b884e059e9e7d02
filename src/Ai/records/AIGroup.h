// The strength summary of one formation for the computer opponent: the box and strength
// of its own pieces, the totals taken from its lower formations, the centre of its units
// and what kinds of pieces it holds.
#pragma once

#include "HexBox.h"
#include "HexPos.h"
#include "UnitState.h"

class Item;

struct AIGroup {
    // Fatigue from which a unit counts half its effective strength, and from which none.
    static constexpr int TiredFatigue = 300;
    static constexpr int ExhaustedFatigue = 600;
    // A gun counts as this many men.
    static constexpr int MenPerGun = 25;

    // The formation's summary, all totals 0.
    explicit AIGroup(Item* item = nullptr) : item(item) {}

    // Counts one piece at (x, y); arriving tells that it is still to arrive. Supply wagons
    // are not counted; leaders widen the area only.
    void AddUnit(const UnitState& record, int x, int y, bool arriving);
    // Takes the other group's own totals as subordinate totals; the unit sums also take
    // only the other's own units, so that each unit counts once however deep the roll-up.
    void Absorb(const AIGroup& other);
    // The mean hex of the counted units, truncating; (-1, -1) without one.
    HexPos Centre() const;

    Item* item;
    HexBox area;
    int strength = 0;
    int subStrength = 0;
    int effective = 0;
    int subEffective = 0;
    // Sums of the counted units' hex coordinates and their number, lower groups' included.
    int sumX = 0;
    int sumY = 0;
    int count = 0;
    // The same of the group's own units alone.
    int ownSumX = 0;
    int ownSumY = 0;
    int ownCount = 0;
    bool arriving = false;
    bool notOnMap = true;
    bool allFixed = true;
    UnitState leader;
    HexPos leaderHex;
    bool allMounted = true;
    bool allGuns = true;
};
