// The icon list of the leaders of a side, with those taking no part in the battle at
// present marked: the leader dialog's list.
#pragma once

#include "IconList.h"
#include "UnitState.h"
#include "XCList.h"

class Forces;

class LeaderList : public IconList {
    Q_OBJECT
public:
    using IconList::IconList;

    // Appends the leader's record, in travel formation when it leads an army, wing, corps
    // or division, with its row.
    void AddLeader(const UnitState& leader);
    // Marks every row absent, then clears the mark of the first row of each leader found on
    // the map, in the scheduled reinforcements or in the arrivals of the side to move.
    void MarkAbsent(const Forces& engine);

    const XCList<UnitState>& Leaders() const { return _leaders; }
    const UnitState* ItemAt(int row) const override;
    bool IsMarked(int row) const override;

private:
    void MarkPresent(const XCList<UnitState>& units);

    XCList<UnitState> _leaders;
};
