// The map view as the hex information panel reads it.
#include "DrawPanelView.h"

int DrawPanelView::HighlightMode() const { return _view.GetHighlightMode(); }

int DrawPanelView::HighlightTest(const UnitState& unit, int x, int y) const { return _view.HighlightTest(unit, x, y); }

bool DrawPanelView::AltLabels() const { return _view.AltLabels(); }

const QImage& DrawPanelView::SymbolAtlas2D() const { return _view.SymbolAtlas2D(); }
