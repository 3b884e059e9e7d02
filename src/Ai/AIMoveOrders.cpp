// The computer opponent's order handlers: march and advance into line.
#include "AIMove.h"

bool AIMove::HandleOrder(AIOrder&, XCList<HexPos>&) { return false; }
bool AIMove::DeployThreatened(int, int, XCList<HexPos>&, bool& allLost)
{
    allLost = false;
    return false;
}
