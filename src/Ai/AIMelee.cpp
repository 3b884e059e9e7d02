// The AIMelee layer: the computer opponent's charges and melees, set up step by step.
#include "AIMelee.h"

XCString& AIMelee::NextMelee(XCString& report, HexPos& target)
{
    report = "";
    target = HexPos(-1, -1);
    return report;
}

XCString& AIMelee::ResolveMelee(XCString& report, HexPos& target)
{
    report = "";
    target = _meleeTarget;
    return report;
}

void AIMelee::UpdateAreasAround(int, int) {}
bool AIMelee::TryHex(Item*, bool) { return false; }
