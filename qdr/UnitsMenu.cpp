// The UnitsMenu layer of the main window.
#include "UnitsMenu.h"

#include <vector>

UnitsMenu::UnitsMenu(bool campaign, int campaignSide, QWidget* parent) : PhaseMenu(campaign, campaignSide, parent) {}

UnitsMenu::~UnitsMenu() = default;

// ---- Declared for the melee commands; the unit commands own them ----

bool UnitsMenu::MoveStep(int x, int y)
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot move units while under Remote Control");
        return false;
    }
    const HexPos from = View().CurrentHex();
    const std::vector<int> indices = HexInfo().SelectedIndices(HexInfo::MaxSelected);
    std::vector<int> positions(indices);
    int count = ToListPositions(positions.data(), static_cast<int>(positions.size()));
    if (!MayCommandUnits(positions.data(), count, from.x, from.y)) {
        ShowMessage("Units are not under your command");
        return false;
    }
    XCString refusal;
    XCString report;
    Engine().TryMove(refusal, from.x, from.y, x, y, positions.data(), count, report);
    SetModified(true);
    if (refusal.Length() > 0) {
        ShowMessage(refusal.Text());
        return false;
    }
    View().RedrawHex(from.x, from.y);
    ToListIndices(positions.data(), count);
    SelectHex(x, y);
    HexInfo().SetHexAndSelection(x, y, positions.data(), count);
    SelectionChanged();
    SendMove(from.x, from.y, x, y);
    return true;
}

XCString UnitsMenu::ResolveDefinedMelee()
{
    Control& engine = Engine();
    const HexPos hex = engine._melee.defendingHex;
    if (!engine.IsOnMap(hex.x, hex.y)) {
        return "No melee has been defined";
    }
    View().SetShowMeleeMarker(false);
    View().RedrawHex(hex.x, hex.y);
    const bool shown = engine.UnitsShown(hex.x, hex.y);
    XCString report;
    engine.Resolve(report);
    engine.UpdateAreasAround(hex.x, hex.y);
    MeleeResolvedAt(hex.x, hex.y);
    if (shown || engine.CanSideSee(hex.x, hex.y, 1 - engine.Side())) {
        SendMelee(hex.x, hex.y);
        SendReport(report.Text(), hex.x, hex.y);
    } else {
        for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
            HexPos next;
            if (engine.Neighbour(d, hex.x, hex.y, next)) {
                SendHex(next.x, next.y);
            }
        }
        SendHex(hex.x, hex.y);
        SendBattleLists();
    }
    return report;
}
