// The StatusMenu layer of the main window.
#include "StatusMenu.h"

StatusMenu::StatusMenu(bool campaign, int campaignSide, QWidget* parent) : ReinfMenu(campaign, campaignSide, parent) {}

StatusMenu::~StatusMenu() = default;
