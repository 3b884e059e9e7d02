// The phase layer of the main window: the advance of the phase or turn and the
// end of the scenario.
#pragma once

#include "StatusMenu.h"

class PhaseMenu : public StatusMenu {
    Q_OBJECT
public:
    PhaseMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~PhaseMenu() override;

    // Ends this player's turn of a game by e-mail when the side to move is no longer
    // played here.
    void EndPbemTurn();
};
