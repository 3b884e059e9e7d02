// The icon list of the units a fire may aim at in the target hex, leaders left out: the
// target dialog's list.
#pragma once

#include "HexPos.h"
#include "IconList.h"

#include <vector>

class Control;

class TargetList : public IconList {
    Q_OBJECT
public:
    TargetList(Control& engine, const std::vector<int>& selection, const HexPos& firer, const HexPos& target,
               QWidget* parent = nullptr);

    // One row per unit of the target hex that is no leader, up to the front unit facing the
    // firer; row 0 selected.
    void Fill();

    // The row-th unit of the target hex that is no leader.
    const UnitState* ItemAt(int row) const override;
    bool IsMarked(int row) const override;

private:
    bool SideFogged(const UnitState& unit) const;

    Control& _engine;
    std::vector<int> _selection;
    HexPos _firer;
    HexPos _target;
};
