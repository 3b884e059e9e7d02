// The computer opponent's cavalry charges: the scan of an order's area for mounted cavalry
// near the enemy, the choice of a target with good odds, the ride next to it and the claim
// that keeps other A/I cavalry off the same target.
#include "AIMove.h"

#include "HexGeometry.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <climits>
#include <vector>

// ---- Claims ----

int AIMove::ClaimsNear(int x, int y, int radius) const
{
    // The hex itself is left out, since ChooseChargeTarget has already passed over claimed hexes.
    // What counts is whether another charge is under way close by.
    int claims = 0;
    int x0, x1, y0, y1;
    ClampRange(x, y, radius, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (!(hx == x && hy == y) && HexDistance(x, y, hx, hy) <= radius && IsHex(Claim(hx, hy)))
                ++claims;
    return claims;
}

// ---- The scan ----

bool AIMove::ChargeScan(AIOrder& order, XCList<HexPos>& pathHexes)
{
    // A charge returns before NextAreaHex, so the cursor stays on this hex and the next call tries
    // it again. Only a hex that yields no charge is left behind.
    while (IsHex(CursorHex())) {
        const HexPos here = CursorHex();
        if (HexCavalryStrength(here.x, here.y, false) != 0 &&
            AIEnemyDistance(here.x, here.y) <= Tuning()[AITuning::CavalryRadius] && ChargeFromHex(order, pathHexes))
            return true;
        NextAreaHex();
    }
    _chargeScanPending = false;
    StartCursor();
    return false;
}

// Only riders that could join one charge count: mounted, same facing, not disordered, unmoved and
// below fatigue level 2. With 400 and 300 men facing one way and 200 another, the first facing
// gives 700.
int AIMove::ChargeStrength(int x, int y, Direction facing) const
{
    return SumInHex(x, y, [facing](const UnitState& r) {
        return Record::IsMountedCavalry(r) && r.facing == facing && !Record::IsDisordered(r) && r.movementUsed == 0 &&
                       FatigueLevel(r) < 2
                   ? r.strength
                   : 0;
    });
}

// Gathers one selection for one charge. Each suitable unit looks for its own target, units that
// find none stay out, and the target found last is the one the whole selection rides for.
bool AIMove::ChargeFromHex(AIOrder& order, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    Direction facing;
    std::vector<int> selection;
    HexPos target;
    int position = 0;
    for (UnitState* unit : HexRecords(here.x, here.y)) {
        // Counted before the filters because selections hold 1-based positions among all records
        // of the hex: with a leader on top, the first cavalry unit is 2.
        ++position;
        // The facing is invalid until a first unit finds a target. From then on only units facing
        // the same way join, matching the strength the odds were based on.
        if ((facing.IsValid() && !(unit->facing == facing)) || !Record::IsMountedCavalry(*unit) ||
            !IsFreeUnit(order.item, *unit, true) || !CanUnitAttack(*unit) || Record::IsDisordered(*unit))
            continue;
        const int strength = ChargeStrength(here.x, here.y, unit->facing);
        const HexPos chosen = ChooseChargeTarget(here.x, here.y, strength, *unit, order, pathHexes);
        if (!IsHex(chosen))
            continue;
        target = chosen;
        selection.push_back(position);
        facing = unit->facing;
    }
    if (!IsHex(target))
        return false;
    return ExecuteCharge(selection.data(), static_cast<int>(selection.size()), here.x, here.y, target.x, target.y,
                         pathHexes);
}

// ---- The target ----

double AIMove::ChargeOddsRatio() const
{
    const double attack = (_parameters._attackLow + _parameters._attackHigh) / 2;
    const double defence = (_parameters._defenseLow + _parameters._defenseHigh) / 2;
    // A zero defence mean would divide by zero, so the ratio falls back to even.
    return defence > 0 ? attack / defence : 1.0;
}

int AIMove::DefenderForceOf(int x, int y)
{
    // ComputeDefenderForce works through _melee, so the melee in progress is set aside and a blank
    // one holds just the defending hex. The force must be read before the old state returns.
    const MeleeState current = _melee;
    _melee = MeleeState();
    _melee.defendingHex = HexPos(x, y);
    ComputeDefenderForce(x, y);
    const int force = _melee.defenderForce;
    _melee = current;
    return force;
}

// The odds only decide whether a hex qualifies; among qualifying hexes the shortest route wins.
// Equal lengths keep the hex met first, columns outer.
HexPos AIMove::ChooseChargeTarget(int x, int y, int strength, const UnitState& unit, const AIOrder& order,
                                  XCList<HexPos>& pathHexes)
{
    const Direction front = unit.facing;
    const int enemy = OtherSide(_side);
    const bool attacking = AIOrderKind::IsAttack(order.kind);
    const int radius = Tuning()[AITuning::CavalryRadius];
    const double baseRatio = std::max(1.0, ChargeOddsRatio());
    const bool engaged = HasEngagedUnit(x, y, nullptr);
    int positions[1] = {Changes::PositionOf(x, y, &unit)};
    if (positions[0] == 0)
        return HexPos();
    int best = INT_MAX;
    HexPos answer;
    int x0, x1, y0, y1;
    ClampRange(x, y, radius, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            const int d = HexDistance(x, y, hx, hy);
            // Adjacent hexes are no targets here: the charge needs at least one hex to ride before
            // it stands next to the enemy.
            if (SideOfHex(hx, hy) != enemy || d <= 1 || d > radius || !IsInArc(x, y, front, hx, hy) ||
                IsHex(Claim(hx, hy)) || SpottedLevel(hx, hy) != 1 || OnlyUncrewedGuns(hx, hy))
                continue;
            double attack = strength;
            double defence = DefenderForceOf(hx, hy);
            if (IsChargingCavalry(unit, x, y, hx, hy, false)) {
                attack *= _parameters._cavalryChargeFactor;
                // A flank charge halves the defence in whole men, so 301 becomes 150.
                if (IsFlankCharge(hx, hy, x, y))
                    defence = static_cast<double>(static_cast<int>(defence) / 2);
            }
            // Distance raises the odds asked for unless a claim lies within 3 hexes. At distance 4
            // with none near, an attack order needs 1.4 + 0.4 = 1.8, other orders 1.7 + 0.8 = 2.5.
            // Against a defence of 500, a strength of 1000 passes the first and fails the second.
            double need = attacking ? 1.4 : 1.7;
            if (ClaimsNear(hx, hy, 3) == 0)
                need += d * (attacking ? 0.1 : 0.2);
            // The easing for an engaged attacker or an isolated target holds for this hex
            // only: a hex's odds never depend on how many hexes were looked at before it.
            double ratio = baseRatio;
            if (engaged || IsIsolatedTarget(hx, hy)) {
                need -= 0.3;
                ratio = std::max(1.0, ratio - 0.3);
            }
            const bool odds = attack > std::max(ratio, need) * defence;
            // Under an attack order, a hex of skirmishers two hexes away is charged whatever the
            // odds.
            const bool screen = attacking && d == 2 && OnlySkirmishersOutsideChateau(hx, hy);
            if (!odds && !screen)
                continue;
            XCList<HexPos> route;
            int count = 1;
            // The route goes into a list of its own, so a candidate that loses does not overwrite
            // the best route already in pathHexes.
            const int length = FindRoute(x, y, hx, hy, positions, count, route);
            if (length == -1 || length >= best)
                continue;
            best = length;
            answer = HexPos(hx, hy);
            pathHexes = route;
        }
    return answer;
}

bool AIMove::IsFlankCharge(int targetX, int targetY, int x, int y) const
{
    // One unit in square, or one with the attacker in its arc, is enough to deny the flank.
    return !AnyInHex(targetX, targetY, [&](const UnitState& r) {
        return Record::IsUnit(r) && (Record::IsInSquare(r) || IsInArc(targetX, targetY, r.facing, x, y));
    });
}

bool AIMove::IsIsolatedTarget(int x, int y) const
{
    // A hex whose units are not shown never counts as isolated.
    if (!UnitsShown(x, y))
        return false;
    const int side = SideOfHex(x, y);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (Map::Neighbour(d, x, y, n) && SideOfHex(n.x, n.y) == side && HasCombatUnit(n.x, n.y))
            return false;
    }
    return true;
}

// ---- The ride ----

bool AIMove::NoUnitsLeft(int x, int y, const int positions[], int count) const
{
    // The empty selection is tested first, so SelectionAllLeaders is asked only about a selection
    // that holds something.
    return count == 0 || SelectionAllLeaders(x, y, positions, count);
}

bool AIMove::MostlyDisordered(int x, int y, const int positions[], int count) const
{
    int units = 0;
    int disordered = 0;
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (!Record::IsUnit(*record))
            continue;
        ++units;
        // Leaders are in neither count. One disordered unit of four gives 4 > 4 and passes as
        // orderly; one of three gives 4 > 3 and does not.
        disordered += !Record::IsInGoodOrder(*record);
    }
    // More than a quarter, as a fraction.
    return units > 0 && 4 * disordered > units;
}

void AIMove::DropDisordered(int x, int y, int positions[], int& count) const
{
    const auto records = HexRecords(x, y);
    const int size = static_cast<int>(records.size());
    // Only the selection shrinks; the records stay in the hex, so the remaining positions keep
    // their meaning and order. Leaders are kept.
    const int* end = std::remove_if(positions, positions + count, [&](int p) {
        return p >= 1 && p <= size && Record::IsUnit(*records[static_cast<std::size_t>(p - 1)]) &&
               !Record::IsInGoodOrder(*records[static_cast<std::size_t>(p - 1)]);
    });
    count = static_cast<int>(end - positions);
}

bool AIMove::GiveUpCharge(int x, int y, int positions[], int count, XCList<HexPos>& pathHexes)
{
    // The riders are done for the phase: the scan does not send them off again.
    MarkHandled(x, y, positions, count);
    ReportMoveStart(x, y, positions, count);
    ReportMoveEnd(x, y, count == 0);
    pathHexes.Clear();
    pathHexes.Append(HexPos(x, y));
    return true;
}

bool AIMove::ExecuteCharge(int positions[], int count, int x, int y, int targetX, int targetY,
                           XCList<HexPos>& pathHexes)
{
    const HexPos start(x, y);
    // Room for the leaders that join the ride.
    std::vector<int> selection(positions, positions + count);
    selection.resize(static_cast<std::size_t>(count) + HexRecords(x, y).size());
    int selected = count;
    XCList<HexPos> route;
    // The route is sought before the charge is declared, so a target that cannot be reached fails
    // with nothing changed.
    if (count < 1 || FindRoute(x, y, targetX, targetY, selection.data(), selected, route) == -1) {
        pathHexes.Clear();
        return false;
    }
    const auto records = SelectedRecords(x, y, selection.data(), selected);
    if (records.empty()) {
        pathHexes.Clear();
        return false;
    }
    // Taken now because the fire after the declaration may remove records, and AddLeaders still
    // needs the formation.
    const Item* formation = records.front()->Formation();
    bool declared = false;
    // Riders already charging, or a target of leaders and wagons only, skip the declaration; the
    // ride then goes ahead as a plain move.
    if (!Record::IsCharging(*records.front()) && !OnlyLeadersAndWagons(targetX, targetY)) {
        XCString threat;
        // A charge the rules refuse is not ridden: nothing moves and nothing is claimed.
        if (!Charge(x, y, selection.data(), selected, threat)) {
            pathHexes.Clear();
            return false;
        }
        // From here on the hex has changed: whatever follows, the action is reported.
        declared = true;
        const bool left =
            SurvivesFireAt(x, y, selection.data(), selected) && !NoUnitsLeft(x, y, selection.data(), selected);
        if (!left || MostlyDisordered(x, y, selection.data(), selected))
            return GiveUpCharge(x, y, selection.data(), selected, pathHexes);
    }
    // AddLeaders appends behind the cavalry, so the first entries up to this count are the riders
    // alone. A charge that never leaves its hex marks only them as handled.
    const int riders = selected;
    AddLeaders(x, y, formation, selection.data(), selected, true, false, true);
    ReportMoveStart(x, y, selection.data(), selected);
    // Runs after the fire check in each hex entered. Units that lost their order stay behind there
    // while the rest ride on.
    const auto goOn = [this](HexPos cur, int held[], int& left) {
        if (NoUnitsLeft(cur.x, cur.y, held, left))
            return false;
        DropDisordered(cur.x, cur.y, held, left);
        // Leaders never ride on alone.
        return !NoUnitsLeft(cur.x, cur.y, held, left);
    };
    const HexPos reached = WalkRoute(route, selection.data(), selected, pathHexes, {.goOn = goOn});
    if (reached == start && declared)
        return GiveUpCharge(x, y, selection.data(), riders, pathHexes);
    // The claim is set only when units really stand next to the target. It keeps later charges off
    // this hex and lowers the odds they need against its neighbours.
    if (HexDistance(reached.x, reached.y, targetX, targetY) == 1 &&
        !NoUnitsLeft(reached.x, reached.y, selection.data(), selected))
        SetClaim(targetX, targetY, reached);
    // An undeclared ride that neither moved nor lost anyone ends as false here, so the scan goes
    // on to the next hex.
    return FinishWalk(start, reached, selected, pathHexes);
}
