// The map view as the hex information panel reads it: the highlight, the labels' look and
// the 2D symbol sheet of the view object.
#pragma once

#include "Draw.h"
#include "HexInfoMapView.h"

class DrawPanelView : public HexInfoMapView {
public:
    explicit DrawPanelView(Draw& view) : _view(view) {}

    int HighlightMode() const override;
    int HighlightTest(const UnitState& unit, int x, int y) const override;
    bool AltLabels() const override;
    const QImage& SymbolAtlas2D() const override;

private:
    Draw& _view;
};
