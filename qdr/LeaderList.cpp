// The icon list of the leaders of a side.
#include "LeaderList.h"

#include "Forces.h"
#include "Item.h"
#include "UnitRowTexts.h"

// Keeps a leader record beside each text row and uses the Disordered flag of these copies as the
// mark of absence. AddLeader appends record and row together, so 0-based row n belongs to the
// record at 1-based position n + 1. MarkAbsent sets the flag on all records, then MarkPresent
// clears it for leaders met among the units it is given, and IsMarked reads it back.
void LeaderList::AddLeader(const UnitState& leader)
{
    UnitState record = leader;
    const Item* formation = record.Formation();
    if (formation && formation->Kind() <= KindDivision)
        record.flags |= UnitFlag::Travel;
    else
        record.flags &= ~UnitFlag::Travel;
    _leaders.Append(record);
    addItem(LeaderRowText(record));
}

void LeaderList::MarkPresent(const XCList<UnitState>& units)
{
    for (const auto* unit = units.First(); unit; unit = unit->_next) {
        if (!unit->_item.item || unit->_item.item->Kind() != KindLeader)
            continue;
        for (auto* row = _leaders.First(); row; row = row->_next) {
            if (row->_item.item == unit->_item.item) {
                row->_item.flags &= ~UnitFlag::Disordered;
                break;
            }
        }
    }
}

void LeaderList::MarkAbsent(const Forces& engine)
{
    // Setting all flags first makes a repeated call start afresh. ShowsDisorderMarker passes over
    // leaders, so the flag greys their text without drawing a marker.
    for (auto* row = _leaders.First(); row; row = row->_next)
        row->_item.flags |= UnitFlag::Disordered;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            MarkPresent(engine.HexUnits(x, y));
    for (const auto* node = engine.ScheduledReinforcements().First(); node; node = node->_next)
        MarkPresent(node->_item.group.units);
    for (const auto* node = engine.Arrivals(-1).First(); node; node = node->_next)
        MarkPresent(node->_item.units);
    // The flags live outside the list's items, so changing them causes no repaint by itself.
    viewport()->update();
}

const UnitState* LeaderList::ItemAt(int row) const { return UnitAt(_leaders, row + 1); }

bool LeaderList::IsMarked(int row) const
{
    const UnitState* leader = ItemAt(row);
    return leader && (leader->flags & UnitFlag::Disordered);
}
