// The TripFire layer of the engine object: opportunity fire. Units of the side not moving
// may fire at enemy units that enter a hex, or change formation in it, within their reach.
// After each unit action the caller asks for a fire at the hex; each fire drawn makes the
// next one of the same action less likely, and when none is drawn the chain starts again.
#pragma once

#include "HexPos.h"
#include "Melee.h"
#include "XCString.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Callbackk;

class TripFire : public Melee {
public:
    TripFire();
    ~TripFire() override = default;

    // A fire is pending.
    bool HasTripFire() const { return !(_firer == HexPos()); }

    // Draws a firer and a target for the action at (x, y): true when a fire is pending, with
    // firer, target, firing unit, target unit and the fire record set. Any fire left pending
    // before is dropped.
    bool CheckTripFire(int x, int y);
    // The fire the window orders from the firer hex at the target hex: true when it is pending.
    bool SetTripFire(int firerX, int firerY, int targetX, int targetY);
    // Carries the pending fire out: out gets the report ("" when no fire was pending or it
    // can no longer go off), detail the ammunition lines. No fire is pending afterwards.
    const XCString& ExecuteTripFire(XCString& out, XCString& detail);
    // Puts the candidate hexes in the order they are offered the fire: by default a uniform
    // shuffle seeded from the platform's entropy source, so that no player can foresee which
    // unit fires. A known order makes a battle repeat exactly.
    void SetCandidateOrder(std::function<void(std::vector<HexPos>&)> order) { _orderCandidates = std::move(order); }

    // The hex whose unit fires; (-1, -1) when no fire is pending.
    HexPos _firer;
    // The hex that drew the fire.
    HexPos _target;
    // 1-based stacking position of the firing unit in the firer hex; 0 none.
    int _firingUnit = 0;
    // Set by the window while it carries out a fire it ordered; the engine does not read it.
    std::uint8_t _ordered = 0;
    // The window's display of opportunity fire, which carries the chain out; owned by the
    // window, null without one (headless play, tests).
    Callbackk* _tripFireCallback = nullptr;

protected:
    // No fire pending and a chain's divisor back at 1, as a new or reloaded battle needs.
    void ResetTripFire();
    // The whole chain of fires of the action at (x, y): shown through the window's callback
    // when one is installed, otherwise carried out here, report getting their texts.
    const XCString& TripFireChain(int x, int y, XCString& report);

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class TripFireView;

    // The reach of the search for firers and of the has-fired marks.
    static constexpr int TripFireRadius = 20;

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
    // The firer hex is the target's enemy, sees it, and holds a unit that can fire at it.
    bool HexCanTripFire(int firerX, int firerY, int targetX, int targetY);
    // The record (of the firer hex) makes opportunity fire at the target hex.
    bool CanTripFire(const UnitState& record, int firerX, int firerY, int targetX, int targetY);
    // Chooses the firing unit among those of the firer hex that can fire, then prepares the fire.
    bool PickFiringUnit();
    // Chooses the target unit, makes both hexes seen, turns a firing skirmisher toward the
    // target and fills the fire record.
    bool PrepareTripFire();
    // The number of the target unit among the target hex's records that are neither leaders
    // nor wagons (0 none), a copy of it in out: charging or committed units first, then
    // units in good order, then any.
    int PickTarget(const UnitState& firing, UnitState& out);
    // The passes of the target choice.
    enum TargetPass {
        ChargingOrCommitted, // charging or committed units that are not skirmishers
        InGoodOrder,         // units neither routed nor disordered
        AnyTarget,           // every unit
    };
    int PickTargetUnit(const UnitState& firing, UnitState& out, TargetPass pass);
    // The units of the hex marked for a morale check take it, in stacking order.
    void CheckTargetMorale(int x, int y);

    // Number of the target unit among the target hex's records that are neither leaders
    // nor wagons, from 1; 0 none.
    int _targetUnit = 0;
    // Divisor of the chance: 1, then 3, 5, ... for each further fire of a chain.
    int _tripCount = 1;
    // The order in which the candidate hexes are offered the fire (SetCandidateOrder).
    std::function<void(std::vector<HexPos>&)> _orderCandidates;

    // The record at the firing unit's position of the firer hex; null when there is none.
    UnitState* FiringRecord(HexPos firer);
    // The loss the firer's fire would inflict on the target, predicted.
    int ExpectedLoss(const UnitState& firer, const UnitState& target, int distance, int firerX, int firerY, int targetX,
                     int targetY) const;
    static bool PassAllows(const UnitState& record, TargetPass pass);
    // The target hex's side sees the firer hex at level 1, and the other way round.
    void MarkSeen(HexPos hex, int side);
    int NonLeaderNonWagonCount(int x, int y) const;
    // The hexes within TripFireRadius of (x, y), columns outer and rows inner.
    std::vector<HexPos> HexesWithin(int x, int y) const;
};
