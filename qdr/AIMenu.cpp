// The AIMenu layer of the main window.
#include "AIMenu.h"

AIMenu::AIMenu(bool campaign, int campaignSide, QWidget* parent) : ModemMenu(campaign, campaignSide, parent) {}

AIMenu::~AIMenu() = default;
