// The players dialog of a network game: the players of each side, each with its
// number (the commander in bold, players ready for the next phase in red), each side's
// organisations with the numbers of the players they are assigned to, and the
// buttons that assign, take back, promote to commander and switch sides.
#pragma once

#include "PlayerEntry.h"
#include "PlayerTree.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <functional>
#include <vector>

class Forces;

class MultiDialog : public QDialog {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> showOrganisation, assign, deassign, promote, switchSide;
    };

    MultiDialog(const Forces& engine, const std::array<std::vector<PlayerEntry>, 2>& players,
                PlayerTree::HolderOf holderOf, Callbacks callbacks, QWidget* parent);

    // The lists and trees again from the players and the battle; a hidden dialog's trees
    // are filled when it shows.
    void Refresh();
    void SetHost(bool host);
    void SetCommander(bool commander);
    // The selected player's 0-based position and side (-1 for none).
    int SelectedPlayer() const { return _selectedPlayer; }
    int SelectedSide() const { return _selectedSide; }
    // The selected organisation, null for none.
    const Item* SelectedOrganisation() const { return _selectedOrganisation; }
    QListWidget* List(int side) const { return _lists.at(static_cast<std::size_t>(side)); }
    PlayerTree* Tree(int side) const { return _trees.at(static_cast<std::size_t>(side)); }
    QPushButton* Button(int id) const;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ChoosePlayer(int side, int row);
    void ChooseOrganisation(int side);
    void FillTrees();

    const Forces& _engine;
    const std::array<std::vector<PlayerEntry>, 2>& _players;
    Callbacks _callbacks;
    std::array<QListWidget*, 2> _lists{};
    std::array<PlayerTree*, 2> _trees{};
    std::array<QPushButton*, 4> _buttons{};
    int _selectedPlayer = -1;
    int _selectedSide = -1;
    const Item* _selectedOrganisation = nullptr;
    bool _treesStale = false;
};
