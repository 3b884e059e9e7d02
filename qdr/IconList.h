// The unit list of the game's dialogs: each row shows the unit's 32 x 32 symbol from the
// view's symbol sheet, a disorder marker for a disordered unit and the row's text in bold,
// grey when the row is marked. Subclasses say which unit stands at a row and which rows
// are marked; the owners add the row texts in the order of those units.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QListWidget>
#include <QStyleOptionViewItem>

#include "XCList.h"

#include <functional>
#include <memory>

class QPainter;
struct UnitState;

class IconList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int RowHeight = 14;
    // The cell of a unit's symbol in the sheet.
    using SymbolCellFunction = std::function<int(const UnitState&)>;

    explicit IconList(QWidget* parent = nullptr);
    ~IconList() override;

    // The view's symbol sheet (transparent where it shows its key colour; not owned) and
    // the cell of each unit's symbol; without either the rows show their texts only.
    void SetSymbols(const QImage* sheet, SymbolCellFunction cellOf);

    // The unit shown at a 0-based row; null when none.
    virtual const UnitState* ItemAt(int row) const;
    // The row's text is drawn in the mark colour.
    virtual bool IsMarked(int row) const;

    // Draws one row into the option's rectangle.
    void PaintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const;

    const QColor& MarkColour() const { return _markColour; }
    const QFont& RowFont() const { return *_font; }

protected:
    // The unit at a 1-based position of the list; null outside it.
    static const UnitState* UnitAt(const XCList<UnitState>& units, int position);

private:
    void DrawCell(QPainter& painter, const QRect& target, int cell) const;

    std::unique_ptr<QFont> _font;
    const QImage* _symbols = nullptr;
    SymbolCellFunction _cellOf;
    QColor _markColour;
};
