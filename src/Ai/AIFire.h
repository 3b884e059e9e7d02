// The AIFire layer of the engine object: the computer opponent's fire step. Walking the side
// to move's orders with the step cursor, it picks for one unit of an order's formation a
// target hex and a target unit, fills the fire record for the map view and reports it; a
// second call makes the fire. It also chooses the firing unit of the player's automatic fire.
#pragma once

#include "AIMelee.h"
#include "HexBox.h"

#include <array>
#include <utility>
#include <vector>

class AIFire : public AIMelee {
public:
    AIFire() = default;
    ~AIFire() override = default;

    // ---- The step and the automatic fire ----

    // Sets up the next fire of the side to move; "" when there is none. beforeMovement: in a
    // turn without phases, the call before the movement step (only guns without a numbered
    // order fire then).
    XCString& NextFire(XCString& report, HexPos& firer, HexPos& target, int& unitNumber, bool beforeMovement);
    // Makes the fire that NextFire set up; "" when none is pending.
    XCString& ResolveFire(XCString& report, HexPos& firer, HexPos& target, XCString& detail);
    // The unit of the side to move nearest to the target hex that can fire at it.
    XCString& ChooseAutoFire(XCString& report, HexPos& firer, int& unitNumber, int targetX, int targetY);

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class AIFireView;

    // A target that outranks every rank of the target table.
    static constexpr int NoRank = 100;
    // A terrain combat modifier at or below this makes the terrain protective.
    static constexpr int ProtectiveTerrain = -20;
    // The range within which own fighting units see for indirect fire.
    static constexpr int SpotterRange = 3;

    // ---- The walk over the orders ----

    bool DefensiveStep();
    bool OffensiveStep(bool beforeMovement);
    bool TryHexDefensive(Item* item, int objectiveX, int objectiveY);
    bool TryHexOffensive(Item* item, int objectiveX, int objectiveY, bool beforeMovement);

    // ---- Choosing the target hex of the unit at the cursor hex, position _unitNumber ----

    bool ChooseFire(const UnitState& unit, int objectiveX, int objectiveY);
    bool FireToward(const UnitState& unit, int x, int y);
    bool FireFallback(const UnitState& unit);
    // The unit's reach in hexes: half its weapon's range plus one, or the whole range.
    int Reach(const UnitState& unit, bool half) const;
    bool FireAtBest(const UnitState& unit);
    bool FireAround(const UnitState& unit);
    HexPos ChooseTarget(const UnitState& unit) const;
    // The best-ranked enemy hex exactly d hexes from the cursor hex; (-1, -1) when none.
    HexPos BestTargetAt(const UnitState& unit, int d) const;
    // The rank of a target unit (lower is better); NoRank when it has none.
    int TargetRank(const UnitState& target, int d, bool protective, bool manySkirmishers) const;
    bool FireInBox(const UnitState& unit, int x, int y, int reach);
    bool FireBestInBox(const HexBox& box, const UnitState& unit, int reach);

    // ---- Target units ----

    // The predicted loss of the best target unit of the hex that reaches the unit's
    // threshold; 0 when the hex is no target.
    int ExpectedFire(const UnitState& unit, HexPos firer, HexPos target, int range) const;
    bool CanTargetUnit(const UnitState& unit, const UnitState& target, int range) const;
    // Chooses _targetIndex and _targetRecord and ends the report with the target lines.
    void ChooseTargetUnit(const UnitState& unit, HexPos firer, HexPos target);
    // The positions of the unit at position n and of the units that fire with it.
    int CollectFirers(HexPos firer, HexPos target, int n, std::vector<int>& positions);
    static bool SameFireGroup(const UnitState& a, const UnitState& b);
    int FireSeed() const;

    // The report of the fire set up last and its firer and target hexes.

    XCString _fireStepReport;
    HexPos _firer{-1, -1};
    HexPos _fireTarget{-1, -1};
    int _unitNumber = 0;
    int _targetIndex = 0;
    UnitState _targetRecord;
    UnitState _firerRecord;
    // A fire is set up and not yet made.
    bool _firePending = false;
    // Units whose set-up fire the fire checks refused, each with its hex: they are passed over
    // until the step has walked all the orders, so that a refused fire is not offered forever.
    std::vector<std::pair<HexPos, const Item*>> _refusedFirers;
    // The turn, phase and side of those refusals: another one forgets them.
    std::array<int, 3> _refusedDuring{};

    // Calls visit(target, number, value) for each unit of the target hex that the unit may
    // aim at (number counts the hex's non-leaders from 1; value its predicted loss), up to
    // the front line of the target stack.
    template <typename Visit>
    void ForEachTargetUnit(const UnitState& unit, HexPos firer, HexPos target, int range, Visit visit) const;
    // The predicted loss of the unit's fire on the target unit (a quarter on supply wagons).
    int PredictedLoss(const UnitState& unit, const UnitState& target, HexPos firerHex, HexPos targetHex,
                      int range) const;
    // The unit at _unitNumber passes the fire checks at the hex; a refusal leaves no blocking hex.
    bool SelectionCanFireAt(HexPos target);
    // The fire of the unit at the cursor hex on _fireTarget: the firer, its lines of the
    // report and the target unit; scattered first when the hex is out of sight.
    bool SetUpFire(const UnitState& unit, bool scatterUnseen);
    bool WasRefused(HexPos hex, const UnitState& unit) const;
    // The walk over the orders with one hex test; true when it set up a fire.
    template <typename HexTest> bool WalkOrders(HexTest tryHex);
};
