// The reinforcement layer of the main window.
#include "ReinfMenu.h"

#include "AtlasLayout.h"
#include "Control.h"
#include "ForcesRecords.h"
#include "Item.h"
#include "ListDialog.h"
#include "ReinfRowTexts.h"
#include "Sides.h"
#include "UnitListDialog.h"

#include <QListWidget>
#include <QMetaObject>

namespace {

// Shows the scheduled and arrived reinforcements, the releases and the withdrawals in four list
// dialogs, and places arrived groups on the map. Each fill walks an engine list and builds the
// rows together with vectors in the same order, through which a row number leads back to a hex, a
// list position or an organisation. Those vectors hold only until the next fill or placement. The
// dialogs are made with the tool windows and refilled before they are run.
constexpr ListDialog::Shape ScheduleShape{"ScheduleDialog", "Scheduled Dialog", 0.5f, false, "9.7"};
constexpr ListDialog::Shape ArrivedShape{"ArrivedDialog", "Arrived Dialog", 0.5f, true, "9.8"};
constexpr ListDialog::Shape ReleaseShape{"ReleaseDialog", "Release Dialog", 0.75f, true, "9.9"};
constexpr ListDialog::Shape WithdrawShape{"WithdrawDialog", "Withdrawal Dialog", 0.75f, true, "9.10"};

int OrganisationSide(const Item* organisation) { return organisation ? SideOfSlot(organisation->NationSlot()) : -1; }

// Guards against -1 for no selection and against rows beyond a vector that has been cleared or
// refilled. With three values, row 2 gives the last one, while rows -1 and 3 give none.
template <typename T> T RowValue(const std::vector<T>& values, int row, T none)
{
    return row >= 0 && row < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(row)] : none;
}

} // namespace

ReinfMenu::ReinfMenu(bool campaign, int campaignSide, QWidget* parent) : AIMenu(campaign, campaignSide, parent) {}

ReinfMenu::~ReinfMenu() = default;

void ReinfMenu::RegisterCommands()
{
    AIMenu::RegisterCommands();
    CommandRegistry& c = Commands();
    c.Add(Scheduled, "Show scheduled reinforcements\nScheduled Reinforcements", [this] { OnScheduled(); });
    c.SetKeys(Scheduled, {QKeySequence("Alt+Z")});
    c.Add(Arrived, "Show arrived reinforcements\nArrived Reinforcements", [this] { OnArrived(); });
    c.SetKeys(Arrived, {QKeySequence("Alt+N")});
    c.Add(Releases, "Show scheduled releases\nReleases", [this] { OnReleases(); });
    c.SetKeys(Releases, {QKeySequence("Alt+J")});
    c.Add(Withdrawals, "Show scheduled withdrawals\nWithdrawals", [this] { OnWithdrawals(); });
    c.SetKeys(Withdrawals, {QKeySequence("Alt+D")});
}

void ReinfMenu::CreateToolWindows()
{
    AIMenu::CreateToolWindows();
    _symbols = View().LoadAtlas(SymbolSheetFile);
    _scheduleDialog = std::make_unique<ListDialog>(ScheduleShape, this);
    _scheduleDialog->onSelect = [this](int row) {
        const HexPos hex = RowValue(_scheduleHexes, row, HexPos());
        // A default HexPos stands for no hex, so such a row leaves the map where it is.
        if (hex != HexPos()) {
            GoToHexIfNew(hex.x, hex.y, false);
        }
    };
    _scheduleDialog->onActivate = [this](int row) {
        const auto* entry = Engine().ScheduledReinforcements().Item(RowValue(_scheduleEntries, row, -1));
        if (entry) {
            ShowUnitList(entry->_item.group.units);
        }
    };
    _arrivedDialog = std::make_unique<ListDialog>(ArrivedShape, this);
    _arrivedDialog->onSelect = [this](int row) { _arrivedSelection = row; };
    // Activating a row places the group while the dialog stays open. The refill is needed because
    // a placement clears the row positions; after the last group it shows an empty list until the
    // queued close runs.
    _arrivedDialog->onActivate = [this](int row) {
        _arrivedSelection = row;
        PlaceSelectedArrival();
        if (_arrivedDialog->isVisible()) {
            FillArrivals();
        }
    };
    _releaseDialog = std::make_unique<ListDialog>(ReleaseShape, this);
    _releaseDialog->onSelect = [this](int row) {
        // The type is spelled out because nullptr would otherwise be deduced as a type of its own
        // and not match the vector's.
        _releaseItem = RowValue<Item*>(_releaseItems, row, nullptr);
        ShowOrganisation(_releaseItem);
    };
    _withdrawDialog = std::make_unique<ListDialog>(WithdrawShape, this);
    _withdrawDialog->onSelect = [this](int row) {
        _withdrawItem = RowValue<Item*>(_withdrawItems, row, nullptr);
        ShowOrganisation(_withdrawItem);
    };
}

void ReinfMenu::DestroyToolWindows()
{
    // The dialogs go before the base layer destroys its own tool windows, the reverse of the order
    // in which they were made.
    _withdrawDialog.reset();
    _releaseDialog.reset();
    _arrivedDialog.reset();
    _scheduleDialog.reset();
    AIMenu::DestroyToolWindows();
}

// A side under fog of war is left out of the schedule, release and withdrawal lists.
bool ReinfMenu::IsSideListed(int side) { return !Engine().HasFogOfWar(side); }

// Asks about the opposing side's fog of war, not this side's. A negative answer from OtherSide
// means there is no opponent, and the result is false.
bool ReinfMenu::ChanceAsWord(int side)
{
    const int other = OtherSide(side);
    return other >= 0 && Engine().HasFogOfWar(other);
}

void ReinfMenu::ShowUnitList(const XCList<UnitState>& units)
{
    UnitListDialog dialog(units, this, &_symbols,
                          [](const UnitState& unit) { return MapCopy::SymbolCell(unit, false); });
    dialog.exec();
}

void ReinfMenu::OnScheduled()
{
    if (!_scheduleDialog) {
        return;
    }
    FillSchedule();
    _scheduleDialog->exec();
}

void ReinfMenu::FillSchedule()
{
    Control& engine = Engine();
    std::vector<std::string> rows;
    _scheduleHexes.clear();
    _scheduleEntries.clear();
    int position = 0;
    for (const auto* node = engine.ScheduledReinforcements().First(); node; node = node->_next) {
        // Counts the hidden entries too, as Item expects a place in the engine's full list. If
        // entry 1 is hidden and 2 and 3 are shown, the stored positions are 2 and 3, and row 0
        // leads to entry 2.
        ++position;
        const Reinforcement& reinforcement = node->_item;
        const int side = reinforcement.group.Side();
        if (!IsSideListed(side)) {
            continue;
        }
        rows.push_back(ScheduleRowText(reinforcement, engine, ChanceAsWord(side)));
        _scheduleHexes.push_back(reinforcement.group.hex);
        _scheduleEntries.push_back(position);
    }
    _scheduleDialog->SetRows(rows);
}

// True means the dialog was accepted, even if nothing was selected or the placement was refused;
// OnNext then does not advance the phase.
bool ReinfMenu::ShowArrivals()
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot show arrived units while under remote control");
        return false;
    }
    if (!IsCommanderInControl()) {
        ShowMessage("Only Command can place reinforcements");
        return false;
    }
    if (!_arrivedDialog) {
        return false;
    }
    FillArrivals();
    const int result = _arrivedDialog->exec();
    // Read again from the dialog, because a placement made while it was open has reset the stored
    // selection.
    _arrivedSelection = _arrivedDialog->SelectedRow();
    if (result != QDialog::Accepted) {
        return false;
    }
    // If the dialog closed itself after the last group was placed, the refilled positions are
    // empty and this call does nothing.
    PlaceSelectedArrival();
    return true;
}

void ReinfMenu::FillArrivals()
{
    std::vector<std::string> rows;
    _arrivedGroups.clear();
    int position = 0;
    for (const auto* node = Engine().Arrivals(-1).First(); node; node = node->_next) {
        ++position;
        rows.push_back(ArrivedRowText(node->_item));
        _arrivedGroups.push_back(position);
    }
    _arrivedDialog->SetRows(rows);
    // Reset after the rows are set, so a selection reported during the fill does not remain.
    _arrivedSelection = -1;
}

void ReinfMenu::PlaceSelectedArrival()
{
    // Positions count from 1, so 0 can stand for no group.
    const int position = RowValue(_arrivedGroups, _arrivedSelection, 0);
    XCList<UnitGroup>& arrivals = Engine().Arrivals(-1);
    auto* node = position > 0 ? arrivals.Item(position) : nullptr;
    if (!node) {
        return;
    }
    // The engine's list may change while the group is placed: the placement reads a copy.
    const UnitGroup group = node->_item;
    XCString refusal;
    XCList<HexPos> changed;
    Engine().TryPlaceReinforcement(refusal, group, changed);
    // The refusal text is the only sign of failure. Leaving here keeps the list and the row
    // positions as they were, so the player can choose again.
    if (refusal.Text()[0] != '\0') {
        ShowMessage(refusal.Text());
        return;
    }
    SetModified(true);
    CommitMoves();
    GoToHex(group.hex.x, group.hex.y, false);
    View().RedrawHexes(changed);
    // Sent while the group is still in the list, so the position counts it among the arrivals as
    // they stood before the removal.
    SendArrivalPlaced(position, group.hex.x, group.hex.y);
    HexList hexes;
    for (const auto* hex = changed.First(); hex; hex = hex->_next) {
        hexes.emplace_back(hex->_item.x, hex->_item.y);
    }
    SendHexes(hexes);
    arrivals.Remove(arrivals.Item(position));
    // Removing a group moves the later ones up: position 3 becomes 2 once 1 or 2 is gone. The old
    // positions are therefore dropped until the next fill.
    _arrivedGroups.clear();
    _arrivedSelection = -1;
    // With no arrivals left the dialog has no more use. Its accept is queued so that the row's
    // activation handler can finish first, and the call is dropped if the dialog is destroyed
    // before then.
    if (!arrivals.First()) {
        if (_arrivedDialog && _arrivedDialog->isVisible()) {
            QMetaObject::invokeMethod(
                _arrivedDialog.get(), [dialog = _arrivedDialog.get()] { dialog->accept(); }, Qt::QueuedConnection);
        }
        RefreshHotSpot();
    }
}

void ReinfMenu::OnReleases()
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot show releases while under remote control");
        return;
    }
    if (_releaseDialog) {
        RunOrganisationDialog(*_releaseDialog, &ReinfMenu::FillReleases);
    }
}

void ReinfMenu::OnWithdrawals()
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot show withdrawals while under remote control");
        return;
    }
    if (_withdrawDialog) {
        RunOrganisationDialog(*_withdrawDialog, &ReinfMenu::FillWithdrawals);
    }
}

// Fills the list afresh for each showing. Accepting keeps the last chosen organisation highlighted
// on the map, while cancelling clears the highlight.
void ReinfMenu::RunOrganisationDialog(ListDialog& dialog, void (ReinfMenu::*fill)())
{
    (this->*fill)();
    if (dialog.exec() != QDialog::Accepted) {
        View().HighlightOrganization(nullptr, nullptr);
    }
}

// Serves both releases and withdrawals, which differ only in their entries and row text. A row and
// its organisation are added together after the side test, so equal indices belong together even
// when entries are skipped.
template <typename Entry, typename RowText>
void ReinfMenu::FillOrganisations(ListDialog& dialog, const XCList<Entry>& entries, std::vector<Item*>& items,
                                  RowText rowText)
{
    std::vector<std::string> rows;
    items.clear();
    for (const auto* node = entries.First(); node; node = node->_next) {
        const int side = OrganisationSide(node->_item.organisation);
        if (!IsSideListed(side)) {
            continue;
        }
        rows.push_back(rowText(node->_item, Engine(), ChanceAsWord(side)));
        items.push_back(node->_item.organisation);
    }
    dialog.SetRows(rows);
}

void ReinfMenu::FillReleases()
{
    FillOrganisations(*_releaseDialog, Engine().ScheduledReleases(), _releaseItems, ReleaseRowText);
}

void ReinfMenu::FillWithdrawals()
{
    FillOrganisations(*_withdrawDialog, Engine().ScheduledWithdrawals(), _withdrawItems, WithdrawalRowText);
}

void ReinfMenu::ShowOrganisation(Item* organisation)
{
    View().HighlightOrganization(organisation, nullptr);
    const HexPos centre = Engine().OrganisationCentre(organisation);
    // An organisation whose centre is off the map is still passed on for highlighting, but the
    // view does not move.
    if (organisation && Engine().IsOnMap(centre.x, centre.y)) {
        GoToHexIfNew(centre.x, centre.y, false);
    }
}
