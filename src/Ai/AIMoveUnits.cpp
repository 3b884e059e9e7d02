// The computer opponent's actions of single units: the cascade that gives each unit of an
// order one chance to act (leaders keep near their troops, units leave at exits or take
// objectives, cavalry pulls back, guns follow their commanders, infantry guards guns,
// columns deploy, units face threats, wagons resupply, breastworks stop) and the withdrawal
// of routed units.
#include "AIMove.h"

#include "CompoundItem.h"
#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RandomHolder.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <vector>

namespace {

bool HasMoved(const UnitState& unit) { return unit.movementUsed != 0; }

} // namespace

// ---- Shared pieces ----

bool AIMove::SideKeepsColumns() const
{
    return (AIFlags() & (_side == 0 ? AIFlagBits::KeepColumnsSide0 : AIFlagBits::KeepColumnsSide1)) != 0;
}

// Under fog of war the line is empty, so reports can append it without a test of their own.
XCString AIMove::UnitLine(const UnitState& unit) const
{
    if (HasFogOfWar(_side))
        return XCString("");
    return "    " + unit.DisplayName() + "\n";
}

// Moves one unit from the cursor hex to a neighbour and writes the whole report of it. False means
// that nothing was moved and the report is as before.
bool AIMove::StepUnitInto(const UnitState& unit, HexPos to, XCList<HexPos>& pathHexes)
{
    const HexPos from = CursorHex();
    // Positions count from 1 in the hex's stack, so 0 means the record is no longer found there
    // and no move is tried.
    int positions[1] = {PositionOfPiece(from.x, from.y, unit)};
    int count = positions[0] > 0 ? 1 : 0;
    if (count == 0)
        return false;
    // The start of the move has to be reported while the unit still stands in its old hex, before
    // it is known whether the step succeeds. The saved text undoes that on failure.
    const XCString before = _moveReport;
    ReportMoveStart(from.x, from.y, positions, count);
    if (!Step(from.x, from.y, to.x, to.y, positions, count)) {
        _moveReport = before;
        return false;
    }
    pathHexes.Append(from);
    pathHexes.Append(to);
    // Fire at the entered hex can reduce the count to 0. The step still counts as an action, and
    // the zero is passed on to the closing report.
    SurvivesFireAt(to.x, to.y, positions, count);
    RecordMovedUnits(to);
    ReportMoveEnd(to.x, to.y, count == 0);
    return true;
}

// Finds the cheapest unit-holding hex in a box around (x, y), leaving out the centre. The box is
// wider than a circle of hexes, so callers that need a true distance test it in passes. When
// nothing passes, hex keeps its old value, which lets callers chain several searches on the same
// variable.
bool AIMove::NearestHex(int x, int y, int radius, const std::function<bool(int, int)>& passes,
                        const std::function<int(int, int)>& cost, HexPos& hex) const
{
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ClampRange(x, y, radius, x0, x1, y0, y1);
    RandomHolder ties(TieSeed());
    bool found = false;
    int best = 0;
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            // The cost is asked for last, after the other tests, because it may be a path search.
            if ((hx == x && hy == y) || !HoldsUnits(hx, hy) || !passes(hx, hy))
                continue;
            const int c = cost(hx, hy);
            // Costs of 5, 3, 3 and 4 in scan order rank as Better, Better, Equal and Worse. The
            // Equal one leaves the choice between the two threes to the tie holder, so the scan
            // direction does not decide it.
            const RandomHolder::Rank rank = !found || c < best ? RandomHolder::Rank::Better
                                            : c == best        ? RandomHolder::Rank::Equal
                                                               : RandomHolder::Rank::Worse;
            if (ties.Offer(rank)) {
                hex = HexPos(hx, hy);
                best = c;
                found = true;
            }
        }
    return found;
}

// ---- The cascade ----

bool AIMove::ActWithUnit(UnitState& unit, AIOrder& order, XCList<HexPos>& pathHexes)
{
    // The order of the calls is the priority: the first action that succeeds ends the chain. At
    // night leaders, exits, objectives, facing and breastworks remain, and wagons act at night
    // just for orders with a nonzero sequence.
    const bool day = !IsNight();
    return LeaderAction(unit, pathHexes) || LeaveAtExit(unit, pathHexes) || TakeObjective(unit, pathHexes) ||
           (day && CavalryPullBack(unit, pathHexes)) || (day && ArtilleryAction(unit, pathHexes)) ||
           (day && GuardGuns(unit, pathHexes)) || (day && DeployWhenEngaged(unit, pathHexes)) ||
           (day && SkirmisherAction(unit, pathHexes)) || FaceThreat(unit, pathHexes) ||
           ((order.sequence != 0 || day) && WagonAction(unit, pathHexes)) || StopConstruction(unit, pathHexes);
}

// Withdraws the unmoved routed units of this unit's formation together when an enemy is nearer
// than CloseDistance. Units of other formations in the hex stay.
bool AIMove::WithdrawRouted(UnitState& unit, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    if (!Record::IsRouted(unit) || AIEnemyDistance(here.x, here.y) >= Tuning()[AITuning::CloseDistance])
        return false;
    const auto records = HexRecords(here.x, here.y);
    const auto routedUnmoved = [](const UnitState& r) { return Record::IsRouted(r) && !HasMoved(r); };
    // Leaders join the withdrawal when no steady body of troops would remain for them. Guns,
    // skirmishers and records that are not units do not count as such a body, but a routed unit
    // that has already moved does.
    const bool onlyRoutedAndSupport = std::all_of(records.begin(), records.end(), [&](auto* r) {
        return !Record::IsUnit(*r) || routedUnmoved(*r) || Record::IsSkirmisher(*r) || Record::IsGun(*r);
    });
    std::vector<int> positions;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const UnitState& r = *records[i];
        // The loop index counts from 0 and stack positions from 1, hence the added one.
        if ((routedUnmoved(r) && r.Formation() == unit.Formation()) || (onlyRoutedAndSupport && Record::IsLeader(r)))
            positions.push_back(static_cast<int>(i) + 1);
    }
    if (positions.empty())
        return false;
    return Withdraw(here.x, here.y, positions.data(), static_cast<int>(positions.size()),
                    Tuning()[AITuning::CloseDistance], false, pathHexes);
}

// ---- Leaders ----

bool AIMove::LeaderAction(UnitState& record, XCList<HexPos>& pathHexes)
{
    // Tries the goals in turn: the centre of the leader's troops, the nearest hex of his
    // formation, then that of the parent formation, and last a retreat from a near enemy. The copy
    // keeps his data steady while moves rearrange the hex.
    const UnitState leader = record;
    const HexPos here = CursorHex();
    if (!Record::IsLeader(leader) || Record::HasFlags(leader, UnitFlag::Fixed))
        return false;
    // Either reason is enough to move: the leader is badly placed for his troops, or his own
    // formation is missing from the close surroundings.
    if (!LeaderMustMove(leader, here.x, here.y) && !FormationAbsentNear(leader, here.x, here.y))
        return false;
    const int radius = LeaderRadius(leader);
    const Item* formation = leader.Formation();
    if (formation && formation->Kind() <= KindCorps && !Record::HasFlags(leader, UnitFlag::MarchMark)) {
        // The centre is a goal when it lies on the map, is not his present hex and has no enemy
        // nearer than the leader's radius. If one of these fails, the search for the nearest
        // troops below takes over.
        const HexPos centre = OrgCentreNear(here.x, here.y, radius, formation, -1);
        if (IsOnMap(centre.x, centre.y) && !(centre == here) && AIEnemyDistance(centre.x, centre.y) >= radius &&
            MoveLeader(leader, here.x, here.y, centre.x, centre.y, pathHexes))
            return true;
    }
    HexPos join;
    // The parent is searched when no hex of the own formation is found. A hex that is found but
    // cannot be reached does not lead to a second search.
    if ((NearestFormationHex(formation, here.x, here.y, join) ||
         (formation && NearestFormationHex(formation->Parent(), here.x, here.y, join))) &&
        MoveLeader(leader, here.x, here.y, join.x, join.y, pathHexes))
        return true;
    // With no troops to join, he stays where he is unless an enemy is nearer than his radius.
    if (AIEnemyDistance(here.x, here.y) >= radius)
        return false;
    int positions[1] = {PositionOfPiece(here.x, here.y, leader)};
    return positions[0] > 0 && Withdraw(here.x, here.y, positions, 1, radius, true, pathHexes);
}

// Troops of his formation or its parent in the hex keep the leader in place, even with the enemy
// near. Otherwise he has to move when the centre of his troops is missing or too far away, or when
// an enemy is nearer than his radius.
bool AIMove::LeaderMustMove(const UnitState& leader, int x, int y) const
{
    const Item* formation = leader.Formation();
    if (FormationOrParentInHex(formation, x, y))
        return false;
    const int reach = CommandRadius(leader, true);
    const HexPos centre = OrgCentreNear(x, y, reach, formation, -1);
    // A leader without troops of his within his reach must go and find them.
    if (!IsOnMap(centre.x, centre.y) || HexDistance(x, y, centre.x, centre.y) > reach / 2)
        return true;
    return AIEnemyDistance(x, y) < LeaderRadius(leader);
}

// True when neither the leader's hex nor its surroundings within CloseDistance hold his formation.
// The parent counts in his own hex but not in the surroundings. A leader without a formation gets
// true, since a null formation is found nowhere.
bool AIMove::FormationAbsentNear(const UnitState& leader, int x, int y) const
{
    const Item* formation = leader.Formation();
    if (FormationOrParentInHex(formation, x, y))
        return false;
    const int close = Tuning()[AITuning::CloseDistance];
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ClampRange(x, y, close, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (!(hx == x && hy == y) && HexDistance(x, y, hx, hy) <= close && FormationInHex(formation, hx, hy))
                return false;
    return true;
}

bool AIMove::FormationOrParentInHex(const Item* formation, int x, int y) const
{
    return FormationInHex(formation, x, y) || (formation && FormationInHex(formation->Parent(), x, y));
}

// Tells whether the hex holds troops that stand for the formation. Infantry and cavalry settle it
// at once, while guns and skirmishers count just when the formation has nothing else on the map. A
// null formation or a hex of the other side gives false.
bool AIMove::FormationInHex(const Item* formation, int x, int y) const
{
    if (!formation || SideOfHex(x, y) != SideOfSlot(formation->NationSlot()))
        return false;
    const bool lowLevel = formation->Kind() == KindDivision || formation->Kind() == KindBrigade;
    // The answer needs a scan of the whole map, so it is fetched when the first gun or skirmisher
    // turns up and then kept for the rest of the stack.
    int gunsAndSkirmishers = -1; // -1 not yet asked
    for (const UnitState* r : HexRecords(x, y)) {
        if (!Record::IsUnit(*r))
            continue;
        // A charging unit counts for its own division or brigade, but not for a higher formation
        // that merely contains it.
        const bool counts = (lowLevel && r->Formation() == formation) ||
                            (!Record::IsCharging(*r) && formation->Contains(r->Formation()));
        if (!counts)
            continue;
        if (!Record::IsGun(*r) && !Record::IsSkirmisher(*r))
            return true;
        if (gunsAndSkirmishers < 0)
            gunsAndSkirmishers = OnlyGunsAndSkirmishers(formation) ? 1 : 0;
        if (gunsAndSkirmishers == 1)
            return true;
    }
    return false;
}

// Hexes whose units are not shown are passed over, so the answer rests on the shown ones. A
// formation with no units in those hexes gives true as well.
bool AIMove::OnlyGunsAndSkirmishers(const Item* formation) const
{
    const int side = SideOfSlot(formation->NationSlot());
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != side || !UnitsShown(x, y))
                continue;
            for (const UnitState* r : HexRecords(x, y))
                if (Record::IsUnit(*r) && formation->Contains(r->Formation()) && !Record::IsGun(*r) &&
                    !Record::IsSkirmisher(*r))
                    return false;
        }
    return true;
}

// Nearest by straight hex distance, not by route, and limited to MaxDistance. A null formation
// finds nothing, so a formation's parent can be passed in untested.
bool AIMove::NearestFormationHex(const Item* formation, int x, int y, HexPos& hex) const
{
    if (!formation)
        return false;
    const int horizon = Tuning()[AITuning::MaxDistance];
    return NearestHex(
        x, y, horizon,
        [&](int hx, int hy) { return HexDistance(x, y, hx, hy) <= horizon && FormationInHex(formation, hx, hy); },
        [&](int hx, int hy) { return HexDistance(x, y, hx, hy); }, hex);
}

// ---- Exits and objectives ----

bool AIMove::LeaveAtExit(UnitState& unit, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    if (!IsOnMap(here.x, here.y) || !unit.item)
        return false;
    const ObjectiveHex objective = Objective(here.x, here.y);
    // An exit is a hex with a negative objective value, and it serves just the nation slot named
    // as its holder.
    if (objective.value >= 0 || objective.holder != unit.item->NationSlot())
        return false;
    const int positions[1] = {PositionOfPiece(here.x, here.y, unit)};
    // The unit's line is built before the removal, while its record is still in the hex.
    const XCString line = UnitLine(unit);
    if (positions[0] == 0 || !RemoveFromMap(here.x, here.y, positions, 1))
        return false;
    pathHexes.Append(here);
    _moveReport = IsHexShown(here.x, here.y) ? "Removing units from map" + AtHexText(here.x, here.y) + "\n" + line
                                             : XCString("Movement at unknown location");
    return true;
}

bool AIMove::TakeObjective(UnitState& record, XCList<HexPos>& pathHexes)
{
    const UnitState unit = record;
    const HexPos here = CursorHex();
    if (!Record::IsUnit(unit) || Record::HasFlags(unit, UnitFlag::Routed | UnitFlag::Fixed) ||
        ((_rules & OptionalRule::NoDetachedMelee) && Record::HasFlags(unit, UnitFlag::Detached)))
        return false;
    // The neighbours are tried in turn from Up, and the first enemy-held one that the unit can
    // enter is taken. Their values are not compared.
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (!Neighbour(d, here.x, here.y, n))
            continue;
        const int holder = Objective(n.x, n.y).holder;
        // A negative holder has no side, so it must be ruled out before the slot is turned into a
        // side.
        if (holder >= 0 && SideOfSlot(holder) == OtherSide(_side) && StepUnitInto(unit, n, pathHexes))
            return true;
    }
    return false;
}

// ---- Cavalry and guns ----

bool AIMove::CavalryPullBack(UnitState& record, XCList<HexPos>& pathHexes)
{
    const UnitState unit = record;
    const HexPos here = CursorHex();
    // Cavalry on a hex with an objective value holds its ground, and a unit that has moved does
    // not pull back again this turn.
    if (Objective(here.x, here.y).value != 0 || !Record::IsMountedCavalry(unit) ||
        Record::HasFlags(unit, UnitFlag::Fixed) || HasMoved(unit))
        return false;
    const int radius = Tuning()[AITuning::CavalryRadius];
    // Disorder widens the alarm distance by 2. With a radius of 4, cavalry in good order reacts to
    // an enemy at 3, and disordered cavalry already at 5.
    if (AIEnemyDistance(here.x, here.y) >= radius + (Record::IsDisordered(unit) ? 2 : 0))
        return false;
    const Item* formation = unit.Formation();
    std::vector<int> positions;
    int position = 0;
    for (const UnitState* r : HexRecords(here.x, here.y)) {
        ++position;
        const Item* own = r->Formation();
        // The unit takes along unmoved mounted cavalry and leaders of its own formation or of one
        // above it, so that the stack retreats together with its commanders.
        if (!HasMoved(*r) && (Record::IsMountedCavalry(*r) || Record::IsLeader(*r)) && own &&
            (own == formation || own->Contains(formation)))
            positions.push_back(position);
    }
    const int count = static_cast<int>(positions.size());
    // If nothing in the selection is in good order, the retreat aims 2 hexes farther, matching the
    // wider alarm distance above.
    const int distance = radius + (SelectionNoneInGoodOrder(here.x, here.y, positions.data(), count) ? 2 : 0);
    return count > 0 && Withdraw(here.x, here.y, positions.data(), count, distance, true, pathHexes);
}

// Sends an idle gun toward its commander, limbering it first if need be. Limbering alone is
// already a complete action, so from there on the method returns true even if no march follows.
bool AIMove::ArtilleryAction(UnitState& record, XCList<HexPos>& pathHexes)
{
    // The commands below may re-make the hex's records: the gun is known by a copy.
    const UnitState unit = record;
    const HexPos here = CursorHex();
    if (!Record::IsGun(unit) || HasMoved(unit) || Record::HasFlags(unit, UnitFlag::Fixed))
        return false;
    const int enemy = AIEnemyDistance(here.x, here.y);
    const int reach = FireReach(unit);
    const bool seen = SpottedLevel(here.x, here.y) == 1;
    // A deployed gun at spotted level 1 with an enemy inside its reach is useful where it is and
    // stays.
    if (!Record::IsInTravel(unit) && seen && reach >= enemy)
        return false;
    const AIOrder* order = OrderLists().FindOrder(unit.Formation());
    // A gun whose formation has an order other than an attack stays put; one without an order may
    // still go. An enemy within RatingRadius or a position to be held also keeps it in place.
    if ((order && !AIOrderKind::IsAttack(order->kind)) || enemy <= Tuning()[AITuning::RatingRadius] ||
        HoldsPosition(unit, here.x, here.y))
        return false;
    int positions[1] = {PositionOfPiece(here.x, here.y, unit)};
    if (positions[0] == 0)
        return false;
    bool limbered = false;
    if (!Record::IsInTravel(unit)) {
        // The first case limbers an unseen gun when the enemy is beyond CloseDistance. The second
        // limbers a seen gun that is out of range: with a reach of 6 and the enemy at 9, it gives
        // up its position to get closer.
        const bool wantsToLimber = (!seen && enemy > Tuning()[AITuning::CloseDistance]) || (seen && reach < enemy);
        XCString text;
        if (!wantsToLimber || !ChangeFormation(here.x, here.y, positions, 1, text))
            return false;
        // The limber is an action of its own: its hex is redrawn and sent even when the gun
        // does not march on in this step.
        ReportFormationChange(here.x, here.y, positions, 1, text);
        pathHexes.Append(here);
        limbered = true;
    }
    HexPos target(-1, -1);
    // A division commander is preferred to a brigade commander even if the latter is nearer.
    // Without either, the gun heads for the centre of its formation.
    if (!NearestCommanderHex(here.x, here.y, unit, target, KindDivision) &&
        !NearestCommanderHex(here.x, here.y, unit, target, KindBrigade))
        target = OrgCentreNear(here.x, here.y, GunCentreRadius, unit.Formation(), 1);
    // The march ends once the target is within fire reach: with a reach of 6, a commander 6 hexes
    // away needs no further move.
    if (!IsOnMap(target.x, target.y) || reach >= HexDistance(here.x, here.y, target.x, target.y))
        return limbered;
    // A failed march may leave its own text and hexes behind. The limber's report is kept so that
    // it can be put back as the result of the step.
    const XCString limberReport = _moveReport;
    if (March(here.x, here.y, target, positions, 1, false, reach, pathHexes))
        return true;
    if (limbered) {
        _moveReport = limberReport;
        pathHexes.Clear();
        pathHexes.Append(here);
    }
    return limbered;
}

// Finds the commander with the shortest route rather than the nearest one on the map. The box
// spans the larger map dimension, so distant commanders are found too, but at a higher cost.
bool AIMove::NearestCommanderHex(int x, int y, const UnitState& unit, HexPos& hex, int level)
{
    const int side = SideOfHex(x, y);
    const int horizon = Tuning()[AITuning::MaxDistance];
    const int kind = Record::IsGun(unit) ? OrderArtillery : OrderWagons;
    const auto cost = [&](int hx, int hy) {
        const int distance = HexDistance(x, y, hx, hy);
        // Beyond the horizon, or where no route is found, twice the straight distance stands in
        // for the route. With a horizon of 10, a commander 12 hexes away costs 24 and loses to one
        // 8 hexes away by a route of 15 steps.
        if (distance > horizon)
            return 2 * distance;
        XCList<HexPos> route;
        int pathCost = 0;
        const int steps = ShortPath(x, y, hx, hy, route, pathCost, true, kind, PathPlain, CommanderPathBudgetMs);
        return steps < 0 ? 2 * distance : steps;
    };
    return NearestHex(
        x, y, std::max(Width(), Height()),
        [&](int hx, int hy) { return SideOfHex(hx, hy) == side && HasCommander(hx, hy, unit, level); }, cost, hex);
}

// Looks for a commanding leader whom the unit would follow. For a gun his presence is enough, but
// for a wagon he must also have armed troops to supply.
bool AIMove::HasCommander(int x, int y, const UnitState& unit, int level) const
{
    // An item without a parent is treated as having no formation; it then follows a commander of
    // the asked level whatever his formation.
    const Item* formation = unit.item && unit.item->Parent() ? unit.Formation() : nullptr;
    for (const UnitState* r : HexRecords(x, y)) {
        if (!r->IsCommandingLeader())
            continue;
        const Item* own = r->Formation();
        // A leader of the unit's own formation fits whatever his level. Another one must be of the
        // asked level and lie on the same branch, above or below the unit's formation.
        const bool follows =
            (formation && own == formation) ||
            (own && own->Kind() == level && (!formation || own->Contains(formation) || formation->Contains(own)));
        if (!follows)
            continue;
        if (!Record::IsWagon(unit))
            return true;
        // A wagon follows a commander who has troops with firearms within his reach.
        const int reach = CommandRadius(*r, false);
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        ClampRange(x, y, reach, x0, x1, y0, y1);
        for (int hx = x0; hx <= x1; ++hx)
            for (int hy = y0; hy <= y1; ++hy) {
                // The troops must be on the commander's side and inside his true radius, which the
                // box exceeds at its corners.
                if (HexDistance(x, y, hx, hy) > reach || SideOfHex(hx, hy) != SideOfHex(x, y))
                    continue;
                for (const UnitState* u : HexRecords(hx, hy))
                    if (Record::IsUnit(*u) && !Record::IsGun(*u) && own->Contains(u->Formation()) &&
                        MaxWeaponRange(u->item->Weapon()) > 0)
                        return true;
            }
    }
    return false;
}

// ---- Guarding guns ----

bool AIMove::GuardGuns(UnitState& record, XCList<HexPos>& pathHexes)
{
    // A change of the stack's order re-makes its records: the unit is known by a copy.
    const UnitState unit = record;
    // Works in three stages: reorder the stack if guns share the hex, then try two neighbours,
    // then search the surroundings for guns that stand unguarded near the enemy. Detachments and
    // units that are not infantry or mounted cavalry take no part.
    const HexPos here = CursorHex();
    if (Record::IsDetachment(unit) || Record::HasFlags(unit, UnitFlag::Disordered | UnitFlag::Fixed | UnitFlag::Routed))
        return false;
    const bool mounted = Record::IsMountedCavalry(unit);
    if (!mounted && !Record::IsInfantry(unit))
        return false;
    const int kind = mounted ? OrderCavalry : Record::IsInTravel(unit) ? OrderColumn : OrderLine;
    int positions[1] = {PositionOfPiece(here.x, here.y, unit)};
    if (positions[0] == 0)
        return false;
    // A unit on top of a stack with its side's guns goes to the bottom, which is an action of its
    // own. An empty answer from the command means success. When it is refused, the method goes on
    // to the later stages.
    if (HasGunsOfSide(here.x, here.y, _side, false) && positions[0] == 1) {
        XCString text;
        if (TryToBottomOfStack(text, here.x, here.y, positions, 1).Length() == 0) {
            // The unit has just changed its place in the stack, so its old position would now name
            // another record.
            positions[0] = PositionOfPiece(here.x, here.y, unit);
            ReportStackOrder(here.x, here.y, positions, 1, text, false);
            pathHexes.Append(here);
            return true;
        }
    }
    const auto records = HexRecords(here.x, here.y);
    const bool holdsGuns = std::any_of(records.begin(), records.end(), [](auto* r) { return Record::IsGun(*r); });
    // A unit that makes up more than half of the hex's strength stays with the guns here. If
    // cavalry and line together have 500, the half is 250: a unit of 300 stays, while one of 200
    // may go to other guns. Pioneers are exempt and may leave in either case.
    if (holdsGuns && !(unit.item && unit.item->IsPioneer()) &&
        (HexCavalryStrength(here.x, here.y, true) + HexLineStrength(here.x, here.y)) / 2 < unit.strength)
        return false;
    const int stacking = _parameters._maxStacking;
    const int strength = StackStrength(unit);
    const Direction facing = unit.facing;
    // The target must take the unit without exceeding the stacking limit; a stack that comes out
    // exactly at the limit still passes.
    const auto hasRoom = [&](int x, int y) { return stacking >= HexStackStrength(x, y) + strength; };
    if (kind == OrderLine)
        for (const Direction d : {facing.Rotate(2), facing.Rotate(-1)}) {
            // Infantry in line first tries these two neighbours with a single step, which needs no
            // path search.
            HexPos n;
            if (Neighbour(d, here.x, here.y, n) && IsUnguardedGuns(n.x, n.y) && hasRoom(n.x, n.y) &&
                StepUnitInto(unit, n, pathHexes))
                return true;
        }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ClampRange(here.x, here.y, GuardRadius, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            // These tests are cheap next to a path search, so they thin out the hexes before
            // ShortPath runs. Mounted units also pass over obstructed hexes.
            if ((hx == here.x && hy == here.y) || HexDistance(here.x, here.y, hx, hy) > GuardRadius ||
                !hasRoom(hx, hy) || !IsInArc(here.x, here.y, facing, hx, hy) ||
                (mounted && IsObstructedHex(hx, hy, true)) || !IsUnguardedGuns(hx, hy))
                continue;
            XCList<HexPos> shortRoute;
            int cost = 0;
            const int steps =
                ShortPath(here.x, here.y, hx, hy, shortRoute, cost, true, kind, PathUnobstructed, MoverPathBudgetMs);
            // Guns may be near in a straight line but far by the open route, for instance behind a
            // river. Such a detour longer than GuardRadius is not taken.
            if (steps < 0 || steps > GuardRadius)
                continue;
            const XCString before = _moveReport;
            ReportMoveStart(here.x, here.y, positions, 1);
            // FastPath gets a count of its own, so the walk starts from the full count of one
            // whatever the path search does with it.
            int count = 1;
            int moving = count;
            if (FastPath(here.x, here.y, hx, hy, positions, moving, pathHexes, false, MoverPathBudgetMs) > 0) {
                const HexPos reached = WalkRoute(pathHexes, positions, count, pathHexes, {});
                // Ending on the starting hex means the unit did not get away, so this is no action
                // and the next guns are tried.
                if (!(reached == here)) {
                    RecordMovedUnits(reached);
                    ReportMoveEnd(reached.x, reached.y, count == 0);
                    return true;
                }
            }
            // The attempt has written a start report and perhaps a route. Both are undone so that
            // the next candidate starts clean.
            _moveReport = before;
            pathHexes.Clear();
        }
    return false;
}

// Guns count as unguarded when they share their hex with neither infantry nor mounted cavalry and
// an enemy is within CloseDistance. Guns farther from the enemy draw no guards.
bool AIMove::IsUnguardedGuns(int x, int y) const
{
    return SideOfHex(x, y) == _side && HasGunsOfSide(x, y, _side, false) && !HasMountedCavalry(x, y) &&
           !HasInfantry(x, y) && AIEnemyDistance(x, y) <= Tuning()[AITuning::CloseDistance];
}

// ---- Formation and facing ----

bool AIMove::DeployWhenEngaged(UnitState& record, XCList<HexPos>& pathHexes)
{
    const UnitState unit = record;
    const HexPos here = CursorHex();
    // Columns deploy when an enemy is adjacent or a unit in the hex is engaged, unless the side is
    // set to keep its columns.
    if (SideKeepsColumns() || !(AIEnemyDistance(here.x, here.y) == 1 || HasEngagedUnit(here.x, here.y, nullptr)))
        return false;
    const unsigned unfit = UnitFlag::Routed | UnitFlag::Uncrewed | UnitFlag::Fixed | UnitFlag::Disordered;
    const auto deploys = [&](const UnitState& r) {
        return Record::IsInTravel(r) && !Record::HasFlags(r, unfit) && MayChangeFormation(r, here.x, here.y);
    };
    if (!deploys(unit))
        return false;
    // The unit does not deploy alone: everything in the stack with the same facing that passes the
    // same tests changes with it.
    std::vector<int> positions;
    int position = 0;
    for (const UnitState* r : HexRecords(here.x, here.y)) {
        ++position;
        const int alone[1] = {position};
        // Each position is tested by itself, so that one unit unable to change does not spoil the
        // selection for the others.
        if (r->facing == unit.facing && deploys(*r) && CanChangeFormation(here.x, here.y, alone, 1))
            positions.push_back(position);
    }
    int count = static_cast<int>(positions.size());
    XCString text;
    // The selection is then judged as a whole, and the change is dropped if it would leave a
    // column behind in the hex.
    if (count == 0 || LeavesColumnBehind(here.x, here.y, positions.data(), count) ||
        !ChangeFormation(here.x, here.y, positions.data(), count, text))
        return false;
    ReportFormationChange(here.x, here.y, positions.data(), count, text);
    const int facing = unit.facing.Value();
    // The new formation keeps the old facing, which may not suit the threat, so the turn belongs
    // to the same action.
    if (!IsFacingSafe(here.x, here.y, facing))
        TurnUnitsFacing(positions.data(), count, here.x, here.y, facing);
    pathHexes.Append(here);
    CheckFireInPlace(here.x, here.y, positions.data(), count);
    return true;
}

// Turns the unit, and with it those of its formation that share its facing, when the present
// facing is not safe. Squares, uncrewed or routed units, limbered guns and wagons are left alone.
bool AIMove::FaceThreat(UnitState& unit, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    if (Record::HasFlags(unit, UnitFlag::Square | UnitFlag::Uncrewed | UnitFlag::Routed) ||
        (Record::IsGun(unit) && Record::IsInTravel(unit)) || Record::IsWagon(unit))
        return false;
    const int facing = unit.facing.Value();
    if (IsFacingSafe(here.x, here.y, facing) || !ChangeFacing(unit.Formation(), here.x, here.y, facing))
        return false;
    pathHexes.Append(here);
    return true;
}

// Works on a formation's units in the hex as a group. It returns true if at least the works were
// stopped or the turn was made, and leaves the move report untouched otherwise.
bool AIMove::ChangeFacing(const Item* formation, int x, int y, int facing)
{
    // An answer that is no hexside means there is no facing to turn to.
    const int toward = ChooseFacing(x, y, facing);
    if (!Direction(toward).IsHexside())
        return false;
    XCString report = "Changing facing of units" + AtHexText(x, y) + "\n";
    std::vector<int> positions;
    int position = 0;
    for (const UnitState* r : HexRecords(x, y)) {
        ++position;
        // Units of the formation that already face another way are not turned, since the choice
        // was made for this one facing.
        if ((r->Formation() == formation || r->item == formation) && r->facing.Value() == facing && CanTurn(*r)) {
            positions.push_back(position);
            report += UnitLine(*r);
        }
    }
    const int count = static_cast<int>(positions.size());
    if (count == 0)
        return false;
    // The two calls stand apart so that the turn is tried whatever the first returns; joined by a
    // logical or, a successful stop would skip it.
    const bool stopped = StopBreastworks(x, y, positions.data(), count);
    const bool turned = TurnTo(x, y, positions.data(), count, facing, toward);
    if (!stopped && !turned)
        return false;
    report += "to " + Direction(toward).AltName();
    _moveReport = IsHexShown(x, y) ? report : XCString("Movement at unknown location");
    return true;
}

// ---- Wagons and works ----

bool AIMove::WagonAction(UnitState& record, XCList<HexPos>& pathHexes)
{
    // The priorities are: get away from a near enemy, then go to troops short of ammunition or to
    // a commander, and last clear the road at an awkward place.
    const UnitState wagon = record;
    const HexPos here = CursorHex();
    if (!Record::IsWagon(wagon) || HasMoved(wagon) || Record::HasFlags(wagon, UnitFlag::Fixed))
        return false;
    int positions[1] = {PositionOfPiece(here.x, here.y, wagon)};
    if (positions[0] == 0)
        return false;
    // A wagon that fought this turn keeps 3 hexes more. With a CloseDistance of 5, it then reacts
    // at 8 and asks for a withdrawal to 11. If that fails, it still tries the steps below.
    const int safe = Tuning()[AITuning::CloseDistance] + (Record::HasFlags(wagon, UnitFlag::FoughtThisTurn) ? 3 : 0);
    if (AIEnemyDistance(here.x, here.y) <= safe && Withdraw(here.x, here.y, positions, 1, safe + 3, false, pathHexes))
        return true;
    HexPos target(-1, -1);
    // Troops short of ammunition come before commanders, and a division commander before a brigade
    // commander. A failed search leaves target alone, so the next one can reuse it.
    const bool found = NearestLowAmmo(here.x, here.y, target) ||
                       NearestCommanderHex(here.x, here.y, wagon, target, KindDivision) ||
                       NearestCommanderHex(here.x, here.y, wagon, target, KindBrigade);
    const int stop = Tuning()[AITuning::WagonStopDistance];
    // The wagon halts at the stop distance and does not drive up to the troops themselves.
    if (found && HexDistance(here.x, here.y, target.x, target.y) > stop &&
        March(here.x, here.y, target, positions, 1, false, stop, pathHexes))
        return true;
    // Reached when the wagon neither withdrew nor marched, so a wagon waiting in disordering
    // terrain or near a crossing does not go on standing on the road.
    if (HasRoad(here.x, here.y) && (IsDisorderTerrain(here.x, here.y, false) || IsNearCrossing(here.x, here.y, false)))
        return StepOffRoad(record, pathHexes);
    return false;
}

// Guns, mounted cavalry, skirmishers and routed units do not attract a wagon, even when their
// ammunition is low. The distance is the straight one.
bool AIMove::NearestLowAmmo(int x, int y, HexPos& hex) const
{
    const auto lowOnAmmunition = [&](const UnitState& r) {
        return Record::IsUnit(r) && !Record::IsGun(r) && !Record::IsMountedCavalry(r) && !Record::IsSkirmisher(r) &&
               !Record::IsRouted(r) && Record::HasFlags(r, UnitFlag::LowAmmunition | UnitFlag::OutOfAmmunition);
    };
    const auto passes = [&](int hx, int hy) {
        if (HexDistance(x, y, hx, hy) > LowAmmoRadius || SideOfHex(hx, hy) != _side)
            return false;
        const auto records = HexRecords(hx, hy);
        return std::any_of(records.begin(), records.end(), [&](auto* r) { return lowOnAmmunition(*r); });
    };
    return NearestHex(
        x, y, LowAmmoRadius, passes, [&](int hx, int hy) { return HexDistance(x, y, hx, hy); }, hex);
}

// Picks a neighbour without a road that is no nearer to the enemy than the present hex. If there
// is none, the wagon stays.
bool AIMove::StepOffRoad(UnitState& record, XCList<HexPos>& pathHexes)
{
    const UnitState unit = record;
    const HexPos here = CursorHex();
    int positions[1] = {PositionOfPiece(here.x, here.y, unit)};
    if (positions[0] == 0)
        return false;
    const int enemy = AIEnemyDistance(here.x, here.y);
    RandomHolder ties(TieSeed());
    HexPos choice(-1, -1);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        // The count is set afresh for each neighbour, so that one test cannot affect the next.
        int count = 1;
        if (Neighbour(d, here.x, here.y, n) && !HasRoad(n.x, n.y) && AIEnemyDistance(n.x, n.y) >= enemy &&
            CanMove(here.x, here.y, n.x, n.y, positions, count) &&
            ties.Offer(choice == HexPos(-1, -1) ? RandomHolder::Rank::Better : RandomHolder::Rank::Equal))
            choice = n;
    }
    return !(choice == HexPos(-1, -1)) && StepUnitInto(unit, choice, pathHexes);
}

bool AIMove::StopConstruction(UnitState& unit, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    // The command is a toggle, so the flag must be tested first to make sure that it acts on a
    // unit already at work.
    if (!Record::HasFlags(unit, UnitFlag::MakingBreastworks) ||
        AIEnemyDistance(here.x, here.y) > ConstructionStopDistance)
        return false;
    const int positions[1] = {PositionOfPiece(here.x, here.y, unit)};
    if (positions[0] == 0 || !ToggleBreastworks(here.x, here.y, positions, 1))
        return false;
    const XCString line = HasFogOfWar(_side) ? XCString("") : "    " + unit.DisplayName();
    _moveReport = IsHexShown(here.x, here.y) ? "Units stopped construction" + AtHexText(here.x, here.y) + "\n" + line
                                             : XCString("Movement at unknown location");
    pathHexes.Append(here);
    return true;
}
