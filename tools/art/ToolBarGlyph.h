// The pen of the toolbar's button pictures: a button cell seen as a square of 100 x 100
// units, whatever its size in pixels, and the strokes and shapes the pictures are made of
// (arrows, turning arrows, counters, stacks, hexes, swords, padlocks and the like).
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <initializer_list>

namespace art {

class ToolBarGlyph {
public:
    // The stroke widths, in units.
    static constexpr double Bold = 10;
    static constexpr double Thin = 6;

    // Draws into the cell; the pressed look draws a little lower and to the right, in a
    // warmer ink.
    ToolBarGlyph(QPainter& p, const QRect& cell, bool pressed);
    ~ToolBarGlyph();
    ToolBarGlyph(const ToolBarGlyph&) = delete;
    ToolBarGlyph& operator=(const ToolBarGlyph&) = delete;

    QPainter& P() { return _p; }
    // The light colour the strokes are drawn in, and the dark one that rims the shapes.
    QColor Ink() const { return _ink; }
    static QColor Rim() { return {28, 26, 24}; }

    // Strokes with round ends, in the ink unless told.
    void Line(QPointF a, QPointF b, double width = Bold);
    void Lines(std::initializer_list<QPointF> points, double width = Bold);
    void Lines(std::initializer_list<QPointF> points, double width, const QColor& colour);
    void Dashed(QPointF a, QPointF b, double width = Thin);
    // A line ending in an arrowhead at to.
    void Arrow(QPointF from, QPointF to, double width = Bold);
    // A solid arrowhead whose tip is at tip, pointing along dir.
    void Head(QPointF tip, QPointF dir, double size = 24);
    // An arc about the centre from start degrees over span degrees (counter-clockwise
    // positive, 0 to the right); with head an arrowhead ends it.
    void Arc(QPointF centre, double radius, double start, double span, double width = Bold, bool head = false);

    // Filled shapes with a dark rim.
    void Shape(const QPolygonF& shape, const QColor& fill);
    void Box(const QRectF& rect, const QColor& fill);
    void Disc(QPointF centre, double radius, const QColor& fill);
    void Ring(QPointF centre, double radius, double width = Bold);
    void Hex(QPointF centre, double radius, const QColor& fill);
    // A hex's outline alone, in the ink.
    void HexOutline(QPointF centre, double radius, double width = Thin);
    void Star(QPointF centre, double radius, const QColor& fill);
    void Triangle(QPointF tip, QPointF dir, double length, double half, const QColor& fill);

    // A unit counter: a box with the crossed lines of infantry.
    void Counter(const QRectF& rect, const QColor& fill);
    // A stack seen from the side: slabs from the top down, the one marked in gold.
    void Slabs(double left, double right, double top, int count, int marked);
    // A sword from hilt to point.
    void Sword(QPointF hilt, QPointF point);
    void CrossedSwords();
    // The eye that sees, the magnifier, the padlock (open or shut), the supply wagon and
    // the chart of an organisation, centred on the point at the scale (1 = the cell).
    void Eye(QPointF centre, double scale);
    void Magnifier(QPointF centre, double radius);
    void Padlock(QPointF centre, bool open);
    void Wagon(QPointF centre, double scale);
    void OrgChart(const QColor& lower);
    // A disc of the colour with a white sign in it: plus, minus or a cross.
    enum class Sign { Plus, Minus, Cross };
    void Badge(QPointF centre, double radius, Sign sign, const QColor& fill);

private:
    QPainter& _p;
    QColor _ink;
};

// Colours the pictures share besides the ink.
inline const QColor GlyphGold{250, 206, 60};
inline const QColor GlyphRed{214, 44, 36};
inline const QColor GlyphGreen{70, 170, 80};
inline const QColor GlyphBlue{70, 120, 210};
inline const QColor GlyphPaper{244, 238, 220};

} // namespace art
