// The units of one group in an icon list.
#include "UnitListDialog.h"

#include "CounterList.h"
#include "ListDialog.h"

#include <QPushButton>

// Shows a group of units in a resizable dialog with an OK button. The constructor builds the list
// and places the controls, and OnInitDialog then registers them so that the list takes up the
// growth and the button moves down with the bottom edge.
UnitListDialog::UnitListDialog(const XCList<UnitState>& units, QWidget* parent, const QImage* sheet,
                               IconList::SymbolCellFunction cellOf)
    : CSmartDialog("UnitListDialog", parent, 0.5f, 0.5f, RememberPosition | RememberSize),
      _list(new CounterList(units, this))
{
    setObjectName("UnitListDialog");
    setWindowTitle("Unit List Dialog");
    SetResizable(true);
    resize(DialogX(180), DialogY(160));
    _list->setObjectName("101");
    _list->setGeometry(DialogX(7), DialogY(7), DialogX(166), DialogY(124));
    // Symbols need both the sheet and the function that picks a cell from it; with just one of
    // them the list is left without.
    if (sheet && cellOf) {
        _list->SetSymbols(sheet, std::move(cellOf));
    }
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    ok->setGeometry(DialogX(65), DialogY(139), DialogX(50), DialogY(14));
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

UnitListDialog::~UnitListDialog() = default;

bool UnitListDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    AddToLayout({{_list, 0, GrowWithWidth | GrowWithHeight}, {findChild<QPushButton*>("1"), MoveWithHeight, 0}}, 0);
    return true;
}
