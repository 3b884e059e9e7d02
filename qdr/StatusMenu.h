// The Info menu's layer of the main window: reports of the battle's state read
// from the engine.
#pragma once

#include "ReinfMenu.h"

class StatusMenu : public ReinfMenu {
    Q_OBJECT
public:
    StatusMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~StatusMenu() override;
};
