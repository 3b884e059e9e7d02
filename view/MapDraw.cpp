// The map window: the redraw pipeline, the current hex and its blink, zoom and scroll
// ranges, the display settings and the terrain pictures.
#include "MapDraw.h"

#include "Auxiliary.h"
#include "DibImage.h"
#include "Logging.h"
#include "Map.h"
#include "PanelText.h"
#include "XCDib.h"

#include <QResizeEvent>

#include <algorithm>
#include <filesystem>
#include <map>

unsigned char _altOutline = 0;
unsigned char _altHighlight = 0;

namespace {

// A sheet as the view draws it: key-coloured pixels (the colour of the top-left pixel) clear.
QImage KeyedPicture(const QImage& opaque)
{
    // A 32-bit copy lets the loop compare whole pixels. The image must not be empty, since pixel
    // (0, 0) is read next and names the clear colour.
    QImage picture = opaque.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::replace(line, line + picture.width(), key, QRgb{0});
    }
    // QPainter blends premultiplied pixels fastest. The cleared pixels are 0 in both formats, so
    // they stay clear.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

MapDraw::MapDraw(const Map& map, QWidget* parent) : Geometry(map, parent), _mapRef(map)
{
    static const int heights[6] = {10, 12, 14, 18, 24, 30};
    for (std::size_t i = 0; i < _fonts.size(); ++i) {
        QFont font("Times New Roman");
        font.setPixelSize(heights[i]);
        font.setWeight(i < 2 ? QFont::Normal : QFont::Bold);
        // Crisp letters, as printed on the map, in exactly the colours chosen.
        font.setStyleStrategy(QFont::NoAntialias);
        _fonts[i] = font;
    }
    // The season folder is still empty here, so these loads take the plain pictures, in step with
    // _loadedSeason being 0. Reset() brings in the sheets of another season.
    _symbolAtlas = LoadAtlas(SymbolSheetFile);
    LoadAllAtlases();
    Timers().Set(BlinkTimer, BlinkMilliseconds);
}

MapDraw::~MapDraw() = default;

// Tries the season's folder first and falls back to the plain "Map/" file, so a season needs to
// supply only the sheets that differ. The season folder must therefore be set before the call.
QImage MapDraw::LoadAtlas(const std::string& fileName) const
{
    std::string relative = "Map/" + fileName;
    if (!_seasonFolder.empty()) {
        const std::string seasonal = "Map/" + _seasonFolder + fileName;
        if (FileExists(FindGameFile(_GameHomeDirectory, seasonal))) {
            relative = seasonal;
        }
    }
    const std::string path = FindGameFile(_GameHomeDirectory, relative);
    if (!FileExists(path)) {
        logit(LogEngine, false, SeverityNotice, 1, __FILE__, __LINE__, __func__, "No picture %s", relative.c_str());
        return {};
    }
    // Every view of the run shares the pictures read from one file.
    static std::map<std::pair<std::string, std::filesystem::file_time_type>, QImage> loaded;
    std::error_code error;
    // The file's time is part of the key, so a picture changed on disk is read afresh. The
    // error_code form reports a failed time query without throwing.
    const auto key = std::make_pair(path, std::filesystem::last_write_time(path, error));
    if (const auto it = loaded.find(key); it != loaded.end()) {
        return it->second;
    }
    const XCDib dib(path.c_str());
    const QImage picture = dib.HasImage() ? KeyedPicture(DibToImage(dib)) : QImage();
    // An empty result is kept too, so a file that gives no picture is not decoded again for each
    // view.
    loaded.emplace(key, picture);
    return picture;
}

void MapDraw::LoadAllAtlases()
{
    for (int k = 0; k < AtlasKindCount; ++k) {
        // Sheets of the tilted views have two scales and the flat ones three; the unused third
        // slot keeps its null picture.
        const int scales = SheetOf(KindOf(k)).is3D ? 2 : 3;
        for (int s = 0; s < scales; ++s) {
            LoadAtlasInto(k, s);
        }
    }
}

void MapDraw::LoadAtlasInto(int kind, int scale)
{
    const auto k = static_cast<std::size_t>(kind), s = static_cast<std::size_t>(scale);
    _atlases[k][s] = LoadAtlas(AtlasFileName(KindOf(kind), static_cast<AtlasScale>(scale)));
    // The runs describe exactly the picture in the same slot, so the two must be replaced
    // together.
    _atlasRuns[k][s] = OpaqueRuns::Of(_atlases[k][s]);
}

void MapDraw::ReloadSeasonAtlases()
{
    const int season = GetSeason();
    if (season == _loadedSeason) {
        return;
    }
    // LoadAtlas() reads this folder, so it has to change before the loop. Sheets that are not
    // seasonal keep their pictures.
    _seasonFolder = SeasonFolder(season);
    for (int k = 0; k < AtlasKindCount; ++k) {
        const AtlasSheet& sheet = SheetOf(KindOf(k));
        if (!sheet.seasonal) {
            continue;
        }
        for (int s = 0; s < (sheet.is3D ? 2 : 3); ++s) {
            LoadAtlasInto(k, s);
        }
    }
    _loadedSeason = season;
}

const QImage& MapDraw::Atlas(AtlasKind kind, AtlasScale scale) const
{
    return _atlases[static_cast<std::size_t>(KindIndex(kind))][static_cast<std::size_t>(scale)];
}

// Every redraw ends here. The rectangle is in map pixels, and taking off the scroll origin gives
// window pixels. With the origin at (300, 200), a 50 by 40 rectangle at (310, 190) lands at (10,
// -10), is cut to 50 by 30 at (10, 0), and the answer is 1500.
int MapDraw::RedrawRect(const QRect& mapRect)
{
    if (_drawingHeld) {
        return 0;
    }
    QImage& buffer = BackBuffer();
    const QPoint origin(ScrollOriginX(), ScrollOriginY());
    const QRect window = mapRect.translated(-origin) & buffer.rect();
    if (buffer.isNull() || window.isEmpty()) {
        return 0;
    }
    QPainter p(&buffer);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    p.setPen(Qt::black);
    p.translate(-origin);
    PushClip(p, QRegion(window.translated(origin)));
    DrawArea(p, mapRect);
    // In the flat views the outline goes over all that DrawArea() painted, overrides included. In
    // the tilted views MapDraw::DrawArea() draws it itself, so that an override can still paint
    // over it.
    if (!Is3D() && _highlightVisible) {
        DrawHighlight(p);
    }
    // The overlays, labels and text that follow are drawn without this clip, on top of the terrain
    // and the outline.
    PopClip(p);
    DrawValueOverlay(p, mapRect);
    if (_showLabels) {
        DrawLabels(p);
    }
    DrawOnMapTextNow(p);
    p.end();
    viewport()->update(window);
    return window.width() * window.height();
}

void MapDraw::RedrawAll()
{
    // This flag holds back only full redraws, while a setting changes several things at once;
    // _drawingHeld also stops the partial ones in RedrawRect().
    if (_drawingEnabled) {
        RedrawRect(MapViewRect());
    }
}

void MapDraw::HoldDrawing(bool held)
{
    // Holds are not counted: the first release draws the view, however often it was held, and a
    // release without a hold draws nothing.
    const bool released = _drawingHeld && !held;
    _drawingHeld = held;
    if (released) {
        RedrawAll();
    }
}

void MapDraw::RedrawHex(int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    RedrawRect(Edges(c.x - ColumnPitch(), c.y - 2 * RowPitch(), c.x + ColumnPitch(), c.y + RowPitch()));
}

void MapDraw::RedrawHexBlock(int x, int y, int columns, int rows)
{
    const ViewPoint c = HexCentre(x, y);
    RedrawRect(Edges(c.x - columns * ColumnPitch(), c.y - rows * RowPitch(), c.x + columns * ColumnPitch(),
                     c.y + rows * RowPitch()));
}

QRect MapDraw::MapViewRect() const
{
    return QRect(ScrollOriginX(), ScrollOriginY(), viewport()->width(), viewport()->height());
}

// Redraws the strip uncovered by a scroll, measured from the current origin, so the origin must
// already have moved. In a view 800 wide at x = 100, dx = 30 redraws 100 to 130 and dx = -30
// redraws 870 to 900.
void MapDraw::DrawExposedX(int dx)
{
    const QRect view = MapViewRect();
    const int ox = view.x(), oy = view.y(), w = view.width(), h = view.height();
    RedrawRect(dx >= 1 ? Edges(ox, oy, ox + dx, oy + h) : Edges(ox + w + dx, oy, ox + w, oy + h));
}

void MapDraw::DrawExposedY(int dy)
{
    const QRect view = MapViewRect();
    const int ox = view.x(), oy = view.y(), w = view.width(), h = view.height();
    RedrawRect(dy >= 1 ? Edges(ox, oy, ox + w, oy + dy) : Edges(ox, oy + h + dy, ox + w, oy + h));
}

void MapDraw::resizeEvent(QResizeEvent* event)
{
    XCScroller::resizeEvent(event);
    // This also centres the view on the current hex again, so a resize can scroll the map.
    UpdateScrollRanges();
    RedrawAll();
}

void MapDraw::OnTimer(int id)
{
    XCScroller::OnTimer(id);
    if (id != BlinkTimer) {
        return;
    }
    // Nothing erases the outline as such: in the hidden phase the hex is simply repainted without
    // it.
    _highlightVisible = !_highlightVisible;
    if (_mapRef.IsOnMap(_currentHex.x, _currentHex.y)) {
        RedrawHex(_currentHex.x, _currentHex.y);
    }
}

void MapDraw::SetCurrentHex(int x, int y)
{
    if (HexPos{x, y} != _currentHex) {
        const HexPos old = _currentHex;
        // The new hex is stored before the old one is redrawn, so that redraw no longer finds an
        // outline to draw there. A position off the map is accepted and leaves no hex outlined.
        _currentHex = {x, y};
        _highlightVisible = true;
        if (_mapRef.IsOnMap(old.x, old.y)) {
            RedrawHex(old.x, old.y);
        }
    }
    if (_mapRef.IsOnMap(x, y)) {
        RedrawHex(x, y);
    }
}

// Draws nothing: the outline on screen stays at the old hex until something repaints it.
void MapDraw::SetCurrentHexQuietly(int x, int y)
{
    _currentHex = {x, y};
    _highlightVisible = true;
}

void MapDraw::DrawHighlight(QPainter& p)
{
    if (!_mapRef.IsOnMap(_currentHex.x, _currentHex.y)) {
        return;
    }
    if (Is3D()) {
        PushHighlightClip(p, _currentHex.x, _currentHex.y);
    }
    QPolygon outline;
    for (const ViewPoint& point : HexOutline(_currentHex.x, _currentHex.y)) {
        outline << QPoint(point.x, point.y);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(_altHighlight ? QColor(255, 215, 0) : QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(outline);
    _highlightVisible = true;
    if (Is3D()) {
        PopClip(p);
    }
}

void MapDraw::PushHighlightClip(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    // The same rectangle as RedrawHex() uses, so the redraw that hides the outline covers
    // everything it painted.
    QRegion region(Edges(c.x - ColumnPitch(), c.y - 2 * RowPitch(), c.x + ColumnPitch(), c.y + RowPitch()));
    for (Direction d : {Direction::DownLeft, Direction::Down, Direction::DownRight}) {
        HexPos n;
        // Only a higher hex in front can hide part of this one. At elevation 2 with lower
        // neighbours at 3, 2 and 1, just the block of the first is cut out of the clip.
        if (_mapRef.Neighbour(d, x, y, n) && _mapRef.Elevation(n.x, n.y) > _mapRef.Elevation(x, y)) {
            QPolygon block;
            for (const ViewPoint& point : BlockOutline(n.x, n.y)) {
                block << QPoint(point.x, point.y);
            }
            region -= QRegion(block, Qt::OddEvenFill);
        }
    }
    PushClip(p, region);
}

// Each entry is already cut by those below it, so PopClip() need only restore the new top. Every
// push needs its pop, or later drawing stays clipped.
void MapDraw::PushClip(QPainter& p, const QRegion& region)
{
    _clipStack.push_back(_clipStack.empty() ? region : region & _clipStack.back());
    p.setClipRegion(_clipStack.back());
}

void MapDraw::PopClip(QPainter& p)
{
    if (!_clipStack.empty()) {
        _clipStack.pop_back();
    }
    if (_clipStack.empty()) {
        p.setClipping(false);
    } else {
        p.setClipRegion(_clipStack.back());
    }
}

// Blackens what lies outside the drawn map area, one strip per side. QRect::right() and bottom()
// name the last pixel inside, hence the + 1. With 40 columns at a pitch of 30, the area runs from
// x = 30 to 1200.
void MapDraw::FillOffMap(QPainter& p, const QRect& r)
{
    const int top = RowPitch() + TopOffset();
    const int bottom = (_mapRef.Height() - 3) * RowPitch() + HalfRow() + TopOffset();
    const int left = ColumnPitch(), right = _mapRef.Width() * ColumnPitch();
    const QColor black(0, 0, 0);
    if (r.top() < top) {
        p.fillRect(Edges(r.left(), r.top(), r.right() + 1, top), black);
    }
    if (r.bottom() + 1 > bottom) {
        p.fillRect(Edges(r.left(), bottom, r.right() + 1, r.bottom() + 1), black);
    }
    if (r.left() < left) {
        p.fillRect(Edges(r.left(), r.top(), left, r.bottom() + 1), black);
    }
    if (r.right() + 1 > right) {
        p.fillRect(Edges(right, r.top(), r.right() + 1, r.bottom() + 1), black);
    }
}

void MapDraw::DrawArea(QPainter& p, const QRect& mapRect)
{
    // The map picture replaces tiles, outlines and contours together, and only in a tilted view
    // with the option on and a picture loaded.
    if (HasMapPicture() && _drawnMap && Is3D()) {
        DrawMapPicture(p, mapRect);
    } else {
        FillOffMap(p, mapRect);
        DrawHexRange(p, VisibleRange(mapRect.x(), mapRect.y(), mapRect.width(), mapRect.height()));
        DrawOutlines(p, mapRect);
        DrawContours(p, mapRect);
    }
    if (Is3D() && _highlightVisible) {
        DrawHighlight(p);
    }
}

void MapDraw::DrawHexRange(QPainter& p, const HexRange& range)
{
    const CellBlitter blitter(p);
    _blitter = &blitter;
    if (Is3D()) {
        DrawHexRange3D(p, range);
    } else {
        DrawHexRange2D(p, range);
    }
    // The copier lives on this function's stack, so the pointer must not outlast the call.
    _blitter = nullptr;
}

// A window 800 by 600 with pitches of 30 and 20 holds 26 - 1 = 25 columns, and 30 - 2 = 28 rows,
// or 26 in a tilted view. A very small window gives 0, not a negative size.
QSize MapDraw::ViewSizeInHexes() const
{
    const int w = viewport()->width() / ColumnPitch() - 1;
    const int h = viewport()->height() / RowPitch() - (Is3D() ? 4 : 2);
    return {std::clamp(w, 0, _mapRef.Width()), std::clamp(h, 0, _mapRef.Height())};
}

QPoint MapDraw::CentreOrigin(int x, int y) const
{
    const QSize size = ViewSizeInHexes();
    // With 25 columns in view, hex 30 starts the view at 18 and hex 10 at 0. The inner max keeps
    // the upper limit from falling below 0, which std::clamp does not allow.
    return {std::clamp(x - size.width() / 2, 0, std::max(0, MaxX())),
            std::clamp(y - size.height() / 2, 0, std::max(0, MaxY()))};
}

void MapDraw::UpdateScrollRanges()
{
    SetScaleX(ColumnPitch(), _mapRef.Width() - ViewSizeInHexes().width());
    SetScaleY(RowPitch(), _mapRef.Height() - ViewSizeInHexes().height());
    // The ranges are set first because CentreOrigin() limits its answer by MaxX() and MaxY().
    const QPoint origin = CentreOrigin(_currentHex.x, _currentHex.y);
    ScrollTo(origin.x(), origin.y());
}

void MapDraw::SetZoomLevel(int level, int x, int y)
{
    // Full redraws are off until level, ranges and position agree, so RedrawAll() cannot show a
    // half-changed view. The level goes first because the ranges are computed from its pitches.
    _drawingEnabled = false;
    ViewGeometry::SetZoomLevel(level);
    SetFullRedraw(Is3D());
    UpdateScrollRanges();
    const QSize size = ViewSizeInHexes();
    SetPosX(x - size.width() / 2);
    SetPosY(y - size.height() / 2);
    _drawingEnabled = true;
    RedrawAll();
}

void MapDraw::Reset()
{
    DropCaches();
    _drawingEnabled = false;
    // Set before the ranges, which centre on the current hex and so bring the view to the top-left
    // corner.
    _currentHex = {0, 0};
    UpdateScrollRanges();
    _drawingEnabled = true;
    _compassHex = {1, 1};
    _onMapText = "";
    _onMapTextHex = {-1, -1};
    ReloadSeasonAtlases();
    LoadMapPicture();
    RedrawAll();
}

void MapDraw::SetShowLabels(bool on, bool redraw)
{
    _showLabels = on;
    if (on) {
        const int column = PosX() + 1;
        // Puts the compass one column in from the view's left edge, a row lower in odd columns,
        // and never in row 0. Scrolled to (4, 0) it goes to (5, 1); at (5, 0) the row would be 0
        // and becomes 1.
        const int row = PosY() + column % 2;
        _compassHex = {column, row == 0 ? 1 : row};
    }
    if (redraw) {
        RedrawAll();
    }
}

void MapDraw::ToggleOutlines()
{
    _showOutlines = !_showOutlines;
    RedrawAll();
}

void MapDraw::ToggleContours()
{
    _showContours = !_showContours;
    RedrawAll();
}

void MapDraw::ToggleSlopes()
{
    _showSlopes = !_showSlopes;
    RedrawAll();
}

void MapDraw::ToggleBlink()
{
    if (_blink) {
        Timers().Kill(BlinkTimer);
        _highlightVisible = true;
        _blink = false;
        // The timer may have stopped in the hidden phase, so the outline is drawn straight into
        // the buffer, in map pixels as in RedrawRect().
        QPainter p(&BackBuffer());
        p.translate(-ScrollOriginX(), -ScrollOriginY());
        DrawHighlight(p);
        p.end();
        viewport()->update();
    } else {
        Timers().Set(BlinkTimer, BlinkMilliseconds);
        _blink = true;
    }
}

void MapDraw::SetDrawnMap(bool on)
{
    _drawnMap = on;
    RedrawAll();
}

void MapDraw::SetAltLabels(bool on)
{
    _altLabels = on;
    RedrawAll();
}

void MapDraw::SetContourColour(int value, bool firstRun)
{
    _contourColour = std::clamp(value, 0, 2);
    if (!firstRun) {
        RedrawAll();
    }
}

void MapDraw::SetContourWidth(int value, bool firstRun)
{
    _contourWidth = std::clamp(value, 0, 2);
    if (!firstRun) {
        RedrawAll();
    }
}

namespace {

// The four value overlays exclude each other: turning one on turns the other three off.
void ToggleExclusive(bool& chosen, std::initializer_list<bool*> others)
{
    chosen = !chosen;
    for (bool* other : others) {
        *other = false;
    }
}

} // namespace

void MapDraw::ToggleElevationValues()
{
    // The chosen flag must not stand among the others, or it would be cleared as soon as it was
    // set. Toggling the active overlay leaves all four off.
    ToggleExclusive(_showElevations, {&_showCoordinates, &_showCombatModifiers, &_showUnitStrength});
    RedrawAll();
}

void MapDraw::ToggleCoordinateValues()
{
    ToggleExclusive(_showCoordinates, {&_showElevations, &_showCombatModifiers, &_showUnitStrength});
    RedrawAll();
}

void MapDraw::ToggleCombatModifiers()
{
    ToggleExclusive(_showCombatModifiers, {&_showElevations, &_showCoordinates, &_showUnitStrength});
    RedrawAll();
}

void MapDraw::ToggleUnitStrength()
{
    ToggleExclusive(_showUnitStrength, {&_showElevations, &_showCoordinates, &_showCombatModifiers});
    RedrawAll();
}
