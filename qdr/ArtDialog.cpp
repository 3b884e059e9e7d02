// The artillery dialog.
#include "ArtDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "DialogUnits.h"
#include "RecordTraits.h"

#include <algorithm>

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

// Keeps a gun list, the dialog's visibility and the owner's idea of the selected gun in step.
// Rebuild scans the map and fills the ArtList, RemoveCurrent takes out one row, and both show or
// hide the dialog by what is left. The _active flag gates CurrentEntry, so a switched-off dialog
// yields no gun. Changes made by code run with the list's signals blocked and are then reported by
// one direct call of _selectionChanged.
ArtDialog::ArtDialog(Control& engine, Callback selectionChanged, Callback find, QWidget* parent)
    : CSmartDialog("ArtDialog", parent, 0.5f, 0.5f, RememberPosition | RememberSize),
      _engine(engine),
      _list(new ArtList(engine, this)),
      _ok(new QPushButton(QStringLiteral("OK"), this)),
      _find(new QPushButton(QStringLiteral("Find"), this)),
      _help(new QPushButton(QStringLiteral("Help"), this)),
      _selectionChanged(std::move(selectionChanged)),
      _findCallback(std::move(find))
{
    setWindowTitle(QStringLiteral("Artillery Dialog"));
    setModal(false);
    SetResizable(true);
    LayOutListDialog(*this, *_list, "101", {_ok, _find, _help}, {"1", "102", "9"});
    connect(_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(_find, &QPushButton::clicked, this, [this] { _findCallback(); });
    connect(_help, &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.5"); });
    connect(_list, &QListWidget::itemSelectionChanged, this, [this] { _selectionChanged(); });
    connect(_list, &QListWidget::itemDoubleClicked, this, [this] { _findCallback(); });
}

ArtDialog::~ArtDialog() = default;

bool ArtDialog::Rebuild()
{
    _active = false;
    const int noted = _list->currentRow();
    {
        // Without the blocker, clearing and filling could call the owner back while the list is
        // half built.
        const QSignalBlocker quiet(_list);
        _list->ClearEntries();
        for (int x = 0; x < _engine.Width(); ++x) {
            for (int y = 0; y < _engine.Height(); ++y) {
                AddGunsOfHex(x, y);
            }
        }
        _list->RefreshTargets();
    }
    _active = _list->count() > 0;
    if (!_active) {
        hide();
        return false;
    }
    show();
    // The row number is kept, not the gun: with row 4 noted and three guns listed, or with no row
    // noted, row 0 is selected.
    const int row = noted >= 0 && noted < _list->count() ? noted : 0;
    {
        const QSignalBlocker quiet(_list);
        _list->setCurrentRow(row);
    }
    _selectionChanged();
    return true;
}

void ArtDialog::AddGunsOfHex(int x, int y)
{
    if (_engine.SideOfHex(x, y) != _engine.Side()) {
        return;
    }
    // Counts every unit of the stack, not just the guns, since entries refer to stacking
    // positions: a non-gun followed by two guns gives 2 and 3.
    int position = 0;
    for (const auto* node = _engine.HexUnits(x, y).First(); node; node = node->_next) {
        ++position;
        if (Record::IsGun(node->_item) && _engine.CheckFiringUnit(node->_item, x, y, false, false)) {
            _list->AddGun(position, x, y);
        }
    }
}

void ArtDialog::RemoveCurrent()
{
    const int row = _list->currentRow();
    if (!_active || row < 0) {
        return;
    }
    {
        const QSignalBlocker quiet(_list);
        _list->RemoveEntry(row);
        _list->RefreshTargets();
        if (_list->count() > 0) {
            // Removing row 2 of three leaves a count of 2, so row 1 is selected; removing row 0
            // keeps row 0, now the next gun.
            _list->setCurrentRow(std::min(row, _list->count() - 1));
        } else {
            _active = false;
            hide();
        }
    }
    _selectionChanged();
}

std::optional<ArtEntry> ArtDialog::CurrentEntry() const
{
    const int row = _list->currentRow();
    // A list widget can keep a current row with nothing selected, so the selection is tested as
    // well.
    if (!_active || row < 0 || row >= static_cast<int>(_list->Entries().size()) || _list->selectedItems().isEmpty()) {
        return std::nullopt;
    }
    return _list->Entries()[static_cast<std::size_t>(row)];
}

void ArtDialog::Deactivate()
{
    _active = false;
    hide();
}

bool ArtDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    AddToLayout({{_list, 9, 3}, {_ok, 10, 0}, {_find, 2, 0}, {_help, 6, 0}}, 0);
    // The dialog opens toward the lower right, clear of the map's middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() * 3 / 4 - width() / 2, area.y() + area.height() * 3 / 4 - height() / 2);
    }
    return true;
}

void ArtDialog::ClearSelection()
{
    {
        const QSignalBlocker quiet(_list);
        _list->clearSelection();
        // Clearing the selection alone leaves the current row set, and Rebuild would then select
        // it again.
        _list->setCurrentRow(-1);
    }
    _selectionChanged();
}

void ArtDialog::OnOK()
{
    ClearSelection();
    CSmartDialog::OnOK();
}

void ArtDialog::OnCancel()
{
    ClearSelection();
    CSmartDialog::OnCancel();
}

void ArtDialog::OnDestroy()
{
    // Cleared before the callback, so that CurrentEntry already answers none when the owner asks
    // from inside it.
    _active = false;
    _selectionChanged();
    CSmartDialog::OnDestroy();
}
