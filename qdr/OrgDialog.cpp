// The modeless organisation window.
#include "OrgDialog.h"

#include "Auxiliary.h"
#include "Callbackk.h"
#include "Forces.h"
#include "OrgTree.h"

#include <QImage>
#include <QPushButton>

namespace {

// The strip of the tree's images: formation levels, then the nations by code.
constexpr const char* SidesPicture = "Screens/Sides.bmp";
constexpr int SidesCellWidth = 18;

QPushButton* AddButton(QDialog& dialog, const char* text, const char* id, int x)
{
    auto* button = new QPushButton(text, &dialog);
    button->setObjectName(id);
    button->setGeometry(x, 326, 66, 24);
    return button;
}

} // namespace

// Takes over both callbacks, builds the tree and buttons, and connects them. The tree is still
// empty afterwards: OnInitDialog loads its images, and Refresh fills it.
OrgDialog::OrgDialog(const char* templateName, QWidget* parent, const Forces& engine,
                     std::unique_ptr<Callbackk> onSelected, std::unique_ptr<Callbackk> onCancel)
    : CSmartDialog(templateName, parent, 0.75f, 2.0f / 3.0f, RememberPosition | RememberSize),
      _engine(engine),
      _tree(new OrgTree("Organizations", engine, this)),
      _onSelected(std::move(onSelected)),
      _onCancel(std::move(onCancel))
{
    setWindowTitle("Organization Dialog");
    setModal(false);
    SetResizable(true);
    resize(300, 360);
    _tree->setObjectName("101");
    _tree->setGeometry(10, 10, 280, 306);
    _tree->setRootIsDecorated(true);
    _tree->SetByNation(true);
    QPushButton* ok = AddButton(*this, "OK", "1", 10);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(AddButton(*this, "Cancel", "2", 117), &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(AddButton(*this, "Help", "9", 224), &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.16"); });
    connect(_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
}

// Callbackk is complete here, as the unique_ptr members need in order to delete the callbacks.
OrgDialog::~OrgDialog() = default;

bool OrgDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    const std::string picture = FindGameFile(_GameHomeDirectory, SidesPicture);
    _tree->LoadImages(QImage(QString::fromStdString(picture)), SidesCellWidth, qRgb(255, 255, 255));
    // The tree takes up the extra size. The buttons follow the bottom edge, and Help also follows
    // the right one.
    AddToLayout({{_tree, NeverMoveVertically | NeverMoveHorizontally, GrowWithWidth | GrowWithHeight},
                 {findChild<QPushButton*>("1"), MoveWithHeight | NeverMoveHorizontally, 0},
                 {findChild<QPushButton*>("2"), MoveWithHeight, 0},
                 {findChild<QPushButton*>("9"), MoveWithHeight | MoveWithWidth, 0}},
                0);
    return true;
}

void OrgDialog::Refresh()
{
    // Read again at each refresh, before filling, because fog of war can differ from one battle to
    // the next.
    _tree->SetSideHidden(1, _engine.HasFogOfWar(1));
    _tree->SetSideHidden(0, _engine.HasFogOfWar(0));
    // Filling moves the tree's selection; no callback runs for it.
    const QSignalBlocker quiet(_tree);
    _tree->Fill();
    // With signals blocked OnSelChanged doesn't run, so the old pointer must be dropped by hand;
    // it may refer to an item that is gone.
    _selected = nullptr;
}

void OrgDialog::ShowRefreshed()
{
    Refresh();
    show();
    raise();
}

void OrgDialog::Forget()
{
    // Keeps clear() from reporting a selection change to the owner while the battle is going away.
    const QSignalBlocker quiet(_tree);
    _tree->clear();
    _selected = nullptr;
    hide();
}

void OrgDialog::OnSelChanged()
{
    // Stored before the callback, so that the owner reads the new choice from Selected(). The
    // callback also runs when the new selection is no formation, and the owner must then expect
    // null.
    _selected = _tree->SelectedItem();
    if (_onSelected) {
        _onSelected->Call();
    }
}

void OrgDialog::OnCancel()
{
    // The owner hears of the cancel before the base class handles it.
    if (_onCancel) {
        _onCancel->Call();
    }
    CSmartDialog::OnCancel();
}

void OrgDialog::OnDestroy()
{
    // Takes the final selection from the tree before the base class runs its own teardown, so
    // Selected() still answers afterwards.
    _selected = _tree->SelectedItem();
    CSmartDialog::OnDestroy();
}
