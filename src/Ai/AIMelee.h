// The AIMelee layer of the engine object: the computer opponent's melee step. Walking the
// side to move's orders with the step cursor, it finds in each hex of an order's area a
// cavalry charge or a melee against an adjacent enemy hex, commits the attackers to the
// engine's current melee and reports it; a second call resolves that melee.
#pragma once

#include "AI.h"
#include "Direction.h"

#include <vector>

class AIMelee : public AI {
public:
    AIMelee() = default;
    ~AIMelee() override = default;

    // Sets up the next charge or melee of the side to move: its report, and its target hex;
    // "" when the side's orders hold no more (the cursor order is then null). The cursor
    // stays at the hex of the set-up, so the next call looks there again first.
    XCString& NextMelee(XCString& report, HexPos& target);
    // Resolves the melee set up last: target receives its hex, report the melee's report;
    // the orders' areas then follow the units that moved.
    XCString& ResolveMelee(XCString& report, HexPos& target);
    // The areas of the other side's orders take in the units of the hex's neighbours.
    void UpdateAreasAround(int x, int y);

protected:
    // A charge or melee of the item's units from the cursor hex, set up when one is found.
    // asked is passed to the melee's phase test.
    bool TryHex(Item* item, bool asked);

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class AIMeleeView;

    // A charge of the item's charging cavalry against the cursor hex's neighbour in d.
    bool TryCharge(Item* item, Direction d, bool asked);
    // A melee of the item's units against the cursor hex's neighbour in d.
    bool TryMelee(Item* item, Direction d, bool asked);
    // Commits the item's units around the defending hex; their weight, 0 when none may go.
    int CommitAttackers(Item* item);
    // Commits the units of the hex that belong to the item or a formation above it; their
    // weight, 0 when none may go. A risk test that aborts withdraws the hex's units again.
    int CommitMeleeUnits(int x, int y, Item* item);
    // The same for the charging cavalry and the leaders of the hex.
    int CommitChargers(int x, int y, Item* item);
    // What the hex's units weigh in defence, as this step estimates it.
    int DefenderStrength(int x, int y) const;
    // The d100 chance that a unit that spent extra movement aborts its hex's attack.
    int ChargeRisk(const UnitState& unit, bool defending, int extra) const;
    // The stack has friends about it but none of them touches the target, which holds a
    // unit that is no gun.
    bool IsUnsupportedMelee(int x, int y, int tx, int ty) const;

    // The report of the last charge or melee set up, and its target hex.
    XCString _meleeReport;
    HexPos _meleeTarget{-1, -1};

    // The neighbour in d of the cursor hex when it lies on the map and the other side holds it.
    bool EnemyNeighbour(Direction d, HexPos& target) const;
    // Shared by CommitChargers and CommitMeleeUnits.
    int CommitFromHex(int x, int y, const Item* item, bool charge);
    // The hex's units committed by this pass go back; the melee's forces are summed again.
    void Withdraw(const std::vector<UnitState*>& committed);
    static bool BelongsToOrAbove(const UnitState& unit, const Item* item);
    // The defenders may be attacked at the required advantage level.
    bool OddsAllow(const HexPos& target, int required);
    // Ends the melee begun; false.
    bool Abandon();
    // The set-up stands: report and target are kept; true.
    bool SetUp(const char* headline, const HexPos& target);

    // The unit lines of the melee being set up.
    XCString _meleeLines;
};
