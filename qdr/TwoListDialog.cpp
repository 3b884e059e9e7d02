// A game dialog with one list of rows per side.
#include "TwoListDialog.h"

#include "ListDialog.h"
#include "Sides.h"
#include "TabbedRowDelegate.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Shows two lists, one above the other, that act as a single choice: picking a row in one clears
// the other and then calls onSelect with the side and row. The constructor makes the controls at
// their template places, OnInitDialog registers them for resizing, and SetRows replaces the
// contents of both lists.
TwoListDialog::TwoListDialog(const Shape& shape, QWidget* parent)
    : CSmartDialog(shape.templateName, parent, shape.fraction, shape.fraction, RememberPosition | RememberSize)
{
    setObjectName(shape.templateName);
    setWindowTitle(shape.caption);
    SetResizable(true);
    resize(DialogX(240), DialogY(220));
    for (int side = 0; side < 2; ++side) {
        // In dialog units the first list runs from 16 to 100 and the second from 113 to 197, which
        // leaves the buttons at 200 clear.
        const int top = side == 0 ? 5 : 102;
        _labels[side] = new QLabel(QString::fromLatin1(SideName(side)) + " " + shape.labelSuffix, this);
        _labels[side]->setObjectName(side == 0 ? "100" : "103");
        _labels[side]->setGeometry(DialogX(7), DialogY(top), DialogX(200), DialogY(9));
        QListWidget* list = new QListWidget(this);
        _lists[side] = list;
        list->setObjectName(side == 0 ? "101" : "102");
        list->setGeometry(DialogX(7), DialogY(top + 11), DialogX(226), DialogY(84));
        list->setItemDelegate(new TabbedRowDelegate(list, shape.tabStop));
        connect(list, &QListWidget::currentRowChanged, this, [this, side](int row) {
            // Row -1 reports a list that lost its current row, not a choice, and must not clear
            // the other list.
            if (row < 0) {
                return;
            }
            QListWidget* other = _lists[1 - side];
            // Blocked so that clearing the other list sends no change of its own before onSelect
            // runs.
            const QSignalBlocker quiet(other);
            other->setCurrentRow(-1);
            other->clearSelection();
            if (onSelect) {
                onSelect(side, row);
            }
        });
    }
    AddOkAndHelp(*this, {7, 200}, {183, 200}, shape.helpDestination);
}

TwoListDialog::~TwoListDialog() = default;

bool TwoListDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    // The controls are registered for resizing just once, even if the dialog is initialised again.
    if (!_laidOut) {
        _laidOut = true;
        AddToLayout({{_labels[0], NeverMoveVertically | NeverMoveHorizontally, GrowWithWidth},
                     {_lists[0], NeverMoveVertically | NeverMoveHorizontally, GrowWithWidth | GrowWithHeight},
                     {_labels[1], NeverMoveHorizontally, GrowWithWidth},
                     {_lists[1], NeverMoveHorizontally, GrowWithWidth | GrowWithHeight},
                     {findChild<QPushButton*>("1"), MoveWithHeight | NeverMoveHorizontally, 0},
                     {findChild<QPushButton*>("9"), MoveWithHeight | MoveWithWidth, 0}},
                    ShareHeight);
    }
    return true;
}

void TwoListDialog::SetRows(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    const std::vector<std::string>* rows[2] = {&first, &second};
    for (int side = 0; side < 2; ++side) {
        QListWidget* list = _lists[side];
        // Refilling is not a selection by the player, so no signal may reach onSelect. Both lists
        // end up without a current row.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const std::string& row : *rows[side]) {
            list->addItem(QString::fromLatin1(row.c_str()));
        }
        list->setCurrentRow(-1);
    }
}
