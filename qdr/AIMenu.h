// The computer opponent's layer of the main window: its menu, its run loop and
// the opportunity fire that the window shows.
#pragma once

#include "ModemMenu.h"

class AIMenu : public ModemMenu {
    Q_OBJECT
public:
    AIMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~AIMenu() override;

    // Starts a run of the computer opponent for the side to move.
    void StartAI();
    void StartAIIfComputerSide();
    void StopAI();
    void ResetAISpeed();
    // Opportunity fire against hex (x, y), drawn by the firer's hex when one is
    // given (firerX < 0 for none); true when fire was drawn and played.
    bool CheckOpportunityFire(int firerX, int firerY, int x, int y, bool showSelection);
    void PlayOpportunityFire(bool showSelection, bool goToTarget);

    // Asks which leaders command the side under command control and gives them to the
    // engine.
    void ChooseCommandLeaders(int side);
};
