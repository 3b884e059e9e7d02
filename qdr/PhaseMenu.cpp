// The PhaseMenu layer of the main window.
#include "PhaseMenu.h"

PhaseMenu::PhaseMenu(bool campaign, int campaignSide, QWidget* parent) : StatusMenu(campaign, campaignSide, parent) {}

PhaseMenu::~PhaseMenu() = default;

void PhaseMenu::EndPbemTurn() {}
