// The target dialog.
#include "TargetDialog.h"

#include "Auxiliary.h"
#include "DialogUnits.h"
#include "TargetList.h"

#include <QPushButton>

// The list and the buttons are children of the dialog, which deletes them; the members are plain
// pointers to them.
TargetDialog::TargetDialog(Control& engine, const std::vector<int>& selection, const HexPos& firer,
                           const HexPos& target, QWidget* parent)
    : CSmartDialog("TargetDialog", parent, 0.5f, 0.5f, RememberPosition | RememberSize),
      _list(new TargetList(engine, selection, firer, target, this)),
      _ok(new QPushButton(QStringLiteral("OK"), this)),
      _cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      _help(new QPushButton(QStringLiteral("Help"), this))
{
    setWindowTitle(QStringLiteral("Target Dialog"));
    SetResizable(true);
    LayOutListDialog(*this, *_list, "901", {_ok, _cancel, _help}, {"1", "2", "9"});
    connect(_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(_help, &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.6"); });
    // A double click on a row takes the same path as OK, with that row as the selection.
    connect(_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

TargetDialog::~TargetDialog() = default;

bool TargetDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    // The rows are filled in here, after the base class's own initialisation, not in the
    // constructor.
    _list->Fill();
    AddToLayout({{_list, 9, 3}, {_ok, 10, 0}, {_cancel, 2, 0}, {_help, 6, 0}}, 0);
    return true;
}

void TargetDialog::OnOK()
{
    // No row chosen names no target: the fire is cancelled rather than aimed at nothing.
    const QList<QListWidgetItem*> chosen = _list->selectedItems();
    // Rows count from 0 and results from 1, so the third row gives 3 and 0 remains free for "no
    // target". The result is set before the base class ends the dialog.
    _result = chosen.isEmpty() ? 0 : _list->row(chosen.first()) + 1;
    CSmartDialog::OnOK();
}

void TargetDialog::OnCancel()
{
    // The result must be overwritten, because its initial 1 would otherwise read as the first
    // target.
    _result = 0;
    CSmartDialog::OnCancel();
}
