// The side helpers: the other side, the side of a nation slot and the side names.
#include "Sides.h"

#include "Startup.h"

int OtherSide(int side)
{
    switch (side) {
    case 0: return 1;
    case 1: return 0;
    default: return -1;
    }
}

int SideOfSlot(int slot)
{
    switch (slot) {
    case 1: return 0;
    case -1: return -1;
    default: return 1;
    }
}

const char* SideName(int side)
{
    switch (side) {
    case 0: return "French";
    case 1: return _secondSideName.c_str();
    default: return "Unknown";
    }
}
