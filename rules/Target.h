// The Target layer of the engine object: ranged fire. Whether a unit, a selection or a hex
// may fire at a target hex, with the refusal texts the player sees (Target.cpp); the fire
// value of a firing unit and the modifiers that make it a fire strength against one target
// unit (TargetValues.cpp); and the resolution of a fire with reproducible dice: losses,
// fatigue, morale marks, leader casualties, bridge damage, ammunition and the fire report
// (TargetFire.cpp, TargetLosses.cpp).
//
// A selection names units of the firer hex by their 1-based stacking positions; positions
// outside the stack and repeated ones are ignored, so a unit never fires twice in one fire.
#pragma once

#include "HexPos.h"
#include "Spotted.h"
#include "UnitState.h"
#include "XCString.h"

#include <string>
#include <vector>

// The current or last fire, which the map view marks and the windows reset: a copy of the
// firing unit and of the target unit (item null when none) and both hexes ((-1, -1) unset).
struct FireReport {
    UnitState firer;
    HexPos firerHex;
    UnitState target;
    HexPos targetHex;

    void ClearUnits()
    {
        firer = UnitState();
        target = UnitState();
    }
};

class Target : public Spotted {
public:
    Target() = default;
    ~Target() override = default;

    // ---- Checks (Target.cpp): true when the fire is allowed; a false answer leaves its
    // reason in the layer's refusal while refusals are being recorded ----

    bool CheckFireSelection(int x, int y, int tx, int ty, const int positions[], int count, bool report);
    // The check of a fire from the map with its refusal; on success the selected units
    // without a part in the front of their stack are dropped from the selection.
    XCString& TryFireSelection(XCString& out, int x, int y, int tx, int ty, int positions[], int& count);
    // Records refusals as the last check that set the report flag asked.
    bool CheckTarget(const UnitState& unit, int x, int y, int tx, int ty, bool anyPhase);
    bool CheckFiringUnit(const UnitState& unit, int x, int y, bool report, bool anyPhase);
    // A quick test without a target.
    bool CanUnitFire(const UnitState& unit) const;
    // The reason of the last refused fire check or fire.
    const XCString& FireRefusal() const { return _refusal; }

    // The unit's fire multiplier in its stack; share receives its fire points.
    double FireShareOf(const UnitState& unit, int x, int y, int& share) const;

    // ---- Resolution (TargetFire.cpp, TargetLosses.cpp) ----

    // Fires the selection at the target hex: at its n-th non-leader (with the units it
    // passes through), at its leaders when it has no other unit, or at its bridge when no
    // unit is known there. report receives the fire report and ammunition the lines of
    // ammunition spent. False, with nothing changed, both texts empty and the reason in
    // FireRefusal(), when a firer that needs a line of sight has none.
    bool Fire(XCString& report, int x, int y, int tx, int ty, const int positions[], int count, int n,
              XCString& ammunition);
    void SetFireReport(const int positions[], int count, int x, int y, int tx, int ty, int n);
    void TurnSkirmishersToTarget(const int positions[], int count, int x, int y, int tx, int ty);
    // Moves the hex by two random steps that stay on the map.
    void ScatterHex(HexPos& hex) const;
    // A random unit item of the hex, null when there is none.
    UnitState* RandomCombatUnit(int x, int y);

    // The current or last fire: the map view marks its hexes and the windows reset them.
    FireReport _fireReport;

protected:
    // One unit of the firer hex (one of its own records) at the target hex.
    bool CanFireAt(const UnitState& unit, int x, int y, int tx, int ty, bool report);
    int FireStrength(const UnitState& firer, const UnitState& target, int range, int x, int y, int tx, int ty,
                     int modifier = 0) const;
    // The loss is heavy: the target takes loss fatigue instead of combat fatigue.
    bool HeavyLossCheck(int loss, int strength) const;

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class TargetView;

    // Weapon values of guns count this many times per gun.
    static constexpr int GunFireFactor = 50;
    // The fire of a unit that is not the chosen target of a pass-through fire.
    static constexpr int PassThroughPenalty = 50;
    // Fire that passes through a hex of skirmishers.
    static constexpr int ThroughSkirmishersModifier = 20;
    // The terrain fire modifier never goes below this.
    static constexpr int LeastTerrainModifier = -90;

    bool OverStackedHexFires(int x, int y);
    // Why the weapon cannot fire at the range; "" when the range is within its reach.
    XCString WeaponRangeText(char letter, int range) const;

    // ---- Values (TargetValues.cpp); none of them changes the battle ----

    int FireValue(const UnitState& unit, int x, int y, int range, int modifier, bool counterCharge) const;
    int TargetModifier(int x, int y, int tx, int ty, const UnitState& target, bool allSkirmishers) const;
    int FlankFireModifier(int x, int y, int tx, int ty, const UnitState& target, bool allSkirmishers) const;
    // The fire takes the target in its flank (the enfiladed modifier applies).
    bool IsEnfiladed(int x, int y, int tx, int ty, const UnitState& target, bool allSkirmishers) const;
    int TerrainFireModifier(int x, int y, int tx, int ty, const UnitState& target) const;
    // The first range with a value; 100 when there is none.
    int MinWeaponRange(char letter) const;
    // value = numerator x value / denominator, then at least 1; a zero denominator only
    // applies the minimum.
    static void ScaleFire(int& value, int numerator, int denominator);

    // ---- Resolution helpers ----

    // The facing that turns the least toward the directions d1 and d2 (d1 = d2 but on the
    // boundary of two sectors); None stays None.
    static Direction TurnTowards(Direction facing, Direction d1, Direction d2);
    // Whether a unit of the target hex is hit by the pass-through fire of guns.
    bool IsPassThroughTarget(const UnitState& unit, int tx, int ty, bool chosen) const;
    // The fire at one target unit of the target hex; its text.
    std::string FireAtUnits(int x, int y, int tx, int ty, const int positions[], int count, UnitState& target,
                            bool chosen, std::uint32_t salt);
    std::string FireAtBridge(int x, int y, int tx, int ty, const int positions[], int count, XCString& ammunition);
    std::string FireAtLeaders(int x, int y, int tx, int ty, const int positions[], int count, XCString& ammunition);
    // Applies the loss (raised by a lost remnant) to the target, with its fatigue and leader
    // rolls; true when the target was eliminated.
    bool ApplyFireLoss(std::string& text, UnitState& target, int x, int y, int tx, int ty, int& loss, int fatigue,
                       int leaderCheck);
    // Rolls for every leader of the hex; the lines of those hit, who leave the hex.
    std::string LeaderCasualty(int x, int y, bool eliminated);
    // Marks the selection fired and rolls for its ammunition; the lines of the changes.
    std::string ExpendAmmunition(int x, int y, const int positions[], int count);
    // The loss of a fire strength, rolled on the running fire seed.
    int LossRoll(int strength) const;
    // "n Man", "n Men", "n Gun", "n Guns", "n Supply" or "n Supplies".
    static std::string LossText(const UnitState& unit, int amount);
    // The leaders of the hex roll for casualties.
    bool LeaderCheck(int value) const;
    // a / b, with one more by a draw of the remainder's chance; b below 1 counts as 1.
    int RandomDivide(int a, int b) const;

    // The reason of the last refused fire check.
    XCString _refusal;
    // Set from the report argument of the checks: the inner checks write _refusal only
    // while it is set, so that silent tests leave no text.
    bool _reportRefusals = false;
    // The running seed of the fire being resolved.
    int _fireSeed = 0;

    // What the firers at one target unit have done so far.
    struct FireTally {
        int total = 0; // the loss
        int crew = 0;  // the loss of a gun target's crew, drawn apart from its guns
        int fatigue = 0;
        int leaderCheck = 0; // what the leaders roll on, when not the loss
        bool gunFired = false;
        bool otherFired = false;
        std::string fireLine;
    };

    bool Refuse(const char* text);
    bool Refuse(const std::string& text) { return Refuse(text.c_str()); }
    bool OutsideFirePhases() const;
    bool InBannedMeleePhase() const;
    int SideOfUnit(const UnitState& unit) const;
    bool HasBridgeCapacity(int x, int y) const;
    // The fire value at the range without modifier, and its loss on the running seed;
    // the value is added to the fire line.
    int BasicFireLoss(const UnitState& firer, int x, int y, int range, std::string& fireLine);
    // Adds the firer's reproducible seed to the running fire seed.
    void AddFirerSeed(const UnitState& firer, int position, int tx, int ty, int x, int y, std::uint32_t salt);
    std::string FireAtTargetUnits(int x, int y, int tx, int ty, const int positions[], int count, int n);
    std::vector<UnitState*> PassThroughTargets(int tx, int ty, const UnitState* chosen);
    // One firer's loss on the target, added to the tally.
    void TallyFirer(FireTally& tally, const UnitState& firer, const UnitState& target, int x, int y, int tx, int ty,
                    int modifier, bool allSkirmishers);
    // The tally applied to the target: its result lines.
    std::string FireResult(FireTally& tally, UnitState& target, int x, int y, int tx, int ty);
    bool RemnantLost(const UnitState& target, int loss) const;
    void PassFatigueOn(int x, int y, bool anyUnit, int fatigue);
    void MarkHiddenTarget(int x, int y);
    bool LineTo(int x, int y, int tx, int ty, bool report);
    bool FiresThroughSkirmishers(int x, int y, int tx, int ty) const;
};
