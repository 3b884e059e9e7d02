// The reinforcement layer of the main window: the schedules of arrivals,
// releases and withdrawals and the placing of arrived units.
#pragma once

#include "AIMenu.h"

class ReinfMenu : public AIMenu {
    Q_OBJECT
public:
    ReinfMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~ReinfMenu() override;
};
