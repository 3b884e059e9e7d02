// The scrolling window at the root of the map view: a child window with both scroll bars
// whose content scrolls in whole units of a fixed pixel size per axis. It keeps the
// picture shown in a back-buffer image: a scroll shifts that image and the window's pixels
// and has the derived view draw the strip that became visible, or everything.
#pragma once

#include "Callbackk.h"
#include "TimerTable.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class XCScroller : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The codes of the scroll messages, one set per axis.
    enum ScrollCode {
        LineLeft = 0,      // one unit towards the start
        LineRight = 1,     // one unit towards the end
        PageLeft = 2,      // one page towards the start
        PageRight = 3,     // one page towards the end
        ThumbPosition = 4, // the thumb was dropped at the given position
        ThumbTrack = 5,    // the thumb is being dragged over the given position
        LeftEnd = 6,       // the start
        RightEnd = 7,      // the end
        EndScroll = 8,     // the end of a scroll action: nothing to do
        LineUp = LineLeft,
        LineDown = LineRight,
        PageUp = PageLeft,
        PageDown = PageRight,
        Top = LeftEnd,
        Bottom = RightEnd,
    };

    static constexpr int EdgeScrollTimer = 1;
    static constexpr int EdgeScrollMilliseconds = 30;
    static constexpr int CursorCount = 9;

    // Where the mouse cursor is on its screen, and that screen's size.
    struct PointerOnScreen {
        QPoint position;
        QSize screen;
    };
    using PointerSource = std::function<PointerOnScreen()>;
    // A pointer at a point of the desktop, on the first of the screen areas that holds it
    // (the fallback area when none does): its place on that screen and the screen's size.
    static PointerOnScreen PointerOn(QPoint global, const std::vector<QRect>& screens, const QRect& fallback);

    explicit XCScroller(QWidget* parent = nullptr);
    ~XCScroller() override;

    // Scroll-bar actions; any other code is ignored.
    void OnHScroll(int code, int thumbPosition);
    void OnVScroll(int code, int thumbPosition);

    void ScrollToX(int position);
    void ScrollToY(int position);
    // Scrolls to a column and a row, each clamped to its range first.
    void ScrollTo(int column, int row);
    // One unit in a direction; unless every scroll redraws everything, the strip it
    // uncovered is painted at once (nothing when the position did not change).
    void ScrollLeft();
    void ScrollRight();
    void ScrollUp();
    void ScrollDown();

    // On: timer 1 runs every 30 ms and both scroll bars are hidden. Off: the timer stops
    // and the bars come back with the current ranges and positions.
    void SetEdgeScroll(bool on);
    bool IsEdgeScroll() const { return _edgeScroll; }
    // While paused, edge scrolling does nothing.
    void SetPaused(bool paused) { _paused = paused; }
    bool IsPaused() const { return _paused; }
    // While set (the default), dragging a thumb scrolls as it moves; else when dropped.
    void SetThumbTracking(bool on) { _thumbTracking = on; }
    bool IsThumbTracking() const { return _thumbTracking; }
    // While set, every scroll redraws the whole view instead of shifting it.
    void SetFullRedraw(bool on) { _fullRedraw = on; }
    bool IsFullRedraw() const { return _fullRedraw; }

    // Loads cursor i (0..8); shown over the window while it is the current one.
    void SetCursorShape(int i, const QCursor& cursor);
    const QCursor* CursorShape(int i) const;
    // Makes cursor i the current one and shows it; an index outside 0..8 is ignored.
    void SetCursorIndex(int i);
    int CursorIndex() const { return _cursorIndex; }

    // Pixels per unit and the largest position (a negative one counts as 0); the position
    // is lowered to the maximum, the page becomes the client size / pixels per unit.
    // Refused (false, nothing changed) for fewer than 1 pixel per unit.
    bool SetScaleX(int pixelsPerUnit, int maximum);
    bool SetScaleY(int pixelsPerUnit, int maximum);
    // Sets the position (clamped to 0..maximum) and the scroll bar only: no drawing, no callback.
    void SetPosX(int position);
    void SetPosY(int position);

    int PosX() const { return _x.position; }
    int PosY() const { return _y.position; }
    int PixelsPerUnitX() const { return _x.pixelsPerUnit; }
    int PixelsPerUnitY() const { return _y.pixelsPerUnit; }
    int MaxX() const { return _x.maximum; }
    int MaxY() const { return _y.maximum; }
    int PageX() const { return _x.page; }
    int PageY() const { return _y.page; }

    // The callback run after every scroll; the scroller owns it (null for none).
    void SetScrollCallback(Callbackk* callback);

    // Timer 1 runs EdgeScrollTick; other timers are ignored.
    virtual void OnTimer(int id);
    // One unit towards the screen edge the cursor touches: left before up before right
    // before down; nothing while edge scrolling is off or paused.
    void EdgeScrollTick();

    // Replaces the window's timers (a manual clock in tests); the scroller owns them.
    void SetTimerTable(std::unique_ptr<TimerTable> timers);
    TimerTable& Timers() { return *_timers; }
    // Replaces where the cursor's screen position comes from.
    void SetPointerSource(PointerSource source);

    // The picture the window shows, of the client area's size. The derived view draws
    // into it; the scroller shifts it.
    QImage& BackBuffer() { return _backBuffer; }
    const QImage& BackBuffer() const { return _backBuffer; }

protected:
    // Before the window's pixels are shifted horizontally by dx: dx is pixels per unit ×
    // (old position − new position), positive when the content moves right.
    virtual void MoveBufferX(int dx);
    virtual void MoveBufferY(int dy);
    // After the shift: draw the strip that became visible into the back buffer.
    virtual void DrawExposedX(int dx);
    virtual void DrawExposedY(int dy);
    // Draw everything: in place of the four above while full redraw is set, and when both
    // axes change at once.
    virtual void RedrawAll();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Axis {
        int position = 0;
        int pixelsPerUnit = 1;
        int maximum = 0;
        int page = 0;
    };

    // The horizontal and vertical forms of each step.
    struct AxisOps;
    static const AxisOps Horizontal;
    static const AxisOps Vertical;

    void OnScroll(const AxisOps& ops, int code, int thumbPosition);
    void ScrollAxisTo(const AxisOps& ops, int position);
    bool SetScale(const AxisOps& ops, int pixelsPerUnit, int maximum, int clientSize);
    void SetPos(const AxisOps& ops, int position);
    void ScrollOneLine(const AxisOps& ops, int code);
    // Sends the thumb-position message of an axis and repaints at once.
    void ThumbTo(const AxisOps& ops, int position);
    void ConnectBar(const AxisOps& ops);
    // The bar of an axis shows the axis' range and position.
    void ShowAxis(const AxisOps& ops);
    void ShowCurrentCursor();
    void CallScrollCallback();
    // Shifts the back buffer's pixels by (dx, dy); the pixels uncovered keep their values.
    void ShiftBackBuffer(int dx, int dy);

    Axis _y;
    Axis _x;
    bool _edgeScroll = false;
    bool _paused = false;
    bool _thumbTracking = true;
    bool _fullRedraw = false;
    std::array<std::optional<QCursor>, CursorCount> _cursors;
    int _cursorIndex = 0;
    std::unique_ptr<Callbackk> _scrollCallback;
    std::unique_ptr<TimerTable> _timers;
    PointerSource _pointer;
    QImage _backBuffer;
    // The client area uncovered by the shifts of the current line step.
    QRect _uncovered;
};
