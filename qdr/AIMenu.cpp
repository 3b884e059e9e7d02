// The AIMenu layer of the main window.
#include "AIMenu.h"

AIMenu::AIMenu(bool campaign, int campaignSide, QWidget* parent) : ModemMenu(campaign, campaignSide, parent) {}

AIMenu::~AIMenu() = default;

void AIMenu::StartAI() {}
void AIMenu::StartAIIfComputerSide() {}
void AIMenu::StopAI() {}
void AIMenu::ResetAISpeed() {}
bool AIMenu::CheckOpportunityFire(int, int, int, int, bool) { return false; }
void AIMenu::PlayOpportunityFire(bool, bool) {}

void AIMenu::ChooseCommandLeaders(int) {}
