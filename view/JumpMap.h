// The fourth layer of the map view: the jump map, a small picture of the whole battlefield
// (terrain in coarse blocks, roads and streams as lines) with the part of the map in view
// outlined and the current hex marked. The terrain picture is cached for its size.
#pragma once

#include "MapDraw.h"

#include <QImage>
#include <QPoint>

class JumpMap : public MapDraw {
    Q_OBJECT

public:
    explicit JumpMap(const Map& map, QWidget* parent = nullptr);
    ~JumpMap() override;

    // Copies the terrain picture of cx x cy to (0, 0), building it first when there is none
    // of that size. The unit layers add their blocks over it.
    virtual void DrawJumpMap(QPainter& p, int cx, int cy);
    // A new map: the next paint builds the picture afresh.
    void DropCaches() override;
    // The whole jump map: terrain (and what the upper layers add), view outline, current hex.
    void PaintJumpMap(QPainter& p, int cx, int cy);

    const QImage& Overview() const { return _overview; }
    // Where hex (i, j) lies on a cx x cy picture of a w x h map.
    static QPoint OverviewPosition(int i, int j, int cx, int cy, int w, int h);

private:
    void BuildOverview(int cx, int cy);

    QImage _overview;
};
