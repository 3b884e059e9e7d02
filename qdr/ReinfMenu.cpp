// The ReinfMenu layer of the main window.
#include "ReinfMenu.h"

ReinfMenu::ReinfMenu(bool campaign, int campaignSide, QWidget* parent) : AIMenu(campaign, campaignSide, parent) {}

ReinfMenu::~ReinfMenu() = default;
