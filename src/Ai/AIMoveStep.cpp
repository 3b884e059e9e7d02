// The computer opponent's movement step: one action per call.
#include "AIMove.h"

XCString AIMove::NextMove(XCList<HexPos>& pathHexes)
{
    pathHexes.Clear();
    return XCString("");
}
