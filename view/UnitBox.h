// The boxes of the hex information panel's stack list as the player normally sees them: a
// unit's picture, symbol, names, status lines, formation and banners; a leader's portrait,
// names and command letter; and the box of a stack that is seen but not identified. Fog of
// war decides what each line tells.
#pragma once

#include "HexPos.h"
#include "PanelText.h"

#include <QPoint>
#include <QSize>

class Control;
class HexInfoMapView;
struct UnitState;

// Where a record's box stands and the sizes its contents are laid out by.
struct BoxFrame {
    QPoint origin;
    QSize unitBox;
    QSize leaderBox;
    // The name strip "Info/Unitname.bmp".
    QSize strip;
};

class UnitBox {
public:
    // The slots of the banners, by their tops below the box's origin, in the order filled.
    static constexpr int BannerTops[4] = {25, 41, 57, 9};
    // The room kept free between the status lines and the box's right edge.
    static constexpr int StatusMargin = 4;

    // The record's side: that of its item's nation slot.
    static int SideOf(const UnitState& unit);
    // The record's side plays with fog of war.
    static bool UnderFog(Control& engine, const UnitState& unit);
    static bool IsLeader(const UnitState& unit);
    // Movement allowance less the movement used, not below 0.
    static int RemainingMovement(Control& engine, const UnitState& unit);
    // The cell of the unit-symbol sheet for the record (formation and facing).
    static int SymbolCell(Control& engine, const UnitState& unit, bool underFog);
    // The letter of a formation level, "A" (army) to "B" (brigade); empty for any other item.
    static const char* LevelLetter(const class Item* formation);

    // The normal view of a unit's or a leader's box.
    static BoxContents Normal(Control& engine, const HexInfoMapView& view, HexPos hex, const UnitState& unit,
                              const BoxFrame& frame);
    // The box of a stack that is spotted but not shown.
    static BoxContents Unknown(Control& engine, HexPos hex, const BoxFrame& frame);

    // The two name strips below the picture; the first one is the name rectangle.
    static void AddNameStrips(BoxContents& box, const BoxFrame& frame);
    static QRect NameRect(const BoxFrame& frame);
};
