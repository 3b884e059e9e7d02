// The icon list of a copied unit list.
#include "CounterList.h"

#include "UnitRowTexts.h"

CounterList::CounterList(const XCList<UnitState>& units, QWidget* parent) : IconList(parent), _units(units)
{
    for (const auto* node = _units.First(); node; node = node->_next)
        addItem(CounterRowText(node->_item));
}

const UnitState* CounterList::ItemAt(int row) const { return UnitAt(_units, row + 1); }
