// The selection dialog of the units of a hex.
#include "SelectionDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "MapCopy.h"
#include "UnitList.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the player change which units of a hex are selected. SetUnits fills the list for the hex
// and marks the rows already selected; closing the dialog collects the marked rows, and
// GetSelection then copies them out. The units are known here only by their zero-based row in the
// list, so the caller's indices must follow the same order as the list. Before the dialog closes,
// GetSelection still returns what SetUnits was given.
QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(id == 1);
    button->setDefault(id == 1);
    return button;
}

} // namespace

SelectionDialog::SelectionDialog(Control& engine, const MapCopy& view, QWidget* parent)
    : QDialog(parent), _list(new UnitList(engine, this))
{
    setObjectName("SelectionDialog");
    setWindowTitle("Selection Dialog");
    _list->setObjectName(QString::number(ListId));
    // In this mode a click toggles one row and leaves the others alone, so several units can be
    // picked without a modifier key.
    _list->setSelectionMode(QAbstractItemView::MultiSelection);
    _list->SetSymbols(&view.SymbolAtlas2D(), [](const UnitState& unit) { return MapCopy::SymbolCell(unit, true); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_list);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = Button(this, "OK", 1);
    QPushButton* cancel = Button(this, "Cancel", 2);
    QPushButton* help = Button(this, "Help", HelpButton);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.23"); });
}

void SelectionDialog::SetUnits(const int* indices, int count, int x, int y)
{
    _hex = HexPos(x, y);
    // A negative count is treated as zero, which gives an empty selection.
    _selection.assign(indices, indices + std::max(count, 0));
    // The hex is set before the rows are looked up, since the indices refer to the units of this
    // hex.
    _list->SetHex(x, y);
    for (int index : _selection) {
        // An index with no row gives null and is skipped.
        if (QListWidgetItem* row = _list->item(index)) {
            row->setSelected(true);
        }
    }
}

int SelectionDialog::GetSelection(int* out, int capacity) const
{
    // The count is limited by both the selection and the capacity; a capacity of zero or less
    // writes nothing and returns 0.
    const int count = std::min(static_cast<int>(_selection.size()), std::max(capacity, 0));
    std::copy_n(_selection.begin(), count, out);
    return count;
}

QPoint SelectionDialog::PlaceAt(QSize dialog, QPoint cursor, QSize parent)
{
    QPoint at = cursor - QPoint(dialog.width() / 2, dialog.height() / 2);
    // With a dialog 200 wide, the cursor at 450 and a parent 500 wide, 350 is pulled back to 300.
    // The lower bound is applied last, so a dialog wider than its parent starts at 0 and not at a
    // negative place.
    at.setX(std::max(0, std::min(at.x(), parent.width() - dialog.width())));
    at.setY(std::max(0, std::min(at.y(), parent.height() - dialog.height())));
    return at;
}

void SelectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget()) {
        // PlaceAt works in the parent's coordinates, so the cursor is mapped into them and the
        // result back to the screen. The frame's size is used so that the title bar and borders
        // count too.
        const QPoint cursor = owner->mapFromGlobal(QCursor::pos());
        move(owner->mapToGlobal(PlaceAt(frameGeometry().size(), cursor, owner->size())));
    }
}

void SelectionDialog::done(int result)
{
    // Runs for OK and Cancel alike, so the rows marked at a cancel are stored as well; the result
    // code tells whether to use them. The rows are gathered from the top, so the indices come out
    // in ascending order.
    _selection.clear();
    const int units = _list->count();
    for (int row = 0; row < units; ++row) {
        if (_list->item(row)->isSelected()) {
            _selection.push_back(row);
        }
    }
    QDialog::done(result);
}
