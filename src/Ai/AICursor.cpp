// The AI layer's step cursor: the order being worked, the hex of its area being looked at
// in the scan order that begins at the side facing the objective, the walk over the whole
// map, and the enemy band of the order's formation.
#include "AI.h"

#include "Item.h"

#include <algorithm>

namespace {

constexpr int ScanXDownward = 0x1;
constexpr int ScanYDownward = 0x2;
constexpr int ScanYInner = 0x4;

constexpr unsigned UnmovableFlags = UnitFlag::Routed | UnitFlag::Uncrewed | UnitFlag::Fixed;

// One step of a coordinate of the scan: false when it passes its far bound.
bool ScanStep(int& value, int low, int high, bool downward)
{
    value += downward ? -1 : 1;
    return downward ? value >= low : value <= high;
}

} // namespace

int AI::ScanCode(const AIOrder& order) const
{
    int code = order.direction & 7;
    const bool hasLeaderHex = order.leaderHex.x != -1 && order.leaderHex.y != -1;
    if (hasLeaderHex && (order.leader.flags & UnitFlag::MarchMark) == 0)
        code ^= ScanYInner;
    return code;
}

void AI::MeasureEnemyRange(const AIOrder& order)
{
    _nearestEnemy = INT_MAX;
    _farthestEnemy = INT_MIN;
    if (order.area.IsEmpty())
        return;
    for (int x = order.area.minX; x <= order.area.maxX; ++x) {
        for (int y = order.area.minY; y <= order.area.maxY; ++y) {
            if (!IsOnMap(x, y) || SideOfHex(x, y) != _side)
                continue;
            bool counts = false;
            for (auto* node = HexUnits(x, y).First(); node && !counts; node = node->_next) {
                const UnitState& unit = node->_item;
                counts = unit.item && unit.Formation() == order.item && (unit.flags & UnmovableFlags) == 0 &&
                         !unit.item->IsGun() && unit.item->Kind() != KindLeader && unit.item->Kind() != KindSupply;
            }
            if (!counts)
                continue;
            const int distance = AIEnemyDistance(x, y);
            _nearestEnemy = std::min(_nearestEnemy, distance);
            _farthestEnemy = std::max(_farthestEnemy, distance);
        }
    }
}

void AI::StartCursor()
{
    if (!_cursorOrder) {
        _cursorHex = HexPos(-1, -1);
        _scanCode = 1;
        return;
    }
    const AIOrder& order = _cursorOrder->_item;
    if (_phase == MovementPhase)
        MeasureEnemyRange(order);
    _scanCode = ScanCode(order);
    if (order.area.IsEmpty()) {
        _cursorHex = HexPos(-1, -1);
        return;
    }
    _cursorHex.x = (_scanCode & ScanXDownward) ? order.area.maxX : order.area.minX;
    _cursorHex.y = (_scanCode & ScanYDownward) ? order.area.maxY : order.area.minY;
}

void AI::NextAreaHex()
{
    if (!_cursorOrder || _cursorHex == HexPos(-1, -1) || _cursorOrder->_item.area.IsEmpty()) {
        _cursorHex = HexPos(-1, -1);
        return;
    }
    const HexBox& area = _cursorOrder->_item.area;
    const bool xDown = (_scanCode & ScanXDownward) != 0;
    const bool yDown = (_scanCode & ScanYDownward) != 0;
    // The inner coordinate steps first; past its bound it returns to its first bound and
    // the outer one steps.
    const bool yInner = (_scanCode & ScanYInner) != 0;
    int& inner = yInner ? _cursorHex.y : _cursorHex.x;
    int& outer = yInner ? _cursorHex.x : _cursorHex.y;
    const int innerLow = yInner ? area.minY : area.minX;
    const int innerHigh = yInner ? area.maxY : area.maxX;
    const int outerLow = yInner ? area.minX : area.minY;
    const int outerHigh = yInner ? area.maxX : area.maxY;
    const bool innerDown = yInner ? yDown : xDown;
    const bool outerDown = yInner ? xDown : yDown;
    if (ScanStep(inner, innerLow, innerHigh, innerDown))
        return;
    inner = innerDown ? innerHigh : innerLow;
    if (!ScanStep(outer, outerLow, outerHigh, outerDown))
        _cursorHex = HexPos(-1, -1);
}

void AI::NextRasterHex()
{
    if (_cursorHex == HexPos(-1, -1))
        return;
    if (++_cursorHex.x < Width())
        return;
    _cursorHex.x = 0;
    if (++_cursorHex.y >= Height())
        _cursorHex = HexPos(-1, -1);
}

void AI::StartRasterCursor() { _cursorHex = HexPos(0, 0); }

void AI::NextCursorOrder()
{
    if (_cursorOrder)
        _cursorOrder = _cursorOrder->_next;
    StartCursor();
}

void AI::FirstCursorOrder()
{
    _cursorOrder = _orders.Orders(_side).First();
    StartCursor();
}
