// The checks of the commands that keep units in their hex: facing, about face, formation,
// square, extended line, skirmishers and squadrons, charge, breastworks and bridge repair.
#include "Move.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>

// Decides whether each stay-in-hex command may go ahead, leaving the reason in _refusal when it
// may not. A command check first tests what concerns the whole order, such as phase, side,
// selection and terrain, then walks SelectedRecords and stops at the first unit that fails, so
// true means the entire selection passed. Per-unit helpers return false with their reason already
// recorded, which callers pass on unchanged. Because the first failure wins, the order of the
// tests decides which message is reported. FiredOrMeleed is the shared last hurdle of many of
// these checks.
bool Move::FiredOrMeleed(const UnitState& record)
{
    if (Record::HasFlags(record, UnitFlag::Fired))
        return Refuse("Unit that has fired cannot move");
    if (Record::HasFlags(record, UnitFlag::Meleed))
        return Refuse("Unit that has meleed cannot move");
    return true;
}

// ---- Facing ----

bool Move::TurnPreconditions(int x, int y, const int positions[], int count, const char* nothingSelected)
{
    // The selection, phase and side tests share one helper; only the wording differs, so each
    // turning command passes in its own text for an empty selection.
    if (!InPhaseOnOwnHex(x, y, count, nothingSelected, "Units can change facing only in their Movement Phase",
                         "Cannot change facing of units from other side"))
        return false;
    // A partial selection is refused here, before any unit is examined, so that part of a line
    // cannot end up facing another way than the rest of its hex.
    if (!SameHexSelectionComplete(x, y, positions, count))
        return Refuse("All in-line units in hex must be turned at same time");
    return true;
}

// Holds the unit states that rule out a turn whatever its cost. CanTurn and CanTurnTwice run it
// before they exempt anyone, so leaders and skirmishers are subject to it as well.
bool Move::TurnBlockers(const UnitState& record)
{
    if (Record::IsUncrewed(record))
        return Refuse("Uncrewed unit cannot change facing");
    if (Record::HasFlags(record, UnitFlag::MakingBreastworks))
        return Refuse("Units making breastworks cannot change facing");
    if (Record::IsInSquare(record))
        return Refuse("Units in square cannot change facing");
    if (Record::IsCharging(record))
        return Refuse("Charging cavalry cannot change facing");
    return true;
}

// Checks a turn costed at one ChangeFacingCost. Leaders and skirmishers need only pass
// TurnBlockers; other units must also have the points and must not have fired or meleed.
bool Move::CanTurn(int x, int y, const int positions[], int count)
{
    if (!TurnPreconditions(x, y, positions, count, "No units have been selected to change facing"))
        return false;
    if (IsOpenWater(x, y))
        return Refuse("Cannot change facing in water hex");
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (!TurnBlockers(*record))
            return false;
        // This skip comes after TurnBlockers and before the cost and fire tests. Moving it up
        // would let a leader or skirmisher turn while a blocker applies to it.
        if (Record::IsLeader(*record) || Record::IsSkirmisher(*record))
            continue;
        // A unit that has not moved may always make one turn, even if the cost exceeds its
        // allowance. With an allowance of 12 and a cost of 4, a unit that has used 8 passes at
        // exactly 12, and one that has used 9 is refused at 13.
        if (record->movementUsed != 0 && record->movementUsed + ChangeFacingCost(*record) > Allowance(*record))
            return Refuse("Movement allowance exceeded");
        if (!FiredOrMeleed(*record))
            return false;
    }
    return true;
}

// Checks a turn that costs two facing changes. It is stricter than CanTurn in two ways: an unmoved
// unit gets no free pass on cost, and leaders and skirmishers are also held to the fired and
// meleed test.
bool Move::CanTurnTwice(int x, int y, const int positions[], int count)
{
    if (!TurnPreconditions(x, y, positions, count, "No units have been selected to change facing"))
        return false;
    if (IsOpenWater(x, y))
        return Refuse("Cannot change facing in water hex");
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (!TurnBlockers(*record))
            return false;
        // Both changes must fit in what is left. With an allowance of 12 and a cost of 7, an
        // unmoved unit passes CanTurn but fails here, since 14 is more than 12.
        if (!Record::IsLeader(*record) && !Record::IsSkirmisher(*record) &&
            record->movementUsed + 2 * ChangeFacingCost(*record) > Allowance(*record))
            return Refuse("Movement allowance exceeded");
        if (!FiredOrMeleed(*record))
            return false;
    }
    return true;
}

// Repeats the blockers of TurnBlockers inline, with the charging test moved behind cost and fire,
// so a charging unit that is also out of points is told about its points. Unlike the other two
// turning checks, it does not rule out water hexes.
bool Move::CanAboutFace(int x, int y, const int positions[], int count)
{
    if (!TurnPreconditions(x, y, positions, count, "No units have been selected to about face"))
        return false;
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (Record::IsUncrewed(*record))
            return Refuse("Uncrewed unit cannot change facing");
        if (Record::HasFlags(*record, UnitFlag::MakingBreastworks))
            return Refuse("Units making breastworks cannot change facing");
        if (Record::IsInSquare(*record))
            return Refuse("Units in square cannot change facing");
        // Only records that count as units or ships are charged for the about face, and again only
        // once they have moved. Others skip the cost but still face the fire test below.
        if ((Record::IsUnit(*record) || Record::IsOfKind(*record, KindShip)) && record->movementUsed != 0 &&
            record->movementUsed + AboutFaceCost(*record) > Allowance(*record))
            return Refuse("Movement allowance exceeded");
        if (!FiredOrMeleed(*record))
            return false;
        if (Record::IsCharging(*record))
            return Refuse("Charging cavalry cannot change facing");
    }
    return true;
}

// ---- Formation and square ----

bool Move::CanChangeFormation(int x, int y, const int positions[], int count)
{
    // An empty selection has to be caught before the loop, which would otherwise find nothing to
    // object to and return true.
    if (count == 0)
        return Refuse("No units have been selected to change formation");
    if (OtherSidesHex(x, y))
        return Refuse("Cannot change formation of units from other side");
    if (_phase != MovementPhase)
        return Refuse("Formation changes are only possible in Movement Phase");
    if (IsOpenWater(x, y))
        return Refuse("Cannot change formation in water hex");
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        const UnitState& r = *record;
        // Leaders are passed over instead of refused, so one stacked with the selected units does
        // not block their change. A selection made up only of leaders therefore passes.
        if (Record::IsLeader(r))
            continue;
        if (!Record::IsInGoodOrder(r))
            return Refuse("Cannot change formation of routed or disordered unit");
        if (Record::IsUncrewed(r))
            return Refuse("Uncrewed unit cannot change formation");
        if (r.item && r.item->IsEmplaced())
            return Refuse("Emplaced units cannot change formation");
        if (Record::IsWagon(r))
            return Refuse("Supply wagons cannot change formation");
        if (Record::IsOfKind(r, KindShip))
            return Refuse("Ships cannot change formation");
        // Cavalry is refused unless its item is a dragoon type, so dragoons go on to the remaining
        // tests like other troops.
        if (Record::IsCavalry(r) && !r.item->IsDragoon())
            return Refuse("Non-Dragoon Cavalry units cannot change formation");
        if (Record::IsCharging(r))
            return Refuse("Charging cavalry units cannot change formation");
        if (Record::IsSkirmisher(r))
            return Refuse("Skirmishers cannot change formation");
        if (Record::HasFlags(r, UnitFlag::MakingBreastworks))
            return Refuse("Units making breastworks cannot change formation");
        // Only a gun still in travel state is stopped, because for it the change means
        // unlimbering. A gun already unlimbered can still limber up inside a village or forest.
        if (Record::IsGun(r) && Record::IsInTravel(r) && IsInsideVillageOrForest(x, y))
            return Refuse("Artillery cannot unlimber within forests and villages");
        if (!HasPointsForFormationChange(r))
            return Refuse("Movement allowance exceeded");
        if (!FiredOrMeleed(r))
            return false;
    }
    return true;
}

// Serves both forming and leaving square, so apart from the minimum strength every test also
// applies to a unit that wants to leave its square.
bool Move::CanChangeSquare(int x, int y, const int positions[], int count)
{
    if (!InPhaseOnOwnHex(x, y, count, "No units have been selected to change square",
                         "Cannot change square unless in Movement Phase",
                         "Cannot change square of units from other side"))
        return false;
    // The map test comes first so that terrain is looked up only for a hex on the map.
    if (IsOnMap(x, y) && IsDisorderTerrain(x, y, true))
        return Refuse("Units cannot form square in obstructed terrain");
    if (IsOpenWater(x, y))
        return Refuse("Cannot change square in water hex");
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        const UnitState& r = *record;
        if (Record::IsLeader(r))
            continue;
        // The minimum counts only when forming. A unit of 100 men may form square, and one that
        // falls to 80 while in square can still pass this test to leave it.
        if (!Record::IsInSquare(r) && r.strength < 100)
            return Refuse("Units smaller than 100 men cannot form square");
        if (Record::HasFlags(r, UnitFlag::MakingBreastworks))
            return Refuse("Units making breastworks cannot change square");
        if (r.item && r.item->IsPioneer())
            return Refuse("Pioneer units cannot change square");
        if (Record::HasFlags(r, UnitFlag::Fired))
            return Refuse("Units that have fired cannot change square");
        // Infantry is established before the militia test below reads the item without checking it
        // for null.
        if (!Record::IsInfantry(r))
            return Refuse("Only infantry units can form square");
        if (r.item->IsMilitia())
            return Refuse("Militia units cannot form squares");
        if (Record::IsSkirmisher(r))
            return Refuse("Skirmishers cannot form square");
        if (!Record::IsInGoodOrder(r))
            return Refuse("Routed or disordered units cannot form square");
        // The limit is the infantry entry of the parameters, not Allowance, and an unmoved unit
        // gets no exemption. With a limit of 12 and a cost of 6, 6 points already used is the most
        // that passes.
        if (SquareChangeCost(r) + r.movementUsed > _parameters._allowance[AllowInfantry])
            return Refuse("Movement allowance exceeded");
        if (Record::HasFlags(r, UnitFlag::Meleed))
            return Refuse("Unit that has meleed cannot move");
    }
    return true;
}

// ---- Extended line ----

bool Move::CanChangeExtendedLine(int x, int y, const int positions[], int count)
{
    if (count == 0)
        return Refuse("No units have been selected to change extended line");
    // Leaders do not count towards the limit, so one unit may be selected together with the
    // leaders in its hex.
    if (SelectionNonLeaderCount(x, y, positions, count) >= 2)
        return Refuse("Only one unit can been selected to change extended line at the same time");
    if (_phase != MovementPhase)
        return Refuse("Cannot change extended line of units unless in Movement Phase");
    if (OtherSidesHex(x, y))
        return Refuse("Cannot change extended line of units from other side");
    if (IsOpenWater(x, y))
        return Refuse("Cannot change extended line in water hex");
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        if (!Record::IsLeader(*record) && !ExtendedLineUnitAllowed(*record, x, y))
            return false;
    return true;
}

// Judges one unit in either direction. Being extended already lifts the column and minimum size
// tests, which matter only when forming, but adds the search for the other part at the end.
bool Move::ExtendedLineUnitAllowed(UnitState& r, int x, int y)
{
    const bool gun = Record::IsGun(r);
    const bool extended = Record::IsExtended(r);
    if (!Record::IsInfantry(r) && !gun)
        return Refuse("Only infantry and artillery can form extended line");
    if (!FiredOrMeleed(r))
        return false;
    if (!Record::IsInGoodOrder(r))
        return Refuse("Cannot change extended line of routed or disordered unit");
    if (Record::HasFlags(r, UnitFlag::Fixed))
        return Refuse("Fixed units cannot go into extended line");
    if (Record::IsSkirmisher(r))
        return Refuse("Skirmishers cannot go into extended line");
    // Applies only to infantry that is about to extend. Guns may extend from travel state, and a
    // line already extended may be recombined from it.
    if (!gun && Record::IsInTravel(r) && !extended)
        return Refuse("Infantry in column cannot go into extended line");
    if (Record::IsOfKind(r, KindShip))
        return Refuse("Ships cannot change extended line");
    if (r.item->IsEmplaced())
        return Refuse("Emplaced units cannot go into extended line");
    if (Record::IsInSquare(r))
        return Refuse("Units in square cannot go into extended line");
    if (!extended && !CanExtendLine(r))
        return Refuse(gun ? "Unit does not have enough guns to go into extended formation"
                          : "Unit does not have enough men to go into extended line");
    if (Record::HasFlags(r, UnitFlag::MakingBreastworks))
        return Refuse("Units making breastworks cannot change extended line");
    // Same rule as for a single turn: the cost is weighed only against a unit that has already
    // moved.
    if (r.movementUsed != 0 && r.movementUsed + ExtendedLineChangeCost(r) > Allowance(r))
        return Refuse("Movement allowance exceeded");
    // Forming needs nothing more from this unit. Recombining also needs the second part, whose
    // position and condition are checked separately.
    return !extended || ExtendedPartnerAllowed(r, x, y);
}

// Recombining involves two records, so the partner must pass the fire, order, square and movement
// tests on its own account. Points left over in one part cannot make up for a shortage in the
// other.
bool Move::ExtendedPartnerAllowed(UnitState& r, int x, int y)
{
    HexPos partnerHex;
    // The search also reports through partnerHex where the partner was found, which the hexside
    // test below depends on.
    const UnitState* partner = FindExtendedPartnerNear(r, x, y, partnerHex);
    if (!partner)
        return Refuse("Other part of extended line is not in same or adjacent hex");
    if (!FiredOrMeleed(*partner))
        return false;
    if (!Record::IsInGoodOrder(*partner))
        return Refuse("Cannot change extended line of routed or disordered unit");
    if (Record::IsInSquare(*partner))
        return Refuse("Units in square cannot go into extended line");
    if (partner->movementUsed != 0 && partner->movementUsed + ExtendedLineChangeCost(*partner) > Allowance(*partner))
        return Refuse("Movement allowance of other part exceeded");
    const Direction d = Direction::FromAdjacent(x, y, partnerHex.x, partnerHex.y);
    // A partner in the same hex gives no hexside to cross, so the obstruction test is made only
    // when the direction is a real hexside.
    if (d.IsHexside() && IsObstructedHexside(x, y, d, _season))
        return Refuse("Cannot combine extended line across obstructed hexside");
    return true;
}

// Tests only whether the chosen flank hex can take the new part. Phase, ownership and the state of
// the units are not looked at here; CanChangeExtendedLine covers those.
bool Move::CanExtendInto(int x, int y, const int positions[], int count, int flankX, int flankY)
{
    // Only a hex held by the other side is refused. An empty hex or one with friendly units goes
    // on to the stacking limits below.
    if (SideOfHex(flankX, flankY) == OtherSide(_side))
        return Refuse("Cannot form extended line into enemy units");
    if (IsOpenWater(flankX, flankY))
        return Refuse("Cannot extend line into a water hex");
    const Direction d = Direction::FromAdjacent(x, y, flankX, flankY);
    if (d.IsHexside() && IsOnMap(x, y) && IsObstructedHexside(x, y, d, _season))
        return Refuse("Cannot form extended line across obstructed hexside");
    // Both hexes must be in an enemy zone of control for a refusal, so extending into or out of
    // one is allowed. The weak zone rule lifts the ban altogether.
    if (InEnemyZoc(x, y, -1) && InEnemyZoc(flankX, flankY, -1) && !(_rules & OptionalRule::WeakZoneOfControl))
        return Refuse("Cannot extend unit from enemy ZOC to enemy ZOC");
    int strength = 0;
    int counters = 0;
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        if (!Record::IsLeader(*record) && !Record::IsExtended(*record)) {
            // Half of each unit's strength moves to the flank, rounded down per unit: 501 counts
            // as 250. Its counter points are added in full, since the new part is a counter of its
            // own.
            strength += StackStrength(*record) / 2;
            counters += CounterPoints(*record);
        }
    // Reaching the limit exactly is allowed. With a maximum of 1200 and 300 men arriving, a flank
    // hex holding 900 passes and one holding 901 does not.
    if (strength + HexStackStrength(flankX, flankY) > _parameters._maxStacking)
        return Refuse("Change exceeds maximum stacking limitation in flank hex");
    if (counters + HexCounterPoints(flankX, flankY) > _parameters._maxCounters)
        return Refuse("Change exceeds maximum counter limitation in flank hex");
    return true;
}

// Asks for the reason without disturbing the one already recorded. The check overwrites _refusal
// when it fails, so the old text is saved first and put back after the answer has been copied.
XCString Move::ExtendedLineRefusal(int x, int y, const int positions[], int count)
{
    const XCString kept = _refusal;
    const bool allowed = CanChangeExtendedLine(x, y, positions, count);
    // After a success _refusal may still hold an older message, so it is read only when the check
    // failed.
    XCString answer = allowed ? XCString("") : _refusal;
    _refusal = kept;
    return answer;
}

// ---- Skirmishers and squadrons ----

bool Move::CanChangeSkirmishers(int x, int y, const int positions[], int count, bool deployAll)
{
    if (_phase != MovementPhase)
        return Refuse("Cannot change skirmishers/squadron unless in Movement Phase");
    if (OtherSidesHex(x, y))
        return Refuse("Cannot change skirmishers/squadron of units from other side");
    if (count == 0)
        return Refuse("No units have been selected to change skirmishers/squadron");
    const auto records = SelectedRecords(x, y, positions, count);
    const int nonLeaders = SelectionNonLeaderCount(x, y, positions, count);
    int counters = 0;
    int recalled = 0;
    // One selection may mix recalls and deployments. Detachments go to CanRecall, infantry and
    // cavalry units to CanDeployFrom, and the two running totals carry over from one record to the
    // next.
    for (UnitState* record : records) {
        if (Record::IsDetachment(*record)) {
            if (!CanRecall(*record, x, y, deployAll, counters, recalled))
                return false;
        } else if (Record::IsUnit(*record) && (Record::IsInfantry(*record) || Record::IsCavalry(*record))) {
            if (!CanDeployFrom(*record, nonLeaders, deployAll))
                return false;
            // Each deploying unit adds a counter to the hex, while CanRecall takes one away for
            // each detachment that rejoins its parent.
            ++counters;
        } else if (!Record::IsLeader(*record) || records.size() == 1) {
            // A leader among other records is ignored, but a leader selected alone is refused
            // because there is nothing to deploy or recall.
            return Refuse("Invalid unit selected for changing skirmishers/squadron");
        }
    }
    // Only a net gain is tested, so recalls can make room for deployments, and a hex already over
    // the limit can still recall. Two deployments and one recall need space for one counter.
    if (counters > 0 && counters + HexCounterPoints(x, y) > _parameters._maxCounters)
        return Refuse("Maximum counter limits exceeded in hex");
    return true;
}

// Checks one detachment for rejoining its parent and updates the caller's totals only after every
// test has passed.
bool Move::CanRecall(UnitState& record, int x, int y, bool deployAll, int& counters, int& recalled)
{
    // The value passed to the parent search depends on the rank type of the item. A record without
    // an item uses the three-rank value.
    const int limit = record.item && record.item->IsTwoRankLine()
                          ? _parameters._extendedLineValue[ExtendedTwoRankLine]
                          : _parameters._extendedLineValue[ExtendedThreeRankLine];
    if (deployAll)
        return Refuse("Unit is already deployed");
    const UnitState* parent = FindParentRecord(record, x, y, limit);
    if (!parent)
        return Refuse("Parent unit of skirmishers/squadron is not in hex");
    if (!Record::IsInGoodOrder(record))
        return Refuse("Disordered or routed units cannot change skirmishers/squadron");
    if (Record::HasFlags(record, UnitFlag::Fired))
        return Refuse("Skirmishers which have fired cannot join parent in same turn");
    // Strength recalled earlier in the selection is added in, so several detachments cannot pass
    // one by one and exceed the limit together. With a maximum of 1000 and a parent of 900, a
    // first detachment of 100 passes; a second of 100 would make 1100 and is refused.
    if (StackStrength(record) + StackStrength(*parent) + recalled > _parameters._maxStacking)
        return Refuse("Change exceeds maximum stacking limitation");
    --counters;
    recalled += StackStrength(record);
    return true;
}

// Infantry goes through the full skirmisher rules. Whatever else arrives is treated as cavalry
// sending out a squadron, so the caller must have sorted out other kinds first.
bool Move::CanDeployFrom(const UnitState& record, int nonLeaders, bool deployAll)
{
    if (Record::IsInfantry(record)) {
        if (!CanUnitSkirmish(record))
            return false;
        // Deploying everything works on a single unit; leaders in the selection are not counted
        // against that.
        if (deployAll && nonLeaders > 1)
            return Refuse("Only one unit can been selected to deploy at the same time");
        if (deployAll && !MayDeployMultiple(record))
            return Refuse("Only light/guard and pioneer units can send out multiple skirmisher units");
        return true;
    }
    if (!Record::IsInGoodOrder(record))
        return Refuse("Disordered or routed units cannot change skirmishers/squadron");
    if (Record::HasFlags(record, UnitFlag::Fixed))
        return Refuse("Fixed units cannot change skirmishers/squadron");
    if (deployAll && nonLeaders > 1)
        return Refuse("Only one unit can been selected to deploy at the same time");
    return true;
}

// The item is tested for null first because many of the later rules read it. Units that may deploy
// several times escape both the one-detachment limit and the strength test.
bool Move::CanUnitSkirmish(const UnitState& record)
{
    if (!record.item)
        return Refuse("Invalid unit selected for changing skirmishers/squadron");
    if (record.item->IsRestricted())
        return Refuse("Restricted units cannot form skirmishers");
    if (Record::HasFlags(record, UnitFlag::MakingBreastworks))
        return Refuse("Units making breastworks cannot send out skirmishers");
    if (Record::HasFlags(record, UnitFlag::Fixed))
        return Refuse("Fixed units cannot change skirmishers/squadron");
    const bool multiple = MayDeployMultiple(record);
    // The flag marks a unit that already has a detachment, which stops a second one unless the
    // unit may send out several.
    if (Record::HasFlags(record, UnitFlag::DetachmentParent) && !multiple)
        return Refuse("Only light/guard and pioneer units can send out multiple skirmisher units");
    if (!Record::IsInGoodOrder(record))
        return Refuse("Disordered or routed units cannot change skirmishers/squadron");
    if (record.item->IsMilitia())
        return Refuse("Militia units cannot form skirmishers");
    if (!multiple) {
        // A battle without a skirmisher fraction sends nothing out rather than dividing by zero.
        const int fraction = _parameters._skirmisherFraction;
        const int d = fraction > 0 ? record.item->Strength() / fraction : 0;
        // The detachment is sized from the item's strength, but what remains is taken from the
        // record's present strength. With an item of 600 and a fraction of 10 the detachment is
        // 60, so a unit now at 85 keeps 25 and passes this part, while one at 84 fails. A smaller
        // detachment is still reckoned as 25.
        if (d < _parameters._strengthPoint || record.strength - std::max(d, 25) < 25)
            return Refuse("Unit strength is too low to deploy skirmishers");
    }
    return FiredOrMeleed(record);
}

// ---- Charge and work ----

bool Move::CanCharge(int x, int y, const int positions[], int count)
{
    if (!InPhaseOnOwnHex(x, y, count, "No units have been selected to charge", "Cannot charge unless in Movement Phase",
                         "Cannot charge with units from other side"))
        return false;
    if (IsOnMap(x, y) && IsDisorderTerrain(x, y, true))
        return Refuse("Units cannot charge in obstructed terrain");
    if (IsOpenWater(x, y))
        return Refuse("Cannot charge in water hex");
    // Weather applies to the whole order, so it is settled before any single unit is examined.
    if (_parameters.WeatherHasFlag(ParameterData::NoChargesFlag, _weather))
        return Refuse("Cannot perform cavalry charges in this weather");
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (Record::IsLeader(*record))
            continue;
        if (!Record::IsCavalry(*record))
            return Refuse("Only cavalry units can charge");
        // For cavalry, travel state means mounted, so dismounted troopers are refused here.
        if (!Record::IsInTravel(*record))
            return Refuse("Cavalry units must be mounted to charge");
        if (!Record::IsInGoodOrder(*record))
            return Refuse("Routed or disordered units cannot charge");
        // A charge must be declared before any point is spent; even a turn that cost movement
        // rules it out for the turn.
        if (record->movementUsed != 0)
            return Refuse("Units can only charge before moving that turn");
    }
    return true;
}

// Works as a toggle. Units already at work skip the tests, so they can always be told to stop, and
// only those about to start are checked. Leaders are not passed over here.
bool Move::CanMakeBreastworks(int x, int y, const int positions[], int count)
{
    if (!InPhaseOnOwnHex(x, y, count, "No units have been selected to make breastworks",
                         "Can only start or stop making breastworks in Movement Phase",
                         "Cannot make breastworks with units from other side"))
        return false;
    if (IsOpenWater(x, y))
        return Refuse("Cannot create breastworks in water hex");
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        if (!Record::HasFlags(*record, UnitFlag::MakingBreastworks) && !BreastworksAllowed(*record, x, y))
            return false;
    return true;
}

bool Move::BreastworksAllowed(const UnitState& r, int x, int y)
{
    if (!Record::IsInfantry(r) || Record::IsInTravel(r) || Record::IsInSquare(r))
        return Refuse("Only infantry in-line can make breastworks");
    if (!Record::IsInGoodOrder(r))
        return Refuse("Disordered and routed units cannot make breastworks");
    if (r.movementUsed != 0)
        return Refuse("Units that have moved cannot make breastworks");
    // Breastworks belong to single sides of a hex, so existing works on another side do not
    // prevent new ones in front of the unit.
    if (Breastworks(x, y).Contains(r.facing))
        return Refuse("Breastworks already exist on facing side");
    return FiredOrMeleed(r);
}

// Another toggle: units already repairing pass without further tests, so the work can be stopped
// even when the conditions for starting it no longer hold.
bool Move::CanRepairBridge(int x, int y, const int positions[], int count)
{
    if (!InPhaseOnOwnHex(x, y, count, "No units have been selected to repair",
                         "Can only toggle repairing in Movement Phase",
                         "Cannot toggle repairing with units from other side"))
        return false;
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        if (!Record::HasFlags(*record, UnitFlag::RepairingBridge) && !RepairAllowed(*record, x, y))
            return false;
    return true;
}

// Finds the bridge first, then checks who holds it and whether the unit is fit to start. The
// position (-1, -1) stands for no bridge found.
bool Move::RepairAllowed(const UnitState& r, int x, int y)
{
    if (!r.item || !r.item->IsPioneer())
        return Refuse("Only pioneer units can repair bridges");
    HexPos bridge = RepairableBridgeAhead(r, x, y);
    // Skirmishers get a second search over the adjacent hexes, so they need not face the bridge.
    // Formed pioneers must have it ahead of them.
    if (bridge == HexPos(-1, -1) && Record::IsSkirmisher(r))
        bridge = RepairableBridgeAdjacent(x, y);
    if (bridge == HexPos(-1, -1))
        return Refuse("Repairing can only occur when facing hex containing damaged bridge");
    // This must follow the test for a missing bridge, so that the side is asked only for a real
    // bridge hex.
    if (SideOfHex(bridge.x, bridge.y) == OtherSide(_side))
        return Refuse("Cannot repair bridge occupied by other side");
    if (!Record::IsInGoodOrder(r))
        return Refuse("Disordered and routed units cannot repair bridges");
    if (r.movementUsed != 0)
        return Refuse("Units that have moved cannot repair bridges in same turn");
    return FiredOrMeleed(r);
}
