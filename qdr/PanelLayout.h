// Where the map view and the hex information panel stand in the main window's
// client area, by the panel's position (option "info") or with the map filling
// the band.
#pragma once

#include "GameOptions.h"

#include <QRect>

// The panel as a strip beside the map / as a band above or below it.
inline constexpr int PanelStripWidth = 196;
inline constexpr int PanelBandHeight = 133;

struct PanelLayout {
    QRect view;
    QRect panel;
    bool panelShown = true;
};

// cx, cy: the client size; top: the bottom of the toolbar; statusHeight: the
// status bar's height. The map band is what lies between them.
PanelLayout LayOutPanel(int cx, int cy, int top, int statusHeight, HexInfoPosition position, bool fullScreenMap);
