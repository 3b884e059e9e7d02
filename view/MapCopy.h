// The fifth layer of the map view: mouse input on the map (hex selection, the range readout,
// roaming and the five callbacks into the main window), every picture the unit layers draw
// from with the picture and cell size of each view, scrolling to a hex, zooming, redrawing
// groups of hexes and the wait of the animations.
#pragma once

#include "JumpMap.h"
#include "UnitState.h"
#include "XCList.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>

class Callbackk;
class QMouseEvent;

// The 2D symbol style: 0 "Nato", 1 "Alt.", 2 "Block" (option "units").
extern int _units2D;

// Waits ms milliseconds on the millisecond clock, running the events that come meanwhile but
// letting no user input through; answers the clock's last reading. While it waits,
// WaitingInAnimation() is true, so timers that must not act meanwhile can re-arm and return.
std::uint32_t WaitMilliseconds(int ms);
bool WaitingInAnimation();

class MapCopy : public JumpMap {
    Q_OBJECT

public:
    // The cell grid of the symbol sheets: 12 cells a row.
    static constexpr int CellsPerRow = 12;

    explicit MapCopy(Map& map, QWidget* parent = nullptr);
    ~MapCopy() override;

    // Loads every picture of the unit layers; a missing file leaves its picture empty.
    void LoadBitmapSets();

    void SetRoaming(bool on) { _roaming = on; }
    bool Roaming() const { return _roaming; }
    void RedrawHexAndNeighbours(int x, int y);
    void RedrawHexes(const XCList<HexPos>& hexes);
    void ScrollToHex(int x, int y, bool centre);
    void SetZoom(int level, bool keepCentre);
    // A whole-map pixel point: its hex is centred and made current, with no callback.
    void JumpTo(const QPoint& point);

    // The level's symbol sheet (index -1), else 3D figure sheet index; empty when absent.
    const QImage& SymbolAtlas(int index) const;
    // "2DSymbols50a.bmp", which the panel and the icon lists draw from in every view.
    const QImage& SymbolAtlas2D() const { return _symbols50[0]; }
    const QImage& BasesAtlas(int index) const;
    // The 3D figure sheet of the 3D Normal view, whatever the view shows.
    const QImage& LargeFigureSheet(int index) const;
    const QImage& BridgeAtlas() const;
    const QImage& StripAtlas(bool firing) const;
    int CellWidth() const;
    int CellHeight() const;
    QPoint CellOrigin(int cell) const;
    int BridgeCellWidth() const;
    int BridgeCellHeight() const;
    // The cell of a unit's 2D symbol; details off gives the plain symbol of its arm.
    static int SymbolCell(const UnitState& unit, bool details);

    // Draws cell of the picture transparently into a cell-sized square centred on (cx, cy).
    void DrawCell(QPainter& p, const QImage& atlas, int cell, int cx, int cy) const;
    // The same into the rectangle's top-left corner, at the rectangle's size.
    void DrawCellIn(QPainter& p, const QImage& atlas, int cell, const QRect& rect) const;

    // Set by the main window; the view owns them.
    void SetCallbacks(Callbackk* select, Callbackk* doubleClick, Callbackk* rightClick, Callbackk* altRightClick,
                      Callbackk* drag);

    HexPos ClickHex() const { return _clickHex; }
    HexPos RangeHex() const { return _rangeHex; }
    bool _beepOnError = true;
    bool _smoothScroll = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    void OnLButtonDown(const QPoint& pos, bool shift);
    void OnLButtonUp(const QPoint& pos);
    void OnLButtonDblClk();
    void OnRButtonDown(const QPoint& pos, bool shift, bool alt);
    void OnMouseMove(const QPoint& pos);

    Map& _map;

private:
    HexPos HexAt(const QPoint& pos) const;
    void ShowRange(const HexPos& hex);
    static void Call(const std::unique_ptr<Callbackk>& callback);

    std::array<QImage, 3> _symbols25;
    std::array<QImage, 3> _symbols50;
    QImage _symbols3D100;
    QImage _symbols3D50;
    std::array<QImage, 3> _symbols100;
    // "3DExplosion100", "3DExplosion50", "3DFiring100", "3DFiring50".
    std::array<QImage, 4> _strips;
    // "2DBridge50", "2DBridge100", "3DBridge100", "3DBridge50", "2DBridge200".
    std::array<QImage, 5> _bridges;
    std::array<QImage, 7> _units100;
    std::array<QImage, 6> _bases100;
    std::array<QImage, 7> _units50;
    std::array<QImage, 6> _bases50;

    HexPos _clickHex{0, 0};
    HexPos _rangeHex{-1, -1};
    bool _buttonPressed = false;
    bool _roaming = false;
    std::unique_ptr<Callbackk> _selectCallback;
    std::unique_ptr<Callbackk> _doubleClickCallback;
    std::unique_ptr<Callbackk> _rightClickCallback;
    std::unique_ptr<Callbackk> _altRightClickCallback;
    std::unique_ptr<Callbackk> _dragCallback;
};
