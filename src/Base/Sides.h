// The two sides of a battle: side 0 is the French side, side 1 the allied side, -1 none;
// the nation slots of an order of battle map to them.
#pragma once

// 0 gives 1, 1 gives 0, anything else -1.
int OtherSide(int side);
// Slot 1 is side 0, no slot (-1) no side (-1), every other slot side 1.
int SideOfSlot(int slot);
// "French" for side 0, the second side's name for side 1, else "Unknown". The text of
// side 1 stays valid until the second side's name is set again (only at start-up).
const char* SideName(int side);
