// The fire commands of the unit commands' layer: fire at a clicked hex, the
// Artillery dialog's fire and the computer's choice of a firing hex.
#include "UnitsMenu.h"

void UnitsMenu::FireAtClickedHex() {}
void UnitsMenu::FireArtillery(int, int, int, int, int) {}
void UnitsMenu::AutoFire() {}
bool UnitsMenu::CurrentArtilleryEntry(int&, int&, int&) { return false; }
