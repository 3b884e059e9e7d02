// The UnitsMenu layer of the main window.
#include "UnitsMenu.h"

UnitsMenu::UnitsMenu(bool campaign, int campaignSide, QWidget* parent) : PhaseMenu(campaign, campaignSide, parent) {}

UnitsMenu::~UnitsMenu() = default;
