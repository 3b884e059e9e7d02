// The TripFire layer of the engine object: opportunity fire. Units of the side not moving
// may fire at enemy units that enter a hex, or change formation in it, within their reach.
// After each unit action the caller asks for a fire at the hex; each fire drawn makes the
// next one of the same action less likely, and when none is drawn the chain starts again.
#pragma once

#include "HexPos.h"
#include "Melee.h"

#include <cstdint>
#include <functional>
#include <vector>

class TripFire : public Melee {
public:
    // The reach of the search for firers and of the has-fired marks.
    static constexpr int TripFireRadius = 20;

    TripFire();
    ~TripFire() override = default;

    // ---- Chances and reach ----

    // No opportunity fire in phase-based play; a hex of weak skirmishers only while the
    // rules allow fire against skirmishers.
    bool TripFireAllowed(int x, int y) const;
    // The chance, before the chain's divisor, that a firer d hexes away opens fire.
    static double TripChance(int distance, bool committed, bool skirmishersOnly);
    // The range up to which the unit makes opportunity fire: for the computer by its
    // ammunition, for a player by the side's automatic defensive fire setting.
    int TripFireRange(const UnitState& unit) const;
    // The hexes within TripFireRadius of (x, y), the hex itself included, in the order in
    // which they are offered the fire.
    std::vector<HexPos> CandidateHexes(int x, int y);
    // Every record within TripFireRadius of (x, y) loses its has-fired mark.
    void ClearTripFireMarks(int x, int y);
    // A fire is pending.
    bool HasTripFire() const { return !(_firer == HexPos()); }

    // ---- Members ----

    // The hex whose unit fires; (-1, -1) when no fire is pending.
    HexPos _firer;
    // The hex that drew the fire.
    HexPos _target;
    // 1-based stacking position of the firing unit in the firer hex; 0 none.
    int _firingUnit = 0;
    // Number of the target unit among the target hex's records that are neither leaders
    // nor wagons, from 1; 0 none.
    int _targetUnit = 0;
    // Divisor of the chance: 1, then 3, 5, ... for each further fire of a chain.
    int _tripCount = 1;
    // Set by the window while it carries out a fire it ordered; the engine does not read it.
    std::uint8_t _ordered = 0;
    // Puts the candidate hexes in the order they are offered the fire: by default a
    // uniform shuffle seeded from the platform's entropy source, so that no player can
    // foresee which unit fires. Tests put a known order in its place.
    std::function<void(std::vector<HexPos>&)> _orderCandidates;

private:
    // The hexes within TripFireRadius of (x, y), columns outer and rows inner.
    std::vector<HexPos> HexesWithin(int x, int y) const;
};
