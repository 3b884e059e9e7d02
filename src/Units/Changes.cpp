// The Changes layer's changes of the units inside one hex: facing and position slots,
// stacking order, column, square and charge, the state of one record (disorder, rout,
// rally, crews), and the results of a change in a hex: disorder on a clash, the
// objective holder, moves to the next hex, exits from the map and arrivals; and the
// access to the records of a hex and of a selection that every operation of the layer
// shares. Extended lines, detachments and their searches are in ChangesDetachments.cpp.
#include "Changes.h"

#include "Item.h"
#include "RecordTraits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// ---- Facing and places ----

void Changes::AboutFace(int x, int y, const int positions[], int count)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        record->AboutFace();
}

void Changes::TurnClockwise(int x, int y, const int positions[], int count)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        record->TurnClockwise();
}

void Changes::TurnCounterClockwise(int x, int y, const int positions[], int count)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        record->TurnCounterClockwise();
}

void Changes::ChangePosition(int x, int y, const int positions[], int count)
{
    // SelectedRecords keeps the order of positions, so the slots are assigned in the caller's
    // order and not in the stacking order of the hex.
    std::vector<UnitState*> records = SelectedRecords(x, y, positions, count);
    AssignNewSlots(x, y, records, true);
}

void Changes::ReassignPositions(int x, int y, const int positions[], int count)
{
    std::vector<UnitState*> records = SelectedRecords(x, y, positions, count);
    AssignNewSlots(x, y, records, false);
}

void Changes::AssignNewSlots(int x, int y, std::vector<UnitState*>& records, bool fromOpposite)
{
    // The records give up their slots first, so that they may take them again.
    for (UnitState* record : records)
        record->position = Direction::None;
    AssignPositionSlots(records.data(), static_cast<int>(records.size()), x, y, fromOpposite);
}

// Gives the selected infantry at (fromX, fromY) the facing of the line at (x, y); infantry in
// travel neither sets nor takes it. With no such line there, nothing turns. Both hexes may be the
// same, as after a change of formation: the selection then follows the first infantry of the hex
// that is not in travel, which may itself be selected.
void Changes::AlignFacing(int fromX, int fromY, int x, int y, const int positions[], int count)
{
    const Direction facing = LineFacing(x, y);
    if (!facing.IsValid())
        return;
    for (UnitState* record : SelectedRecords(fromX, fromY, positions, count))
        if (Record::IsInfantry(*record) && !Record::IsInTravel(*record))
            record->facing = facing;
}

Direction Changes::LineFacing(int x, int y) const
{
    for (const UnitState* record : HexRecords(x, y))
        if (Record::IsInfantry(*record) && !Record::IsInTravel(*record))
            return record->facing;
    return Direction::None;
}

void Changes::MoveToTop(int x, int y, const int positions[], int count) { Restack(x, y, positions, count, true); }

void Changes::MoveToBottom(int x, int y, const int positions[], int count) { Restack(x, y, positions, count, false); }

// Moves the selected records to one end of the hex's list, keeping the order in which positions
// names them. With A, B, C, D in the hex and positions 3, 1, the top gives C, A, B, D and the
// bottom gives B, D, C, A. The records are put back as copies, so pointers to the old ones must
// not be used afterwards.
void Changes::Restack(int x, int y, const int positions[], int count, bool onTop)
{
    XCList<UnitState>* units = UnitList(x, y);
    if (!units)
        return;
    std::vector<UnitState> moving;
    // All positions are turned into pointers before the first removal; looked up one by one, later
    // positions would shift as records leave the list.
    for (UnitState* record : SelectedRecords(x, y, positions, count)) {
        moving.push_back(*record);
        RemoveRecord(x, y, record);
    }
    if (onTop) {
        // Each Prepend goes in front of the one before, so walking backwards leaves the first
        // selected record on top.
        for (auto record = moving.rbegin(); record != moving.rend(); ++record)
            units->Prepend(*record);
    } else {
        for (const UnitState& record : moving)
            units->Append(record);
    }
    RenumberPositions(x, y);
}

void Changes::RenumberPositions(int x, int y)
{
    std::vector<UnitState*> records = HexRecords(x, y);
    AssignNewSlots(x, y, records, false);
}

// ---- Formation ----

void Changes::ToggleColumn(int x, int y, const int positions[], int count)
{
    constexpr unsigned unable = UnitFlag::Skirmishers | UnitFlag::Disordered | UnitFlag::Routed;
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        if (Record::IsUnit(*record) && !Record::HasFlags(*record, unable))
            record->ToggleFormation();
    // Alignment follows the toggles because it tests each record's travel state, which has to be
    // the one after the change.
    AlignFacing(x, y, x, y, positions, count);
    // The clash check covers the whole hex, so records outside the selection can be disordered
    // too.
    DisorderOnClash(x, y);
}

void Changes::ToggleSquare(int x, int y, const int positions[], int count)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        if (Record::IsInfantry(*record) && Record::IsInGoodOrder(*record))
            record->ToggleSquare();
    AlignFacing(x, y, x, y, positions, count);
    DisorderOnClash(x, y);
}

void Changes::DeclareCharge(int x, int y, const int positions[], int count)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        if (!Record::IsLeader(*record) && Record::IsInGoodOrder(*record))
            record->flags |= UnitFlag::Charging;
}

// ---- State of one record ----

void Changes::Disorder(UnitState& record, bool mark)
{
    if (Record::IsLeader(record) || Record::IsRouted(record))
        return;
    record.MarkChanged(mark);
    // Work on a bridge or breastworks ends with disorder, whichever value mark has.
    record.flags &= ~(UnitFlag::RepairingBridge | UnitFlag::MakingBreastworks);
}

void Changes::Undisorder(UnitState& record)
{
    record.flags &= ~UnitFlag::Disordered;
    record.flags2 &= ~UnitFlag2::SelfDisordered;
}

void Changes::Rout(UnitState& record)
{
    if (Record::IsLeader(record))
        return;
    // Only a record that was not yet routed turns about; a second rout would otherwise turn it
    // back again. The test must therefore come before Routed is set below.
    if (!Record::IsRouted(record))
        record.AboutFace();
    record.flags2 &= ~UnitFlag2::SelfDisordered;
    record.flags &= ~(UnitFlag::Fixed | UnitFlag::Disordered | UnitFlag::Square | UnitFlag::MakingBreastworks |
                      UnitFlag::RepairingBridge);
    record.flags |= UnitFlag::Routed | UnitFlag::Travel;
}

void Changes::Rally(UnitState& record)
{
    record.flags &= ~UnitFlag::Routed;
    // Guns only lose the Routed flag; all other records also go through MarkChanged, as they do
    // when disordered by a clash.
    if (!Record::IsGun(record))
        record.MarkChanged(false);
}

void Changes::Uncrew(UnitState& record)
{
    record.flags2 &= ~UnitFlag2::SelfDisordered;
    // An uncrewed record carries neither rout nor disorder, and Recrew does not bring them back.
    record.flags &= ~(UnitFlag::Routed | UnitFlag::Disordered);
    record.flags |= UnitFlag::Uncrewed;
}

void Changes::Recrew(UnitState& record) { record.flags &= ~UnitFlag::Uncrewed; }

// ---- Results in a hex ----

void Changes::DisorderOnClash(int x, int y)
{
    if (!HexHasClash(x, y))
        return;
    for (UnitState* record : HexRecords(x, y)) {
        // Skirmishing infantry, and records that are neither infantry nor cavalry, are left as
        // they are by a clash.
        const bool formedTroops =
            (Record::IsInfantry(*record) && !Record::IsSkirmisher(*record)) || Record::IsCavalry(*record);
        if (formedTroops && !Record::IsRouted(*record))
            record->MarkChanged(false);
    }
}

void Changes::UpdateObjectiveHolder(int x, int y)
{
    if (!UnitList(x, y) || !_objectiveHexes.Contains(x, y))
        return;
    ObjectiveHex& objective = _objectiveHexes[x][y];
    const int nation = NationOfHex(x, y);
    // Only hexes with a positive value change hands here; a negative value marks an exit hex,
    // whose holder ExitUnits relies on. When the holder stays the same, the flag is left alone
    // too.
    if (objective.value > 0 && CanHoldHex(x, y) && objective.holder != nation) {
        objective.holder = nation;
        objective.flag = false;
    }
}

int Changes::MoveUnits(int fromX, int fromY, int toX, int toY, int positions[], int count)
{
    if (!UnitList(fromX, fromY) || !UnitList(toX, toY))
        return 0;
    // Facing is settled before the transfer, while positions still refers to the source list and
    // the target holds only the line that was already there. The holder and clash checks come
    // after it, since they depend on who has arrived.
    AlignFacing(fromX, fromY, toX, toY, positions, count);
    const int moved = TransferUnits(fromX, fromY, toX, toY, positions, count);
    UpdateObjectiveHolder(toX, toY);
    DisorderOnClash(toX, toY);
    return moved;
}

void Changes::ExitUnits(int x, int y, const int positions[], int count)
{
    const std::vector<UnitState*> records = SelectedRecords(x, y, positions, count);
    if (records.empty())
        return;
    long long value = 0;
    for (const UnitState* record : records) {
        // The exited list takes its copy now, as the records are removed from the hex at the end.
        _exited.Append(*record);
        value += LossValue(*record);
    }
    // An exit's value counts downwards from a negative start, and only for the nation that holds
    // it: at -10, leaving records worth 4 and 3 make it -17. The sum is taken in 64 bits and stops
    // at the 32-bit minimum. NationOfHex is asked while the leaving records are still in the hex,
    // so removal has to wait.
    ObjectiveHex* exit = _objectiveHexes.Contains(x, y) ? &_objectiveHexes[x][y] : nullptr;
    if (exit && exit->value < 0 && exit->holder == NationOfHex(x, y))
        exit->value = static_cast<std::int32_t>(
            std::max<long long>(static_cast<long long>(exit->value) - value, std::numeric_limits<std::int32_t>::min()));
    for (const UnitState* record : records)
        RemoveRecord(x, y, record);
}

// Places copies of the group's records, leaving the group itself unchanged. All of them start with
// the movement already used at this hex, and the group's own cost falls on later arrivals. With 2
// used before, a cost of 3 and two records that pass IsUnit, both start at 2 and the next group
// starts at 8.
bool Changes::PlaceArrivalGroup(const UnitGroup& group, int cost)
{
    const int x = group.hex.x;
    const int y = group.hex.y;
    if (!UnitList(x, y))
        return false;
    const int before = ArrivalMovementUsed(x, y);
    long long after = before;
    for (const XCList<UnitState>::Node* node = group.units.First(); node; node = node->_next) {
        UnitState arriving = node->_item;
        arriving.movementUsed = before;
        if (Record::IsLeader(arriving))
            arriving.flags |= UnitFlag::MarchMark;
        PlaceUnit(arriving, x, y, true);
        if (Record::IsUnit(arriving))
            after += cost;
    }
    // The total is summed in 64 bits and held between 0 and the int maximum, so a large group or
    // cost cannot wrap round.
    SetArrivalMovementUsed(x, y, static_cast<int>(std::clamp<long long>(after, 0, std::numeric_limits<int>::max())));
    UpdateObjectiveHolder(x, y);
    return true;
}
// ---- Access to the records of a hex ----

XCList<UnitState>* Changes::UnitList(int x, int y)
{
    // The const overload does the lookup; casting constness away is valid because this object is
    // not const here.
    return const_cast<XCList<UnitState>*>(static_cast<const Changes&>(*this).UnitList(x, y));
}

const XCList<UnitState>* Changes::UnitList(int x, int y) const
{
    // Null stands for a hex off the map or outside the grid, and the callers treat it as a hex
    // with nothing to do.
    return IsOnMap(x, y) && _hexUnits.Contains(x, y) ? &_hexUnits[x][y] : nullptr;
}

std::vector<const UnitState*> Changes::HexRecords(int x, int y) const
{
    std::vector<const UnitState*> records;
    if (const XCList<UnitState>* units = UnitList(x, y))
        for (const XCList<UnitState>::Node* node = units->First(); node; node = node->_next)
            records.push_back(&node->_item);
    return records;
}

// The pointers lead into the list's own nodes, in stacking order, so changes through them reach
// the hex itself; a pointer is of no use once its record is removed.
std::vector<UnitState*> Changes::HexRecords(int x, int y)
{
    std::vector<UnitState*> records;
    if (XCList<UnitState>* units = UnitList(x, y))
        for (XCList<UnitState>::Node* node = units->First(); node; node = node->_next)
            records.push_back(&node->_item);
    return records;
}

// Positions count from 1, and the result follows their order. Numbers below 1, positions without a
// record and repeats are skipped: 2, 0, 2, 1 gives the second record, then the first. Without the
// check for repeats, an about-face would be undone by a second one and an exiting record would be
// counted twice.
std::vector<const UnitState*> Changes::SelectedRecords(int x, int y, const int positions[], int count) const
{
    std::vector<const UnitState*> records;
    const XCList<UnitState>* units = UnitList(x, y);
    if (!units || !positions)
        return records;
    for (int i = 0; i < count; ++i) {
        const XCList<UnitState>::Node* node = positions[i] >= 1 ? units->Item(positions[i]) : nullptr;
        if (node && std::ranges::find(records, &node->_item) == records.end())
            records.push_back(&node->_item);
    }
    return records;
}

std::vector<UnitState*> Changes::SelectedRecords(int x, int y, const int positions[], int count)
{
    std::vector<UnitState*> records;
    for (const UnitState* record : static_cast<const Changes&>(*this).SelectedRecords(x, y, positions, count))
        records.push_back(const_cast<UnitState*>(record));
    return records;
}

// Gives the 1-based position that SelectedRecords accepts, or 0 when the record is not in this
// hex. Records are compared by address, so an equal copy does not match.
int Changes::PositionOf(int x, int y, const UnitState* record) const
{
    const XCList<UnitState>* units = UnitList(x, y);
    int position = 1;
    for (const XCList<UnitState>::Node* node = units ? units->First() : nullptr; node; node = node->_next, ++position)
        if (&node->_item == record)
            return position;
    return 0;
}

void Changes::RemoveRecord(int x, int y, const UnitState* record)
{
    XCList<UnitState>* units = UnitList(x, y);
    for (XCList<UnitState>::Node* node = units ? units->First() : nullptr; node; node = node->_next) {
        if (&node->_item == record) {
            // The loop must end here, because stepping on would read _next from a node that has
            // just been removed.
            units->Remove(node);
            return;
        }
    }
}
