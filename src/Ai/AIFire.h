// The AIFire layer of the engine object: the computer opponent's fire step. Walking the side
// to move's orders with the step cursor, it picks for one unit of an order's formation a
// target hex and a target unit, fills the fire record for the map view and reports it; a
// second call makes the fire. It also chooses the firing unit of the player's automatic fire.
#pragma once

#include "AIMelee.h"

class AIFire : public AIMelee {
public:
    AIFire() = default;
    ~AIFire() override = default;

    // Sets up the next fire of the side to move; "" when there is none.
    XCString& NextFire(XCString& report, HexPos& firer, HexPos& target, int& unitNumber, bool beforeMovement);
    XCString& ResolveFire(XCString& report, HexPos& firer, HexPos& target, XCString& detail);
    XCString& ChooseAutoFire(XCString& report, HexPos& firer, int& unitNumber, int targetX, int targetY);

    XCString _fireStepReport;
    HexPos _firer{-1, -1};
    HexPos _fireTarget{-1, -1};
    int _unitNumber = 0;
    int _targetIndex = 0;
    UnitState _targetRecord;
    UnitState _firerRecord;
};
