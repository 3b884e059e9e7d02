// The second layer of the map view: the scrolling window that knows the map it shows and its
// view level, and answers where each hex, corner and point lies and which hex lies under a
// pixel (the pure geometry of ViewGeometry), plus the scroll origin in map pixels.
#pragma once

#include "ViewGeometry.h"
#include "XCScroller.h"

class Map;

class Geometry : public XCScroller, public ViewGeometry {
    Q_OBJECT

public:
    // The view starts at level 1 ("2D Zoom-Out") with its six cursors in slots 0 to 5.
    explicit Geometry(const Map& map, QWidget* parent = nullptr);
    ~Geometry() override;

    // The map pixel at the window's top-left corner: pitch times the scroll position.
    int ScrollOriginX() const { return ColumnPitch() * PosX(); }
    int ScrollOriginY() const { return RowPitch() * PosY(); }
};
