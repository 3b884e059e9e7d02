// The computer opponent's facing and march-formation choices.
#include "AIMove.h"

#include "GameMath.h"
#include "HexGeometry.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <vector>

namespace {

// Scores facings by comparing enemy distances in the neighbouring hexes, turns units whose front
// is badly placed, and puts selections into column before a march. FaceWithLeader tries the
// leader's facing first and falls back on FaceEnemy, which goes through TurnUnitsFacing,
// ChooseFacing and PickSide to TurnTo. Selections are arrays of one-based stack positions in one
// hex, so an index into HexRecords is one less than its position. The column methods refuse to act
// when a line unit would be left unselected in the hex.
bool IsSelected(int position, const int positions[], int count)
{
    for (int i = 0; i < count; ++i)
        if (positions[i] == position)
            return true;
    return false;
}

} // namespace

// ---- Facing ----

bool AIMove::IsFacingSafe(int x, int y, int facing) const
{
    const Direction f(facing);
    HexPos front1;
    HexPos front2;
    // The front is two hexes, the one at the facing and the next at one turn; if either cannot be
    // had, the facing is refused.
    if (!Neighbour(f, x, y, front1) || !Neighbour(f.Rotate(1), x, y, front2))
        return false;
    const int dFront1 = AIEnemyDistance(front1.x, front1.y);
    const int dFront2 = AIEnemyDistance(front2.x, front2.y);
    const int dHere = AIEnemyDistance(x, y);
    // A neighbour outside the front that lies nearer the enemy than the front and the hex.
    const auto threatens = [&](int turns) {
        HexPos n;
        if (!Neighbour(f.Rotate(turns), x, y, n))
            return false;
        const int d = AIEnemyDistance(n.x, n.y);
        // Being nearer than one of the two front hexes is enough. With fronts at 2 and 3 and this
        // hex at 3, a neighbour at 2 threatens; with both fronts at 2 it does not.
        return (d < dFront1 || d < dFront2) && d < dHere;
    };
    const bool skirmishersOnly = OnlySkirmishers(x, y);
    for (int turns : {3, 4, 2})
        if (threatens(turns) && !skirmishersOnly)
            return false;
    // Skirmishers alone in the hex accept a threat from any of the four hexes outside the front;
    // formed units accept none.
    if (threatens(5))
        return skirmishersOnly;
    return true;
}

// Tries the reverse of the given facing first, then the pairs one, two and three turns to either
// side. The given facing itself is not tested on its own: FaceEnemy and UnlimberGun come here
// after IsFacingSafe has refused it. None means that no candidate passed.
int AIMove::ChooseFacing(int x, int y, int facing) const
{
    const Direction f(facing);
    if (IsFacingSafe(x, y, f.Opposite().Value()))
        return f.Opposite().Value();
    for (int turns = 1; turns <= 3; ++turns) {
        const int side = PickSide(x, y, f.Rotate(-turns).Value(), f.Rotate(turns).Value());
        if (Direction(side).IsValid())
            return side;
    }
    return Direction::None;
}

// One acceptable side wins outright and none gives None. With two, the enemy's centre decides, and
// chance settles what is left.
int AIMove::PickSide(int x, int y, int first, int second) const
{
    const bool firstSafe = IsFacingSafe(x, y, first);
    const bool secondSafe = IsFacingSafe(x, y, second);
    if (!firstSafe || !secondSafe)
        return firstSafe ? first : secondSafe ? second : Direction::None;
    const HexPos centre = EnemyCentreNear(x, y);
    if (!(centre == HexPos(-1, -1))) {
        // A first side that does not cover the centre loses even if the second does not cover it
        // either.
        if (!IsInArc(x, y, Direction(first), centre.x, centre.y))
            return second;
        if (!IsInArc(x, y, Direction(second), centre.x, centre.y))
            return first;
    }
    return RandomNumber(false) < 0.5 ? first : second;
}

// Averages the hexes, not the units, so a crowded hex weighs no more than a thin one. The result
// (-1, -1) tells PickSide that no enemy combat unit is within the radius.
HexPos AIMove::EnemyCentreNear(int x, int y) const
{
    const int radius = Tuning()[AITuning::CloseDistance];
    const int enemy = OtherSide(_side);
    int x0 = 0;
    int x1 = -1;
    int y0 = 0;
    int y1 = -1;
    ClampRange(x, y, radius, x0, x1, y0, y1);
    int sumX = 0;
    int sumY = 0;
    int hexes = 0;
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HexDistance(x, y, hx, hy) <= radius && SideOfHex(hx, hy) == enemy && HasCombatUnit(hx, hy)) {
                sumX += hx;
                sumY += hy;
                ++hexes;
            }
    if (hexes == 0)
        return HexPos(-1, -1);
    // Integer division rounds down: hexes (4,6), (5,6) and (5,7) sum to 14 and 19, giving (4,6).
    return HexPos(sumX / hexes, sumY / hexes);
}

// All selected units must share the facing from, because one turn is applied to the whole
// selection. Equal facings count as no turn and return false.
bool AIMove::TurnTo(int x, int y, const int positions[], int count, int from, int to)
{
    const Direction start(from);
    const Direction goal(to);
    if (!start.IsHexside() || !goal.IsHexside())
        return false;
    // The hexsides from the one to the other, clockwise.
    switch ((goal.Index() - start.Index() + 6) % 6) {
    case 1: return TurnClockwise(x, y, positions, count);
    // Adding 6 keeps the difference positive: from index 5 to 1 it is (1 - 5 + 6) % 6 = 2. When
    // the double turn is refused, a single one towards the goal still counts as success.
    case 2: return TurnTwiceClockwise(x, y, positions, count) || TurnClockwise(x, y, positions, count);
    case 3: return AboutFace(x, y, positions, count);
    case 4: return TurnTwiceCounterclockwise(x, y, positions, count) || TurnCounterclockwise(x, y, positions, count);
    case 5: return TurnCounterclockwise(x, y, positions, count);
    default: return false;
    }
}

// Takes from the selection those units that have the given facing and may turn, so that the one
// turn TurnTo works out fits them all.
bool AIMove::TurnUnitsFacing(const int positions[], int count, int x, int y, int facing)
{
    const int goal = ChooseFacing(x, y, facing);
    if (!Direction(goal).IsValid())
        return false;
    std::vector<int> turning;
    for (int i = 0; i < count; ++i) {
        const UnitState* record = SelectedRecord(x, y, positions[i]);
        if (record && record->facing == Direction(facing) && CanTurn(*record))
            turning.push_back(positions[i]);
    }
    if (turning.empty())
        return false;
    return TurnTo(x, y, turning.data(), static_cast<int>(turning.size()), facing, goal);
}

bool AIMove::FaceEnemy(int x, int y, const int positions[], int count)
{
    bool turned = false;
    for (int i = 0; i < count; ++i) {
        // The record is read afresh for each position, since turning an earlier unit also turns
        // the others that shared its facing. Those are then judged by their new facing.
        const UnitState* record = SelectedRecord(x, y, positions[i]);
        if (!record)
            continue;
        const int facing = record->facing.Value();
        if (!IsFacingSafe(x, y, facing) && TurnUnitsFacing(positions, count, x, y, facing))
            turned = true;
    }
    return turned;
}

// The leader's facing is judged at the units' hex, not at his own. Units turn to it one at a time
// because each may start from a different facing; FaceEnemy runs only if none of them turned.
bool AIMove::FaceWithLeader(int x, int y, const int positions[], int count, const AIOrder& order)
{
    const bool leaderKnown = order.leaderHex.x != -1 && order.leaderHex.y != -1;
    const Direction d = leaderKnown ? order.leader.facing : Direction(Direction::None);
    bool turned = false;
    if (d.IsHexside() && IsFacingSafe(x, y, d.Value()))
        for (int i = 0; i < count; ++i) {
            const UnitState* record = SelectedRecord(x, y, positions[i]);
            if (record && !(record->facing == d) && TurnTo(x, y, &positions[i], 1, record->facing.Value(), d.Value()))
                turned = true;
        }
    return turned || FaceEnemy(x, y, positions, count);
}

bool AIMove::CanTurn(const UnitState& unit) const
{
    return !Record::IsInSquare(unit) && !Record::IsUncrewed(unit) && !Record::IsWagon(unit);
}

// ---- Formation ----

bool AIMove::MayChangeFormation(const UnitState& unit, int x, int y) const
{
    if (!Record::IsUnit(unit) || IsMountedCavalry(unit) || Record::IsSkirmisher(unit))
        return false;
    // A square may be given up for another formation only with cavalry at twice the square
    // distance or more: with a tuning value of 4, at 8 hexes.
    return !Record::IsInSquare(unit) || AICavalryDistance(x, y) >= 2 * Tuning()[AITuning::SquareCavalryDistance];
}

// Counts infantry and cavalry outside travel formation; a gun or a leader left behind does not
// block the change.
bool AIMove::LeavesLineBehind(int x, int y, const int positions[], int count) const
{
    const auto records = HexRecords(x, y);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const UnitState& r = *records[i];
        if ((Record::IsInfantry(r) || Record::IsCavalry(r)) && !Record::IsInTravel(r) &&
            !IsSelected(static_cast<int>(i) + 1, positions, count))
            return true;
    }
    return false;
}

// The counterpart for deploying: DeployThreatened gives up if unselected infantry would stay in
// column. Skirmishers are not counted.
bool AIMove::LeavesColumnBehind(int x, int y, const int positions[], int count) const
{
    const auto records = HexRecords(x, y);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const UnitState& r = *records[i];
        if (Record::IsInfantry(r) && Record::IsInTravel(r) && !Record::IsSkirmisher(r) &&
            !IsSelected(static_cast<int>(i) + 1, positions, count))
            return true;
    }
    return false;
}

// Widens the selection to every eligible unit in the hex with the same formation as the first
// selected one. Units of formations above or below it do not match, as the pointers are compared.
bool AIMove::FormFormationColumn(int x, int y, const int positions[], int count)
{
    if (count <= 0 || LeavesLineBehind(x, y, positions, count))
        return false;
    const UnitState* first = SelectedRecord(x, y, positions[0]);
    if (!first)
        return false;
    const Item* formation = first->Formation();
    std::vector<int> forming;
    const auto records = HexRecords(x, y);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const UnitState& r = *records[i];
        if (r.Formation() == formation && !Record::IsInTravel(r) && MayChangeFormation(r, x, y))
            forming.push_back(static_cast<int>(i) + 1);
    }
    return ChangeToColumn(x, y, forming);
}

bool AIMove::FormSelectionColumn(int x, int y, const int positions[], int count, bool markLeaders)
{
    if (count <= 0 || LeavesLineBehind(x, y, positions, count))
        return false;
    std::vector<int> forming;
    const auto records = HexRecords(x, y);
    for (int i = 0; i < count; ++i) {
        if (positions[i] < 1 || positions[i] > static_cast<int>(records.size()))
            continue;
        UnitState* record = records[static_cast<std::size_t>(positions[i] - 1)];
        // The mark is set even if the change of formation then fails. AdvanceUnit reads it to
        // start a line at the leader's hex.
        if (markLeaders && Record::IsLeader(*record))
            record->flags |= UnitFlag::MarchMark;
        if (!Record::IsInTravel(*record) && MayChangeFormation(*record, x, y))
            forming.push_back(positions[i]);
    }
    return ChangeToColumn(x, y, forming);
}

bool AIMove::ChangeToColumn(int x, int y, const std::vector<int>& forming)
{
    const int count = static_cast<int>(forming.size());
    // Checked again because forming may be smaller than the selection: a line unit that
    // MayChangeFormation refused would now be left behind.
    if (count == 0 || LeavesLineBehind(x, y, forming.data(), count))
        return false;
    XCString text("");
    if (!ChangeFormation(x, y, forming.data(), count, text))
        return false;
    ReportFormationChange(x, y, forming.data(), count, text);
    return true;
}

// Passes on only units already at work, so idle ones in the selection are not touched by the
// toggle. AdvanceGroup counts a true result as a change made before the move.
bool AIMove::StopBreastworks(int x, int y, const int positions[], int count)
{
    std::vector<int> working;
    for (int i = 0; i < count; ++i) {
        const UnitState* record = SelectedRecord(x, y, positions[i]);
        if (record && Record::HasFlags(*record, UnitFlag::MakingBreastworks))
            working.push_back(positions[i]);
    }
    if (working.empty())
        return false;
    ToggleBreastworks(x, y, working.data(), static_cast<int>(working.size()));
    return true;
}
