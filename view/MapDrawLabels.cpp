// What the map window writes on the map: the map's labels with the compass rose, the
// elevation or coordinate of every hex, the one on-map text; and the snapshot of the map.
#include "MapDraw.h"

#include "Map.h"
#include "MapLabel.h"
#include "XCDib.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageWriter>

#include <algorithm>
#include <stdexcept>

namespace {

// Draws lettering over the hexes and writes the whole map to a picture file. The drawing methods
// turn hex positions into pixels, take a font from the shared _fonts and undo their painter
// changes with save and restore. SetOnMapText only stores the text and its hex and asks for a
// repaint, while DrawOnMapTextNow paints from that stored state. SaveSnapshot turns on
// _snapshotMode, has DrawArea paint the map in strips, and copies their pixels into one picture.
const char* const TooLargeMessage =
    "The map is too large for a snapshot at this zoom level! Try again after reducing your magnification.";
const char* const WriteErrorMessage = "Error writing snapshot file.";

constexpr const char* CompassWords[5][6] = {
    {"N", "NE", "SE", "S", "SW", "NW"}, {"NE", "SE", "S", "SW", "NW", "N"}, {"E", "SE", "SW", "W", "NW", "NE"},
    {"SE", "S", "SW", "NW", "N", "NE"}, {"S", "SW", "NW", "N", "NE", "SE"},
};

// The text drawn four times one pixel off on the diagonals, then in its own colour.
void HaloText(QPainter& p, int x, int y, const QString& text, const QColor& halo, const QColor& colour)
{
    // The halo has to come first, since the final drawing covers its middle. The painter is left
    // with the text colour as its pen, so callers save and restore around this.
    p.setPen(halo);
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, -1}, std::pair{1, -1}, std::pair{-1, 1}}) {
        p.drawText(x + dx, y + dy, text);
    }
    p.setPen(colour);
    p.drawText(x, y, text);
}

// The hourglass for the length of a snapshot.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it even when an exception leaves the snapshot, and copying is deleted because a second
    // destructor would restore once too often.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Both arguments are clamped, so a bad value picks the nearest row or column instead of reading
// outside the table. Orientation 2 with direction 0 gives "E", and orientation 9 is read as 4.
const char* MapDraw::CompassWord(int orientation, int directionIndex)
{
    return CompassWords[std::clamp(orientation, 0, 4)][std::clamp(directionIndex, 0, 5)];
}

void MapDraw::DrawLabels(QPainter& p)
{
    const QRect view = MapViewRect();
    const int ox = view.x(), oy = view.y(), w = view.width(), h = view.height();
    DrawCompass(p);
    XCList<MapLabel>::ConstIterator labels(_mapRef.Labels());
    while (const auto* node = labels.Next()) {
        const MapLabel& label = node->_item;
        const int px = PointX(label.position.x), py = PointY(label.position.x, label.position.y);
        // The test allows one full view size beyond each edge, because a label whose point is
        // outside can still reach in with its text. With ox 1000 and w 800, points from 200 to
        // 2600 pass.
        if (px >= ox - w && px <= ox + 2 * w && py >= oy - h && py <= oy + 2 * h) {
            DrawLabel(p, label);
        }
    }
}

void MapDraw::DrawLabel(QPainter& p, const MapLabel& label)
{
    int size = std::clamp(label.size, 0, 5);
    // Zoom levels 0 and 3 use the next smaller font, so a label of size 0 has none left and is
    // omitted there.
    if (ZoomLevel() == 0 || ZoomLevel() == 3) {
        if (size == 0) {
            return;
        }
        --size;
    }
    p.save();
    p.setFont(_fonts[static_cast<std::size_t>(size)]);
    QString text = QString::fromLatin1(label.text.Text());
    // The plus sign marks the label's point: in front for alignment 0, behind for alignment 2. It
    // is added before measuring so that the width includes it.
    if (label.alignment == 0) {
        text = "+ " + text;
    } else if (label.alignment == 2) {
        text += " +";
    }
    const QFontMetrics metrics(p.font());
    const int cx = metrics.horizontalAdvance(text), cy = metrics.height();
    const int px = PointX(label.position.x), py = PointY(label.position.x, label.position.y);
    // The shift moves the text left of its point: not at all, by half its width, or by its whole
    // width. With px 100, cx 60 and alignment 1, the text starts at 70 and the box spans 65 to
    // 135, a margin of 5 on both sides.
    const int shift = label.alignment == 1 ? cx / 2 : label.alignment == 2 ? cx : 0;
    const int left = px - 5 - shift, top = py - cy;
    p.setBackgroundMode(Qt::TransparentMode);
    static const QColor colours[3] = {QColor(0, 0, 0), QColor(0, 0, 255), QColor(0, 102, 0)};
    // A colour number outside 0 to 2 falls back to the painter's pen, which must be read here
    // before the pen is changed below.
    const QColor colour = label.colour >= 0 && label.colour <= 2 ? colours[label.colour] : p.pen().color();
    if (_altLabels) {
        HaloText(p, px - shift, py, text, Qt::white, colour);
    } else {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(QRect(left, top, cx + 10, cy + cy / 2));
        p.setPen(colour);
        p.drawText(px - shift, py, text);
    }
    p.restore();
}

void MapDraw::DrawCompass(QPainter& p)
{
    // The compass appears at zoom level 1 only, and only while its hex lies on the map.
    if (ZoomLevel() != 1 || !_mapRef.IsOnMap(_compassHex.x, _compassHex.y)) {
        return;
    }
    const ViewPoint c = HexCentre(_compassHex.x, _compassHex.y);
    // Without the symbol sheet the rose is left out, but the direction words are still drawn.
    if (!_symbolAtlas.isNull()) {
        p.drawImage(QPoint(c.x - 16, c.y - 16), _symbolAtlas, QRect(SymbolCellOrigin(9), QSize(32, 32)));
    }
    p.save();
    p.setFont(_fonts[1]);
    p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(p.font());
    for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
        HexPos n;
        // At the map's edge a direction may have no neighbour, and its word is then skipped.
        if (!_mapRef.Neighbour(d, _compassHex.x, _compassHex.y, n)) {
            continue;
        }
        const QString word = CompassWord(_mapRef.Spare(), d.Index());
        const int cx = metrics.horizontalAdvance(word), cy = metrics.height();
        const ViewPoint nc = HexCentre(n.x, n.y);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        // The box is centred across the neighbour hex and extends a quarter of the text height
        // further down, below the baseline. For cy 16 it runs from 8 above the centre to 12 below,
        // with the baseline at 8 below.
        p.drawRect(QRect(nc.x - (cx / 2 + 2), nc.y - cy / 2, cx + 4, cy + cy / 4));
        p.drawText(nc.x - cx / 2, nc.y + cy / 2, word);
    }
    p.restore();
}

void MapDraw::DrawValueOverlay(QPainter& p, const QRect& mapRect)
{
    if (!_showElevations && !_showCoordinates) {
        return;
    }
    static constexpr int fontOfLevel[5] = {0, 1, 2, 2, 3};
    p.save();
    p.setFont(_fonts[static_cast<std::size_t>(fontOfLevel[std::clamp(ZoomLevel(), 0, 4)])]);
    p.setBackgroundMode(Qt::TransparentMode);
    const bool winter = GetSeason() == 1 || GetSeason() == 2;
    // Seasons 1 and 2 get black text with a white halo, the others the reverse.
    const QColor halo = winter ? Qt::white : Qt::black, colour = winter ? Qt::black : Qt::white;
    const QFontMetrics metrics(p.font());
    const HexRange r = VisibleRange(mapRect.x(), mapRect.y(), mapRect.width(), mapRect.height());
    for (int x = r.x0; x < r.x0 + r.columns; ++x) {
        for (int y = r.y0; y < r.y0 + r.rows; ++y) {
            // Elevations win when both options are on.
            const QString text =
                _showElevations ? QString::number(_mapRef.Elevation(x, y)) : QString("%1,%2").arg(x).arg(y);
            const ViewPoint c = HexCentre(x, y);
            HaloText(p, c.x - metrics.horizontalAdvance(text) / 2, c.y, text, halo, colour);
        }
    }
    p.restore();
}

int MapDraw::OnMapTextHalfWidth(int n, int level)
{
    const int k = level == 0 ? 2 : level == 1 ? 6 : level == 4 ? 24 : 12;
    int w = n / k;
    if (w % k != 0) {
        ++w;
    }
    // Five characters at level 2 give 5 / 12 = 0, and the floor of 1 still leaves a block to
    // repaint.
    return std::max(w, 1);
}

QColor MapDraw::OnMapTextColour(const XCString& text)
{
    // The length is tested first, so an empty text yields a zero character, and thus white,
    // without reading before its start.
    const char last = text.Length() > 0 ? text.Text()[text.Length() - 1] : '\0';
    return last == 'B' ? QColor(255, 0, 0) : last == 'D' ? QColor(255, 255, 0) : QColor(255, 255, 255);
}

void MapDraw::SetOnMapText(const XCString& text, int x, int y, bool redrawAll)
{
    // The old hex and width must be taken before the members are overwritten, or the previous text
    // could not be wiped.
    const HexPos old = _onMapTextHex;
    const int oldWidth = OnMapTextHalfWidth(_onMapText.Length(), ZoomLevel());
    _onMapText = text;
    _onMapTextHex = {x, y};
    if (redrawAll || text.Length() == 0) {
        RedrawAll();
        return;
    }
    const int w = OnMapTextHalfWidth(text.Length(), ZoomLevel());
    // A coordinate of -1 means there is no hex to repaint.
    if (old.x != -1 && old.y != -1) {
        // The old text is wiped over its own width, which may be the wider one.
        RedrawHexBlock(old.x, old.y, std::max(w, oldWidth), 1);
    }
    if (x != -1 && y != -1) {
        RedrawHexBlock(x, y, w, 1);
    }
}

void MapDraw::DrawOnMapTextNow(QPainter& p)
{
    if (_onMapText.Length() == 0 || !_mapRef.IsOnMap(_onMapTextHex.x, _onMapTextHex.y)) {
        return;
    }
    const QString text = QString::fromLatin1(_onMapText.Text());
    p.save();
    p.setFont(_fonts[2]);
    const int width = QFontMetrics(p.font()).horizontalAdvance(text);
    // The centre is pushed right where the text would start left of pixel 0: a width of 80 at
    // centre 16 moves it to 40.
    const int x = std::max(HexCentreX(_onMapTextHex.x, _onMapTextHex.y), width / 2);
    const int y = HexCentreY(_onMapTextHex.x, _onMapTextHex.y) + Scale(4);
    p.setBackgroundMode(Qt::TransparentMode);
    HaloText(p, x - width / 2, y, text, Qt::black, OnMapTextColour(_onMapText));
    p.restore();
}

void MapDraw::SaveSnapshot(const char* path)
{
    const WaitCursor wait;
    const int w = MapPixelWidth(), h = MapPixelHeight();
    // Dividing the limit avoids forming the product of w and 3 * h, and the height test comes
    // first to prevent division by zero. At h 10000 the widest map allowed is 35791. This throw
    // stands outside the try block, so its message reaches the caller unchanged.
    if (h <= 0 || w > 1073741783 / (3 * h)) {
        throw std::runtime_error(TooLargeMessage);
    }
    _snapshotMode = true;
    // The destructor clears the mode on every way out, exceptions included.
    struct ModeOff {
        bool& mode;
        ~ModeOff() { mode = false; }
    } modeOff{_snapshotMode};
    _highlightVisible = false;
    try {
        const bool bmp = QFileInfo(QString::fromLocal8Bit(path)).suffix().compare("bmp", Qt::CaseInsensitive) == 0;
        // The picture is held at 3 bytes a pixel and drawn a strip at a time.
        XCDib dib = bmp ? XCDib(w, h, 0) : XCDib();
        QImage picture = bmp ? QImage() : QImage(w, h, QImage::Format_RGB888);
        // Only the holder chosen by the suffix is checked, as the other is deliberately empty.
        if (bmp ? !dib.HasImage() : picture.isNull()) {
            throw std::runtime_error(WriteErrorMessage);
        }
        constexpr int stripRows = 256;
        QImage strip(w, stripRows, QImage::Format_RGB32);
        for (int top = 0; top < h; top += stripRows) {
            // The strip is reused, so the previous strip's pixels are cleared first.
            strip.fill(Qt::black);
            QPainter p(&strip);
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(Qt::white);
            p.setPen(Qt::black);
            // Shifting up by top puts map row top on strip row 0. A height of 600 gives strips at
            // 0, 256 and 512, the last using 88 rows.
            p.translate(0, -top);
            DrawArea(p, QRect(0, top, w, std::min(stripRows, h - top)));
            // Painting has to be finished before the strip's pixels are read.
            p.end();
            for (int row = 0; row < std::min(stripRows, h - top); ++row) {
                const QRgb* from = reinterpret_cast<const QRgb*>(strip.constScanLine(row));
                std::uint8_t* to = bmp ? dib.Row(top + row) : picture.scanLine(top + row);
                for (int x = 0; x < w; ++x) {
                    // BMP rows hold blue, green, red; the image red, green, blue.
                    to[3 * x] = static_cast<std::uint8_t>(bmp ? qBlue(from[x]) : qRed(from[x]));
                    to[3 * x + 1] = static_cast<std::uint8_t>(qGreen(from[x]));
                    to[3 * x + 2] = static_cast<std::uint8_t>(bmp ? qRed(from[x]) : qBlue(from[x]));
                }
            }
        }
        // QImageWriter picks the format from the file name's suffix and returns false for one it
        // cannot write.
        const bool written = bmp ? dib.WriteFile(path) : QImageWriter(QString::fromLocal8Bit(path)).write(picture);
        if (!written) {
            throw std::runtime_error(WriteErrorMessage);
        }
    } catch (...) {
        // Whatever fails inside the try, drawing included, reaches the caller as this one message.
        throw std::runtime_error(WriteErrorMessage);
    }
}
