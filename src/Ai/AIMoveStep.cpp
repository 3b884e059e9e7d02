// The computer opponent's movement step: one action per call. Waiting reinforcements are
// placed first; then each order of the side to move acts as a whole and its units one by one
// in its area; after the last order the map-wide pass handles what no order covers.
#include "AIMove.h"

#include "Logging.h"
#include "MovementAllowance.h"

// Carries out at most one action per call and returns its report, resuming from cursors kept in
// the object. The order cursor stays on an order while that order or its units still find
// something to do, so repeated calls exhaust one order before NextOrder moves on. Past the last
// order comes the map pass, and once that finds nothing the cursor returns to the first order and
// an empty string ends the round. The pending flags make the costly scans run once until they are
// set again, and Acted feeds the cap that ends a phase which does not settle.
XCString AIMove::NextMove(XCList<HexPos>& pathHexes)
{
    Commit();
    pathHexes.Clear();
    if (ActionCapReached())
        return XCString("");
    if (PlaceArrivals(pathHexes))
        return Acted();
    // Each order is visited at most once per call; the loop ends at the end of the list.
    for (;;) {
        if (!CursorOrder()) {
            _arrivalsPending = _screenScanPending = _chargeScanPending = _areaRefreshPending = true;
            StartRasterCursor();
            // While the map pass still acts, the order cursor stays past the end, so the next call
            // comes straight back to this branch.
            if (!IsNight() && MapPass(pathHexes))
                return Acted();
            SetCursorOrder(OrderLists().Orders(_side).First());
            StartCursor();
            pathHexes.Clear();
            return XCString("");
        }
        AIOrder& order = CursorOrder()->_item;
        if (order.kind != AIOrderKind::NoOrder && IsOrderActive(order) && HandleOrder(order, pathHexes))
            return Acted();
        if (_areaRefreshPending) {
            RebuildOrderArea(order, _side);
            _areaRefreshPending = false;
        }
        // The walk starts anew on each call, since an action may have opened a move for a unit
        // already passed.
        StartCursor();
        if (WalkOrderArea(order, pathHexes))
            return Acted();
        NextOrder();
    }
}

// Targets chosen for one order must not steer the next, so they go back to (-1, -1), which means
// none chosen.
void AIMove::NextOrder()
{
    NextCursorOrder();
    _marchHex = _screenHex = _objectiveHex = HexPos(-1, -1);
    _infantryLineHex = _cavalryLineHex = _artilleryLineHex = _lineHex = HexPos(-1, -1);
    _lineSide = 0;
    _screenScanPending = _chargeScanPending = _areaRefreshPending = true;
    StartCursor();
}

AIMove::PhaseKey AIMove::CurrentPhaseKey() const { return PhaseKey{_turn, _side, _phase, Hour() * 60 + Minute()}; }

// The count restarts when turn, side, phase or clock changes; the clock is in minutes, so 14:30
// gives 870.
bool AIMove::ActionCapReached()
{
    const PhaseKey key = CurrentPhaseKey();
    if (!(key == _actionPhase)) {
        _actionPhase = key;
        _phaseActions = 0;
        _capLogged = false;
    }
    if (_phaseActions < MaxPhaseActions)
        return false;
    if (!_capLogged)
        logit(LogErrorAndEngine, false, SeverityWarning, 0, __FILE__, __LINE__, __func__,
              "The computer opponent's movement of side %d stopped after %d actions in one phase", _side,
              MaxPhaseActions);
    _capLogged = true;
    return true;
}

XCString AIMove::Acted()
{
    ++_phaseActions;
    return _moveReport;
}

// The flag falls once no group can be placed, so later calls skip the list until it is set again.
bool AIMove::PlaceArrivals(XCList<HexPos>& pathHexes)
{
    if (!_arrivalsPending)
        return false;
    for (auto* group = Arrivals(-1).First(); group; group = group->_next)
        if (PlaceArrival(group, pathHexes))
            return true;
    _arrivalsPending = false;
    return false;
}

bool AIMove::PlaceArrival(XCList<UnitGroup>::Node* group, XCList<HexPos>& pathHexes)
{
    if (!PlaceReinforcement(group->_item, pathHexes))
        return false;
    // The hex is copied and the report written before Remove, because both read the group in that
    // node.
    const HexPos hex = group->_item.hex;
    ReportArrival(group->_item);
    pathHexes.Append(hex);
    Arrivals(-1).Remove(group);
    // A fire drawn here stays pending: the window carries it out after the step.
    CheckTripFire(hex.x, hex.y);
    return true;
}

void AIMove::ReportArrival(const UnitGroup& group)
{
    const HexPos hex = group.hex;
    if (!IsHexShown(hex.x, hex.y)) {
        _moveReport = "Movement at unknown location";
        return;
    }
    _moveReport = "Placing reinforcements" + AtHexText(hex.x, hex.y) + "\n";
    if (HasFogOfWar(_side) || !group.units.First())
        return;
    _moveReport += "    " + group.units.First()->_item.DisplayName();
    if (group.units.First()->_next)
        _moveReport += ", ...";
}

bool AIMove::WalkOrderArea(AIOrder& order, XCList<HexPos>& pathHexes)
{
    for (; CursorHex().x != -1; NextAreaHex())
        if (ActInHex(order, pathHexes))
            return true;
    return false;
}

bool AIMove::ActInHex(AIOrder& order, XCList<HexPos>& pathHexes)
{
    const HexPos hex = CursorHex();
    if (SideOfHex(hex.x, hex.y) != _side)
        return false;
    // A unit qualifies through its formation or by being the ordered item itself, and must have
    // movement left. Withdrawal is tried after the whole cascade has declined.
    return AnyUnitActs(hex.x, hex.y, [&](UnitState& unit) {
        return (unit.Formation() == order.item || unit.item == order.item) &&
               unit.movementUsed < MovementAllowance(_parameters, unit, false) &&
               (ActWithUnit(unit, order, pathHexes) || WithdrawRouted(unit, pathHexes));
    });
}

// An order with sequence 0 rests at night.
bool AIMove::IsOrderActive(const AIOrder& order) const { return order.sequence != 0 || !IsNight(); }
