// The row texts of the unit icon lists and the rules that hide units of a side that the
// computer plays with fog of war, as plain functions of the facts the lists gather.
#pragma once

#include "XCList.h"

#include <QString>

#include <functional>
#include <vector>

struct UnitState;

// The side of the unit's nation slot; -1 without an item.
int UnitSide(const UnitState& unit);
// A unit's name, as the order of battle spells it (Latin-1).
QString UnitName(const UnitState& unit);

// The leader's name, then ", " and its parent formation's name indented by two blanks for
// each formation above that parent.
QString LeaderRowText(const UnitState& leader);
// The gun's item name and " at (x, y)".
QString GunRowText(const UnitState& gun, int x, int y);
// The unit list of a group: the unit's name.
QString CounterRowText(const UnitState& unit);
// The selection list of a hex: "Unknown" for a hidden unit; otherwise, for a unit that is
// no leader, "[???] " when its side is fogged, else "[" strength and weapon letter "] ";
// then the name and ", " with the name of the unit's formation when it has one.
QString SelectionRowText(const UnitState& unit, bool sideFogged, bool inEnemyZoc);

// A unit of a side played with fog of war is hidden unless its hex lies in that side's
// enemy zone of control.
bool IsHiddenUnit(bool sideFogged, bool inEnemyZoc);
// A target row is marked when the unit is uncrewed, or low on or out of ammunition while
// its side is not fogged.
bool IsMarkedTarget(const UnitState& unit, bool sideFogged);

// The rows of the target list of a hex: one per unit that is no leader, "Unknown" when
// hidden says so, else its name; the rows end after the unit whose 1-based stacking
// position is front (front 0 lists them all).
std::vector<QString> TargetRowTexts(const XCList<UnitState>& units, int front,
                                    const std::function<bool(const UnitState&)>& hidden);
