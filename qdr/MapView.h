// The main window's map view: the top class of the view chain, which keeps its
// place on the map when the window changes size. The view chain's top class is
// named once, here.
#pragma once

#include "Draw.h"

#include <QResizeEvent>

// The top class of the map view's chain.
using MapViewBase = Draw;

class MapView : public MapViewBase {
public:
    using MapViewBase::MapViewBase;

    int ContourColour() const { return _contourColour; }
    int ContourWidth() const { return _contourWidth; }
    bool AltLabels() const { return _altLabels; }

protected:
    // The first size centres the view on its current hex; later ones keep the
    // hexes at the top-left corner where they were.
    void resizeEvent(QResizeEvent* event) override
    {
        const bool sizedBefore = event->oldSize().isValid() && !event->oldSize().isEmpty();
        const int column = PosX();
        const int row = PosY();
        MapViewBase::resizeEvent(event);
        if (sizedBefore) {
            ScrollTo(column, row);
        }
    }
};
