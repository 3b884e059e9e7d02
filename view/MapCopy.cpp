// Mouse handling, the unit-layer pictures and their cells, scrolling to a hex, zooming and
// the animations' wait.
#include "MapCopy.h"

#include "Callbackk.h"
#include "HexGeometry.h"
#include "Item.h"
#include "Map.h"
#include "Undo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <string>

// Turns mouse events into hex selection, range display, drags and callbacks, and supplies the
// sheets and cells from which units, bases and bridges are drawn. The constructor loads the sheets
// once; the atlas getters then choose among them by zoom level, where 0 to 2 are flat and 3 and 4
// are 3D, and by this style number for the flat symbols. The mouse handlers share the current hex,
// the clicked hex, the range hex and the pressed flag, and they set these before a callback runs
// so that it can read them. Scrolling and zooming work in hex positions and leave the drawing to
// the base layers.
int _units2D = 0;

namespace {

// A counter and not a flag, because events handled during a wait can start another wait inside it.
int _waitDepth = 0;

// Cut to 32 bits, so the value wraps to 0 about every 49.7 days.
std::uint32_t MillisecondClock()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The static image gives callers a reference that stays valid, and they can test it with isNull.
const QImage& NoPicture()
{
    static const QImage none;
    return none;
}

// Letter 0 is 'a': "2DSymbols50" with 1 gives "2DSymbols50b.bmp".
std::string Lettered(const char* stem, int letter)
{
    return std::string(stem) + static_cast<char>('a' + letter) + ".bmp";
}

} // namespace

// Keeps the window painting while it waits, but holds back mouse and key input so that the player
// cannot act in the middle of an animation. A negative time counts as 0. Returns the clock at the
// end of the wait.
std::uint32_t WaitMilliseconds(int ms)
{
    ++_waitDepth;
    const std::uint32_t start = MillisecondClock();
    std::uint32_t now = start;
    // The first test ends the wait early if the clock wraps; without it the loop would rely on the
    // unsigned difference alone.
    while (now >= start && now - start < static_cast<std::uint32_t>(std::max(ms, 0))) {
        if (QCoreApplication::instance()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        }
        now = MillisecondClock();
    }
    --_waitDepth;
    return now;
}

bool WaitingInAnimation() { return _waitDepth > 0; }

MapCopy::MapCopy(Map& map, QWidget* parent) : JumpMap(map, parent), _map(map)
{
    // StripAtlas computes its index from this order: explosions before firing, and the large strip
    // before the small one.
    static const char* strips[4] = {"3DExplosion100.bmp", "3DExplosion50.bmp", "3DFiring100.bmp", "3DFiring50.bmp"};
    for (std::size_t i = 0; i < _strips.size(); ++i) {
        _strips[i] = LoadAtlas(strips[i]);
    }
    LoadBitmapSets();
    // Without tracking, Qt reports moves only while a button is down, and roaming needs them with
    // no button held.
    viewport()->setMouseTracking(true);
}

MapCopy::~MapCopy() = default;

void MapCopy::LoadBitmapSets()
{
    for (int style = 0; style < 3; ++style) {
        const auto s = static_cast<std::size_t>(style);
        _symbols25[s] = LoadAtlas(Lettered("2DSymbols25", style));
        _symbols50[s] = LoadAtlas(Lettered("2DSymbols50", style));
        _symbols100[s] = LoadAtlas(Lettered("2DSymbols100", style));
    }
    _symbols3D100 = LoadAtlas("3DSymbols100.bmp");
    _symbols3D50 = LoadAtlas("3DSymbols50.bmp");
    // The order is fixed by the indices in BridgeAtlas; the last sheet may be absent, and the
    // bridge getters then fall back.
    static const char* bridges[5] = {"2DBridge50.bmp", "2DBridge100.bmp", "3DBridge100.bmp", "3DBridge50.bmp",
                                     "2DBridge200.bmp"};
    for (std::size_t i = 0; i < _bridges.size(); ++i) {
        _bridges[i] = LoadAtlas(bridges[i]);
    }
    for (int i = 0; i < 7; ++i) {
        _units100[static_cast<std::size_t>(i)] = LoadAtlas(Lettered("3DUnits100", i));
        _units50[static_cast<std::size_t>(i)] = LoadAtlas(Lettered("3DUnits50", i));
    }
    for (int i = 0; i < 6; ++i) {
        _bases100[static_cast<std::size_t>(i)] = LoadAtlas(Lettered("3DBases100", i));
        _bases50[static_cast<std::size_t>(i)] = LoadAtlas(Lettered("3DBases50", i));
    }
}

// Takes ownership and deletes the callbacks set before. Each argument needs an object of its own,
// since one pointer in two slots would be deleted twice; null leaves a slot empty.
void MapCopy::SetCallbacks(Callbackk* select, Callbackk* doubleClick, Callbackk* rightClick, Callbackk* altRightClick,
                           Callbackk* drag)
{
    _selectCallback.reset(select);
    _doubleClickCallback.reset(doubleClick);
    _rightClickCallback.reset(rightClick);
    _altRightClickCallback.reset(altRightClick);
    _dragCallback.reset(drag);
}

// A negative index asks for the symbol sheet of the current zoom level, 0 to 6 for a 3D figure
// sheet. Figure sheets exist only for the 3D levels, so elsewhere the result is the empty picture.
const QImage& MapCopy::SymbolAtlas(int index) const
{
    // Clamped because the style is a global that other code can set, and it indexes arrays of
    // three.
    const auto style = static_cast<std::size_t>(std::clamp(_units2D, 0, 2));
    if (index >= 0) {
        if (index >= 7 || !Is3D()) {
            return NoPicture();
        }
        return (ZoomLevel() == 3 ? _units50 : _units100)[static_cast<std::size_t>(index)];
    }
    switch (ZoomLevel()) {
    case 0: return _symbols25[style];
    case 1: return _symbols50[style];
    case 2: return _symbols100[style];
    case 3: return _symbols3D50;
    default: return _symbols3D100;
    }
}

const QImage& MapCopy::BasesAtlas(int index) const
{
    if (!Is3D() || index < 0 || index >= 6) {
        return NoPicture();
    }
    return (ZoomLevel() == 3 ? _bases50 : _bases100)[static_cast<std::size_t>(index)];
}

// Ignores the zoom level, unlike SymbolAtlas, so the large figures are available in the flat views
// too.
const QImage& MapCopy::LargeFigureSheet(int index) const
{
    return index >= 0 && index < 7 ? _units100[static_cast<std::size_t>(index)] : NoPicture();
}

const QImage& MapCopy::BridgeAtlas() const
{
    switch (ZoomLevel()) {
    case 0: return _bridges[0];
    case 1: return _bridges[1];
    // When the largest flat sheet is missing, the one of level 1 stands in. BridgeCellWidth and
    // BridgeCellHeight make the same test and return 32, and the three must stay in step or the
    // wrong part of the sheet is cut out.
    case 2: return _bridges[4].isNull() ? _bridges[1] : _bridges[4];
    case 3: return _bridges[3];
    default: return _bridges[2];
    }
}

const QImage& MapCopy::StripAtlas(bool firing) const
{
    const bool small = ZoomLevel() == 3;
    // Firing at level 3 gives 2 + 1 = 3, the small firing strip.
    return _strips[(firing ? 2 : 0) + (small ? 1 : 0)];
}

int MapCopy::CellWidth() const { return ZoomLevel() == 2 || ZoomLevel() == 4 ? 64 : 32; }

int MapCopy::CellHeight() const { return CellWidth(); }

// Cells are numbered along the rows from 0. With 12 cells a row and 32-pixel cells, cell 50 is
// column 2 of row 4, at (64, 128).
QPoint MapCopy::CellOrigin(int cell) const
{
    return {CellWidth() * (cell % CellsPerRow), CellHeight() * (cell / CellsPerRow)};
}

int MapCopy::BridgeCellWidth() const
{
    static constexpr int widths[5] = {16, 32, 64, 68, 136};
    if (ZoomLevel() == 2 && _bridges[4].isNull()) {
        return 32;
    }
    return widths[std::clamp(ZoomLevel(), 0, 4)];
}

int MapCopy::BridgeCellHeight() const
{
    static constexpr int heights[5] = {16, 32, 64, 39, 78};
    if (ZoomLevel() == 2 && _bridges[4].isNull()) {
        return 32;
    }
    return heights[std::clamp(ZoomLevel(), 0, 4)];
}

void MapCopy::DrawCell(QPainter& p, const QImage& atlas, int cell, int cx, int cy) const
{
    if (atlas.isNull() || cell < 0) {
        return;
    }
    DrawCellIn(p, atlas, cell, QRect(cx - CellWidth() / 2, cy - CellHeight() / 2, CellWidth(), CellHeight()));
}

// The rectangle's size also serves as the cell size in the sheet, and nothing is scaled. It must
// therefore match the sheet's own cells, whatever the current zoom level.
void MapCopy::DrawCellIn(QPainter& p, const QImage& atlas, int cell, const QRect& rect) const
{
    if (atlas.isNull() || cell < 0) {
        return;
    }
    const QPoint source(rect.width() * (cell % CellsPerRow), rect.height() * (cell / CellsPerRow));
    p.drawImage(rect.topLeft(), atlas, QRect(source, rect.size()));
}

namespace {

// The first matching quality wins, so a light guard unit gets the guard cells. The bases are 12
// apart: six facings, then the same six for units with the Travel flag.
int InfantryBase(const Item& item)
{
    return item.IsGuard()        ? 144
           : item.IsLight()      ? 156
           : item.IsRestricted() ? 168
           : item.IsMilitia()    ? 180
           : item.IsPioneer()    ? 192
                                 : 48;
}

// Without details, each arm has one base and horse artillery shares that of the foot artillery.
// With details, the tests run in order, so emplaced guns come before light ones.
int BaseCell(const Item& item, bool details)
{
    switch (item.Arm()) {
    case ArmInfantry: return details ? InfantryBase(item) : 48;
    case ArmArtillery: return !details ? 72 : item.IsEmplaced() ? 264 : item.IsLight() ? 72 : 240;
    case ArmCavalry:
        return !details ? 60 : item.IsMilitia() ? 216 : item.IsDragoon() ? 228 : item.IsLightCavalry() ? 60 : 204;
    case ArmHorseArtillery: return details ? 252 : 72;
    default: return 48;
    }
}

} // namespace

// Special states are tested before the arm, and their order is the priority: a routed leader shows
// the routed cell, while ships and supplies never do. Otherwise the cell is base + facing + 6 for
// Travel: detailed light infantry with facing index 2 and Travel gives 156 + 2 + 6 = 164.
int MapCopy::SymbolCell(const UnitState& unit, bool details)
{
    if (!unit.item) {
        return 48;
    }
    const Item& item = *unit.item;
    if (item.Kind() == KindShip) {
        return 47;
    }
    if (item.Kind() == KindSupply) {
        return 85;
    }
    if (unit.flags & UnitFlag::Routed) {
        return 44;
    }
    if (item.Kind() == KindLeader) {
        const Item* formation = unit.Formation();
        const int level = formation ? static_cast<int>(formation->Kind()) : -1;
        // Formation kinds 0 to 4 map to cells 276 to 280. A leader who is not in command, has no
        // formation or is drawn without details gets 281.
        return details && unit.IsCommandingLeader() && level >= 0 && level <= 4 ? 276 + level : 281;
    }
    int cell = BaseCell(item, details);
    if (unit.facing.IsValid()) {
        cell += unit.facing.Index();
    }
    const bool second = unit.flags & UnitFlag::Travel;
    switch (item.Arm()) {
    case ArmInfantry:
        // Skirmishers outrank Travel, and Travel outranks Square; the skirmisher and square cells
        // have no facing.
        if (unit.flags & UnitFlag::Skirmishers)
            return 43;
        if (second)
            return cell + 6;
        if (unit.flags & UnitFlag::Square)
            return 42;
        return cell;
    case ArmArtillery:
    case ArmHorseArtillery:
        if (unit.flags & UnitFlag::Uncrewed)
            return 45;
        return second ? cell + 6 : cell;
    case ArmCavalry: return second ? cell + 6 : cell;
    default: return cell;
    }
}

// The position is relative to the view, so the scroll origin is added to reach map pixels.
HexPos MapCopy::HexAt(const QPoint& pos) const
{
    return PixelToHex(pos.x() + ScrollOriginX(), pos.y() + ScrollOriginY());
}

void MapCopy::Call(const std::unique_ptr<Callbackk>& callback)
{
    if (callback) {
        callback->Call();
    }
}

void MapCopy::mousePressEvent(QMouseEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier, alt = event->modifiers() & Qt::AltModifier;
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(event->position().toPoint(), shift);
    } else if (event->button() == Qt::RightButton) {
        OnRButtonDown(event->position().toPoint(), shift, alt);
    }
}

void MapCopy::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp(event->position().toPoint());
    }
}

void MapCopy::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonDblClk();
    } else {
        // Qt sends a double click in place of the second press, so two fast right clicks would
        // otherwise lose one.
        mousePressEvent(event);
    }
}

void MapCopy::mouseMoveEvent(QMouseEvent* event) { OnMouseMove(event->position().toPoint()); }

// A plain press selects the hex and arms a drag. With Shift it shows the range from the current
// hex and leaves the selection alone, except while roaming, when either kind of press ends the
// roaming and selects.
void MapCopy::OnLButtonDown(const QPoint& pos, bool shift)
{
    const HexPos hex = HexAt(pos);
    if (_roaming || !shift) {
        _roaming = false;
        _buttonPressed = true;
        if (hex != _currentHex) {
            SetCurrentHex(hex.x, hex.y);
            Call(_selectCallback);
        }
        return;
    }
    ShowRange(hex);
}

void MapCopy::ShowRange(const HexPos& hex)
{
    const int range = HexDistance(_currentHex.x, _currentHex.y, hex.x, hex.y);
    // A range hex other than (-1, -1) marks the range display as active; moves then update it and
    // the next left release ends it.
    _rangeHex = hex;
    SetOnMapText(XCString(("Range: " + std::to_string(range)).c_str()), hex.x, hex.y, false);
}

void MapCopy::OnMouseMove(const QPoint& pos)
{
    const HexPos hex = HexAt(pos);
    if (_roaming) {
        if (hex != _currentHex) {
            SetCurrentHex(hex.x, hex.y);
            Call(_selectCallback);
        }
    } else if (_rangeHex != HexPos{-1, -1} && hex != _rangeHex) {
        ShowRange(hex);
    }
}

// Ending a range display uses up the release, so no drag can follow from it.
void MapCopy::OnLButtonUp(const QPoint& pos)
{
    if (_rangeHex != HexPos{-1, -1}) {
        if (auto* undo = dynamic_cast<Undo*>(&_map)) {
            undo->Commit();
        }
        SetOnMapText(XCString(""), _rangeHex.x, _rangeHex.y, false);
        _rangeHex = {-1, -1};
        return;
    }
    _clickHex = HexAt(pos);
    // The flag is cleared before the callback runs, so that a callback which handles events does
    // not find the drag still armed.
    const bool pressed = _buttonPressed;
    _buttonPressed = false;
    // The press made its hex the current one, so a different hex here means a drag from the
    // current hex to the clicked one.
    if (pressed && _clickHex != _currentHex) {
        Call(_dragCallback);
    }
}

void MapCopy::OnLButtonDblClk()
{
    // No ordinary press comes with the second click, so the flag is set here to let a drag start
    // from it.
    _buttonPressed = true;
    Call(_doubleClickCallback);
}

void MapCopy::OnRButtonDown(const QPoint& pos, bool shift, bool alt)
{
    // Stored for the callback; the current hex does not change on a right click.
    _clickHex = HexAt(pos);
    // Alt+right is often taken by the window manager: Shift+right reaches the same callback.
    Call(alt || shift ? _altRightClickCallback : _rightClickCallback);
}

void MapCopy::RedrawHexAndNeighbours(int x, int y)
{
    RedrawHex(x, y);
    for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
        HexPos n;
        // False at the map's edge, where there is no neighbour to redraw.
        if (_map.Neighbour(d, x, y, n)) {
            RedrawHex(n.x, n.y);
        }
    }
}

void MapCopy::RedrawHexes(const XCList<HexPos>& hexes)
{
    for (const auto* node = hexes.First(); node; node = node->_next) {
        RedrawHex(node->_item.x, node->_item.y);
    }
}

namespace {

// The position that keeps the hex inside the middle half of a view of w hexes.
int KeepInMiddle(int position, int hex, int w, int maximum)
{
    // With 20 hexes in view from position 10, hexes 15 to 25 leave it unchanged; hex 12 moves it
    // to 7 and hex 28 to 13.
    if (hex < position + w / 4) {
        position = hex - w / 4;
    } else if (hex > position + 3 * w / 4) {
        position = hex - 3 * w / 4;
    }
    // A map smaller than the view can give a negative maximum, and std::clamp needs its upper
    // bound not to be below the lower.
    return std::clamp(position, 0, std::max(0, maximum));
}

} // namespace

void MapCopy::ScrollToHex(int x, int y, bool centre)
{
    // Remembered so that the setting is put back after a smooth walk, which runs with full redraw
    // off.
    const bool fullRedraw = IsFullRedraw();
    if (_smoothScroll && fullRedraw) {
        SetFullRedraw(false);
    }
    QPoint target;
    if (centre) {
        target = CentreOrigin(x, y);
    } else {
        const QSize size = ViewSizeInHexes();
        target = {KeepInMiddle(PosX(), x, size.width(), MaxX()), KeepInMiddle(PosY(), y, size.height(), MaxY())};
    }
    if (_smoothScroll) {
        // One column, then one row at a time; a step the scroller refuses ends the walk.
        for (int before = -1; PosX() != target.x() && PosX() != before;) {
            before = PosX();
            ScrollTo(PosX() + (target.x() > PosX() ? 1 : -1), PosY());
        }
        for (int before = -1; PosY() != target.y() && PosY() != before;) {
            before = PosY();
            ScrollTo(PosX(), PosY() + (target.y() > PosY() ? 1 : -1));
        }
    } else {
        ScrollTo(target.x(), target.y());
    }
    SetFullRedraw(fullRedraw);
}

void MapCopy::SetZoom(int level, bool keepCentre)
{
    HexPos hex = _currentHex;
    if (keepCentre) {
        // Read before the zoom changes, because the number of hexes in view depends on the level.
        const QSize size = ViewSizeInHexes();
        hex = {PosX() + size.width() / 2, PosY() + size.height() / 2};
    }
    SetZoomLevel(level, hex.x, hex.y);
}

// The point is in map pixels, so no scroll origin is added as in HexAt. The select callback is not
// called; a caller that needs it must do so itself.
void MapCopy::JumpTo(const QPoint& point)
{
    const HexPos hex = PixelToHex(point.x(), point.y());
    const QPoint origin = CentreOrigin(hex.x, hex.y);
    ScrollTo(origin.x(), origin.y());
    SetCurrentHex(hex.x, hex.y);
}
