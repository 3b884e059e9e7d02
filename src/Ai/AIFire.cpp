// The AIFire layer: the computer opponent's fires, set up step by step, and the firer of the
// player's automatic fire.
#include "AIFire.h"

XCString& AIFire::NextFire(XCString& report, HexPos& firer, HexPos& target, int& unitNumber, bool)
{
    report = "";
    firer = target = HexPos(-1, -1);
    unitNumber = 0;
    return report;
}

XCString& AIFire::ResolveFire(XCString& report, HexPos& firer, HexPos& target, XCString& detail)
{
    report = detail = "";
    firer = _firer;
    target = _fireTarget;
    return report;
}

XCString& AIFire::ChooseAutoFire(XCString& report, HexPos& firer, int& unitNumber, int, int)
{
    report = "";
    firer = HexPos(-1, -1);
    unitNumber = 0;
    return report;
}
