// Where the pieces of one row of a unit icon list go.
#include "IconRowLayout.h"

#include "Item.h"
#include "UnitState.h"

// Computes row geometry and sheet cells by plain arithmetic, holding no state.
IconRowLayout LayOutIconRow(const QRect& row, bool withMarker)
{
    constexpr int size = IconRowLayout::CellSize;
    // A 14-pixel row gives (14 - 32) / 2 = -9, so the symbol overhangs the row by 9 pixels above
    // and below.
    const int top = row.top() + (row.height() - size) / 2;
    IconRowLayout layout;
    layout.symbol = QRect(row.left() - 5, top, size, size);
    int left = row.left() + 27;
    if (withMarker) {
        layout.marker = QRect(left - 7, top - 1, size, size);
        left = layout.marker.left() + 25;
    }
    layout.text = row;
    layout.text.setLeft(left);
    return layout;
}

bool ShowsDisorderMarker(const UnitState& unit)
{
    return (unit.flags & UnitFlag::Disordered) && unit.item && unit.item->Kind() != KindLeader;
}

QRect SymbolCellRect(int cell)
{
    constexpr int size = IconRowLayout::CellSize;
    // Cell 87 is column 87 % 12 = 3 and row 87 / 12 = 7, hence pixel (96, 224).
    return {size * (cell % 12), size * (cell / 12), size, size};
}
