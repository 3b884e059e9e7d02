// The hex information panel beside the map view: a terrain box for the current hex, then a
// box for each unit and leader of the hex's stack (or one for a stack that is seen but not
// identified), with scroll arrows when the boxes do not fit. It holds the player's unit
// selection in the current hex; a click on a box toggles its record, the right button shows
// the detail views while held (with Shift: until the next Shift+right click).
#pragma once

#include "GameOptions.h"

#include "HexPos.h"
#include "PanelPictures.h"
#include "PanelText.h"
#include "UnitBox.h"
#include "UnitSelection.h"
#include "XCList.h"

#include <QFont>
#include <QFrame>
#include <QImage>

#include <array>
#include <memory>
#include <vector>

class Callbackk;
class Control;
class HexInfoMapView;
class QPainter;
struct UnitState;

class HexInfo : public QFrame {
    Q_OBJECT

public:
    // The strip's width and the band's height that the frame gives the panel.
    static constexpr int StripWidth = 196;
    static constexpr int BandHeight = 133;
    // How many selected records the commands read.
    static constexpr int MaxSelected = 128;

    // One box the last repaint drew.
    struct DrawnBox {
        int position; // place in the stack from 0, head first; -1 for the unidentified stack
        QRect rect;
        bool selected;
        bool detail;
    };

    // Reads the pictures of "Info/" below the game's home folder.
    HexInfo(Control& engine, const HexInfoMapView& view, QWidget* parent = nullptr);
    ~HexInfo() override;

    // The hex with nothing selected.
    void SetHex(int x, int y);
    // The hex with the given stack positions (from 0) selected; the scroll position goes back
    // to the head of the stack. The selection callback is not called.
    void SetHexAndSelection(int x, int y, const int indices[], int count);
    // Draws the whole panel and shows it.
    void Repaint();
    // While held, Repaint draws nothing; released, the panel is drawn once.
    void HoldDrawing(bool held);
    // Selects every record, or none when all are selected already.
    void ToggleSelectAll();
    void ClearSelection();
    void SelectUnit(int index);
    // Takes effect when the frame lays the panel out again.
    void SetPosition(HexInfoPosition position) { _position = position; }
    HexInfoPosition Position() const { return _position; }
    bool IsVertical() const { return _position == HexInfoLeft || _position == HexInfoRight; }
    // Called after every change of the selection that the panel makes itself; owned.
    void SetSelectionCallback(std::unique_ptr<Callbackk> callback);

    const UnitSelection& Selection() const { return _selection; }
    // The selected stack positions from 0, head first, at most maxCount.
    std::vector<int> SelectedIndices(int maxCount = MaxSelected) const { return _selection.SelectedIndices(maxCount); }
    HexPos CurrentHex() const { return _hex; }
    // 0 off, 1 while the right button is held, 2 latched.
    int DetailMode() const { return _detailMode; }
    int FirstShown() const { return _firstShown; }
    bool HasMore() const { return _more; }
    // Where the last repaint ended, in client coordinates.
    QPoint Cursor() const { return _cursor; }
    QSize UnitBoxSize() const { return _unitBox; }
    QSize LeaderBoxSize() const { return _leaderBox; }
    // What the last repaint drew: its boxes and the arrow pictures (none without arrows).
    const std::vector<DrawnBox>& DrawnBoxes() const { return _drawnBoxes; }
    bool ArrowsShown() const { return _arrowsShown; }
    InfoPicture BackArrow() const;
    InfoPicture ForwardArrow() const;
    // The client area as drawn, from the back buffer.
    QImage ClientImage() const;
    QSize ClientSize() const { return contentsRect().size(); }
    const PanelPictures& Pictures() const { return _pictures; }
    // The font the panel draws the texts of a role in.
    const QFont& Font(PanelFont role) const { return *_fonts[static_cast<std::size_t>(role)]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void LeftDown(QPoint point);
    void LeftUp(QPoint point);
    void RightDown(bool shift);
    void RightUp();
    void SelectionChanged();

    QPoint ClientPoint(const QPointF& widgetPoint) const;
    const XCList<UnitState>* Stack() const;
    bool UnitsShown() const;
    QSize BoxSizeOf(const UnitState& unit) const;
    BoxFrame FrameAt(QPoint origin) const;
    void EnsureBackBuffer();

    void DrawBackground(QPainter& p);
    void DrawTerrainBox(QPainter& p);
    void DrawStackList(QPainter& p);
    void DrawRecordBox(QPainter& p, int position, const UnitState& unit, bool selected);
    void DrawUnknownBox(QPainter& p);
    void DrawArrows(QPainter& p);
    void DrawContents(QPainter& p, const BoxContents& box);
    void DrawText(QPainter& p, const PanelText& text);
    void Blit(QPainter& p, InfoPicture picture, QPoint at, const QRect& source);
    void Advance(QSize box);

    bool OnBackArrow(QPoint point) const;
    bool OnForwardArrow(QPoint point) const;
    bool InStackArea(QPoint point) const;
    int RecordAt(QPoint point) const;
    int Pic(InfoPicture picture, bool height) const;

    Control& _engine;
    const HexInfoMapView& _view;
    HexPos _hex{0, 0};
    HexInfoPosition _position = HexInfoLeft;
    QImage _backBuffer;
    PanelPictures _pictures;
    std::unique_ptr<Callbackk> _callback;
    int _detailMode = 0;
    std::array<std::unique_ptr<QFont>, 4> _fonts;
    UnitSelection _selection;
    QSize _unitBox;
    QSize _leaderBox;
    int _firstShown = 0;
    bool _more = false;
    bool _backPressed = false;
    bool _forwardPressed = false;
    QPoint _cursor{0, 0};
    bool _arrowsShown = false;
    bool _drawingHeld = false;
    std::vector<DrawnBox> _drawnBoxes;
};
