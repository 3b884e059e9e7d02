// The dialog that searches the order of battle for a word.
#include "FindDialog.h"

#include "Auxiliary.h"
#include "Forces.h"
#include "Item.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QPushButton* AddButton(QDialog& dialog, const char* text, const char* id, int x)
{
    // The dialog is the parent, so it deletes the button; no caller has to.
    auto* button = new QPushButton(text, &dialog);
    // OnInitDialog looks the buttons up by this name, so an id changed here must change there as
    // well.
    button->setObjectName(id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would then take Enter from Search.
    button->setAutoDefault(false);
    button->setGeometry(x, 226, 66, 24);
    return button;
}

// The items whose names hold the text as a whole word; none for an empty text.
ItemView ItemsNamed(const Forces& engine, const QString& text)
{
    ItemView items;
    if (!text.isEmpty()) {
        // The UTF-8 bytes are a temporary that lives until the end of this statement, so the
        // pointer must not be kept past the call.
        engine.Oob().FindByWord(text.toUtf8().constData(), items);
    }
    return items;
}

} // namespace

// The engine is held by reference and must outlive the dialog, since both OnSearch and OnDestroy
// query it.
FindDialog::FindDialog(const char* templateName, QWidget* parent, const Forces& engine)
    : CSmartDialog(templateName, parent, 0.5f, 0.5f, RememberPosition | RememberSize),
      _engine(engine),
      _results(new QListWidget(this)),
      _search(new QLineEdit(this)),
      _searchButton(AddButton(*this, "Search", "1203", 10))
{
    setWindowTitle("Find Unit Dialog");
    SetResizable(true);
    resize(312, 260);
    auto* resultsLabel = new QLabel("Search results", this);
    resultsLabel->setObjectName("1205");
    resultsLabel->setGeometry(10, 8, 200, 16);
    _results->setObjectName("1201");
    _results->setGeometry(10, 26, 292, 140);
    auto* searchLabel = new QLabel("Enter search string:", this);
    searchLabel->setObjectName("1204");
    searchLabel->setGeometry(10, 174, 200, 16);
    _search->setObjectName("1202");
    _search->setGeometry(10, 194, 292, 22);
    _searchButton->setDefault(true);
    connect(_searchButton, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(AddButton(*this, "OK", "1", 84), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(AddButton(*this, "Cancel", "2", 160), &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(AddButton(*this, "Help", "9", 236), &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.17"); });
    // The signal also comes when code changes the row, which is how OnSearch fills the box through
    // OnResultSelected.
    connect(_results, &QListWidget::currentRowChanged, this, [this] { OnResultSelected(); });
    connect(_results, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

FindDialog::~FindDialog() = default;

bool FindDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    const auto button = [this](const char* id) { return findChild<QPushButton*>(id); };
    // The labels and buttons are found by the object names the constructor gave them, so this
    // relies on those names staying the same.
    AddToLayout({{_results, NeverMoveVertically | NeverMoveHorizontally, GrowWithWidth | GrowWithHeight},
                 {findChild<QLabel*>("1204"), MoveWithHeight | NeverMoveHorizontally, 0},
                 {_search, MoveWithHeight | NeverMoveHorizontally, GrowWithWidth},
                 {_searchButton, MoveWithHeight, 0},
                 {button("1"), MoveWithHeight, 0},
                 {button("2"), MoveWithHeight, 0},
                 {button("9"), MoveWithHeight, 0}},
                0);
    return true;
}

// Without a line break the first section is the whole text. A box of 100 characters yields its
// first 79 for Search but all 100 for OK.
QString FindDialog::SearchText(int length) const { return _search->text().section('\n', 0, 0).left(length); }

void FindDialog::OnSearch()
{
    _results->clear();
    // The text must be read before the first row is selected below, because that selection
    // overwrites the box.
    const ItemView items = ItemsNamed(_engine, SearchText(SearchLength));
    for (const auto* node = items.First(); node; node = node->_next) {
        _results->addItem(QString::fromUtf8(node->_item->Name().Text()));
    }
    if (_results->count() > 0) {
        // Selecting the first row takes its name into the search box.
        _results->setCurrentRow(0);
    }
}

void FindDialog::OnResultSelected()
{
    // With no current row, as in an emptied list, the box keeps what was typed.
    if (const QListWidgetItem* row = _results->currentItem()) {
        _search->setText(row->text());
    }
}

void FindDialog::OnDestroy()
{
    // The rows hold only names, so the item is looked up again from the box's present text. This
    // works without a prior Search, and of several matches the first one is taken, whichever row
    // was selected.
    const ItemView items = ItemsNamed(_engine, SearchText(ResultLength));
    _found = items.First() ? items.First()->_item : nullptr;
    CSmartDialog::OnDestroy();
}
