// The 2D terrain cells: ground, features, roads, fords, hexside features and shore pieces.
#include "TerrainArt.h"
#include "TerrainPainters.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace art {

// Paints the flat map's sheets of terrain, and supplies road drawing for the 3D sheets.
// DrawSheet2D walks a sheet's grid, gives each cell a canvas with the origin at the hex centre,
// lets the sheet's kind and the row choose a painter, and puts the finished cell in place; shore
// pieces are instead cut from a larger drawing. Sizes are multiples of hex.k, with AtLeast as a
// floor so that thin lines survive at small scales. Seeds come from column and row, so the order
// of dice calls shapes a picture.
double AtLeast(double v, double least) { return std::max(v, least); }

QPointF Lerp(const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; }

// A point of the hex, chosen by two dice values and kept inside by the inset fraction.
QPointF InsideHex(const HexShape& hex, double u, double v, double inset)
{
    const double w = hex.m.columnPitch - hex.m.edgeInset, h = hex.m.halfRow;
    QPointF point((u * 2 - 1) * w * inset, (v * 2 - 1) * h * inset);
    // Pull points in the pointed corners back towards the centre.
    const double limit = (1.0 - std::abs(point.y()) / h) * (w - hex.m.edgeInset) + hex.m.edgeInset;
    if (std::abs(point.x()) > limit * inset) {
        point.setX(point.x() * limit * inset / std::abs(point.x()));
    }
    return point;
}

// True when the point lies within a corridor of half-width r around a spoke or the centre.
bool OnSpoke(const HexShape& hex, const QPointF& point, double r)
{
    if (std::hypot(point.x(), point.y()) < r * 1.3) {
        return true;
    }
    for (int i = 0; i < 6; ++i) {
        const QPointF end = hex.SideMid(i);
        const double len2 = end.x() * end.x() + end.y() * end.y();
        // The nearest point on the spoke is found by projection. The clamp to 0..1 makes it a
        // segment from the centre to the side; without it the spoke would also run out behind the
        // centre and block the opposite direction.
        const double t = std::clamp((point.x() * end.x() + point.y() * end.y()) / len2, 0.0, 1.0);
        if (std::hypot(point.x() - end.x() * t, point.y() - end.y() * t) < r) {
            return true;
        }
    }
    return false;
}

// The floor on the outline keeps small trees dark-rimmed, and below a radius of 2 the highlight is
// dropped, as it would blur the crown. A palette may leave treeCap unset, in which case treeLight
// stands in.
void Crown(QPainter& p, const QPointF& at, double r, const QColor& fill, const Palette& pal)
{
    p.setPen(QPen(pal.treeDark, AtLeast(r * 0.32, 0.8)));
    p.setBrush(fill);
    p.drawEllipse(at, r, r);
    if (r >= 2.0) {
        p.setPen(Qt::NoPen);
        p.setBrush(pal.treeCap.isValid() ? pal.treeCap : pal.treeLight);
        p.drawEllipse(at + QPointF(-r * 0.3, -r * 0.35), r * 0.42, r * 0.36);
    }
}

QColor TreeColour(const Palette& pal, Dice& dice)
{
    // In season 3 a roll splits the trees into 40% crown, 35% autumnA and 25% autumnB. Other
    // seasons make no roll, so the same seed places its later trees differently in season 3.
    if (pal.season == 3) {
        const double t = dice.Next();
        return t < 0.4 ? pal.treeCrown : t < 0.75 ? pal.autumnA : pal.autumnB;
    }
    return pal.treeCrown;
}

void Forest(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed, bool roads)
{
    Dice dice(seed);
    const double r = AtLeast(3.4 * hex.k, 1.6);
    // Without roads a tree always stands at the centre; with them the centre is where the spokes
    // meet and must stay open.
    if (!roads) {
        Crown(p, {0, 0}, r, TreeColour(pal, dice), pal);
    }
    for (int i = 0; i < 16; ++i) {
        const QPointF at = InsideHex(hex, dice.Next(), dice.Next(), 0.78);
        const QColor colour = TreeColour(pal, dice);
        // The colour is rolled before this test but the size after it, so a tree left out for the
        // road uses one roll fewer and shifts those that follow.
        if (roads && OnSpoke(hex, at, 3.6 * hex.k)) {
            continue;
        }
        Crown(p, at, r * dice.Range(0.8, 1.1), colour, pal);
    }
}

void Orchard(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed, bool roads)
{
    Dice dice(seed);
    const double step = 7.0 * hex.k, r = AtLeast(2.1 * hex.k, 1.1);
    const double shift = dice.Range(-0.2, 0.2) * step;
    for (int row = -1; row <= 1; ++row) {
        for (int column = -2; column <= 2; ++column) {
            // Odd rows are set over by half a step. For row -1 the remainder is -1, which still
            // counts as true, so the rows above and below the middle shift alike. With k at 1 the
            // step is 7 and the shift 3.5.
            const QPointF at(column * step + shift + (row % 2 ? step / 2 : 0), row * step * 0.9);
            if (std::abs(at.x()) > hex.m.columnPitch - hex.m.edgeInset - r * 2 ||
                (roads && OnSpoke(hex, at, 3.4 * hex.k))) {
                continue;
            }
            Crown(p, at, r, pal.season == 3 && (row + column) % 2 ? pal.autumnB : pal.treeLight, pal);
        }
    }
}

void Rocks(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed)
{
    Dice dice(seed);
    for (int i = 0; i < 7; ++i) {
        const QPointF at = i == 0 ? QPointF(0, 0) : InsideHex(hex, dice.Next(), dice.Next(), 0.7);
        const double r = AtLeast(dice.Range(1.6, 2.6) * hex.k, 1.2);
        QPolygonF stone;
        for (int j = 0; j < 5; ++j) {
            // Corners stand 72 degrees apart and are pushed on by less than 0.6 radians, about 34
            // degrees, so they keep their order and the outline does not fold over itself.
            const double a = j * 2 * M_PI / 5 + dice.Next() * 0.6;
            stone << at + QPointF(std::cos(a), std::sin(a) * 0.75) * r * dice.Range(0.75, 1.2);
        }
        p.setPen(QPen(pal.rockDark, AtLeast(0.6 * hex.k, 0.7)));
        p.setBrush(pal.rock);
        p.drawPolygon(stone);
    }
}

void Marsh(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed)
{
    Dice dice(seed);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.marshPool);
    for (int i = 0; i < 3; ++i) {
        const QPointF at = InsideHex(hex, dice.Next(), dice.Next(), 0.6);
        p.drawEllipse(at, 3.2 * hex.k, 1.3 * hex.k);
    }
    const double w = AtLeast(0.7 * hex.k, 1.0);
    for (int i = 0; i < 9; ++i) {
        const QPointF at = i == 0 ? QPointF(0, 1.5 * hex.k) : InsideHex(hex, dice.Next(), dice.Next(), 0.75);
        for (int j = -1; j <= 1; ++j) {
            // Three reeds fan out from a tuft: the feet are 1.1 k apart and the tips 1.6 k. The
            // floor on the width keeps them visible at small scales.
            Stroke(p, at + QPointF(j * 1.1 * hex.k, 0), at + QPointF(j * 1.6 * hex.k, -2.4 * hex.k), pal.marsh, w);
        }
    }
}

void Furrows(QPainter& p, const HexShape& hex, const Palette& pal, int variant)
{
    p.save();
    // The furrows are drawn far longer than the hex and trimmed by this clip, which spares working
    // out where a slanted line meets the sides. The restore at the end lifts the clip again.
    p.setClipPath([&] {
        QPainterPath path;
        path.addPolygon(hex.Polygon(-0.5));
        return path;
    }());
    // Variants turn the field in steps of 30 degrees, so 0 to 5 differ and variant 6 would look
    // like variant 0.
    const double angle = variant * 30.0 * M_PI / 180.0, spacing = AtLeast(3.0 * hex.k, 2.0);
    const QPointF along(std::cos(angle), std::sin(angle)), across(-along.y(), along.x());
    for (int i = -12; i <= 12; ++i) {
        const QPointF mid = across * (i * spacing);
        Stroke(p, mid - along * 60.0 * hex.k, mid + along * 60.0 * hex.k, pal.field, AtLeast(0.9 * hex.k, 1.0));
    }
    p.restore();
}

// A house seen from above: a pitched roof, its lit and shaded slopes either side of the ridge,
// on a dark footing that keeps it apart from any ground, snow included.
void House(QPainter& p, const QPointF& at, double w, double h, double angle, const Palette& pal, double k)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    const double edge = AtLeast(0.5 * k, 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 38, 34));
    // The footing sticks out by half an edge width at the left and top but 1.1 at the right and
    // bottom, which weights it like a shadow. It turns with the house.
    p.drawRect(QRectF(-w / 2 - edge * 0.5, -h / 2 - edge * 0.5, w + edge * 1.6, h + edge * 1.6));
    p.setBrush(pal.roof);
    p.drawRect(QRectF(-w / 2, -h / 2, w, h / 2));
    p.setBrush(Mix(pal.roof, pal.roofDark, 0.6));
    p.drawRect(QRectF(-w / 2, 0, w, h / 2));
    Stroke(p, {-w / 2, 0}, {w / 2, 0}, pal.roofDark.darker(120), edge);
    p.restore();
}

void Village(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed, bool roads)
{
    Dice dice(seed);
    const double k = hex.k;
    if (!roads) { // the church in the middle: a long nave and a square tower
        House(p, {0, 0}, 9 * k, 4.6 * k, dice.Range(-15, 15), pal, k);
        p.setPen(QPen(QColor(46, 38, 34), AtLeast(0.5 * k, 0.7)));
        p.setBrush(QColor(150, 140, 128));
        p.drawRect(QRectF(-6.6 * k, -1.8 * k, 3.6 * k, 3.6 * k));
    }
    // Houses stand between the spokes, beside the streets, in a loose cluster: turned roughly to
    // face the street, of several sizes, with a small outbuilding behind some.
    for (int i = 0; i < 6; ++i) {
        // The loop reaches hex.Corner(6), so Corner has to accept an index one past the last
        // corner and treat it as the first. Other painters here that use i + 1 rely on this as
        // well.
        const QPointF corner = hex.Corner(i + 1) * dice.Range(0.44, 0.6);
        const double angle = std::atan2(corner.y(), corner.x()) * 180 / M_PI + 90 + dice.Range(-18, 18);
        const double w = dice.Range(5.8, 7.8) * k, h = dice.Range(4.0, 4.8) * k;
        // Everything about the house is rolled before the road tests, and the outbuilding's roll
        // comes first in its condition. A house dropped for the road therefore leaves the later
        // ones where they were, unlike in Forest.
        const QPointF back = corner * 1.32 + QPointF(dice.Range(-1, 1), dice.Range(-1, 1)) * k;
        if (!roads || !OnSpoke(hex, corner, 4.2 * k)) {
            House(p, corner, w, h, angle, pal, k);
        }
        if (dice.Next() < 0.5 && (!roads || !OnSpoke(hex, back, 3.4 * k))) {
            House(p, back, 3.4 * k, 2.8 * k, angle + 90, pal, k);
        }
    }
}

// The château: a great house round a court, a walled garden with towers at its corners.
void Chateau(QPainter& p, const HexShape& hex, const Palette& pal)
{
    const double k = hex.k, w = 11 * k, h = 8.5 * k;
    p.setPen(QPen(QColor(60, 56, 52), AtLeast(1.0 * k, 1.0)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(-w, -h, 2 * w, 2 * h));
    p.setBrush(QColor(150, 146, 138));
    for (const QPointF& c : {QPointF(-w, -h), QPointF(w, -h), QPointF(-w, h), QPointF(w, h)}) {
        p.drawEllipse(c, 1.9 * k, 1.9 * k);
    }
    // A copy is recoloured so that the shared palette stays as it is. Seasons 1 and 2 keep the
    // palette's own roof colour; the others get slate.
    Palette slate = pal;
    slate.roof = pal.season == 1 || pal.season == 2 ? pal.roof : QColor(96, 102, 124);
    slate.roofDark = QColor(44, 46, 62);
    House(p, {0, -3.2 * k}, 15 * k, 4.6 * k, 0, slate, k);
    // Turned by 90 degrees, a wing spans -1.0 k to 4.6 k in y, just meeting the main house, whose
    // lower edge is at -0.9 k. The outer walls line up at 7.5 k, and the court stays open at the
    // bottom.
    House(p, {-5.6 * k, 1.8 * k}, 5.6 * k, 3.8 * k, 90, slate, k);
    House(p, {5.6 * k, 1.8 * k}, 5.6 * k, 3.8 * k, 90, slate, k);
}

// Impassable ground: bare worked stone, its benches drawn as a quarry's faces are on a map,
// a dark line along each bench with short hachures hanging from it.
void Blocked(QPainter& p, const HexShape& hex)
{
    const double k = hex.k;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 144, 134));
    p.drawPolygon(hex.Polygon(1.0));
    p.save();
    QPainterPath clip;
    clip.addPolygon(hex.Polygon(1.0));
    // The benches run past the hex on both sides, and this clip cuts them off at its outline.
    p.setClipPath(clip);
    const QColor ink(54, 50, 46);
    const double step = AtLeast(6.0 * k, 3.0), w = hex.m.columnPitch + 4;
    for (int row = -4; row <= 4; ++row) {
        const double y = row * step + (row % 2 ? step * 0.2 : 0);
        QPolygonF bench;
        for (int j = 0; j <= 8; ++j) {
            bench << QPointF(-w + j * w / 4, y + (j % 2 ? -0.8 : 0.6) * k);
        }
        p.setPen(QPen(ink, AtLeast(0.7 * k, 0.8)));
        p.drawPolyline(bench);
        for (int j = 0; j < 16; ++j) {
            const double x = -w + (j + 0.5) * w / 8;
            // Hachures end at 0.45 of the step, so they hang from their own bench and stop short
            // of the next one.
            Stroke(p, QPointF(x, y + 0.6 * k), QPointF(x, y + step * 0.45), ink, AtLeast(0.5 * k, 0.7));
        }
    }
    p.restore();
}

// The overlay stamp: a checkerboard of dark pixels over the hex, aligned to the pixel grid.
void HexMark(QPainter& p, const HexShape& hex)
{
    const QPolygonF shape = hex.Polygon(0.0);
    // The shape is mapped to the canvas first and the transform then reset, so that the loop below
    // counts real pixels. Under a scaled transform a 1 by 1 rectangle would not be one pixel and
    // the checkerboard would smear.
    const QTransform t = p.worldTransform();
    p.save();
    p.resetTransform();
    const QPolygonF onCanvas = t.map(shape);
    const QRect bounds = onCanvas.boundingRect().toAlignedRect();
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            // A pixel belongs to the hex when its centre does, hence the half added to both
            // coordinates. The parity of x + y gives the checkerboard, counted from the canvas
            // corner.
            if ((x + y) % 2 == 0 && onCanvas.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill)) {
                p.fillRect(QRect(x, y, 1, 1), QColor(24, 22, 20));
            }
        }
    }
    p.restore();
}

void Water(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed)
{
    p.setPen(Qt::NoPen);
    p.setBrush(pal.water);
    p.drawPolygon(hex.Polygon(1.2));
    Dice dice(seed);
    for (int i = 0; i < 5; ++i) {
        const QPointF at = InsideHex(hex, dice.Next(), dice.Next(), 0.6);
        Stroke(p, at - QPointF(2.5 * hex.k, 0), at + QPointF(2.5 * hex.k, 0), pal.waterLight,
               AtLeast(0.7 * hex.k, 1.0));
    }
}

// The road through a hex: each side it leaves by is joined to the side most nearly opposite in a
// curve that meets the side square on, so the road runs on smoothly into the next hex; a road
// that leaves by one side only ends at the centre.
QPainterPath RoadPath(const HexShape& hex, int bits)
{
    std::vector<int> sides;
    for (int i = 0; i < 6; ++i) {
        if (bits & (1 << i)) {
            sides.push_back(i);
        }
    }
    QPainterPath path;
    if (sides.size() == 1) {
        path.moveTo(hex.SideMid(sides[0]) * 1.08);
        path.lineTo(0, 0);
        return path;
    }
    std::set<std::pair<int, int>> joined;
    for (const int i : sides) {
        int best = -1, bestGap = -1;
        for (const int j : sides) {
            // Sides are counted round the hex, so 0 and 5 are one apart, not five; opposite sides
            // give the largest gap, 3. On a tie the lower-numbered side wins because the
            // comparison is strict.
            const int gap = std::min(std::abs(i - j), 6 - std::abs(i - j));
            if (j != i && gap > bestGap) {
                best = j;
                bestGap = gap;
            }
        }
        // Two sides often choose each other, and ordering the pair lets the set recognise it. With
        // sides 0, 1 and 3, side 0 takes 3, side 1 takes 3, and side 3 takes 0, which is skipped:
        // two curves in all.
        if (!joined.insert(std::minmax(i, best)).second) {
            continue;
        }
        path.moveTo(hex.SideMid(i) * 1.08);
        path.lineTo(hex.SideMid(i));
        // With the centre as control point the curve leaves and arrives along the lines to the
        // centre; for opposite sides it is straight.
        path.quadTo(QPointF(0, 0), hex.SideMid(best));
        path.lineTo(hex.SideMid(best) * 1.08);
    }
    return path;
}

void Spokes(QPainter& p, const QPainterPath& path, const QColor& colour, double width, Qt::PenStyle style)
{
    p.setPen(QPen(colour, width, style, Qt::RoundCap, Qt::RoundJoin));
    // Without this a brush left from earlier drawing would fill the inside of a curved road.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The road of the kind along the path: a casing and a fill, or a dashed track.
void RoadAlong(QPainter& p, const QPainterPath& path, AtlasKind kind, double k)
{
    switch (kind) {
    case AtlasKind::Pikes2D:
    case AtlasKind::Pikes3D:
        // The casing must be drawn first, for the narrower fill then leaves it showing as an edge
        // of 0.7 k on either side. At small scales the floors of 3 and 1 leave a unit on either
        // side.
        Spokes(p, path, CasingColour, AtLeast(3.4 * k, 3.0), Qt::SolidLine);
        Spokes(p, path, PikeColour, AtLeast(2.0 * k, 1.0), Qt::SolidLine);
        break;
    case AtlasKind::Roads2D:
    case AtlasKind::Roads3D:
        Spokes(p, path, CasingColour, AtLeast(2.8 * k, 2.0), Qt::SolidLine);
        Spokes(p, path, QColor(232, 206, 150), AtLeast(1.6 * k, 1.0), Qt::SolidLine);
        break;
    default: Spokes(p, path, PathColour, AtLeast(1.3 * k, 1.0), Qt::DashLine); break;
    }
}

void Side(QPainter& p, const HexShape& hex, int i, const QColor& colour, double width, double bow)
{
    const QPointF a = hex.Corner(i), b = hex.Corner(i + 1), mid = (a + b) / 2.0;
    const QPointF inward = -mid / std::hypot(mid.x(), mid.y());
    QPainterPath path(a);
    // The bow is set at the control point, and the curve goes halfway there, so a bow of 1.2 k
    // bends the line inward by 0.6 k. Zero gives a straight side.
    path.quadTo(mid + inward * bow, b);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Short strokes from a side into the hex: crest ticks, slope hachures, embankment marks.
void Ticks(QPainter& p, const HexShape& hex, int i, const QColor& colour, double length, double spacing, double width)
{
    const QPointF a = hex.Corner(i), b = hex.Corner(i + 1), mid = (a + b) / 2.0;
    const QPointF inward = -mid / std::hypot(mid.x(), mid.y());
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    // At least two parts, so even a short side gets a mark. The marks stand between the parts and
    // leave the corners free: a side of 12 with spacing 3 has four parts and three marks.
    const int count = std::max(2, static_cast<int>(len / spacing));
    for (int j = 1; j < count; ++j) {
        const QPointF at = Lerp(a, b, static_cast<double>(j) / count);
        Stroke(p, at, at + inward * length, colour, width);
    }
}

// Wedges from inside the hex out to the side: the broad end lies up the slope, the point at its
// foot, so the stroke reads downhill.
void Hachures(QPainter& p, const HexShape& hex, int i, const QColor& colour, double length, double spacing,
              double width)
{
    const QPointF a = hex.Corner(i), b = hex.Corner(i + 1), mid = (a + b) / 2.0;
    const QPointF inward = -mid / std::hypot(mid.x(), mid.y()),
                  along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    const int count = std::max(2, static_cast<int>(len / spacing));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int j = 1; j < count; ++j) {
        // The point is set in from the side by a little of the stroke's width, and the broad end
        // lies further inside, so the hex being painted is the upper one. Every second wedge is
        // shortened to 0.7 to break up the row.
        const QPointF foot = Lerp(a, b, static_cast<double>(j) / count) + inward * (0.4 * width);
        const QPointF top = foot + inward * (j % 2 ? length : length * 0.7);
        p.drawPolygon(QPolygonF() << foot << top + along * (width / 2) << top - along * (width / 2));
    }
}

// The row is the row of the hexside sheet and i the side. Row 2 holds the bridges, which
// DrawSheet2D sends elsewhere, so it is not handled here. Where a feature has an edge and a fill,
// the wider edge comes first, with the same bow, so that it shows evenly on both sides.
void HexsideFeature(QPainter& p, const HexShape& hex, const Palette& pal, int row, int i)
{
    const double k = hex.k;
    switch (row) {
    case 0: // Stream
        Side(p, hex, i, pal.streamEdge, AtLeast(3.0 * k, 2.0), 1.2 * k);
        Side(p, hex, i, pal.stream, AtLeast(2.0 * k, 1.0), 1.2 * k);
        break;
    case 1: // Creek
        Side(p, hex, i, pal.streamEdge, AtLeast(1.8 * k, 1.5), 0.8 * k);
        Side(p, hex, i, pal.stream.lighter(115), AtLeast(1.0 * k, 1.0), 0.8 * k);
        break;
    case 3: // Fort: a redoubt's rampart, its salients pointing out across the side
    {
        const QPointF a = hex.Corner(i), b = hex.Corner(i + 1), mid = (a + b) / 2.0;
        const QPointF outward = mid / std::hypot(mid.x(), mid.y());
        const QPointF ia = a - outward * (1.6 * k), ib = b - outward * (1.6 * k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(176, 136, 84));
        p.drawPolygon(QPolygonF() << a << b << ib << ia);
        const QColor ink(96, 30, 22);
        Stroke(p, a, b, ink, AtLeast(1.1 * k, 1.0));
        p.setPen(QPen(ink, AtLeast(0.5 * k, 0.7)));
        p.setBrush(ink);
        for (int j = 0; j < 3; ++j) {
            // The side is cut into thirds, and a salient takes the middle 0.6 of its third: the
            // first runs from about 0.07 to 0.27 of the side. Its tip reaches 2.6 k out of the
            // hex.
            const QPointF from = Lerp(a, b, (j + 0.2) / 3.0), to = Lerp(a, b, (j + 0.8) / 3.0);
            p.drawPolygon(QPolygonF() << from << to << (from + to) / 2.0 + outward * (2.6 * k));
        }
        break;
    }
    case 4: // High: a crest with ticks down its slope
        Side(p, hex, i, QColor(98, 62, 28), AtLeast(1.6 * k, 1.0), 0);
        Ticks(p, hex, i, QColor(98, 62, 28), 2.4 * k, 3.0 * k, AtLeast(0.8 * k, 1.0));
        break;
    case 5: // Gate: a wall with a gate in its middle
    {
        Side(p, hex, i, CasingColour, AtLeast(2.4 * k, 2.0), 0);
        Side(p, hex, i, QColor(156, 150, 142), AtLeast(1.4 * k, 1.0), 0);
        const QPointF mid = hex.SideMid(i);
        p.setPen(QPen(CasingColour, AtLeast(0.6 * k, 0.8)));
        p.setBrush(QColor(190, 40, 30));
        p.drawRect(QRectF(mid.x() - 2 * k, mid.y() - 2 * k, 4 * k, 4 * k));
        break;
    }
    case 6: // Wall
        Side(p, hex, i, CasingColour, AtLeast(2.4 * k, 2.0), 0);
        Side(p, hex, i, QColor(156, 150, 142), AtLeast(1.4 * k, 1.0), 0);
        break;
    case 7: // Hedge: bushes along the side
    {
        const QPointF a = hex.Corner(i), b = hex.Corner(i + 1);
        const int count = std::max(3, static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()) / (2.4 * k)));
        p.setPen(QPen(pal.treeDark, AtLeast(0.5 * k, 0.7)));
        p.setBrush(pal.hedge);
        // The count is included, so bushes sit on both corners and hedges on neighbouring sides
        // run together.
        for (int j = 0; j <= count; ++j) {
            p.drawEllipse(Lerp(a, b, static_cast<double>(j) / count), AtLeast(1.3 * k, 1.0), AtLeast(1.3 * k, 1.0));
        }
        break;
    }
    case 8: // Embank
        Side(p, hex, i, QColor(128, 94, 50), AtLeast(2.0 * k, 1.5), 0);
        Ticks(p, hex, i, QColor(128, 94, 50), 2.2 * k, 2.6 * k, AtLeast(0.8 * k, 1.0));
        break;
    case 9: // Slope: hachures, broad at the top and fine at the foot, down towards the lower side
        Hachures(p, hex, i, QColor(112, 80, 46), 4.6 * k, 3.0 * k, AtLeast(1.3 * k, 1.0));
        break;
    default: break;
    }
}

void Bridge(QPainter& p, const HexShape& hex, int i)
{
    const double k = hex.k;
    const QPointF mid = hex.SideMid(i);
    const double angle = std::atan2(mid.y(), mid.x()) * 180 / M_PI;
    p.save();
    p.translate(mid);
    // The x axis now points from the centre through the side, so the deck, 11 k long in x, crosses
    // the side at a right angle with half its length in either hex.
    p.rotate(angle);
    p.setPen(QPen(CasingColour, AtLeast(0.8 * k, 1.0)));
    p.setBrush(BridgeColour);
    p.drawRect(QRectF(-5.5 * k, -2.6 * k, 11 * k, 5.2 * k));
    Stroke(p, {-5.5 * k, -2.6 * k}, {5.5 * k, -2.6 * k}, CasingColour, AtLeast(0.9 * k, 1.0));
    Stroke(p, {-5.5 * k, 2.6 * k}, {5.5 * k, 2.6 * k}, CasingColour, AtLeast(0.9 * k, 1.0));
    p.restore();
}

void Road(QPainter& p, const HexShape& hex, AtlasKind kind, int bits)
{
    const double k = hex.k;
    if (kind != AtlasKind::Fords2D) {
        RoadAlong(p, RoadPath(hex, bits), kind, k);
        return;
    }
    // A path through water: stepping stones.
    for (int i = 0; i < 6; ++i) {
        if (bits & (1 << i)) {
            for (int j = 0; j <= 4; ++j) {
                p.setPen(QPen(PathColour, AtLeast(0.5 * k, 0.7)));
                p.setBrush(QColor(226, 208, 160));
                // Five stones run from the centre (j = 0) to the side (j = 4). The centre stone is
                // painted again for a further side, in the same place.
                p.drawEllipse(hex.SideMid(i) * (j / 4.0), AtLeast(1.4 * k, 1.0), AtLeast(1.1 * k, 1.0));
            }
        }
    }
}

void RoadCell(QPainter& p, const HexShape& hex, AtlasKind kind, int column, int row)
{
    const int index = row * SheetOf(kind).columns + column;
    // Six sides give 63 combinations that are not empty, and these fill the cells before the
    // ramps. Other indexes, and ramp indexes on flat sheets, leave the cell blank.
    if (index < 63) {
        Road(p, hex, kind, RoadShapeAt(index));
    } else if (index >= RoadRampCell && index <= RoadEdgeRampCell + 1 && SheetOf(kind).is3D) {
        // One elevation step of road straight down a hex's side face, or along its raised
        // Up-Left or Up-Right edge, a little longer at each end so that steps join.
        const RampStep step = BackRampStep(hex.m);
        const QPointF half = index == RoadRampCell
                                 ? QPointF(0, hex.m.elevationStep / 2.0)
                                 : QPointF(index == RoadEdgeRampCell ? step.dx : -step.dx, step.dy) / 2.0;
        // Lengthens the half step by 2 units whatever its size: a half of 10 is multiplied by 1.2
        // and becomes 12.
        const QPointF end = half * (1.0 + 2.0 / std::hypot(half.x(), half.y()));
        QPainterPath ramp(-end);
        ramp.lineTo(end);
        RoadAlong(p, ramp, kind, hex.k);
    }
}

// The banks along the land sides of a water hex, tapering where the next side is water.
void Banks(QPainter& p, const HexShape& hex, const Palette& pal, int land, double depth)
{
    // Wraps the index, so that side -1 is read as side 5 and side 6 as side 0; a plain remainder
    // of -1 would give a negative shift.
    const auto isLand = [land](int i) { return (land >> ((i % 6 + 6) % 6)) & 1; };
    for (int i = 0; i < 6; ++i) {
        if (!isLand(i)) {
            continue;
        }
        // A corner between two land sides is pulled in to depth from both, so their bands meet;
        // one next to water narrows to 0.95. With land on sides 0 and 1 and a depth of 0.7, side 0
        // runs from 0.95 to 0.7 and side 1 from 0.7 to 0.95.
        const double inA = isLand(i - 1) ? depth : 0.95, inB = isLand(i + 1) ? depth : 0.95;
        QPolygonF band;
        band << hex.Corner(i) * 1.06 << hex.Corner(i + 1) * 1.06 << hex.Corner(i + 1) * inB << hex.Corner(i) * inA;
        p.setPen(Qt::NoPen);
        p.setBrush(pal.bank);
        p.drawPolygon(band);
        Stroke(p, hex.Corner(i) * inA, hex.Corner(i + 1) * inB, pal.bankLine, AtLeast(0.8 * hex.k, 1.0));
    }
}

void PaintGround2D(QPainter& p, const HexShape& hex, const Palette& pal, int variant, double level)
{
    p.setPen(Qt::NoPen);
    QColor base = pal.Ground(level);
    // Variants differ slightly in brightness, 100, 102 or 104 percent, so that a wide plain does
    // not look like one repeated tile.
    base = base.lighter(100 + (variant % 3) * 2);
    p.setBrush(base);
    p.drawPolygon(hex.Polygon(1.3));
    // The level is multiplied by 7 before it is cut to a whole number, so half levels count: 0.5
    // adds 3 and 1.0 adds 7. Cutting first would give both halves of a level the same grain.
    Dice dice(static_cast<unsigned>(variant * 131 + static_cast<int>(level * 7)));
    p.setBrush(pal.grain);
    for (int i = 0; i < 10; ++i) {
        p.drawEllipse(InsideHex(hex, dice.Next(), dice.Next(), 0.8), 0.9 * hex.k, 0.6 * hex.k);
    }
}

void PaintFeature2D(QPainter& p, const HexShape& hex, const Palette& pal, int column, int row, int level)
{
    // The column varies the picture within a row. Seeds stay distinct between rows while there are
    // at most 17 columns. The offsets added below give the variants with roads layouts of their
    // own.
    const unsigned seed = static_cast<unsigned>(row * 17 + column);
    switch (row) {
    case 0: Forest(p, hex, pal, seed, false); break;
    case 1: Orchard(p, hex, pal, seed, false); break;
    case 2: Rocks(p, hex, pal, seed); break;
    case 3: Marsh(p, hex, pal, seed); break;
    case 4: Furrows(p, hex, pal, column); break;
    // Columns turn the house in steps of 15 degrees: column 0 is at -30, column 2 is level and
    // column 4 is at 30.
    case 5: House(p, {0, 0}, 11 * hex.k, 7 * hex.k, column * 15 - 30, pal, hex.k); break;
    case 6: Chateau(p, hex, pal); break;
    case 7: Village(p, hex, pal, seed, false); break;
    case 8: Water(p, hex, pal, seed); break;
    case 9:
    case 10:
    case 11: Forest(p, hex, pal, seed + 500, true); break;
    case 12:
    case 13: Village(p, hex, pal, seed + 700, true); break;
    case 14: Orchard(p, hex, pal, seed + 900, true); break;
    case 15:
        if (column == 0) {
            Blocked(p, hex);
        } else if (column <= 2) {
            // Column 1 takes its shape from level 0 or 1 instead of the sheet's own level, while
            // column 2 uses the sheet's own hex.
            HexMark(p, column == 1 ? HexShape(level == 0 ? 0 : 1) : hex);
        }
        break;
    default: break;
    }
}

QImage DrawSheet2D(AtlasKind kind, AtlasScale scale, int season)
{
    const AtlasSheet& layout = SheetOf(kind);
    const CellRect bounds = SheetBounds(kind, scale);
    Sheet sheet(bounds.w, bounds.h);
    const int level = LevelOf(kind, scale);
    const HexShape hex(level);
    const Palette& pal = PaletteOf(season);
    if (kind == AtlasKind::Shore2D) {
        for (const ShorePiece& piece : ShorePieces2D()) {
            const CellRect source = ScaleRect(piece.source, scale);
            // The canvas is wide enough to hold the whole hex with room around it. The banks are
            // drawn complete for the piece's land sides, and the piece is then cut out of that.
            const int span = 4 * hex.m.columnPitch;
            CellCanvas reference(span, span, span / 2.0, span / 2.0);
            Banks(reference.P(), hex, pal, piece.land, 0.7);
            const QImage rendered = reference.Finish();
            // The piece's offset is measured from the hex centre to its own centre. With a span of
            // 80, a scaled offset of 10 and a width of 12, the cut starts at 40 + 10 - 6 = 44.
            const int x = span / 2 + ScaleLength(piece.dx, scale) - source.w / 2;
            const int y = span / 2 + ScaleLength(piece.dy, scale) - source.h / 2;
            sheet.Put(source, rendered.copy(x, y, source.w, source.h));
        }
        return sheet.Finished();
    }
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            const CellRect cell = ScaleRect(GridCell(kind, column, row), scale);
            CellCanvas canvas(cell.w, cell.h, cell.w / 2, cell.h / 2);
            QPainter& p = canvas.P();
            switch (kind) {
            case AtlasKind::Ground2D: PaintGround2D(p, hex, pal, column, row); break;
            // Rows count half levels on this sheet, so row 3 is ground at 1.5.
            case AtlasKind::GroundDoubled2D: PaintGround2D(p, hex, pal, column, row / 2.0); break;
            case AtlasKind::Features2D: PaintFeature2D(p, hex, pal, column, row, level); break;
            case AtlasKind::Hexsides2D:
                if (row == 2) {
                    if (column < 3) {
                        Bridge(p, hex, column);
                    }
                } else if (row == 3 || row == 8 || row == 9) {
                    if (column < 6) {
                        HexsideFeature(p, hex, pal, row, column);
                    }
                } else {
                    for (int i = 0; i < 3; ++i) {
                        // Here the column plus one is a set of bits for sides 0 to 2: column 4
                        // gives 5, binary 101, so sides 0 and 2 are drawn in one cell. Column 6
                        // has the three together, and a column 7 would stay empty.
                        if ((column + 1) & (1 << i)) {
                            HexsideFeature(p, hex, pal, row, i);
                        }
                    }
                }
                break;
            default: RoadCell(p, hex, kind, column, row); break;
            }
            sheet.Put(cell, canvas.Finish());
        }
    }
    return sheet.Finished();
}

} // namespace art
