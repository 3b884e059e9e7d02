// The pictures of the commands that give orders: the common row (move or fire, the stack
// cursor, roaming, the computer opponent, saving, its speeds and the next turn), the unit
// commands (stacking, facing, formations, detachments, charges, bridges, removal, undo) and
// the combat commands (artillery, defensive fire, melee).
#include "ToolBarPictures.h"

#include <cmath>

namespace art {

namespace {

using Sign = ToolBarGlyph::Sign;

void Gear(ToolBarGlyph& g)
{
    QPolygonF teeth;
    for (int i = 0; i < 32; ++i) {
        const double a = i * 3.14159265 / 16;
        const double r = i % 4 < 2 ? 40 : 29;
        teeth << QPointF(50 + r * std::cos(a + 0.1), 50 + r * std::sin(a + 0.1));
    }
    g.Shape(teeth, QColor(200, 204, 212));
    g.Disc({50, 50}, 12, QColor(90, 92, 104));
}

// The play triangles of the run's speeds, count of them, with a bar after the last for the top.
void Speed(ToolBarGlyph& g, int count, bool bar)
{
    const double w = count == 1 ? 44 : count == 2 ? 34 : 26;
    const double left = 50 - (w * count + (bar ? 12 : 0)) / 2;
    for (int i = 0; i < count; ++i) {
        g.Triangle({left + w * (i + 1), 50}, {1, 0}, w, 26, g.Ink());
    }
    if (bar) {
        g.Box(QRectF(left + w * count + 2, 24, 10, 52), g.Ink());
    }
}

void Turn(ToolBarGlyph& g, bool clockwise)
{
    g.Hex({50, 52}, 15, GlyphPaper);
    g.Arc({50, 52}, 32, clockwise ? 150 : 30, clockwise ? -280 : 280, ToolBarGlyph::Bold, true);
}

void Hourglass(ToolBarGlyph& g)
{
    g.Box(QRectF(18, 10, 50, 9), QColor(150, 100, 56));
    g.Box(QRectF(18, 81, 50, 9), QColor(150, 100, 56));
    g.Shape(QPolygonF({{24, 19}, {62, 19}, {46, 50}, {62, 81}, {24, 81}, {40, 50}}), GlyphPaper);
    g.Shape(QPolygonF({{43, 56}, {58, 80}, {28, 80}}), GlyphGold);
    g.Arrow({68, 50}, {94, 50}, 9);
}

const ToolBarPictureTable Orders{
    // Move or fire: the marching arrow and the gun's sight.
    {1615,
     [](ToolBarGlyph& g) {
         g.Arrow({8, 30}, {58, 30});
         g.Ring({64, 66}, 20, 7);
         g.Lines({{64, 38}, {64, 94}}, 5);
         g.Lines({{36, 66}, {92, 66}}, 5);
     }},
    {1503,
     [](ToolBarGlyph& g) {
         g.Counter(QRectF(8, 40, 36, 30), GlyphPaper);
         g.Counter(QRectF(16, 30, 36, 30), GlyphPaper);
         g.Arrow({58, 50}, {94, 50});
     }},
    {1504,
     [](ToolBarGlyph& g) {
         g.Counter(QRectF(56, 40, 36, 30), GlyphPaper);
         g.Counter(QRectF(48, 30, 36, 30), GlyphPaper);
         g.Arrow({42, 50}, {6, 50});
     }},
    // Roaming: the pointer with the trail it leaves.
    {1505,
     [](ToolBarGlyph& g) {
         g.Dashed({10, 90}, {30, 70});
         g.Dashed({30, 70}, {14, 56});
         g.Dashed({14, 56}, {36, 40});
         g.Shape(QPolygonF({{42, 10}, {42, 72}, {56, 58}, {66, 82}, {76, 77}, {66, 54}, {86, 54}}), GlyphPaper);
     }},
    {910, Gear},
    // Save: the disk.
    {103,
     [](ToolBarGlyph& g) {
         g.Shape(QPolygonF({{12, 10}, {78, 10}, {90, 22}, {90, 90}, {12, 90}}), QColor(60, 70, 90));
         g.Box(QRectF(28, 10, 40, 26), QColor(200, 204, 212));
         g.Box(QRectF(54, 14, 8, 18), QColor(60, 70, 90));
         g.Box(QRectF(22, 52, 58, 38), GlyphPaper);
     }},
    {1612, [](ToolBarGlyph& g) { Speed(g, 1, false); }},
    {1611, [](ToolBarGlyph& g) { Speed(g, 2, false); }},
    {1610, [](ToolBarGlyph& g) { Speed(g, 3, false); }},
    {1609, [](ToolBarGlyph& g) { Speed(g, 3, true); }},
    {1613,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(24, 18, 18, 64), g.Ink());
         g.Box(QRectF(58, 18, 18, 64), g.Ink());
     }},
    {201, Hourglass},
    {202, Hourglass},

    // Stacking: the slab that moves and where it goes.
    {301,
     [](ToolBarGlyph& g) {
         g.Slabs(8, 60, 30, 3, 0);
         g.Lines({{70, 12}, {94, 12}}, 7);
         g.Arrow({82, 90}, {82, 18}, 9);
     }},
    {302,
     [](ToolBarGlyph& g) {
         g.Slabs(8, 60, 16, 3, 2);
         g.Lines({{70, 88}, {94, 88}}, 7);
         g.Arrow({82, 10}, {82, 82}, 9);
     }},
    {303, [](ToolBarGlyph& g) { Turn(g, true); }},
    {304, [](ToolBarGlyph& g) { Turn(g, false); }},
    // About face: the arrow that goes back the way it came.
    {305,
     [](ToolBarGlyph& g) {
         g.Lines({{28, 90}, {28, 46}});
         g.Arc({50, 46}, 22, 180, -180);
         g.Arrow({72, 44}, {72, 86});
     }},
    // Line into column and back.
    {306,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(8, 12, 84, 16), GlyphPaper);
         g.Arrow({30, 38}, {30, 68}, 8);
         g.Arrow({30, 68}, {30, 36}, 8);
         g.Box(QRectF(54, 40, 22, 50), GlyphPaper);
     }},
    // Skirmishers spread out ahead of their line.
    {307,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(10, 66, 80, 16), GlyphPaper);
         for (const QPointF c : {QPointF(16, 30), QPointF(38, 20), QPointF(60, 32), QPointF(84, 22)}) {
             g.Disc(c, 7, GlyphPaper);
         }
     }},
    // The square, bayonets outward.
    {309,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(26, 26, 48, 48), QColor(0, 0, 0, 0));
         g.Lines({{26, 26}, {74, 26}, {74, 74}, {26, 74}, {26, 26}}, 11);
         for (const QPointF& a : {QPointF(50, 20), QPointF(50, 80)}) {
             g.Lines({a, a + QPointF(0, a.y() < 50 ? -12 : 12)}, 5);
         }
         for (const QPointF& a : {QPointF(20, 50), QPointF(80, 50)}) {
             g.Lines({a, a + QPointF(a.x() < 50 ? -12 : 12, 0)}, 5);
         }
     }},
    // The extended line: the same men over a wider front.
    {310,
     [](ToolBarGlyph& g) {
         for (int i = 0; i < 5; ++i) {
             g.Box(QRectF(6 + 19 * i, 60, 12, 14), GlyphPaper);
         }
         g.Arrow({40, 34}, {6, 34}, 8);
         g.Arrow({60, 34}, {94, 34}, 8);
     }},
    // The charge: a headlong arrow with the rush behind it.
    {311,
     [](ToolBarGlyph& g) {
         g.Arrow({26, 74}, {88, 12}, 12);
         g.Lines({{8, 62}, {30, 40}}, 6);
         g.Lines({{38, 92}, {60, 70}}, 6);
     }},
    // Bridge repair: the bridge and the hammer.
    {312,
     [](ToolBarGlyph& g) {
         g.Shape(QPolygonF({{6, 56}, {94, 56}, {94, 90}, {76, 90}, {76, 82}})
                     << QPointF(70, 72) << QPointF(50, 66) << QPointF(30, 72) << QPointF(24, 82) << QPointF(24, 90)
                     << QPointF(6, 90),
                 QColor(170, 120, 70));
         g.Lines({{30, 44}, {58, 16}}, 8, QColor(150, 100, 56));
         g.Box(QRectF(48, 6, 28, 16), QColor(200, 204, 212));
     }},
    {313,
     [](ToolBarGlyph& g) {
         g.Counter(QRectF(8, 14, 60, 48), GlyphPaper);
         g.Badge({70, 70}, 20, Sign::Minus, GlyphRed);
     }},
    // Undo the move: the arrow that turns back.
    {315,
     [](ToolBarGlyph& g) {
         g.Arc({54, 56}, 30, -90, 250, ToolBarGlyph::Bold, true);
     }},

    // The gun.
    {314,
     [](ToolBarGlyph& g) {
         g.Lines({{40, 66}, {8, 84}}, 9, QColor(110, 72, 40));
         g.Lines({{32, 62}, {90, 30}}, 15, QColor(60, 60, 66));
         g.Lines({{32, 62}, {90, 30}}, 3, QColor(120, 120, 130));
         g.Disc({42, 68}, 19, QColor(150, 100, 56));
         g.Disc({42, 68}, 5, ToolBarGlyph::Rim());
     }},
    // Defensive fire set by range: the shield with the sight on it.
    {909,
     [](ToolBarGlyph& g) {
         g.Shape(QPolygonF({{14, 12}, {86, 12}, {86, 46}})
                     << QPointF(74, 76) << QPointF(50, 92) << QPointF(26, 76) << QPointF(14, 46),
                 QColor(44, 78, 140));
         g.Ring({50, 48}, 18, 6);
         g.Lines({{50, 20}, {50, 76}}, 5);
         g.Lines({{22, 48}, {78, 48}}, 5);
     }},
    {401, [](ToolBarGlyph& g) { g.CrossedSwords(); }},
    {402,
     [](ToolBarGlyph& g) {
         g.CrossedSwords();
         g.Badge({72, 72}, 20, Sign::Cross, GlyphRed);
     }},
    {403,
     [](ToolBarGlyph& g) {
         g.CrossedSwords();
         g.Badge({72, 72}, 20, Sign::Plus, GlyphGreen);
     }},
    // Resolve: the die decides.
    {404,
     [](ToolBarGlyph& g) {
         g.Box(QRectF(16, 16, 68, 68), GlyphPaper);
         for (const QPointF c : {QPointF(32, 32), QPointF(68, 32), QPointF(50, 50), QPointF(32, 68), QPointF(68, 68)}) {
             g.Disc(c, 6.5, ToolBarGlyph::Rim());
         }
     }},
    // The odds: the balance.
    {405,
     [](ToolBarGlyph& g) {
         g.Lines({{50, 18}, {50, 86}});
         g.Lines({{30, 88}, {70, 88}}, 8);
         g.Lines({{14, 28}, {86, 20}}, 7);
         g.Lines({{14, 28}, {6, 56}, {26, 56}, {14, 28}}, 4);
         g.Lines({{86, 20}, {76, 48}, {96, 48}, {86, 20}}, 4);
         g.Shape(QPolygonF({{2, 56}, {30, 56}, {16, 68}}), GlyphGold);
         g.Shape(QPolygonF({{72, 48}, {100, 48}, {86, 60}}), GlyphGold);
     }},
};

} // namespace

const ToolBarPictureTable& OrderPictures() { return Orders; }

} // namespace art
