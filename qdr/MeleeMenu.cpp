// The MeleeMenu layer of the main window.
#include "MeleeMenu.h"

MeleeMenu::MeleeMenu(bool campaign, int campaignSide, QWidget* parent) : UnitsMenu(campaign, campaignSide, parent) {}

MeleeMenu::~MeleeMenu() = default;
