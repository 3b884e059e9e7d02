// The hex information panel's window: layout of its boxes, the stack list with its scroll
// arrows, the selection and the mouse.
#include "HexInfo.h"

#include "Callbackk.h"
#include "Control.h"
#include "GdiFactories.h"
#include "HexInfoMapView.h"
#include "Item.h"
#include "TerrainBox.h"
#include "UnitDetails.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int PanelSelectionRoom = 256;
// Shown where a picture of "Info/" is missing.
const QColor PanelBackground{96, 96, 96};

// The caller owns the returned font; the constructor hands each one to a holder in _fonts at once.
QFont* PanelFontOf(const char* face, int height, int weight)
{
    return NewFont(face, height, 0, 0, 0, weight, 0, false, false, false, 0, 0, 0, 0);
}

} // namespace

HexInfo::HexInfo(Control& engine, const HexInfoMapView& view, QWidget* parent)
    : QFrame(parent), _engine(engine), _view(view)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    _fonts[static_cast<std::size_t>(PanelFont::Name)].reset(PanelFontOf("Arial", 12, 0));
    _fonts[static_cast<std::size_t>(PanelFont::Terrain)].reset(PanelFontOf("MS Sans Serif", 14, 700));
    _fonts[static_cast<std::size_t>(PanelFont::Status)].reset(PanelFontOf("MS Sans Serif", 14, 700));
    _fonts[static_cast<std::size_t>(PanelFont::Detail)].reset(PanelFontOf("Arial", 12, 0));
    // The pictures must be loaded before the box sizes are taken from them.
    _pictures.Load();
    // The sheet has two columns, normal and selected, and six rows, one for each nation code. A
    // sheet of 200 by 600 gives boxes of 100 by 100.
    _unitBox = {_pictures.Width(Unitbox) / 2, _pictures.Height(Unitbox) / 6};
    _leaderBox = {_pictures.Width(Leaderbox) / 2, _pictures.Height(Leaderbox) / 6};
    EnsureBackBuffer();
}

HexInfo::~HexInfo() = default;

// The panel takes ownership and drops the former callback. A null callback switches the notices
// off.
void HexInfo::SetSelectionCallback(std::unique_ptr<Callbackk> callback) { _callback = std::move(callback); }

// ---- Selection ----

void HexInfo::SetHex(int x, int y) { SetHexAndSelection(x, y, nullptr, 0); }

void HexInfo::SetHexAndSelection(int x, int y, const int indices[], int count)
{
    // The hex is stored first because UnitsShown and Stack both read it.
    _hex = {x, y};
    _firstShown = 0;
    // A stack the player may not see gives a selection of size 0, so its count does not leak. The
    // callback is not called here, unlike in the methods that change the selection afterwards.
    const auto* stack = UnitsShown() ? Stack() : nullptr;
    _selection.Reset(stack ? stack->Count() : 0);
    for (int i = 0; i < count; ++i)
        _selection.Select(indices[i]);
    Repaint();
}

void HexInfo::ToggleSelectAll()
{
    // A partial selection is completed before it can be cleared: 3 of 5 becomes 5, and 5 of 5
    // becomes 0.
    if (_selection.SelectedCount() != _selection.Count())
        _selection.SelectAll();
    else
        _selection.Clear();
    Repaint();
    SelectionChanged();
}

void HexInfo::ClearSelection()
{
    _selection.Clear();
    Repaint();
    SelectionChanged();
}

void HexInfo::SelectUnit(int index)
{
    _selection.Select(index);
    Repaint();
    SelectionChanged();
}

void HexInfo::SelectionChanged()
{
    if (_callback)
        _callback->Call();
}

// ---- The hex and its stack ----

const XCList<UnitState>* HexInfo::Stack() const
{
    // Guards the array access below; callers get null for a hex off the map.
    if (!_engine.IsOnMap(_hex.x, _hex.y))
        return nullptr;
    return &_engine._hexUnits[_hex.x][_hex.y];
}

bool HexInfo::UnitsShown() const { return _engine.IsOnMap(_hex.x, _hex.y) && _engine.UnitsShown(_hex.x, _hex.y); }

QSize HexInfo::BoxSizeOf(const UnitState& unit) const { return UnitBox::IsLeader(unit) ? _leaderBox : _unitBox; }

BoxFrame HexInfo::FrameAt(QPoint origin) const { return {origin, _unitBox, _leaderBox, _pictures.Size(Unitname)}; }

int HexInfo::Pic(InfoPicture picture, bool height) const
{
    return height ? _pictures.Height(picture) : _pictures.Width(picture);
}

// ---- Drawing ----

void HexInfo::EnsureBackBuffer()
{
    // The buffer is at least as large as the primary screen and only grows, so resizing rarely
    // allocates. A buffer of 1920 by 1080 that needs 2000 by 900 becomes 2000 by 1080. A new
    // buffer loses the old picture, so this must run before a painter is opened on it.
    QSize size = contentsRect().size();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.expandedTo(screen->size());
    if (_backBuffer.isNull() || _backBuffer.width() < size.width() || _backBuffer.height() < size.height())
        _backBuffer = QImage(size.expandedTo(_backBuffer.size()), QImage::Format_RGB32);
}

void HexInfo::HoldDrawing(bool held)
{
    // Requests made while drawing is held are dropped, and the release makes up for them with a
    // single repaint.
    const bool released = _drawingHeld && !held;
    _drawingHeld = held;
    if (released)
        Repaint();
}

// Draws the whole panel into the back buffer. The order counts: DrawBackground puts the cursor at
// the origin and each later step moves it on, so its final place tells the hit tests where the
// list and the arrows end.
void HexInfo::Repaint()
{
    if (_drawingHeld)
        return;
    EnsureBackBuffer();
    _drawnBoxes.clear();
    _arrowsShown = false;
    QPainter p(&_backBuffer);
    // The buffer is usually larger than the panel, so drawing is limited to the visible part.
    p.setClipRect(QRect(QPoint(0, 0), ClientSize()));
    DrawBackground(p);
    DrawTerrainBox(p);
    // Cleared before the list is drawn: a hex without a shown stack must not keep the forward
    // arrow of the last one active.
    _more = false;
    if (UnitsShown())
        DrawStackList(p);
    else if (_engine.IsOnMap(_hex.x, _hex.y) && _engine.IsFullySpotted(_hex.x, _hex.y))
        DrawUnknownBox(p);
    p.end();
    // Only schedules the paint event, which copies the finished buffer to the window.
    update();
}

void HexInfo::DrawBackground(QPainter& p)
{
    const QSize client = ClientSize();
    p.fillRect(QRect(QPoint(0, 0), client), PanelBackground);
    const InfoPicture tile = IsVertical() ? BlankboxV : BlankboxH;
    const QSize size = _pictures.Size(tile);
    // A size of zero would keep the loops below from ever ending. With a client height of 250 and
    // tiles of 100 the tiles start at 0, 100 and 200, and the clip cuts the last one.
    if (!_pictures.Image(tile).isNull() && size.width() > 0 && size.height() > 0) {
        if (IsVertical())
            for (int y = 0; y < client.height(); y += size.height())
                p.drawImage(0, y, _pictures.Image(tile));
        else
            for (int x = 0; x < client.width(); x += size.width())
                p.drawImage(x, 0, _pictures.Image(tile));
    }
    _cursor = {0, 0};
}

void HexInfo::DrawTerrainBox(QPainter& p)
{
    QRect area;
    if (IsVertical()) {
        Blit(p, TerrainV, _cursor, QRect(QPoint(0, 0), _pictures.Size(TerrainV)));
        // The contents are laid out for the width of the horizontal box and centred in the
        // vertical strip: a strip of 120 and a box of 100 give an offset of 10.
        area = QRect(_cursor.x() + (Pic(BlankboxV, false) - Pic(TerrainH, false)) / 2, _cursor.y(),
                     Pic(TerrainH, false), Pic(TerrainV, true));
        _cursor.ry() += Pic(TerrainV, true);
    } else {
        Blit(p, TerrainH, _cursor, QRect(QPoint(0, 0), _pictures.Size(TerrainH)));
        area = QRect(_cursor, _pictures.Size(TerrainH));
        _cursor.rx() += Pic(TerrainH, false);
    }
    // Off the map the empty box stays, and the cursor has already moved past it.
    if (!_engine.IsOnMap(_hex.x, _hex.y))
        return;
    DrawContents(p, _detailMode != 0 ? TerrainBox::Diagram(_engine, _hex, area, IsVertical())
                                     : TerrainBox::Lines(_engine, _hex, area, IsVertical()));
}

void HexInfo::DrawStackList(QPainter& p)
{
    const std::vector<int> selected = _selection.SelectedIndices(PanelSelectionRoom);
    const QSize client = ClientSize();
    // Stack cannot be null here, since Repaint calls this only when UnitsShown has found the hex
    // on the map.
    const auto& stack = *Stack();
    QSize sum(0, 0);
    for (const auto* node = stack.First(); node; node = node->_next)
        sum += BoxSizeOf(node->_item);
    // Room for the arrows is set aside in advance and given up again when the whole stack fits.
    int aw = Pic(ShiftLeftU, false);
    int ah = Pic(ShiftUpU, true);
    if (_cursor.x() + sum.width() <= client.width()) {
        aw = 0;
        _firstShown = 0;
    }
    if (_cursor.y() + sum.height() <= client.height()) {
        ah = 0;
        _firstShown = 0;
    }
    int drawn = 0;
    bool stopped = false;
    int i = 0;
    for (const auto* node = stack.First(); node; node = node->_next, ++i) {
        const QSize box = BoxSizeOf(node->_item);
        // In a horizontal panel 400 wide, with the cursor at 100, boxes of 100 and arrows of 20,
        // the boxes at 100 and 200 fit. The third would need 300 + 100 + 20 = 420, so the list
        // stops there and _more becomes true.
        if (IsVertical() ? _cursor.y() + box.height() + ah > client.height()
                         : _cursor.x() + box.width() + aw > client.width()) {
            stopped = true;
            break;
        }
        // Records scrolled past do not move the cursor, so the first shown one sits right beside
        // the terrain box.
        if (i >= _firstShown) {
            DrawRecordBox(p, i, node->_item, std::find(selected.begin(), selected.end(), i) != selected.end());
            ++drawn;
        }
    }
    _more = stopped;
    // Without a single drawn box there is nothing to scroll, so the list goes back to its start
    // and draws no arrows.
    if (drawn == 0) {
        _firstShown = 0;
        return;
    }
    if (_firstShown > 0 || _more)
        DrawArrows(p);
}

void HexInfo::DrawRecordBox(QPainter& p, int position, const UnitState& unit, bool selected)
{
    const bool leader = UnitBox::IsLeader(unit);
    const int column = selected ? 1 : 0;
    const int row = unit.item ? std::clamp(unit.item->NationCode(), 0, 5) : 0;
    // In the vertical layout a leader's box is laid over a unit box; in the horizontal one it
    // stands alone, as the cursor then moves on by the leader box's width.
    if (!leader || IsVertical())
        Blit(p, Unitbox, _cursor, QRect(QPoint(column * _unitBox.width(), row * _unitBox.height()), _unitBox));
    if (leader)
        Blit(p, Leaderbox, _cursor, QRect(QPoint(column * _leaderBox.width(), row * _leaderBox.height()), _leaderBox));
    // A unit under fog keeps its normal box even in detail mode, so the details stay hidden.
    const bool detail = _detailMode != 0 && !UnitBox::UnderFog(_engine, unit);
    const BoxFrame frame = FrameAt(_cursor);
    DrawContents(p, detail ? UnitDetails::Details(_engine, _hex, unit, frame)
                           : UnitBox::Normal(_engine, _view, _hex, unit, frame));
    const QSize size = BoxSizeOf(unit);
    // Stored before Advance, while the cursor still marks this box's corner.
    _drawnBoxes.push_back({position, QRect(_cursor, size), selected, detail});
    Advance(size);
}

void HexInfo::DrawUnknownBox(QPainter& p)
{
    DrawContents(p, UnitBox::Unknown(_engine, _hex, FrameAt(_cursor)));
    // Position -1 says that the box stands for no record of the stack.
    _drawnBoxes.push_back({-1, QRect(_cursor, _unitBox), false, false});
    Advance(_unitBox);
}

void HexInfo::Advance(QSize box)
{
    if (IsVertical())
        _cursor.ry() += box.height();
    else
        _cursor.rx() += box.width();
}

InfoPicture HexInfo::BackArrow() const
{
    const int base = IsVertical() ? ShiftUpU : ShiftLeftU;
    // Relies on the order of InfoPicture: the normal, pressed and disabled pictures of an arrow
    // follow each other. Disabled wins over pressed when nothing lies before the first shown
    // record.
    return static_cast<InfoPicture>(base + (_firstShown == 0 ? 2 : _backPressed ? 1 : 0));
}

InfoPicture HexInfo::ForwardArrow() const
{
    const int base = IsVertical() ? ShiftDownU : ShiftRightU;
    return static_cast<InfoPicture>(base + (!_more ? 2 : _forwardPressed ? 1 : 0));
}

// The two arrows share one strip at the end of the list, side by side when vertical and one above
// the other when horizontal. The cursor then moves past the strip, which is why the hit tests
// subtract its size again.
void HexInfo::DrawArrows(QPainter& p)
{
    _arrowsShown = true;
    const InfoPicture back = BackArrow();
    const InfoPicture forward = ForwardArrow();
    if (IsVertical()) {
        Blit(p, back, _cursor, QRect(QPoint(0, 0), _pictures.Size(back)));
        Blit(p, forward, _cursor + QPoint(Pic(ShiftUpU, false), 0), QRect(QPoint(0, 0), _pictures.Size(forward)));
        _cursor.ry() += Pic(ShiftDownU, true);
    } else {
        Blit(p, back, _cursor, QRect(QPoint(0, 0), _pictures.Size(back)));
        Blit(p, forward, _cursor + QPoint(0, Pic(ShiftLeftU, true)), QRect(QPoint(0, 0), _pictures.Size(forward)));
        _cursor.rx() += Pic(ShiftRightU, false);
    }
}

void HexInfo::Blit(QPainter& p, InfoPicture picture, QPoint at, const QRect& source)
{
    // A picture that could not be read leaves the background in its place.
    const QImage& image = _pictures.Image(picture);
    if (!image.isNull())
        p.drawImage(at, image, source);
}

void HexInfo::DrawContents(QPainter& p, const BoxContents& box)
{
    // Pictures come first and texts last, so that the symbol and the letters are not covered.
    for (const PanelBlit& blit : box.blits)
        Blit(p, blit.picture, blit.at, blit.source);
    if (box.symbol && !_view.SymbolAtlas2D().isNull())
        p.drawImage(box.symbol->at, _view.SymbolAtlas2D(), SymbolCells.Cell(box.symbol->cell));
    if (box.hexagon) {
        const QPoint c = *box.hexagon;
        const QPoint corners[] = {c + QPoint(-17, -30), c + QPoint(17, -30), c + QPoint(35, 0),
                                  c + QPoint(17, 30),   c + QPoint(-17, 30), c + QPoint(-35, 0)};
        p.setPen(QPen(panel::Shadow, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(corners, 6);
    }
    for (const PanelText& text : box.texts)
        DrawText(p, text);
}

void HexInfo::DrawText(QPainter& p, const PanelText& text)
{
    const QFont& font = *_fonts[static_cast<std::size_t>(text.font)];
    const QString whole = QString::fromStdString(text.text);
    // A name longer than its strip would lose both ends when centred; other texts keep every
    // letter in a smaller size.
    p.setFont(text.font == PanelFont::Name ? font : FontToFit(font, whole, text.rect.width()));
    // Uses the metrics of the font set just before, so the two steps cannot be swapped.
    const QString string = text.font == PanelFont::Name ? FittedText(p.fontMetrics(), whole, text.rect.width()) : whole;
    // Taken once before any letter is drawn. Each copy narrows the clip to its own rectangle
    // within this one, and the last line puts it back for the next text.
    const QRect clip = p.clipBoundingRect().toAlignedRect();
    const auto draw = [&](QPoint offset, const QColor& colour) {
        const QRect rect = text.rect.translated(offset);
        p.setClipRect(rect.intersected(clip));
        p.setPen(colour);
        p.drawText(rect, text.align, string);
    };
    // The white ground is one pixel larger than the letters on each side but never leaves the
    // text's rectangle.
    if (text.opaque)
        p.fillRect(p.boundingRect(text.rect, text.align, string).adjusted(-1, -1, 1, 1).intersected(text.rect),
                   Qt::white);
    // Shadow and outline copies go down first, so the text in its own colour ends up on top.
    switch (text.style) {
    case TextStyle::Plain: break;
    case TextStyle::Shadowed: draw({1, 1}, panel::Shadow); break;
    case TextStyle::Outlined:
        for (const QPoint offset : {QPoint(1, 1), QPoint(-1, 1), QPoint(1, -1), QPoint(-1, -1)})
            draw(offset, panel::White);
        break;
    }
    draw({0, 0}, text.colour);
    p.setClipRect(clip);
}

QImage HexInfo::ClientImage() const { return _backBuffer.copy(QRect(QPoint(0, 0), ClientSize())); }

void HexInfo::paintEvent(QPaintEvent* event)
{
    // The frame is drawn by the base class; the contents are only copied from the buffer, so an
    // exposed window needs no new look at the engine's state.
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect client = contentsRect();
    p.drawImage(client.topLeft(), _backBuffer, QRect(QPoint(0, 0), client.size()));
}

void HexInfo::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Repaint();
}

// ---- Hit tests, with the cursor the last repaint left ----

bool HexInfo::OnBackArrow(QPoint pt) const
{
    // Matches the disabled picture: with nothing to go back to, the arrow does not react.
    if (_firstShown <= 0)
        return false;
    const int X = _cursor.x();
    const int Y = _cursor.y();
    if (IsVertical()) {
        // The cursor stands below the arrows. With the cursor at 400 and arrows 20 high, the strip
        // covers 380 to 399.
        const int top = Y - Pic(ShiftDownU, true);
        return pt.x() >= 0 && pt.x() < Pic(ShiftUpU, false) && pt.y() >= top && pt.y() < top + Pic(ShiftUpU, true);
    }
    const int left = X - Pic(ShiftRightU, false);
    return pt.y() >= 0 && pt.y() < Pic(ShiftLeftU, true) && pt.x() >= left && pt.x() < left + Pic(ShiftLeftU, false);
}

bool HexInfo::OnForwardArrow(QPoint pt) const
{
    if (!_more)
        return false;
    const int X = _cursor.x();
    const int Y = _cursor.y();
    if (IsVertical()) {
        // The forward arrow fills the second arrow width, from w to 2w - 1. DrawArrows places it
        // by the width of the back arrow, so both pictures need the same size.
        const int w = Pic(ShiftDownU, false);
        return pt.x() >= w && pt.x() < 2 * w && pt.y() >= Y - Pic(ShiftDownU, true) && pt.y() < Y;
    }
    const int h = Pic(ShiftRightU, true);
    return pt.y() >= h && pt.y() < 2 * h && pt.x() >= X - Pic(ShiftRightU, false) && pt.x() < X;
}

bool HexInfo::InStackArea(QPoint pt) const
{
    // The same condition under which the list draws arrows, so their strip is left out exactly
    // when it is there. Only the direction of the list is tested.
    const bool arrows = _firstShown > 0 || _more;
    if (IsVertical())
        return pt.y() > Pic(TerrainV, true) && pt.y() <= _cursor.y() - (arrows ? Pic(ShiftDownU, true) : 0);
    return pt.x() > Pic(TerrainH, false) && pt.x() <= _cursor.x() - (arrows ? Pic(ShiftRightU, false) : 0);
}

int HexInfo::RecordAt(QPoint pt) const
{
    const auto* stack = Stack();
    if (!stack)
        return -1;
    // Holds the far edge of the boxes passed so far; scrolled records add nothing. With the
    // terrain box ending at 100, boxes of 100 and one record scrolled away, a point at 250 passes
    // the edge at 200 and hits record 2. The caller checks InStackArea first, as a point on the
    // terrain box would give record 0.
    int c = IsVertical() ? Pic(TerrainV, true) : Pic(TerrainH, false);
    const int along = IsVertical() ? pt.y() : pt.x();
    int i = 0;
    for (const auto* node = stack->First(); node; node = node->_next, ++i) {
        if (i >= _firstShown) {
            const QSize box = BoxSizeOf(node->_item);
            c += IsVertical() ? box.height() : box.width();
        }
        if (along < c)
            return i;
    }
    return -1;
}

// ---- Mouse ----

QPoint HexInfo::ClientPoint(const QPointF& widgetPoint) const
{
    // Takes off the frame, since boxes and hit tests count from the inner corner.
    return widgetPoint.toPoint() - contentsRect().topLeft();
}

void HexInfo::LeftDown(QPoint point)
{
    // Pressing an arrow only shows it pressed; the list scrolls on release. The arrows are tested
    // before the records, and a click on a record changes the selection before the callback hears
    // of it.
    if (OnBackArrow(point)) {
        _backPressed = true;
        Repaint();
    } else if (OnForwardArrow(point)) {
        _forwardPressed = true;
        Repaint();
    } else if (InStackArea(point) && UnitsShown()) {
        const int k = RecordAt(point);
        if (k >= 0) {
            _selection.Toggle(k);
            Repaint();
            SelectionChanged();
        }
    }
}

void HexInfo::LeftUp(QPoint point)
{
    if (_backPressed) {
        _backPressed = false;
        // Releasing outside the arrow cancels the scroll but still redraws it unpressed.
        // OnBackArrow is true only above 0, so the index cannot become negative.
        if (OnBackArrow(point))
            --_firstShown;
        Repaint();
    }
    if (_forwardPressed) {
        _forwardPressed = false;
        // OnForwardArrow needs _more, so the list moves on only while records are left beyond the
        // last box.
        if (OnForwardArrow(point))
            ++_firstShown;
        Repaint();
    }
}

void HexInfo::RightDown(bool shift)
{
    // Mode 1 lasts while the button is held; mode 2 stays until the next press with Shift. A plain
    // press during mode 2 switches to 1, so its release ends the details as well.
    if (shift)
        _detailMode = _detailMode == 2 ? 0 : 2;
    else
        _detailMode = 1;
    Repaint();
}

void HexInfo::RightUp()
{
    // Keeps the details chosen with Shift when the button comes up.
    if (_detailMode != 1)
        return;
    _detailMode = 0;
    Repaint();
}

void HexInfo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        LeftDown(ClientPoint(event->position()));
    else if (event->button() == Qt::RightButton)
        RightDown((event->modifiers() & Qt::ShiftModifier) != 0);
}

void HexInfo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        LeftUp(ClientPoint(event->position()));
    else if (event->button() == Qt::RightButton)
        RightUp();
}

void HexInfo::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second left click toggles the record again; a second right click changes nothing.
    if (event->button() == Qt::LeftButton)
        LeftDown(ClientPoint(event->position()));
}
