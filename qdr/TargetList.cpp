// The icon list of the units a fire may aim at.
#include "TargetList.h"

#include "Control.h"
#include "Item.h"
#include "UnitRowTexts.h"

// Lists the units of the target hex as text rows and finds the unit behind a row again. Fill reads
// the engine once for the texts, while ItemAt and IsMarked walk the hex's live unit list on each
// call. Both walks skip leaders in the same order, so row numbers agree only while the hex's units
// stay as they were at the last Fill.
TargetList::TargetList(Control& engine, const std::vector<int>& selection, const HexPos& firer, const HexPos& target,
                       QWidget* parent)
    : IconList(parent), _engine(engine), _selection(selection), _firer(firer), _target(target)
{
}

bool TargetList::SideFogged(const UnitState& unit) const
{
    const int side = UnitSide(unit);
    return side >= 0 && _engine.HasFogOfWar(side);
}

void TargetList::Fill()
{
    clear();
    const int front = _engine.FrontLineIndex(_firer.x, _firer.y, _target.x, _target.y);
    const auto hidden = [this](const UnitState& unit) {
        return IsHiddenUnit(SideFogged(unit), _engine.InEnemyZoc(_target.x, _target.y, UnitSide(unit)));
    };
    for (const QString& text : TargetRowTexts(_engine.HexUnits(_target.x, _target.y), front, hidden))
        addItem(text);
    if (count() > 0)
        setCurrentRow(0);
}

const UnitState* TargetList::ItemAt(int row) const
{
    int index = 0;
    for (const auto* node = _engine.HexUnits(_target.x, _target.y).First(); node; node = node->_next) {
        const UnitState& unit = node->_item;
        // A unit without an item is no leader here and takes up a row, as it does in
        // TargetRowTexts.
        if (unit.item && unit.item->Kind() == KindLeader)
            continue;
        if (index++ == row)
            return &unit;
    }
    return nullptr;
}

bool TargetList::IsMarked(int row) const
{
    const UnitState* unit = ItemAt(row);
    return unit && IsMarkedTarget(*unit, SideFogged(*unit));
}
