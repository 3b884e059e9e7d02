// The multi-player layer of the main window: the special mode of the battle, its
// players, sessions, turn files, records and replays, and the questions other
// layers ask before an action.
#pragma once

#include "OptionsMenu.h"

#include "MultiPlayerMode.h"

class ModemMenu : public OptionsMenu {
    Q_OBJECT
public:
    ModemMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~ModemMenu() override;
};
