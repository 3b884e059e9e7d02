// The 2D symbol sheets: counters in the nation colours, the unit symbols drawn over them in the
// three styles (boxed military symbols, bare strokes, formation blocks), markers, trail arrows,
// objectives, fortifications, leaders' flags and the compass rose.
#include "UnitArt.h"

#include <QPainterPath>

#include <cmath>

namespace art {

namespace {

// The counter square of a sheet size, around the painter's origin at the cell centre.
struct Counter {
    // The square's centre relative to the cell centre, its side and the cell's side, in pixels;
    // size picks stroke widths and, at 0, simpler details.
    QPointF c;
    double s;
    double cell;
    int size;
    // A positive grow pushes each edge outward and a negative one pulls it in, so Rect(-s * 0.2)
    // is a square of 0.6 s.
    QRectF Rect(double grow = 0) const
    {
        return {c.x() - s / 2 - grow, c.y() - s / 2 - grow, s + 2 * grow, s + 2 * grow};
    }
    // Turns fractions of the side into cell pixels: (0, 0) is the counter's centre and 0.5 reaches
    // an edge. With s = 24, At(0.25, 0) lies 6 pixels to the right.
    QPointF At(double x, double y) const { return c + QPointF(x * s, y * s); }
    double Line() const { return size == 0 ? 0.9 : size == 1 ? 1.0 : 1.6; }
};

// Sizes 0 and 1 share the 32-pixel cell, but size 0 has a 12-pixel counter set one pixel above the
// centre. A size other than 0 or 1 gets the 48-pixel counter in a 64-pixel cell.
Counter CounterOf(int size)
{
    switch (size) {
    case 0: return {{0, -1}, 12, 32, 0};
    case 1: return {{0, 0}, 24, 32, 1};
    default: return {{0, 0}, 48, 64, 2};
    }
}

enum Arm { Infantry, Cavalry, Artillery };
// Militia is the one variant that both infantry and cavalry have in the table below; the other
// variants belong to a single arm, and Plain marks each arm's basic row.
enum Mark { Plain, Guard, Light, Restricted, Militia, Pioneer, Heavy, Dragoon, FootGun, HorseGun, Emplaced };
struct UnitKind {
    Arm arm;
    Mark mark;
};

// The unit kind of a base cell b (48 .. 264), or false for a cell that starts no unit row.
bool KindOfBase(int base, UnitKind& kind)
{
    // Each entry is the first cell of a row of twelve: six facings of the first formation, then
    // six of the second. The gap from 84 to 143 holds cells that are not units.
    static const std::array<std::pair<int, UnitKind>, 14> table{{
        {48, {Infantry, Plain}},
        {60, {Cavalry, Plain}},
        {72, {Artillery, Plain}},
        {144, {Infantry, Guard}},
        {156, {Infantry, Light}},
        {168, {Infantry, Restricted}},
        {180, {Infantry, Militia}},
        {192, {Infantry, Pioneer}},
        {204, {Cavalry, Heavy}},
        {216, {Cavalry, Militia}},
        {228, {Cavalry, Dragoon}},
        {240, {Artillery, FootGun}},
        {252, {Artillery, HorseGun}},
        {264, {Artillery, Emplaced}},
    }};
    for (const auto& [b, k] : table) {
        if (b == base) {
            kind = k;
            return true;
        }
    }
    // The kind is left untouched here, so a caller must not read it after a false result.
    return false;
}

// Square caps and mitred joins keep the corners of boxes sharp; a line drawn with this pen runs
// half its width past both end points.
QPen InkPen(double width) { return QPen(Ink(), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin); }

// Filled and outlined with whatever pen and brush the caller has set. The direction has to be a
// unit vector for len and half to come out in pixels.
void Triangle(QPainter& p, const QPointF& tip, const QPointF& dir, double len, double half)
{
    const QPointF back = tip - dir * len, side = Across(dir) * half;
    p.drawPolygon(QPolygonF() << tip << back + side << back - side);
}

// A bold character centred on the point, ringed in ink when outline is above 0.
void Text(QPainter& p, const QPointF& centre, double height, const QString& text, const QColor& fill, double outline)
{
    QFont font("Liberation Sans");
    font.setBold(true);
    // Rounding to whole pixels could make the letter vanish on small counters, so the height is
    // held at 6 or more.
    font.setPixelSize(std::max(6, static_cast<int>(std::lround(height))));
    p.setFont(font);
    // Twice the height each way leaves the glyph room, and centring the text in this box puts it
    // on the point without measuring the font.
    const QRectF box(centre.x() - height, centre.y() - height, 2 * height, 2 * height);
    if (outline > 0) {
        p.setPen(Ink());
        // The ring is made of eight ink copies shifted by outline pixels in steps of 45 degrees.
        // They must come before the fill, which covers their middle.
        for (int j = 0; j < 8; ++j) {
            const double a = j * M_PI / 4;
            p.drawText(box.translated(std::cos(a) * outline, std::sin(a) * outline), Qt::AlignCenter, text);
        }
    }
    p.setPen(fill);
    p.drawText(box, Qt::AlignCenter, text);
}

// The arm's mark and the variant's addition inside a box.
void ArmMark(QPainter& p, const QRectF& box, const UnitKind& kind, double line, const QColor& ink)
{
    p.setPen(QPen(ink, line, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const double h = box.height();
    // The band of the guard and the grey lower half of the militia are laid down first, so that
    // the arm's strokes run over them.
    if (kind.mark == Guard) {
        p.fillRect(QRectF(box.left(), box.top(), box.width(), h * 0.26), ink);
    } else if (kind.mark == Militia) {
        p.fillRect(QRectF(box.left(), box.center().y(), box.width(), h / 2), QColor(170, 166, 156));
    }
    switch (kind.arm) {
    case Infantry:
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.topRight());
        break;
    case Cavalry:
        p.drawLine(box.bottomLeft(), box.topRight());
        // Heavy cavalry gets a second stroke below the first, from 30% along the bottom edge to
        // 35% down the right edge.
        if (kind.mark == Heavy) {
            p.drawLine(box.bottomLeft() + QPointF(box.width() * 0.3, 0), box.topRight() + QPointF(0, h * 0.35));
        } else if (kind.mark == Dragoon) {
            p.drawLine(box.topLeft(), box.center());
        }
        break;
    case Artillery:
        // The dot is filled without a pen so that its radius stays exactly 0.2 of the box height;
        // the pen comes back for the bar or diagonal that follows.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(box.center(), h * 0.2, h * 0.2);
        p.setPen(QPen(ink, line, Qt::SolidLine, Qt::FlatCap));
        if (kind.mark == FootGun) {
            p.drawLine(box.center() + QPointF(-box.width() * 0.32, h * 0.3),
                       box.center() + QPointF(box.width() * 0.32, h * 0.3));
        } else if (kind.mark == HorseGun) {
            p.drawLine(box.bottomLeft(), box.topRight());
        }
        break;
    }
    p.setPen(QPen(ink, line, Qt::SolidLine, Qt::FlatCap));
    // The artillery case leaves the ink as the brush, so it is cleared before the variants'
    // outlines are drawn.
    p.setBrush(Qt::NoBrush);
    if (kind.mark == Light) {
        p.drawEllipse(box.center() + QPointF(0, h * 0.02), h * 0.2, h * 0.16);
    } else if (kind.mark == Restricted) {
        p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    } else if (kind.mark == Pioneer) {
        // The castle is 0.4 of the box wide with a notch in its middle third. Its legs end 0.08 of
        // the height above the bottom edge, and the polyline leaves the foot open.
        const double w = box.width() * 0.4, y = box.bottom() - h * 0.3, x = box.center().x() - w / 2;
        QPolygonF castle;
        castle << QPointF(x, y + h * 0.22) << QPointF(x, y) << QPointF(x + w / 3, y) << QPointF(x + w / 3, y + h * 0.12)
               << QPointF(x + 2 * w / 3, y + h * 0.12) << QPointF(x + 2 * w / 3, y) << QPointF(x + w, y)
               << QPointF(x + w, y + h * 0.22);
        p.drawPolyline(castle);
    } else if (kind.mark == Emplaced) {
        QPolygonF teeth;
        // Seven points along the bottom edge, the odd ones pushed 0.18 of the height below it,
        // make three teeth hanging outside the box.
        for (int j = 0; j <= 6; ++j) {
            teeth << QPointF(box.left() + box.width() * j / 6.0, box.bottom() + (j % 2 ? h * 0.18 : 0));
        }
        p.drawPolyline(teeth);
    }
}

// The facing mark at the counter's edge: a light wedge for the first formation, a dark notched
// arrowhead for the second (column, mounted, limbered).
void FacingMark(QPainter& p, const Counter& k, int facing, bool second, const QColor& fill)
{
    const QPointF d = Flat(facing), side = Across(d);
    // The distance from the centre of a unit square to its edge along d: 0.5 straight up, 0.707
    // towards a corner.
    const double reach = 0.5 / std::max(std::abs(d.x()), std::abs(d.y()));
    // Capping the reach at 0.62 keeps marks near a corner from running out into it, and taking off
    // a line width leaves the border clear. Facing up at size 1, the tip sits 24 * 0.5 - 1 = 11
    // pixels from the centre.
    const QPointF tip = k.c + d * (k.s * std::min(reach, 0.62) - k.Line());
    // The smallest counter gets a proportionally longer mark, 3.6 pixels instead of the 2.4 that
    // 0.2 would give.
    const double len = k.s * (k.size == 0 ? 0.3 : 0.2), half = len * (second ? 0.85 : 0.95);
    const QPointF back = tip - d * len;
    QPolygonF mark;
    mark << tip << back + side * half;
    if (second) {
        // The notch is an extra point between the two rear corners, pulled 45% of the length
        // towards the tip; the points must be added in this order to go round the outline.
        mark << back + d * (len * 0.45);
    }
    mark << back - side * half;
    // The second formation's mark is dark, so the two read apart even at the smallest size.
    p.setPen(QPen(second ? fill : Ink(), k.Line() * 0.8));
    p.setBrush(second ? Ink() : fill);
    p.drawPolygon(mark);
}

// Draws over a counter background without painting one itself: box, arm mark, size strokes, then
// the facing mark on top.
void NatoUnit(QPainter& p, const Counter& k, const UnitKind& kind, int facing, bool second)
{
    // The box sits low enough that the size mark above it clears an Up facing mark.
    const QRectF box(k.c.x() - k.s * 0.33, k.c.y() - k.s * 0.06, k.s * 0.66, k.s * 0.34);
    p.setPen(InkPen(k.Line()));
    p.setBrush(Paper());
    p.drawRect(box);
    // The box is shrunk by half a line so that the arm's strokes start at the inner edge of its
    // border instead of crossing it.
    ArmMark(p, box.adjusted(k.Line() / 2, k.Line() / 2, -k.Line() / 2, -k.Line() / 2), kind, k.Line() * 0.9, Ink());
    if (k.size > 0) {
        // The size mark above the box: two strokes for battalions and regiments, one for batteries.
        const int strokes = kind.arm == Artillery ? 1 : 2;
        p.setPen(QPen(Paper(), k.Line() * 1.2, Qt::SolidLine, Qt::FlatCap));
        for (int j = 0; j < strokes; ++j) {
            // Centres the strokes on the counter: two of them stand at -0.05 and +0.05 of the
            // side, a single one at 0.
            const double x = k.c.x() + (j - (strokes - 1) / 2.0) * k.s * 0.1;
            // The strokes span 0.10 to 0.20 of the side above the centre. At size 1 an Up facing
            // mark ends 6.2 pixels out, about 0.26 of the side, so the two do not touch.
            p.drawLine(QPointF(x, box.top() - k.s * 0.04), QPointF(x, box.top() - k.s * 0.14));
        }
    }
    FacingMark(p, k, facing, second, Paper());
}

void AltUnit(QPainter& p, const Counter& k, const UnitKind& kind, int facing, bool second)
{
    const QRectF box(k.c.x() - k.s * 0.3, k.c.y() - k.s * 0.24, k.s * 0.6, k.s * 0.48);
    // The strokes are drawn twice, wide in ink and then half as wide in paper, which leaves a dark
    // rim of 0.7 line widths on either side. The mark stays legible on the nation colour without a
    // box behind it.
    for (int pass = 0; pass < 2; ++pass) {
        ArmMark(p, box, kind, k.Line() * (pass ? 1.4 : 2.8), pass ? Paper() : Ink());
    }
    FacingMark(p, k, facing, second, FirstHighlight().lighter(110));
}

// The whole block is turned to its facing, so no separate facing mark is drawn. Guard and militia
// show by fill alone, and the remaining variants look like their arm's plain unit.
void BlockUnit(QPainter& p, const Counter& k, const UnitKind& kind, int facing, bool second)
{
    const QPointF d = Flat(facing);
    // atan2 gives -90 degrees for Up, so adding 90 makes Up the unrotated case. In the turned
    // frame the front is therefore always the top edge, at negative y.
    const double angle = std::atan2(d.y(), d.x()) * 180.0 / M_PI + 90.0;
    const bool deep = second && kind.arm == Infantry;
    // Infantry in its second formation turns from wide to deep: at size 1 from about 18 by 6
    // pixels to about 8 by 14.
    const double w = k.s * (deep ? 0.34 : kind.arm == Artillery ? 0.46 : 0.76), h = k.s * (deep ? 0.6 : 0.26);
    p.save();
    p.translate(k.c);
    p.rotate(angle);
    const QColor fill = kind.mark == Guard     ? QColor(236, 206, 96)
                        : kind.mark == Militia ? QColor(190, 186, 176)
                                               : Paper();
    p.setPen(InkPen(k.Line()));
    p.setBrush(fill);
    const QRectF block(-w / 2, -h / 2, w, h);
    p.drawRect(block);
    p.setPen(InkPen(k.Line() * 1.8));
    p.drawLine(block.topLeft(), block.topRight()); // the front
    p.setPen(InkPen(k.Line()));
    if (kind.arm == Cavalry) {
        p.drawLine(block.bottomLeft(), block.topRight());
        if (second) {
            p.drawLine(block.bottomLeft() + QPointF(w * 0.4, 0), block.topRight() + QPointF(0, h * 0.6));
        }
    } else if (kind.arm == Artillery) {
        p.setBrush(Ink());
        p.drawEllipse(QPointF(0, h * 0.1), h * 0.22, h * 0.22);
        // In the first formation the barrel sticks out 0.14 of the side beyond the front; in the
        // second it stops at the front edge.
        p.drawLine(QPointF(0, 0), QPointF(0, -h / 2 - (second ? 0 : k.s * 0.14)));
    }
    p.restore();
}

// A look of 1 or 2 adds a highlight frame and 3 a question mark; 0 leaves the counter plain.
void CounterBackground(QPainter& p, const Counter& k, int nation, int look)
{
    const QColor fill = Mix(NationColour(nation), QColor(128, 128, 128), 0.18);
    const QRectF r = k.Rect();
    p.setPen(InkPen(k.Line()));
    p.setBrush(fill);
    p.drawRect(r);
    // The printed bevel: light along the top and left, dark along the bottom and right.
    const double b = k.Line();
    p.setPen(QPen(fill.lighter(150), b, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(r.topLeft() + QPointF(b, b), r.topRight() + QPointF(-b, b));
    p.drawLine(r.topLeft() + QPointF(b, b), r.bottomLeft() + QPointF(b, -b));
    if (look == 1 || look == 2) {
        // The frame keeps at least 2 pixels, since 0.14 of the 12-pixel counter would be just
        // 1.68.
        const double w = std::max(2.0, k.s * 0.14);
        p.setPen(
            QPen(look == 1 ? FirstHighlight() : SecondHighlight(), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // A pen straddles its path, so the rectangle is inset by half the frame's width plus half
        // the border's. The frame then begins where the border ends and covers the bevel line.
        p.drawRect(r.adjusted(w / 2 + b / 2, w / 2 + b / 2, -w / 2 - b / 2, -w / 2 - b / 2));
    } else if (look == 3) {
        Text(p, k.c, k.s * 0.75, "?", Paper(), k.Line() * 0.6);
    }
}

void Star(QPainter& p, const QPointF& c, double r, const QColor& fill, double line)
{
    QPolygonF star;
    for (int j = 0; j < 10; ++j) {
        // The ten corners alternate between the full radius and 0.42 of it, starting at -90
        // degrees so that one point is straight up.
        const double a = -M_PI / 2 + j * M_PI / 5, rr = j % 2 ? r * 0.42 : r;
        star << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
    p.setPen(InkPen(line));
    p.setBrush(fill);
    p.drawPolygon(star);
}

void Objective(QPainter& p, const Counter& k, const QColor& fill)
{
    // The smallest size uses a fixed 6.5 pixels, as 0.3 of its 32-pixel cell would give a disc of
    // 9.6, far larger than its 12-pixel counter. The disc is centred on the cell, not on the
    // counter's shifted centre.
    const double r = k.size == 0 ? 6.5 : k.cell * 0.3;
    p.setPen(InkPen(k.Line()));
    p.setBrush(Paper());
    p.drawEllipse(QPointF(0, 0), r, r);
    Star(p, QPointF(0, 0), r * 0.85, fill, k.Line() * 0.8);
}

void TrailArrow(QPainter& p, const Counter& k, int direction)
{
    const QPointF d = Flat(direction);
    const double c = k.cell, w = k.size == 2 ? 3.2 : 1.8;
    // The shaft starts a little behind the cell centre and the tip stops just short of half a
    // cell: 15.04 of 16 pixels in a 32-pixel cell.
    const QPointF from = -d * c * 0.12, tip = d * c * 0.47;
    // The first pass lays a paper-coloured arrow 1.2 pixels larger all round, and the red one goes
    // over it, leaving a light rim that stands out from dark ground.
    for (int pass = 0; pass < 2; ++pass) {
        const QColor colour = pass ? QColor(196, 30, 24) : Paper();
        const double grow = pass ? 0 : 1.2;
        p.setPen(QPen(colour, w + 2 * grow, Qt::SolidLine, Qt::RoundCap));
        // The shaft stops 0.16 of the cell before the tip while the head is 0.2 long, so they
        // overlap and no gap shows; a longer shaft would blunt the point.
        p.drawLine(from, tip - d * c * 0.16);
        // In the red pass the width is 0, which Qt draws as a line one pixel wide, not as no line.
        p.setPen(QPen(colour, grow * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(colour);
        Triangle(p, tip, d, c * 0.2, c * 0.12);
    }
}

void Marker(QPainter& p, const Counter& k, int cell)
{
    const double r = k.cell * 0.34, line = k.size == 2 ? 2.6 : 1.5;
    switch (cell) {
    case 0: // occupied, units switched off: a blank counter
        p.setPen(InkPen(k.Line()));
        p.setBrush(Paper());
        p.drawRect(k.Rect(-k.s * 0.2));
        break;
    case 1: // melee defender or fire target: red sights
        p.setPen(QPen(QColor(210, 24, 20), line));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), r, r);
        // Four ticks from 0.55 to 1.3 of the radius cross the circle and leave the middle open, so
        // what lies on the hex stays visible.
        for (int j = 0; j < 4; ++j) {
            const QPointF d(std::cos(j * M_PI / 2), std::sin(j * M_PI / 2));
            p.drawLine(d * r * 0.55, d * r * 1.3);
        }
        break;
    case 2:
    case 10: // blocked line of sight
        p.setPen(QPen(QColor(210, 24, 20), line));
        // The white is partly transparent, letting the map show through the disc.
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(0, 0), r * 0.8, r * 0.8);
        // The slash ends at 0.56 of r on both axes, about 0.79 of r from the centre, so it just
        // meets the circle of radius 0.8 r.
        p.drawLine(QPointF(-r * 0.56, r * 0.56), QPointF(r * 0.56, -r * 0.56));
        break;
    case 11: // unseen enemies
        Text(p, QPointF(0, 0), k.cell * 0.62, "?", QColor(210, 24, 20), k.Line());
        break;
    default: break;
    }
}

// The ink pen and paper brush set here serve as the default for the cases, which replace them
// where a symbol differs. An unlisted cell draws nothing.
void Special(QPainter& p, const Counter& k, int cell)
{
    const double l = k.Line();
    p.setPen(InkPen(l));
    p.setBrush(Paper());
    switch (cell) {
    case 42:
    case 88: { // infantry in square: a hollow square of ranks
        const QRectF outer = k.Rect(-k.s * 0.16), inner = k.Rect(-k.s * 0.3);
        // A painter path fills by the odd-even rule unless told otherwise, so the inner rectangle
        // becomes a hole and the counter's colour shows through it.
        QPainterPath path;
        path.addRect(outer);
        path.addRect(inner);
        p.drawPath(path);
        break;
    }
    case 43:
    case 89: // skirmishers: a loose chain of men
        for (int j = 0; j < 5; ++j) {
            p.drawEllipse(k.At(-0.34 + j * 0.17, j % 2 ? -0.06 : 0.08), k.s * 0.07, k.s * 0.07);
        }
        break;
    case 44: { // routed: a broken box
        const QRectF box(k.c.x() - k.s * 0.33, k.c.y() - k.s * 0.2, k.s * 0.66, k.s * 0.42);
        p.drawRect(box);
        p.setPen(QPen(QColor(200, 24, 20), l * 1.6));
        p.drawPolyline(QPolygonF() << box.topLeft() + QPointF(k.s * 0.12, 0) << k.At(-0.04, -0.02) << k.At(0.06, 0.05)
                                   << box.bottomRight() - QPointF(k.s * 0.14, 0));
        break;
    }
    case 45: { // uncrewed guns: the artillery box with its dot hollow and no crew
        const QRectF box(k.c.x() - k.s * 0.33, k.c.y() - k.s * 0.12, k.s * 0.66, k.s * 0.42);
        p.setPen(QPen(Ink(), l, Qt::DashLine));
        p.drawRect(box);
        // Back to a solid pen, or the circle would come out dashed like the box.
        p.setPen(InkPen(l));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.center(), box.height() * 0.22, box.height() * 0.22);
        break;
    }
    case 46: // supply source: a depot flag over a triangle
        p.drawPolygon(QPolygonF() << k.At(0, -0.3) << k.At(0.32, 0.28) << k.At(-0.32, 0.28));
        p.drawLine(k.At(-0.18, 0.12), k.At(0.18, 0.12));
        break;
    case 47: // ship
        p.drawPolygon(QPolygonF() << k.At(-0.4, 0.1) << k.At(0.4, 0.1) << k.At(0.28, 0.3) << k.At(-0.28, 0.3));
        p.drawLine(k.At(0, 0.1), k.At(0, -0.38));
        p.drawPolygon(QPolygonF() << k.At(0.03, -0.34) << k.At(0.28, 0.02) << k.At(0.03, 0.02));
        break;
    case 85: // supply wagon: box on two wheels
        p.drawRect(QRectF(k.At(-0.34, -0.2), k.At(0.34, 0.12)));
        // The wheels come after the box because they overlap its lower edge slightly: they start
        // at 0.10 of the side and the box ends at 0.12.
        p.drawEllipse(k.At(-0.2, 0.2), k.s * 0.1, k.s * 0.1);
        p.drawEllipse(k.At(0.2, 0.2), k.s * 0.1, k.s * 0.1);
        break;
    case 87: // disorder
        p.setPen(QPen(QColor(210, 24, 20), l * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF() << k.At(-0.36, 0.1) << k.At(-0.18, -0.2) << k.At(0, 0.18) << k.At(0.18, -0.2)
                                   << k.At(0.36, 0.1));
        break;
    default: break;
    }
}

// Fortification v at levels 0 (small) or 1 and 2: abatis a row of crossed stakes, trench a
// zigzag earthwork, lying across the hex at one of six angles.
void Fortification(QPainter& p, const Counter& k, int v, bool abatis)
{
    const double len = k.cell * (k.size == 0 ? 0.36 : 0.4), l = k.size == 2 ? 2.0 : 1.1;
    p.save();
    // Six steps of 30 degrees cover 0 to 150; at 180 the straight work would lie along the same
    // line again. It turns about the cell centre, since the painter is not moved to the counter's.
    p.rotate(v * 30.0);
    if (abatis) {
        p.setPen(QPen(QColor(92, 58, 26), l, Qt::SolidLine, Qt::RoundCap));
        // Seven crosses spaced len / 3.5 apart reach 0.96 of len at the outermost, inside the rail
        // that ties them together.
        for (int j = -3; j <= 3; ++j) {
            const double x = j * len / 3.5;
            p.drawLine(QPointF(x - len * 0.1, len * 0.12), QPointF(x + len * 0.1, -len * 0.12));
            p.drawLine(QPointF(x + len * 0.1, len * 0.12), QPointF(x - len * 0.1, -len * 0.12));
        }
        p.drawLine(QPointF(-len, 0), QPointF(len, 0));
    } else {
        QPolygonF zig;
        // Nine points from -len to len alternate across the axis, giving eight slanted legs.
        for (int j = 0; j <= 8; ++j) {
            zig << QPointF(-len + j * len / 4, j % 2 ? -len * 0.12 : len * 0.12);
        }
        p.setPen(QPen(QColor(120, 84, 44), l * 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(zig);
        // The same zigzag again at a third of the width, which leaves the brown showing as a bank
        // on both sides of the dark ditch.
        p.setPen(QPen(QColor(44, 30, 16), l * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(zig);
    }
    p.restore();
}

// Panel formation pictures: extended line, shortened line, line, column, by facing.
void Formation(QPainter& p, const Counter& k, int kind, int facing)
{
    const QPointF d = Flat(facing);
    const double w = k.s * (kind == 0   ? 0.92
                            : kind == 1 ? 0.5
                            : kind == 2 ? 0.72
                                        : 0.3),
                 h = k.s * (kind == 3 ? 0.62 : 0.2);
    p.save();
    p.translate(k.c);
    // Turned as in BlockUnit, so the thick line along the top edge marks the front.
    p.rotate(std::atan2(d.y(), d.x()) * 180.0 / M_PI + 90.0);
    p.setPen(InkPen(k.Line()));
    p.setBrush(Paper());
    p.drawRect(QRectF(-w / 2, -h / 2, w, h));
    p.setPen(InkPen(k.Line() * 2));
    p.drawLine(QPointF(-w / 2, -h / 2), QPointF(w / 2, -h / 2));
    // The dotted ends run out to 0.46 of the side, half the width of the extended line (0.92), and
    // so show the front that the shortened line has given up.
    if (kind == 1) {
        p.setPen(QPen(Paper(), k.Line(), Qt::DotLine));
        p.drawLine(QPointF(-k.s * 0.46, 0), QPointF(-w / 2 - 1, 0));
        p.drawLine(QPointF(w / 2 + 1, 0), QPointF(k.s * 0.46, 0));
    }
    p.restore();
}

void LeaderFlag(QPainter& p, const Counter& k, int level)
{
    const double l = k.Line();
    p.setPen(QPen(Ink(), l * 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(k.At(-0.3, 0.36), k.At(-0.3, -0.38));
    const QRectF flag(k.At(-0.3, -0.38), k.At(0.36, 0.06));
    p.setPen(InkPen(l));
    p.setBrush(Paper());
    p.drawRect(flag);
    // Pips: five for an army down to one for a brigade; none for any other leader.
    const int pips = level < 5 ? 5 - level : 0;
    p.setPen(Qt::NoPen);
    p.setBrush(Ink());
    for (int j = 0; j < pips; ++j) {
        // Dividing by one more than the count leaves equal gaps at both ends as well as between
        // the pips. This stays within the loop, which does not run for a count of 0.
        const double step = flag.width() / (pips + 1);
        // The radius follows the spacing so that pips do not touch, up to 0.06 of the side. At
        // size 1 five pips get 0.95 pixels each and a lone one 1.44.
        p.drawEllipse(QPointF(flag.left() + step * (j + 1), flag.center().y()), std::min(step * 0.36, k.s * 0.06),
                      std::min(step * 0.36, k.s * 0.06));
    }
}

void CompassRose(QPainter& p, double scale)
{
    // The rose is laid out for a 32-pixel cell and enlarged from there. The scale is not undone on
    // return, so anything drawn afterwards with the same painter state is scaled too.
    p.scale(scale, scale);
    // Eight points, the four main ones long; north dark red, the others lighter.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 - M_PI / 2, len = i % 2 ? 8.5 : 14.5, half = i % 2 ? 2.2 : 3.2;
        const QPointF tip(std::cos(a) * len, std::sin(a) * len);
        // Half the base, at right angles to the point; its negative gives the other corner, so
        // each base passes through the centre. The disc drawn last hides where they meet.
        const QPointF left(std::cos(a - M_PI / 2) * half, std::sin(a - M_PI / 2) * half);
        p.setPen(QPen(QColor(20, 20, 24), 0.9));
        p.setBrush(i == 0 ? QColor(160, 30, 24) : i % 2 ? QColor(200, 196, 184) : QColor(40, 40, 48));
        p.drawPolygon(QPolygonF() << tip << left << -left);
    }
    p.setBrush(QColor(240, 232, 210));
    p.drawEllipse(QPointF(0, 0), 2.6, 2.6);
}

void Unit(QPainter& p, const Counter& k, int cell, int style)
{
    // Integer division rounds down to the start of the row of twelve. Cell 163 gives base 156,
    // light infantry, and its offset of 7 means facing 1 in the second formation.
    const int base = 48 + (cell - 48) / 12 * 12, facing = (cell - base) % 6;
    const bool second = cell - base >= 6;
    UnitKind kind;
    // The kind has no value until the lookup succeeds, so the return has to come before the styles
    // use it.
    if (!KindOfBase(base, kind)) {
        return;
    }
    switch (style) {
    case 0: NatoUnit(p, k, kind, facing, second); break;
    case 1: AltUnit(p, k, kind, facing, second); break;
    default: BlockUnit(p, k, kind, facing, second); break;
    }
}

} // namespace

// The painter's origin must be the cell centre. The cell number alone picks the symbol, except
// that size changes the meaning of 96 to 119 and style matters just for units.
void PaintSymbol2D(QPainter& p, int cell, int size, int style)
{
    const Counter k = CounterOf(size);
    // Tested ahead of the range up to 11, which contains this cell and would hand it to Marker,
    // where it draws nothing.
    if (cell == 9) {
        CompassRose(p, k.cell / 32.0);
    } else if (cell <= 11) {
        cell >= 3 && cell <= 8 ? TrailArrow(p, k, cell - 3) : Marker(p, k, cell);
    } else if (cell < 36) {
        // Four looks for each of six nations: cell 21 is 9 past the start, so nation 2 with look
        // 1.
        CounterBackground(p, k, (cell - 12) / 4, (cell - 12) % 4);
    } else if (cell < 42) {
        Objective(p, k, NationColour(cell - 36));
    } else if (cell == NeutralObjectiveCell2D) {
        Objective(p, k, QColor(200, 196, 186));
    } else if (cell >= 96 && cell < 120) {
        // At the smallest size these cells are fortifications, abatis below 108 and trenches from
        // there; at the larger sizes they are four formations of six facings each.
        if (size == 0) {
            Fortification(p, k, (cell - 96) % 6, cell < 108);
        } else {
            Formation(p, k, (cell - 96) / 6, (cell - 96) % 6);
        }
    } else if (cell >= 120 && cell < 144) {
        // Twelve cells for each kind of work but six angles, so the pictures repeat after six: 120
        // and 126 look the same.
        Fortification(p, k, (cell - 120) % 6, cell < 132);
    } else if (cell >= 276 && cell <= 281) {
        LeaderFlag(p, k, cell - 276);
    } else if ((cell >= 48 && cell < 84) || (cell >= 144 && cell < 276)) {
        Unit(p, k, cell, style);
    } else {
        Special(p, k, cell);
    }
}

} // namespace art
