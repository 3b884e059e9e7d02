// The terrain box of the hex information panel: the terrain lines of the current hex (ground,
// elevation, ammunition, objective or exit, supply source, fortification, disorder terrain)
// and, in detail mode, the hex diagram with its hexside labels and strength figures.
#pragma once

#include "HexPos.h"
#include "PanelText.h"

#include <QRect>

class Control;

class TerrainBox {
public:
    // The row height of the terrain lines.
    static constexpr int HorizontalRowHeight = 14;
    static constexpr int VerticalRowHeight = 13;

    // The rectangle of terrain line k in the text area: labels (even k) on the left, their
    // values (odd k) on the right of the same row.
    static QRect LineRect(const QRect& area, int k, bool vertical);
    static int LineAlignment(int k);

    // The terrain lines of the hex (terrain font, shadowed).
    static BoxContents Lines(Control& engine, HexPos hex, const QRect& area, bool vertical);
    // The hex diagram: outline, hexside labels and the centre figures (detail font).
    static BoxContents Diagram(Control& engine, HexPos hex, const QRect& area, bool vertical);

    // Whether the bridge's capacity may be shown: a side without fog of war could know it.
    static bool BridgeCapacityKnown(Control& engine, HexPos hex);
    // "N / A", "? / ?", "? / %d" or "%d / %d": the hex's strength and the enemy's threat to it.
    static std::string CentreFigures(Control& engine, HexPos hex);
};
