// The View menu layer's dialogs: finding a unit, leader or formation by name, the
// organisation window's choices, and the jump map.
#include "DisplayMenu.h"

#include "Control.h"
#include "FindDialog.h"
#include "HexInfo.h"
#include "ItemTypes.h"
#include "JumpDialog.h"
#include "Map.h"
#include "MessageBox.h"
#include "OrgDialog.h"
#include "Sides.h"

namespace {

// Turns a choice made in the find dialog, the organisation window or the jump map into a highlight
// or a new place on the map. The first two look a unit up with FindItemOnMap, where place 0 means
// not found, and share ShowUnitAt, which checks that the hex shows its units before moving there.
constexpr const char* FogCaption = "Find FOW";
constexpr const char* ErrorCaption = "Find Error";

} // namespace

void DisplayMenu::OnFind()
{
    MapView& v = View();
    // Done before the dialog opens, so the highlight stays off even when the search is cancelled.
    v.ToggleHighlight(ForcesDraw::NoHighlight);
    FindDialog dialog("FindDialog", this, Engine());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    Item* item = dialog.Found();
    if (!item) {
        v.HighlightOrganization(nullptr, nullptr);
        MessageBoxX("Unable to find string in order-of-battle", ErrorCaption, BoxOk | BoxIconWarning);
        return;
    }
    // Tested before the map search, so under fog of war the answer does not tell whether the unit
    // is on the map.
    if (Engine().HasFogOfWar(SideOfSlot(item->NationSlot()))) {
        v.HighlightOrganization(nullptr, nullptr);
        MessageBoxX("Cannot attempt to find units under Extreme FOW", FogCaption, BoxOk);
        return;
    }
    // Formations are highlighted as a whole and have no single hex to go to.
    if (item->Kind() <= LastFormationKind) {
        v.HighlightOrganization(item, nullptr);
        return;
    }
    HexPos hex;
    const int place = Engine().FindItemOnMap(item, hex, false);
    if (place == 0) {
        MessageBoxX("Unable to find selected unit on map", ErrorCaption, BoxOk | BoxIconWarning);
        return;
    }
    ShowUnitAt(hex, place);
}

void DisplayMenu::ShowUnitAt(const HexPos& hex, int place)
{
    if (!Engine().UnitsShown(hex.x, hex.y)) {
        MessageBoxX("Unit is not visible at this time", FogCaption, BoxOk);
        return;
    }
    View().SetCurrentHex(hex.x, hex.y);
    View().ScrollToHex(hex.x, hex.y, false);
    HexInfo().SetHex(hex.x, hex.y);
    // place counts from 1 and the list from 0, so place 3 selects entry 2. SetHex must come first,
    // because the entry counts within that hex.
    HexInfo().SelectUnit(place - 1);
}

void DisplayMenu::OnShowOrganization()
{
    // Brings the strengths up to date before the window shows them.
    Engine().RefreshFormationStrengths();
    _orgDialog->ShowRefreshed();
}

void DisplayMenu::OnOrgSelected()
{
    Item* item = _orgDialog->Selected();
    HexPos hex;
    // No selection counts as place 0, which clears the unit selection and passes null to the
    // highlight.
    const int place = item ? Engine().FindItemOnMap(item, hex, true) : 0;
    if (place > 0) {
        ShowUnitAt(hex, place);
    } else {
        HexInfo().ClearSelection();
    }
    View().HighlightOrganization(item, nullptr);
}

void DisplayMenu::OnOrgClosed() { View().HighlightOrganization(nullptr, nullptr); }

void DisplayMenu::OnJumpDialog()
{
    const Map& map = View().ShownMap();
    if (Engine().MapPath().Length() == 0 || map.Width() < 1 || map.Height() < 1) {
        // Before any battle there is no map to show in small.
        ShowMessage("Jump map not available");
        return;
    }
    JumpDialog dialog("JumpDialog", this, View());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    repaint();
    View().JumpTo(dialog.Target());
    RefreshHotSpot();
}
