// Where the pieces of one row of a unit icon list go: the unit's symbol, the disorder
// marker and the row's text, and which units show the marker.
#pragma once

#include <QRect>

struct UnitState;

struct IconRowLayout {
    // The side of a symbol cell in the unit-symbol sheet.
    static constexpr int CellSize = 32;
    // The sheet's cell of the disorder marker, at pixel (96, 224).
    static constexpr int DisorderCell = 87;

    QRect symbol;
    // Null when the row shows no marker.
    QRect marker;
    QRect text;
};

// The symbol starts 5 pixels left of the row and the text 27 pixels right of the row's
// left edge, or 45 pixels with the marker; symbol and marker are centred on the row.
IconRowLayout LayOutIconRow(const QRect& row, bool withMarker);

// The unit is disordered and no leader.
bool ShowsDisorderMarker(const UnitState& unit);

// The top-left corner of a cell of a sheet of 12 cells a row.
QRect SymbolCellRect(int cell);
