// The map view's geometry layer: the map, the view level and the six cursors.
#include "Geometry.h"

namespace {

// Select, move, fire, melee, no entry and busy: the cursors the view's modes show.
constexpr Qt::CursorShape CursorShapes[6] = {Qt::ArrowCursor,   Qt::PointingHandCursor, Qt::CrossCursor,
                                             Qt::SizeAllCursor, Qt::ForbiddenCursor,    Qt::BusyCursor};

} // namespace

Geometry::Geometry(const Map& map, QWidget* parent) : XCScroller(parent), ViewGeometry(map, 1)
{
    for (int i = 0; i < 6; ++i) {
        SetCursorShape(i, QCursor(CursorShapes[i]));
    }
}

Geometry::~Geometry() = default;
