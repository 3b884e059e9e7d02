// The AIFire layer: the computer opponent's fires, set up step by step, and the firer of the
// player's automatic fire.
#include "AIFire.h"

#include "HexGeometry.h"
#include "RandomHolder.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <climits>

namespace {

// A unit without an item belongs to neither side and yields -1, so callers that use the side as an
// array index first check that it is 0 or 1.
int UnitSide(const UnitState& unit) { return unit.item ? SideOfSlot(unit.item->NationSlot()) : -1; }

// The units of the hex with their 1-based positions, top first.
template <typename Visit> void ForEachPosition(const XCList<UnitState>& stack, Visit visit)
{
    // The count is raised before each visit, so the top unit is position 1. A visit that returns
    // false ends the walk, which is how callers stop at the first unit that serves.
    int position = 0;
    for (const auto* node = stack.First(); node; node = node->_next)
        if (!visit(node->_item, ++position))
            return;
}

} // namespace

// ---- The step and the automatic fire ----

XCString& AIFire::NextFire(XCString& report, HexPos& firer, HexPos& target, int& unitNumber, bool beforeMovement)
{
    // A fire that was set up but never resolved is dropped here, so at most one fire is pending at
    // a time.
    _firePending = false;
    const std::array<int, 3> now{_turn, _phase, _side};
    // Refusals hold only within one turn, phase and side. Comparing all three means that no caller
    // has to clear the list when play moves on.
    if (now != _refusedDuring) {
        _refusedFirers.clear();
        _refusedDuring = now;
    }
    const bool found = _phase == DefensiveFirePhase ? DefensiveStep() : OffensiveStep(beforeMovement);
    if (!found) {
        // The walk has passed every remaining order, so the refused units may be offered again
        // when a new walk begins.
        _refusedFirers.clear();
        report = "";
        firer = target = HexPos(-1, -1);
        unitNumber = 0;
        return report;
    }
    firer = _firer;
    target = _fireTarget;
    unitNumber = _unitNumber;
    TurnSkirmishersToTarget(&_unitNumber, 1, _firer.x, _firer.y, _fireTarget.x, _fireTarget.y);
    // Turning the skirmishers can change the unit in its stack, so its record is read again before
    // it goes into the fire report. If the selection comes back empty, the copy made by SetUpFire
    // stays in use.
    const auto turned = SelectedRecords(_firer.x, _firer.y, &_unitNumber, 1);
    if (!turned.empty())
        _firerRecord = *turned.front();
    _fireReport.firer = _firerRecord;
    _fireReport.firerHex = _firer;
    // Index 0 means that no target unit was chosen, for instance after the fire scattered. The
    // report then carries an empty record instead of the last target.
    _fireReport.target = _targetIndex != 0 ? _targetRecord : UnitState();
    _fireReport.targetHex = _fireTarget;
    _firePending = true;
    report = _fireStepReport;
    return report;
}

// Uses the firer, target and target index that NextFire left in the members. The hexes are handed
// back even when nothing is pending; only the two texts are empty then.
XCString& AIFire::ResolveFire(XCString& report, HexPos& firer, HexPos& target, XCString& detail)
{
    report = detail = "";
    firer = _firer;
    target = _fireTarget;
    if (!_firePending)
        return report;
    // Cleared before the fire is tried, so a repeated call cannot make the same fire twice,
    // whether or not this one succeeds.
    _firePending = false;
    std::vector<int> positions;
    const int count = CollectFirers(_firer, _fireTarget, _unitNumber, positions);
    // The firer may have gone from its place since the fire was set up.
    if (count == 0 ||
        !Fire(report, _firer.x, _firer.y, _fireTarget.x, _fireTarget.y, positions.data(), count, _targetIndex, detail))
        _refusedFirers.emplace_back(_firer, _firerRecord.item);
    return report;
}

XCString& AIFire::ChooseAutoFire(XCString& report, HexPos& firer, int& unitNumber, int targetX, int targetY)
{
    firer = HexPos(-1, -1);
    unitNumber = 0;
    RandomHolder holder(FireSeed());
    int bestDistance = INT_MAX;
    XCString name;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != _side)
                continue;
            const int distance = HexDistance(x, y, targetX, targetY);
            // Only farther hexes are skipped. A hex at the same distance still competes, so with
            // hexes at distances 5, 3 and 3 the first 3 replaces the 5 and the second 3 enters a
            // tie.
            if (distance > bestDistance)
                continue;
            ForEachPosition(_hexUnits[x][y], [&](const UnitState& unit, int position) {
                if (Record::HasFlags(unit, UnitFlag::Fired) || !CanFireAt(unit, x, y, targetX, targetY, false))
                    return true;
                // The rank is worked out anew for each unit, because an accepted unit lowers
                // bestDistance. The first unit taken from a nearer hex is Better, and the units
                // below it in the same stack are then Equal.
                const auto rank = distance < bestDistance ? RandomHolder::Rank::Better : RandomHolder::Rank::Equal;
                if (holder.Offer(rank)) {
                    bestDistance = distance;
                    firer = HexPos(x, y);
                    unitNumber = position;
                    // Under fog of war the name stays empty, so the report gives the hex but not
                    // the unit.
                    name = HasFogOfWar(_side) ? XCString() : unit.DisplayName();
                }
                return true;
            });
        }
    // The many trial checks above must not leave a blocking hex behind for the caller.
    _blockingHex = HexPos(-1, -1);
    report = firer == HexPos(-1, -1) ? XCString() : "Auto-fire from " + name + AtHexText(firer.x, firer.y) + "\n";
    return report;
}

// ---- The walk over the orders ----

template <typename HexTest> bool AIFire::WalkOrders(HexTest tryHex)
{
    // The cursor keeps its place between calls. After a fire is set up it stays on the same hex,
    // so the next call tries that stack again from the top before moving on; without the refusal
    // list, a refused unit would come up again at once. An order with an empty area starts at (-1,
    // -1) and is passed over.
    while (CursorOrder()) {
        const AIOrder& order = CursorOrder()->_item;
        while (CursorHex() != HexPos(-1, -1)) {
            if (tryHex(order))
                return true;
            NextAreaHex();
        }
        NextCursorOrder();
    }
    return false;
}

// Does not rewind the cursor when the walk ends, unlike the offensive step. Further calls find no
// order until the cursor is started again elsewhere.
bool AIFire::DefensiveStep()
{
    return WalkOrders(
        [this](const AIOrder& order) { return TryHexDefensive(order.item, order.objective.x, order.objective.y); });
}

bool AIFire::OffensiveStep(bool beforeMovement)
{
    if (WalkOrders([this, beforeMovement](const AIOrder& order) {
            return TryHexOffensive(order.item, order.objective.x, order.objective.y, beforeMovement);
        }))
        return true;
    // The step that follows in the same turn walks the orders from the first one again.
    FirstCursorOrder();
    return false;
}

bool AIFire::TryHexDefensive(Item* item, int objectiveX, int objectiveY)
{
    const HexPos hex = CursorHex();
    if (SideOfHex(hex.x, hex.y) != _side)
        return false;
    bool fired = false;
    ForEachPosition(_hexUnits[hex.x][hex.y], [&](const UnitState& unit, int position) {
        // Must be set before ChooseFire, since the selection check and the tie seed both read the
        // position from this member and not from an argument.
        _unitNumber = position;
        if (unit.Formation() == item && !WasRefused(hex, unit) && CanUnitFire(unit))
            fired = ChooseFire(unit, objectiveX, objectiveY);
        return !fired;
    });
    return fired;
}

bool AIFire::TryHexOffensive(Item* item, int objectiveX, int objectiveY, bool beforeMovement)
{
    const HexPos hex = CursorHex();
    if (SideOfHex(hex.x, hex.y) != _side)
        return false;
    bool fired = false;
    ForEachPosition(_hexUnits[hex.x][hex.y], [&](const UnitState& unit, int position) {
        _unitNumber = position;
        if (unit.Formation() != item || WasRefused(hex, unit))
            return true;
        if (beforeMovement) {
            // Before movement a gun stays eligible if no order is found for it or if the order
            // found has sequence 0. Every other unit is passed over, and the walk goes on down the
            // stack.
            AIOrder order;
            if (!Record::IsGun(unit) || (FindUnitOrder(unit, order) && order.sequence != 0))
                return true;
        }
        if (!Record::IsUnit(unit))
            return true;
        // Units that skip or fail the trial go on to the ordinary fire test. When the trial
        // succeeds, returning false ends the walk of the whole stack, not just this unit, and
        // fired stays false, so the cursor moves to the next hex.
        if (!Record::HasFlags(unit, UnitFlag::Charging | UnitFlag::Skirmishers) && TryHex(item, false)) {
            // Stacks that will melee hold their fire; the trial melee is not kept.
            ClearMelee();
            return false;
        }
        if (CanUnitFire(unit))
            fired = ChooseFire(unit, objectiveX, objectiveY);
        return !fired;
    });
    return fired;
}

// ---- Choosing the target hex ----

bool AIFire::ChooseFire(const UnitState& unit, int objectiveX, int objectiveY)
{
    // Both coordinates must be set for the order to count as having an objective. The fallback
    // then gets its turn only when nothing was found toward the objective.
    if (objectiveX != -1 && objectiveY != -1)
        return FireToward(unit, objectiveX, objectiveY) || FireFallback(unit);
    // Without an objective, a unit that has fought this turn skips the ranked and adjacent targets
    // and gets only the fallback, which does nothing at night.
    if (Record::HasFlags(unit, UnitFlag::FoughtThisTurn))
        return FireFallback(unit);
    // Passing the unit's own hex as the centre makes FireInBox search only the half in front of
    // the unit.
    return FireToward(unit, CursorHex().x, CursorHex().y);
}

bool AIFire::FireToward(const UnitState& unit, int x, int y)
{
    if (!CanUnitFire(unit))
        return false;
    // The ranked target within two hexes comes first, then the adjacent hexes. The point (x, y)
    // matters only for the last search, which uses the shorter reach.
    if (FireAtBest(unit) || FireAround(unit))
        return true;
    return FireInBox(unit, x, y, Reach(unit, true));
}

// Searches with the full reach, but always around the unit's own hex, so only the half it faces is
// covered.
bool AIFire::FireFallback(const UnitState& unit)
{
    if (!CanUnitFire(unit) || IsNight())
        return false;
    return FireInBox(unit, CursorHex().x, CursorHex().y, Reach(unit, false));
}

int AIFire::Reach(const UnitState& unit, bool half) const
{
    // A range of 5 gives a half reach of 5 / 2 + 1 = 3; a range of 1 gives 1.
    const int range = MaxWeaponRange(unit.item ? unit.item->Weapon() : ' ');
    const int halfRange = range / 2 + 1;
    const int side = UnitSide(unit);
    const bool gun = Record::IsGun(unit);
    // For a manually played side in defensive fire the player's setting decides and the half
    // argument is ignored. Setting 0 gives guns 4 hexes and other units 1, setting 1 the half
    // reach, and other values the whole range.
    if (_phase == DefensiveFirePhase && (side == 0 || side == 1) && AIMode(side) == Manual) {
        switch (_autoFireRange[gun ? AutoFireArtillery : AutoFireOther][static_cast<std::size_t>(side)]) {
        case 0: return gun ? 4 : 1;
        case 1: return halfRange;
        default: return range;
        }
    }
    return half ? halfRange : range;
}

bool AIFire::FireAtBest(const UnitState& unit)
{
    const HexPos target = ChooseTarget(unit);
    if (target == HexPos(-1, -1))
        return false;
    // SetUpFire takes its target from this member. The value left behind when a test below fails
    // does no harm, because each later search sets it again before its own set-up.
    _fireTarget = target;
    if (ExpectedFire(unit, CursorHex(), target, HexDistance(CursorHex().x, CursorHex().y, target.x, target.y)) == 0)
        return false;
    return SelectionCanFireAt(target) && SetUpFire(unit, false);
}

// Takes the first adjacent hex that passes, going clockwise from Up, and does not compare expected
// losses.
bool AIFire::FireAround(const UnitState& unit)
{
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos target;
        if (!unit.facing.IsSelfOrClockwise(d) || !Neighbour(d, CursorHex().x, CursorHex().y, target))
            continue;
        if (ExpectedFire(unit, CursorHex(), target, 1) != 0 && SelectionCanFireAt(target)) {
            _fireTarget = target;
            return SetUpFire(unit, false);
        }
    }
    return false;
}

HexPos AIFire::ChooseTarget(const UnitState& unit) const
{
    const HexPos nearest = BestTargetAt(unit, 1);
    // Distance 2 is looked at only when no adjacent hex has a ranked target. An adjacent
    // skirmisher of rank 12 therefore comes before a charging unit of rank 1 two hexes away.
    if (nearest == HexPos(-1, -1) && Reach(unit, false) >= 2)
        return BestTargetAt(unit, 2);
    return nearest;
}

HexPos AIFire::BestTargetAt(const UnitState& unit, int d) const
{
    const HexPos from = CursorHex();
    const int enemy = OtherSide(_side);
    const bool facesEverywhere = Record::HasFlags(unit, UnitFlag::Square | UnitFlag::Skirmishers);
    const bool gun = Record::IsGun(unit);
    int x0, x1, y0, y1;
    ClampRange(from.x, from.y, d, x0, x1, y0, y1);
    HexPos best(-1, -1);
    int bestRank = NoRank;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            // The clamped range also holds hexes nearer than d, so the exact distance is tested
            // here.
            if (HexDistance(from.x, from.y, x, y) != d || SideOfHex(x, y) != enemy)
                continue;
            if (!facesEverywhere && !IsInArc(from.x, from.y, unit.facing, x, y))
                continue;
            if (d == 2 && gun && OnlySupportUnits(x, y))
                continue;
            const bool protective =
                _parameters._terrainCombat[static_cast<std::size_t>(Terrain(x, y))] <= ProtectiveTerrain;
            // This is judged for the whole hex, so it can give a rank to units that match no
            // earlier row of the table. With a maximum stacking of 1600, the strength must exceed
            // 200.
            const bool manySkirmishers = SkirmisherStrength(x, y) > _parameters._maxStacking / 8;
            for (const auto* node = _hexUnits[x][y].First(); node; node = node->_next) {
                const UnitState& target = node->_item;
                if (Record::IsLeader(target) || Record::IsWagon(target))
                    continue;
                const int rank = TargetRank(target, d, protective, manySkirmishers);
                // The comparison is strict, so among equal ranks the first hex found stays: the
                // lowest x, then the lowest y. A unit with NoRank can never win.
                if (rank < bestRank) {
                    bestRank = rank;
                    best = HexPos(x, y);
                }
            }
        }
    return best;
}

int AIFire::TargetRank(const UnitState& target, int d, bool protective, bool manySkirmishers) const
{
    // The first test that matches decides. Protective terrain can reverse the order of targets: an
    // infantry column ranks 4 in the open but 7 under cover, behind a unit that can change facing
    // in line in the open, at 5.
    const auto rank = [protective](int open, int covered) { return protective ? covered : open; };
    const bool gun = Record::IsGun(target);
    if (Record::IsCharging(target))
        return 1;
    if (Record::HasFlags(target, UnitFlag::Committed) && !Record::IsSkirmisher(target))
        return 2;
    if ((d == 1 && gun && !Record::IsInTravel(target)) || IsMountedCavalry(target))
        return rank(3, 5);
    if (IsInfantryColumn(target))
        return rank(4, 7);
    if (CanChangeFacingInLine(target, false))
        return rank(5, 8);
    if (gun)
        return rank(6, 9);
    if (manySkirmishers)
        return rank(7, 10);
    if (d == 1 && Record::IsSkirmisher(target))
        return rank(11, 12);
    return NoRank;
}

// Around another hex the whole square is searched. Around the unit's own hex, a unit at (10, 10)
// facing Up with reach 3 gets x from 7 to 13 and y from 7 to 10.
bool AIFire::FireInBox(const UnitState& unit, int x, int y, int reach)
{
    HexBox box;
    if (HexPos(x, y) == CursorHex()) {
        // The half of the square that lies in front of the unit.
        switch (unit.facing.Value()) {
        case Direction::Up: box = {x - reach, x + reach, y - reach, y}; break;
        case Direction::UpRight:
        case Direction::DownRight: box = {x, x + reach, y - reach, y + reach}; break;
        case Direction::Down: box = {x - reach, x + reach, y, y + reach}; break;
        case Direction::DownLeft:
        case Direction::UpLeft: box = {x - reach, x, y - reach, y + reach}; break;
        default: return false;
        }
    } else {
        box = {x - reach, x + reach, y - reach, y + reach};
    }
    // The later steps index the map arrays directly, so the box has to be cut to the map edges
    // here.
    box = {std::max(box.minX, 0), std::min(box.maxX, Width() - 1), std::max(box.minY, 0),
           std::min(box.maxY, Height() - 1)};
    return FireBestInBox(box, unit, reach);
}

bool AIFire::FireBestInBox(const HexBox& box, const UnitState& unit, int reach)
{
    const HexPos from = CursorHex();
    int best = 0;
    HexPos chosen(-1, -1);
    for (int x = box.minX; x <= box.maxX; ++x)
        for (int y = box.minY; y <= box.maxY; ++y) {
            const int distance = HexDistance(from.x, from.y, x, y);
            // The box may be centred on an objective, and its corners lie beyond the reach in any
            // case, so the distance is measured from the firer.
            if (distance > reach)
                continue;
            const int expected = ExpectedFire(unit, from, HexPos(x, y), distance);
            // An expected loss of 0 never qualifies, and ties keep the earlier hex. The selection
            // check runs only for hexes that would improve the result.
            if (expected > best && SelectionCanFireAt(HexPos(x, y))) {
                best = expected;
                chosen = HexPos(x, y);
            }
        }
    if (chosen == HexPos(-1, -1))
        return false;
    _fireTarget = chosen;
    return SetUpFire(unit, true);
}

// ---- Target units ----

int AIFire::PredictedLoss(const UnitState& unit, const UnitState& target, HexPos firerHex, HexPos targetHex,
                          int range) const
{
    const int strength = FireStrength(unit, target, range, firerHex.x, firerHex.y, targetHex.x, targetHex.y);
    const int loss = _parameters.FireLoss(strength, true);
    // The quarter is an integer division, so a loss of 10 becomes 2 and a loss of 3 becomes 0.
    // Callers compare this reduced value with the threshold.
    return Record::IsWagon(target) ? loss / 4 : loss;
}

template <typename Visit>
void AIFire::ForEachTargetUnit(const UnitState& unit, HexPos firer, HexPos target, int range, Visit visit) const
{
    const int front = FrontLineIndex(firer.x, firer.y, target.x, target.y);
    int number = 0;
    ForEachPosition(_hexUnits[target.x][target.y], [&](const UnitState& candidate, int position) {
        if (Record::IsLeader(candidate))
            return true;
        // Units that may not be targeted still take a number, but leaders do not. In a stack of
        // leader, infantry and gun, the gun is at position 3 and has number 2.
        ++number;
        if (CanTargetUnit(unit, candidate, range))
            visit(candidate, number, PredictedLoss(unit, candidate, firer, target, range));
        return position != front;
    });
}

int AIFire::ExpectedFire(const UnitState& unit, HexPos firer, HexPos target, int range) const
{
    const int side = UnitSide(unit);
    const int enemy = OtherSide(side);
    const bool enemyHex = SideOfHex(target.x, target.y) == enemy;
    if (unit.item && _parameters.CanFireIndirect(unit.item->Weapon()) &&
        !HasLineOfSight(firer.x, firer.y, target.x, target.y) && enemyHex &&
        NearestUnitOfSide(target.x, target.y, side, SpotterRange + 1, -1, -1) > SpotterRange) {
        // Unseen and unwatched: only an enemy objective is worth the shot.
        const ObjectiveHex objective = Objective(target.x, target.y);
        // The value 1 bypasses the unit's threshold. It is enough to make the hex a candidate, yet
        // any hex with a predicted loss of 2 or more beats it in FireBestInBox.
        return objective.value >= 1 && SideOfSlot(objective.holder) == enemy ? 1 : 0;
    }
    if (!enemyHex)
        return 0;
    const int threshold = AutoFireThreshold(unit);
    int best = 0;
    ForEachTargetUnit(unit, firer, target, range, [&](const UnitState&, int, int value) {
        if (value > best && value >= threshold)
            best = value;
    });
    return best;
}

bool AIFire::CanTargetUnit(const UnitState& unit, const UnitState& target, int range) const
{
    const int side = UnitSide(unit);
    // A unit of no side gets setting 0, and a setting below 2 rules out wagons as targets.
    const int artillerySetting =
        side == 0 || side == 1 ? _autoFireRange[AutoFireArtillery][static_cast<std::size_t>(side)] : 0;
    const bool gun = Record::IsGun(unit);
    if (Record::IsUncrewed(target))
        return false;
    if (Record::IsWagon(target) && artillerySetting < 2)
        return false;
    if (Record::IsSkirmisher(target))
        return gun ? range <= 2 : range <= 1;
    return true;
}

void AIFire::ChooseTargetUnit(const UnitState& unit, HexPos firer, HexPos target)
{
    RandomHolder holder(FireSeed());
    // Starting from the threshold shuts out weaker results, while a loss equal to it is still
    // offered as a tie. Each better unit accepted raises the bar for those that follow.
    int best = AutoFireThreshold(unit);
    // Cleared first, because the last step's target would otherwise remain when no unit qualifies
    // here.
    _targetIndex = 0;
    _targetRecord = UnitState();
    const int range = HexDistance(firer.x, firer.y, target.x, target.y);
    ForEachTargetUnit(unit, firer, target, range, [&](const UnitState& candidate, int number, int value) {
        if (value < best)
            return;
        if (holder.Offer(value > best ? RandomHolder::Rank::Better : RandomHolder::Rank::Equal)) {
            best = value;
            _targetIndex = number;
            _targetRecord = candidate;
        }
    });
    _fireStepReport += "Target unit" + AtHexText(target.x, target.y) + "\n";
    if (_targetIndex != 0)
        _fireStepReport += "    " + _targetRecord.DisplayName();
}

int AIFire::CollectFirers(HexPos firer, HexPos target, int n, std::vector<int>& positions)
{
    positions.clear();
    const UnitState* chosen = nullptr;
    ForEachPosition(_hexUnits[firer.x][firer.y], [&](const UnitState& unit, int position) {
        if (position == n)
            chosen = &unit;
        return chosen == nullptr;
    });
    if (!chosen)
        return 0;
    ForEachPosition(_hexUnits[firer.x][firer.y], [&](UnitState const& unit, int position) {
        // The unit at position n is taken without a check of its own, since the fire itself can
        // still refuse it. Companions must belong to its group and be able to fire at the target.
        if (position == n ||
            (SameFireGroup(*chosen, unit) && CanFireAt(unit, firer.x, firer.y, target.x, target.y, false)))
            positions.push_back(position);
        return true;
    });
    return static_cast<int>(positions.size());
}

// One shared trait is enough: the same formation, both skirmishers, or both squadrons. Units of
// different formations can thus fire together.
bool AIFire::SameFireGroup(const UnitState& a, const UnitState& b)
{
    if (a.Formation() == b.Formation())
        return true;
    if (Record::IsSkirmisher(a) && Record::IsSkirmisher(b))
        return true;
    return Record::HasFlags(a, UnitFlag::Squadron) && Record::HasFlags(b, UnitFlag::Squadron);
}

// Mixing in the position gives units of one stack different seeds under the same TieSeed, while a
// repeated choice for the same unit gets the same seed.
int AIFire::FireSeed() const { return TieSeed() ^ _unitNumber; }

// ---- Helpers ----

bool AIFire::SelectionCanFireAt(HexPos target)
{
    if (CheckFireSelection(CursorHex().x, CursorHex().y, target.x, target.y, &_unitNumber, 1, false))
        return true;
    _blockingHex = HexPos(-1, -1);
    return false;
}

bool AIFire::SetUpFire(const UnitState& unit, bool scatterUnseen)
{
    _firer = CursorHex();
    // A copy is kept because the stack may change before ResolveFire, which needs the item to
    // record a refusal.
    _firerRecord = unit;
    _fireStepReport = "Firing unit" + AtHexText(_firer.x, _firer.y) + "\n";
    if (!HasFogOfWar(_side))
        _fireStepReport += "    " + unit.DisplayName() + "\n";
    // Scattering can move _fireTarget, so it must come before the target unit is chosen; otherwise
    // the index would refer to the stack of another hex.
    if (scatterUnseen && !HasLineOfSight(_firer.x, _firer.y, _fireTarget.x, _fireTarget.y))
        ScatterHex(_fireTarget);
    ChooseTargetUnit(unit, _firer, _fireTarget);
    return true;
}

bool AIFire::WasRefused(HexPos hex, const UnitState& unit) const
{
    // Hex and item must both match, so a refused unit becomes eligible again once it stands in
    // another hex.
    const std::pair<HexPos, const Item*> firer(hex, unit.item);
    return std::find(_refusedFirers.begin(), _refusedFirers.end(), firer) != _refusedFirers.end();
}
