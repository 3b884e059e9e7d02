// The unit commands' layer of the main window: moves, formations, facings, the
// extended line and selection commands, and fire with its dialogs.
#pragma once

#include "PhaseMenu.h"

class UnitsMenu : public PhaseMenu {
    Q_OBJECT
public:
    UnitsMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~UnitsMenu() override;

    // ---- Fire (UnitsMenuFire.cpp) ----
    // The selected units of the current hex fire at the clicked hex.
    void FireAtClickedHex();
    // The Artillery dialog's gun at a stacking position fires at the target hex.
    void FireArtillery(int position, int firerX, int firerY, int targetX, int targetY);
    // The computer proposes the firing hex for the clicked target.
    void AutoFire();
};
