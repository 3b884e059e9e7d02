// The top layer of the map view and the one the main window builds: over what the lower
// layers draw it adds the combat markers (melee defender, blocked line of sight, fire target
// and fire line), the move trails, the computer opponent's order arrows and the overlays that
// shade hexes not visible, beyond a leader's command range, out of reach or out of range.
#pragma once

#include "AIOrder.h"
#include "AnimateDraw.h"

#include <QPolygon>

// 0 none, 1 "Visible Hexes", 2 "Command Range", 4 "Reachable Hexes", 5 "Fire Range".
using OverlayMode = int;

class Draw : public AnimateDraw {
    Q_OBJECT

public:
    static constexpr OverlayMode NoOverlay = 0;
    static constexpr OverlayMode VisibleHexes = 1;
    static constexpr OverlayMode CommandRange = 2;
    static constexpr OverlayMode ReachableHexes = 4;
    static constexpr OverlayMode FireRange = 5;

    explicit Draw(Control& engine, QWidget* parent = nullptr);
    ~Draw() override;

    void DrawArea(QPainter& p, const QRect& mapRect) override;
    void SetCurrentHex(int x, int y) override;
    void DrawUnitsInRange(QPainter& p, int x0, int y0, int columns, int rows) override;

    void ToggleOverlay(OverlayMode mode);
    void SetCommandRange(const UnitState& leader, int x, int y);
    void SetReachableHexes(const XCList<HexPos>& hexes);
    void SetFireRangeHexes(const XCList<HexPos>& hexes);
    void ClearOverlay() { _overlayMode = NoOverlay; }
    OverlayMode GetOverlayMode() const { return _overlayMode; }
    void ShowOrder(const AIOrder& order);
    void SetShowMeleeMarker(bool on) { _showMeleeMarker = on; }
    void SetCurrentHexAndSelection(int x, int y, const int indices[], int count);
    void RedrawFireLine();
    void RedrawBetween(int x0, int y0, int x1, int y1);
    void Redraw2D();

    // The arrow of an order from one map point to another with size e; empty when the two
    // are the same point (an ellipse is drawn there instead).
    static QPolygon OrderArrow(const QPoint& from, const QPoint& to, int e, bool tilted);
    // The arrow's size for an item of the kind in the view.
    int ArrowSize(int kind) const;
    // The order passes the filter of the drawn orders.
    bool IsOrderShown(const AIOrder& order) const;
    // The hex is shaded by the active overlay.
    bool IsShaded(int x, int y);

private:
    void DrawMarkers(QPainter& p);
    void DrawFireLine(QPainter& p);
    void DrawTrails(QPainter& p);
    void DrawAIOrders(QPainter& p);
    void DrawOrder(QPainter& p, const AIOrder& order);
    void DrawOrderArrow(QPainter& p, const Item* item, const QPen& pen, const HexPos& from, const HexPos& to);
    void DrawOverlay(QPainter& p, const QRect& mapRect);
    bool VisibleHexesShown();
    // The end point of a fire line or its redraw in the view: a hex centre, or in the
    // tilted views the marker corner of the unit's place.
    QPoint FireEnd(const HexPos& hex, const UnitState& unit, bool useUnit) const;

    Control& _engine;
    bool _showMeleeMarker = true;
    QPen _fireLinePen;
    std::array<QPen, 2> _orderPens;
    AIOrder _editedOrder;
    OverlayMode _overlayMode = NoOverlay;
    UnitState _rangeLeader;
    HexPos _rangeLeaderHex{-1, -1};
    XCList<HexPos> _reachableHexes;
    XCList<HexPos> _fireRangeHexes;
    bool _visibleShading = false;
};
