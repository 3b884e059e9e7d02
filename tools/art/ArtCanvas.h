// Shared pieces of the picture generator: the season palettes, the hex shape of each view,
// cell canvases, the key-colour finish of a sheet and the BMP output.
#pragma once

#include "AtlasLayout.h"
#include "ViewGeometry.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>

#include <array>
#include <functional>
#include <string>

namespace art {

// What the generator is asked to make.
struct ArtOptions {
    bool diagnostic = false; // every cell one colour naming sheet, season, scale and cell
};

// The colours of one season.
struct Palette {
    int season = 0;
    QColor Ground(double level) const; // the elevation ramp
    QColor grain;                      // fine texture on the ground
    QColor water, waterLight;
    QColor treeCrown, treeDark, treeLight, treeCap; // treeCap: snow on the crowns, or invalid
    QColor autumnA, autumnB;
    QColor field;
    QColor marsh, marshPool;
    QColor rock, rockDark;
    QColor roof, roofDark, wall;
    QColor stream, streamEdge;
    QColor bank, bankLine;
    QColor hedge;
};
const Palette& PaletteOf(int season);
// The colour a fraction t of the way from a to b.
QColor Mix(const QColor& a, const QColor& b, double t);

// Fixed colours that do not change with the season (roads must read on every ground).
inline const QColor PikeColour{196, 36, 28};
inline const QColor RoadColour{146, 88, 38};
inline const QColor PathColour{96, 62, 30};
inline const QColor CasingColour{24, 16, 10};
inline const QColor BridgeColour{92, 60, 36};
inline const QColor BlockedColour{72, 70, 68};

// The view level whose hex a sheet of the kind and scale is drawn for.
int LevelOf(AtlasKind kind, AtlasScale scale);

// A hex of one view, centred on (0, 0) of a painter.
struct HexShape {
    explicit HexShape(int level);
    ViewMetrics m;
    double k; // line widths relative to the 2D Zoom-Out view
    // Corner i (0 the upper-left, clockwise): side i runs from corner i to corner i + 1 and
    // faces direction index i (Up, Up-Right, Down-Right, Down, Down-Left, Up-Left).
    QPointF Corner(int i) const;
    QPointF SideMid(int i) const;
    QPolygonF Polygon(double grow = 0.0) const;
};

// A transparent canvas of w x h with a painter whose origin is the hex centre at (ox, oy).
class CellCanvas {
public:
    CellCanvas(int w, int h, double ox, double oy);
    QPainter& P() { return _painter; }
    QImage Finish();

private:
    QImage _image;
    QPainter _painter;
};

// A deterministic small generator for textures: same seed, same dots.
class Dice {
public:
    explicit Dice(unsigned seed) : _state(seed * 2654435761u + 12345u) {}
    double Next(); // in [0, 1)
    double Range(double a, double b) { return a + (b - a) * Next(); }

private:
    unsigned _state;
};

// A sheet being assembled: cells are drawn into it, then it is finished against the key.
class Sheet {
public:
    Sheet(int w, int h);
    QImage& Image() { return _image; }
    // Draws a cell picture at the rectangle (at the sheet's scale), replacing what is there.
    void Put(const CellRect& rect, const QImage& cell);
    void Fill(const CellRect& rect, unsigned rgb);
    // Transparent pixels become the key colour, visible ones opaque; the top-left pixel is
    // the key; no visible pixel keeps the key colour.
    QImage Finished() const;

private:
    QImage _image;
};

// Writes the picture as a 24-bit BMP through the game's own BMP writer; false when the file
// cannot be written.
bool SavePicture(const QImage& image, const std::string& path);

// Draws a line as a ribbon of the given width with round ends.
void Stroke(QPainter& p, const QPointF& a, const QPointF& b, const QColor& colour, double width,
            Qt::PenStyle style = Qt::SolidLine);

} // namespace art
