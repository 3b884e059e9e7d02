// The DisplayMenu layer of the main window.
#include "DisplayMenu.h"

DisplayMenu::DisplayMenu(bool campaign, int campaignSide, QWidget* parent) : MeleeMenu(campaign, campaignSide, parent)
{
}

DisplayMenu::~DisplayMenu() = default;
