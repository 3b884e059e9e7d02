// The Forces layer's operations on the battle state: the hex queries, the per-hex
// changes, putting unit records into hexes, moving and removing them with their facing
// and position slot, losses and victory points, formation strengths, the status line
// and the shift of the whole state with its map.
#include "Forces.h"

#include "HexGeometry.h"
#include "Item.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <limits>

namespace {

// A record without an item belongs to no side, which IsSide then rejects.
int SideOfRecord(const UnitState& record) { return record.item ? SideOfSlot(record.item->NationSlot()) : -1; }

bool IsSide(int side) { return side == 0 || side == 1; }

// An infantry unit in line: not routed, not in column, not a skirmisher detachment.
bool IsInfantryInLine(const UnitState& record)
{
    return Record::IsUnit(record) && Record::IsInfantry(record) &&
           !Record::HasFlags(record, UnitFlag::Routed | UnitFlag::Travel | UnitFlag::Skirmishers);
}

using OffsetList = std::array<int, 6>;
// The offsets are hexside steps from the facing. A line tries its own facing first, then the side
// straight behind it, and only then the flanks.
constexpr OffsetList LineOffsets{0, 3, -1, 1, -2, 2};
// With an odd number of records one stands in the middle and the rest pair up around it: three
// records facing the same way in an empty hex get 0, -1 and 1.
constexpr OffsetList OddCountOffsets{0, -1, 1, -2, 2, 3};
// With an even number the middle stays empty as long as possible: two records get -1 and 1, four
// get -1, 1, -2 and 2.
constexpr OffsetList EvenCountOffsets{-1, 1, -2, 2, 0, 3};

// The first candidate around base that used does not hold; false when all six are used.
bool FreeSlot(Direction base, const OffsetList& offsets, DirectionSet used, Direction& slot)
{
    for (int offset : offsets) {
        const Direction candidate = base.Rotate(offset);
        if (!used.Contains(candidate)) {
            slot = candidate;
            return true;
        }
    }
    return false;
}

// Adds to value without touching the marker bit and without passing MaxHexLoss.
std::int32_t AddHexLoss(std::int32_t cell, int amount)
{
    // The marker bit shares the cell with the number but means something else, so it is taken out
    // before the addition and put back after it. A marked cell with 40 losses plus 5 becomes a
    // marked cell with 45.
    const std::int32_t marker = cell & Forces::LossMarker;
    // Summed in 64 bits, so that a large amount is cut to MaxHexLoss by the clamp instead of
    // overflowing first.
    const long long losses = static_cast<long long>(cell & ~Forces::LossMarker) + amount;
    return marker | static_cast<std::int32_t>(std::clamp<long long>(losses, 0, Forces::MaxHexLoss));
}

// Equality as NodeOf needs it to recognise a copy. Two records that agree in these fields cannot
// be told apart, so the first in the stack is taken.
bool SameRecord(const UnitState& a, const UnitState& b)
{
    return a.item == b.item && a.facing == b.facing && a.position == b.position && a.strength == b.strength &&
           a.fatigue == b.fatigue && a.movementUsed == b.movementUsed && a.flags == b.flags && a.flags2 == b.flags2;
}

// The hex moved by (dx, dy) and kept inside width x height; (-1, -1) stays no hex.
HexPos ClampedShift(HexPos hex, int dx, int dy, int width, int height)
{
    if (hex.x == -1 && hex.y == -1)
        return hex;
    // On a map 50 wide, x = 48 shifted by 5 would be 53 and becomes 49. Width and height must be
    // at least 1, or the clamp's bounds would cross.
    return HexPos(std::clamp(hex.x + dx, 0, width - 1), std::clamp(hex.y + dy, 0, height - 1));
}

// Moves every cell by (dx, dy) within the grid; cells whose source lies off the grid, or
// which lie beyond width x height, take the initial value. Columns and rows are visited
// from the far side of the shift, so that no cell is overwritten before it has been read.
template <typename T> void ShiftCells(HexGrid<T>& grid, int dx, int dy, int width, int height, const T& initial)
{
    // The loops cover the whole grid and not just width x height, because the cells beyond the new
    // size must be reset too.
    const int gridWidth = grid.Width();
    const int gridHeight = grid.Height();
    for (int i = 0; i < gridWidth; ++i) {
        // With dx = 2 the columns run from the last to the first: column 5 takes column 3, which
        // is itself rewritten only later. When dx is 0 the source lies in the same column, and the
        // order of the rows does the same work.
        const int x = dx > 0 ? gridWidth - 1 - i : i;
        for (int j = 0; j < gridHeight; ++j) {
            const int y = dy > 0 ? gridHeight - 1 - j : j;
            const int fromX = x - dx;
            const int fromY = y - dy;
            // The target must lie within the new size, but the source only within the grid. With a
            // grid 20 wide, dx = -5 and width 15, column 14 still takes its content from column
            // 19.
            if (x < width && y < height && grid.Contains(fromX, fromY)) {
                // A cell that is its own source needs no copy, so a zero shift only clears what
                // lies beyond the new size.
                if (fromX != x || fromY != y)
                    grid[x][y] = grid[fromX][fromY];
            } else {
                grid[x][y] = initial;
            }
        }
    }
}

} // namespace

// ---- Hex queries ----

const XCList<UnitState>* Forces::UnitsAt(int x, int y) const
{
    // Null means off the grid, while an empty hex gives a list without nodes; callers have to
    // handle both.
    return _hexUnits.Contains(x, y) ? &_hexUnits[x][y] : nullptr;
}

// The record that decides whose hex this is: the first one that is not uncrewed, so that abandoned
// guns on top of a stack do not speak for it. If all are uncrewed, the first record stands in.
const UnitState* Forces::OwnerUnit(int x, int y) const
{
    const XCList<UnitState>* units = UnitsAt(x, y);
    if (!units || !units->First())
        return nullptr;
    for (const XCList<UnitState>::Node* node = units->First(); node; node = node->_next)
        if ((node->_item.flags & UnitFlag::Uncrewed) == 0)
            return &node->_item;
    return &units->First()->_item;
}

UnitState* Forces::OwnerUnit(int x, int y)
{
    // This overload runs on a non-const Forces, so the const added for the shared search can be
    // taken off again.
    return const_cast<UnitState*>(static_cast<const Forces&>(*this).OwnerUnit(x, y));
}

// Gives -1 for an empty hex, a hex off the grid and an owner record without an item.
int Forces::NationOfHex(int x, int y) const
{
    const UnitState* owner = OwnerUnit(x, y);
    return owner && owner->item ? owner->item->NationSlot() : -1;
}

int Forces::SideOfOccupiedHex(int x, int y) const
{
    const int slot = NationOfHex(x, y);
    return slot == -1 ? -1 : SideOfSlot(slot);
}

// Leaders are left out, so this can be smaller than the length of the stack and must not be used
// as a stack position.
int Forces::CountUnits(int x, int y) const
{
    const XCList<UnitState>* units = UnitsAt(x, y);
    int count = 0;
    for (const XCList<UnitState>::Node* node = units ? units->First() : nullptr; node; node = node->_next)
        if (!Record::IsLeader(node->_item))
            ++count;
    return count;
}

// Leaders and wagons do not count, and neither do records that the test for Routed and Uncrewed
// matches. A hex can thus be occupied and still have no combat unit.
bool Forces::HasCombatUnit(int x, int y) const
{
    const XCList<UnitState>* units = UnitsAt(x, y);
    for (const XCList<UnitState>::Node* node = units ? units->First() : nullptr; node; node = node->_next) {
        const UnitState& record = node->_item;
        if (!Record::IsLeader(record) && !Record::IsWagon(record) &&
            !Record::HasFlags(record, UnitFlag::Routed | UnitFlag::Uncrewed))
            return true;
    }
    return false;
}

// How well the opponent of the hex's side sees it. The level comes from the opponent's grid, and a
// hex for which no opposing side results reads 0.
int Forces::SpottedLevel(int x, int y) const
{
    const int enemy = OtherSide(SideOfHex(x, y));
    if (!IsSide(enemy))
        return 0;
    return _spotted[enemy][x][y];
}

// Unlike SpottedLevel, this asks for a given side's own view, whoever is in the hex.
int Forces::SeenLevel(int side, int x, int y) const
{
    return IsSide(side) && _spotted[side].Contains(x, y) ? _spotted[side][x][y] : 0;
}

void Forces::SetSeenLevel(int side, int x, int y, int level)
{
    if (IsSide(side) && _spotted[side].Contains(x, y))
        _spotted[side][x][y] = level;
}

bool Forces::IsFullySpotted(int x, int y) const
{
    const XCList<UnitState>* units = UnitsAt(x, y);
    return SpottedLevel(x, y) == 2 && units && units->First();
}

// Starts with the opponent's sighting and then looks for any reason that fog does not hide the
// hex.
bool Forces::IsHexRevealed(int x, int y) const
{
    if (!_hexUnits.Contains(x, y))
        return false;
    if (SpottedLevel(x, y) != 0)
        return true;
    const int side = SideOfHex(x, y);
    const bool fog0 = HasFogOfWar(0);
    const bool fog1 = HasFogOfWar(1);
    // A side without fog of war shows its own hexes at once. A hex of no side counts as hidden
    // here and needs one of the later reasons.
    const bool hiddenBySide = side == -1 || HasFogOfWar(side);
    // A sighting counts only for a side without fog: a level of 1 in this grid still leaves the
    // hex unseen while fog0 holds.
    const bool unseenBy0 = _spotted[0][x][y] == 0 || fog0;
    const bool unseenBy1 = _spotted[1][x][y] == 0 || fog1;
    if (!(hiddenBySide && unseenBy0 && unseenBy1))
        return true;
    // With both fogs off, this is reached by a hex of no side that neither side has spotted; it is
    // revealed because nobody plays with fog.
    return !fog0 && !fog1;
}

bool Forces::IsKnownOccupied(int x, int y) const
{
    return _hexState.Contains(x, y) && (_hexState[x][y] & HexStateBits::KnownOccupied) != 0;
}

bool Forces::WasMeleed(int x, int y) const
{
    return _hexState.Contains(x, y) && (_hexState[x][y] & HexStateBits::Meleed) != 0;
}

int Forces::ArrivalMovementUsed(int x, int y) const
{
    return _hexState.Contains(x, y) ? _hexState[x][y] & HexStateBits::ArrivalMovement : 0;
}

// Takes the marker bit out of the grids that can carry one, so that a wreck is not read as a huge
// loss. Grids from MinLossGrids on are returned as they stand.
int Forces::HexLosses(int x, int y, int slot) const
{
    if (slot < 0 || slot >= LossGridCount() || !_lossGrids[slot].Contains(x, y))
        return 0;
    const std::int32_t cell = _lossGrids[slot][x][y];
    return slot < MinLossGrids ? cell & ~LossMarker : cell;
}

// The markers for gun wrecks, dead horses and wagon wrecks sit in the first three grids whatever
// nation suffered the loss, so they say nothing about the nation whose losses share the cell.
bool Forces::HasGunWreck(int x, int y) const
{
    return _lossGrids[0].Contains(x, y) && (_lossGrids[0][x][y] & LossMarker) != 0;
}

bool Forces::HasDeadHorses(int x, int y) const
{
    return _lossGrids[1].Contains(x, y) && (_lossGrids[1][x][y] & LossMarker) != 0;
}

bool Forces::HasWagonWreck(int x, int y) const
{
    return _lossGrids[2].Contains(x, y) && (_lossGrids[2][x][y] & LossMarker) != 0;
}

// Tests the raw cells, marker included, so a hex with only a wreck in it also counts.
bool Forces::HasLosses(int x, int y) const
{
    for (int slot = 0; slot < LossGridCount(); ++slot)
        if (_lossGrids[slot].Contains(x, y) && _lossGrids[slot][x][y] != 0)
            return true;
    return false;
}

XCList<UnitGroup>& Forces::Arrivals(int side)
{
    return const_cast<XCList<UnitGroup>&>(static_cast<const Forces&>(*this).Arrivals(side));
}

const XCList<UnitGroup>& Forces::Arrivals(int side) const
{
    // Any value other than 0 and 1 means the side whose turn it is; HasArrivalsToPlace passes -1
    // for this.
    if (!IsSide(side))
        side = _side == 1 ? 1 : 0;
    return _arrivals[static_cast<std::size_t>(side)];
}

bool Forces::HasArrivalsToPlace() const { return _phase == MovementPhase && Arrivals(-1).First() != nullptr; }

// ---- Hex changes ----

void Forces::MarkKnownOccupied(int x, int y)
{
    if (_hexState.Contains(x, y))
        _hexState[x][y] |= HexStateBits::KnownOccupied;
}

void Forces::ClearKnownOccupied(int x, int y)
{
    if (_hexState.Contains(x, y))
        _hexState[x][y] &= ~HexStateBits::KnownOccupied;
}

void Forces::MarkMeleed(int x, int y)
{
    if (_hexState.Contains(x, y))
        _hexState[x][y] |= HexStateBits::Meleed;
}

void Forces::SetArrivalMovementUsed(int x, int y, int movement)
{
    if (!_hexState.Contains(x, y))
        return;
    // The movement shares its cell with flags such as KnownOccupied and Meleed, so only its own
    // bits are cleared.
    const std::int32_t flags = _hexState[x][y] & ~HexStateBits::ArrivalMovement;
    // The mask doubles as the largest value, which requires it to be a run of the lowest bits. A
    // higher movement is stored as that maximum and a negative one as 0, so neither spills into
    // the flags.
    _hexState[x][y] = flags | std::clamp(movement, 0, static_cast<int>(HexStateBits::ArrivalMovement));
}

void Forces::ClearSpotted()
{
    for (HexGrid<std::int32_t>& grid : _spotted)
        grid.Fill(0);
}

void Forces::AddBreastworks(int x, int y, Direction d)
{
    if (_breastworks.Contains(x, y))
        _breastworks[x][y].Add(d);
}

void Forces::SetBreastworks(int x, int y, DirectionSet set)
{
    if (_breastworks.Contains(x, y))
        _breastworks[x][y] = set;
}

// Adds to the bits already there, unlike SetBreastworks, which replaces the set; bits go away only
// through ClearFortification.
void Forces::SetFortification(int x, int y, std::uint32_t bits)
{
    if (_fortifications.Contains(x, y))
        _fortifications[x][y] |= bits;
}

void Forces::ClearFortification(int x, int y, std::uint32_t bits)
{
    if (_fortifications.Contains(x, y))
        _fortifications[x][y] &= ~bits;
}

void Forces::SetFilePaths(const XCString& map, const XCString& orderOfBattle, const XCString& parameters)
{
    _mapFile = map;
    _oobFile = orderOfBattle;
    _parameterFile = parameters;
}

const XCList<UnitState>& Forces::HexUnits(int x, int y) const
{
    // Static, so that the reference returned for a hex off the grid stays valid after the call.
    static const XCList<UnitState> none;
    const XCList<UnitState>* units = UnitsAt(x, y);
    return units ? *units : none;
}

void Forces::SetArtilleryAmmo(int slot, int amount)
{
    if (slot >= 0 && slot < NationSlotCount)
        _artilleryAmmo[static_cast<std::size_t>(slot)] = amount;
}

void Forces::SetAIPosture(int slot, int orderKind)
{
    if (slot >= 0 && slot < NationSlotCount)
        _aiPosture[static_cast<std::size_t>(slot)] = orderKind;
}

// Returns a copy, so changes must go back through SetObjective; off the grid it is a default
// objective.
ObjectiveHex Forces::Objective(int x, int y) const
{
    return _objectiveHexes.Contains(x, y) ? _objectiveHexes[x][y] : ObjectiveHex();
}

void Forces::SetObjective(int x, int y, const ObjectiveHex& objective)
{
    if (_objectiveHexes.Contains(x, y))
        _objectiveHexes[x][y] = objective;
}

int Forces::SupplySource(int x, int y) const { return _supplySources.Contains(x, y) ? _supplySources[x][y] : -1; }

void Forces::SetSupplySource(int x, int y, int side)
{
    if (_supplySources.Contains(x, y))
        _supplySources[x][y] = side;
}

void Forces::SetBridge(int x, int y, const Bridge& bridge)
{
    if (_bridges.Contains(x, y))
        _bridges[x][y] = bridge;
}

void Forces::UseAmmunition(int slot, int amount)
{
    if (slot < 0 || slot >= NationSlotCount)
        return;
    std::int32_t& ammo = _artilleryAmmo[static_cast<std::size_t>(slot)];
    // Stops at zero: with 3 left, using 5 leaves 0. The wide subtraction keeps extreme amounts
    // from overflowing before the limit applies.
    ammo = static_cast<std::int32_t>(std::max<long long>(0, static_cast<long long>(ammo) - amount));
}

void Forces::SetRules(std::uint32_t bits)
{
    _rules = bits;
    // Without this rule the phase is set back to movement, the phase in which HasArrivalsToPlace
    // can be true. With the rule on, the phase stays as it is.
    if ((bits & OptionalRule::ManualDefensiveFire) == 0)
        _phase = MovementPhase;
}

void Forces::SetLossValues(const SidePair& infantry, const SidePair& cavalry, const SidePair& artillery,
                           const SidePair& wagons)
{
    // The order here must match the Loss... indices by which GetLossValues, LossValue and
    // CasualtySummary read the table.
    _lossValues = {infantry, cavalry, artillery, wagons};
}

void Forces::GetLossValues(SidePair& infantry, SidePair& cavalry, SidePair& artillery, SidePair& wagons) const
{
    infantry = _lossValues[LossInfantry];
    cavalry = _lossValues[LossCavalry];
    artillery = _lossValues[LossArtillery];
    wagons = _lossValues[LossWagons];
}

void Forces::SetVictoryLevels(int first, int second, int third, int fourth)
{
    _victoryLevels = {first, second, third, fourth};
}

// ---- Units on the map ----

int Forces::FindItemOnMap(const Item* item, HexPos& hex, bool byCommander) const
{
    // Searches column by column and stops at the first match. The result is the record's place in
    // its stack counted from 1, as SelectedNodes expects it; 0 means not found and leaves hex
    // untouched.
    for (int x = 0; x < _hexUnits.Width(); ++x) {
        for (int y = 0; y < _hexUnits.Height(); ++y) {
            int position = 1;
            for (const XCList<UnitState>::Node* node = _hexUnits[x][y].First(); node; node = node->_next, ++position) {
                const UnitState& record = node->_item;
                // With byCommander the item is a formation, and the search is for the leader in
                // command of it instead of a record of the item itself.
                const bool match =
                    byCommander ? record.IsCommandingLeader() && record.Formation() == item : record.item == item;
                if (match) {
                    hex = HexPos(x, y);
                    return position;
                }
            }
        }
    }
    return 0;
}

void Forces::PlaceUnit(const UnitState& record, int x, int y, bool atBottom)
{
    if (!_hexUnits.Contains(x, y))
        return;
    UnitState placed = record;
    // Set before the slot is chosen, because these flags keep a skirmisher detachment from being
    // placed like infantry in line.
    if (placed.item && placed.item->IsSkirmisher())
        placed.flags |= UnitFlag::Skirmishers | UnitFlag::Travel;
    // Done while the record is not yet in the hex; otherwise its own old position would count as
    // taken.
    AssignPositionSlot(placed, x, y);
    if (atBottom)
        _hexUnits[x][y].Append(placed);
    else
        _hexUnits[x][y].Prepend(placed);
}

// Turns stack positions into nodes, in the order the caller gave them. Callers need all nodes
// before the first removal, since each removal renumbers the rest: after taking out position 1,
// position 2 would name the former third record.
int Forces::SelectedNodes(int x, int y, const int positions[], int count, std::vector<XCList<UnitState>::Node*>& nodes)
{
    nodes.clear();
    if (!_hexUnits.Contains(x, y) || !positions)
        return 0;
    XCList<UnitState>& units = _hexUnits[x][y];
    for (int i = 0; i < count; ++i) {
        if (positions[i] < 1)
            continue;
        XCList<UnitState>::Node* node = units.Item(positions[i]);
        // A position given twice yields one node, so no caller removes or moves the same record
        // twice.
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    return static_cast<int>(nodes.size());
}

// Only takes the records out of the stack; EliminateUnit is the one that also keeps them in the
// eliminated list. Off the grid no nodes are found, so the hex is never indexed.
void Forces::RemoveUnits(int x, int y, const int positions[], int count)
{
    std::vector<XCList<UnitState>::Node*> nodes;
    SelectedNodes(x, y, positions, count, nodes);
    for (XCList<UnitState>::Node* node : nodes)
        _hexUnits[x][y].Remove(node);
}

XCList<UnitState>::Node* Forces::NodeOf(int x, int y, const UnitState* record)
{
    if (!_hexUnits.Contains(x, y) || !record)
        return nullptr;
    // The address is compared in a pass of its own first, so that a pointer into the stack finds
    // exactly its record even when an equal one lies above it.
    XCList<UnitState>& units = _hexUnits[x][y];
    for (XCList<UnitState>::Node* node = units.First(); node; node = node->_next)
        if (&node->_item == record)
            return node;
    // A copy of one of the hex's records stands for the first record equal to it.
    for (XCList<UnitState>::Node* node = units.First(); node; node = node->_next)
        if (SameRecord(node->_item, *record))
            return node;
    return nullptr;
}

// Accepts a pointer into the stack or a copy of a record; if neither is found in the hex, nothing
// happens.
void Forces::EliminateUnit(int x, int y, const UnitState* record)
{
    XCList<UnitState>::Node* node = NodeOf(x, y, record);
    if (!node)
        return;
    UnitState& unit = node->_item;
    // A skirmisher or squadron detachment that carries the parent mark must hand it on before it
    // goes, while its node is still in the hex for PassParentMark to find.
    if ((unit.flags & UnitFlag::DetachmentParent) && (unit.flags & (UnitFlag::Skirmishers | UnitFlag::Squadron)))
        PassParentMark(x, y, &unit);
    // The reference points into the node, so the copy has to be made before the removal. By now a
    // mark that was passed on is cleared, and the eliminated record no longer shows it.
    _eliminated.Append(unit);
    _hexUnits[x][y].Remove(node);
}

// Moves the DetachmentParent flag to the nearest other record of the same item. The search covers
// the whole map, so the heir may be in the same hex or far away.
void Forces::PassParentMark(int x, int y, UnitState* record)
{
    XCList<UnitState>::Node* own = NodeOf(x, y, record);
    // A copy of a record in the hex is replaced by the real one, so that the flag is cleared in
    // the stack; a record not found there gives the mark away itself.
    UnitState* giver = own ? &own->_item : record;
    if (!giver || !giver->item)
        return;
    UnitState* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (int hx = 0; hx < _hexUnits.Width(); ++hx) {
        for (int hy = 0; hy < _hexUnits.Height(); ++hy) {
            for (XCList<UnitState>::Node* node = _hexUnits[hx][hy].First(); node; node = node->_next) {
                UnitState& candidate = node->_item;
                // Marked records are no heirs, which also rules out the giver itself when
                // EliminateUnit calls, as it still holds the mark.
                if (candidate.item != giver->item || (candidate.flags & UnitFlag::DetachmentParent))
                    continue;
                const int distance = HexDistance(x, y, hx, hy);
                // With equal distances the first one found stays: the lower column, then the lower
                // row, then the higher place in the stack.
                if (distance < nearestDistance) {
                    nearest = &candidate;
                    nearestDistance = distance;
                }
            }
        }
    }
    // If no other record of the item is on the map, the giver keeps its mark.
    if (!nearest)
        return;
    nearest->flags |= UnitFlag::DetachmentParent;
    giver->flags &= ~UnitFlag::DetachmentParent;
}

// Moves the chosen records to the bottom of the target stack and returns how many moved. The
// positions array is rewritten with their new places; only as many entries as the return value are
// valid, which can be fewer than count when positions repeat or name nothing.
int Forces::TransferUnits(int fromX, int fromY, int toX, int toY, int positions[], int count)
{
    std::vector<XCList<UnitState>::Node*> nodes;
    if (!_hexUnits.Contains(toX, toY) || SelectedNodes(fromX, fromY, positions, count, nodes) == 0)
        return 0;
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    std::vector<UnitState*> records;
    for (XCList<UnitState>::Node* node : nodes) {
        UnitState& record = node->_item;
        // Only columns and ships turn towards the way they go; the others move with their facing
        // unchanged. This comes before the slots are chosen, because slots are counted from the
        // facing.
        if (Record::IsInTravel(record) || Record::IsOfKind(record, KindShip))
            record.facing = FacingTowards(record.facing, d);
        records.push_back(&record);
    }
    // Writes through the pointers into the source stack, so it must run before the nodes are
    // removed.
    AssignPositionSlots(records.data(), static_cast<int>(records.size()), toX, toY, false);

    std::vector<UnitState> moving;
    for (XCList<UnitState>::Node* node : nodes) {
        // The record is copied out before its node goes, since the node owns it.
        moving.push_back(node->_item);
        _hexUnits[fromX][fromY].Remove(node);
    }
    // Counted after the removal, so that a move inside one hex numbers its records right.
    const int before = _hexUnits[toX][toY].Count();
    for (std::size_t i = 0; i < moving.size(); ++i) {
        _hexUnits[toX][toY].Append(moving[i]);
        // With 2 records already in the target, three arrivals get the positions 3, 4 and 5.
        positions[i] = before + 1 + static_cast<int>(i);
    }
    return static_cast<int>(moving.size());
}

// Leaders and other records have separate sets, so a leader may share a hexside with a unit.
// Positions that are no hexside block nothing.
DirectionSet Forces::UsedPositionSlots(int x, int y, bool leaders) const
{
    DirectionSet used;
    const XCList<UnitState>* units = UnitsAt(x, y);
    for (const XCList<UnitState>::Node* node = units ? units->First() : nullptr; node; node = node->_next) {
        const UnitState& record = node->_item;
        if (Record::IsLeader(record) == leaders && record.position.IsHexside())
            used.Add(record.position);
    }
    return used;
}

void Forces::AssignPositionSlot(UnitState& record, int x, int y) const
{
    // A single record is an odd count, so anything but a line uses the odd list: the facing first,
    // then its neighbours. When all six slots are taken, the record keeps the position it had.
    const OffsetList& offsets = IsInfantryInLine(record) ? LineOffsets : OddCountOffsets;
    Direction slot;
    if (FreeSlot(record.facing, offsets, UsedPositionSlots(x, y, Record::IsLeader(record)), slot))
        record.position = slot;
}

// Places a group together: each slot given out is marked as used for the next record, although
// none of them has to be in the hex yet.
void Forces::AssignPositionSlots(UnitState* const records[], int count, int x, int y, bool fromOpposite) const
{
    for (const bool leaders : {true, false}) {
        // Counted per class and only among the given records. Those already in the hex do not
        // change the pattern; they only block slots.
        int classCount = 0;
        for (int i = 0; i < count; ++i)
            if (records[i] && Record::IsLeader(*records[i]) == leaders)
                ++classCount;
        const OffsetList& classOffsets = classCount % 2 != 0 ? OddCountOffsets : EvenCountOffsets;
        DirectionSet used = UsedPositionSlots(x, y, leaders);
        for (int i = 0; i < count; ++i) {
            UnitState* record = records[i];
            if (!record || Record::IsLeader(*record) != leaders)
                continue;
            const Direction base = fromOpposite ? record->facing.Opposite() : record->facing;
            Direction slot;
            // With no slot free the record keeps its old position, so positions can coincide in a
            // crowded hex.
            if (!FreeSlot(base, IsInfantryInLine(*record) ? LineOffsets : classOffsets, used, slot))
                continue;
            record->position = slot;
            if (slot.IsHexside())
                used.Add(slot);
        }
    }
}

// Gives the facing, reached by the smallest turn, that has d as one of its two front hexsides: the
// facing itself or the next one clockwise.
Direction Forces::FacingTowards(Direction facing, Direction d)
{
    if (!d.IsHexside())
        return facing;
    // Taking Clockwise() as Rotate(1) and counting d in steps from the facing: 0 and 1 need no
    // turn, 2 turns by 1, 3 by 2, 4 by -2 and 5 by -1. That is every hexside, so k need not go
    // beyond 2.
    for (int k = 0; k <= 2; ++k) {
        if (facing.Rotate(-k) == d)
            return facing.Rotate(-k);
        if (facing.Rotate(k).Clockwise() == d)
            return facing.Rotate(k);
    }
    return facing;
}

// The reinforcement is recognised by its address, so the pointer must lead into _schedule; a copy
// matches nothing and leaves everything as it is.
void Forces::ArriveReinforcement(const Reinforcement* reinforcement, int x, int y)
{
    XCList<Reinforcement>::Node* node = _schedule.First();
    while (node && &node->_item != reinforcement)
        node = node->_next;
    if (!node)
        return;
    Reinforcement& arriving = node->_item;
    // A hex on the map replaces the scheduled one; with -1 or a hex off the map the group arrives
    // where it was planned.
    if (x != -1 && y != -1 && IsOnMap(x, y))
        arriving.group.hex = HexPos(x, y);
    const int side = arriving.group.Side();
    if (IsSide(side))
        _arrivals[static_cast<std::size_t>(side)].Append(arriving.group);
    // Last, because arriving refers into this node. A group without a valid side leaves the
    // schedule as well, without entering an arrival list.
    _schedule.Remove(node);
}

// Any enemy record counts, including leaders and wagons; callers that need a fighting enemy have
// to ask HasCombatUnit as well.
bool Forces::HasEnemyAdjacent(int x, int y, int side) const
{
    const int enemy = OtherSide(side);
    if (!IsSide(enemy) || !IsOnMap(x, y))
        return false;
    // Ends when Next() leaves the hexsides, so a direction that is no hexside must follow the last
    // one.
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos neighbour;
        if (!Neighbour(d, x, y, neighbour))
            continue;
        for (const XCList<UnitState>::Node* node = _hexUnits[neighbour.x][neighbour.y].First(); node;
             node = node->_next)
            if (SideOfRecord(node->_item) == enemy)
                return true;
    }
    return false;
}

void Forces::RestoreHex(int x, int y, XCList<UnitState>& list, int& holder)
{
    if (!_hexUnits.Contains(x, y))
        return;
    // Exchanges instead of copying: the caller gets the present stack and holder back, and a
    // second call with the same arguments undoes the first.
    std::swap(_hexUnits[x][y], list);
    std::swap(_objectiveHexes[x][y].holder, holder);
}

void Forces::SwapHexUnits(int x, int y, XCList<UnitState>& list)
{
    if (_hexUnits.Contains(x, y))
        std::swap(_hexUnits[x][y], list);
}

// ---- Losses, victory points, formations ----

void Forces::AddLoss(const Item* item, int x, int y, int amount, bool horses, bool wreck)
{
    // An amount below 1 stops the call before the markers too, so a wreck without a loss cannot be
    // recorded here.
    if (amount < 1 || !item)
        return;
    const int slot = item->NationSlot();
    const int side = SideOfSlot(slot);
    if (!IsSide(side))
        return;
    // Without a place on the map the loss still enters the side's totals and only the per-hex
    // record is left out.
    const bool onMap = x != -1 && y != -1 && _hexUnits.Contains(x, y);
    bool deadHorses = false;
    bool gunWreck = false;
    bool wagonWreck = false;
    if (item->Kind() == KindSupply) {
        _losses[LossWagons][side] += amount;
        deadHorses = horses;
        wagonWreck = wreck;
    } else {
        switch (item->Arm()) {
        case ArmInfantry: _losses[LossInfantry][side] += amount; break;
        case ArmCavalry:
            _losses[LossCavalry][side] += amount;
            // Cavalry losses leave dead horses whatever the argument says; for guns and wagons the
            // caller decides, and infantry leaves none.
            deadHorses = true;
            break;
        case ArmArtillery:
        case ArmHorseArtillery:
            _losses[LossArtillery][side] += amount;
            deadHorses = horses;
            gunWreck = wreck;
            break;
        // Another arm has no total of its own, but its loss is still added to the hex below.
        default: break;
        }
    }
    if (!onMap)
        return;
    if (gunWreck)
        _lossGrids[0][x][y] |= LossMarker;
    if (deadHorses)
        _lossGrids[1][x][y] |= LossMarker;
    if (wagonWreck)
        _lossGrids[2][x][y] |= LossMarker;
    // Runs after the markers are set and keeps them, as AddHexLoss adds beside the marker bit. A
    // nation without a grid of its own appears only in the totals.
    if (slot >= 0 && slot < LossGridCount())
        _lossGrids[slot][x][y] = AddHexLoss(_lossGrids[slot][x][y], amount);
}

// The victory points a record would cost if lost entirely. Leaders give 0 here, since
// LeaderLossValue rates them.
int Forces::LossValue(const UnitState& record) const
{
    const int side = SideOfRecord(record);
    if (!IsSide(side))
        return 0;
    const long long strength = record.strength;
    const ItemKind kind = record.item->Kind();
    // Multiplied before dividing, so that little is lost to rounding: a strength of 15 at a value
    // of 3 gives 45 / 10 = 4.
    if (kind == KindSupply)
        return static_cast<int>(strength * _lossValues[LossWagons][side] / 10);
    if (kind != KindUnit)
        return 0;
    switch (record.item->Arm()) {
    // Infantry and cavalry count per 25 men: 200 men at a value of 3 give 600 / 25 = 24 points.
    // Guns below count singly, without a divisor.
    case ArmInfantry: return static_cast<int>(strength * _lossValues[LossInfantry][side] / 25);
    case ArmCavalry: return static_cast<int>(strength * _lossValues[LossCavalry][side] / 25);
    case ArmArtillery:
    case ArmHorseArtillery: return static_cast<int>(strength * _lossValues[LossArtillery][side]);
    default: return 0;
    }
}

int Forces::LeaderLossValue(const LeaderCasualty& casualty) const
{
    const UnitState& leader = casualty.unit;
    const bool anonymous = (leader.flags & UnitFlag::AnonymousLeader) != 0;
    const double rating = anonymous || !leader.item ? 1.0 : leader.item->Strength();
    const double leadership = leader.Quality();
    // The span from the first to the fourth victory level sets the scale. A span of 300 gives 20,
    // and a rating of 3 with a leadership of 2 adds 4 * 5 = 20, so v is 40. For a corps commander
    // it falls to 10, and with fate 0 to 7.5, returned as 7.
    double v = (static_cast<double>(_victoryLevels[3]) - _victoryLevels[0]) / 15.0 + 4.0 * (rating + leadership);

    const Item* formation = leader.Formation();
    // A leader without a formation is rated like one of an army, which takes no reduction.
    switch (formation ? formation->Kind() : KindArmy) {
    case KindWing: v /= 3.0; break;
    case KindCorps: v *= 0.25; break;
    case KindDivision: v *= 0.125; break;
    case KindBrigade: v *= 0.0625; break;
    default: break;
    }
    const bool commands = leader.item && leader.item->IsCommander();
    // An anonymous leader is always halved. A known one is halved only if he neither commands nor
    // is marked as acting at a higher level.
    if (anonymous || (!commands && (leader.flags & UnitFlag::ActingHigher) == 0))
        v *= 0.5;
    // Fate 0 counts three quarters and fate 1 half; other values leave the full rating.
    if (casualty.fate == 0)
        v *= 0.75;
    else if (casualty.fate == 1)
        v *= 0.5;
    // Even the least leader costs a point, and the upper limit is tested before the cast, because
    // converting a double too large for int is undefined.
    v = std::max(1.0, v);
    return v >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                     : static_cast<int>(v);
}

// Adds to what the pairs already hold, so the caller must start them at zero, as CasualtySummary
// does by resetting its output.
void Forces::LeaderCasualtyPoints(SidePair& counts, SidePair& points) const
{
    for (const XCList<LeaderCasualty>::Node* node = _leaderCasualties.First(); node; node = node->_next) {
        const LeaderCasualty& casualty = node->_item;
        const int side = SideOfRecord(casualty.unit);
        // A casualty without a hex, or whose side is unknown, is left out of both the number and
        // the points.
        if (casualty.hex.x == -1 || casualty.hex.y == -1 || !IsSide(side))
            continue;
        counts[side] += 1;
        points[side] += LeaderLossValue(casualty);
    }
}

void Forces::CasualtySummary(Casualties& out) const
{
    out = Casualties();
    for (int side = 0; side < 2; ++side) {
        out.infantry[side] = _losses[LossInfantry][side];
        out.cavalry[side] = _losses[LossCavalry][side];
        out.artillery[side] = _losses[LossArtillery][side];
        out.wagons[side] = _losses[LossWagons][side];
        // The divisors are those of LossValue, but applied to the side's total, so rounding
        // happens once: two losses of 20 at a value of 1 give 40 / 25 = 1, although each alone
        // would give 0.
        out.infantryPoints[side] = static_cast<std::int32_t>(static_cast<long long>(_lossValues[LossInfantry][side]) *
                                                             out.infantry[side] / 25);
        out.cavalryPoints[side] =
            static_cast<std::int32_t>(static_cast<long long>(_lossValues[LossCavalry][side]) * out.cavalry[side] / 25);
        out.artilleryPoints[side] =
            static_cast<std::int32_t>(static_cast<long long>(_lossValues[LossArtillery][side]) * out.artillery[side]);
        out.wagonPoints[side] =
            static_cast<std::int32_t>(static_cast<long long>(_lossValues[LossWagons][side]) * out.wagons[side] / 10);
    }
    // Without this rule the leader fields stay at the zero state set above.
    if (_rules & OptionalRule::VictoryPointsForLeaderCasualties)
        LeaderCasualtyPoints(out.leaders, out.leaderPoints);
}

// Builds the list anew from the stacks, so the figures hold only until units next move, lose
// strength or change state.
void Forces::RefreshFormationStrengths()
{
    _formationStrengths.Clear();
    ItemView formations;
    _oob.CollectFormations(formations);
    for (const ItemView::Node* node = formations.First(); node; node = node->_next)
        _formationStrengths.Append(FormationStrength{node->_item, 0, 0});

    // Read through a const view, which marks no column of the grid as changed.
    const HexGrid<XCList<UnitState>>& hexUnits = _hexUnits;
    for (int x = 0; x < hexUnits.Width(); ++x) {
        for (int y = 0; y < hexUnits.Height(); ++y) {
            for (const XCList<UnitState>::Node* unit = hexUnits[x][y].First(); unit; unit = unit->_next) {
                const UnitState& record = unit->_item;
                // Leaders and wagons bring no strength to a formation.
                if (!record.item || (record.item->Kind() != KindUnit && record.item->Kind() != KindShip))
                    continue;
                const bool disordered = (record.flags & (UnitFlag::Routed | UnitFlag::Disordered)) != 0;
                for (XCList<FormationStrength>::Node* entry = _formationStrengths.First(); entry;
                     entry = entry->_next) {
                    // No break after a match: a unit counts for every formation that contains it,
                    // so the same men appear in their brigade as well as in the division above it.
                    if (!entry->_item.formation->Contains(record.item))
                        continue;
                    entry->_item.strength += record.strength;
                    // The disordered share is part of the strength, not an addition to it: 300
                    // men, 100 of them routed, give 300 and 100.
                    if (disordered)
                        entry->_item.disorderedStrength += record.strength;
                }
            }
        }
    }
}

const XCString& Forces::StatusText(XCString& out) const
{
    out = Date::Text();
    out += ", ";
    out += SideName(_side);
    out += " ";
    out += TurnText((_rules & OptionalRule::ManualDefensiveFire) != 0,
                    (_rules & OptionalRule::OptionalMeleeResolution) != 0);
    return out;
}

void Forces::ShiftPositions(int dx, int dy, int width, int height)
{
    // A width of -1 keeps the present one. Others are held between 1 and the grid's width, so a
    // shift can shrink the map but never enlarge it; the grids themselves keep their dimensions.
    const int newWidth = width == -1 ? _hexUnits.Width() : std::clamp(width, 1, _hexUnits.Width());
    const int newHeight = height == -1 ? _hexUnits.Height() : std::clamp(height, 1, _hexUnits.Height());
    ShiftHexes(dx, dy, newWidth, newHeight);
    ShiftStoredHexes(dx, dy, newWidth, newHeight);
}

// All these grids must move by the same step, or a hex would end up with another hex's units,
// losses or bridge. A new per-hex grid has to be added here.
void Forces::ShiftHexes(int dx, int dy, int width, int height)
{
    ShiftCells(_hexUnits, dx, dy, width, height, XCList<UnitState>());
    ShiftCells(_objectiveHexes, dx, dy, width, height, ObjectiveHex());
    ShiftCells(_bridges, dx, dy, width, height, Bridge());
    ShiftCells(_breastworks, dx, dy, width, height, DirectionSet());
    // Uncovered cells get -1, the value SupplySource also returns off the grid, because 0 is a
    // side.
    ShiftCells(_supplySources, dx, dy, width, height, -1);
    ShiftCells(_fortifications, dx, dy, width, height, 0u);
    ShiftCells(_hexState, dx, dy, width, height, 0);
    for (HexGrid<std::int32_t>& grid : _spotted)
        ShiftCells(grid, dx, dy, width, height, 0);
    for (HexGrid<std::int32_t>& grid : _lossGrids)
        ShiftCells(grid, dx, dy, width, height, 0);
}

// Positions kept outside the grids have to follow the map as well. Groups and casualties pushed
// off it are held at the nearest edge, since they must not be lost, while objectives of the AI
// scripts are dropped.
void Forces::ShiftStoredHexes(int dx, int dy, int width, int height)
{
    for (XCList<Reinforcement>::Node* node = _schedule.First(); node; node = node->_next) {
        Reinforcement& reinforcement = node->_item;
        reinforcement.group.hex = ClampedShift(reinforcement.group.hex, dx, dy, width, height);
        for (XCList<ReinforcementEntry>::Node* entry = reinforcement.entries.First(); entry; entry = entry->_next)
            entry->_item.hex = ClampedShift(entry->_item.hex, dx, dy, width, height);
    }
    for (XCList<UnitGroup>& arrivals : _arrivals)
        for (XCList<UnitGroup>::Node* node = arrivals.First(); node; node = node->_next)
            node->_item.hex = ClampedShift(node->_item.hex, dx, dy, width, height);
    // A casualty without a hex stays so, and LeaderCasualtyPoints goes on leaving it out.
    for (XCList<LeaderCasualty>::Node* node = _leaderCasualties.First(); node; node = node->_next)
        node->_item.hex = ClampedShift(node->_item.hex, dx, dy, width, height);

    for (AIScript& script : _aiScripts) {
        // Walked with an iterator, because the body may remove the current entry, after which its
        // _next could not be relied on.
        XCList<AIScriptEntry>::Iterator entries(script.entries);
        while (XCList<AIScriptEntry>::Node* entry = entries.Next()) {
            HexPos& objective = entry->_item.objective;
            objective = HexPos(objective.x + dx, objective.y + dy);
            // On a map 30 wide, an objective at x = 28 shifted by 4 lands on 32 and its entry
            // goes; clamping would send the AI to a different hex.
            if (objective.x < 0 || objective.x >= width || objective.y < 0 || objective.y >= height)
                script.entries.Remove(entry);
        }
    }
}
