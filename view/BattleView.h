// The map view of a loaded battle as it stands before the unit layers exist: the terrain of
// the battle's map in the battle's season, with the map picture the battle's map file names.
// The unit layer that comes above the jump map takes over both duties.
#pragma once

#include "JumpMap.h"

class Forces;

class BattleView : public JumpMap {
    Q_OBJECT

public:
    explicit BattleView(const Forces& battle, QWidget* parent = nullptr);
    ~BattleView() override;

    int GetSeason() const override;
    // Takes the battle's map file name first, for the map picture.
    void Reset() override;

private:
    const Forces& _battle;
};
