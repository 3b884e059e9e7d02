// The dialog that chooses the leaders of a side under command control.
#include "LeaderDialog.h"

#include "Forces.h"
#include "GameDialogButtons.h"
#include "Item.h"
#include "LeaderList.h"
#include "MapCopy.h"
#include "Sides.h"

#include <QLabel>
#include <QVBoxLayout>

// Fills a multiple-selection list with one side's leaders, picked from the leaves of the order of
// battle, and reads the player's selection back as items. The rows must be added before MarkAbsent
// runs, since it marks only records already in the list. ChosenLeaders relies on each row and its
// leader record standing at the same position.
LeaderDialog::LeaderDialog(const Forces& engine, int side, const QImage* symbols, QWidget* parent) : QDialog(parent)
{
    setObjectName("LeaderDialog");
    setWindowTitle("Leader Selection Dialog");
    _list = new LeaderList(this);
    _list->setObjectName("101");
    _list->setSelectionMode(QAbstractItemView::MultiSelection);
    if (symbols) {
        _list->SetSymbols(symbols, [](const UnitState& unit) { return MapCopy::SymbolCell(unit, true); });
    }
    ItemView leaves;
    engine._oob.CollectLeaves(leaves);
    for (const ItemView::Node* node = leaves.First(); node; node = node->_next) {
        Item* item = node->_item;
        // The leaves hold other units besides leaders, so the kind is tested as well as the side,
        // which is derived from the nation slot.
        if (item->Kind() == KindLeader && SideOfSlot(item->NationSlot()) == side) {
            _list->AddLeader(UnitState(item));
        }
    }
    _list->MarkAbsent(engine);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select leaders for manual AI:", this));
    layout->addWidget(_list);
    // No Cancel: Esc or closing the window keeps the side as it was.
    layout->addLayout(MakeGameDialogButtons(*this, false, "9.21"));
    resize(320, 360);
}

XCList<Item*> LeaderDialog::ChosenLeaders() const
{
    XCList<Item*> chosen;
    for (int row = 0; row < _list->count(); ++row) {
        const UnitState* leader = _list->ItemAt(row);
        if (_list->item(row)->isSelected() && leader) {
            // Appends the pointer the record holds; no item is copied.
            chosen.Append(leader->item);
        }
    }
    return chosen;
}
