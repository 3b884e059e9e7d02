// What the hex information panel reads of the map view: the unit highlight, the banner
// background setting and the unit-symbol sheet. The map view implements it; tests give a fake.
#pragma once

#include <QImage>

struct UnitState;

class HexInfoMapView {
public:
    // The highlight mode that marks a chosen organisation's units.
    static constexpr int OrganisationHighlight = 10;

    virtual ~HexInfoMapView() = default;

    // -1 none, else the highlight mode (0 to 16).
    virtual int HighlightMode() const = 0;
    // 0 when the unit is not marked by the active highlight, else its colour (1 or 2).
    virtual int HighlightTest(const UnitState& unit, int x, int y) const = 0;
    // Option "alt_labels": labels, and the panel's banners, drawn without a background.
    virtual bool AltLabels() const = 0;
    // The 2D unit-symbol sheet "2DSymbols50a.bmp" (32 x 32 cells, 12 a row); may be null.
    virtual const QImage& SymbolAtlas2D() const = 0;
};
