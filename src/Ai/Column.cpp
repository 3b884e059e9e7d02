// The Column layer: the start of a column move, the formation mode and the tests both modes share.
#include "Column.h"

#include "MovementAllowance.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>

namespace {

const char* const NoLeadingUnit = "No leading unit selected";
const char* const TooManyUnits = "Too many units in the column";

bool IsInfantryOrCavalry(const UnitState& record) { return Record::IsInfantry(record) || Record::IsCavalry(record); }

} // namespace

// ---- Tests ----

bool Column::MatchesType(const UnitState& record, int kind)
{
    // A unit matches at most one kind. Being a skirmisher outweighs the other states, and a square
    // outweighs travel: a skirmisher in travel is KindSkirmishers, not KindColumn. Routed units,
    // guns and leaders match none.
    if (!Record::IsUnit(record) || !IsInfantryOrCavalry(record) || Record::IsRouted(record))
        return false;
    const bool travel = Record::IsInTravel(record);
    const bool square = Record::IsInSquare(record);
    const bool skirmisher = Record::IsSkirmisher(record);
    switch (kind) {
    case KindColumn: return travel && !square && !skirmisher;
    case KindLine: return !travel && !square && !skirmisher;
    case KindSkirmishers: return skirmisher;
    case KindSquare: return square && !skirmisher;
    default: return false;
    }
}

// True when a bridge or a road of some sort leads from a to b. Hexes that are not adjacent give no
// hexside and so false. The road layers are read from the side of a alone.
bool Column::IsRoadStep(HexPos a, HexPos b) const
{
    const Direction d = Direction::FromAdjacent(a.x, a.y, b.x, b.y);
    if (!d.IsHexside() || !IsOnMap(a.x, a.y) || !IsOnMap(b.x, b.y))
        return false;
    if (BridgeCarries(a.x, a.y, b.x, b.y, 150))
        return true;
    const MapHex& hex = Hex(a.x, a.y);
    for (HexsideLayer layer : {HexsideLayer::Path, HexsideLayer::Road, HexsideLayer::Pike, HexsideLayer::Rail})
        if (hex.Sides(layer).Contains(d))
            return true;
    return false;
}

// False until a column formation is set, and for records without a formation, so callers need no
// null tests.
bool Column::BelongsToColumn(const UnitState& record) const
{
    const Item* formation = record.Formation();
    return _columnFormation && formation && _columnFormation->Contains(formation);
}

// Tells whether a unit of the column stands here in travel formation; Step uses this to see that a
// road column has closed up.
bool Column::IsColumnHead(HexPos hex) const
{
    for (const UnitState* record : HexRecords(hex.x, hex.y))
        if (Record::IsUnit(*record) && Record::IsInTravel(*record) && BelongsToColumn(*record))
            return true;
    return false;
}

bool Column::ListHolds(const XCList<HexPos>& list, HexPos hex)
{
    for (const auto* node = list.First(); node; node = node->_next)
        if (node->_item == hex)
            return true;
    return false;
}

// Gives a leader selected alone the kind of the troops around him. The answer must be unanimous:
// two columns and one line give KindUndetermined. Skirmishers are not counted, so they alone also
// leave it undetermined.
int Column::FormationTypeAround(int x, int y, int side) const
{
    int columns = 0, lines = 0, squares = 0;
    const auto count = [&](int hx, int hy) {
        for (const UnitState* record : HexRecords(hx, hy)) {
            if (!BelongsToColumn(*record))
                continue;
            columns += MatchesType(*record, KindColumn);
            lines += MatchesType(*record, KindLine);
            squares += MatchesType(*record, KindSquare);
        }
    };
    count(x, y);
    // The neighbours are asked when the leader's own hex has no matching troops, so troops stacked
    // with him take precedence.
    if (columns + lines + squares == 0) {
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
            HexPos n;
            if (Neighbour(d, x, y, n) && SideOfHex(n.x, n.y) == side)
                count(n.x, n.y);
        }
    }
    if (columns > 0 && lines == 0 && squares == 0)
        return KindColumn;
    if (lines > 0 && columns == 0 && squares == 0)
        return KindLine;
    if (squares > 0 && columns == 0 && lines == 0)
        return KindSquare;
    return KindUndetermined;
}

// Depth first, as far as the formation's hexes of the kind hang together; the queue never
// holds more hexes than a column has units.
void Column::FloodFormation(int x, int y, int side, int kind)
{
    // The queue doubles as the list of visited hexes, which ends the recursion and makes a second
    // flood over the same ground harmless. The lead hex is left out, and Begin adds it where it is
    // needed.
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (!Neighbour(d, x, y, n) || SideOfHex(n.x, n.y) != side || n == _current || ListHolds(_queue, n))
            continue;
        bool matches = false;
        // One record must satisfy both tests; a column unit of another kind beside a stranger of
        // the right kind does not make a match.
        for (const UnitState* record : HexRecords(n.x, n.y))
            matches = matches || (BelongsToColumn(*record) && MatchesType(*record, kind));
        if (!matches)
            continue;
        if (_queue.Count() >= MaxColumnUnits)
            return;
        _queue.Append(n);
        FloodFormation(n.x, n.y, side, kind);
    }
}

// Notes the destination of the selected units. It has to run before the move, because the
// positions refer to the stack as it stands in the old hex.
bool Column::RecordMoves(HexPos from, const Selection& selection, HexPos to, XCString& refusal)
{
    // The limit is tested before anything is added, so a refusal leaves the list unchanged. With a
    // limit of 40, 38 noted moves and 3 new ones are refused together.
    if (_moves.size() + selection.size() > static_cast<std::size_t>(MaxColumnUnits)) {
        refusal = TooManyUnits;
        return false;
    }
    const auto records = HexRecords(from.x, from.y);
    for (int position : selection)
        if (position >= 1 && position <= static_cast<int>(records.size()))
            _moves.push_back(UnitMove{records[position - 1]->item, to});
    return true;
}

// Tells units that have just arrived in a hex from those still waiting there. Without it, a unit
// moved into a queued hex would be carried on again when that hex has its turn.
bool Column::WasMoved(const Item* unit, HexPos destination) const
{
    for (const UnitMove& move : _moves)
        if (move.unit == unit && move.destination == destination)
            return true;
    return false;
}

// Adds unselected leaders of the lead hex until the smaller of the column and counter limits is
// reached. In strict mode a leader must fit every selected record.
void Column::AddLeaders(Selection& selection, bool strict) const
{
    const auto records = HexRecords(_current.x, _current.y);
    const std::size_t most = static_cast<std::size_t>(std::min(MaxColumnUnits, _parameters._maxCounters));
    for (int position = 1; position <= static_cast<int>(records.size()); ++position) {
        const UnitState& leader = *records[position - 1];
        if (!Record::IsLeader(leader) || std::find(selection.begin(), selection.end(), position) != selection.end())
            continue;
        if (selection.size() >= most)
            return;
        bool apart = false;
        for (int selected : selection) {
            if (selected < 1 || selected > static_cast<int>(records.size()))
                continue;
            const Item* formation = records[selected - 1]->Formation();
            // He fits if his formation is the same as the selected record's or lies below it. A
            // division leader is therefore left out beside a selected brigade unit. Leaders
            // already added are part of the selection and are compared too.
            apart = apart || (formation && formation != leader.Formation() && !formation->Contains(leader.Formation()));
        }
        if (!strict || !apart)
            selection.push_back(position);
    }
}

Column::Selection Column::TopStack(HexPos hex) const
{
    // The buffer is given room for the whole stack, since SelectStack writes into it, and is then
    // cut to the number selected.
    Selection selection(HexRecords(hex.x, hex.y).size());
    int count = 0;
    SelectStack(hex.x, hex.y, selection.data(), count, false);
    selection.resize(static_cast<std::size_t>(count));
    return selection;
}

void Column::LeadersTakeFacing(HexPos hex)
{
    for (UnitState* record : HexRecords(hex.x, hex.y))
        if (Record::IsLeader(*record))
            record->facing = _facing;
}

// The column flag comes from the caller and not from the record. A record without an item gets
// side -1.
Move::StepProfile Column::UnitProfile(const UnitState& record, bool column) const
{
    Move::StepProfile profile;
    profile.nonLeaders = Record::IsLeader(record) ? 0 : 1;
    profile.column = column;
    profile.cavalryLike = Record::IsMountedCavalry(record);
    profile.charging = Record::IsCharging(record);
    profile.facing = record.facing;
    profile.weight = BridgeWeightClass(record);
    profile.side = record.item ? SideOfSlot(record.item->NationSlot()) : -1;
    return profile;
}

// TryMove works on a local count, so the selection keeps its length. An empty answer means the
// move was made.
XCString& Column::MoveSelection(XCString& out, HexPos from, HexPos to, Selection& selection, XCString& report)
{
    int count = static_cast<int>(selection.size());
    return TryMove(out, from.x, from.y, to.x, to.y, selection.data(), count, report);
}

// ---- The command ----

XCString& Column::Begin(XCString& refusal, int fromX, int fromY, int toX, int toY, const int positions[], int count,
                        bool follow, bool withLeaders, XCString& report)
{
    // Resets the state of the previous command, works out formation and kind from the selection,
    // queues the stacks that will follow, and makes the first move. An empty refusal means
    // success; Step then does the rest, one call at a time. In follow mode just the formation is
    // worked out, with no kind and no queue.
    refusal = "";
    _current = HexPos(fromX, fromY);
    _target = HexPos(toX, toY);
    _followMode = follow;
    _stepDirection = Direction::FromAdjacent(fromX, fromY, toX, toY);
    _columnFormation = _groupFormation = nullptr;
    _type = KindUndetermined;
    _trail.Clear();
    _trail.Append(_target);
    _queue.Clear();
    _seen.Clear();
    _moves.clear();
    if (count > MaxColumnUnits) {
        refusal = TooManyUnits;
        return refusal;
    }
    // Without a selection, follow mode can still go on through FollowStep, while the formation
    // mode needs a leading unit.
    if (count <= 0) {
        if (follow)
            return FollowStep(refusal, report);
        refusal = NoLeadingUnit;
        return refusal;
    }
    const int side = _side;
    for (const UnitState* unit : SelectedRecords(fromX, fromY, positions, count)) {
        // With several units selected, the last one's facing is the one that stays.
        _facing = unit->facing;
        Item* formation = unit->Formation();
        if (Record::IsWagon(*unit)) {
            _columnFormation = unit->item;
        } else if (Record::IsUnit(*unit)) {
            // The first unit sets the formation, unless a wagon or leader before it has already
            // done so.
            if (!_columnFormation)
                _columnFormation = formation;
            if (follow || !IsInfantryOrCavalry(*unit) || Record::IsRouted(*unit))
                continue;
            const bool travel = Record::IsInTravel(*unit);
            // The first fitting unit sets the kind and later ones must agree with it. After a unit
            // in line, one in travel is refused, and so is one from outside the formation.
            if ((travel && _type == KindLine) || (!travel && _type == KindColumn) ||
                (!Record::IsSkirmisher(*unit) && _type == KindSkirmishers) ||
                (!Record::IsInSquare(*unit) && _type == KindSquare) || !BelongsToColumn(*unit)) {
                refusal = AmbiguousNextUnit;
                return refusal;
            }
            for (int kind : {KindColumn, KindLine, KindSkirmishers, KindSquare})
                if (MatchesType(*unit, kind)) {
                    _type = kind;
                    break;
                }
            if (_type != KindUndetermined) {
                FloodFormation(fromX, fromY, side, _type);
                // With a single unit selected, others of its formation may remain in the lead hex.
                // The hex is queued last so that they get their turn to follow.
                if (count == 1)
                    _queue.Append(_current);
            }
        } else if (Record::IsLeader(*unit)) {
            bool widened = false;
            // A leader of a higher formation widens the column to his command: a brigade unit
            // selected with its division's leader brings in the division.
            if (!_columnFormation || (formation && formation->Contains(_columnFormation))) {
                widened = _columnFormation && _columnFormation != formation;
                _columnFormation = formation;
            }
            if (follow)
                continue;
            if (count == 1) {
                // A leader alone has no kind of his own, so it is taken from the troops around him
                // and refused if they are mixed or absent.
                _type = FormationTypeAround(fromX, fromY, side);
                if (_type == KindUndetermined) {
                    refusal = AmbiguousNextUnit;
                    return refusal;
                }
                FloodFormation(fromX, fromY, side, _type);
                _queue.Append(_current);
            } else if (_type != KindUndetermined && widened) {
                // The queue was filled for the narrower formation, so it is built again to take in
                // stacks that belong to the wider one.
                _queue.Clear();
                FloodFormation(fromX, fromY, side, _type);
            }
        }
    }
    Selection selection(positions, positions + count);
    if (!follow) {
        // This refuses selections that gave no kind, such as guns, wagons or routed units on their
        // own.
        if (_type == KindUndetermined) {
            refusal = AmbiguousNextUnit;
            return refusal;
        }
        if (withLeaders && _type != KindSkirmishers)
            AddLeaders(selection, true);
    }
    return FirstMove(refusal, selection, report);
}

XCString& Column::FirstMove(XCString& refusal, const Selection& selected, XCString& report)
{
    Selection moving = selected;
    if (!_followMode) {
        // The lead units are noted as moved to the target, so that they are not moved a second
        // time when that hex comes up in the queue.
        if (!RecordMoves(_current, moving, _target, refusal))
            return refusal;
    } else if (IsRoadStep(_current, _target)) {
        const std::size_t top = TopStack(_current).size();
        // On a road step, just the positions within the top stack go. With a top stack of 3, a
        // selection of 1, 2 and 5 becomes 1 and 2.
        std::erase_if(moving, [top](int position) { return position < 1 || position > static_cast<int>(top); });
    }
    MoveSelection(refusal, _current, _target, moving, report);
    // Leaders turn after a successful move of a line, so a refused move leaves their facing alone.
    if (refusal.Length() == 0 && !_followMode && _type == KindLine)
        LeadersTakeFacing(_target);
    return refusal;
}

// Advances the command by one piece of work. Callers go on until done is set, since a call may end
// with no move and no refusal when a stack cannot go. movedCount is added to and not reset here,
// so it must be set before the first call.
XCString& Column::Step(XCString& text, HexPos& unitHex, HexPos& nextHex, bool& moved, int& movedCount, bool& done,
                       XCString& report)
{
    text = "";
    unitHex = HexPos(-1, -1);
    moved = false;
    done = false;
    if (!IsOnMap(_current.x, _current.y)) {
        done = true;
        return text;
    }
    if (_followMode || !_columnFormation) {
        // The follow move is complete once a unit of the column stands in travel at the current
        // hex with a road step to the target.
        if (IsColumnHead(_current) && IsRoadStep(_current, _target)) {
            nextHex = _current;
            done = true;
            return text;
        }
    }
    if (_followMode || !_columnFormation) {
        // nextHex is taken before the step and unitHex after it, because the step may change the
        // current hex.
        nextHex = _current;
        if (_columnFormation)
            RoadStep(text, moved, done, report);
        else
            TrailStep(text, moved, done, report);
        if (moved)
            unitHex = _current;
        return text;
    }
    return FormationStep(text, unitHex, nextHex, moved, movedCount, done, report);
}

// Takes one stack from the queue and moves its fitting units one hex in the direction of the
// lead's first step, which keeps the formation's shape. A stack with nothing to move is dropped
// without a refusal.
XCString& Column::FormationStep(XCString& text, HexPos& unitHex, HexPos& nextHex, bool& moved, int& movedCount,
                                bool& done, XCString& report)
{
    text = "";
    if (!_queue.First()) {
        done = true;
        return text;
    }
    const HexPos hex = _queue.First()->_item;
    // The hex leaves the queue before the tests, so each early return below gives it up unless it
    // is queued again.
    _queue.Remove(_queue.First());
    unitHex = hex;
    HexPos ahead;
    if (!Neighbour(_stepDirection, hex.x, hex.y, ahead))
        return text;
    Selection collected;
    const auto records = HexRecords(hex.x, hex.y);
    for (int position = 1; position <= static_cast<int>(records.size()); ++position) {
        const UnitState& unit = *records[position - 1];
        if (WasMoved(unit.item, hex) || !BelongsToColumn(unit))
            continue;
        const bool anyFacing = Record::IsLeader(unit) || Record::IsSkirmisher(unit) || Record::IsInSquare(unit);
        // Units in column or line must share the lead's facing. Leaders, skirmishers and squares
        // go along whatever theirs is.
        if (!anyFacing && !(unit.facing == _facing))
            continue;
        const bool qualifies = Record::IsLeader(unit) ? _type != KindSkirmishers : MatchesType(unit, _type);
        if (!qualifies)
            continue;
        const int cost = PlainStepCost(hex.x, hex.y, ahead.x, ahead.y, UnitProfile(unit, _type == KindColumn));
        // The step must fit into what is left of the allowance: with 12 in all and 9 used, a cost
        // of 4 makes 13 and the unit stays, while a cost of 3 just fits.
        if (MovementAllowance(_parameters, unit, false) < cost + unit.movementUsed)
            continue;
        collected.push_back(position);
    }
    // Leaders do not advance on their own when none of the troops in their hex can go.
    if (collected.empty() || SelectionAllLeaders(hex.x, hex.y, collected.data(), static_cast<int>(collected.size())))
        return text;
    int count = static_cast<int>(collected.size());
    if (!CanMove(hex.x, hex.y, ahead.x, ahead.y, collected.data(), count)) {
        // Retried once, after the stacks behind it have had their turn.
        if (!ListHolds(_seen, hex)) {
            _seen.Append(hex);
            _queue.Append(hex);
        }
        return text;
    }
    // CanMove may have lowered the count, so the selection is cut to match before it is noted and
    // moved.
    collected.resize(static_cast<std::size_t>(count));
    if (!RecordMoves(hex, collected, ahead, text))
        return text;
    MoveSelection(text, hex, ahead, collected, report);
    if (text.Length() != 0)
        return text;
    if (_type == KindLine)
        LeadersTakeFacing(ahead);
    // Just the units that leave the command's target hex are counted here; stacks elsewhere move
    // without changing the count.
    if (hex == _target)
        movedCount += count;
    moved = true;
    nextHex = ahead;
    return text;
}
