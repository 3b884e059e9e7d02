// The pictures of the commands that show things: the reports and the organisation, the
// map's displays (zoom, full screen, jump map, labels, contours, values, units, bases,
// carnage, colours, overlays) and the highlights of the units.
#include "ToolBarPictures.h"

#include <cmath>
#include <utility>

namespace art {

namespace {

using Sign = ToolBarGlyph::Sign;

const QColor Wood{150, 100, 56};
const QColor Steel{200, 204, 212};
const QColor Field{120, 170, 90};

void Flag(ToolBarGlyph& g, QPointF foot, double scale)
{
    g.Lines({foot, foot + QPointF(0, -70) * scale}, 7 * scale);
    g.Shape(
        QPolygonF({foot + QPointF(3, -70) * scale, foot + QPointF(46, -56) * scale, foot + QPointF(3, -40) * scale}),
        GlyphGold);
}

void Magnify(ToolBarGlyph& g, bool in)
{
    g.Magnifier({42, 42}, 28);
    g.Lines({{28, 42}, {56, 42}}, 9, ToolBarGlyph::Rim());
    if (in) {
        g.Lines({{42, 28}, {42, 56}}, 9, ToolBarGlyph::Rim());
    }
}

// Three hexes of the map side by side, the first two shaded.
void Hexes(ToolBarGlyph& g, const QColor& shade)
{
    g.HexOutline({28, 72}, 20);
    g.Hex({28, 36}, 20, shade);
    g.Hex({58, 54}, 20, shade);
}

// A counter with a mark of the highlight beside it.
void Marked(ToolBarGlyph& g) { g.Counter(QRectF(8, 40, 50, 40), GlyphPaper); }

void Hill(ToolBarGlyph& g, const QColor& fill)
{
    g.Shape(QPolygonF({{4, 88}, {36, 30}, {48, 44}, {62, 20}, {96, 88}}), fill);
}

const ToolBarPictureTable Displays{
    // The reports.
    {604,
     [](ToolBarGlyph& g) {
         QPolygonF hat;
         hat << QPointF(6, 62) << QPointF(30, 30) << QPointF(50, 24) << QPointF(70, 30) << QPointF(94, 62)
             << QPointF(50, 52);
         g.Shape(hat, QColor(40, 40, 48));
         g.Disc({50, 36}, 7, GlyphBlue);
         g.Badge({72, 76}, 18, Sign::Plus, GlyphRed);
     }},
    {601,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(14, 56, 18, 32), GlyphPaper);
         g.Box(QRectF(41, 36, 18, 52), GlyphPaper);
         g.Box(QRectF(68, 14, 18, 74), GlyphGold);
         g.Lines({{6, 90}, {94, 90}}, 5);
     }},
    // The schedule of arrivals: the calendar.
    {501,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(12, 18, 76, 72), GlyphPaper);
         g.Box(QRectF(12, 18, 76, 18), GlyphRed);
         for (int r = 0; r < 3; ++r) {
             for (int c = 0; c < 4; ++c) {
                 g.Disc({24.0 + 17 * c, 48.0 + 14 * r}, 3.5, ToolBarGlyph::Rim());
             }
         }
         g.Lines({{30, 10}, {30, 26}}, 6);
         g.Lines({{70, 10}, {70, 26}}, 6);
     }},
    {503,
     [](ToolBarGlyph& g) {
         g.Padlock({50, 52}, true);
     }},
    // Arrived: the arrow that comes onto the map to the counter.
    {502,
     [](ToolBarGlyph& g) {
         g.Lines({{30, 10}, {30, 90}}, 5);
         g.Arrow({4, 50}, {44, 50}, 9);
         g.Counter(QRectF(48, 30, 44, 40), GlyphPaper);
     }},
    // Removed: the counter that leaves over the map's edge.
    {605,
     [](ToolBarGlyph& g) {
         g.Counter(QRectF(6, 30, 44, 40), GlyphPaper);
         g.Lines({{70, 10}, {70, 90}}, 5);
         g.Arrow({54, 50}, {96, 50}, 9);
     }},
    {720, [](ToolBarGlyph& g) { g.OrgChart(GlyphPaper); }},
    // Locations: the pin on the map.
    {607,
     [](ToolBarGlyph& g) {
         g.Shape(QPolygonF({{16, 74}, {84, 74}, {96, 92}, {4, 92}}), Field);
         QPolygonF pin;
         for (int i = 0; i <= 12; ++i) {
             const double a = 3.14159265 * (1.15 - 1.3 * i / 12.0);
             pin << QPointF(50 + 26 * std::cos(a), 34 - 26 * std::sin(a));
         }
         pin << QPointF(50, 86);
         g.Shape(pin, GlyphRed);
         g.Disc({50, 34}, 9, GlyphPaper);
     }},
    // Objectives: the flag over the list of them.
    {602,
     [](ToolBarGlyph& g) {
         Flag(g, {20, 90}, 1.0);
         for (int i = 0; i < 3; ++i) {
             g.Lines({{60, 62.0 + 12 * i}, {92, 62.0 + 12 * i}}, 6);
         }
     }},
    // Supply sources: the depot's crates.
    {603,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(8, 58, 40, 32), Wood);
         g.Box(QRectF(52, 58, 40, 32), Wood);
         g.Box(QRectF(30, 22, 40, 34), Wood);
         for (const QRectF& r : {QRectF(8, 58, 40, 32), QRectF(52, 58, 40, 32), QRectF(30, 22, 40, 34)}) {
             g.Lines({r.topLeft(), r.bottomRight()}, 3, ToolBarGlyph::Rim());
         }
     }},
    // The weather: the sun behind a cloud.
    {609,
     [](ToolBarGlyph& g) {
         g.Disc({36, 36}, 22, GlyphGold);
         QPolygonF cloud;
         for (int i = 0; i <= 16; ++i) {
             const double a = 3.14159265 * i / 16;
             const double r = 16 + 8 * std::abs(std::sin(3 * a));
             cloud << QPointF(62 - 30 * std::cos(a), 74 - r * std::sin(a) * 1.6);
         }
         g.Shape(cloud, GlyphPaper);
     }},
    // Victory: the cup.
    {606,
     [](ToolBarGlyph& g) {
         g.Lines({{22, 24}, {8, 30}, {22, 50}}, 6, GlyphGold);
         g.Lines({{78, 24}, {92, 30}, {78, 50}}, 6, GlyphGold);
         QPolygonF bowl;
         for (int i = 0; i <= 12; ++i) {
             const double a = 3.14159265 * i / 12;
             bowl << QPointF(50 + 30 * std::cos(a), 16 + 42 * std::sin(a));
         }
         g.Shape(bowl, GlyphGold);
         g.Box(QRectF(44, 58, 12, 16), GlyphGold);
         g.Box(QRectF(26, 74, 48, 14), GlyphGold);
     }},

    // The map's displays.
    {1501, [](ToolBarGlyph& g) { Magnify(g, true); }},
    {1502, [](ToolBarGlyph& g) { Magnify(g, false); }},
    {711,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(32, 32, 36, 36), Field);
         g.Arrow({30, 30}, {8, 8}, 8);
         g.Arrow({70, 30}, {92, 8}, 8);
         g.Arrow({30, 70}, {8, 92}, 8);
         g.Arrow({70, 70}, {92, 92}, 8);
     }},
    // The jump map: the whole map with the part in view marked on it.
    {722,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(8, 16, 84, 68), Field);
         g.Lines({{8, 62}, {36, 52}, {60, 66}, {92, 48}}, 7, GlyphBlue);
         g.Box(QRectF(50, 24, 30, 22), QColor(0, 0, 0, 0));
         g.Lines({{50, 24}, {80, 24}, {80, 46}, {50, 46}, {50, 24}}, 6, GlyphGold);
     }},
    // Labels: the tag with its writing.
    {712,
     [](ToolBarGlyph& g) {
         g.Shape(QPolygonF({{4, 50}, {26, 22}, {94, 22}, {94, 78}, {26, 78}}), GlyphPaper);
         g.Disc({24, 50}, 6, Field);
         g.Lines({{40, 40}, {82, 40}}, 7, ToolBarGlyph::Rim());
         g.Lines({{40, 60}, {70, 60}}, 7, ToolBarGlyph::Rim());
     }},
    // Coordinates: the axes and a point read off them.
    {717,
     [](ToolBarGlyph& g) {
         g.Arrow({14, 90}, {14, 8}, 7);
         g.Arrow({10, 86}, {94, 86}, 7);
         g.Dashed({14, 38}, {62, 38});
         g.Dashed({62, 86}, {62, 38});
         g.Disc({62, 38}, 9, GlyphGold);
     }},
    // Contours: the height lines round a hill.
    {713,
     [](ToolBarGlyph& g) {
         QPainter& p = g.P();
         p.setBrush(Qt::NoBrush);
         p.setPen(QPen(g.Ink(), 6));
         p.drawEllipse(QRectF(6, 14, 88, 72));
         p.drawEllipse(QRectF(22, 26, 58, 48));
         p.drawEllipse(QRectF(38, 38, 28, 22));
     }},
    // Slopes: the hill shaded on the side away from the light.
    {714,
     [](ToolBarGlyph& g) {
         Hill(g, Field);
         for (int i = 0; i < 4; ++i) {
             g.Lines({{64.0 + 7 * i, 34.0 + 14 * i}, {56.0 + 9 * i, 86}}, 4, ToolBarGlyph::Rim());
         }
     }},
    // Combat modifiers: the per cent of the terrain.
    {718,
     [](ToolBarGlyph& g) {
         g.Hex({50, 50}, 44, Field);
         g.Lines({{68, 26}, {32, 74}}, 8, ToolBarGlyph::Rim());
         g.Disc({34, 34}, 9, GlyphPaper);
         g.Disc({66, 66}, 9, GlyphPaper);
     }},
    // Elevations: the height of the peak, measured.
    {716,
     [](ToolBarGlyph& g) {
         Hill(g, QColor(170, 140, 100));
         g.Arrow({14, 60}, {14, 8}, 6);
         g.Lines({{8, 20}, {62, 20}}, 3);
     }},
    {706,
     [](ToolBarGlyph& g) {
         g.Hex({50, 62}, 34, Field);
         Flag(g, {40, 74}, 0.9);
     }},
    // Carnage: the broken wheel left on the field.
    {704,
     [](ToolBarGlyph& g) {
         g.Arc({44, 58}, 28, 60, 270, 9);
         for (int i = 0; i < 5; ++i) {
             const double a = 3.14159265 * (0.5 + 0.42 * i);
             g.Lines({{44, 58}, {44 + 28 * std::cos(a), 58 - 28 * std::sin(a)}}, 5);
         }
         g.Lines({{62, 24}, {92, 6}}, 7, Wood);
         g.Disc({80, 84}, 9, GlyphRed);
         g.Disc({66, 92}, 5, GlyphRed);
     }},
    {715,
     [](ToolBarGlyph& g) {
         for (const QPointF c :
              {QPointF(22, 36), QPointF(52, 54), QPointF(22, 72), QPointF(52, 18), QPointF(82, 36), QPointF(82, 72)}) {
             g.HexOutline(c, 20, 5);
         }
     }},
    // Leaders on top: the general's star over the stack.
    {705,
     [](ToolBarGlyph& g) {
         g.Slabs(14, 82, 56, 2, -1);
         g.Star({50, 28}, 24, GlyphGold);
     }},
    {701, [](ToolBarGlyph& g) { g.Counter(QRectF(10, 18, 80, 64), GlyphPaper); }},
    // Bases: men standing on the base that carries them.
    {702,
     [](ToolBarGlyph& g) {
         g.Shape(QPolygonF({{20, 62}, {92, 62}, {80, 88}, {8, 88}}), QColor(110, 150, 80));
         for (const double x : {30.0, 50.0, 70.0}) {
             g.Lines({{x, 70}, {x, 38}}, 8, GlyphBlue);
             g.Disc({x, 28}, 7, GlyphPaper);
         }
     }},
    // Division colours: each division's counters with a colour of its own.
    {724,
     [](ToolBarGlyph& g) {
         const QColor colours[3] = {GlyphRed, GlyphBlue, GlyphGreen};
         for (int i = 0; i < 3; ++i) {
             const QRectF r(8 + 21 * i, 46 - 14 * i, 44, 40);
             g.Box(r, GlyphPaper);
             g.Box(QRectF(r.left() + 16, r.top() + 6, 12, 28), colours[i]);
         }
     }},
    // The overlays: hexes the units reach, hexes in sight, the leader's reach.
    {708,
     [](ToolBarGlyph& g) {
         Hexes(g, GlyphGold);
         g.Arrow({28, 72}, {58, 54}, 7);
     }},
    {709,
     [](ToolBarGlyph& g) {
         Hexes(g, Field);
         g.Eye({54, 30}, 0.9);
     }},
    {710,
     [](ToolBarGlyph& g) {
         g.Ring({50, 50}, 40, 5);
         g.Dashed({50, 50}, {84, 30});
         g.Star({50, 50}, 22, GlyphGold);
     }},

    // The highlights: each marks what it looks for.
    {801,
     [](ToolBarGlyph& g) {
         Marked(g);
         g.Eye({60, 28}, 0.85);
     }},
    {802,
     [](ToolBarGlyph& g) {
         Marked(g);
         QPolygonF burst;
         for (int i = 0; i < 16; ++i) {
             const double a = 3.14159265 * i / 8;
             const double r = i % 2 == 0 ? 30 : 13;
             burst << QPointF(66 + r * std::cos(a), 34 + r * std::sin(a));
         }
         g.Shape(burst, QColor(255, 150, 40));
     }},
    {803,
     [](ToolBarGlyph& g) {
         g.Counter(QRectF(42, 30, 50, 40), GlyphPaper);
         for (int i = 0; i < 3; ++i) {
             g.Lines({{6.0 + 4 * (i % 2), 36.0 + 14 * i}, {34, 36.0 + 14 * i}}, 6);
         }
     }},
    {805,
     [](ToolBarGlyph& g) {
         QPainter& p = g.P();
         const double turns[3] = {-24, 14, -8};
         for (int i = 0; i < 3; ++i) {
             p.save();
             p.translate(30 + 20 * i, 30 + 18 * i);
             p.rotate(turns[i]);
             g.Box(QRectF(-24, -8, 48, 16), GlyphPaper);
             p.restore();
         }
     }},
    {806,
     [](ToolBarGlyph& g) {
         g.Wagon({50, 54}, 1.0);
     }},
    {808,
     [](ToolBarGlyph& g) {
         g.Padlock({50, 52}, false);
     }},
    // Isolated: cut off on every side.
    {809,
     [](ToolBarGlyph& g) {
         g.Counter(QRectF(30, 32, 40, 36), GlyphPaper);
         g.Triangle({50, 26}, {0, 1}, 16, 11, GlyphRed);
         g.Triangle({50, 74}, {0, -1}, 16, 11, GlyphRed);
         g.Triangle({24, 50}, {1, 0}, 16, 11, GlyphRed);
         g.Triangle({76, 50}, {-1, 0}, 16, 11, GlyphRed);
     }},
    {811, [](ToolBarGlyph& g) { g.OrgChart(GlyphGold); }},
    // Low on ammunition: the cartridges, the last one spent.
    {812,
     [](ToolBarGlyph& g) {
         for (int i = 0; i < 3; ++i) {
             const double x = 14 + 26 * i;
             const QColor fill = i < 2 ? QColor(210, 170, 70) : QColor(0, 0, 0, 0);
             g.Shape(QPolygonF({{x, 88}, {x, 40}, {x + 9, 16}, {x + 18, 40}, {x + 18, 88}}), fill);
         }
     }},
    // Fatigue: the sweat of the march.
    {813,
     [](ToolBarGlyph& g) {
         for (const auto& [c, r] : {std::pair{QPointF(40, 58), 24.0}, std::pair{QPointF(76, 30), 13.0}}) {
             QPolygonF drop;
             drop << c + QPointF(0, -2.2 * r);
             for (int i = 0; i <= 12; ++i) {
                 const double a = 3.14159265 * (-0.2 + 1.4 * i / 12.0);
                 drop << c + QPointF(r * std::cos(a), r * std::sin(a));
             }
             g.Shape(drop, QColor(120, 190, 240));
         }
     }},
    // Detached: the part gone off from its unit.
    {814,
     [](ToolBarGlyph& g) {
         g.Counter(QRectF(6, 44, 50, 42), GlyphPaper);
         g.Dashed({52, 48}, {70, 30});
         g.Counter(QRectF(62, 10, 32, 28), GlyphPaper);
     }},
    // Commanded: the player's own.
    {817,
     [](ToolBarGlyph& g) {
         g.Counter(QRectF(44, 50, 50, 40), GlyphPaper);
         g.Disc({30, 26}, 14, GlyphPaper);
         g.Shape(QPolygonF({{6, 78}, {10, 52}, {30, 44}, {50, 52}, {54, 78}}), GlyphBlue);
     }},
};

} // namespace

const ToolBarPictureTable& DisplayPictures() { return Displays; }

} // namespace art
