// The file selection dialog.
#include "FileSelDialog.h"

#include "Auxiliary.h"
#include "DocumentPaths.h"
#include "MessageBox.h"
#include "StartFileDetails.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fstream>
#include <span>

namespace {

// Lets the player choose a status, a mode and a file, and shows details read from the selected
// file. The radio buttons set _isNew and _mode, from which RefreshList derives the folder and the
// pattern to list; it ends in OnSelectFile, which fills _fileName and the read-only fields.
// Whoever runs the dialog reads the results after it was accepted. Widgets carry their numeric ids
// as object names, and the button groups use the same numbers.
struct RadioRow {
    int id;
    const char* text;
};

// The ids have to agree with the dialog's own constants: the constructor looks up StatusNew and
// ModeNormal in the groups, and an id not found there gives a null button.
constexpr RadioRow StatusRadios[] = {{101, "New"}, {102, "Old (by Name)"}, {103, "Old (by Date)"}};
constexpr RadioRow ModeRadios[] = {{104, "Normal"},
                                   {105, "Direct-Play Host"},
                                   {106, "Direct-Play Caller"},
                                   {107, "Play-By-E-Mail"},
                                   {108, "Two-Player Hot-Seat"}};

// The default covers the normal mode and also -1, which a button group returns when nothing is
// checked.
MultiPlayerMode ModeOfRadio(int id)
{
    switch (id) {
    case FileSelDialog::ModeHost: return MultiPlayerMode::DirectPlayHost;
    case FileSelDialog::ModeCaller: return MultiPlayerMode::DirectPlayCaller;
    case FileSelDialog::ModePbem: return MultiPlayerMode::PlayByEmail;
    case FileSelDialog::ModeHotSeat: return MultiPlayerMode::HotSeat;
    default: return MultiPlayerMode::Single;
    }
}

// The dialog owns the group and the box owns the buttons. A QButtonGroup is exclusive unless told
// otherwise, so one button of a group is checked at a time.
QButtonGroup* AddRadios(QDialog& dialog, QGroupBox& box, std::span<const RadioRow> rows)
{
    auto* group = new QButtonGroup(&dialog);
    auto* layout = new QVBoxLayout(&box);
    for (const RadioRow& row : rows) {
        auto* radio = new QRadioButton(row.text, &box);
        radio->setObjectName(QString::number(row.id));
        group->addButton(radio, row.id);
        layout->addWidget(radio);
    }
    return group;
}

// Works for any widget with setReadOnly, here a line edit and a plain text edit. The label is
// aligned to the top so that it stays beside the first line of a tall field.
template <typename Field> Field* AddField(QGridLayout& grid, int row, const char* label, int id, QWidget* parent)
{
    auto* field = new Field(parent);
    field->setObjectName(QString::number(id));
    field->setReadOnly(true);
    grid.addWidget(new QLabel(label, parent), row, 0, Qt::AlignTop);
    grid.addWidget(field, row, 1);
    return field;
}

// Each list item keeps its file's write time under this role, so InsertFile can sort by date
// without asking the disk again.
constexpr int WriteTimeRole = Qt::UserRole;

} // namespace

std::string HomeFolder(const std::string& name) { return FindGameFile(_GameHomeDirectory, name); }

FileSelDialog::FileSelDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("FileSelDialog");
    setWindowTitle("File Selection Dialog");
    auto* statusBox = new QGroupBox("Status", this);
    _status = AddRadios(*this, *statusBox, StatusRadios);
    auto* modeBox = new QGroupBox("Mode", this);
    _modes = AddRadios(*this, *modeBox, ModeRadios);
    _files = new QListWidget(this);
    _files->setObjectName(QString::number(Files));
    auto* fields = new QGridLayout;
    _title = AddField<QLineEdit>(*fields, 0, "Title", Title, this);
    _turns = AddField<QLineEdit>(*fields, 1, "Turns", Turns, this);
    _designer = AddField<QLineEdit>(*fields, 2, "Designer", Designer, this);
    _description = AddField<QPlainTextEdit>(*fields, 3, "Description", Description, this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("2");
    _delete = buttons->addButton("Delete", QDialogButtonBox::ActionRole);
    _delete->setObjectName(QString::number(Delete));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QString::number(Help));

    auto* left = new QVBoxLayout;
    left->addWidget(statusBox);
    left->addWidget(modeBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Files", this));
    right->addWidget(_files, 1);
    right->addLayout(fields, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    resize(640, 480);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_delete, &QPushButton::clicked, this, &FileSelDialog::OnDelete);
    connect(help, &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.1"); });
    // Follows the keyboard as well as the mouse. RefreshList blocks this signal while it rebuilds
    // the list.
    connect(_files, &QListWidget::currentRowChanged, this, &FileSelDialog::OnSelectFile);
    connect(_files, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(_status, &QButtonGroup::idClicked, this, &FileSelDialog::OnStatus);
    connect(_modes, &QButtonGroup::idClicked, this, &FileSelDialog::OnMode);

    // setChecked does not raise idClicked, so OnStatus and OnMode do not run here. The initial
    // _isNew and _mode must already match these two buttons, and the list has to be filled by hand
    // below.
    _status->button(StatusNew)->setChecked(true);
    _modes->button(ModeNormal)->setChecked(true);
    RefreshList();
}

FileSelDialog::~FileSelDialog() = default;

// Tries the Delete button, then the status group, then the modes: 102 is found in the first group,
// 107 in the second. An unknown id gives null.
QAbstractButton* FileSelDialog::Button(int id) const
{
    if (id == Delete) {
        return _delete;
    }
    if (QAbstractButton* status = _status->button(id)) {
        return status;
    }
    return _modes->button(id);
}

QString FileSelDialog::FieldText(int id) const
{
    switch (id) {
    case Title: return _title->text();
    case Turns: return _turns->text();
    case Designer: return _designer->text();
    case Description: return _description->toPlainText();
    default: return {};
    }
}

// The mode matters only for saved battles, since scenarios share one extension. Hot seat, for
// example, lists *.btt, the extension its battles are saved with.
QString FileSelDialog::Pattern() const
{
    if (_isNew) {
        return "*.scn";
    }
    switch (_mode) {
    case MultiPlayerMode::DirectPlayHost: return "*.btx";
    case MultiPlayerMode::PlayByEmail: return "*.bte";
    case MultiPlayerMode::HotSeat: return "*.btt";
    case MultiPlayerMode::DirectPlayCaller: return "*.scn";
    default: return "*.btl";
    }
}

void FileSelDialog::RefreshList()
{
    // Clearing moves the current row; without the block OnSelectFile would run in the middle of
    // the rebuild.
    _files->blockSignals(true);
    _files->clear();
    _files->blockSignals(false);
    _delete->setEnabled(!_isNew);
    // A caller gets its battle from the host, so its list stays empty and no file name is
    // returned.
    if (_mode != MultiPlayerMode::DirectPlayCaller) {
        const QDir folder(QString::fromStdString(HomeFolder(_isNew ? ScenariosFolderName : SavesFolderName)));
        const QFileInfoList found = folder.entryInfoList({Pattern()}, QDir::Files, QDir::Name);
        _files->blockSignals(true);
        for (const QFileInfo& file : found) {
            InsertFile(file);
        }
        _files->blockSignals(false);
        if (_files->count() > 0) {
            _files->setCurrentRow(0);
        }
    }
    // Called directly because an empty list signals no row change; the name and details of the
    // former selection would otherwise remain.
    OnSelectFile();
}

// Finds the row by walking past the items that belong before the new one, so the list is sorted
// after each insertion.
void FileSelDialog::InsertFile(const QFileInfo& file)
{
    int row = 0;
    if (_status->checkedId() == StatusByDate) {
        const QDateTime written = file.lastModified();
        // Newest first: with 10:00 and 8:00 listed, a file of 9:00 passes the first and stops at
        // row 1. Equal times go behind, which keeps the name order in which RefreshList delivers
        // them.
        while (row < _files->count() && _files->item(row)->data(WriteTimeRole).toDateTime() >= written) {
            ++row;
        }
    } else {
        // Case is ignored: with "a" and "C" listed, "B" goes to row 1.
        while (row < _files->count() &&
               QString::compare(_files->item(row)->text(), file.fileName(), Qt::CaseInsensitive) <= 0) {
            ++row;
        }
    }
    auto* item = new QListWidgetItem(file.fileName());
    item->setData(WriteTimeRole, file.lastModified());
    // The list takes ownership of the item.
    _files->insertItem(row, item);
}

void FileSelDialog::OnSelectFile()
{
    // Everything is emptied first, so no selection or an unreadable file leaves no details of the
    // previous one.
    _fileName.clear();
    _title->clear();
    _turns->clear();
    _designer->clear();
    _description->clear();
    const QListWidgetItem* selected = _files->currentItem();
    if (selected == nullptr) {
        return;
    }
    _fileName = selected->text().toStdString();
    // The name alone decides the folder: "battle.btl" is looked for among the saves, "main.scn"
    // among the scenarios.
    const bool battle = _fileName.find(".bt") != std::string::npos && _fileName.find(".sc") == std::string::npos;
    const std::string path =
        FindGameFile(_GameHomeDirectory, GameFile(battle ? SavesFolderName : ScenariosFolderName, _fileName.c_str()));
    std::ifstream in(path, std::ios::binary);
    // The name stays chosen even though its details cannot be shown.
    if (!in) {
        return;
    }
    // Tells the reader which layout to expect, since the same fields are taken from scenarios,
    // turn files and a host's battles.
    StartFileKind kind;
    kind.scenario = _isNew;
    kind.turnFile = IsPbemOrHotSeat(_mode);
    kind.hostBattle = _mode == MultiPlayerMode::DirectPlayHost;
    const StartFileDetails details = ReadStartFileDetails(in, kind);
    _title->setText(QString::fromStdString(details.title));
    _turns->setText(QString::fromStdString(details.turns));
    _designer->setText(QString::fromStdString(details.designer));
    _description->setPlainText(QString::fromStdString(details.description).replace("\r\n", "\n"));
}

void FileSelDialog::OnDelete()
{
    // RefreshList enables the button only while saved battles are listed, which is why the removal
    // below can name the saves folder outright.
    if (_files->currentItem() == nullptr) {
        return;
    }
    if (MessageBoxX("OK to delete selected file?", "File Selection Dialog", BoxOkCancel | BoxIconQuestion) !=
        AnswerOk) {
        return;
    }
    // The name comes from the folder's own listing: it names a file of that folder.
    QDir(QString::fromStdString(HomeFolder(SavesFolderName))).remove(_files->currentItem()->text());
    // Lists the folder anew, so a file that could not be removed shows up again, and the first row
    // becomes the selection.
    RefreshList();
}

void FileSelDialog::OnStatus()
{
    _isNew = _status->checkedId() == StatusNew;
    // Designer and description are active for scenarios only.
    _designer->setEnabled(_isNew);
    _description->setEnabled(_isNew);
    // Also needed between the two old choices, which list the same files in a different order.
    RefreshList();
}

void FileSelDialog::OnMode()
{
    const MultiPlayerMode previous = _mode;
    _mode = ModeOfRadio(_modes->checkedId());
    const bool caller = _mode == MultiPlayerMode::DirectPlayCaller;
    // A caller has nothing to choose, so the status buttons are locked; leaving that mode unlocks
    // them.
    for (const RadioRow& row : StatusRadios) {
        _status->button(row.id)->setEnabled(!caller);
    }
    // Scenarios are the same for every mode but the caller's. Going from Normal to hot seat under
    // New therefore keeps the list and its selection, while saved battles, or entering or leaving
    // the caller mode, need a new listing.
    if (!_isNew || caller || previous == MultiPlayerMode::DirectPlayCaller) {
        RefreshList();
    }
}
