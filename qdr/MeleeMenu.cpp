// The MeleeMenu layer of the main window.
#include "MeleeMenu.h"

MeleeMenu::MeleeMenu(bool campaign, int campaignSide, QWidget* parent) : UnitsMenu(campaign, campaignSide, parent) {}

MeleeMenu::~MeleeMenu() = default;

void MeleeMenu::BeginMeleeAt(int, int) {}
bool MeleeMenu::IsMeleeTarget(int, int, int, int) { return false; }
void MeleeMenu::MeleeFromMap() {}
