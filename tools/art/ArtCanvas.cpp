// Palettes, hex shapes, canvases and the sheet finish of the picture generator.
#include "ArtCanvas.h"

#include "DibImage.h"

#include <algorithm>
#include <cmath>

namespace art {

// Supplies the colours and shapes pictures are drawn with and the surfaces they are drawn on. A
// palette is built once per season and blends its ground colour from the height level through Mix,
// while HexShape gives the hex outline around the origin for a drawing level. A cell is painted on
// its own CellCanvas, ended with Finish and placed on a Sheet by Put. Sheet keeps soft alpha until
// Finished turns it into opaque pixels and the key colour, and SavePicture writes an image to
// disk.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

namespace {

// The summer ramp: lowland greens through pale yellows to browns and a light summit tint.
QColor SummerGround(double level)
{
    static const std::array<QColor, 8> stops{QColor(150, 184, 104), QColor(178, 200, 118), QColor(206, 212, 134),
                                             QColor(226, 214, 146), QColor(218, 190, 132), QColor(196, 158, 112),
                                             QColor(174, 134, 102), QColor(214, 200, 188)};
    // Spreads levels 0 to 13 over the seven gaps between the eight stops. Level 6.5 gives t = 3.5,
    // so i = 3 and the colour lies halfway between stops 3 and 4, about (222, 202, 139).
    const double t = std::clamp(level, 0.0, 13.0) / 13.0 * 7.0;
    // Capped at 6 because level 13 gives t = 7 and stop i + 1 would lie past the end; with i = 6
    // the fraction is 1 and the last stop comes out whole.
    const int i = std::min(6, static_cast<int>(t));
    return Mix(stops[static_cast<std::size_t>(i)], stops[static_cast<std::size_t>(i) + 1], t - i);
}

// Fills in the summer colours first, then lets the season replace some of them, so a colour that a
// case leaves out keeps its summer value.
Palette MakePalette(int season)
{
    Palette p;
    p.season = season;
    p.water = {78, 146, 204};
    p.waterLight = {150, 196, 230};
    p.treeCrown = {52, 108, 44};
    p.treeDark = {26, 62, 24};
    p.treeLight = {96, 150, 70};
    p.autumnA = {196, 104, 34};
    p.autumnB = {214, 164, 44};
    p.field = {190, 160, 70};
    p.marsh = {54, 104, 84};
    p.marshPool = {104, 158, 188};
    p.rock = {142, 134, 122};
    p.rockDark = {70, 64, 58};
    p.roof = {172, 62, 42};
    p.roofDark = {104, 34, 24};
    p.wall = {232, 222, 200};
    p.stream = {36, 104, 200};
    p.streamEdge = {14, 48, 110};
    p.bank = {206, 188, 138};
    p.bankLine = {120, 96, 60};
    p.hedge = {42, 112, 40};
    // The fourth number is the opacity out of 255, here a faint black.
    p.grain = {0, 0, 0, 28};
    switch (season) {
    case 1: // Snow
        p.treeCrown = {46, 88, 56};
        p.treeLight = {70, 110, 78};
        // Only snow and frozen set this one; in summer and autumn it keeps the default of Palette.
        p.treeCap = {250, 252, 255};
        p.field = {196, 202, 212};
        p.marsh = {110, 132, 128};
        p.marshPool = {176, 206, 226};
        p.roof = {236, 238, 242};
        p.roofDark = {120, 120, 132};
        p.bank = {236, 240, 246};
        p.bankLine = {140, 150, 166};
        p.hedge = {56, 96, 62};
        p.water = {62, 108, 160};
        p.waterLight = {120, 158, 200};
        p.grain = {90, 110, 140, 30};
        break;
    case 2: // Frozen
        p.water = {196, 222, 238};
        p.waterLight = {236, 246, 252};
        p.stream = {150, 196, 228};
        p.streamEdge = {70, 110, 150};
        p.treeCrown = {64, 100, 76};
        p.treeLight = {120, 150, 132};
        p.treeCap = {220, 232, 240};
        p.field = {170, 164, 132};
        p.marshPool = {200, 226, 240};
        p.bank = {210, 214, 210};
        p.grain = {255, 255, 255, 60};
        break;
    case 3: // Autumn
        p.treeCrown = {176, 96, 36};
        p.treeLight = {212, 160, 52};
        p.treeDark = {92, 46, 20};
        p.field = {160, 118, 56};
        p.marsh = {110, 104, 60};
        p.hedge = {120, 100, 40};
        break;
    default: break;
    }
    return p;
}

} // namespace

// Snow has a ramp of its own and ignores the summer colour; frozen and autumn tint it by a fixed
// share, 0.55 and 0.32, so the height steps still show through.
QColor Palette::Ground(double level) const
{
    const QColor summer = SummerGround(level);
    switch (season) {
    case 1: return Mix(QColor(226, 232, 240), QColor(252, 252, 254), std::clamp(level, 0.0, 13.0) / 13.0);
    case 2: return Mix(summer, QColor(222, 230, 236), 0.55);
    case 3: return Mix(summer, QColor(198, 146, 74), 0.32);
    default: return summer;
    }
}

const Palette& PaletteOf(int season)
{
    // Built on the first call and kept, so the returned reference stays valid. A season outside
    // the range is clamped to the nearest one rather than refused.
    static const std::array<Palette, SeasonCount> palettes{MakePalette(0), MakePalette(1), MakePalette(2),
                                                           MakePalette(3)};
    return palettes[static_cast<std::size_t>(std::clamp(season, 0, SeasonCount - 1))];
}

int LevelOf(AtlasKind kind, AtlasScale scale)
{
    // Flat sheets take the levels from 0 and 3D sheets those from 3, with the scale counted on
    // from there.
    const int base = SheetOf(kind).is3D ? 3 : 0;
    return base + static_cast<int>(scale);
}

HexShape::HexShape(int level) : m(MetricsOf(level))
{
    // One factor for each of the levels 0 to 4; a level outside them takes the nearest entry.
    static constexpr double widths[5] = {0.5, 1.0, 2.0, 1.3, 2.6};
    k = widths[std::clamp(level, 0, 4)];
}

// Corners run clockwise on the screen, where y grows downwards: 0 is top left, 1 top right, 2 the
// right tip, 5 the left tip.
QPointF HexShape::Corner(int i) const
{
    const double e = m.edgeInset, h = m.halfRow, side = m.columnPitch - m.edgeInset;
    // Wraps any index, negative ones too: -1 % 6 is -1, plus 6 gives corner 5, and 6 gives corner
    // 0. SideMid(5) relies on this to join the last corner to the first.
    switch ((i % 6 + 6) % 6) {
    case 0: return {-e, -h};
    case 1: return {e, -h};
    case 2: return {side, 0};
    case 3: return {e, h};
    case 4: return {-e, h};
    default: return {-side, 0};
    }
}

QPointF HexShape::SideMid(int i) const { return (Corner(i) + Corner(i + 1)) / 2.0; }

// Pushes each corner straight away from the centre by grow, so a corner at (30, 0) with grow 2
// moves to (32, 0); a negative grow shrinks the hex.
QPolygonF HexShape::Polygon(double grow) const
{
    QPolygonF polygon;
    for (int i = 0; i < 6; ++i) {
        QPointF c = Corner(i);
        const double len = std::hypot(c.x(), c.y());
        // A corner on the centre has no direction, and dividing by its zero length would spoil the
        // point.
        if (len > 0) {
            c += c / len * grow;
        }
        polygon << c;
    }
    return polygon;
}

// The size is at least 1 by 1, since a painter cannot begin on an empty image. After the shift,
// drawing at (0, 0) lands on pixel (ox, oy).
CellCanvas::CellCanvas(int w, int h, double ox, double oy)
    : _image(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied)
{
    _image.fill(Qt::transparent);
    _painter.begin(&_image);
    _painter.setRenderHint(QPainter::Antialiasing, true);
    _painter.translate(ox, oy);
}

// Ends the painter, so all drawing on this canvas has to come before it.
QImage CellCanvas::Finish()
{
    _painter.end();
    return _image;
}

double Dice::Next()
{
    _state = _state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones of such a generator, and divides by 2 to the
    // 24th; with a 32-bit state the result is at least 0 and below 1.
    return static_cast<double>(_state >> 8) / 16777216.0;
}

Sheet::Sheet(int w, int h) : _image(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied)
{
    _image.fill(Qt::transparent);
}

void Sheet::Put(const CellRect& rect, const QImage& cell)
{
    QPainter p(&_image);
    // Source mode overwrites the target, clear pixels included; the default mode would let an
    // earlier picture show through them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Takes the top left rect.w by rect.h pixels of the cell unscaled, so whatever the cell holds
    // beyond that is cut off.
    p.drawImage(QPointF(rect.x, rect.y), cell, QRectF(0, 0, rect.w, rect.h));
}

void Sheet::Fill(const CellRect& rect, unsigned rgb)
{
    QPainter p(&_image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The colour is taken as fully opaque, whatever the top byte of rgb holds.
    p.fillRect(QRect(rect.x, rect.y, rect.w, rect.h), QColor::fromRgb(rgb));
}

// Works on a copy and leaves the sheet as it was. Each pixel ends up either solid or the key
// colour, with nothing in between.
QImage Sheet::Finished() const
{
    QImage out(_image.size(), QImage::Format_RGB32);
    const QRgb key = 0xFF000000u | KeyColour;
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(_image.constScanLine(y));
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            // Pixels less than about half covered become background. This also keeps a zero alpha
            // away from the divisions below: at alpha 200 a stored red of 100 becomes 100 * 255 /
            // 200 = 127.
            if (alpha < 128) {
                line[x] = key;
                continue;
            }
            // Un-premultiply: the edge pixel takes its own colour at full strength.
            QRgb c = qRgb(qRed(in[x]) * 255 / alpha, qGreen(in[x]) * 255 / alpha, qBlue(in[x]) * 255 / alpha);
            // A solid pixel that happens to match the key would read as background, so it gets a
            // fixed near shade instead.
            if ((c | 0xFF000000u) == key) {
                c = qRgb(254, 0, 254);
            }
            line[x] = c | 0xFF000000u;
        }
    }
    // The top left pixel holds the key colour whatever was drawn there.
    out.setPixel(0, 0, key);
    return out;
}

bool SavePicture(const QImage& image, const std::string& path)
{
    return DibFromImage(image.convertToFormat(QImage::Format_RGB32)).WriteFile(path.c_str());
}

// The pen stays set on the painter afterwards, so a later outline uses it unless the caller sets
// another.
void Stroke(QPainter& p, const QPointF& a, const QPointF& b, const QColor& colour, double width, Qt::PenStyle style)
{
    QPen pen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawLine(a, b);
}

} // namespace art
