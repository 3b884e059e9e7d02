// The melee layer of the main window: the Melee menu's commands and the melee
// and charge handling of map clicks.
#pragma once

#include "UnitsMenu.h"

class MeleeMenu : public UnitsMenu {
    Q_OBJECT
public:
    MeleeMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~MeleeMenu() override;

    // Begins a melee against hex (x, y).
    void BeginMeleeAt(int x, int y);
    // A click from one hex on an adjacent hex means melee.
    bool IsMeleeTarget(int fromX, int fromY, int toX, int toY);
    // The melee, charge or push-back of the current hex's selected units into the
    // clicked hex.
    void MeleeFromMap();
};
