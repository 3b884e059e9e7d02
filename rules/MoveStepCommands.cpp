// The commands that move units between hexes (a step, boats, reinforcement placement) and
// what a step does beyond the change of hex: movement points and disorder on entry, the
// threat check, overruns and captures, cavalry stopped by skirmishers.
#include "Move.h"

#include "GameMath.h"
#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RecordTraits.h"
#include "Sides.h"
#include "SupplyType.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Detachment records that may carry the parent mark.
constexpr unsigned DetachmentBits = UnitFlag::Skirmishers | UnitFlag::Squadron;

// Shifts the percent chance that LineMovementRoll draws against: low quality numbers disorder more
// easily, so a base of 20 becomes 50 for quality 1 and 15 for quality 5. The default takes 6 and
// up, and also 0 or a negative number, which gets -10 and not the 30 of quality 1.
int QualityModifier(int quality)
{
    switch (quality) {
    case 1: return 30;
    case 2: return 20;
    case 3: return 10;
    case 4: return 0;
    case 5: return -5;
    default: return -10;
    }
}

} // namespace

// ---- A step ----

bool Move::MoveUnits(int fromX, int fromY, int toX, int toY, int positions[], int& count, XCString& report)
{
    // The callback runs ahead of the tests, so it also hears of steps that are then refused.
    if (_moveWatch)
        _moveWatch(fromX, fromY, toX, toY, positions, count);
    // A selection of ships leaves here. The charge, threat, overrun and clash steps below are not
    // run for it, and MoveBoats takes count by value, so the caller's count stays as it was.
    if (count > 0 && SelectionAllShips(fromX, fromY, positions, count))
        return MoveBoats(fromX, fromY, toX, toY, positions, count);
    report = "";
    _moveClashReport = "";
    if (!CanMove(fromX, fromY, toX, toY, positions, count))
        return false;
    // Water counts as open ground when the season is the frozen one, so the cavalry rule below
    // also holds on ice.
    const bool openGround = Terrain(toX, toY) == TerrainType::Clear || Terrain(toX, toY) == TerrainType::Field ||
                            (Terrain(toX, toY) == TerrainType::Water && _season == SeasonFrozen);
    // Skirmishers and disordered infantry may not step onto open ground beside enemy cavalry. A
    // destination with shown units that are not just skirmishers lifts the ban.
    if ((SelectionAllSkirmishers(fromX, fromY, positions, count) ||
         SelectionHasDisorderedInfantry(fromX, fromY, positions, count)) &&
        (!UnitsShown(toX, toY) || OnlySkirmishers(toX, toY)) && openGround && EnemyCavalryAdjacent(toX, toY, _side))
        return Refuse("Movement prevent by enemy cavalry");
    // Despite its name the call returns true when the step may go on. On false it has already used
    // up the movement of the units and filled report.
    if (!CavalryStoppedBySkirmishers(fromX, fromY, toX, toY, positions, count, report))
        return Refuse("Charge stopped");
    // The check is made when the step does not lead away from the nearest visible enemy within 6
    // hexes: going from distance 4 to 3, or from 4 to 4, calls for it, going from 3 to 4 does not.
    // A b of 0 skips it.
    if (_rules & OptionalRule::MovementThreatDisorder) {
        const int enemy = OtherSide(_side);
        const int a = NearestVisibleDistance(fromX, fromY, enemy, 6);
        const int b = NearestVisibleDistance(toX, toY, enemy, 6);
        if (b != 0 && b <= a) {
            _moveThreatReport = "";
            // The units still stand in the old hex, so positions is read there. A failure refuses
            // the step, while the disorder and lost movement set by the check remain.
            if (!ThreatCheckAfterMove(fromX, fromY, positions, count, _moveThreatReport))
                return Refuse(_moveThreatReport.Text());
        }
    }
    // The hex ahead belongs to the other side. Skirmishers that could be pushed back refuse the
    // step before anything is removed. Otherwise Overrun empties or captures the hex here, before
    // the movers arrive, since afterwards its loop over the hex would take in the movers too.
    if (SideOfHex(toX, toY) == OtherSide(SideOfHex(fromX, fromY))) {
        if (CanPushBack(fromX, fromY, toX, toY, positions, count))
            return Refuse("Cannot push back skirmishers with auto moves");
        Overrun(toX, toY, SelectionLeadersCavalryWagons(fromX, fromY, positions, count), report,
                NationOfHex(fromX, fromY));
    }
    // The step is recorded and paid for before the units change hex, because positions selects
    // records of the old hex until then.
    RecordStep(fromX, fromY, toX, toY);
    ChargeMovePoints(fromX, fromY, Direction::FromAdjacent(fromX, fromY, toX, toY), positions, count);
    // Takes down the units already in the destination, followed by the movers, each part in order.
    // This must precede the change of hex, after which the old hex no longer holds the movers.
    // ReportClash gets the list once they have arrived.
    std::vector<const Item*> inOrder = InOrder(toX, toY);
    const std::vector<const Item*> moving =
        InOrder(std::as_const(*this).SelectedRecords(fromX, fromY, positions, count));
    inOrder.insert(inOrder.end(), moving.begin(), moving.end());
    // From here on positions and count stand for the movers in the new hex. EndMovement below
    // relies on that when it passes them with toX and toY.
    count = Changes::MoveUnits(fromX, fromY, toX, toY, positions, count);
    ReportClash(toX, toY, inOrder, _moveClashReport);
    DisorderSkirmisherCavalryMix(toX, toY);
    RevealAdjacent(toX, toY, _side);
    // Coming into a known enemy zone of control uses up the movement that is left, except for the
    // records that EndMovement spares.
    if (InKnownEnemyZoc(toX, toY, -1))
        EndMovement(toX, toY, positions, count);
    return true;
}

// Charges each selected record for the step and marks those it disorders. It works on the old hex,
// so MoveUnits calls it before the units leave. A start off the map or a direction without a
// neighbour changes nothing.
void Move::ChargeMovePoints(int fromX, int fromY, Direction d, const int positions[], int count)
{
    HexPos to;
    if (!IsOnMap(fromX, fromY) || !Neighbour(d, fromX, fromY, to))
        return;
    // These values are worked out once for the whole selection, before the loop alters any record,
    // so each record is priced as part of the same group.
    const int nonLeaders = SelectionNonLeaderCount(fromX, fromY, positions, count);
    const int weight = SelectionBridgeWeight(fromX, fromY, positions, count);
    const bool road = CanUseRoad(fromX, fromY, to.x, to.y, nonLeaders, weight, true);
    const bool allFlagged = SelectionAllFlagged(fromX, fromY, positions, count);
    const bool night = IsNight();
    for (UnitState* record : SelectedRecords(fromX, fromY, positions, count)) {
        // The cost is taken before MarkChanged, so disorder gained in this step cannot alter its
        // own price.
        const int cost = MoveCost(*record, fromX, fromY, d, nonLeaders, allFlagged, weight);
        if (UnitStepDisorders(fromX, fromY, to.x, to.y, *record, road))
            record->MarkChanged(true);
        const int before = record->movementUsed;
        // Points used stop at the allowance: with 10 used, a cost of 4 and an allowance of 12, the
        // record ends at 12. Fatigue follows when the number changed, so a step that costs 0 adds
        // none.
        record->movementUsed = std::min(before + cost, Allowance(*record));
        if (record->movementUsed != before)
            MoveFatigue(*record, night);
        record->flags &= ~UnitFlag::Committed;
    }
}

// Returns true when the step may go on, and that includes each selection that is not making a
// charge overrun.
bool Move::CavalryStoppedBySkirmishers(int fromX, int fromY, int toX, int toY, const int positions[], int count,
                                       XCString& report)
{
    // Equal strength is enough to ride on: 300 against 300 skirmishers passes, 299 is stopped.
    if (!SelectionCanChargeOverrun(fromX, fromY, toX, toY, positions, count) ||
        SelectionUnitStrength(fromX, fromY, positions, count) >= SkirmisherStrength(toX, toY))
        return true;
    EndMovement(fromX, fromY, positions, count);
    report = "Cavalry stopped by presence of skirmishers in hex";
    return false;
}

// Sets the points used to the full allowance. Records with extra movement are passed over and keep
// what they have left.
void Move::EndMovement(int x, int y, const int positions[], int count)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        if (ExtraMovement(*record) == 0)
            record->movementUsed = Allowance(*record);
}

void Move::DisorderSkirmisherCavalryMix(int x, int y)
{
    if (!SkirmishersWithMountedCavalry(x, y))
        return;
    // Infantry skirmishers are marked in each such mix, the cavalry when the skirmishers exceed an
    // eighth of the stacking limit. With a limit of 1000 that is 125: at 125 the cavalry is
    // spared, at 126 it is marked too. The strength is read before the loop, so the marks cannot
    // change the outcome halfway.
    const bool cavalryToo = SkirmisherStrength(x, y) > _parameters._maxStacking / 8;
    for (UnitState* record : HexRecords(x, y))
        if ((Record::IsInfantry(*record) && Record::IsSkirmisher(*record)) ||
            (cavalryToo && Record::IsMountedCavalry(*record)))
            record->MarkChanged(false);
}

// Tests the terrain ahead in its strict form, then the hexside crossed. If the two hexes are not
// adjacent there is no hexside to ask about, and the terrain alone decides.
bool Move::ObstructedStep(int fromX, int fromY, int toX, int toY) const
{
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    return IsDisorderTerrain(toX, toY, true) || (d.IsHexside() && IsObstructedHexside(fromX, fromY, d, _season));
}

// Decides whether one record is disordered by a step, going from fixed causes to chance. Records
// that are not units and units already routed are left out. A road can spare cavalry and columns,
// but it does not help skirmishers entering a hex with mounted cavalry.
bool Move::UnitStepDisorders(int fromX, int fromY, int toX, int toY, const UnitState& record, bool road) const
{
    if (!Record::IsUnit(record) || Record::IsRouted(record) || !IsOnMap(toX, toY))
        return false;
    const bool obstructed = ObstructedStep(fromX, fromY, toX, toY);
    const bool terrain = IsDisorderTerrain(toX, toY, false);
    const bool column = Record::IsInTravel(record);
    if (Record::IsCavalry(record) && obstructed && !road)
        return true;
    if (Record::IsSkirmisher(record) && HasMountedCavalry(toX, toY))
        return true;
    // Abatis disorder a unit unless it is both in travel and on a road, so a line gains nothing
    // from the road here.
    if (HasFortification(toX, toY, FortificationBits::Abatis) && (!column || !road))
        return true;
    // The trench test is the same, but a step from one trench hex to the next is exempt.
    if (HasFortification(toX, toY, FortificationBits::Trench) &&
        !HasFortification(fromX, fromY, FortificationBits::Trench) && (!column || !road))
        return true;
    if (terrain && (_rules & OptionalRule::ColumnMovementRestriction) && IsInfantryColumn(record) && !road)
        return true;
    // The roll stands last so that a random number is drawn just when obstruction and night have
    // not already settled the matter. Moving it forward would use up extra numbers.
    return CanChangeFacingInLine(record, false) &&
           (obstructed || IsNight() || LineMovementRoll(record, fromX, fromY, toX, toY));
}

// The counterpart of UnitStepDisorders for a retreat. Roads bring no relief here, and abatis,
// trenches and mounted cavalry in the hex are not asked about.
void Move::RetreatStepDisorders(int fromX, int fromY, int toX, int toY, const int positions[], int count)
{
    const bool obstructed = ObstructedStep(fromX, fromY, toX, toY);
    const bool terrain = IsOnMap(toX, toY) && IsDisorderTerrain(toX, toY, false);
    for (UnitState* record : SelectedRecords(fromX, fromY, positions, count)) {
        if (Record::IsRouted(*record))
            continue;
        const bool disorders =
            (Record::IsCavalry(*record) && obstructed) ||
            (terrain && (_rules & OptionalRule::ColumnMovementRestriction) && IsInfantryColumn(*record)) ||
            (CanChangeFacingInLine(*record, false) &&
             (obstructed || IsNight() || LineMovementRoll(*record, fromX, fromY, toX, toY)));
        if (disorders)
            record->MarkChanged(true);
    }
}

bool Move::LineMovementRoll(const UnitState& record, int, int, int, int) const
{
    // Both tests come before the draw, so with the rule off no random number is used.
    if (!(_rules & OptionalRule::LineMovementRestriction) || !record.item)
        return false;
    const int chance = _parameters._lineDisorder[record.item->NationSlot()] + QualityModifier(record.Quality());
    // The nation's base and the quality shift add up to a percentage: 20 with quality 2 gives 40,
    // and a draw below 0.40 disorders the unit. The sum is not clamped. At 0 or less a draw of 0
    // or more cannot fall below it.
    return chance > 100.0 * RandomNumber(false);
}

// ---- Threat checks ----

void Move::MarkMoving(int x, int y, const int positions[], int count, bool on)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        record->flags2 = on ? (record->flags2 | UnitFlag2::Moving) : (record->flags2 & ~UnitFlag2::Moving);
}

// The check on a step, with the chance halved.
bool Move::ThreatCheckAfterMove(int x, int y, const int positions[], int count, XCString& report)
{
    return ThreatCheck(x, y, true, positions, count, report);
}

// The same check at the full chance.
bool Move::ThreatCheckAfterChange(int x, int y, const int positions[], int count, XCString& report)
{
    return ThreatCheck(x, y, false, positions, count, report);
}

// Rolls for each selected unit that is not a leader, gun or wagon and is neither routed nor
// charging. Returns false as soon as one unit suffered an effect, but still goes through the rest,
// and adds a line to report for each one affected.
bool Move::ThreatCheck(int x, int y, bool moving, const int positions[], int count, XCString& report)
{
    bool allPassed = true;
    int place = 0;
    for (UnitState* record : SelectedRecords(x, y, positions, count)) {
        // Skipped records count as well, so the place that goes into the seed is the one in the
        // selection.
        ++place;
        if (Record::IsLeader(*record) || Record::IsGun(*record) || Record::IsWagon(*record) ||
            Record::HasFlags(*record, UnitFlag::Routed | UnitFlag::Charging))
            continue;
        int chance = ThreatCheckChance(*record, x, y, SideOfHex(x, y));
        // Whole-number halving: a chance of 25 becomes 12.
        if (moving)
            chance /= 2;
        // Seeding just before the roll ties the result to the unit, hex, turn, phase and place
        // instead of to the rolls made before it.
        const std::uint32_t seed = UnitEventSeed(*record, x, y, _turn, _phase, place);
        SeedRandom(static_cast<int>(seed), true);
        // The roll must beat the chance: against 12, a 12 fails and a 13 passes.
        if (DieRoll(100, true) > chance)
            continue;
        const bool disordered = Record::IsDisordered(*record);
        bool lose = false;
        // A second roll, on a seed of its own, decides whether movement is lost too. Units with a
        // quality number above 5 skip it, so a failed check disorders them but leaves them their
        // movement.
        if (record->Quality() <= 5) {
            SeedRandom(static_cast<int>(seed >> 1), true);
            lose = disordered || DieRoll(100, true) <= chance;
        }
        const int left = Allowance(*record) - record->movementUsed;
        const char* outcome = nullptr;
        // A unit already disordered can lose just its movement. If none is left, nothing happens
        // to it, no line is written and it does not make the check fail.
        if (disordered) {
            if (left > 0) {
                record->movementUsed = Allowance(*record);
                outcome = " failed threat check and lost movement\n";
            }
        } else {
            Disorder(*record, true);
            if (!lose || left <= 0) {
                outcome = " failed threat check and became disordered\n";
            } else {
                record->movementUsed = Allowance(*record);
                outcome = " failed threat check, became disordered and lost movement\n";
            }
        }
        if (outcome) {
            report += record->item->Name();
            report += outcome;
            allPassed = false;
        }
    }
    return allPassed;
}

// ---- Overruns, captures and whole stacks ----

bool Move::CaptureWagon(UnitState& record, int x, int y, int slot)
{
    // Without a valid slot or a supply item for it the record stays untouched, and the false
    // return tells the callers to eliminate the wagon instead.
    Item* supply = slot >= 0 && slot < NationSlotCount ? _oob.Supply(slot) : nullptr;
    if (!supply)
        return false;
    // The loss is entered at full strength against the old item, so it has to come before item and
    // strength are replaced.
    AddLoss(record.item, x, y, record.strength, true, false);
    record.item = supply;
    // Half the strength passes to the captor, but at least 1: 5 becomes 2 and 1 stays 1.
    record.strength = std::max(1, record.strength / 2);
    record.movementUsed = Allowance(record) / 2;
    record.flags &= ~(UnitFlag::Routed | UnitFlag::Fixed);
    return true;
}

// Goes through the hex once, settles what becomes of each record, and notes the 1-based positions
// of those to remove. Captured wagons and guns left without a crew are not noted and so stay in
// the hex.
void Move::Overrun(int x, int y, bool leadersCavalryWagonsOnly, XCString& report, int capturerSlot)
{
    XCString lines;
    std::vector<int> marked;
    int position = 0;
    for (UnitState* record : HexRecords(x, y)) {
        ++position;
        // The name is read first because CaptureWagon may give the record another item.
        lines += record->DisplayName();
        lines += "\n";
        bool abandoned = false;
        if (Record::IsLeader(*record)) {
            // EliminateSelection enters losses for units but no casualties for leaders, so the
            // leader's casualty is entered here before he is removed.
            AddCasualty(*record, x, y, 2);
            marked.push_back(position);
        } else if (Record::IsWagon(*record)) {
            if (!CaptureWagon(*record, x, y, capturerSlot))
                marked.push_back(position);
        } else if (Record::IsGun(*record) && !Record::IsInTravel(*record) && !Record::IsUncrewed(*record) &&
                   leadersCavalryWagonsOnly) {
            Uncrew(*record);
            abandoned = true;
        } else {
            marked.push_back(position);
        }
        if (Record::IsGun(*record) && !abandoned)
            UseAmmunition(record->item->NationSlot(), _parameters._artilleryAmmoLoss[record->item->NationSlot()]);
        // The parent mark is handed on while the record still stands in the hex, since its removal
        // would take the mark with it.
        if (Record::HasFlags(*record, DetachmentBits) && Record::HasFlags(*record, UnitFlag::DetachmentParent))
            PassParentMark(x, y, record);
    }
    // Removal waits until the loop is done. Taking records out earlier would shift the positions
    // already noted.
    EliminateSelection(x, y, marked.data(), static_cast<int>(marked.size()));
    if (lines.Length() != 0) {
        report = "*** Overrun units ***\n";
        report += lines;
    }
}

// Empties a hex as Overrun does, but without a report, without ammunition loss and without sparing
// guns. A wagon that can be captured is the one kind of record that stays.
void Move::EliminateStack(int x, int y, int capturerSlot)
{
    std::vector<int> eliminated;
    int position = 0;
    for (UnitState* record : HexRecords(x, y)) {
        ++position;
        if (Record::IsLeader(*record))
            AddCasualty(*record, x, y, 2);
        if (Record::HasFlags(*record, DetachmentBits) && Record::HasFlags(*record, UnitFlag::DetachmentParent))
            PassParentMark(x, y, record);
        if (!(Record::IsWagon(*record) && CaptureWagon(*record, x, y, capturerSlot)))
            eliminated.push_back(position);
    }
    EliminateSelection(x, y, eliminated.data(), static_cast<int>(eliminated.size()));
}

// ---- Boats and reinforcements ----

bool Move::MoveBoats(int fromX, int fromY, int toX, int toY, int positions[], int count)
{
    if (!CanMoveBoats(fromX, fromY, toX, toY, positions, count))
        return false;
    const bool night = IsNight();
    // Each boat record pays a flat 1 point, whatever the hex. This is done before the move, while
    // positions still selects records of the old hex.
    for (UnitState* record : SelectedRecords(fromX, fromY, positions, count)) {
        ++record->movementUsed;
        MoveFatigue(*record, night);
    }
    RecordStep(fromX, fromY, toX, toY);
    Changes::MoveUnits(fromX, fromY, toX, toY, positions, count);
    return true;
}

bool Move::PlaceReinforcement(const UnitGroup& group, XCList<HexPos>& changedHexes)
{
    // Clearing comes first, so that an enemy on the arrival hex is gone before the side test
    // below. With an id of 0 nothing is cleared and such an enemy refuses the placement.
    if (group.id != 0)
        ClearArrivalArea(group.hex, group.id, changedHexes);
    const int side = SideOfHex(group.hex.x, group.hex.y);
    // A side of -1 passes, as does a hex held by the moving side.
    if (side != -1 && side != _side)
        return Refuse("Cannot place unit with enemy units");
    if (!IsOnMap(group.hex.x, group.hex.y))
        return Refuse("Reinforcement hex is off the map");
    ResupplyArrivingGuns(group);
    return PlaceArrivalGroup(group, EntryCostByRoad(group.hex.x, group.hex.y));
}

// Uses the group's id as a reach around the arrival hex: with 3, enemies at distance 1 and 2 are
// routed and those at 3 are left alone. The arrival hex itself is cleared whatever the id.
void Move::ClearArrivalArea(HexPos hex, int id, XCList<HexPos>& changedHexes)
{
    const int enemy = OtherSide(_side);
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != enemy)
                continue;
            if (HexPos(x, y) == hex) {
                // The enemy on the arrival hex is eliminated with its losses and casualties.
                EliminateHex(x, y);
                changedHexes.Append(HexPos(x, y));
                continue;
            }
            if (HexDistance(x, y, hex.x, hex.y) >= id)
                continue;
            bool routed = false;
            for (UnitState* record : HexRecords(x, y))
                if (Record::IsUnit(*record)) {
                    Rout(*record);
                    routed = true;
                }
            // The hex is listed once however many units were routed, and not at all if it held
            // none.
            if (routed)
                changedHexes.Append(HexPos(x, y));
        }
}

// Adds the nation's resupply once for each gun record: three guns of a nation with a resupply of
// 10 add 30.
void Move::ResupplyArrivingGuns(const UnitGroup& group)
{
    for (const auto* node = group.units.First(); node; node = node->_next)
        if (Record::IsGun(node->_item)) {
            const int slot = node->_item.item->NationSlot();
            _artilleryAmmo[slot] += _parameters._artilleryResupply[slot];
        }
}
