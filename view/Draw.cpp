// The view object: combat markers, move trails, the computer opponent's orders and the
// overlays.
#include "Draw.h"

#include "CompoundItem.h"
#include "Control.h"
#include "HexGeometry.h"
#include "OptionalRule.h"
#include "Sides.h"

#include <cmath>

namespace {

// Cells of the symbol atlas. The blocked-sight marker sits in a different cell in the flat and the
// tilted views, while TrailCell is a base to which a trail mark of 1 to 6 is added.
constexpr int MarkerCell = 1;
constexpr int BlockedSight2DCell = 10;
constexpr int BlockedSight3DCell = 2;
constexpr int TrailCell = 2;

// One coordinate of -1 is enough to make a hex unset, so {-1, 5} counts as none too.
bool IsNone(const HexPos& hex) { return hex.x == -1 || hex.y == -1; }

// A linear walk. IsShaded runs it for each hex in view, so the cost of a paint grows with the
// list's length.
bool ListHolds(const XCList<HexPos>& list, int x, int y)
{
    for (const auto* node = list.First(); node; node = node->_next) {
        if (node->_item.x == x && node->_item.y == y) {
            return true;
        }
    }
    return false;
}

} // namespace

Draw::Draw(Control& engine, QWidget* parent)
    : AnimateDraw(engine, parent),
      _engine(engine),
      _fireLinePen(QColor(255, 0, 0), 2),
      _orderPens{QPen(QColor(0, 0, 255), 2), QPen(QColor(255, 0, 0), 2)}
{
}

Draw::~Draw() = default;

void Draw::DrawArea(QPainter& p, const QRect& mapRect)
{
    AnimateDraw::DrawArea(p, mapRect);
    DrawMarkers(p);
    DrawTrails(p);
    // The orders are drawn by the units pass, which every rectangle runs.
    DrawOverlay(p, mapRect);
}

// The arrows come after the base class's units so that they lie over the counters.
void Draw::DrawUnitsInRange(QPainter& p, int x0, int y0, int columns, int rows)
{
    AnimateDraw::DrawUnitsInRange(p, x0, y0, columns, rows);
    DrawAIOrders(p);
}

void Draw::DrawMarkers(QPainter& p)
{
    const QImage& atlas = SymbolAtlas(-1);
    // Unset and off-map hexes are skipped here, so callers can pass engine fields without testing
    // them first.
    const auto mark = [&](const HexPos& hex, int cell) {
        if (!IsNone(hex) && _engine.IsOnMap(hex.x, hex.y)) {
            const ViewPoint c = HexCentre(hex.x, hex.y);
            DrawCell(p, atlas, cell, c.x, c.y);
        }
    };
    if (_showMeleeMarker) {
        mark(_engine._melee.defendingHex, MarkerCell);
    }
    mark(_engine._blockingHex, Is3D() ? BlockedSight3DCell : BlockedSight2DCell);
    if (!Is3D()) {
        mark(_engine._fireReport.targetHex, MarkerCell);
        if (!IsNone(_engine._fireReport.firerHex)) {
            DrawFireLine(p);
        }
    }
}

// The pen is saved and restored because DrawTrails and the overlay go on with the same painter.
void Draw::DrawFireLine(QPainter& p)
{
    const HexPos from = _engine._fireReport.firerHex, to = _engine._fireReport.targetHex;
    if (from == to || !_engine.IsOnMap(from.x, from.y) || IsNone(to)) {
        return;
    }
    p.save();
    p.setPen(_fireLinePen);
    const ViewPoint a = HexCentre(from.x, from.y), b = HexCentre(to.x, to.y);
    p.drawLine(a.x, a.y, b.x, b.y);
    p.restore();
}

void Draw::DrawTrails(QPainter& p)
{
    XCList<HexPos> hexes;
    _engine.ChangedHexes(hexes);
    const QImage& atlas = SymbolAtlas(-1);
    for (const auto* node = hexes.First(); node; node = node->_next) {
        const HexPos& hex = node->_item;
        if (!_engine.IsOnMap(hex.x, hex.y)) {
            continue;
        }
        // Marks 1 to 6 are steps to a neighbour; a step further away has no arrow.
        const int m = _engine.TrailMark(hex.x, hex.y);
        // Mark 1 takes cell 3 and mark 6 takes cell 8.
        if (m >= 1 && m <= 6) {
            const ViewPoint c = HexCentre(hex.x, hex.y);
            DrawCell(p, atlas, m + TrailCell, c.x, c.y);
        }
    }
}

// With nothing highlighted, every order that has a kind, an objective and an item passes. With a
// highlight, only the orders of its direct children pass, plus its own if it is a brigade; a
// highlighted division therefore shows its children's orders but not its own.
bool Draw::IsOrderShown(const AIOrder& order) const
{
    if (order.kind == AIOrderKind::NoOrder || order.objective.x == -1 || order.objective.y == -1 || !order.item) {
        return false;
    }
    if (_highlightItem) {
        const bool child = static_cast<const Item*>(order.item->Parent()) == _highlightItem;
        const bool brigade = order.item == _highlightItem && _highlightItem->Kind() == KindBrigade;
        return child || brigade;
    }
    return true;
}

void Draw::DrawAIOrders(QPainter& p)
{
    if (!_showAIOrders) {
        return;
    }
    // An order set by ShowOrder is drawn alone and skips both the fog test and IsOrderShown.
    if (_editedOrder.item) {
        DrawOrder(p, _editedOrder);
        return;
    }
    for (int side = 0; side < 2; ++side) {
        if (_engine.HasFogOfWar(side)) {
            continue;
        }
        for (const auto* node = _engine.Orders().Orders(side).First(); node; node = node->_next) {
            if (IsOrderShown(node->_item)) {
                DrawOrder(p, node->_item);
            }
        }
    }
}

void Draw::DrawOrder(QPainter& p, const AIOrder& order)
{
    HexPos from = order.leaderHex;
    if (IsNone(from)) {
        // Without a leader hex the arrow starts in the middle of the order's area, in whole hexes:
        // columns 3 to 8 give 5.
        from = {(order.area.minX + order.area.maxX) / 2, (order.area.minY + order.area.maxY) / 2};
    }
    const int side = order.item ? SideOfSlot(order.item->NationSlot()) : 0;
    DrawOrderArrow(p, order.item, _orderPens[side == 1 ? 1 : 0], from, order.objective);
}

// The range test relies on the kinds from KindArmy to KindDivision being numbered without a gap
// for others. With a row pitch of 20, a division gets 60, a brigade 40 and any other kind 20, each
// doubled in the tilted views.
int Draw::ArrowSize(int kind) const
{
    int e = RowPitch();
    if (kind >= KindArmy && kind <= KindDivision) {
        e *= 3;
    } else if (kind == KindBrigade) {
        e *= 2;
    }
    return Is3D() ? 2 * e : e;
}

// The outline is worked out in an unsquashed plane: when tilted, dy is doubled before the
// direction is taken and y is halved again at the end, so the tip still lands on the target. From
// (0, 0) to (30, 20) tilted, dy becomes 40 and the length 50; the tip comes back as (30, 20).
QPolygon Draw::OrderArrow(const QPoint& from, const QPoint& to, int e, bool tilted)
{
    const double dx = to.x() - from.x();
    const double dy = (to.y() - from.y()) * (tilted ? 2.0 : 1.0);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        return {};
    }
    const double ux = dx / length, uy = dy / length;
    // Turns a distance along the arrow and one across it into a map point; the cast drops the
    // fraction.
    const auto point = [&](double along, double across) {
        const double y = along * uy + across * ux;
        return QPoint(static_cast<int>(from.x() + along * ux - across * uy),
                      static_cast<int>(from.y() + (tilted ? y / 2 : y)));
    };
    // Integer division, so a size of 15 gives a half width of 7. For a length of 100 and size 20,
    // the shaft is 10 to each side up to 80, where the head widens to 20 and closes at 100. The
    // first point is repeated at the end because a polyline does not close itself.
    const double half = e / 2;
    return QPolygon({point(0, 0), point(0, half), point(length - e, half), point(length - e, e), point(length, 0),
                     point(length - e, -e), point(length - e, -half), point(0, -half), point(0, 0)});
}

void Draw::DrawOrderArrow(QPainter& p, const Item* item, const QPen& pen, const HexPos& from, const HexPos& to)
{
    if (!item || IsNone(from) || IsNone(to) || !_engine.IsOnMap(from.x, from.y) || !_engine.IsOnMap(to.x, to.y)) {
        return;
    }
    const int e = ArrowSize(item->Kind());
    const ViewPoint a = HexCentre(from.x, from.y), b = HexCentre(to.x, to.y);
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPolygon arrow = OrderArrow(QPoint(a.x, a.y), QPoint(b.x, b.y), e, Is3D());
    // Start and objective are the same point, so there is no direction to draw. Size 20 gives a
    // radius of 15, and a height radius of 7 when tilted.
    if (arrow.isEmpty()) {
        const int r = 3 * e / 4;
        p.drawEllipse(QPoint(a.x, a.y), r, Is3D() ? r / 2 : r);
    } else {
        p.drawPolyline(arrow);
    }
    p.restore();
}

// Reads _currentHex, so the caller must first know that it is on the map. Without the strict rule,
// local control or a replay is enough. With it, a fogged mover needs a hex of the other side and a
// fogged opponent needs one of the mover's, so fog on both sides shows nothing.
bool Draw::VisibleHexesShown()
{
    if (!_engine._localControl && !_engine._replaying) {
        return false;
    }
    if (!(_engine._rules & OptionalRule::StrictLineOfSight)) {
        return true;
    }
    const int mover = _engine.Side(), other = OtherSide(mover);
    const int hexSide = _engine.SideOfHex(_currentHex.x, _currentHex.y);
    if (_engine.HasFogOfWar(mover) && hexSide != other) {
        return false;
    }
    if (_engine.HasFogOfWar(other) && hexSide != mover) {
        return false;
    }
    return _engine.HasFogOfWar(hexSide) || _engine.HexHasSpotter(_currentHex.x, _currentHex.y, false);
}

// For VisibleHexes the answer depends on _visibleShading, which DrawOverlay sets at each paint.
// The other modes shade nothing until their data has arrived.
bool Draw::IsShaded(int x, int y)
{
    switch (_overlayMode) {
    case VisibleHexes: return _visibleShading && !_engine.HasLineOfSight(_currentHex.x, _currentHex.y, x, y);
    case CommandRange: {
        if (!_rangeLeader.item || IsNone(_rangeLeaderHex))
            return false;
        const int radius = _engine.CommandRadius(_rangeLeader, false);
        // A hex exactly at the radius stays clear: with radius 3, distance 3 is clear and 4 is
        // shaded. A radius of 0 shades nothing.
        return radius != 0 && HexDistance(x, y, _rangeLeaderHex.x, _rangeLeaderHex.y) > radius;
    }
    case ReachableHexes: return _reachableHexes.First() && !ListHolds(_reachableHexes, x, y);
    case FireRange:
        // The current hex is shaded even if the list holds it.
        return _fireRangeHexes.First() && (!ListHolds(_fireRangeHexes, x, y) || HexPos{x, y} == _currentHex);
    default: return false;
    }
}

void Draw::DrawOverlay(QPainter& p, const QRect& mapRect)
{
    if (_overlayMode == NoOverlay || _overlayMode == VisibleHexes) {
        _rangeLeader = UnitState();
    }
    if (_overlayMode == NoOverlay) {
        return;
    }
    // Worked out once per paint, since it does not depend on the hex being shaded. The map test
    // comes first because VisibleHexesShown looks up the current hex.
    _visibleShading =
        _overlayMode == VisibleHexes && _engine.IsOnMap(_currentHex.x, _currentHex.y) && VisibleHexesShown();
    const HexRange r = VisibleRange(mapRect.x(), mapRect.y(), mapRect.width(), mapRect.height());
    for (int x = r.x0; x < r.x0 + r.columns; ++x) {
        for (int y = r.y0; y < r.y0 + r.rows; ++y) {
            if (_engine.IsOnMap(x, y) && IsShaded(x, y)) {
                DrawHexMark(p, x, y);
            }
        }
    }
}

// Under the visible-hexes overlay a new current hex can change the shading of any hex, so the
// whole view is redrawn. The other modes leave the work to the base class.
void Draw::SetCurrentHex(int x, int y)
{
    if (_overlayMode == VisibleHexes) {
        ClearSelectedUnits();
        SetCurrentHexQuietly(x, y);
        RedrawAll();
        return;
    }
    AnimateDraw::SetCurrentHex(x, y);
}

// Choosing the active mode again turns it off. The three modes that need data drop what an earlier
// use left and do not redraw here; the matching Set call supplies new data and redraws.
void Draw::ToggleOverlay(OverlayMode mode)
{
    _overlayMode = mode == _overlayMode ? NoOverlay : mode;
    switch (_overlayMode) {
    case NoOverlay:
    case VisibleHexes: RedrawAll(); break;
    case CommandRange: _rangeLeaderHex = {-1, -1}; break;
    case ReachableHexes: _reachableHexes.Clear(); break;
    case FireRange: _fireRangeHexes.Clear(); break;
    default: break;
    }
}

void Draw::SetCommandRange(const UnitState& leader, int x, int y)
{
    _rangeLeader = leader;
    _rangeLeaderHex = {x, y};
    RedrawAll();
}

void Draw::SetReachableHexes(const XCList<HexPos>& hexes)
{
    _reachableHexes = hexes;
    RedrawAll();
}

void Draw::SetFireRangeHexes(const XCList<HexPos>& hexes)
{
    _fireRangeHexes = hexes;
    RedrawAll();
}

// An order without an item switches the order arrows off. It also empties _editedOrder, so if they
// are switched on again DrawAIOrders goes back to both sides' lists.
void Draw::ShowOrder(const AIOrder& order)
{
    _editedOrder = order;
    _showAIOrders = order.item != nullptr;
    HighlightOrganization(order.item, nullptr);
}

// The counterpart of SetCurrentHex for a caller that brings its own selection, which is set
// instead of cleared.
void Draw::SetCurrentHexAndSelection(int x, int y, const int indices[], int count)
{
    if (_overlayMode == VisibleHexes) {
        SetSelectedUnits(indices, count);
        SetCurrentHexQuietly(x, y);
        RedrawAll();
        return;
    }
    SetSelectionAndCurrentHex(x, y, indices, count);
}

// The unit's position index picks a corner of the marker hexagon, so it is used only once IsValid
// has passed; otherwise the hex centre serves.
QPoint Draw::FireEnd(const HexPos& hex, const UnitState& unit, bool useUnit) const
{
    if (Is3D() && useUnit && unit.position.IsValid()) {
        const ViewPoint corner = MarkerHexagon(hex.x, hex.y)[static_cast<std::size_t>(unit.position.Index())];
        return {corner.x, corner.y};
    }
    const ViewPoint c = HexCentre(hex.x, hex.y);
    return {c.x, c.y};
}

void Draw::RedrawFireLine()
{
    const FireReport& report = _engine._fireReport;
    const HexPos a = report.firerHex, b = report.targetHex;
    if (IsNone(a) || IsNone(b) || a == b || !_engine.IsOnMap(a.x, a.y)) {
        return;
    }
    const QPoint from = FireEnd(a, report.firer, true), to = FireEnd(b, report.target, report.target.item);
    // The ends may come in any order, so the rectangle is normalized before it grows by half a hex
    // on each side. Without that margin a level line would leave almost no height to redraw.
    RedrawRect(QRect(from, to).normalized().adjusted(-HalfColumn(), -HalfRow(), HalfColumn(), HalfRow()));
}

// Like RedrawFireLine, but for any two hexes and from centre to centre in every view.
void Draw::RedrawBetween(int x0, int y0, int x1, int y1)
{
    if (IsNone({x0, y0}) || IsNone({x1, y1}) || HexPos{x0, y0} == HexPos{x1, y1} || !_engine.IsOnMap(x0, y0)) {
        return;
    }
    const ViewPoint a = HexCentre(x0, y0), b = HexCentre(x1, y1);
    RedrawRect(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y))
                   .normalized()
                   .adjusted(-HalfColumn(), -HalfRow(), HalfColumn(), HalfRow()));
}

// Serves what only the flat view shows, such as the fire target marker and the fire line in
// DrawMarkers.
void Draw::Redraw2D()
{
    if (!Is3D()) {
        RedrawAll();
    }
}
