// The unit commands that ask the player first: the extended line with its
// flank dialog and the choice of the selected units in the selection dialog.
#include "UnitsMenu.h"

#include "Control.h"
#include "FlankDialog.h"
#include "SelectionDialog.h"

#include <array>

void UnitsMenu::OnExtendedLine()
{
    if (!MayRunCommand("Cannot change extended line while under Remote Control")) {
        return;
    }
    ClearFeedback();
    Selection s = ReadSelection();
    const HexPos h = s.hex;
    if (s.Count() == 0) {
        ShowMessage("No units have been selected to change extended line");
        return;
    }
    if (!MayCommandUnits(s.Data(), s.Count(), h.x, h.y)) {
        ShowMessage("Units are not under your command");
        return;
    }
    Control& e = Engine();
    // The engine is asked before the dialog opens, so the player does not choose a flank for a
    // change that would be refused anyway.
    if (!Accepted(e.ExtendedLineRefusal(h.x, h.y, s.Data(), s.Count()))) {
        return;
    }
    // (-1, -1) means no flank hex. It stays so when all selected units are already extended, and
    // then no dialog is shown.
    HexPos flank{-1, -1};
    if (!e.SelectionAllExtended(h.x, h.y, s.Data(), s.Count())) {
        // The selection is not empty here, so front() is valid, and its 1-based position suits
        // Item directly. The dialog starts from that unit's facing.
        const auto* first = e.HexUnits(h.x, h.y).Item(s.positions.front());
        FlankDialog dialog(this, first ? first->_item.facing : Direction());
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        // The dialog gives a direction, which becomes a hex only if there is a neighbour on that
        // side.
        if (!e.Neighbour(dialog.Flank(), h.x, h.y, flank)) {
            ShowMessage("No valid hex");
            return;
        }
    }
    XCString refusal;
    XCString threat;
    if (!Accepted(e.TryChangeExtendedLine(refusal, h.x, h.y, s.Data(), s.Count(), flank, threat))) {
        return;
    }
    SetModified(true);
    const std::vector<int> indices = s.Indices();
    HexInfo().SetHexAndSelection(h.x, h.y, indices.data(), static_cast<int>(indices.size()));
    View().RedrawHex(h.x, h.y);
    SendUnitChange(h.x, h.y);
    // A second hex is redrawn and sent only when a real flank hex other than the current one took
    // part.
    if (flank != HexPos{-1, -1} && flank != h) {
        PlaySelectionMoveSound(h.x, h.y, s.Data(), s.Count());
        View().RedrawHex(flank.x, flank.y);
        SendHex(flank.x, flank.y);
    }
    ShowThreat(threat);
    OpportunityFireAt(h.x, h.y);
}

void UnitsMenu::OnSelectUnits()
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot select units while under Remote Control");
        return;
    }
    const HexPos h = View().CurrentHex();
    // Units hidden from the player must not be listed by the dialog.
    if (!Engine().UnitsShown(h.x, h.y)) {
        ShowMessage("Hex is empty or contains unknown units");
        return;
    }
    const std::vector<int> shown = HexInfo().SelectedIndices(HexInfoPanel::MaxSelected);
    SelectionDialog dialog(Engine(), View(), this);
    dialog.SetUnits(shown.data(), static_cast<int>(shown.size()), h.x, h.y);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The array has the panel's limit and only the first count entries are used. These are the
    // panel's zero-based indices, so no conversion takes place here.
    std::array<int, HexInfoPanel::MaxSelected> chosen{};
    const int count = dialog.GetSelection(chosen.data(), static_cast<int>(chosen.size()));
    // The panel and the map view each keep the selection, so both must be given the same one.
    HexInfo().SetHexAndSelection(h.x, h.y, chosen.data(), count);
    View().SetCurrentHexAndSelection(h.x, h.y, chosen.data(), count);
    // The highlights that follow the selection follow this one too.
    SelectionChanged();
}
