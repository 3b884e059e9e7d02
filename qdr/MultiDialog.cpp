// The players dialog.
#include "MultiDialog.h"

#include "Forces.h"
#include "Sides.h"

#include <QGridLayout>
#include <QLabel>

// Shows two columns, one per side, each with a player list above a tree of organisations, and a
// row of four buttons beneath. The dialog reads the engine and the players through references, so
// both must outlive it, and Refresh must be called when either changes. Clicks in the lists and
// trees are kept as the current selection, which the owner's callbacks can query when a button is
// pressed. Filling the trees is put off while the dialog is hidden and made up for in showEvent.
MultiDialog::MultiDialog(const Forces& engine, const std::array<std::vector<PlayerEntry>, 2>& players,
                         PlayerTree::HolderOf holderOf, Callbacks callbacks, QWidget* parent)
    : QDialog(parent), _engine(engine), _players(players), _callbacks(std::move(callbacks))
{
    setObjectName("MultiDialog");
    setWindowTitle("Multi-Player Dialog");
    auto* layout = new QGridLayout(this);
    const std::string second = SideName(1);
    const std::array<std::string, 2> names = {"French", second};
    for (int side = 0; side < 2; ++side) {
        const auto s = static_cast<std::size_t>(side);
        _lists[s] = new QListWidget(this);
        _lists[s]->setObjectName(QString::number(101 + side));
        _lists[s]->setIconSize(QSize(PlayerTree::CellWidth, PlayerTree::CellHeight));
        _trees[s] = new PlayerTree(engine, holderOf, this);
        _trees[s]->setObjectName(QString::number(103 + side));
        // Each tree shows its own side: the tree of side 0 hides side 1, and the reverse.
        _trees[s]->SetSideHidden(1 - side, true);
        layout->addWidget(new QLabel(QString::fromStdString(names[s] + " Players"), this), 0, side);
        layout->addWidget(_lists[s], 1, side);
        layout->addWidget(new QLabel(QString::fromStdString(names[s] + " Assignments"), this), 2, side);
        layout->addWidget(_trees[s], 3, side);
        connect(_lists[s], &QListWidget::currentRowChanged, this, [this, side](int row) { ChoosePlayer(side, row); });
        connect(_trees[s], &QTreeWidget::itemSelectionChanged, this, [this, side] { ChooseOrganisation(side); });
    }
    const char* const texts[] = {"Assign", "Deassign", "Promote", "Switch"};
    // These point into the member _callbacks, not the constructor's parameter, which is moved from
    // and gone by the time a button is clicked.
    const std::function<void()>* actions[] = {&_callbacks.assign, &_callbacks.deassign, &_callbacks.promote,
                                              &_callbacks.switchSide};
    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        _buttons[i] = new QPushButton(texts[i], this);
        _buttons[i]->setObjectName(QString::number(105 + static_cast<int>(i)));
        // Buttons stay disabled until SetHost or SetCommander enables its pair.
        _buttons[i]->setEnabled(false);
        const std::function<void()>* action = actions[i];
        connect(_buttons[i], &QPushButton::clicked, this, [action] {
            if (*action)
                (*action)();
        });
        row->addWidget(_buttons[i]);
    }
    layout->addLayout(row, 4, 0, 1, 2);
}

// Maps 105 to the first button and 108 to the last; other numbers give null.
QPushButton* MultiDialog::Button(int id) const
{
    return id >= 105 && id <= 108 ? _buttons[static_cast<std::size_t>(id - 105)] : nullptr;
}

void MultiDialog::SetHost(bool host)
{
    // Promote and Switch depend on being host, Assign and Deassign on being commander.
    _buttons[2]->setEnabled(host);
    _buttons[3]->setEnabled(host);
}

void MultiDialog::SetCommander(bool commander)
{
    _buttons[0]->setEnabled(commander);
    _buttons[1]->setEnabled(commander);
}

void MultiDialog::Refresh()
{
    for (int side = 0; side < 2; ++side) {
        const auto s = static_cast<std::size_t>(side);
        QListWidget& list = *_lists[s];
        // Clearing the list would report row -1 to ChoosePlayer and wipe the selection that is to
        // be restored below.
        const QSignalBlocker quiet(list);
        list.clear();
        for (std::size_t i = 0; i < _players[s].size(); ++i) {
            const PlayerEntry& player = _players[s][i];
            // Each line shows the player's number as the tree marks the organisations it holds.
            auto* line = new QListWidgetItem(_trees[s]->Image(static_cast<int>(i) + 1),
                                             QString::fromStdString(player.name), &list);
            QFont font = line->font();
            font.setBold(i == 0);
            line->setFont(font);
            line->setForeground((player.flags & PlayerEntry::ReadyFlag) ? Qt::red : Qt::black);
        }
        // The selection is kept by position, not by player. With position 2 selected and two
        // players left, it no longer fits, and both values return to -1.
        if (_selectedSide == side && _selectedPlayer >= 0 && _selectedPlayer < list.count())
            list.setCurrentRow(_selectedPlayer);
        else if (_selectedSide == side)
            _selectedPlayer = _selectedSide = -1;
    }
    // A hidden dialog fills its trees when it shows; until then they hold no organisation of a
    // battle that a load may replace.
    _treesStale = !isVisible();
    if (_treesStale) {
        for (PlayerTree* tree : _trees) {
            const QSignalBlocker quietTree(*tree);
            tree->clear();
        }
    } else {
        FillTrees();
    }
    // The tree items were rebuilt or removed, so the old pointer is dropped; showOrganisation is
    // not called for this.
    _selectedOrganisation = nullptr;
}

void MultiDialog::FillTrees()
{
    for (int side = 0; side < 2; ++side) {
        PlayerTree& tree = *_trees[static_cast<std::size_t>(side)];
        // A side under fog is hidden even in its own tree. This is set before Fill, on each
        // filling, because the fog can change between turns.
        tree.SetSideHidden(side, _engine.HasFogOfWar(side));
        const QSignalBlocker quietTree(tree);
        tree.Fill();
    }
}

void MultiDialog::showEvent(QShowEvent* event)
{
    // The trees are filled before the base class handles the event, so the dialog appears with
    // current contents.
    if (_treesStale) {
        _treesStale = false;
        FillTrees();
    }
    QDialog::showEvent(event);
}

// Both lists share one selection, and the latest row change wins. Row -1 clears the side as well.
void MultiDialog::ChoosePlayer(int side, int row)
{
    _selectedSide = row >= 0 ? side : -1;
    _selectedPlayer = row;
}

void MultiDialog::ChooseOrganisation(int side)
{
    const Item* chosen = _trees[static_cast<std::size_t>(side)]->SelectedItem();
    // Choosing the same organisation again does not repeat the callback.
    if (chosen == _selectedOrganisation)
        return;
    _selectedOrganisation = chosen;
    if (_callbacks.showOrganisation)
        _callbacks.showOrganisation();
}

// The callback runs with no organisation selected, so that whatever the owner shows for it can be
// taken back. The selected player is kept.
void MultiDialog::hideEvent(QHideEvent* event)
{
    _selectedOrganisation = nullptr;
    if (_callbacks.showOrganisation)
        _callbacks.showOrganisation();
    QDialog::hideEvent(event);
}
