// The hex information panel's frames: the tiled background, the terrain boxes, the unit and
// leader cards by nation (plain and selected), the name strip and the scrolling arrows.
#include "PortraitArt.h"

#include <cmath>

namespace art {

namespace {

// Paints the information panel's pieces, with PaintInfo choosing the painter by file. It first
// moves the origin to the frame's top-left corner, which the fixed offsets of the other functions
// rely on. For cards the cell number carries both nation and selection, and for arrows the file's
// own position carries direction and state. Card lays the ground and rules, and the wells, bands
// and lines go on top of it. Portraits are handed on to PaintPortrait with the origin already
// moved.
const QColor Baize{46, 52, 48};
const QColor Rule{214, 196, 140};

// The panel ground: a dark cloth whose weave repeats every 4 pixels, so tiles join.
void Cloth(QPainter& p, const QRectF& r)
{
    p.fillRect(r, Baize);
    p.setPen(QPen(Baize.lighter(112), 1));
    // The half-pixel start centres a one-pixel line on its pixel row. Rows fall at 0.5, 4.5 and so
    // on, columns at 2.5, 6.5, so the weave joins only between tiles whose sides are multiples of
    // 4.
    for (double y = r.top() + 0.5; y < r.bottom(); y += 4) {
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.setPen(QPen(Baize.darker(112), 1));
    for (double x = r.left() + 2.5; x < r.right(); x += 4) {
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
}

// A printed card: a dark ground, a double rule and small corner ornaments.
void Card(QPainter& p, const QRectF& r, const QColor& ground, const QColor& rule, bool selected)
{
    p.fillRect(r, QColor(18, 18, 20));
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    p.fillRect(inner, ground);
    p.setBrush(Qt::NoBrush);
    // Selection changes the colour and thickness of the outer rule; the inner rule and the
    // ornaments keep the card's own colour.
    p.setPen(QPen(selected ? FirstHighlight() : rule, selected ? 2 : 1));
    p.drawRect(inner.adjusted(1.5, 1.5, -1.5, -1.5));
    p.setPen(QPen(rule.darker(130), 1));
    p.drawRect(inner.adjusted(4.5, 4.5, -4.5, -4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(rule);
    // The 4.5 inset is that of the inner rule, so the diamonds sit on its corners and cover them.
    for (const QPointF& c : {inner.topLeft() + QPointF(4.5, 4.5), inner.topRight() + QPointF(-4.5, 4.5),
                             inner.bottomLeft() + QPointF(4.5, -4.5), inner.bottomRight() + QPointF(-4.5, -4.5)}) {
        p.drawPolygon(QPolygonF() << c + QPointF(0, -2.5) << c + QPointF(2.5, 0) << c + QPointF(0, 2.5)
                                  << c + QPointF(-2.5, 0));
    }
}

// A sunken frame around a place of the card that the panel draws into.
void Sunken(QPainter& p, const QRectF& r, const QColor& ground)
{
    // Dark top and left edges with light bottom and right ones make the place look pressed in;
    // swapping them would make it stand out. The tones come from the card's ground, so wells
    // follow its colour.
    p.fillRect(r, ground.darker(135));
    p.setPen(QPen(ground.darker(220), 1));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QPen(ground.lighter(150), 1));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

QColor CardGround(int nation, bool selected)
{
    const QColor base = Mix(NationColour(nation), QColor(34, 34, 38), nation == 2 ? 0.3 : 0.72);
    // Lightening the ground here carries over to the wells and the seal, whose colours are derived
    // from it.
    return selected ? base.lighter(135) : base;
}

// The unit card of nation row (0..5): picture well, name strips, symbol well and a nation band.
void UnitCard(QPainter& p, double w, double h, int nation, bool selected)
{
    const QColor ground = CardGround(nation, selected);
    Card(p, QRectF(0, 0, w, h), ground, Rule, selected);
    p.fillRect(QRectF(8, 6, 6, h - 12), NationColour(nation));
    p.setPen(QPen(Ink(), 1));
    p.drawRect(QRectF(7.5, 5.5, 7, h - 11));
    // The well starts at y = 2 and runs over the card's rules along the top, so it has to come
    // after Card.
    Sunken(p, QRectF(20, 2, 62, 87), ground);
    Sunken(p, QRectF(94, 97, 34, 34), ground);
    p.setPen(QPen(Rule.darker(140), 1));
    for (int i = 0; i < 6; ++i) {
        // Six lines from 20.5 to 90.5, the last ending above the symbol well at 97. They stretch
        // with the card's width.
        p.drawLine(QPointF(102, 20.5 + 14 * i), QPointF(w - 8, 20.5 + 14 * i));
    }
}

void LeaderCard(QPainter& p, double w, double h, int nation, bool selected)
{
    const QColor ground = CardGround(nation, selected);
    Card(p, QRectF(0, 0, w, h), ground, Rule, selected);
    Sunken(p, QRectF(40, 12, 49, 61), ground);
    // The command letter's seal.
    p.setPen(QPen(Rule, 1.2));
    p.setBrush(ground.darker(150));
    // Its left edge at 88.5 meets the picture well, which ends at 89, so the seal is painted after
    // the well.
    p.drawEllipse(QRectF(88.5, 23.5, 24, 24));
    p.setPen(QPen(Rule.darker(140), 1));
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(6, 92.5 + 11 * i), QPointF(w - 8, 92.5 + 11 * i));
    }
}

void NameStrip(QPainter& p, double w, double h)
{
    p.fillRect(QRectF(0, 0, w, h), QColor(30, 30, 34));
    p.setPen(QPen(Rule.darker(150), 1));
    p.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
    p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
}

// A button with a triangle pointing along (dx, dy): raised, pressed, or greyed out.
void Arrow(QPainter& p, double w, double h, int dx, int dy, int state)
{
    const QRectF r(0, 0, w, h);
    const QColor face = state == 2 ? QColor(70, 72, 70) : QColor(88, 96, 86);
    p.fillRect(r, face);
    const QColor light = face.lighter(160), dark = face.darker(200);
    // State 1 swaps the light and dark edges, and the triangle moves one pixel right and down with
    // it. State 2 keeps the raised edges but loses contrast.
    p.setPen(QPen(state == 1 ? dark : light, 1));
    p.drawLine(QPointF(0.5, 0.5), QPointF(w - 0.5, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, h - 0.5));
    p.setPen(QPen(state == 1 ? light : dark, 1));
    p.drawLine(QPointF(0.5, h - 0.5), QPointF(w - 0.5, h - 0.5));
    p.drawLine(QPointF(w - 0.5, 0.5), QPointF(w - 0.5, h - 0.5));
    const double s = std::min(w, h) * 0.32, push = state == 1 ? 1.0 : 0.0;
    // d is the way the tip points and a lies across it. On a 20 by 20 button pointing up, s is
    // 6.4, the tip is at (10, 3.6) and the base at y = 16.4 runs from x = 1.68 to 18.32.
    const QPointF c(w / 2 + push, h / 2 + push), d(dx, dy), a(-dy, dx);
    const QColor ink = state == 2 ? face.lighter(125) : Rule;
    p.setPen(QPen(state == 2 ? face.lighter(125) : Ink(), 0.8));
    p.setBrush(ink);
    p.drawPolygon(QPolygonF() << c + d * s << c - d * s + a * s * 1.3 << c - d * s - a * s * 1.3);
}

} // namespace

void PaintInfo(QPainter& p, ArtFile file, int cell, double w, double h)
{
    // Whole-number halves keep the half-pixel lines sharp: a width of 75 shifts by -37. The shift
    // is not undone here, so the caller has to restore the painter.
    p.translate(-static_cast<int>(w) / 2, -static_cast<int>(h) / 2); // frames draw from their top-left
    const QRectF all(0, 0, w, h);
    switch (file) {
    case ArtFile::BlankboxV:
    case ArtFile::BlankboxH: Cloth(p, all); return;
    case ArtFile::TerrainV:
        Cloth(p, all);
        Card(p, QRectF(16, 0, 160, h), QColor(58, 64, 52), Rule, false);
        return;
    case ArtFile::TerrainH: Card(p, all, QColor(58, 64, 52), Rule, false); return;
    // Even cells are plain and odd ones selected: cell 5 is nation 2, selected.
    case ArtFile::Unitbox: UnitCard(p, w, h, cell / 2, cell % 2 == 1); return;
    case ArtFile::Leaderbox: LeaderCard(p, w, h, cell / 2, cell % 2 == 1); return;
    case ArtFile::Unitname: NameStrip(p, w, h); return;
    case ArtFile::InfoUnits:
    case ArtFile::InfoLeaders:
    case ArtFile::InfoAnon:
    case ArtFile::InfoUnknown: PaintPortrait(p, file, cell, w, h); return;
    default: break;
    }
    // Whatever reaches this point must be one of twelve successive arrow files, three states for
    // each of up, down, left and right. Number 7 gives 7 / 3 = 2, left, and 7 % 3 = 1, pressed.
    // Reordering the enumerators would mix up the arrows.
    const int arrow = static_cast<int>(file) - static_cast<int>(ArtFile::ShiftUpU);
    static constexpr std::array<std::pair<int, int>, 4> ways{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
    const auto [dx, dy] = ways[static_cast<std::size_t>(arrow / 3)];
    Arrow(p, w, h, dx, dy, arrow % 3);
}

} // namespace art
