// The Units layer, the lowest rule layer of the engine object: the phase step of the rules
// (battle-continues test, the phase advance and the per-phase clearing of unit flags), the
// battle's advantage applied to losses and rolls, small lookups of the units of a hex, and
// the engine's virtual operations of the computer player's maps and of line of sight with
// the answers of a battle without them.
#pragma once

#include "Undo.h"
#include "UnitState.h"

#include <cstdint>

class Units : public Undo {
public:
    Units() = default;
    ~Units() override = default;

    // ---- The engine's virtual operations introduced or answered here ----

    bool HasFogOfWar(int side) const override;
    virtual void RebuildAIMaps();
    virtual bool HasLineOfSight(int x1, int y1, int x2, int y2) const;
    // A two-rank-line unit too strong for its extended line value.
    virtual bool IsOversizedLine(const UnitState& unit) const;

    // ---- Lookups in a hex (a hex off the map holds nothing) ----

    bool HasLeader(int x, int y) const;
    bool HasBridge(int x, int y) const;

protected:
    // ---- The engine's virtual operations of the computer player's maps ----

    virtual int AIEnemyDistance(int x, int y) const;
    virtual int AICavalryDistance(int x, int y) const;
    virtual int AIInfantryDistance(int x, int y) const;
    virtual int AIArtilleryDistance(int x, int y) const;
    virtual int AIFormedDistance(int x, int y) const;

    // ---- The phase step ----

    // Steps to the next phase and clears the flags that the new phase resets; false, with
    // nothing changed, when the battle is over or its last turn has ended.
    bool AdvancePhase(int firstSide, int minutesPerTurn);

    // ---- Advantage ----

    // A positive advantage favours side 0: its losses go down, side 1's go up.
    void ApplyAdvantage(int& value, int maximum, int side) const;

    // ---- Lookups in a hex (a hex off the map holds nothing) ----

    bool HasSupplyWagon(int x, int y) const;
    // The first supply wagon of the hex that still has supply; null when none has.
    UnitState* LoadedSupplyWagon(int x, int y);
    const UnitState* LoadedSupplyWagon(int x, int y) const;
    bool HasInfantry(int x, int y) const;
    // The n-th record (from 1, top first) that is not a leader; null when there is none.
    UnitState* NthNonLeader(int x, int y, int n);

    // ---- Flags in bulk ----

    void ClearUnitFlagsInHex(int x, int y, unsigned bits);
    void ClearUnitFlags(unsigned bits);

    // The first supply wagon of (x, y) that has supply (else the first wagon) gives up
    // amount of its supply, so that an emptied wagon never stands in for a full one. A
    // wagon emptied there leaves the map unless (x, y) is the kept hex; supply never goes
    // below 0.
    void DrawWagonSupply(int amount, int keepX, int keepY, int x, int y);

    // Calls visit(record) for every record of every hex, columns outer.
    template <typename Visit> void ForEachRecord(Visit visit)
    {
        for (int x = 0; x < Width(); ++x)
            for (int y = 0; y < Height(); ++y)
                for (auto* node = _hexUnits[x][y].First(); node; node = node->_next)
                    visit(node->_item, x, y);
    }

private:
    template <typename Engine> friend class UnitsView;

    // A battle without objective hexes always continues; otherwise some side that is
    // present (units on the map or a reinforcement to come) must have an objective.
    bool BattleContinues() const;
    // Units that spent movement points become active and start again from 0; the second
    // word's retreat and computer-move marks are cleared.
    void StartMovementPhase();

    void AdvantageLower(int& value) const;
    void AdvantageRaise(int& value, int maximum) const;
    // |advantage| / 100.
    double AdvantageChance() const;

    UnitState* FirstUnitOfClass(int x, int y, ItemKind kind);
    const UnitState* FirstUnitOfClass(int x, int y, ItemKind kind) const;

    void ClearSideUnitFlags(unsigned bits, int side);
};
