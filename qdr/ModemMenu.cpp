// The ModemMenu layer of the main window.
#include "ModemMenu.h"

ModemMenu::ModemMenu(bool campaign, int campaignSide, QWidget* parent) : OptionsMenu(campaign, campaignSide, parent) {}

ModemMenu::~ModemMenu() = default;
