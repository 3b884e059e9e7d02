// The layout of the map view and the hex information panel.
#include "PanelLayout.h"

// Splits the band between toolbar and status bar into a map rectangle and a panel rectangle that
// together fill it. With cy 700, top 30 and a status bar of 20 the band is 650 high; a bottom
// panel then starts at 30 + 650 - 133 = 547 and leaves the map 517.
PanelLayout LayOutPanel(int cx, int cy, int top, int statusHeight, HexInfoPosition position, bool fullScreenMap)
{
    const int h = cy - top - statusHeight;
    PanelLayout layout;
    switch (position) {
    case HexInfoRight:
        layout.view = QRect(0, top, cx - PanelStripWidth, h);
        layout.panel = QRect(cx - PanelStripWidth, top, PanelStripWidth, h);
        break;
    case HexInfoTop:
        layout.view = QRect(0, top + PanelBandHeight, cx, h - PanelBandHeight);
        layout.panel = QRect(0, top, cx, PanelBandHeight);
        break;
    case HexInfoBottom:
        layout.view = QRect(0, top, cx, h - PanelBandHeight);
        layout.panel = QRect(0, top + h - PanelBandHeight, cx, PanelBandHeight);
        break;
    case HexInfoLeft:
    default:
        layout.view = QRect(PanelStripWidth, top, cx - PanelStripWidth, h);
        layout.panel = QRect(0, top, PanelStripWidth, h);
        break;
    }
    // This comes after the switch so that it overrides the map's rectangle only; the panel keeps
    // its place and is merely flagged as not shown.
    if (fullScreenMap) {
        layout.view = QRect(0, top, cx, h);
        layout.panelShown = false;
    }
    return layout;
}
