// The seventh layer of the map view: the forces in the two tilted views. Units stand as small
// figures on coloured bases at fixed places inside the hex (six for units, six for leaders,
// by each record's position slot), over casualty pictures, with unit and leader flags; the
// units selected in the current hex get distinct bases. The layer also adds the unit and
// objective blocks to the jump map.
#pragma once

#include "ForcesDraw.h"

#include <array>

// The order of battle's nation-slot count, taken at every view reset.
extern int _slotCountForSheets;

// A picture cell: the sheet (figure sheet or base type; -1 none) and the cell in it.
struct SheetCell {
    int sheet = -1;
    int cell = 0;
    friend constexpr bool operator==(const SheetCell&, const SheetCell&) = default;
};

class ZoomDraw : public ForcesDraw {
    Q_OBJECT

public:
    // The figure sheets are laid out for the largest number of nation slots.
    static constexpr int SheetSlots = 6;
    static constexpr int FigureSheetCount = 7;
    static constexpr int BaseTypeCount = 6;

    explicit ZoomDraw(Control& engine, QWidget* parent = nullptr);
    ~ZoomDraw() override;

    void Reset() override;
    void SetCurrentHex(int x, int y) override;
    void DrawJumpMap(QPainter& p, int cx, int cy) override;
    void DrawUnitsInRange(QPainter& p, int x0, int y0, int columns, int rows) override;

    // Indices are 0-based places in the current hex's list; only the first eight count.
    void SetSelectedUnits(const int indices[], int count);
    void ClearSelectedUnits();
    void SetSelectionAndCurrentHex(int x, int y, const int indices[], int count);
    bool IsSelected(int index) const;

    // The figure sheet and cell of a record; sheet -1 when it has no figure. Without details
    // (fog of war and no spotter near) every unit shows its arm's first figure.
    SheetCell FigureCell(const UnitState& unit, bool details = true) const;
    // The base type (-1 for ships) and the base cell of a record with highlight result r
    // (already swapped by the option "highlight") and selection flag.
    static int BaseType(const UnitState& unit);
    SheetCell BaseCell(const UnitState& unit, int r, bool selected) const;
    // Cell sizes of figure sheet s and base type t in the view's level.
    QSize FigureSize(int sheet) const;
    QSize BaseSize(int type) const;
    // Casualty cell of a nation code from the hex's losses; -1 when there are too few.
    static int CarnageCell(int nationCode, int losses, int x, int y);
    void ComputeSheetRows();
    int UncrewedRow() const { return _uncrewedRow; }
    int RoutedInfantryRow() const { return _routedInfantryRow; }
    int RoutedSkirmisherRow() const { return _routedSkirmisherRow; }

protected:
    // The place of a record in the hex: a corner of the marker hexagon.
    QPoint PlaceOf(int x, int y, const UnitState& unit) const;

private:
    struct Place {
        const UnitState* unit = nullptr;
        int listIndex = 0;
    };
    using Places = std::array<Place, 12>;

    void StoreSelection(const int indices[], int count);
    void DrawHex(QPainter& p, int x, int y);
    void DrawCarnage(QPainter& p, int x, int y);
    Places PlacesOf(int x, int y) const;
    bool NeedsClip(int x, int y, const Places& places) const;
    void DrawBase(QPainter& p, int x, int y, const Place& place);
    void DrawFigure(QPainter& p, int x, int y, const UnitState& unit, bool details);
    void DrawUnitFlag(QPainter& p, int x, int y, const UnitState& unit, bool details);
    void DrawLeaderFlag(QPainter& p, int x, int y, const Places& places);
    void DrawSheetCell(QPainter& p, const QImage& sheet, int cell, int columns, const QSize& size,
                       const QPoint& topLeft) const;
    int Scaled(int n) const { return ZoomLevel() == 4 ? 2 * n : n; }

    int _uncrewedRow = 0;
    int _routedInfantryRow = 0;
    int _routedSkirmisherRow = 0;
    std::array<bool, 8> _selectedUnits{};
};
