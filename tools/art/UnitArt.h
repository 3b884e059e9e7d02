// The pictures of the forces and the panel: every file of ArtSheets.h, drawn cell by cell, and
// the colours and directions their painters share.
#pragma once

#include "ArtCanvas.h"
#include "ArtSheets.h"

#include <functional>

namespace art {

// Paints one cell: the painter's origin is the cell's centre, in the cell's own pixels.
using CellPainter = std::function<void(QPainter& p, int cell, double w, double h)>;

// The file drawn cell by cell (or, diagnostic, every cell one code colour), finished with the
// key colour when the file is keyed and opaque otherwise.
QImage DrawArtFile(ArtFile file, const ArtOptions& options, const CellPainter& paint);
// The finished picture of any file of the family.
QImage MakeArtFile(ArtFile file, const ArtOptions& options);

// Colours of nation code n (0..5, others as 0): the counter and flag colour, and the painted
// uniform of its figures and portraits.
QColor NationColour(int n);
struct Uniform {
    QColor coat, facing, trousers, hat;
};
const Uniform& UniformOf(int n);
QColor FirstHighlight();
QColor SecondHighlight();
// Materials the figures, wrecks and bridges share.
inline const QColor Wood{128, 86, 48};
inline const QColor WoodDark{70, 46, 26};
inline const QColor Steel{170, 176, 184};
QColor Ink();   // the dark line colour of symbols
QColor Paper(); // the light fill of symbols

// The unit vector of direction index i (0 Up .. 5 Up-Left) on the flat map, and in the tilted
// views on the ground (y squashed to half).
QPointF Flat(int i);
QPointF Ground(int i);
// The perpendicular, turned a quarter clockwise.
QPointF Across(const QPointF& v);

// The painters of each area.
void PaintSymbol2D(QPainter& p, int cell, int size, int style);
void PaintSymbol3D(QPainter& p, int cell, double u);
void PaintBridge(QPainter& p, int cell, bool tilted, double u);
void PaintFigure(QPainter& p, int sheet, int cell, double u);
void PaintBase(QPainter& p, int type, int cell, double u);
void PaintStrip(QPainter& p, bool firing, int cell, double u);
void PaintInfo(QPainter& p, ArtFile file, int cell, double w, double h);

} // namespace art
