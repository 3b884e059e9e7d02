// The melee layer of the main window: the Melee menu's commands and the melee
// and charge handling of map clicks.
#pragma once

#include "UnitsMenu.h"

class MeleeMenu : public UnitsMenu {
    Q_OBJECT
public:
    MeleeMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~MeleeMenu() override;
};
