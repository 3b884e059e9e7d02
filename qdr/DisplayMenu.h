// The View menu's layer of the main window: the map view's display switches,
// map texts, overlays, highlights, and the find, organisation and jump-map
// dialogs.
#pragma once

#include "MeleeMenu.h"

class DisplayMenu : public MeleeMenu {
    Q_OBJECT
public:
    DisplayMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~DisplayMenu() override;
};
