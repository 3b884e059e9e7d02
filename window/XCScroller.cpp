// Scrolling in whole units: scroll-bar actions, programmatic and edge scrolling, the
// shift of the back buffer and the hooks that let the derived view draw.
#include "XCScroller.h"

#include "QtTimerTable.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Moves a view over its content in whole units and keeps the back buffer, the window and the
// scroll bars in step. Bar actions, line steps and edge-timer ticks pass through OnScroll to
// ScrollAxisTo, which stores the new position, shifts or redraws the picture and runs the
// callback; only a ScrollTo that changes both axes goes its own way. Painting merely copies the
// back buffer, so the derived view must have drawn there first. These member pointers let one set
// of functions serve both axes.
struct XCScroller::AxisOps {
    Axis XCScroller::*axis;
    QScrollBar* (QAbstractScrollArea::*bar)() const;
    void (XCScroller::*moveBuffer)(int);
    void (XCScroller::*drawExposed)(int);
    bool horizontal;
};

const XCScroller::AxisOps XCScroller::Horizontal = {&XCScroller::_x, &QAbstractScrollArea::horizontalScrollBar,
                                                    &XCScroller::MoveBufferX, &XCScroller::DrawExposedX, true};
const XCScroller::AxisOps XCScroller::Vertical = {&XCScroller::_y, &QAbstractScrollArea::verticalScrollBar,
                                                  &XCScroller::MoveBufferY, &XCScroller::DrawExposedY, false};

namespace {

// The scroll code of a scroll-bar action; -1 for none.
int CodeOfAction(int action)
{
    switch (action) {
    // The vertical bar uses these codes as well, since LineUp, PageUp and Top share the values of
    // their horizontal counterparts.
    case QAbstractSlider::SliderSingleStepSub: return XCScroller::LineLeft;
    case QAbstractSlider::SliderSingleStepAdd: return XCScroller::LineRight;
    case QAbstractSlider::SliderPageStepSub: return XCScroller::PageLeft;
    case QAbstractSlider::SliderPageStepAdd: return XCScroller::PageRight;
    case QAbstractSlider::SliderToMinimum: return XCScroller::LeftEnd;
    case QAbstractSlider::SliderToMaximum: return XCScroller::RightEnd;
    case QAbstractSlider::SliderMove: // the wheel or the keyboard moved the thumb
        return XCScroller::ThumbPosition;
    default: return -1;
    }
}

// The part of a client area that a shift by (dx, dy) leaves uncovered.
QRect UncoveredStrip(const QRect& client, int dx, int dy)
{
    const int w = client.width(), h = client.height();
    QRect strip;
    // One axis is served per call, dx first. With a client 800 wide, dx = -16 gives the 16 columns
    // from x = 784.
    if (dx > 0)
        strip = QRect(0, 0, dx, h);
    else if (dx < 0)
        strip = QRect(w + dx, 0, -dx, h);
    else if (dy > 0)
        strip = QRect(0, 0, w, dy);
    else if (dy < 0)
        strip = QRect(0, h + dy, w, -dy);
    // A shift larger than the client is cut down to it: dx = 900 on a width of 800 uncovers just
    // the 800 columns.
    return strip & client;
}

// The system's pointer on the screen it is on, which need not be the window's screen.
XCScroller::PointerOnScreen SystemPointer(const QWidget* widget)
{
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->geometry());
    const QScreen* own = widget->screen();
    return XCScroller::PointerOn(QCursor::pos(), screens, own != nullptr ? own->geometry() : QRect());
}

} // namespace

XCScroller::PointerOnScreen XCScroller::PointerOn(QPoint global, const std::vector<QRect>& screens,
                                                  const QRect& fallback)
{
    const auto holding =
        std::find_if(screens.begin(), screens.end(), [&](const QRect& area) { return area.contains(global); });
    const QRect area = holding != screens.end() ? *holding : fallback;
    // Subtracting the screen's corner makes edges local: a pointer at (2000, 10) on a screen
    // starting at (1920, 0) is at (80, 10). With the fallback area the result may lie outside the
    // size.
    return {global - area.topLeft(), area.size()};
}

XCScroller::XCScroller(QWidget* parent) : QAbstractScrollArea(parent), _timers(std::make_unique<QtTimerTable>())
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // paintEvent covers the whole area it is asked for, so Qt need not erase the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    _timers->SetHandler([this](int id) { OnTimer(id); });
    _pointer = [this] { return SystemPointer(this); };
    for (const AxisOps* ops : {&Horizontal, &Vertical}) {
        ConnectBar(*ops);
        ShowAxis(*ops);
    }
    // ShiftBackBuffer relies on this format's four bytes per pixel.
    _backBuffer = QImage(viewport()->size(), QImage::Format_RGB32);
    _backBuffer.fill(Qt::black);
}

XCScroller::~XCScroller() = default;

void XCScroller::ConnectBar(const AxisOps& ops)
{
    QScrollBar* bar = (this->*ops.bar)();
    bar->setSingleStep(1);
    // The scroller sets the value itself, after handling each action.
    bar->setTracking(false);
    // The lambdas hold ops by reference, which is sound because both AxisOps objects are static.
    // When this signal arrives, Qt has moved the slider position but not yet the value.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, &ops, bar](int action) {
        const int code = CodeOfAction(action);
        if (code >= 0)
            OnScroll(ops, code, bar->sliderPosition());
        // Qt takes the value from the slider position after this signal, so the bar ends up where
        // the scroller stopped, also when the action had no effect.
        bar->setSliderPosition((this->*ops.axis).position);
    });
    connect(bar, &QAbstractSlider::sliderMoved, this,
            [this, &ops](int position) { OnScroll(ops, ThumbTrack, position); });
    // A drop at the current position makes ScrollAxisTo return early, so the bar is brought back
    // in line separately.
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, &ops, bar] {
        OnScroll(ops, ThumbPosition, bar->sliderPosition());
        ShowAxis(ops);
    });
}

void XCScroller::ShowAxis(const AxisOps& ops)
{
    QScrollBar* bar = (this->*ops.bar)();
    const Axis& axis = this->*ops.axis;
    // While a thumb is held, setting a different value would emit sliderMoved and start another
    // scroll from within this one.
    const QSignalBlocker quiet(bar);
    // The range comes first because setValue clamps to it.
    bar->setRange(0, axis.maximum);
    bar->setPageStep(std::max(1, axis.page));
    bar->setValue(axis.position);
    bar->setSliderPosition(axis.position);
}

void XCScroller::OnHScroll(int code, int thumbPosition) { OnScroll(Horizontal, code, thumbPosition); }

void XCScroller::OnVScroll(int code, int thumbPosition) { OnScroll(Vertical, code, thumbPosition); }

void XCScroller::OnScroll(const AxisOps& ops, int code, int thumbPosition)
{
    const Axis& axis = this->*ops.axis;
    int target = 0;
    switch (code) {
    case LineLeft: target = axis.position - 1; break;
    case LineRight: target = axis.position + 1; break;
    // Targets may leave the range here: position 4 less a page of 10 gives -6, which ScrollAxisTo
    // turns into 0.
    case PageLeft: target = axis.position - axis.page; break;
    case PageRight: target = axis.position + axis.page; break;
    case ThumbPosition: target = thumbPosition; break;
    case ThumbTrack:
        // With tracking off the drag is ignored, and the drop arrives later as ThumbPosition.
        if (!_thumbTracking)
            return;
        target = thumbPosition;
        break;
    case LeftEnd: target = 0; break;
    case RightEnd: target = axis.maximum; break;
    default: return;
    }
    ScrollAxisTo(ops, target);
}

void XCScroller::ScrollToX(int position) { ScrollAxisTo(Horizontal, position); }

void XCScroller::ScrollToY(int position) { ScrollAxisTo(Vertical, position); }

void XCScroller::ScrollAxisTo(const AxisOps& ops, int position)
{
    Axis& axis = this->*ops.axis;
    if (position < 1 || axis.maximum < 1)
        position = 0;
    else if (position >= axis.maximum)
        position = axis.maximum;
    // An unchanged position draws nothing and does not run the callback.
    if (position == axis.position)
        return;
    // At 16 pixels per unit, going from 3 to 5 gives 16 * (3 - 5) = -32: the content moves 32
    // pixels left.
    const int shift = axis.pixelsPerUnit * (axis.position - position);
    // Stored before the hooks run, so PosX and PosY already give them the new position.
    axis.position = position;
    if (_fullRedraw) {
        RedrawAll();
        viewport()->update();
    } else {
        (this->*ops.moveBuffer)(shift);
        const int dx = ops.horizontal ? shift : 0;
        const int dy = ops.horizontal ? 0 : shift;
        // The shift leaves old pixels in the strip, so the exposed part is drawn only afterwards;
        // drawn earlier, it would be moved along.
        ShiftBackBuffer(dx, dy);
        // The window's pixels move with the buffer; only the uncovered strip is painted.
        viewport()->scroll(dx, dy);
        _uncovered |= UncoveredStrip(viewport()->rect(), dx, dy);
        (this->*ops.drawExposed)(shift);
    }
    CallScrollCallback();
    ShowAxis(ops);
}

void XCScroller::ScrollTo(int column, int row)
{
    // Clamping first lets the step size be judged on reachable positions: from row 9 of at most
    // 10, a request for row 50 is a single line step.
    column = std::clamp(column, 0, std::max(0, _x.maximum));
    row = std::clamp(row, 0, std::max(0, _y.maximum));
    const int columns = column - _x.position;
    const int rows = row - _y.position;
    if (columns == 0 && std::abs(rows) == 1) {
        rows > 0 ? ScrollDown() : ScrollUp();
    } else if (rows == 0 && std::abs(columns) == 1) {
        columns > 0 ? ScrollRight() : ScrollLeft();
    } else if (columns == 0 && rows != 0) {
        ThumbTo(Vertical, row);
    } else if (rows == 0 && columns != 0) {
        ThumbTo(Horizontal, column);
    } else if (columns != 0 && rows != 0) {
        // Both positions are set before the one redraw, so the view is never drawn with only one
        // axis moved, and the callback runs once.
        _x.position = column;
        _y.position = row;
        ShowAxis(Horizontal);
        ShowAxis(Vertical);
        RedrawAll();
        viewport()->update();
        viewport()->repaint();
        CallScrollCallback();
    } else {
        // Nothing moves here: OnScroll returns without a callback, and only the repaint takes
        // place.
        ThumbTo(Vertical, row);
    }
}

void XCScroller::ThumbTo(const AxisOps& ops, int position)
{
    OnScroll(ops, ThumbPosition, position);
    // repaint() paints before returning, whereas update() would wait for the event loop.
    viewport()->repaint();
}

void XCScroller::ScrollOneLine(const AxisOps& ops, int code)
{
    // Other scrolls add to this rectangle too; without clearing it, their strips would be painted
    // again with this step.
    _uncovered = QRect();
    OnScroll(ops, code, 0);
    // What the step left to paint is painted now: the uncovered strip, nothing when the
    // position did not change. The rest of the window shows the shifted pixels already.
    if (!_fullRedraw && !_uncovered.isEmpty())
        viewport()->repaint(_uncovered);
    _uncovered = QRect();
}

void XCScroller::ScrollLeft() { ScrollOneLine(Horizontal, LineLeft); }

void XCScroller::ScrollRight() { ScrollOneLine(Horizontal, LineRight); }

void XCScroller::ScrollUp() { ScrollOneLine(Vertical, LineUp); }

void XCScroller::ScrollDown() { ScrollOneLine(Vertical, LineDown); }

void XCScroller::SetEdgeScroll(bool on)
{
    _edgeScroll = on;
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    if (on) {
        _timers->Set(EdgeScrollTimer, EdgeScrollMilliseconds);
    } else {
        _timers->Kill(EdgeScrollTimer);
        ShowAxis(Horizontal);
        ShowAxis(Vertical);
    }
    // Hiding or showing the bars can change the viewport's size, which then reaches resizeEvent.
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void XCScroller::SetCursorShape(int i, const QCursor& cursor)
{
    if (i < 0 || i >= CursorCount)
        return;
    _cursors[static_cast<std::size_t>(i)] = cursor;
    // Replacing the shape of the current cursor takes effect at once; other shapes wait for
    // SetCursorIndex.
    if (i == _cursorIndex)
        ShowCurrentCursor();
}

const QCursor* XCScroller::CursorShape(int i) const
{
    if (i < 0 || i >= CursorCount || !_cursors[static_cast<std::size_t>(i)])
        return nullptr;
    // The pointer leads into the scroller's own array and is not the caller's to delete.
    return &*_cursors[static_cast<std::size_t>(i)];
}

void XCScroller::SetCursorIndex(int i)
{
    if (i < 0 || i >= CursorCount || i == _cursorIndex)
        return;
    _cursorIndex = i;
    ShowCurrentCursor();
}

void XCScroller::ShowCurrentCursor()
{
    // A widget's cursor shows only while the mouse is over it, as the set-cursor handling asks.
    if (const QCursor* cursor = CursorShape(_cursorIndex))
        viewport()->setCursor(*cursor);
    else
        viewport()->unsetCursor();
}

bool XCScroller::SetScaleX(int pixelsPerUnit, int maximum)
{
    return SetScale(Horizontal, pixelsPerUnit, maximum, viewport()->width());
}

bool XCScroller::SetScaleY(int pixelsPerUnit, int maximum)
{
    return SetScale(Vertical, pixelsPerUnit, maximum, viewport()->height());
}

bool XCScroller::SetScale(const AxisOps& ops, int pixelsPerUnit, int maximum, int clientSize)
{
    // Also keeps the page division below from dividing by zero.
    if (pixelsPerUnit < 1)
        return false;
    Axis& axis = this->*ops.axis;
    axis.pixelsPerUnit = pixelsPerUnit;
    axis.maximum = std::max(0, maximum);
    axis.position = std::min(axis.position, axis.maximum);
    // Counts whole units only: 500 pixels at 16 per unit make a page of 31. The page is computed
    // nowhere else, so a new client size counts from the next SetScale call.
    axis.page = clientSize / pixelsPerUnit;
    ShowAxis(ops);
    return true;
}

void XCScroller::SetPosX(int position) { SetPos(Horizontal, position); }

void XCScroller::SetPosY(int position) { SetPos(Vertical, position); }

void XCScroller::SetPos(const AxisOps& ops, int position)
{
    Axis& axis = this->*ops.axis;
    axis.position = std::clamp(position, 0, std::max(0, axis.maximum));
    ShowAxis(ops);
}

// The callback held until now is deleted here.
void XCScroller::SetScrollCallback(Callbackk* callback) { _scrollCallback.reset(callback); }

void XCScroller::CallScrollCallback()
{
    if (_scrollCallback)
        _scrollCallback->Call();
}

void XCScroller::OnTimer(int id)
{
    if (id == EdgeScrollTimer)
        EdgeScrollTick();
}

void XCScroller::EdgeScrollTick()
{
    if (!_edgeScroll || _paused)
        return;
    const PointerOnScreen pointer = _pointer();
    const QPoint at = pointer.position;
    // The outermost pixel counts as the edge: 0 on the left, 1919 on the right of a screen 1920
    // wide. One direction is served per tick, so in the top left corner the view goes left only,
    // even once it can go no further.
    if (at.x() < 1)
        ScrollLeft();
    else if (at.y() < 1)
        ScrollUp();
    else if (at.x() >= pointer.screen.width() - 1)
        ScrollRight();
    else if (at.y() >= pointer.screen.height() - 1)
        ScrollDown();
}

void XCScroller::SetTimerTable(std::unique_ptr<TimerTable> timers)
{
    // Noted before the old table is dropped, so that running edge scrolling continues on the new
    // one. The new table must not be null.
    const bool running = _timers->IsRunning(EdgeScrollTimer);
    _timers->Kill(EdgeScrollTimer);
    _timers = std::move(timers);
    _timers->SetHandler([this](int id) { OnTimer(id); });
    if (running)
        _timers->Set(EdgeScrollTimer, EdgeScrollMilliseconds);
}

void XCScroller::SetPointerSource(PointerSource source)
{
    // An empty source brings back the system pointer.
    _pointer = source ? std::move(source) : PointerSource([this] { return SystemPointer(this); });
}

// The hooks do nothing by default, so a plain scroller only shifts its picture.
void XCScroller::MoveBufferX(int) {}
void XCScroller::MoveBufferY(int) {}
void XCScroller::DrawExposedX(int) {}
void XCScroller::DrawExposedY(int) {}
void XCScroller::RedrawAll() {}

void XCScroller::ShiftBackBuffer(int dx, int dy)
{
    const int width = _backBuffer.width();
    const int height = _backBuffer.height();
    // With such a shift no old pixel stays visible, and the copy lengths below would not be
    // positive. An empty image ends here too.
    if (std::abs(dx) >= width || std::abs(dy) >= height)
        return;
    const qsizetype line = _backBuffer.bytesPerLine();
    uchar* bits = _backBuffer.bits();
    if (dy > 0) {
        // Rows are copied from the bottom up so that each is read before it is overwritten. With
        // height 100 and dy = 10, row 99 takes row 89 and finally row 10 takes row 0.
        for (int y = height - 1; y >= dy; --y)
            std::memcpy(bits + y * line, bits + (y - dy) * line, static_cast<std::size_t>(line));
    } else if (dy < 0) {
        // Upwards the order is reversed: with dy = -10, row 0 takes row 10 and finally row 89
        // takes row 99.
        for (int y = 0; y < height + dy; ++y)
            std::memcpy(bits + y * line, bits + (y - dy) * line, static_cast<std::size_t>(line));
    }
    if (dx != 0) {
        // The bytes of a row that stay visible: width 800 and dx = -16 keep 784 * 4 = 3136. Source
        // and target overlap within the row, hence memmove.
        const std::size_t kept = static_cast<std::size_t>(width - std::abs(dx)) * 4;
        for (int y = 0; y < height; ++y) {
            uchar* row = bits + y * line;
            if (dx > 0)
                std::memmove(row + dx * 4, row, kept);
            else
                std::memmove(row, row - dx * 4, kept);
        }
    }
}

void XCScroller::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Buffer and viewport share coordinates, so one rectangle serves as both source and target.
    painter.drawImage(event->rect().topLeft(), _backBuffer, event->rect());
}

void XCScroller::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    // An empty size leaves the old picture in place for when the window has an area again.
    if (size == _backBuffer.size() || size.isEmpty())
        return;
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(Qt::black);
    QPainter painter(&resized);
    // The old picture stays at the top left; a larger window shows black beyond it until the
    // derived view draws there.
    painter.drawImage(0, 0, _backBuffer);
    // The painter must let go of the image before it is moved from.
    painter.end();
    _backBuffer = std::move(resized);
}

void XCScroller::scrollContentsBy(int, int)
{
    // Scrolling is the scroller's own business; the bars only report actions.
}
