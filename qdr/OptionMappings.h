// How the main window reads the values of its options: the toolbar size and
// category it builds, the map cursor, and the ranges the other options are
// clamped into.
#pragma once

#include "GameOptions.h"

// 0, 3, 4 or 5: below 0 none, 1 medium, 2 and above 5 large.
ToolBarTypeValue ToolBarTypeFor(int stored);
// -1 .. 6, with 3 (no toolbar of its own) taken as All.
ToolBarCategoryValue ToolBarCategoryFor(int stored);
// The cursor of a cursor size: the size in move mode, three more in fire mode.
int CursorIndexFor(int cursorSize, bool moveMode);
int ClampInto(int value, int lowest, int highest);
// Move mode as the player sees it: Ctrl (without AltGr) turns move into fire
// and back.
bool IsMoveModeFor(bool moveMode, bool ctrlHeld, bool altGrHeld);
