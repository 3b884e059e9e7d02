// The detail views of the stack list's boxes, shown while the right button is held (or
// latched) for records whose side plays without fog of war: the chain of formations above
// the record and the unit's or leader's particulars.
#pragma once

#include "HexPos.h"
#include "PanelText.h"
#include "UnitBox.h"

class Control;
struct UnitState;

class UnitDetails {
public:
    static BoxContents Details(Control& engine, HexPos hex, const UnitState& unit, const BoxFrame& frame);
    // "2-Rank Line", "3-Rank Line", "Ranks 2", "Ranks 4", "Ranks 6" or "Ranks 3".
    static const char* RanksText(Control& engine, const UnitState& unit);
};
