// The unit commands' layer of the main window: moves, formations, facings, the
// extended line and selection commands, and fire with its dialogs.
#pragma once

#include "PhaseMenu.h"

class UnitsMenu : public PhaseMenu {
    Q_OBJECT
public:
    UnitsMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~UnitsMenu() override;
};
