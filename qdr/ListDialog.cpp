// A game dialog around one list of text rows.
#include "ListDialog.h"

#include "Auxiliary.h"
#include "TabbedRowDelegate.h"

#include <QListWidget>
#include <QPushButton>

// Builds a dialog from a list, OK, Help and an optional Cancel button, and reports selections and
// double clicks through two callbacks that the owner may set. The controls get numbers as object
// names, by which OnInitDialog later finds the buttons to register how they follow a resize.
// SetRows refills the list with its signals held back, so a refill is not taken for a choice.
ListDialog::ListDialog(const Shape& shape, QWidget* parent)
    : CSmartDialog(shape.templateName, parent, shape.fraction, shape.fraction, RememberPosition | RememberSize),
      _list(new QListWidget(this))
{
    setObjectName(shape.templateName);
    setWindowTitle(shape.caption);
    SetResizable(true);
    resize(DialogX(260), DialogY(170));
    _list->setObjectName("101");
    _list->setGeometry(DialogX(7), DialogY(7), DialogX(246), DialogY(134));
    _list->setItemDelegate(new TabbedRowDelegate(_list, DialogX(40)));
    connect(_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // An unset callback would throw if called, and row -1 means that no row is current.
        if (onSelect && row >= 0) {
            onSelect(row);
        }
    });
    connect(_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (onActivate) {
            onActivate(_list->row(item));
        }
    });
    if (shape.cancel) {
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("2");
        cancel->setGeometry(DialogX(105), DialogY(149), DialogX(50), DialogY(14));
        connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    AddOkAndHelp(*this, {7, 149}, {203, 149}, shape.helpDestination);
}

ListDialog::~ListDialog() = default;

void AddOkAndHelp(CSmartDialog& dialog, QPoint ok, QPoint help, const char* helpDestination)
{
    auto* okButton = new QPushButton("OK", &dialog);
    okButton->setObjectName("1");
    okButton->setDefault(true);
    okButton->setGeometry(DialogX(ok.x()), DialogY(ok.y()), DialogX(50), DialogY(14));
    // The dialog is the connection's context object as well as the captured reference, so the
    // handler is dropped when the dialog goes.
    QObject::connect(okButton, &QPushButton::clicked, &dialog, [&dialog] { dialog.OnOK(); });
    auto* helpButton = new QPushButton("Help", &dialog);
    helpButton->setObjectName("9");
    helpButton->setGeometry(DialogX(help.x()), DialogY(help.y()), DialogX(50), DialogY(14));
    // The handler runs long after this call, so it keeps its own copy of the text instead of the
    // caller's pointer.
    const std::string destination = helpDestination;
    QObject::connect(helpButton, &QPushButton::clicked, &dialog,
                     [destination] { OpenManual("user.pdf", destination.c_str()); });
}

bool ListDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    // Registers the controls once, even if the dialog is initialised again.
    if (!_laidOut) {
        _laidOut = true;
        AddToLayout({{_list, 0, GrowWithWidth | GrowWithHeight},
                     {findChild<QPushButton*>("1"), MoveWithHeight | NeverMoveHorizontally, 0},
                     {findChild<QPushButton*>("2"), MoveWithHeight, 0},
                     {findChild<QPushButton*>("9"), MoveWithHeight | MoveWithWidth, 0}},
                    0);
    }
    return true;
}

void ListDialog::SetRows(const std::vector<std::string>& rows)
{
    // Clearing and filling can change the current row, which would otherwise reach onSelect.
    const QSignalBlocker quiet(_list);
    _list->clear();
    for (const std::string& row : rows) {
        _list->addItem(QString::fromLatin1(row.c_str()));
    }
    // With no row current, choosing even the first row is a change and so reaches onSelect.
    _list->setCurrentRow(-1);
}

int ListDialog::SelectedRow() const
{
    // Asks for the selection and not the current row, as a row can be current without being
    // selected.
    const QList<QListWidgetItem*> selected = _list->selectedItems();
    return selected.isEmpty() ? -1 : _list->row(selected.front());
}
