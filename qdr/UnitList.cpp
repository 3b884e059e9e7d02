// The icon list of the units of one hex.
#include "UnitList.h"

#include "Control.h"
#include "UnitRowTexts.h"

// Fills a list with the texts of a hex's units and looks the unit of a row up in the engine again
// when asked. The texts stay as they were at the last SetHex.
UnitList::UnitList(Control& engine, QWidget* parent) : IconList(parent), _engine(engine) {}

void UnitList::SetHex(int x, int y)
{
    _hex = HexPos(x, y);
    clear();
    for (const auto* node = _engine.HexUnits(x, y).First(); node; node = node->_next) {
        const UnitState& unit = node->_item;
        const int side = UnitSide(unit);
        const bool fogged = side >= 0 && _engine.HasFogOfWar(side);
        addItem(SelectionRowText(unit, fogged, fogged && _engine.InEnemyZoc(x, y, side)));
    }
}

// Rows count from 0, while the position passed on counts from 1.
const UnitState* UnitList::ItemAt(int row) const { return UnitAt(_engine.HexUnits(_hex.x, _hex.y), row + 1); }
