// The icon list of the units of one hex, read from the engine at every draw: the
// selection dialog's list.
#pragma once

#include "HexPos.h"
#include "IconList.h"

class Control;

class UnitList : public IconList {
    Q_OBJECT
public:
    explicit UnitList(Control& engine, QWidget* parent = nullptr);

    // Sets the hex and fills one row per unit of it, in stacking order.
    void SetHex(int x, int y);
    const HexPos& Hex() const { return _hex; }

    const UnitState* ItemAt(int row) const override;

private:
    Control& _engine;
    HexPos _hex{-1, -1};
};
