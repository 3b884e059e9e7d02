// The Move layer: its engine operations, the path-finder's graph, the selection helpers and
// the push-back tests of skirmishers.
#include "Move.h"

#include "HexGeometry.h"
#include "MovementAllowance.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

// The base layer supplies neutral answers: a cost of 0 makes each neighbour impassable in
// FillAdjacentStates, and the retreat hex (-1, -1) makes HasRetreatHex false. A derived layer has
// to override these before searches or push-backs can succeed.
int Move::StepCost(int, int, int, int) { return 0; }
int Move::CostScale() const { return 1; }
HexPos Move::RetreatHex(int, int, const int[], int, bool, bool) { return HexPos(-1, -1); }
int Move::ShortPath(int, int, int, int, XCList<HexPos>&, int&, bool, int, int, int) { return -1; }

// Numbers the hexes row by row: with a width of 50, hex (3, 2) becomes 2 * 50 + 3 = 103. Nothing
// is range-checked, so an x outside the row would alias a hex of another row.
astar::State Move::StateOf(int x, int y) const
{
    return static_cast<astar::State>(y) * static_cast<astar::State>(Width()) + static_cast<astar::State>(x);
}

HexPos Move::HexOf(astar::State state) const
{
    // A width of 0 would make the division and remainder below undefined, hence the floor of 1.
    const astar::State width = static_cast<astar::State>(std::max(1, Width()));
    return HexPos(static_cast<int>(state % width), static_cast<int>(state / width));
}

// The search finds a cheapest path only while this estimate does not exceed the real cost, so an
// override of CostScale must stay at or below the cheapest StepCost per hex.
float Move::EstimateCost(astar::State a, astar::State b)
{
    const HexPos from = HexOf(a);
    const HexPos to = HexOf(b);
    return static_cast<float>(CostScale() * HexDistance(from.x, from.y, to.x, to.y));
}

// The neighbours' hexes and unit lists are fetched together before the first step is weighed:
// a step's cost waits mostly on their memory.
std::size_t Move::FillAdjacentStates(astar::State state, std::span<astar::StateCost, astar::kAdjacentRoom> out)
{
    const HexPos hex = HexOf(state);
    if (!IsOnMap(hex.x, hex.y))
        return 0;
    std::array<HexPos, HexsideCount> neighbours;
    std::size_t count = 0;
    // Neighbour writes straight into the next free slot, and count moves on only when it succeeds,
    // so a side without a neighbour leaves no gap.
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
        if (Neighbour(d, hex.x, hex.y, neighbours[count])) {
            PrefetchHex(neighbours[count]);
            ++count;
        }
    for (std::size_t i = 0; i < count; ++i) {
        const HexPos n = neighbours[i];
        const int cost = StepCost(hex.x, hex.y, n.x, n.y);
        // StepCost says 0 for a forbidden step, which the search would take as a free one; it is
        // translated here. Impassable neighbours stay in the list and are included in the returned
        // count.
        out[i] = {StateOf(n.x, n.y), cost == 0 ? astar::kImpassable : static_cast<float>(cost)};
    }
    return count;
}

void Move::PrefetchHex(HexPos hex) const
{
    const MapHex& cell = Hex(hex.x, hex.y);
    // A hex may straddle two cache lines.
    __builtin_prefetch(&cell);
    __builtin_prefetch(reinterpret_cast<const char*>(&cell) + sizeof(MapHex) - 1);
    __builtin_prefetch(&_hexUnits[hex.x][hex.y]);
}

// Appends to out without clearing it. The fixed room is filled first and just its used part is
// copied.
void Move::AdjacentStates(astar::State state, std::vector<astar::StateCost>& out)
{
    std::array<astar::StateCost, astar::kAdjacentRoom> room{};
    const std::size_t count = FillAdjacentStates(state, room);
    out.insert(out.end(), room.begin(), room.begin() + static_cast<std::ptrdiff_t>(count));
}

void Move::DescribeState(astar::State) {}

// Returning false lets a check store its reason and fail in one statement.
bool Move::Refuse(const char* text)
{
    _refusal = text;
    return false;
}

bool Move::IsOpenWater(int x, int y) const
{
    return IsOnMap(x, y) && Terrain(x, y) == TerrainType::Water && _season != SeasonFrozen;
}

int Move::Allowance(const UnitState& record) const { return MovementAllowance(_parameters, record, false); }

// Compares with the side to move alone, so any other value of SideOfHex counts, whereas the
// overrun tests ask for OtherSide(_side) exactly.
bool Move::OtherSidesHex(int x, int y) const { return _side != SideOfHex(x, y); }

// ---- Selection helpers ----

void Move::SelectStack(int x, int y, int positions[], int& count, bool allUnits) const
{
    // Entries go in from positions[count], so the caller sets count beforehand and provides room
    // for the whole stack. With two leaders above two regiments, a call without allUnits appends
    // 1, 2, 3 and stops.
    int position = 0;
    for (const UnitState* record : HexRecords(x, y)) {
        positions[count++] = ++position;
        if (!allUnits && !Record::IsLeader(*record))
            return;
    }
}

void Move::TrimSelectionToLimits(int x, int y, const int positions[], int& count) const
{
    const auto records = HexRecords(x, y);
    int strength = 0;
    int counters = 0;
    int wagons = 0;
    for (int i = 0; i < count; ++i) {
        const int p = positions[i];
        // A position outside the stack is passed over but keeps its place in the selection;
        // CompactSelection is what removes such entries.
        if (p < 1 || p > static_cast<int>(records.size()))
            continue;
        const UnitState& record = *records[p - 1];
        if (Record::IsLeader(record))
            continue;
        // Strength is added before its test, while counter points are added after theirs. With a
        // limit of 12, a first unit of 14 points is tested as 1 and passes, then its full 14 are
        // booked, so the next non-leader is cut.
        strength += StackStrength(record);
        const int points = CounterPoints(record);
        // Each unit counts its own counter points, so a trimmed stack never exceeds the limit;
        // the first one may always try.
        const bool cut = (i > 0 && strength > _parameters._maxStacking) ||
                         counters + (i > 0 ? points : 1) > _parameters._maxCounters ||
                         (Record::IsWagon(record) && wagons > 0);
        if (cut) {
            // Shortening count is the whole cut: the array keeps its contents, and the unit at i
            // and those after it drop out.
            count = i;
            return;
        }
        counters += points;
        wagons += Record::IsWagon(record) ? 1 : 0;
    }
}

void Move::CompactSelection(int x, int y, int positions[], int& count) const
{
    const int size = static_cast<int>(HexRecords(x, y).size());
    // Kept positions move forward in their old order; what lies beyond the new count is leftover.
    const int* end = std::remove_if(positions, positions + count, [size](int p) { return p < 1 || p > size; });
    count = static_cast<int>(end - positions);
}

// The range test precedes the lookup in records, so positions outside the stack are not
// dereferenced and stay selected.
void Move::DropLeaders(int x, int y, int positions[], int& count) const
{
    const auto records = HexRecords(x, y);
    const int size = static_cast<int>(records.size());
    const int* end = std::remove_if(positions, positions + count,
                                    [&](int p) { return p >= 1 && p <= size && Record::IsLeader(*records[p - 1]); });
    count = static_cast<int>(end - positions);
}

namespace {

// Ships over supply wagons over units over leaders; the first of equal kinds.
const UnitState* TopOf(const std::vector<const UnitState*>& records)
{
    // Stays null when there are no records or none has an item, so callers must expect null.
    const UnitState* top = nullptr;
    for (const UnitState* record : records)
        if (record->item && (!top || record->item->Kind() > top->item->Kind()))
            top = record;
    return top;
}

} // namespace

const UnitState* Move::TopUnitOfHex(int x, int y) const { return TopOf(HexRecords(x, y)); }

const UnitState* Move::TopUnitOfSelection(int x, int y, const int positions[], int count) const
{
    return TopOf(SelectedRecords(x, y, positions, count));
}

bool Move::MayDeployMultiple(const UnitState& record)
{
    return record.item && (record.item->IsLight() || record.item->IsGuard() || record.item->IsPioneer());
}

// Matches records by address, not by position. False as well when nobody stays behind, since at
// least one leader must remain.
bool Move::LeavesOnlyLeaders(int x, int y, const int positions[], int count) const
{
    const auto selected = SelectedRecords(x, y, positions, count);
    bool leader = false;
    for (const UnitState* record : HexRecords(x, y)) {
        if (std::find(selected.begin(), selected.end(), record) != selected.end())
            continue;
        if (!Record::IsLeader(*record))
            return false;
        leader = true;
    }
    return leader;
}

bool Move::IsOverrunnableHex(int nonLeaders, int x, int y) const
{
    // Leaders alone cannot overrun, and the target must belong to the opponent.
    if (nonLeaders == 0 || SideOfHex(x, y) != OtherSide(_side))
        return false;
    return !AnyInHex(
        x, y, [](const UnitState& r) { return !Record::IsLeader(r) && !Record::IsWagon(r) && !Record::IsUncrewed(r); });
}

bool Move::SelectionCanOverrun(int fromX, int fromY, int toX, int toY, const int positions[], int count) const
{
    return IsOverrunnableHex(SelectionNonLeaderCount(fromX, fromY, positions, count), toX, toY);
}

bool Move::IsChargeOverrunHex(bool allCharging, int fromX, int fromY, int toX, int toY) const
{
    // The direction is checked to be a real hexside before IsObstructedHexside uses it, so hexes
    // that are not adjacent fail early.
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    return allCharging && d.IsHexside() && IsOnMap(fromX, fromY) && SideOfHex(toX, toY) == OtherSide(_side) &&
           IsOpenTerrain(toX, toY) && !IsObstructedHexside(fromX, fromY, d, _season) &&
           OnlyLeadersSkirmishersOrGuns(toX, toY);
}

bool Move::SelectionCanChargeOverrun(int fromX, int fromY, int toX, int toY, const int positions[], int count) const
{
    return IsChargeOverrunHex(SelectionAllCharging(fromX, fromY, positions, count), fromX, fromY, toX, toY);
}

bool Move::CanOverrun(int fromX, int fromY, int toX, int toY, const int positions[], int count) const
{
    return SelectionCanOverrun(fromX, fromY, toX, toY, positions, count) ||
           SelectionCanChargeOverrun(fromX, fromY, toX, toY, positions, count);
}

// The strength test comes first, so the virtual RetreatHex is consulted only for a push that is
// otherwise possible.
bool Move::CanPushBack(int fromX, int fromY, int toX, int toY, const int positions[], int count)
{
    return CanPushSkirmishers(PushingStrength(fromX, fromY, toX, toY, positions, count), toX, toY) &&
           HasRetreatHex(toX, toY, true);
}

bool Move::IsExitHex(int x, int y) const
{
    if (!IsOnMap(x, y))
        return false;
    const MapHex& hex = Hex(x, y);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (!Neighbour(d, x, y, n))
            return true;
        if (Terrain(n.x, n.y) != TerrainType::Blocked)
            continue;
        const bool road = hex.Sides(HexsideLayer::Pike).Contains(d) || hex.Sides(HexsideLayer::Road).Contains(d) ||
                          hex.Sides(HexsideLayer::Rail).Contains(d);
        // Blocked terrain next door counts as an exit unless a creek runs along that side; a pike,
        // road or rail across the side opens it again.
        if (road || !hex.Sides(HexsideLayer::Creek).Contains(d))
            return true;
    }
    return false;
}

int Move::NearestUnitOfSide(int x, int y, int side, int radius, int exceptX, int exceptY) const
{
    if (!IsOnMap(x, y))
        return radius;
    int x0, x1, y0, y1;
    ClampRange(x, y, radius, x0, x1, y0, y1);
    // The result starts at radius and can only shrink: with a radius of 5, a unit 3 hexes away
    // gives 3, while 5 means either none nearer or none at all.
    int nearest = radius;
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            if ((hx == x && hy == y) || (hx == exceptX && hy == exceptY))
                continue;
            if (SideOfHex(hx, hy) == side && HasCombatUnit(hx, hy))
                nearest = std::min(nearest, HexDistance(x, y, hx, hy));
        }
    return nearest;
}

// ---- Push-back of skirmishers ----

int Move::PushingStrength(int fromX, int fromY, int toX, int toY, const int positions[], int count) const
{
    int strength = 0;
    for (const UnitState* record : SelectedRecords(fromX, fromY, positions, count)) {
        if (Record::IsSkirmisher(*record) || Record::IsRouted(*record) || !Record::IsInfantry(*record) ||
            !IsInArc(fromX, fromY, record->facing, toX, toY))
            continue;
        const bool weakened =
            Record::IsDisordered(*record) || IsObstructedStep(fromX, fromY, toX, toY, !Record::IsInTravel(*record));
        // The third is taken once, even for a unit both disordered and obstructed, and rounded
        // down per unit: two weakened units of 5 add 1 + 1 = 2.
        strength += weakened ? record->strength / 3 : record->strength;
    }
    return strength;
}

bool Move::CanPushSkirmishers(int strength, int x, int y) const
{
    // One limit serves both sides: with a maximum stacking of 1000 it is 125, so pushers need at
    // least 126 and the skirmishers may have up to 125. The pushers are therefore always stronger.
    const int limit = _parameters._maxStacking / 8;
    return (_rules & OptionalRule::PushSkirmishers) && strength > limit && SideOfHex(x, y) == OtherSide(_side) &&
           IsOpenTerrain(x, y) && HasCombatUnit(x, y) && OnlySkirmishers(x, y) && SkirmisherStrength(x, y) <= limit;
}

bool Move::HasRetreatHex(int x, int y, bool flag)
{
    // The extra slot gives data() real storage even for an empty hex.
    std::vector<int> positions(HexRecords(x, y).size() + 1);
    int count = 0;
    SelectStack(x, y, positions.data(), count, true);
    // The two switches of RetreatHex are always opposite; CanPushBack passes true, which asks with
    // organisation off and parent on.
    return !(RetreatHex(x, y, positions.data(), count, !flag, flag) == HexPos(-1, -1));
}
