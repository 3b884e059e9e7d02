// The drawing steps the 2D and 3D terrain cells share: trees, houses, rocks, water, roads,
// hexside features and banks, each drawn around the painter's origin at the hex centre.
#pragma once

#include "ArtCanvas.h"

namespace art {

double AtLeast(double v, double least);
QPointF Lerp(const QPointF& a, const QPointF& b, double t);
// A point of the hex from two values in [0, 1), kept inside by the inset fraction.
QPointF InsideHex(const HexShape& hex, double u, double v, double inset);
// True within a corridor of half-width r around a road spoke or the centre.
bool OnSpoke(const HexShape& hex, const QPointF& point, double r);
void Crown(QPainter& p, const QPointF& at, double r, const QColor& fill, const Palette& pal);
QColor TreeColour(const Palette& pal, Dice& dice);
void Forest(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed, bool roads);
void Orchard(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed, bool roads);
void Rocks(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed);
void Marsh(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed);
void Furrows(QPainter& p, const HexShape& hex, const Palette& pal, int variant);
void House(QPainter& p, const QPointF& at, double w, double h, double angle, const Palette& pal, double k);
void Blocked(QPainter& p, const HexShape& hex);
void HexMark(QPainter& p, const HexShape& hex);
void Water(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed);
void Side(QPainter& p, const HexShape& hex, int i, const QColor& colour, double width, double bow);
void HexsideFeature(QPainter& p, const HexShape& hex, const Palette& pal, int row, int i);
void Road(QPainter& p, const HexShape& hex, AtlasKind kind, int bits);
// The road-shape cell at (column, row) of a road sheet.
void RoadCell(QPainter& p, const HexShape& hex, AtlasKind kind, int column, int row);
void Banks(QPainter& p, const HexShape& hex, const Palette& pal, int land, double depth);

// Where the hex centre lies in cell (column, row) of a grid sheet: the cell's centre, moved by
// the lift of the tilted views for the kinds drawn below or above the centre.
QPointF CellCentre(AtlasKind kind, AtlasScale scale, int column, int row);
int Lift3D(int level);

QImage DrawSheet2D(AtlasKind kind, AtlasScale scale, int season);
QImage DrawSheet3D(AtlasKind kind, AtlasScale scale, int season);

} // namespace art
