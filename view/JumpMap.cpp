// The jump map: the cached terrain picture of the whole map, the view outline and the marker.
#include "JumpMap.h"

#include "Map.h"

// Paints a small picture of the whole map, then an outline of the part in view, then a mark on the
// current hex. PaintJumpMap runs these steps in that order. It gets the terrain through the
// virtual DrawJumpMap, which copies a cached picture and has BuildOverview make it when the cache
// is empty or of another size. The cache does not notice changes to the map, so new terrain
// appears only after DropCaches or a change of size.
JumpMap::JumpMap(const Map& map, QWidget* parent) : MapDraw(map, parent) {}

JumpMap::~JumpMap() = default;

// Even columns lie half a row lower than odd ones. For 10 x 10 hexes on 200 x 100 pixels, hex (2,
// 3) comes to (50, 40) and hex (3, 3) to (70, 35).
QPoint JumpMap::OverviewPosition(int i, int j, int cx, int cy, int w, int h)
{
    const int px = (i * cx + cx / 2) / w;
    const int py = i % 2 == 0 ? cy * (j + 1) / h : (j * cy + cy / 2) / h;
    return {px, py};
}

void JumpMap::DropCaches() { _overview = QImage(); }

void JumpMap::DrawJumpMap(QPainter& p, int cx, int cy)
{
    if (_overview.isNull() || _overview.width() != cx || _overview.height() != cy) {
        BuildOverview(cx, cy);
    }
    p.drawImage(QPoint(0, 0), _overview);
}

void JumpMap::BuildOverview(int cx, int cy)
{
    // A QImage of zero size is null and cannot be painted on, hence the minimum of 1 x 1.
    _overview = QImage(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    _overview.fill(Qt::black);
    const int w = _mapRef.Width(), h = _mapRef.Height();
    if (w < 1 || h < 1) {
        return;
    }
    QPainter p(&_overview);
    for (int x = 0; x < cx; x += 4) {
        for (int y = 0; y < cy; y += 4) {
            const int hx = x * w / cx, hy = y * h / cy;
            // Alternate block columns start half a block lower, which gives the ground the stagger
            // of the hex columns.
            const int top = (x / 4) % 2 == 0 ? y + 2 : y;
            JumpMapGround(p, hx, hy, x, top, 4, 4);
            JumpMapFeature(p, hx, hy, x, top, 3, 2, 4);
        }
    }
    const auto position = [&](int i, int j) { return OverviewPosition(i, j, cx, cy, w, h); };
    const int half = cy / (2 * h);
    // Path, Road, Pike and Rail, then Stream and Creek.
    static const QColor roadColours[4] = {QColor(128, 128, 128), QColor(206, 148, 90), QColor(0, 0, 0),
                                          QColor(192, 192, 192)};
    static const QColor waterColours[2] = {QColor(66, 173, 206), QColor(0, 107, 148)};
    // Later layers paint over earlier ones, so water crosses on top of roads and rails.
    for (int layer = 0; layer < 6; ++layer) {
        const bool water = layer >= 4;
        p.setPen(QPen(water ? waterColours[layer - 4] : roadColours[layer], 1));
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < h; ++j) {
                const int bits = _mapRef.Hexsides(i, j, LayerOf(layer)).Bits();
                // The three opposite directions would meet the same links again from the
                // neighbour's end.
                for (Direction d : {Direction::Up, Direction::UpRight, Direction::DownRight}) {
                    HexPos n;
                    if (!(bits & d.Value()) || (water && d == Direction::Up) || !_mapRef.Neighbour(d, i, j, n)) {
                        continue;
                    }
                    QPoint from = position(i, j);
                    // A water line starts half a row above or below the hex centre instead of at
                    // the centre itself.
                    if (water) {
                        from.ry() += d == Direction::UpRight ? -half : half;
                    }
                    p.drawLine(from, position(n.x, n.y));
                }
            }
        }
    }
}

void JumpMap::PaintJumpMap(QPainter& p, int cx, int cy)
{
    DrawJumpMap(p, cx, cy);
    // The view rectangle and the hex centre are in map pixels; these factors scale them to the
    // picture.
    const double sx = static_cast<double>(cx) / MapPixelWidth(), sy = static_cast<double>(cy) / MapPixelHeight();
    const QRect view = MapViewRect();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 51, 0), 3));
    p.drawRect(QRect(static_cast<int>(view.x() * sx), static_cast<int>(view.y() * sy),
                     static_cast<int>(view.width() * sx), static_cast<int>(view.height() * sy)));
    if (_mapRef.IsOnMap(_currentHex.x, _currentHex.y)) {
        const ViewPoint c = HexCentre(_currentHex.x, _currentHex.y);
        const int mx = static_cast<int>(c.x * sx), my = static_cast<int>(c.y * sy);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.drawRect(QRect(QPoint(mx - 3, my - 3), QPoint(mx + 3, my + 3)));
    }
}
