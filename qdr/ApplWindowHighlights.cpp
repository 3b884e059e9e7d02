// The highlights of the player's selection on the map: the command range of its
// highest leader, the fire range and the reachable hexes of its first unit and the
// organisation it belongs to, refreshed after every change of the selection.
#include "ApplWindow.h"

#include "HexGeometry.h"
#include "Item.h"
#include "Sides.h"
#include "WaitCursor.h"

#include <vector>

namespace {

// The unit of the hex at a zero-based list index; null for none.
const UnitState* UnitAtIndex(const XCList<UnitState>* units, int index)
{
    // Panel indices start at 0 while Item counts from 1, so index 0 asks for Item(1). A null list
    // or a negative index gives null without touching the list.
    const auto* node = units && index >= 0 ? units->Item(index + 1) : nullptr;
    return node ? &node->_item : nullptr;
}

// The first selected unit that is not a leader; the first selected when all are.
const UnitState* ActingUnit(const XCList<UnitState>* units, const std::vector<int>& selected)
{
    // With a leader selected at index 0 and a gun at index 2, the loop passes over the leader and
    // returns the gun; with leaders alone, the front one is returned. An empty selection gives
    // null, which the callers take as nothing to highlight.
    const UnitState* first = selected.empty() ? nullptr : UnitAtIndex(units, selected.front());
    for (const int index : selected) {
        const UnitState* unit = UnitAtIndex(units, index);
        if (unit && unit->item && unit->item->Kind() != KindLeader) {
            return unit;
        }
    }
    return first;
}

} // namespace

// The result points into the engine's own list, so a caller that goes on to change the stack must
// copy the unit it needs first.
const XCList<UnitState>* ApplWindow::HexUnitsAt(int x, int y) const
{
    return _engine->IsOnMap(x, y) ? &_engine->HexUnits(x, y) : nullptr;
}

// Fog belongs to a side, so the nation slot is turned into its side first. A unit without an item
// counts as not fogged.
bool ApplWindow::IsFogged(const UnitState& unit) const
{
    return unit.item != nullptr && _engine->HasFogOfWar(SideOfSlot(unit.item->NationSlot()));
}

// The panel must already hold the new selection, because it is read from there and handed to the
// view. Only the highlight and overlay now switched on are worked out again.
void ApplWindow::SelectionChanged()
{
    const std::vector<int> selected = _hexInfo->SelectedIndices();
    _view->SetSelectedUnits(selected.data(), static_cast<int>(selected.size()));
    if (_view->GetHighlightMode() == ForcesDraw::HighlightOrganisationMode) {
        ShowOrganization();
    }
    switch (_view->GetOverlayMode()) {
    case Draw::CommandRange: ShowCommandRange(); break;
    case Draw::ReachableHexes: ShowReachableHexes(); break;
    case Draw::FireRange: ShowFireRange(); break;
    default: break;
    }
}

void ApplWindow::ShowCommandRange()
{
    const HexPos hex = _view->CurrentHex();
    const XCList<UnitState>* units = HexUnitsAt(hex.x, hex.y);
    std::vector<int> examined = _hexInfo->SelectedIndices();
    const bool fromSelection = !examined.empty();
    // With nothing selected, every unit of the hex is a candidate, as indices 0 to Count() - 1.
    if (!fromSelection) {
        for (int i = 0; units && i < units->Count(); ++i) {
            examined.push_back(i);
        }
    }
    const UnitState* leader = nullptr;
    // A lower kind is a higher formation. The start value lets in kinds up to KindBrigade + 1, and
    // the strict comparison below keeps the first of two equal leaders.
    int best = KindBrigade + 2;
    for (const int index : examined) {
        const UnitState* unit = UnitAtIndex(units, index);
        if (unit == nullptr) {
            continue;
        }
        // In a whole stack a fogged unit is passed over silently. In a selection it brings the
        // message and ends the search, and a leader found before it still counts.
        if (IsFogged(*unit)) {
            if (!fromSelection) {
                continue;
            }
            ShowMessage("Cannot highlight command range under FOW");
            break;
        }
        const Item* formation = unit->IsCommandingLeader() ? unit->Formation() : nullptr;
        if (formation != nullptr && formation->Kind() < best) {
            best = formation->Kind();
            leader = unit;
        }
    }
    if (leader != nullptr) {
        _view->SetCommandRange(*leader, hex.x, hex.y);
    } else {
        // The view is told even when there is no leader: an empty unit at (-1, -1) takes the place
        // of the former one.
        _view->SetCommandRange(UnitState(), -1, -1);
    }
}

void ApplWindow::ShowFireRange()
{
    WaitCursor wait;
    const HexPos hex = _view->CurrentHex();
    XCList<HexPos> hexes;
    const UnitState* firer = ActingUnit(HexUnitsAt(hex.x, hex.y), _hexInfo->SelectedIndices());
    if (firer != nullptr && IsFogged(*firer)) {
        ShowMessage("Cannot highlight fire range under FOW");
        // Dropping the firer instead of returning lets the empty list reach the view, so that the
        // range of an earlier unit does not stay.
        firer = nullptr;
    }
    const char letter = firer && firer->item ? firer->item->Weapon() : ' ';
    if (firer != nullptr && letter != ' ') {
        // The target checks may change the stack the firer stands in: they test a copy.
        const UnitState unit = *firer;
        const int range = _engine->MaxWeaponRange(letter);
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        // The clamped bounds are a box of columns and rows, both ends included; the distance test
        // in the loop cuts off its corners before the dearer target check runs.
        _engine->ClampRange(hex.x, hex.y, range, x0, x1, y0, y1);
        for (int tx = x0; tx <= x1; ++tx) {
            for (int ty = y0; ty <= y1; ++ty) {
                if (HexDistance(hex.x, hex.y, tx, ty) <= range &&
                    _engine->CheckTarget(unit, hex.x, hex.y, tx, ty, true)) {
                    hexes.Append({tx, ty});
                }
                // The blocked hex is reset after each probe, so that none of them leaves a mark
                // for ClearFeedback to find.
                _engine->_blockingHex = {-1, -1};
            }
        }
        // A firer with a weapon but no target gets its own hex, so the list stays empty only
        // without a firer, under fog or without a weapon letter.
        if (hexes.Count() == 0) {
            hexes.Append(hex);
        }
    }
    _view->SetFireRangeHexes(hexes);
}

void ApplWindow::ShowReachableHexes()
{
    WaitCursor wait;
    const HexPos hex = _view->CurrentHex();
    // Emptied before any test, so ReachableHexes() gives no hexes of an earlier unit when there is
    // no mover or it is fogged.
    _reachableHexes.Clear();
    const UnitState* mover = ActingUnit(HexUnitsAt(hex.x, hex.y), _hexInfo->SelectedIndices());
    if (mover != nullptr && IsFogged(*mover)) {
        ShowMessage("Cannot highlight reachable hexes under FOW");
        mover = nullptr;
    }
    if (mover != nullptr) {
        const UnitState unit = *mover;
        PathNodes nodes;
        _engine->FindReachable(hex.x, hex.y, unit, nodes);
        for (const PathNode& node : nodes) {
            _reachableHexes.Append(node.hex);
        }
    }
    _view->SetReachableHexes(_reachableHexes);
}

void ApplWindow::ShowOrganization()
{
    const HexPos hex = _view->CurrentHex();
    const std::vector<int> selected = _hexInfo->SelectedIndices();
    // The front unit is taken as it is, even a leader, unlike the choice made by ActingUnit.
    const UnitState* unit = selected.empty() ? nullptr : UnitAtIndex(HexUnitsAt(hex.x, hex.y), selected.front());
    // Without a selection the highlight is left as it was; a fogged unit below clears it, with no
    // message.
    if (unit == nullptr) {
        return;
    }
    if (IsFogged(*unit)) {
        _view->HighlightOrganization(nullptr, nullptr);
        return;
    }
    _view->HighlightOrganization(unit->Formation(), unit->item);
    _hexInfo->Repaint();
}
