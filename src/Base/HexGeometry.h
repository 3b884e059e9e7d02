// Geometry of the map's offset-column hex grid: neighbours, distances, the sector and arc a hex
// lies in, hex centres and the crossing of a line of sight with a hexside. All pure functions.
//
// Columns x count from the left, rows y from the top; hexes have flat tops, and even columns sit
// half a hex lower than odd ones. Centres are in units of one hex height, y growing downwards.
#pragma once

#include "Direction.h"
#include "HexPos.h"

// The hex across side d of (x, y), with no grid bounds; false, out untouched, when d is not one
// of the six directions or the neighbour's coordinates would not fit in an int.
bool Neighbour(Direction d, int x, int y, HexPos& out);

// The same within a width x height grid: false, out untouched, also when the neighbour lies
// outside the grid.
bool NeighbourInGrid(Direction d, int x, int y, HexPos& out, int width, int height);

// The number of steps of the shortest chain of neighbours between the two hexes (symmetric).
int HexDistance(int x1, int y1, int x2, int y2);

// The row offsets, above and below row y1, of the hex of column x2 whose centre lies on one of
// the two lines through the centre of a hex in column x1 at 30 degrees off the vertical.
int ArcSpanUp(int x1, int x2);
int ArcSpanDown(int x1, int x2);

// The direction whose 60-degree sector, seen from (x1, y1), holds (x2, y2). Both receive it,
// except on a sector boundary, where first gets the counter-clockwise one of the two directions
// and second the clockwise one; None in both for the same hex.
void DirectionsTowards(int x1, int y1, int x2, int y2, Direction& first, Direction& second);

// True when (x2, y2) lies in the wedge from the ray of d clockwise to the ray of the next
// direction, both rays included (the first hex lies in every wedge); false when d is not one
// of the six directions.
bool IsInArc(int x1, int y1, Direction d, int x2, int y2);

double HexCentreX(int x, int y);
double HexCentreY(int x, int y);

// The line y = slope * x + intercept through both hexes' centres. Hexes in one column have no
// such line: both values are then NaN, which no hexside crossing test accepts.
void SightLine(int x1, int y1, int x2, int y2, double& slope, double& intercept);

// True when the line crosses side d of hex (x, y); false when d is not one of the six directions.
bool CrossesHexside(Direction d, int x, int y, double slope, double intercept);

// True when the line meets the segment between its two ends; a parallel line never does.
bool SegmentCrossesLine(double x1, double y1, double x2, double y2, double slope, double intercept);

// True when b lies between a and c (either order, ends included), all three first rounded to
// single precision; false when any is not a number.
bool IsBetween(double a, double b, double c);
