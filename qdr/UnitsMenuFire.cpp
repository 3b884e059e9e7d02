// The fire commands of the unit commands' layer: fire at a clicked hex, the
// Artillery dialog's fire and the computer's choice of a firing hex, the common
// resolution of a fire, and the Artillery dialog as the layer's tool window.
#include "UnitsMenu.h"

#include "ArtDialog.h"
#include "AtlasLayout.h"
#include "FireChoices.h"
#include "MessageBox.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"
#include "TargetDialog.h"
#include "TargetList.h"

namespace {

// The panel's selection of at most HexInfo::MaxSelected units as 1-based positions.
int ReadPanelPositions(const HexInfoPanel& panel, int positions[])
{
    // The caller's array must hold HexInfo::MaxSelected entries, as the copy itself checks no
    // bound. Panel indices start at 0 and engine positions at 1, so a selection of 0 and 2 comes
    // back as 1 and 3.
    const std::vector<int> indices = panel.SelectedIndices(HexInfo::MaxSelected);
    std::copy(indices.begin(), indices.end(), positions);
    return ToListPositions(positions, static_cast<int>(indices.size()));
}

const UnitState* UnitAtPosition(const XCList<UnitState>& units, int position)
{
    // Positions below 1 never reach the list, and a missing node gives null, so callers must test
    // the result before using the unit.
    const auto* node = position >= 1 ? units.Item(position) : nullptr;
    return node ? &node->_item : nullptr;
}

} // namespace

void UnitsMenu::RegisterFireCommands()
{
    Commands().Add(ArtilleryDialogCommand, "Display Artillery Dialog (Ctrl+A)\nArtillery Dialog (Ctrl+A)",
                   [this] { OnArtilleryDialog(); });
    Commands().SetKeys(ArtilleryDialogCommand, {QKeySequence(QStringLiteral("Ctrl+A"))});
}

void UnitsMenu::FireAtClickedHex()
{
    ClearFeedback();
    // Moves are committed before the hexes and the selection are read, so the positions below
    // belong to the stack as it stands at the moment of firing.
    CommitMoves();
    const HexPos firer = View().CurrentHex();
    const HexPos target = View().ClickHex();
    int positions[HexInfo::MaxSelected];
    int count = ReadPanelPositions(HexInfo(), positions);
    if (!MayCommandUnits(positions, count, firer.x, firer.y)) {
        ShowMessage(NotYourUnits);
        return;
    }
    XCString refusal;
    // The engine tests the fire first and returns a text only when it refuses; ResolveFire relies
    // on this check and does not repeat it.
    if (Engine().TryFireSelection(refusal, firer.x, firer.y, target.x, target.y, positions, count).Length() > 0) {
        ShowMessage(refusal.Text());
        const HexPos blocked = Engine()._blockingHex;
        // The blocking hex may be unset, so it is redrawn only when it lies on the map.
        if (Engine().IsOnMap(blocked.x, blocked.y)) {
            View().RedrawHex(blocked.x, blocked.y);
        }
        return;
    }
    ResolveFire(positions, count, firer.x, firer.y, target.x, target.y);
}

void UnitsMenu::FireArtillery(int position, int firerX, int firerY, int targetX, int targetY)
{
    ClearFeedback();
    CommitMoves();
    // A one-element array lets a single gun go through the same checks and the same ResolveFire as
    // a panel selection. The gun's hex comes from the caller, so the current hex and the panel
    // play no part here.
    int positions[] = {position};
    int count = 1;
    if (!MayCommandUnits(positions, count, firerX, firerY)) {
        ShowMessage(NotYourUnits);
        return;
    }
    XCString refusal;
    if (Engine().TryFireSelection(refusal, firerX, firerY, targetX, targetY, positions, count).Length() > 0) {
        ShowMessage(refusal.Text());
        return;
    }
    // True means that opportunity fire followed or the target choice was cancelled. Opportunity
    // fire can change more than this gun, so the whole list is built again; otherwise dropping the
    // current row is enough.
    if (ResolveFire(positions, count, firerX, firerY, targetX, targetY)) {
        _artDialog->Rebuild();
    } else {
        _artDialog->RemoveCurrent();
    }
}

void UnitsMenu::AutoFire()
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot fire while under Remote Control");
        return;
    }
    const HexPos target = View().ClickHex();
    XCString report;
    HexPos firer;
    int unitNumber = 0;
    // An empty report is the engine's sign that no unit can fire; firer and unitNumber are used
    // only after this test.
    if (Engine().ChooseAutoFire(report, firer, unitNumber, target.x, target.y).Length() == 0) {
        ShowMessage("No units can fire on specified hex");
        return;
    }
    // FireAtClickedHex takes no arguments and reads the current hex and the panel, so the proposal
    // has to be selected there first. The unit number is 1-based: unit 3 is panel index 2. On
    // Cancel the proposed unit stays selected.
    SelectHex(firer.x, firer.y);
    HexInfo().SelectUnit(unitNumber - 1);
    if (MessageBoxX(report.Text(), "Auto Fire", BoxOkCancel) == AnswerOk) {
        FireAtClickedHex();
    }
}

bool UnitsMenu::ResolveFire(int positions[], int count, int firerX, int firerY, int targetX, int targetY)
{
    SetModified(true);
    const HexPos firer{firerX, firerY};
    // This is a copy that can change: without line of sight ChooseTargetUnit moves it to the
    // scatter hex. Everything below must use target, not targetX and targetY.
    HexPos target{targetX, targetY};
    const int targetUnit = ChooseTargetUnit(positions, count, firer, target);
    if (targetUnit == 0) {
        return true;
    }
    Control& engine = Engine();
    // The skirmishers turn and the report is prepared before the fire, while the positions still
    // describe the units that are about to shoot.
    engine.TurnSkirmishersToTarget(positions, count, firer.x, firer.y, target.x, target.y);
    engine.SetFireReport(positions, count, firer.x, firer.y, target.x, target.y, targetUnit);
    XCString result;
    XCString detail;
    if (!engine.Fire(result, firer.x, firer.y, target.x, target.y, positions, count, targetUnit, detail)) {
        // Nothing was fired: the player reads why, and no empty report goes anywhere.
        engine._fireReport.firerHex = engine._fireReport.targetHex = HexPos(-1, -1);
        ShowMessage(engine.FireRefusal().Text());
        return false;
    }
    // The pointers are fetched after Fire, so they point into the hex's list as the fire left it.
    std::vector<const UnitState*> firers;
    for (int i = 0; i < count; ++i) {
        firers.push_back(UnitAtPosition(engine.HexUnits(firer.x, firer.y), positions[i]));
    }
    // RepresentativeFirer gives an index into the firers, not a position: with positions 2 and 5,
    // index 1 stands for position 5. An empty selection falls back to position 1.
    const int position = count > 0 ? positions[RepresentativeFirer(firers)] : 1;
    ShowFireFromHex(firer.x, firer.y, position, target.x, target.y);
    ClearFireMarks(firer.x, firer.y, target.x, target.y);
    // Under fog of war for the other side the peer's text leaves out the detail, which the local
    // player still gets in ShowFireReport.
    const bool hidden = engine.HasFogOfWar(OtherSide(engine.Side()));
    SendFireResult(position, firer, target, hidden ? result : result + detail);
    // A player who cannot see the target hex reads a neutral text in place of the result.
    const XCString shown = engine.HasLineOfSight(firer.x, firer.y, target.x, target.y) ? result : "Indirect Fire";
    ShowFireReport(shown, detail, target);
    repaint();
    // The answer to this fire decides the return value, which FireArtillery uses to choose between
    // rebuilding its list and dropping one row.
    return CheckOpportunityFire(-1, -1, firer.x, firer.y, true);
}

int UnitsMenu::ChooseTargetUnit(int positions[], int count, const HexPos& firer, HexPos& target)
{
    Control& engine = Engine();
    if (!engine.HasLineOfSight(firer.x, firer.y, target.x, target.y)) {
        // The scatter comes first, because the random unit and its number must both be taken from
        // the hex where the fire lands.
        engine.ScatterHex(target);
        return TargetNumberOf(engine.HexUnits(target.x, target.y), engine.RandomCombatUnit(target.x, target.y));
    }
    // With nothing to choose between, the first unit is the target and no dialog opens.
    if (engine.FrontUnitPosition(firer.x, firer.y, target.x, target.y) <= 1) {
        return 1;
    }
    TargetDialog dialog(engine, std::vector<int>(positions, positions + count), firer, target, this);
    ShowSymbols(dialog.List(), false);
    // Closing the dialog with OK but without a chosen unit counts as a cancel. Target numbers
    // start at 1, which leaves 0 free to mean cancelled.
    const bool chosen = dialog.exec() == QDialog::Accepted && dialog.Result() > 0;
    repaint();
    return chosen ? dialog.Result() : 0;
}

void UnitsMenu::SendFireResult(int position, const HexPos& firer, const HexPos& target, const XCString& peerText)
{
    Control& engine = Engine();
    // Either condition is enough: the units of the target hex are shown, or the other side can see
    // that hex.
    if (engine.UnitsShown(target.x, target.y) || engine.CanSideSee(target.x, target.y, OtherSide(engine.Side()))) {
        SendFire(position, firer.x, firer.y, target.x, target.y);
        SendReport(peerText.Text(), target.x, target.y);
        return;
    }
    // The other side sees neither the fire nor its report, but its copy of the battle
    // must still lose what this one lost.
    SendHex(firer.x, firer.y);
    SendHex(target.x, target.y);
    SendBattleLists();
}

void UnitsMenu::ShowFireReport(const XCString& shown, const XCString& detail, const HexPos& target)
{
    // In this mode only the short text goes on the map; the detail is dropped and no report window
    // opens.
    if (Engine()._numbersOnly) {
        View().SetOnMapText(shown, target.x, target.y, false);
        return;
    }
    ShowReport((shown + detail).Text(), "Fire Report", target.x, target.y);
    View().RedrawAll();
}

// ---- The Artillery dialog ----

void UnitsMenu::OnArtilleryDialog()
{
    ClearFeedback();
    if (!IsLocalControl()) {
        ShowMessage("Artillery dialog unavailable while under Remote Control");
        return;
    }
    const Control& engine = Engine();
    const int phase = engine.CurrentPhase();
    // The phase matters only under the ManualDefensiveFire rule; without it the dialog opens in
    // any phase.
    if ((engine._rules & OptionalRule::ManualDefensiveFire) != 0 && phase != DefensiveFirePhase &&
        phase != OffensiveFirePhase) {
        ShowMessage("Artillery dialog only available in fire phase");
        return;
    }
    // A second Ctrl+A while the dialog is open must not take fire mode as the mode to
    // come back to.
    const bool open = _artDialog->IsActive() && _artDialog->isVisible();
    // Rebuild returns false when there is no gun to list, and the move mode is then left as it
    // was.
    if (!_artDialog->Rebuild()) {
        ShowMessage("No artillery units available");
        return;
    }
    HexInfo().Repaint();
    if (!open) {
        SetMoveMode(false);
    }
}

void UnitsMenu::OnArtSelectionChanged()
{
    // The dialog's constructor receives this handler before _artDialog is assigned, so the pointer
    // can still be null here.
    const std::optional<ArtEntry> entry = _artDialog ? _artDialog->CurrentEntry() : std::nullopt;
    // A row stores a hex and a position, not a unit. If the stack has since become shorter, the
    // lookup gives null and is handled like an empty selection.
    const UnitState* gun = entry ? UnitAtPosition(Engine().HexUnits(entry->x, entry->y), entry->position) : nullptr;
    if (!gun) {
        repaint();
        View().ClearFireRangeHighlight();
        RestoreMoveMode();
        return;
    }
    // A ship's range is highlighted without a facing, while other guns pass their own.
    const Direction facing = Record::IsOfKind(*gun, KindShip) ? Direction(Direction::None) : gun->facing;
    View().HighlightFireRange(Engine().MaxWeaponRange(gun->item->Weapon()), entry->x, entry->y, facing);
}

void UnitsMenu::OnArtFind()
{
    if (const std::optional<ArtEntry> entry = _artDialog->CurrentEntry()) {
        GoToHexIfNew(entry->x, entry->y, false);
    }
}

void UnitsMenu::CreateToolWindows()
{
    PhaseMenu::CreateToolWindows();
    // The sheet is loaded before ShowSymbols hands its address to the list. It is a member because
    // the list keeps using it after this call.
    _symbolSheet = View().LoadAtlas(SymbolSheetFile);
    _artDialog = new ArtDialog(
        Engine(), [this] { OnArtSelectionChanged(); }, [this] { OnArtFind(); }, this);
    ShowSymbols(_artDialog->List(), true);
}

void UnitsMenu::ShowSymbols(IconList& list, bool details) const
{
    // The lambda outlives this call, so it captures details by value.
    list.SetSymbols(&_symbolSheet, [details](const UnitState& unit) { return MapCopy::SymbolCell(unit, details); });
}

void UnitsMenu::DestroyToolWindows()
{
    delete _artDialog;
    // Artillery() and the null checks in this class depend on the pointer being cleared once the
    // dialog is gone.
    _artDialog = nullptr;
    PhaseMenu::DestroyToolWindows();
}

void UnitsMenu::HideToolWindows()
{
    PhaseMenu::HideToolWindows();
    // Hiding may be asked for before the tool windows exist or after they are destroyed.
    if (_artDialog) {
        _artDialog->Deactivate();
    }
    View().ClearFireRangeHighlight();
}

bool UnitsMenu::CurrentArtilleryEntry(int& position, int& x, int& y)
{
    const std::optional<ArtEntry> entry = _artDialog ? _artDialog->CurrentEntry() : std::nullopt;
    // On false the three output arguments keep their old values.
    if (!entry) {
        return false;
    }
    position = entry->position;
    x = entry->x;
    y = entry->y;
    return true;
}
