// The unit list of the game's dialogs with symbols, disorder markers and marked rows.
#include "IconList.h"

#include "GdiFactories.h"
#include "IconListDelegate.h"
#include "IconRowLayout.h"
#include "UnitState.h"

#include <QPainter>

namespace {

QColor Inverted(const QColor& colour) { return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()); }

} // namespace

IconList::IconList(QWidget* parent)
    : QListWidget(parent),
      _font(NewFont("MS Sans Serif", 14, 0, 0, 0, 700, 0, false, false, false, 0, 0, 0, 0)),
      _markColour(palette().color(QPalette::Disabled, QPalette::Text))
{
    setItemDelegate(new IconListDelegate(*this));
    setUniformItemSizes(true);
    setSortingEnabled(false);
}

IconList::~IconList() = default;

void IconList::SetSymbols(const QImage* sheet, SymbolCellFunction cellOf)
{
    _symbols = sheet;
    _cellOf = std::move(cellOf);
    viewport()->update();
}

const UnitState* IconList::ItemAt(int) const { return nullptr; }

bool IconList::IsMarked(int) const { return false; }

const UnitState* IconList::UnitAt(const XCList<UnitState>& units, int position)
{
    const auto* node = position >= 1 ? units.Item(position) : nullptr;
    return node ? &node->_item : nullptr;
}

void IconList::DrawCell(QPainter& painter, const QRect& target, int cell) const
{
    if (_symbols && !_symbols->isNull() && cell >= 0)
        painter.drawImage(target.topLeft(), *_symbols, SymbolCellRect(cell));
}

void IconList::PaintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const
{
    const UnitState* unit = ItemAt(row);
    if (!unit)
        return;
    painter.save();
    // Symbols are taller than a row: each row keeps to its own strip, so repainting one
    // row never leaves parts of its neighbours' symbols behind.
    painter.setClipRect(option.rect);
    painter.setFont(*_font);
    const IconRowLayout layout = LayOutIconRow(option.rect, ShowsDisorderMarker(*unit));
    if (_cellOf) {
        DrawCell(painter, layout.symbol, _cellOf(*unit));
        if (!layout.marker.isNull())
            DrawCell(painter, layout.marker, IconRowLayout::DisorderCell);
    }
    // A selected row shows its text area inverted. A marked row's grey keeps its own shade
    // there: inverted, the light grey would turn into a dark grey on black that nobody reads.
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = option.palette.color(QPalette::Text);
    const QColor background = option.palette.color(QPalette::Base);
    painter.fillRect(layout.text, selected ? Inverted(background) : background);
    if (IsMarked(row))
        painter.setPen(_markColour);
    else
        painter.setPen(selected ? Inverted(text) : text);
    const QListWidgetItem* entry = item(row);
    const QString label = entry ? entry->text() : QString();
    painter.drawText(layout.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    if (option.state & QStyle::State_HasFocus) {
        painter.setPen(QPen(selected ? Inverted(text) : text, 1, Qt::DotLine));
        painter.drawRect(layout.text.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
