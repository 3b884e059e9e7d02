// The strokes and shapes of the toolbar's button pictures.
#include "ToolBarGlyph.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace art {

namespace {

// Draws button pictures from simple strokes and filled shapes, in units where the cell measures
// 100 by 100 whatever its pixel size. A glyph borrows the painter for its lifetime: the
// constructor sets up the scale, the drawing calls paint over one another in order, and the
// destructor restores the painter. Filled shapes get a rim of this width, while bare strokes use
// the ink, which changes when the button is pressed. Calls leave their pen and brush behind, so
// each later one must set what it relies on.
constexpr double RimWidth = 3.5;

// A zero vector gives (1, 0) instead of a division by zero, so an arrow between equal points faces
// right.
QPointF Unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

// Angles run counter-clockwise from the right; the sine is negated because y grows downwards.
// Radius 10 at 90 degrees from (50, 50) gives (50, 40).
QPointF AtAngle(QPointF centre, double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return centre + radius * QPointF(std::cos(a), -std::sin(a));
}

} // namespace

ToolBarGlyph::ToolBarGlyph(QPainter& p, const QRect& cell, bool pressed)
    : _p(p), _ink(pressed ? QColor(255, 236, 150) : QColor(250, 248, 240))
{
    _p.save();
    _p.setRenderHint(QPainter::Antialiasing, true);
    const double shift = pressed ? 1 : 0;
    // Translating before scaling keeps the pressed shift at one unit of the caller's painter, not
    // a hundredth of the cell.
    _p.translate(cell.left() + shift, cell.top() + shift);
    _p.scale(cell.width() / 100.0, cell.height() / 100.0);
}

ToolBarGlyph::~ToolBarGlyph() { _p.restore(); }

void ToolBarGlyph::Line(QPointF a, QPointF b, double width) { Lines({a, b}, width, _ink); }

void ToolBarGlyph::Lines(std::initializer_list<QPointF> points, double width) { Lines(points, width, _ink); }

void ToolBarGlyph::Lines(std::initializer_list<QPointF> points, double width, const QColor& colour)
{
    _p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    _p.setBrush(Qt::NoBrush);
    _p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

void ToolBarGlyph::Dashed(QPointF a, QPointF b, double width)
{
    QPen pen(_ink, width, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths: width 5 gives dashes of 6 and gaps of 5. Round caps would
    // close the gaps, hence the flat cap.
    pen.setDashPattern({1.2, 1.0});
    _p.setPen(pen);
    _p.drawLine(a, b);
}

void ToolBarGlyph::Arrow(QPointF from, QPointF to, double width)
{
    const QPointF dir = Unit(to - from);
    const double head = width * 2.4;
    // The shaft stops inside the head so that its round cap doesn't blunt the tip. Width 9 gives a
    // head of 21.6 and a shaft ending 12.96 short; the points must lie farther apart than that.
    Line(from, to - dir * head * 0.6, width);
    Head(to, dir, head);
}

void ToolBarGlyph::Head(QPointF tip, QPointF dir, double size)
{
    dir = Unit(dir);
    const QPointF back = tip - dir * size, side(-dir.y() * size * 0.6, dir.x() * size * 0.6);
    _p.setPen(Qt::NoPen);
    _p.setBrush(_ink);
    _p.drawPolygon(QPolygonF({tip, back + side, back - side}));
}

void ToolBarGlyph::Arc(QPointF centre, double radius, double start, double span, double width, bool head)
{
    const double size = width * 2.4;
    // The arc stops where the head begins.
    const double cut = head ? (size * 0.6 / radius) * 180 / std::numbers::pi : 0;
    const double drawn = span > 0 ? span - cut : span + cut;
    _p.setPen(QPen(_ink, width, Qt::SolidLine, Qt::FlatCap));
    _p.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt takes arc angles in sixteenths of a degree.
    _p.drawArc(box, static_cast<int>(start * 16), static_cast<int>(drawn * 16));
    if (head) {
        const double end = start + span;
        const double a = end * std::numbers::pi / 180;
        // The tangent at the arc's end, reversed for clockwise spans. A positive span ending at 90
        // degrees points the head left.
        const QPointF along = (span > 0 ? 1.0 : -1.0) * QPointF(-std::sin(a), -std::cos(a));
        Head(AtAngle(centre, radius, end) + along * size * 0.25, along, size);
    }
}

// The rim straddles the outline, so half its width lies outside the shape. A fully transparent
// fill leaves just the rim.
void ToolBarGlyph::Shape(const QPolygonF& shape, const QColor& fill)
{
    _p.setPen(QPen(Rim(), RimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    _p.setBrush(fill);
    _p.drawPolygon(shape);
}

void ToolBarGlyph::Box(const QRectF& rect, const QColor& fill) { Shape(QPolygonF(rect), fill); }

void ToolBarGlyph::Disc(QPointF centre, double radius, const QColor& fill)
{
    _p.setPen(QPen(Rim(), RimWidth));
    _p.setBrush(fill);
    _p.drawEllipse(centre, radius, radius);
}

void ToolBarGlyph::Ring(QPointF centre, double radius, double width)
{
    _p.setPen(QPen(_ink, width));
    _p.setBrush(Qt::NoBrush);
    _p.drawEllipse(centre, radius, radius);
}

namespace {

QPolygonF HexCorners(QPointF centre, double radius)
{
    QPolygonF hex;
    for (int i = 0; i < 6; ++i) {
        hex << AtAngle(centre, radius, 60.0 * i);
    }
    return hex;
}

} // namespace

void ToolBarGlyph::Hex(QPointF centre, double radius, const QColor& fill) { Shape(HexCorners(centre, radius), fill); }

void ToolBarGlyph::HexOutline(QPointF centre, double radius, double width)
{
    _p.setPen(QPen(_ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    _p.setBrush(Qt::NoBrush);
    _p.drawPolygon(HexCorners(centre, radius));
}

void ToolBarGlyph::Star(QPointF centre, double radius, const QColor& fill)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Outer and inner points alternate every 36 degrees, starting with an outer one straight
        // up.
        star << AtAngle(centre, i % 2 == 0 ? radius : radius * 0.42, 90 + 36.0 * i);
    }
    Shape(star, fill);
}

// Unlike the arrow head, this has a rim and takes its half-width directly: tip (50, 26), direction
// (0, 1), length 16 and half 11 put the base corners at (39, 10) and (61, 10).
void ToolBarGlyph::Triangle(QPointF tip, QPointF dir, double length, double half, const QColor& fill)
{
    dir = Unit(dir);
    const QPointF back = tip - dir * length, side(-dir.y() * half, dir.x() * half);
    Shape(QPolygonF({tip, back + side, back - side}), fill);
}

void ToolBarGlyph::Counter(const QRectF& rect, const QColor& fill)
{
    Box(rect, fill);
    const QRectF in =
        rect.adjusted(rect.width() * 0.2, rect.height() * 0.22, -rect.width() * 0.2, -rect.height() * 0.22);
    _p.setPen(QPen(Rim(), RimWidth * 1.2));
    // This also fills, with the brush left by Box, so the diagonals must come after it.
    _p.drawRect(in);
    _p.drawLine(in.topLeft(), in.bottomRight());
    _p.drawLine(in.bottomLeft(), in.topRight());
}

void ToolBarGlyph::Slabs(double left, double right, double top, int count, int marked)
{
    for (int i = 0; i < count; ++i) {
        // Slabs are 14 high at a pitch of 19, leaving gaps of 5. A marked index outside the count,
        // such as -1, highlights none.
        const double y = top + i * 19;
        Box(QRectF(left + (i % 2) * 3, y, right - left, 14), i == marked ? GlyphGold : GlyphPaper);
    }
}

void ToolBarGlyph::Sword(QPointF hilt, QPointF point)
{
    const QPointF dir = Unit(point - hilt), across(-dir.y(), dir.x());
    Lines({hilt + dir * 14, point}, 8, GlyphPaper);
    Lines({hilt + dir * 14, point}, 2.5, Rim());
    Lines({hilt, hilt + dir * 12}, 8, QColor(120, 80, 40));
    // The guard goes last to cover the joint between grip and blade.
    Lines({hilt + dir * 13 + across * 11, hilt + dir * 13 - across * 11}, 7, GlyphGold);
}

void ToolBarGlyph::CrossedSwords()
{
    Sword({20, 84}, {82, 16});
    Sword({80, 84}, {18, 16});
}

void ToolBarGlyph::Eye(QPointF c, double s)
{
    QPainterPath almond;
    almond.moveTo(c + QPointF(-42, 0) * s);
    // A quadratic curve reaches half its control point's height, so the eye is 38 high at scale 1,
    // not 76.
    almond.quadTo(c + QPointF(0, -38) * s, c + QPointF(42, 0) * s);
    almond.quadTo(c + QPointF(0, 38) * s, c + QPointF(-42, 0) * s);
    _p.setPen(QPen(Rim(), RimWidth));
    _p.setBrush(GlyphPaper);
    _p.drawPath(almond);
    Disc(c, 14 * s, GlyphBlue);
    _p.setPen(Qt::NoPen);
    _p.setBrush(Rim());
    _p.drawEllipse(c, 6 * s, 6 * s);
}

void ToolBarGlyph::Magnifier(QPointF c, double r)
{
    // The handle comes first so that the glass covers its rounded inner end.
    Lines({c + QPointF(r, r) * 0.72, c + QPointF(r, r) * 1.55}, 14, QColor(120, 80, 40));
    Disc(c, r, QColor(200, 225, 245));
    _p.setPen(QPen(_ink, 7));
    _p.setBrush(Qt::NoBrush);
    _p.drawEllipse(c, r, r);
}

void ToolBarGlyph::Padlock(QPointF c, bool open)
{
    const double lift = open ? 12 : 0;
    const QPointF top = c + QPointF(0, -8 - lift);
    _p.setPen(QPen(_ink, 9, Qt::SolidLine, Qt::FlatCap));
    _p.setBrush(Qt::NoBrush);
    _p.drawArc(QRectF(top.x() - 17, top.y() - 17, 34, 34), 0, 180 * 16);
    // The added lift brings this leg down to the body's top edge whether open or closed. When
    // open, the right leg is left out and the bow sits 12 higher.
    _p.drawLine(top + QPointF(-17, 0), top + QPointF(-17, 8 + lift));
    if (!open) {
        _p.drawLine(top + QPointF(17, 0), top + QPointF(17, 8));
    }
    Box(QRectF(c.x() - 26, c.y(), 52, 38), GlyphGold);
    Disc(c + QPointF(0, 15), 5, Rim());
    Lines({c + QPointF(0, 17), c + QPointF(0, 28)}, 5, Rim());
}

void ToolBarGlyph::Wagon(QPointF c, double s)
{
    QPainterPath cover;
    cover.moveTo(c + QPointF(-34, -6) * s);
    cover.cubicTo(c + QPointF(-30, -44) * s, c + QPointF(30, -44) * s, c + QPointF(34, -6) * s);
    cover.closeSubpath();
    _p.setPen(QPen(Rim(), RimWidth));
    _p.setBrush(GlyphPaper);
    _p.drawPath(cover);
    // The bed overlaps the cover's lower edge, and the wheels drawn next overlap the bed.
    Box(QRectF(c.x() - 40 * s, c.y() - 8 * s, 80 * s, 18 * s), QColor(150, 100, 56));
    for (const double x : {-24.0, 24.0}) {
        Disc(c + QPointF(x, 18) * s, 12 * s, QColor(110, 72, 40));
        Disc(c + QPointF(x, 18) * s, 3.5 * s, Rim());
    }
}

void ToolBarGlyph::OrgChart(const QColor& lower)
{
    // The connecting lines are drawn before the boxes, which hide their ends. The lower boxes
    // centre on x = 20, 50 and 80, matching the lines.
    Lines({{50, 30}, {50, 46}}, Thin);
    Lines({{20, 56}, {20, 46}, {80, 46}, {80, 56}}, Thin);
    Lines({{50, 46}, {50, 56}}, Thin);
    Box(QRectF(34, 10, 32, 22), GlyphPaper);
    for (const double x : {6.0, 36.0, 66.0}) {
        Box(QRectF(x, 56, 28, 22), lower);
    }
}

void ToolBarGlyph::Badge(QPointF c, double r, Sign sign, const QColor& fill)
{
    Disc(c, r, fill);
    const double a = r * 0.55;
    const QColor white(255, 255, 255);
    switch (sign) {
    case Sign::Plus:
        Lines({c - QPointF(a, 0), c + QPointF(a, 0)}, r * 0.38, white);
        Lines({c - QPointF(0, a), c + QPointF(0, a)}, r * 0.38, white);
        break;
    case Sign::Minus: Lines({c - QPointF(a, 0), c + QPointF(a, 0)}, r * 0.38, white); break;
    case Sign::Cross:
        // The 0.8 shortens the diagonals, which would otherwise reach 1.41 times as far as the
        // plus sign's arms.
        Lines({c - QPointF(a, a) * 0.8, c + QPointF(a, a) * 0.8}, r * 0.34, white);
        Lines({c + QPointF(-a, a) * 0.8, c + QPointF(a, -a) * 0.8}, r * 0.34, white);
        break;
    }
}

} // namespace art
