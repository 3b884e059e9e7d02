// The icon list of a unit list copied when the list is made (a reinforcement's group, the
// units removed from the map): the unit list dialog's list.
#pragma once

#include "IconList.h"
#include "UnitState.h"
#include "XCList.h"

class CounterList : public IconList {
    Q_OBJECT
public:
    explicit CounterList(const XCList<UnitState>& units, QWidget* parent = nullptr);

    const UnitState* ItemAt(int row) const override;

private:
    XCList<UnitState> _units;
};
