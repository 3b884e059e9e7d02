// The reinforcement layer of the main window: the Units menu's schedules of
// reinforcements to come, arrivals waiting to be placed, releases and withdrawals,
// and the placing of arrived units. Its dialogs are made with the window and run
// modally at each command, filled from the engine each time.
#pragma once

#include "AIMenu.h"

#include "HexPos.h"

#include <QImage>

#include <memory>
#include <vector>

class Item;
class ListDialog;
struct UnitState;

class ReinfMenu : public AIMenu {
    Q_OBJECT
public:
    enum Command : unsigned {
        Scheduled = 501,
        Arrived = 502,
        Releases = 503,
        Withdrawals = 504,
    };

    ReinfMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~ReinfMenu() override;

    void OnScheduled();
    void OnArrived() { ShowArrivals(); }
    void OnReleases();
    void OnWithdrawals();
    // The arrivals dialog with its refusals; true when it ended with OK (a placement was
    // tried).
    bool ShowArrivals();
    // Places the arrival selected in the arrivals dialog; nothing when none is selected.
    void PlaceSelectedArrival();

    ListDialog* ScheduleDialog() const { return _scheduleDialog.get(); }
    ListDialog* ArrivedDialog() const { return _arrivedDialog.get(); }
    ListDialog* ReleaseDialog() const { return _releaseDialog.get(); }
    ListDialog* WithdrawDialog() const { return _withdrawDialog.get(); }

protected:
    void RegisterCommands() override;
    void CreateToolWindows() override;
    void DestroyToolWindows() override;

    // The entries of a side that the computer plays with fog of war are not listed.
    bool IsSideListed(int side);
    // A side's chances read as words when its enemy plays with fog of war.
    bool ChanceAsWord(int side);
    // The units of the list in a unit list dialog, with their symbols.
    void ShowUnitList(const XCList<UnitState>& units);

private:
    void FillSchedule();
    void FillArrivals();
    void FillReleases();
    void FillWithdrawals();
    // The rows of the listed sides' entries, each with its organisation.
    template <typename Entry, typename RowText>
    void FillOrganisations(ListDialog& dialog, const XCList<Entry>& entries, std::vector<Item*>& items,
                           RowText rowText);
    // Highlights the organisation and goes to the middle of its units.
    void ShowOrganisation(Item* organisation);
    // Runs a release or withdrawal dialog; Cancel removes the highlight.
    void RunOrganisationDialog(ListDialog& dialog, void (ReinfMenu::*fill)());

    std::unique_ptr<ListDialog> _scheduleDialog;
    std::unique_ptr<ListDialog> _arrivedDialog;
    std::unique_ptr<ListDialog> _releaseDialog;
    std::unique_ptr<ListDialog> _withdrawDialog;
    // The entry hex of each schedule row and the 1-based schedule position it lists.
    std::vector<HexPos> _scheduleHexes;
    std::vector<int> _scheduleEntries;
    // The 1-based arrival-list position of each arrivals row, and the row selected when
    // the selection last changed or the dialog closed (-1 none).
    std::vector<int> _arrivedGroups;
    int _arrivedSelection = -1;
    // The organisation of each release and withdrawal row, and the one last selected.
    std::vector<Item*> _releaseItems;
    std::vector<Item*> _withdrawItems;
    Item* _releaseItem = nullptr;
    Item* _withdrawItem = nullptr;
    QImage _symbols;
};
