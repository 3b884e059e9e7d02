// The Retreat layer: retreat hexes, pushed skirmishers and retreats after melee.
#include "Retreat.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RandomHolder.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <climits>

// An enemy-held hex with a combat unit counts as distance 0. An enemy hex without one falls
// through to the search, so lone leaders or wagons there do not make it 0.
int Retreat::EnemyDistance(int x, int y, int side) const
{
    const int enemy = OtherSide(side);
    if (SideOfHex(x, y) == enemy && HasCombatUnit(x, y))
        return 0;
    return NearestUnitOfSide(x, y, enemy, SearchRadius, -1, -1);
}

// Decides whether the selected records may retreat across one hexside. Each test can refuse on its
// own, and the step finders in this layer all filter through it, so a new restriction added here
// reaches every kind of retreat.
bool Retreat::IsRetreatStep(int fromX, int fromY, int toX, int toY, const int positions[], int count, int side) const
{
    // Hexes that are not adjacent give a direction that is no hexside, which refuses the step
    // before the terrain is read.
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    if (!d.IsHexside() || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return false;
    const int toSide = SideOfHex(toX, toY);
    const bool enemyHex = toSide == OtherSide(side);
    // An enemy hex can be entered only if OnlySkirmishersOutsideChateau accepts it and the
    // retreating selection is not all skirmishers. Under NoRetreatOverruns it must also hold
    // nothing but leaders and wagons.
    if (enemyHex &&
        (((_rules & OptionalRule::NoRetreatOverruns) && !OnlyLeadersAndWagons(toX, toY)) ||
         SelectionAllSkirmishers(fromX, fromY, positions, count) || !OnlySkirmishersOutsideChateau(toX, toY)))
        return false;
    // A hex in an enemy zone of control is still open when the own side already holds it, or when
    // WeakZoneOfControl is in force.
    if (InEnemyZoc(toX, toY, side) && toSide != side && !(_rules & OptionalRule::WeakZoneOfControl))
        return false;
    // Stacks of different nations on one side do not retreat into each other's hexes.
    if (toSide == side && NationOfHex(toX, toY) != NationOfHex(fromX, fromY))
        return false;
    if (HexsideBlocksMovement(fromX, fromY, d) || Terrain(toX, toY) == TerrainType::Blocked)
        return false;
    // Water hexes and creek crossings need both conditions together: the whole selection in column
    // and a usable road. A column without a road, or a road used by another formation, is refused.
    const bool column = SelectionAllInColumn(fromX, fromY, positions, count);
    const bool road = CanUseRoad(fromX, fromY, toX, toY, SelectionNonLeaderCount(fromX, fromY, positions, count),
                                 SelectionBridgeWeight(fromX, fromY, positions, count), false);
    if ((IsOpenWater(fromX, fromY) || IsOpenWater(toX, toY)) && !(column && road))
        return false;
    if (CreekRoadCrossing(fromX, fromY, d) && !(column && road))
        return false;
    const TerrainType terrain = Terrain(toX, toY);
    if (SelectionHasMountedCavalry(fromX, fromY, positions, count) && terrain == TerrainType::Chateau)
        return false;
    if (SelectionHasGuns(fromX, fromY, positions, count) &&
        (terrain == TerrainType::Marsh || terrain == TerrainType::Chateau))
        return false;
    // The occupants of an enemy hex count as zero because the callers that retreat onto it
    // eliminate that stack before moving in.
    const int strength = enemyHex ? 0 : HexStackStrength(toX, toY);
    const int counters = enemyHex ? 0 : HexCounterPoints(toX, toY);
    // Both limits are inclusive and must both hold. With a maximum stacking of 1000, a selection
    // of 600 may join 400 but not 401.
    return SelectionStackStrength(fromX, fromY, positions, count) + strength <= _parameters._maxStacking &&
           SelectionCounterPoints(fromX, fromY, positions, count) + counters <= _parameters._maxCounters;
}

// True when some legal step ends at least two hexes from the enemy. RetreatHex asks this only for
// a stack with an enemy at distance 1.
bool Retreat::HasSafeStep(int x, int y, const int positions[], int count, int side) const
{
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (Neighbour(d, x, y, n) && IsRetreatStep(x, y, n.x, n.y, positions, count, side) &&
            std::min(EnemyDistance(n.x, n.y, side), 2) > 1)
            return true;
    }
    return false;
}

// Picks one step by trying aims in order: the nearest parent hex or the formation's centre, then
// away from the enemy, then to the rear. Each later aim is used only if the earlier ones gave no
// step. (-1, -1) means no retreat, either because no step is legal or because the enemy is more
// than RetreatRange away.
HexPos Retreat::RetreatHex(int x, int y, const int positions[], int count, bool organisation, bool parent)
{
    if (!IsOnMap(x, y))
        return HexPos(-1, -1);
    const int side = SideOfHex(x, y);
    const int d = EnemyDistance(x, y, side);
    if (d > RetreatRange)
        return HexPos(-1, -1);
    // With the enemy at distance 1 and no safe step to be had, the pull toward the formation is
    // dropped, and the stack goes straight to the steps away from the enemy.
    const bool byOrganisation = organisation && (d != 1 || HasSafeStep(x, y, positions, count, side));
    HexPos step(-1, -1);
    if (parent) {
        HexPos target = NearestParentHex(x, y, SearchRadius, positions, count);
        // Without a parent hex in reach, the centre of the hexes whose first unit belongs to the
        // same or a related formation serves as the aim.
        if (target == HexPos(-1, -1))
            target = OrgCentreNear(x, y, SearchRadius, HexFormation(x, y, 0), 0);
        step = TowardTarget(x, y, target, positions, count, side, d, true);
    } else if (byOrganisation) {
        const Item* formation = HexFormation(x, y, 0);
        // Leaders of division level or higher are looked for first (mode 1). The units' own hexes
        // (mode 0) are the fallback.
        HexPos target = OrgCentreNear(x, y, SearchRadius, formation, 1);
        if (target == HexPos(-1, -1))
            target = OrgCentreNear(x, y, SearchRadius, formation, 0);
        step = TowardTarget(x, y, target, positions, count, side, d, false);
    }
    if (step == HexPos(-1, -1))
        step = BestRetreatStep(x, y, side, StepsAwayFromEnemy(x, y, positions, count, side, d));
    if (step == HexPos(-1, -1))
        step = BestRetreatStep(x, y, side, StepsToRear(x, y, positions, count, side, d));
    return step;
}

// Passes a missing target straight through as (-1, -1), so that RetreatHex goes on to its next
// aim.
HexPos Retreat::TowardTarget(int x, int y, HexPos target, const int positions[], int count, int side, int d,
                             bool occupiedAllowed) const
{
    if (target == HexPos(-1, -1))
        return target;
    return BestRetreatStep(x, y, side, StepsTowardHex(x, y, target, positions, count, side, d, occupiedAllowed));
}

// Scans the box around the hex, columns then rows, for a hex holding the parent of any selected
// record. Of several at the same distance the first one scanned wins, because a later hex must be
// strictly nearer.
HexPos Retreat::NearestParentHex(int x, int y, int radius, const int positions[], int count) const
{
    const auto selected = SelectedRecords(x, y, positions, count);
    int x0, x1, y0, y1;
    ClampRange(x, y, radius, x0, x1, y0, y1);
    HexPos nearest(-1, -1);
    int best = INT_MAX;
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            // The box is larger than the hex circle, so the distance is tested again. The stack's
            // own hex (distance 0) is left out, and the cheap test comes before the search through
            // the records.
            if (distance < 1 || distance > radius || distance >= best)
                continue;
            if (std::any_of(selected.begin(), selected.end(),
                            [&](const UnitState* r) { return HexHoldsParentOf(*r, hx, hy); })) {
                nearest = HexPos(hx, hy);
                best = distance;
            }
        }
    return nearest;
}

// Keeps the legal steps that bring the stack strictly nearer the target. If the target is the
// stack's own hex, here is 0 and no step qualifies, so the result is empty and RetreatHex falls
// back to its other aims.
DirectionSet Retreat::StepsTowardHex(int x, int y, HexPos target, const int positions[], int count, int side, int d,
                                     bool occupiedAllowed) const
{
    DirectionSet preferred, second;
    const int here = HexDistance(x, y, target.x, target.y);
    for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
        HexPos n;
        if (!Neighbour(dir, x, y, n) || !IsRetreatStep(x, y, n.x, n.y, positions, count, side))
            continue;
        if ((!occupiedAllowed && _hexUnits[n.x][n.y].First() != nullptr) ||
            HexDistance(n.x, n.y, target.x, target.y) >= here)
            continue;
        // Steps that also gain distance from the enemy are preferred. The others are kept only for
        // a stack next to the enemy that may enter occupied hexes, and are used only if no
        // preferred step exists.
        if (d < EnemyDistance(n.x, n.y, side))
            preferred.Add(dir);
        else if (d == 1 && occupiedAllowed)
            second.Add(dir);
    }
    return preferred.IsEmpty() ? second : preferred;
}

// Every step returned gains distance from the enemy. Among them, empty hexes that are no farther
// from a friendly unit than the present hex come first. Occupied hexes and those leading away from
// friends are the second choice.
DirectionSet Retreat::StepsAwayFromEnemy(int x, int y, const int positions[], int count, int side, int d) const
{
    DirectionSet preferred, second;
    const int own = NearestUnitOfSide(x, y, side, SearchRadius, x, y);
    for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
        HexPos n;
        if (!Neighbour(dir, x, y, n) || !IsRetreatStep(x, y, n.x, n.y, positions, count, side) ||
            EnemyDistance(n.x, n.y, side) <= d)
            continue;
        const bool empty = _hexUnits[n.x][n.y].First() == nullptr;
        if (empty && own >= NearestUnitOfSide(n.x, n.y, side, SearchRadius, x, y))
            preferred.Add(dir);
        else
            second.Add(dir);
    }
    return preferred.IsEmpty() ? second : preferred;
}

// Collects the hexsides behind the selected units, two adjacent ones for each facing. The sets are
// joined, so a stack with mixed facings has a wider rear.
DirectionSet Retreat::RearDirections(int x, int y, const int positions[], int count) const
{
    DirectionSet rear;
    for (const UnitState* r : SelectedRecords(x, y, positions, count)) {
        // Squares, skirmishers and records without a hexside facing have no rear of their own and
        // add nothing.
        if (Record::IsInSquare(*r) || Record::IsSkirmisher(*r) || !r->facing.IsHexside())
            continue;
        // For a routed unit the facing itself counts as the way back. For other units it is the
        // opposite direction.
        const Direction back = Record::IsRouted(*r) ? r->facing : r->facing.Opposite();
        rear.Add(back);
        rear.Add(back.Clockwise());
    }
    // 0x3F sets the six lowest bits, one for each hexside, so a selection without any facing may
    // go in every direction.
    return rear.IsEmpty() ? DirectionSet(0x3F) : rear;
}

// The last resort of RetreatHex, which accepts steps that gain no distance. With the enemy at 3, a
// rear hex at distance 3 or more is preferred and one at 1 or 2 is refused.
DirectionSet Retreat::StepsToRear(int x, int y, const int positions[], int count, int side, int d) const
{
    DirectionSet preferred, second;
    const DirectionSet rear = RearDirections(x, y, positions, count);
    for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
        HexPos n;
        if (!rear.Contains(dir) || !Neighbour(dir, x, y, n) || !IsRetreatStep(x, y, n.x, n.y, positions, count, side))
            continue;
        const int distance = EnemyDistance(n.x, n.y, side);
        if (distance >= d)
            preferred.Add(dir);
        else if (distance == 0)
            second.Add(dir);
    }
    return preferred.IsEmpty() ? second : preferred;
}

// Sums the strength of units within the radius, the given side's as plus and the other's as minus.
// Leaders and wagons count nothing.
int Retreat::StrengthBalance(int side, int x, int y, int radius) const
{
    int x0, x1, y0, y1;
    ClampRange(x, y, radius, x0, x1, y0, y1);
    int balance = 0;
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            if (HexDistance(x, y, hx, hy) > radius)
                continue;
            const int hexSide = SideOfHex(hx, hy);
            if (hexSide < 0)
                continue;
            // A gun record weighs 25 times its strength. Friendly units of 400 against an enemy
            // battery of 6 therefore give 400 - 150 = 250.
            const int strength = SumInHex(hx, hy, [](const UnitState& r) {
                return Record::IsUnit(r) ? (Record::IsGun(r) ? 25 * r.strength : r.strength) : 0;
            });
            balance += hexSide == side ? strength : -strength;
        }
    return balance;
}

// Takes the direction whose hex has the best strength balance around it, or (-1, -1) for an empty
// set. Ties are drawn at random, so asking twice for the same position can give different hexes.
HexPos Retreat::BestRetreatStep(int x, int y, int side, DirectionSet directions) const
{
    HexPos best(-1, -1);
    int bestBalance = INT_MIN;
    // Equal candidates are chosen between uniformly, from the advancing generator.
    RandomHolder holder(&_randomSC);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (!directions.Contains(d) || !IsOnMap(x, y) || !Neighbour(d, x, y, n))
            continue;
        // The retreating stack still stands in its old hex, one step from each candidate, so it
        // adds the same amount to all of them and does not affect the comparison.
        const int balance = StrengthBalance(side, n.x, n.y, SearchRadius);
        const RandomHolder::Rank rank = best == HexPos(-1, -1) || balance > bestBalance ? RandomHolder::Rank::Better
                                        : balance == bestBalance                        ? RandomHolder::Rank::Equal
                                                                                        : RandomHolder::Rank::Worse;
        if (holder.Offer(rank)) {
            best = n;
            bestBalance = balance;
        }
    }
    return best;
}

const Item* Retreat::HexFormation(int x, int y, int mode) const
{
    const Item* formation = nullptr;
    ForEachInHex(x, y, [&](const UnitState& r) {
        // The visit cannot be stopped early, so once a formation is found the remaining records
        // are skipped here. A matching record without a formation leaves the search open for the
        // next one.
        if (formation)
            return;
        const bool matches = mode == 0  ? Record::IsUnit(r)
                             : mode > 0 ? Record::IsLeader(r) && r.Formation() && r.Formation()->Kind() <= KindDivision
                                        : !Record::IsWagon(r);
        if (matches)
            formation = r.Formation();
    });
    return formation;
}

// Averages the coordinates of the hexes around (x, y) whose formation is the given one, contains
// it or lies within it. Each hex counts once, whatever its strength, and the stack's own hex is
// left out.
HexPos Retreat::OrgCentreNear(int x, int y, int radius, const Item* formation, int mode) const
{
    // A hex of only leaders or wagons has no formation to retreat toward.
    if (!formation || !IsOnMap(x, y))
        return HexPos(-1, -1);
    int x0, x1, y0, y1;
    ClampRange(x, y, radius, x0, x1, y0, y1);
    long sumX = 0, sumY = 0, counted = 0;
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            if ((hx == x && hy == y) || HexDistance(x, y, hx, hy) > radius)
                continue;
            const Item* p = HexFormation(hx, hy, mode);
            if (!p)
                continue;
            const bool same = mode > 0 ? p->Contains(formation) : p == formation;
            if (same || formation->Contains(p)) {
                sumX += hx;
                sumY += hy;
                ++counted;
            }
        }
    if (counted == 0)
        return HexPos(-1, -1);
    // Whole-number division drops the fraction: columns 4, 5 and 5 give 14 / 3 = 4. The result is
    // a point to aim at and need not hold any unit of the formation.
    return HexPos(static_cast<int>(sumX / counted), static_cast<int>(sumY / counted));
}

// ---- Pushed skirmishers and defeated stacks ----

bool Retreat::RetreatFromZoc(HexPos& hex, int positions[], int count)
{
    const HexPos target = RetreatHex(hex.x, hex.y, positions, count, false, true);
    if (target == HexPos(-1, -1))
        return false;
    // The positions refer to the old hex, so the flags and the disorders of the step must be
    // applied before the units move.
    for (UnitState* record : SelectedRecords(hex.x, hex.y, positions, count)) {
        record->flags2 |= UnitFlag2::RetreatedFromZone;
        record->flags &= ~UnitFlag::OpportunityFired;
    }
    RetreatStepDisorders(hex.x, hex.y, target.x, target.y, positions, count);
    Changes::MoveUnits(hex.x, hex.y, target.x, target.y, positions, count);
    hex = target;
    return true;
}

// Positions count from 1 within the hex, and removing a record shifts those behind it. Dropping
// index 0 from {2, 4, 5} leaves {4, 5}, which then becomes {3, 4}.
void Retreat::DropFromSelection(int positions[], int& count, int i)
{
    const int removed = positions[i];
    for (int j = i; j + 1 < count; ++j)
        positions[j] = positions[j + 1];
    --count;
    for (int j = 0; j < count; ++j)
        if (positions[j] > removed)
            --positions[j];
}

// Eliminates the selected guns that cannot move off, those not in travel or without a crew,
// together with their ammunition, and returns their names. The selection and its count shrink to
// what is left.
XCString Retreat::UnableToLeave(HexPos hex, int positions[], int& count)
{
    XCString names;
    // Going backwards keeps the indices still to come valid when an entry is dropped. The records
    // are fetched anew on each pass because an elimination changes the hex.
    for (int i = count - 1; i >= 0; --i) {
        const auto records = HexRecords(hex.x, hex.y);
        const int p = positions[i];
        if (p < 1 || p > static_cast<int>(records.size()))
            continue;
        UnitState& r = *records[p - 1];
        if (!Record::IsGun(r) || (Record::IsInTravel(r) && !Record::IsUncrewed(r)))
            continue;
        // The new name goes in front because the loop runs backwards, so the list reads in
        // selection order.
        names = r.DisplayName() + "\n" + names;
        UseAmmunition(r.item->NationSlot(), _parameters._artilleryAmmoLoss[r.item->NationSlot()]);
        AddLoss(r.item, hex.x, hex.y, r.strength, true, false);
        EliminateUnit(hex.x, hex.y, &r);
        DropFromSelection(positions, count, i);
    }
    return names;
}

// Removes a whole selection that has no way out and returns the names, one to a line. The names
// are gathered first, while the records are still in the hex.
XCString Retreat::EliminateTrapped(HexPos hex, const int positions[], int count)
{
    XCString names;
    for (UnitState* r : SelectedRecords(hex.x, hex.y, positions, count)) {
        names += r->DisplayName();
        names += "\n";
        if (Record::IsGun(*r))
            UseAmmunition(r->item->NationSlot(), _parameters._artilleryAmmoLoss[r->item->NationSlot()]);
        // EliminateSelection leaves selected leaders to its caller, so their casualties are booked
        // here, with fate 2.
        if (Record::IsLeader(*r))
            AddCasualty(*r, hex.x, hex.y, 2);
        // The parent mark has to pass to another record before this one is eliminated with the
        // selection.
        if (Record::IsDetachment(*r) && Record::HasFlags(*r, UnitFlag::DetachmentParent))
            PassParentMark(hex.x, hex.y, r);
    }
    EliminateSelection(hex.x, hex.y, positions, count);
    return names;
}

// Takes one strength point from a randomly chosen selected unit and books the loss. False means
// that the selection holds no unit, only records such as leaders, so nothing can be given up.
bool Retreat::LoseRandomMan(HexPos hex, int positions[], int& count, XCString& list, int& lost)
{
    const auto records = HexRecords(hex.x, hex.y);
    RandomHolder holder(&_randomSC);
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        const int p = positions[i];
        // The first unit is taken as the better one and each later one as its equal, which gives
        // every selected unit the same chance.
        if (p >= 1 && p <= static_cast<int>(records.size()) && Record::IsUnit(*records[p - 1]) &&
            holder.Offer(chosen < 0 ? RandomHolder::Rank::Better : RandomHolder::Rank::Equal))
            chosen = i;
    }
    if (chosen < 0)
        return false;
    UnitState& unit = *records[positions[chosen] - 1];
    AddLoss(unit.item, hex.x, hex.y, 1, true, false);
    ++lost;
    // A unit reduced to nothing leaves the hex at once, and the selection is adjusted so that its
    // positions still fit the remaining records.
    if (--unit.strength <= 0) {
        list += unit.DisplayName();
        list += "\n";
        EliminateUnit(hex.x, hex.y, &unit);
        DropFromSelection(positions, count, chosen);
    }
    return true;
}

// Under PartialRetreats, a stack without a retreat hex gives up one man at a time and tries again,
// since a smaller stack may fit where the larger one broke the stacking limit. The loop ends when
// a hex is found, the selection is empty or no unit is left in it.
HexPos Retreat::RetreatHexWithLosses(HexPos hex, int positions[], int& count, XCString& list, int& lost, bool melee)
{
    HexPos target = RetreatHex(hex.x, hex.y, positions, count, !melee, false);
    if (!(_rules & OptionalRule::PartialRetreats) || (melee && (_rules & OptionalRule::NoMeleeEliminations)))
        return target;
    while (target == HexPos(-1, -1) && count > 0) {
        if (!LoseRandomMan(hex, positions, count, list, lost))
            break;
        target = RetreatHex(hex.x, hex.y, positions, count, !melee, false);
    }
    return target;
}

// Carries a defeated stack back up to the given number of steps. It works on a copy of the
// selection, so the caller's positions are not updated, but hex follows the stack to where it
// ends.
const XCString& Retreat::RetreatOrEliminate(XCString& report, HexPos& hex, int positions[], int count, int steps,
                                            bool melee)
{
    report = "";
    std::vector<int> selection(positions, positions + count);
    int n = count;
    const XCString unable = UnableToLeave(hex, selection.data(), n);
    if (unable.Length() != 0) {
        report = "Units that could not leave hex and were eliminated:\n";
        report += unable;
    }
    if (n == 0)
        return report;
    TrimSelectionToLimits(hex.x, hex.y, selection.data(), n);
    // The side is read once, while the stack is still in its first hex, and serves for all the
    // steps.
    const int side = SideOfHex(hex.x, hex.y);
    XCString eliminated;
    int lost = 0;
    for (int step = 0; step < steps && n > 0; ++step) {
        const HexPos target = RetreatHexWithLosses(hex, selection.data(), n, eliminated, lost, melee);
        if (target == HexPos(-1, -1)) {
            // A stack that cannot go on may remain where it is if it is outside enemy zones of
            // control, or after a melee under NoMeleeEliminations. Otherwise it is eliminated.
            const bool stays =
                (melee && (_rules & OptionalRule::NoMeleeEliminations)) || !InEnemyZoc(hex.x, hex.y, side);
            if (!stays) {
                std::vector<int> whole;
                int all = 0;
                whole.resize(HexRecords(hex.x, hex.y).size() + 1);
                for (int i = 0; i < n; ++i)
                    whole[all++] = selection[i];
                eliminated = EliminateTrapped(hex, whole.data(), all);
            }
            break;
        }
        // The overrun enemy must be gone before the move, or records of both sides would share the
        // hex.
        if (SideOfHex(target.x, target.y) == OtherSide(side))
            EliminateStack(target.x, target.y, NationOfHex(hex.x, hex.y));
        RetreatStepDisorders(hex.x, hex.y, target.x, target.y, selection.data(), n);
        // The next step reads the selection against the new hex, so this loop depends on MoveUnits
        // leaving positions and count that are valid there.
        n = Changes::MoveUnits(hex.x, hex.y, target.x, target.y, selection.data(), n);
        hex = target;
    }
    if (eliminated.Length() != 0) {
        report += "Units that could not retreat out of ZOC and were eliminated:\n";
        report += eliminated;
    }
    if (lost != 0) {
        report += XCString(std::to_string(lost).c_str());
        report += " lost due to overstacking or ZOC\n\n";
    }
    return report;
}
