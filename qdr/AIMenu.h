// The computer opponent's layer of the main window: its menu, its run loop and
// the opportunity fire that the window shows.
#pragma once

#include "ModemMenu.h"

class AIMenu : public ModemMenu {
    Q_OBJECT
public:
    AIMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~AIMenu() override;
};
