// The AIMelee layer of the engine object: the computer opponent's melee step. Walking the
// side to move's orders with the step cursor, it finds in each hex of an order's area a
// cavalry charge or a melee against an adjacent enemy hex, commits the attackers to the
// engine's current melee and reports it; a second call resolves that melee.
#pragma once

#include "AI.h"

class AIMelee : public AI {
public:
    AIMelee() = default;
    ~AIMelee() override = default;

    // Sets up the next charge or melee of the side to move: its report, and its target hex;
    // "" when the side's orders hold no more.
    XCString& NextMelee(XCString& report, HexPos& target);
    XCString& ResolveMelee(XCString& report, HexPos& target);
    void UpdateAreasAround(int x, int y);
    // A charge or melee of the order's item could be set up from the cursor hex (it is then set up).
    bool TryHex(Item* item, bool asked);

    XCString _meleeReport;
    HexPos _meleeTarget{-1, -1};
};
