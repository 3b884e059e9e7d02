// The unit commands that keep units in their hex (facing, formation, square, extended
// line, charge, skirmishers, work, stacking order, place in the hex, removal) and the text
// wrappers of every command.
#include "Move.h"

#include "RecordTraits.h"

#include <algorithm>

// Carries out the commands that change units within their hex and turns the result of every
// command into text for the caller. A typical command runs its check first and returns false with
// nothing changed if that fails; then it saves the hex, charges the cost and applies the change.
// Formation changes and charges put a threat check in front of the save. The Try wrappers pass the
// bool to Answer, which gives an empty string on success and otherwise the text left in _refusal,
// so they must read it right after the command. Stacking order and place in the hex write their
// text directly and do not use _refusal.
XCString& Move::Answer(XCString& out, bool done) const
{
    out = done ? XCString("") : _refusal;
    return out;
}

// ---- Facing ----

bool Move::Turn(int x, int y, const int positions[], int count, int steps)
{
    // The sign of steps gives the direction, positive for clockwise, and its size the number of
    // hexsides. One step and a double step have separate checks, because the double turn is also
    // priced differently below.
    if (!(std::abs(steps) == 1 ? CanTurn(x, y, positions, count) : CanTurnTwice(x, y, positions, count)))
        return false;
    // The hex is saved before anything is charged, so the saved state holds both the old facing
    // and the movement not yet spent.
    SaveHex(x, y);
    if (std::abs(steps) == 1) {
        ChargeFacingCost(x, y, positions, count);
    } else {
        const bool night = IsNight();
        for (UnitState* record : SelectedRecords(x, y, positions, count)) {
            // Leaders and skirmishers turn twice for free. They are skipped only here and still
            // turn in the loop below.
            if (Record::IsLeader(*record) || Record::IsSkirmisher(*record))
                continue;
            // A double turn costs twice the single one: a facing cost of 2 adds 4 to the movement
            // used. When the cost is 0, no fatigue is added.
            const int cost = 2 * ChangeFacingCost(*record);
            record->movementUsed += cost;
            if (cost != 0)
                MoveFatigue(*record, night);
        }
    }
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        for (int i = 0; i < std::abs(steps); ++i)
            steps > 0 ? record->TurnClockwise() : record->TurnCounterClockwise();
    // Positions are assigned again only after the last unit has turned, so that they are worked
    // out from the new facings.
    ReassignPositions(x, y, positions, count);
    return true;
}

bool Move::TurnClockwise(int x, int y, const int positions[], int count) { return Turn(x, y, positions, count, 1); }
bool Move::TurnCounterclockwise(int x, int y, const int positions[], int count)
{
    return Turn(x, y, positions, count, -1);
}
bool Move::TurnTwiceClockwise(int x, int y, const int positions[], int count)
{
    return Turn(x, y, positions, count, 2);
}
bool Move::TurnTwiceCounterclockwise(int x, int y, const int positions[], int count)
{
    return Turn(x, y, positions, count, -2);
}

bool Move::AboutFace(int x, int y, const int positions[], int count)
{
    if (!CanAboutFace(x, y, positions, count))
        return false;
    SaveHex(x, y);
    ChargeAboutFaceCost(x, y, positions, count);
    // The qualifier is needed: the bare name would find this method and call it again instead of
    // making the change.
    Changes::AboutFace(x, y, positions, count);
    ReassignPositions(x, y, positions, count);
    return true;
}

// ---- Formation-type changes ----

void Move::CheckThreatAndSave(int x, int y, const int positions[], int count, XCString& report)
{
    // Units that fail stay disordered even when the player undoes the change.
    if (ThreatCheckAfterChange(x, y, positions, count, report))
        SaveHex(x, y);
}

// Takes a snapshot of the formed units of the whole hex, not just the selected ones. It keeps
// pointers to the records, so a later look at them shows their new state, which is what
// ReportClash compares against.
std::vector<const UnitState*> Move::InOrder(int x, int y) const
{
    std::vector<const UnitState*> inOrder;
    for (const UnitState* record : HexRecords(x, y))
        if (!Record::IsDisordered(*record) && !Record::IsRouted(*record))
            inOrder.push_back(record);
    return inOrder;
}

void Move::ReportClash(int x, int y, const std::vector<const UnitState*>& inOrder, XCString& report) const
{
    // Line with column or square disorders every formed unit of the hex, those the change
    // left alone too: the player is told why.
    if (!HexHasClash(x, y))
        return;
    // Only units that were in order when the snapshot was taken can be named. Units disordered
    // earlier, or by the threat check, are not blamed on the clash.
    for (const UnitState* record : inOrder)
        if (Record::IsDisordered(*record)) {
            report += record->item->Name();
            report += " became disordered by the clash of formations in its hex\n";
        }
}

bool Move::ChangeFormation(int x, int y, const int positions[], int count, XCString& report)
{
    if (!CanChangeFormation(x, y, positions, count))
        return false;
    // The threat check comes before the snapshot below, so that the disorder it causes is already
    // present and does not appear in the clash report.
    CheckThreatAndSave(x, y, positions, count, report);
    // The cost is charged while the units still have their old formation. After the toggle the
    // same call would see the new one.
    ChargeFormationCost(x, y, positions, count);
    const std::vector<const UnitState*> inOrder = InOrder(x, y);
    ToggleColumn(x, y, positions, count);
    ReportClash(x, y, inOrder, report);
    return true;
}

bool Move::ChangeSquare(int x, int y, const int positions[], int count, XCString& report)
{
    if (!CanChangeSquare(x, y, positions, count))
        return false;
    CheckThreatAndSave(x, y, positions, count, report);
    // Charged on the units not in square before and after the change: each pays once.
    ChargeSquareCost(x, y, positions, count);
    const std::vector<const UnitState*> inOrder = InOrder(x, y);
    ToggleSquare(x, y, positions, count);
    ReportClash(x, y, inOrder, report);
    // A unit forming square was charged by the first call and is in square by now, so this call
    // passes it over. A unit leaving square was passed over then and pays here. Dropping either
    // call would make one of the two changes free.
    ChargeSquareCost(x, y, positions, count);
    return true;
}

bool Move::ChangeExtendedLine(int x, int y, const int positions[], int count, HexPos flank, XCString& report)
{
    // The position (-1, -1) stands for no flank hex. Only a real flank hex is tested by
    // CanExtendInto, so a call without one passes this point unchecked.
    if (!(flank == HexPos(-1, -1)) && !CanExtendInto(x, y, positions, count, flank.x, flank.y))
        return false;
    CheckThreatAndSave(x, y, positions, count, report);
    ChargeExtendedLineCost(x, y, positions, count);
    const bool extends = !(flank == HexPos(-1, -1));
    // The clash is looked for in the flank hex, where the line extends to, and not in the unit's
    // own hex. The snapshot has to be taken before the toggle puts anything there.
    const std::vector<const UnitState*> inOrder = extends ? InOrder(flank.x, flank.y) : std::vector<const UnitState*>{};
    ToggleExtendedLine(x, y, positions, count, flank);
    if (extends)
        ReportClash(flank.x, flank.y, inOrder, report);
    return true;
}

bool Move::Charge(int x, int y, const int positions[], int count, XCString& report)
{
    if (!CanCharge(x, y, positions, count))
        return false;
    // The threat check runs before the charge is declared, so its outcome and its report are
    // settled first.
    CheckThreatAndSave(x, y, positions, count, report);
    DeclareCharge(x, y, positions, count);
    return true;
}

// ---- Skirmishers and squadrons ----

bool Move::ChangeSkirmishers(int x, int y, int positions[], int& count, bool deployAll)
{
    if (!CanChangeSkirmishers(x, y, positions, count, deployAll))
        return false;
    // One save covers the whole command, including all rounds of DeployAll, so the saved state is
    // the hex before the first detachment.
    SaveHex(x, y);
    if (!deployAll) {
        DeploySkirmishers(x, y, positions, count, false, _parameters._skirmisherFraction, _parameters._squadronFraction,
                          _parameters._extendedLineValue[ExtendedTwoRankLine],
                          _parameters._extendedLineValue[ExtendedThreeRankLine]);
        return true;
    }
    DeployAll(x, y, positions, count);
    return true;
}

// Splits one unit into detachments, round after round, until no more can be placed. It works on
// the first selected unit that is left after the leaders are dropped, and it uses up the
// selection: count is 0 when it returns.
void Move::DeployAll(int x, int y, int positions[], int& count)
{
    DropLeaders(x, y, positions, count);
    if (count == 0)
        return;
    for (;;) {
        // The counter points of the hex before and after the round show whether a detachment was
        // placed.
        const int before = HexCounterPoints(x, y);
        // The round gets a count of its own. Only the first position is handled, and whatever the
        // call writes to its count does not reach the caller's.
        int one = 1;
        DeploySkirmishers(x, y, positions, one, true, _parameters._skirmisherFraction, _parameters._squadronFraction,
                          _parameters._extendedLineValue[ExtendedTwoRankLine],
                          _parameters._extendedLineValue[ExtendedThreeRankLine]);
        const int after = HexCounterPoints(x, y);
        const bool placed = after > before;
        // The new detachment stands on top: the unit is one place lower.
        if (placed)
            ++positions[0];
        // A round that places nothing ends the deployment.
        if (!placed)
            break;
        // At the counter limit the loop goes on only if the next portion would take the whole
        // remaining unit. Below the limit it simply continues until a round places nothing.
        if (!CanDeployMore(x, y, positions[0]) && after >= _parameters._maxCounters)
            break;
    }
    count = 0;
}

// Answers a narrower question than the space in the hex: whether the next portion would use up the
// unit completely. It changes nothing, and it is false for detachments, for records without an
// item and for a fraction below 1, which would otherwise divide by zero.
bool Move::CanDeployMore(int x, int y, int position) const
{
    const auto records = HexRecords(x, y);
    // Positions count from 1, with 1 at the top, so both ends are tested before the index is
    // lowered by one.
    if (position < 1 || position > static_cast<int>(records.size()))
        return false;
    const UnitState& record = *records[position - 1];
    if (Record::IsDetachment(record) || !record.item)
        return false;
    const int fraction = Record::IsInfantry(record) ? _parameters._skirmisherFraction : _parameters._squadronFraction;
    if (fraction < 1)
        return false;
    const int size = std::max(record.item->Strength() / fraction, 25);
    // A remainder under 25 is not left behind but goes with the portion. With an item strength of
    // 400 and a fraction of 6 the portion is 66: a unit of 80 would keep 14, so all 80 go and the
    // answer is true; a unit of 100 keeps 34, so the answer is false.
    const int next = record.strength - size < 25 ? record.strength : size;
    return next >= record.strength;
}

// ---- Work ----

void Move::ToggleWork(int x, int y, const int positions[], int count, unsigned bit)
{
    const bool night = IsNight();
    for (UnitState* record : SelectedRecords(x, y, positions, count)) {
        // Whether work starts must be read before the bit is flipped. Each unit flips its own bit,
        // so in a mixed selection some start work while others stop.
        const bool starting = !Record::HasFlags(*record, bit);
        record->flags ^= bit;
        WorkFatigue(*record, night, starting);
    }
}

bool Move::ToggleBreastworks(int x, int y, const int positions[], int count)
{
    if (!CanMakeBreastworks(x, y, positions, count))
        return false;
    ToggleWork(x, y, positions, count, UnitFlag::MakingBreastworks);
    return true;
}

bool Move::ToggleRepair(int x, int y, const int positions[], int count)
{
    if (!CanRepairBridge(x, y, positions, count))
        return false;
    ToggleWork(x, y, positions, count, UnitFlag::RepairingBridge);
    return true;
}

bool Move::RemoveFromMap(int x, int y, const int positions[], int count)
{
    if (!CanRemoveFromMap(x, y, positions, count))
        return false;
    ExitUnits(x, y, positions, count);
    return true;
}

// ---- Stacking order and place in the hex ----

XCString& Move::ChangeStackOrder(XCString& out, int x, int y, const int positions[], int count, bool toTop)
{
    const int size = static_cast<int>(HexRecords(x, y).size());
    // This is answered before the check because CanChangeStackOrder charges movement when it
    // succeeds, and a unit already in place would pay for nothing. Only a single selected unit is
    // compared; a larger selection always goes on to the check.
    if (count == 1 && positions[0] == (toTop ? 1 : size)) {
        out = "Unit is already at the requested position";
        return out;
    }
    out = CanChangeStackOrder(x, y, positions, count);
    // An empty text means that the cost has been paid, so the move must follow at once.
    if (out.Length() == 0)
        toTop ? MoveToTop(x, y, positions, count) : MoveToBottom(x, y, positions, count);
    return out;
}

XCString& Move::TryToTopOfStack(XCString& out, int x, int y, const int positions[], int count)
{
    return ChangeStackOrder(out, x, y, positions, count, true);
}

XCString& Move::TryToBottomOfStack(XCString& out, int x, int y, const int positions[], int count)
{
    return ChangeStackOrder(out, x, y, positions, count, false);
}

// Unlike the stacking order, the place in the hex can be changed in any phase and costs no
// movement here. Only an empty selection or a hex of the other side is refused.
XCString& Move::ChangePlaceInHex(XCString& out, int x, int y, const int positions[], int count, bool front)
{
    if (count == 0)
        out = "No units have been selected to change position";
    else if (OtherSidesHex(x, y))
        out = "Cannot change position of units from other side";
    else {
        out = "";
        front ? ReassignPositions(x, y, positions, count) : ChangePosition(x, y, positions, count);
    }
    return out;
}

XCString& Move::TryMoveToFront(XCString& out, int x, int y, const int positions[], int count)
{
    return ChangePlaceInHex(out, x, y, positions, count, true);
}

XCString& Move::TryMoveToBack(XCString& out, int x, int y, const int positions[], int count)
{
    return ChangePlaceInHex(out, x, y, positions, count, false);
}

// ---- Text wrappers ----

XCString& Move::TryTurnClockwise(XCString& out, int x, int y, const int positions[], int count)
{
    return Answer(out, TurnClockwise(x, y, positions, count));
}

XCString& Move::TryTurnCounterclockwise(XCString& out, int x, int y, const int positions[], int count)
{
    return Answer(out, TurnCounterclockwise(x, y, positions, count));
}

XCString& Move::TryAboutFace(XCString& out, int x, int y, const int positions[], int count)
{
    return Answer(out, AboutFace(x, y, positions, count));
}

// The report is separate from the answer: a change that succeeds gives an empty answer and may
// still have disorder to tell of in the report.
XCString& Move::TryChangeFormation(XCString& out, int x, int y, const int positions[], int count, XCString& report)
{
    return Answer(out, ChangeFormation(x, y, positions, count, report));
}

XCString& Move::TryChangeSquare(XCString& out, int x, int y, const int positions[], int count, XCString& report)
{
    return Answer(out, ChangeSquare(x, y, positions, count, report));
}

XCString& Move::TryChangeExtendedLine(XCString& out, int x, int y, const int positions[], int count, HexPos flank,
                                      XCString& report)
{
    return Answer(out, ChangeExtendedLine(x, y, positions, count, flank, report));
}

XCString& Move::TryCharge(XCString& out, int x, int y, const int positions[], int count, XCString& report)
{
    return Answer(out, Charge(x, y, positions, count, report));
}

// Both positions and count can change. After a full deployment count is 0, so the caller has to
// select again before the next command.
XCString& Move::TryChangeSkirmishers(XCString& out, int x, int y, int positions[], int& count, bool deployAll)
{
    return Answer(out, ChangeSkirmishers(x, y, positions, count, deployAll));
}

XCString& Move::TryToggleBreastworks(XCString& out, int x, int y, const int positions[], int count)
{
    return Answer(out, ToggleBreastworks(x, y, positions, count));
}

XCString& Move::TryToggleRepair(XCString& out, int x, int y, const int positions[], int count)
{
    return Answer(out, ToggleRepair(x, y, positions, count));
}

XCString& Move::TryRemoveFromMap(XCString& out, int x, int y, const int positions[], int count)
{
    return Answer(out, RemoveFromMap(x, y, positions, count));
}

// The count is passed on by reference, so a change made to the selection during the move reaches
// the caller together with the answer.
XCString& Move::TryMove(XCString& out, int fromX, int fromY, int toX, int toY, int positions[], int& count,
                        XCString& report)
{
    return Answer(out, MoveUnits(fromX, fromY, toX, toY, positions, count, report));
}

XCString& Move::TryPlaceReinforcement(XCString& out, const UnitGroup& group, XCList<HexPos>& changedHexes)
{
    return Answer(out, PlaceReinforcement(group, changedHexes));
}
