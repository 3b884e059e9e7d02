// The computer opponent's map-wide pass: what no order covers. Infantry forms or leaves
// square against cavalry, threatened columns deploy, guns unlimber when the enemy comes into
// reach, skirmishers return to their parents, the stacking order of hexes is put right and
// leaders rejoin their formations; the first action found ends the pass.
#include "AIMove.h"

#include "RecordTraits.h"

#include <vector>

// Walks the raster cursor over the side's own hexes and offers each hex to a chain of handlers,
// where the first to act returns true and the rest are skipped. The cursor is neither set at the
// start nor moved on after an action, so the next call takes up the same hex and can find a
// further action there. The handlers defined here change the units first, then report the change
// and append the hex to pathHexes. Those that open fire do so last, because CheckFireInPlace can
// shrink the selection.
bool AIMove::MapPass(XCList<HexPos>& pathHexes)
{
    for (; CursorHex().x != -1; NextRasterHex()) {
        const int x = CursorHex().x;
        const int y = CursorHex().y;
        if (SideOfHex(x, y) != _side)
            continue;
        // The flag is not needed here, since a true result ends the pass whether or not the
        // deployed units survive.
        bool allLost = false;
        if (SquareAction(x, y, pathHexes) || DeployThreatened(x, y, pathHexes, allLost) ||
            UnlimberInHex(x, y, pathHexes) || RecallSkirmishers(x, y, pathHexes, false) ||
            InfantryToBottom(x, y, pathHexes) || SkirmishersToTop(x, y, pathHexes) || LeadersInHex(x, y, pathHexes))
            return true;
    }
    return false;
}

bool AIMove::SquareAction(int x, int y, XCList<HexPos>& pathHexes)
{
    if (SideOfHex(x, y) != _side || !HasInfantry(x, y))
        return false;
    // An extended line is recalled before any square is formed. As each is an action of its own,
    // the square can follow when the pass returns to this hex.
    if (NeedsSquare(x, y))
        return RecallExtendedLine(x, y, pathHexes) || ChangeSquare(x, y, pathHexes, true);
    // The gap between the two limits stops units from switching back and forth. With a tuning
    // value of 4, cavalry within 4 can call for a square, which is kept at 5 and 6 and given up
    // from 7.
    if (AICavalryDistance(x, y) <= 3 * Tuning()[AITuning::SquareCavalryDistance] / 2)
        return false;
    return ChangeSquare(x, y, pathHexes, false);
}

bool AIMove::ChangeSquare(int x, int y, XCList<HexPos>& pathHexes, bool into)
{
    std::vector<int> positions;
    int position = 1;
    for (const auto* node = HexUnits(x, y).First(); node; node = node->_next, ++position) {
        const UnitState& unit = node->_item;
        // Each unit is tested alone, so one that may not change does not spoil the joint change
        // below.
        if (Record::IsInfantry(unit) && Record::IsInSquare(unit) != into && CanChangeSquare(x, y, &position, 1))
            positions.push_back(position);
    }
    int count = static_cast<int>(positions.size());
    XCString text;
    // The qualified name is needed: without it the lookup finds this class's own ChangeSquare,
    // which takes other parameters.
    if (count == 0 || !Move::ChangeSquare(x, y, positions.data(), count, text))
        return false;
    ReportSquare(x, y, positions.data(), count, text, into);
    pathHexes.Append(HexPos(x, y));
    CheckFireInPlace(x, y, positions.data(), count);
    return true;
}

bool AIMove::RecallExtendedLine(int x, int y, XCList<HexPos>& pathHexes)
{
    int position = 1;
    for (const auto* node = HexUnits(x, y).First(); node; node = node->_next, ++position) {
        const UnitState& unit = node->_item;
        if (!Record::IsInfantry(unit) || !Record::IsExtended(unit) || !CanChangeExtendedLine(x, y, &position, 1))
            continue;
        // The item is kept because the merge can remove the record that held it; the merged unit
        // is looked up by this item afterwards.
        const Item* item = unit.item;
        XCString text;
        if (!ChangeExtendedLine(x, y, &position, 1, HexPos(-1, -1), text))
            continue;
        // The report names the merged unit where it stands now.
        int merged = Changes::PositionOf(x, y, FindItemRecord(item, x, y));
        ReportExtendedLine(x, y, &merged, merged != 0 ? 1 : 0, text);
        pathHexes.Append(HexPos(x, y));
        // Returns at once, since the change may have altered the list that the loop is walking.
        return true;
    }
    return false;
}

bool AIMove::UnlimberInHex(int x, int y, XCList<HexPos>& pathHexes)
{
    if (Terrain(x, y) == TerrainType::Water || IsNearCrossing(x, y, false))
        return false;
    for (const UnitState* unit : HexRecords(x, y))
        if (UnlimberGun(*unit, x, y, pathHexes))
            return true;
    return false;
}

// Acts for a limbered gun in a spotted hex with the enemy inside FireReach. A refused change of
// formation leaves the hex to the later handlers.
bool AIMove::UnlimberGun(const UnitState& unit, int x, int y, XCList<HexPos>& pathHexes)
{
    if (!Record::IsGun(unit) || !Record::IsInTravel(unit) || SpottedLevel(x, y) != 1 ||
        FireReach(unit) < AIEnemyDistance(x, y))
        return false;
    int position = Changes::PositionOf(x, y, &unit);
    XCString text;
    if (position == 0 || !ChangeFormation(x, y, &position, 1, text))
        return false;
    // The gun is read again by its position, so nothing rests on the old reference after the
    // change. Turning is an extra: if no better facing exists, the unlimbering still counts as the
    // action.
    const UnitState* gun = HexUnits(x, y).Item(position) ? &HexUnits(x, y).Item(position)->_item : nullptr;
    if (gun && !IsFacingSafe(x, y, gun->facing.Value()))
        TurnUnitsFacing(&position, 1, x, y, gun->facing.Value());
    ReportUnlimber(x, y, &position, 1, text);
    pathHexes.Append(HexPos(x, y));
    int count = 1;
    CheckFireInPlace(x, y, &position, count);
    return true;
}

// Formed, unrouted infantry on top of the stack makes way for guns of its own side. An empty
// answer from TryToBottomOfStack means success.
bool AIMove::InfantryToBottom(int x, int y, XCList<HexPos>& pathHexes)
{
    const UnitState* top = TopUnitOfHex(x, y);
    if (!top || !Record::IsInfantry(*top) || Record::IsSkirmisher(*top) || Record::IsRouted(*top) ||
        !HasGunsOfSide(x, y, _side, false))
        return false;
    int position = 1;
    XCString refusal;
    if (TryToBottomOfStack(refusal, x, y, &position, 1) != "")
        return false;
    // The unit is last in the stack after the move, so the count of the hex is its new position.
    int last = HexUnits(x, y).Count();
    ReportStackOrder(x, y, &last, 1, XCString(""), false);
    pathHexes.Append(HexPos(x, y));
    return true;
}

bool AIMove::SkirmishersToTop(int x, int y, XCList<HexPos>& pathHexes)
{
    int position = 1;
    for (const auto* node = HexUnits(x, y).First(); node; node = node->_next, ++position) {
        const UnitState& unit = node->_item;
        if (!Record::IsSkirmisher(unit) || Record::IsRouted(unit) || position == 1)
            continue;
        // Skirmishers go up only while their strength in the hex is at most an eighth of the
        // stacking limit, for instance 150 of 1200, and while a formed unit stands above them.
        if (SkirmisherStrength(x, y) > _parameters._maxStacking / 8 || OnlySkirmishers(x, y) ||
            IsAheadOfFormed(x, y, position))
            continue;
        XCString refusal;
        if (TryToTopOfStack(refusal, x, y, &position, 1) != "")
            continue;
        int first = 1;
        ReportStackOrder(x, y, &first, 1, XCString(""), true);
        pathHexes.Append(HexPos(x, y));
        return true;
    }
    return false;
}

// Looks at the positions above the given one. Detachments and records that are not units do not
// count as formed, so position 4 may be ahead even with three records over it.
bool AIMove::IsAheadOfFormed(int x, int y, int position) const
{
    int above = 1;
    for (const auto* node = HexUnits(x, y).First(); node && above < position; node = node->_next, ++above)
        if (Record::IsUnit(node->_item) && !Record::IsDetachment(node->_item))
            return false;
    return true;
}

bool AIMove::LeadersInHex(int x, int y, XCList<HexPos>& pathHexes)
{
    // Leaders with spent movement are passed over, which keeps the pass from finding the same
    // leader again and again.
    return AnyUnitActs(x, y, [&](UnitState& unit) { return !HasSpentMovement(unit) && LeaderAction(unit, pathHexes); });
}
