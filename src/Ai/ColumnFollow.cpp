// The Column layer's follow mode: each stack behind the first moves into the hex the stack
// ahead of it has just left, preferring the stacks that a road links to it.
#include "Column.h"

#include "RecordTraits.h"

#include <climits>

// Moves a column up one stack at a time: a step searches the occupied hexes around _current for
// the next stack, FollowInto shifts _current and _target on to it, and MoveSelection makes the
// move. TrailStep judges whole hexes and moves what TopStack gives, but refuses when two
// neighbours are road-linked; RoadStep judges single units and gathers those in travel formation.
// Both skip the hex ahead and the hexes in _trail, so the search cannot turn back, and both set
// done when no neighbour qualifies.
XCString& Column::TrailStep(XCString& text, bool& moved, bool& done, XCString& report)
{
    text = "";
    const Direction ahead = Direction::FromAdjacent(_current.x, _current.y, _target.x, _target.y);
    HexPos choice(-1, -1);
    bool road = false;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (d == ahead || !Neighbour(d, _current.x, _current.y, n) || HexUnits(n.x, n.y).Count() == 0 ||
            ListHolds(_trail, n))
            continue;
        if (IsRoadStep(_current, n)) {
            if (road) {
                text = AmbiguousNextUnit;
                return text;
            }
            choice = n;
            road = true;
        } else if (!road) {
            choice = n;
        }
    }
    if (!IsOnMap(choice.x, choice.y)) {
        done = true;
        return text;
    }
    FollowInto(choice);
    moved = true;
    return FollowStep(text, report);
}

// A travelling non-leader of the column with a road link beats a neighbour found by step cost; the
// last such unit met sets both choice and _groupFormation.
XCString& Column::RoadStep(XCString& text, bool& moved, bool& done, XCString& report)
{
    text = "";
    const Direction ahead = Direction::FromAdjacent(_current.x, _current.y, _target.x, _target.y);
    HexPos choice(-1, -1);
    bool roadLink = false;
    int cheapest = INT_MAX;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (d == ahead || !Neighbour(d, _current.x, _current.y, n) || HexUnits(n.x, n.y).Count() == 0 ||
            ListHolds(_trail, n))
            continue;
        const bool road = IsRoadStep(_current, n);
        for (const UnitState* unit : HexRecords(n.x, n.y)) {
            if (!BelongsToColumn(*unit))
                continue;
            if (Record::IsInTravel(*unit) && !Record::IsLeader(*unit) && road) {
                choice = n;
                roadLink = true;
                _groupFormation = unit->Formation();
            } else if (!roadLink) {
                const int cost = PlainStepCost(n.x, n.y, _current.x, _current.y, UnitProfile(*unit, true));
                // A cost of 0 does not count as a step, and on a tie the first hex met stays:
                // costs 0, 3, 2, 2 choose the third.
                if (cost != 0 && cost < cheapest) {
                    cheapest = cost;
                    choice = n;
                }
            }
        }
    }
    if (!IsOnMap(choice.x, choice.y)) {
        done = true;
        return text;
    }
    Selection selection = roadLink ? CollectTravelUnits(choice, _groupFormation, true) : Selection{};
    // A null _groupFormation yields no units, so the column's formation is tried next; if that
    // gives none either, the step ends before FollowInto shifts the hexes.
    if (selection.empty())
        selection = CollectTravelUnits(choice, _columnFormation, roadLink);
    if (selection.empty()) {
        done = true;
        return text;
    }
    FollowInto(choice);
    moved = true;
    return MoveSelection(text, _current, _target, selection, report);
}

// The chosen stack moves next, into the hex the current one left.
void Column::FollowInto(HexPos choice)
{
    // The old _current is saved before it is overwritten: after a move from A to B with C chosen,
    // the pair becomes C to A and A joins the trail.
    _target = _current;
    _current = choice;
    _trail.Append(_target);
}

XCString& Column::FollowStep(XCString& text, XCString& report)
{
    Selection selection = TopStack(_current);
    if (HexStackStrength(_current.x, _current.y) <= _parameters._maxStacking)
        AddLeaders(selection, false);
    return MoveSelection(text, _current, _target, selection, report);
}

// The units in travel formation of the formation (or below it); with topOnly only the
// leaders and the first other one.
Column::Selection Column::CollectTravelUnits(HexPos hex, const Item* formation, bool topOnly) const
{
    Selection selection;
    bool unitTaken = false;
    int position = 0;
    for (const UnitState* unit : HexRecords(hex.x, hex.y)) {
        // Counted before the filter, because a selection holds 1-based places in the whole stack.
        ++position;
        const Item* own = unit->Formation();
        if (!formation || !own || !formation->Contains(own) || !Record::IsInTravel(*unit) ||
            selection.size() >= MaxColumnUnits)
            continue;
        // With topOnly, a stack of leader, unit, unit, leader gives places 1, 2 and 4.
        if (!topOnly || Record::IsLeader(*unit) || !unitTaken) {
            unitTaken = unitTaken || !Record::IsLeader(*unit);
            selection.push_back(position);
        }
    }
    return selection;
}
