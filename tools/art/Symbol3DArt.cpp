// The 3D symbol sheets (flags, casualties, wrecks, markers, trail arrows, fortifications,
// leaders' flags) and the bridge pictures of both views, intact and destroyed.
#include "UnitArt.h"

#include <QPainterPath>

#include <cmath>

namespace art {

namespace {

// Paints map symbols and bridges for the 3D sheets, and the bridges of the flat view as well, each
// around the painter's origin in small units that the scale u enlarges. PaintSymbol3D maps ranges
// of cell numbers to painters, and the cells from 24 to 167 go on to NationCell, which picks a
// flag, hidden units or casualties. PaintBridge stands apart and serves both views from one set of
// proportions. The two entry points scale the painter and some helpers also move it without
// undoing this, so the caller must supply a fresh or saved painter for each cell.
const QColor Pole{70, 48, 26};
const QColor Earth{126, 92, 54};
const QColor Red{204, 28, 22};

// A zero vector comes back unchanged, which avoids dividing by zero.
QPointF Unit(const QPointF& v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : v;
}

// A flag on a pole standing at the origin; swallow-tailed for cavalry.
void Flag(QPainter& p, const QColor& colour, bool swallow, bool cross, const QColor& edge = QColor())
{
    p.setPen(QPen(Pole, 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(0, 8), QPointF(0, -13));
    QPolygonF cloth;
    cloth << QPointF(0.6, -13) << QPointF(11, -12.2);
    if (swallow) {
        cloth << QPointF(8, -9.2) << QPointF(11, -6.2);
    } else {
        cloth << QPointF(11, -6.2);
    }
    cloth << QPointF(0.6, -6.8);
    p.setPen(QPen(edge.isValid() ? edge : Ink(), edge.isValid() ? 1.6 : 0.6));
    p.setBrush(colour);
    p.drawPolygon(cloth);
    if (cross) {
        p.setPen(QPen(Paper(), 1.1));
        p.drawLine(QPointF(1, -9.8), QPointF(10.6, -9.3));
        p.drawLine(QPointF(5.6, -12.6), QPointF(5.6, -6.6));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 178, 60));
    p.drawEllipse(QPointF(0, -13.6), 1.1, 1.1);
}

// A fallen man in the nation's coat, lying along the angle.
void Body(QPainter& p, const QPointF& at, double angle, int nation)
{
    const Uniform& u = UniformOf(nation);
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.setPen(QPen(Ink(), 0.4));
    p.setBrush(u.trousers);
    p.drawRect(QRectF(1.2, -0.9, 2.6, 1.8));
    p.setBrush(u.coat);
    p.drawRect(QRectF(-1.6, -1.2, 3.0, 2.4));
    p.setBrush(QColor(226, 184, 150));
    p.drawEllipse(QPointF(-2.5, 0), 0.9, 0.9);
    p.restore();
}

// The seed mixes cell and nation, so cells with the same count still scatter their men
// differently. A musket is added above four men, which among the counts NationCell passes (2, 4
// and 7) means the largest.
void Casualties(QPainter& p, int nation, int count, int seed)
{
    Dice dice(static_cast<unsigned>(seed * 97 + nation));
    for (int j = 0; j < count; ++j) {
        const QPointF at(dice.Range(-11, 11), dice.Range(-5, 7));
        Body(p, at, dice.Range(0, 360), nation);
    }
    if (count > 4) {
        p.setPen(QPen(QColor(60, 44, 30), 0.7));
        p.drawLine(QPointF(-6, 8), QPointF(2, 6)); // a dropped musket
    }
}

void Wheel(QPainter& p, const QPointF& c, double rx, double ry)
{
    p.setPen(QPen(WoodDark, 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rx, ry);
    p.drawLine(c - QPointF(rx, 0), c + QPointF(rx, 0));
    p.drawLine(c - QPointF(0, ry), c + QPointF(0, ry));
}

void Wreck(QPainter& p, int cell)
{
    if (cell < 15) { // a gun knocked off its carriage
        // Cells 12, 13 and 14 tilt the barrel by -20, 5 and 30 degrees. The wheel and the broken
        // timber lie outside the rotation and stay put.
        const double tilt = (cell - 12) * 25.0 - 20;
        Wheel(p, QPointF(-5, 3), 3.2, 3.8);
        p.save();
        p.rotate(tilt);
        p.setPen(QPen(QColor(60, 56, 48), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-4, 1), QPointF(8, -1));
        p.restore();
        p.setPen(QPen(WoodDark, 1.4));
        p.drawLine(QPointF(2, 6), QPointF(9, 4));
    } else if (cell < 18) { // a dead horse
        p.save();
        // Cells 15, 16 and 17 turn the horse by -30, 20 and 70 degrees.
        p.rotate((cell - 15) * 50.0 - 30);
        p.setPen(QPen(Ink(), 0.5));
        p.setBrush(QColor(112, 70, 40));
        p.drawEllipse(QPointF(0, 0), 7, 2.8);
        p.drawEllipse(QPointF(-8, -1.2), 2.6, 1.5);
        p.setPen(QPen(QColor(80, 50, 28), 1.0));
        p.drawLine(QPointF(3, 2), QPointF(7, 5));
        p.drawLine(QPointF(-3, 2), QPointF(-5, 6));
        p.restore();
    } else { // a wrecked wagon
        p.setPen(QPen(Ink(), 0.5));
        p.setBrush(Wood);
        p.drawPolygon(QPolygonF() << QPointF(-9, 0) << QPointF(7, -3) << QPointF(9, 2) << QPointF(-7, 5));
        p.setBrush(QColor(226, 220, 200));
        p.drawPolygon(QPolygonF() << QPointF(-6, -1) << QPointF(-3, -6) << QPointF(4, -7) << QPointF(5, -3));
        Wheel(p, QPointF(-7, 6), 2.6, 3);
    }
}

void SupplySource(QPainter& p)
{
    p.setPen(QPen(Ink(), 0.5));
    for (int j = 0; j < 3; ++j) {
        p.setBrush(QColor(150, 104, 60));
        p.drawRoundedRect(QRectF(-9 + j * 5.5, 0, 4.6, 6), 1.5, 1.5);
    }
    p.setBrush(QColor(200, 170, 110));
    p.drawRect(QRectF(-4, -5, 8, 5));
    // This moves the origin for the flag and is not undone, so the flag has to come last.
    p.translate(7, -1);
    Flag(p, QColor(236, 232, 214), false, false);
}

void TrailArrow3D(QPainter& p, int direction)
{
    const QPointF d = Unit(Ground(direction));
    // The first pass lays a pale arrow 3.6 wide and the second a red one 1.8 wide on top, which
    // leaves a rim of 0.9 on either side to set it off from the ground.
    for (int pass = 0; pass < 2; ++pass) {
        const QColor colour = pass ? Red : Paper();
        p.setPen(QPen(colour, pass ? 1.8 : 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(-d * 4, d * 9);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF() << d * 15 << d * 9 + Across(d) * 4 << d * 9 - Across(d) * 4);
    }
}

void Fortification3D(QPainter& p, int v, bool abatis)
{
    // Turning the flat direction by a right angle gives the line of the hexside, and halving y
    // lays it into the tilted view. Halving before the turn would squash the wrong axis.
    const QPointF along = Unit(QPointF(-Flat(v).y(), Flat(v).x() * 0.5));
    if (abatis) {
        p.setPen(QPen(WoodDark, 1.0, Qt::SolidLine, Qt::RoundCap));
        for (int j = -4; j <= 4; ++j) {
            const QPointF at = along * (j * 3.2);
            p.drawLine(at + QPointF(-2, 2), at + QPointF(2, -4));
            p.drawLine(at + QPointF(2, 2), at + QPointF(-2, -4));
        }
        p.setPen(QPen(Wood, 1.4));
        p.drawLine(along * -14, along * 14);
    } else {
        p.setPen(QPen(Earth, 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(along * -13 + QPointF(0, -1), along * 13 + QPointF(0, -1));
        p.setPen(QPen(QColor(64, 44, 24), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(along * -13 + QPointF(0, 1), along * 13 + QPointF(0, 1));
    }
}

void HiddenUnits(QPainter& p, int nation)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 74));
    for (int j = 0; j < 3; ++j) {
        const double x = -7 + j * 7;
        p.drawRect(QRectF(x - 1.6, -4, 3.2, 8));
        p.drawEllipse(QPointF(x, -5.4), 1.5, 1.5);
    }
    // The flag and the question mark share this shift, which is why the text rectangle can use the
    // flag's own coordinates for the cloth.
    p.translate(8, 2);
    Flag(p, NationColour(nation), false, false);
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setPixelSize(7);
    p.setFont(font);
    p.setPen(Paper());
    p.drawText(QRectF(0.6, -13, 10.4, 6.4), Qt::AlignCenter, "?");
}

// The k is the place within a nation's 24 cells. It also seeds the casualties, so k 12 to 17 are
// six different scatterings of two men. Values 5 to 11 and 21 to 23 draw nothing and leave their
// cells empty.
void NationCell(QPainter& p, int nation, int k)
{
    const QColor colour = NationColour(nation);
    switch (k) {
    case 0: // objective held: a flag on a mound
        p.setPen(QPen(Ink(), 0.5));
        p.setBrush(Earth);
        p.drawEllipse(QPointF(0, 8), 8, 3);
        // Lowering the flag by 1 puts the foot of its pole at y 9, within the mound, which spans 5
        // to 11.
        p.translate(0, 1);
        Flag(p, colour, false, false);
        return;
    case 1: Flag(p, colour, false, true); return;
    case 2: Flag(p, colour, true, false); return;
    case 3: Flag(p, colour, false, true, QColor(214, 178, 60)); return; // the guard's flag, gilt
    case 4: HiddenUnits(p, nation); return;
    default: break;
    }
    if (k >= 12 && k <= 17) {
        Casualties(p, nation, 2, k);
    } else if (k == 18 || k == 19) {
        Casualties(p, nation, 4, k);
    } else if (k == 20) {
        Casualties(p, nation, 7, k);
    }
}

void LeaderFlag3D(QPainter& p, int level, bool highlighted)
{
    // Drawn before the flag: the cloth then covers the inner half of this 3-wide line, and the
    // outer half remains as a glow.
    if (highlighted) {
        p.setPen(QPen(FirstHighlight(), 3.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.6, -13, 10.4, 6.6));
    }
    Flag(p, Paper(), false, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink());
    // Level 0 gives five pips and level 4 gives one. They share a width of 9.6 evenly: a single
    // pip lands at x 6, five run from 2.16 to 9.84.
    const int pips = 5 - level;
    for (int j = 0; j < pips; ++j) {
        p.drawEllipse(QPointF(1.2 + (j + 0.5) * 9.6 / pips, -9.7), 0.8, 0.8);
    }
}

} // namespace

void PaintSymbol3D(QPainter& p, int cell, double u)
{
    p.scale(u, u);
    if (cell == 1) { // melee: crossed sabres in a red ring
        p.setPen(QPen(Red, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 10, 6);
        p.setPen(QPen(Steel, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-7, 6), QPointF(7, -9));
        p.drawLine(QPointF(7, 6), QPointF(-7, -9));
    } else if (cell == 2) {
        p.setPen(QPen(Red, 1.8));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(0, 0), 8, 8);
        p.drawLine(QPointF(-5.6, 5.6), QPointF(5.6, -5.6));
    } else if (cell >= 3 && cell <= 8) {
        TrailArrow3D(p, cell - 3);
    } else if (cell >= 12 && cell <= 18) {
        Wreck(p, cell);
    } else if (cell == 19) {
        SupplySource(p);
    } else if (cell == NeutralObjectiveCell3D) {
        // NationCell leaves the origin lowered by 1, and the grey cloth below relies on that to
        // lie over the nation's coloured one.
        NationCell(p, 0, 0);
        p.setPen(QPen(Ink(), 0.6));
        p.setBrush(QColor(200, 196, 186));
        p.drawRect(QRectF(0.6, -13, 10.4, 6.2));
    } else if (cell >= 24 && cell < 168) {
        // Six nations of 24 cells: cell 92 is 68 past the start, hence nation 2 and k 20, the
        // seven fallen men.
        NationCell(p, (cell - 24) / 24, (cell - 24) % 24);
    } else if (cell >= 168 && cell < 192) {
        // The remainder repeats the six directions, so cells 168 and 174 show the same abatis;
        // from 180 on they are earthworks.
        Fortification3D(p, (cell - 168) % 6, cell < 180);
    } else if (cell >= 192 && cell < 197) {
        LeaderFlag3D(p, cell - 192, false);
    } else if (cell >= 204 && cell < 209) {
        LeaderFlag3D(p, cell - 204, true);
    }
}

void PaintBridge(QPainter& p, int cell, bool tilted, double u)
{
    p.scale(u, u);
    const int column = cell % 3;
    const bool destroyed = cell >= 3;
    // The axis from the hex centre toward the side of the column, and a deck across it.
    const QPointF flat = Flat(column);
    const double squash = tilted ? 0.5 : 1.0, half = tilted ? 30.0 : 7.4, width = tilted ? 9.0 : 2.6;
    // The deck's crosswise direction is turned in the flat plan and squashed afterwards, so that
    // it looks square to the axis once tilted.
    const QPointF along(flat.x(), flat.y() * squash), across = QPointF(-flat.y(), flat.x() * squash) * width;
    const double lift = tilted ? 3.0 : 0.0;
    // Draws a stretch of deck between two fractions of the half length, where -1 and 1 are the
    // ends. The side face goes first so that the deck's edge overlaps it. A stretch gets seven
    // planks whatever its length.
    auto deck = [&](double from, double to) {
        const QPointF a = along * (half * from), b = along * (half * to);
        if (tilted) { // the piers and the side face under the deck
            p.setPen(QPen(Ink(), 0.5));
            p.setBrush(QColor(118, 108, 96));
            p.drawPolygon(QPolygonF() << a + across << b + across << b + across + QPointF(0, lift)
                                      << a + across + QPointF(0, lift));
        }
        p.setPen(QPen(Ink(), tilted ? 0.7 : 0.5));
        p.setBrush(Wood);
        p.drawPolygon(QPolygonF() << a - across << b - across << b + across << a + across);
        p.setPen(QPen(WoodDark, tilted ? 1.2 : 0.6, Qt::SolidLine, Qt::FlatCap));
        for (int j = 1; j < 8; ++j) {
            const QPointF m = a + (b - a) * (j / 8.0);
            p.drawLine(m - across * 0.9, m + across * 0.9);
        }
        p.setPen(QPen(Ink(), tilted ? 1.4 : 0.8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a - across, b - across);
        p.drawLine(a + across, b + across);
    };
    if (!destroyed) {
        deck(-1, 1);
        return;
    }
    // The two stumps leave a gap from -0.3 to 0.35 of the half length, 19.5 units in the tilted
    // view. The timbers below start and end inside that range.
    deck(-1, -0.3);
    deck(0.35, 1);
    // Charred ends and timbers in the gap.
    p.setPen(QPen(QColor(40, 32, 26), tilted ? 1.6 : 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(along * (-half * 0.22) - across * 0.6, along * (half * 0.05) + across * 0.8);
    p.drawLine(along * (half * 0.2) - across, along * (half * 0.1) + across * 0.2);
}

} // namespace art
