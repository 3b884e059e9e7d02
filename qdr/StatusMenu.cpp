// The Info menu's layer of the main window.
#include "StatusMenu.h"

#include "Control.h"
#include "ForcesRecords.h"
#include "InfoRowTexts.h"
#include "Item.h"
#include "ListDialog.h"
#include "MapLabel.h"
#include "MessageBox.h"
#include "OptionalRule.h"
#include "Sides.h"
#include "TwoListDialog.h"
#include "UnitListDialog.h"
#include "UnitRowTexts.h"
#include "VictoryDialog.h"

#include <QListWidget>

namespace {

constexpr ListDialog::Shape ObjectiveShape{"ObjectiveDialog", "Objectives Dialog", 0.75f, false, "9.12"};
constexpr ListDialog::Shape SourceShape{"SourceDialog", "Supply Source Dialog", 0.75f, false, "5.4.14"};
constexpr ListDialog::Shape LocationShape{"LocationDialog", "Location Dialog", 0.75f, false, "9.15"};
constexpr TwoListDialog::Shape CasualtyShape{"CasualtyDialog", "Leader Casualty Dialog", 0.75f, "Leaders", "9.13",
                                             DialogX(40)};
constexpr TwoListDialog::Shape StrengthShape{"StrengthDialog", "Strength Dialog", 0.5f, "Strength",
                                             "9.11",           DialogX(16)};

// This rule bit decides whether the casualty rows carry points, and it is handed on to the victory
// dialog.
bool LeadersCount(const Control& engine)
{
    return (engine._rules & OptionalRule::VictoryPointsForLeaderCasualties) != 0;
}

// An entry without a formation has no side; the -1 makes OnStrength skip it before the side is
// used as an index.
int FormationSide(const FormationStrength& entry)
{
    return entry.formation ? SideOfSlot(entry.formation->NationSlot()) : -1;
}

// Every hex, column by column and each column from the top.
template <typename Visit> void ForEachHex(const Control& engine, Visit visit)
{
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            visit(x, y);
        }
    }
}

} // namespace

StatusMenu::StatusMenu(bool campaign, int campaignSide, QWidget* parent) : ReinfMenu(campaign, campaignSide, parent) {}

StatusMenu::~StatusMenu() = default;

void StatusMenu::RegisterCommands()
{
    // The base class registers its commands first, then this layer adds its own from the table.
    ReinfMenu::RegisterCommands();
    struct Row {
        unsigned id;
        const char* prompt;
        void (StatusMenu::*handler)();
        const char* key;
    };
    static constexpr Row Rows[] = {
        {Strength, "Show the strength of both sides\nStrength", &StatusMenu::OnStrength, "Alt+G"},
        {Objectives, "Show the objective hexes\nObjectives", &StatusMenu::OnObjectives, "Alt+O"},
        {SupplySources, "Show the supply sources\nSupply Sources", &StatusMenu::OnSupplySources, "Alt+P"},
        {LeaderCasualties, "Show the leader casualties\nLeader Casualties", &StatusMenu::OnLeaderCasualties, "Alt+C"},
        {RemovedUnits, "Show the units removed from the map\nRemoved Units", &StatusMenu::OnRemovedUnits, "Alt+R"},
        {Victory, "Show the victory status\nVictory", &StatusMenu::OnVictory, "Alt+Y"},
        {Locations, "Show the map locations\nLocations", &StatusMenu::OnLocations, "Alt+L"},
        {NameOfMusic, "Show the name of the background music\nName of Music", &StatusMenu::OnNameOfMusic, "Alt+M"},
        {WeatherForecast, "Show the weather forecast\nWeather Forecast", &StatusMenu::OnWeatherForecast, "Alt+W"},
    };
    CommandRegistry& c = Commands();
    for (const Row& row : Rows) {
        // The member pointer is copied into the lambda, which calls it on this window. A new
        // command therefore needs only its id and a row in the table.
        c.Add(row.id, row.prompt, [this, handler = row.handler] { (this->*handler)(); });
        c.SetKeys(row.id, {QKeySequence(row.key)});
    }
}

// Builds the dialogs that live as long as the tool windows. The three hex lists share one kind of
// handler and differ in shape and in the hex vector they are tied to.
void StatusMenu::CreateToolWindows()
{
    ReinfMenu::CreateToolWindows();
    _objectiveDialog = MakeHexListDialog(ObjectiveShape, _objectiveHexes);
    _sourceDialog = MakeHexListDialog(SourceShape, _sourceHexes);
    _locationDialog = MakeHexListDialog(LocationShape, _locationHexes);
    _casualtyDialog = std::make_unique<TwoListDialog>(CasualtyShape, this);
    _casualtyDialog->onSelect = [this](int side, int row) { ShowCasualty(side, row); };
}

// Takes the windows down in the reverse order of their creation, the base class's last. The
// pointers are null afterwards, which the commands check before they use a dialog.
void StatusMenu::DestroyToolWindows()
{
    _casualtyDialog.reset();
    _locationDialog.reset();
    _sourceDialog.reset();
    _objectiveDialog.reset();
    ReinfMenu::DestroyToolWindows();
}

std::unique_ptr<ListDialog> StatusMenu::MakeHexListDialog(const ListDialog::Shape& shape, std::vector<HexPos>& hexes)
{
    auto dialog = std::make_unique<ListDialog>(shape, this);
    // The handler holds a reference to the member vector, not a copy, so it sees the hexes of the
    // latest RunHexList. The vector must therefore outlive the dialog's use, and a local one must
    // not be passed.
    dialog->onSelect = [this, &hexes](int row) {
        // The check drops a row of -1 and any row beyond the hexes stored.
        if (row >= 0 && row < static_cast<int>(hexes.size())) {
            const HexPos hex = hexes[static_cast<std::size_t>(row)];
            GoToHexIfNew(hex.x, hex.y, false);
        }
    };
    return dialog;
}

// Expects rows and rowHexes to be of equal length and in the same order, since a selected row's
// number is the index of its hex.
void StatusMenu::RunHexList(ListDialog& dialog, std::vector<HexPos>& hexes, std::vector<std::string> rows,
                            std::vector<HexPos> rowHexes)
{
    // The hexes are stored before the rows are set, so that a selection made from then on is
    // looked up in the new list and not in the previous one.
    hexes = std::move(rowHexes);
    dialog.SetRows(rows);
    dialog.exec();
}

// Collects a text and a hex for each objective in the same step, which keeps the row numbers and
// hex indices equal. The lists are built anew at each call, so they show the battle as it stands.
void StatusMenu::OnObjectives()
{
    Control& engine = Engine();
    std::vector<std::string> rows;
    std::vector<HexPos> hexes;
    ForEachHex(engine, [&](int x, int y) {
        const ObjectiveHex objective = engine.Objective(x, y);
        if (objective.value != 0) {
            const int side = SideOfSlot(objective.holder);
            // The fog of war is asked for only when the holder belongs to a side; an objective
            // with a negative side passes false.
            rows.push_back(ObjectiveRowText(x, y, objective.value, side, side >= 0 && engine.HasFogOfWar(side)));
            hexes.emplace_back(x, y);
        }
    });
    // Without the dialog, before CreateToolWindows or after DestroyToolWindows, the command shows
    // nothing.
    if (_objectiveDialog) {
        RunHexList(*_objectiveDialog, _objectiveHexes, std::move(rows), std::move(hexes));
    }
}

void StatusMenu::OnSupplySources()
{
    Control& engine = Engine();
    std::vector<std::string> rows;
    std::vector<HexPos> hexes;
    ForEachHex(engine, [&](int x, int y) {
        const int side = engine.SupplySource(x, y);
        // A side of -1 marks a hex that is no supply source.
        if (side != -1) {
            rows.push_back(SourceRowText(x, y, side));
            hexes.emplace_back(x, y);
        }
    });
    if (_sourceDialog) {
        RunHexList(*_sourceDialog, _sourceHexes, std::move(rows), std::move(hexes));
    }
}

void StatusMenu::OnLocations()
{
    std::vector<std::string> rows;
    std::vector<HexPos> hexes;
    // The rows follow the order of the label list, not the column order of the other two hex
    // lists. Labels of size 0 get no row.
    for (const auto* node = Engine().Labels().First(); node; node = node->_next) {
        const MapLabel& label = node->_item;
        if (label.size != 0) {
            rows.push_back(LocationRowText(label));
            hexes.emplace_back(static_cast<int>(label.position.x), static_cast<int>(label.position.y));
        }
    }
    if (_locationDialog) {
        RunHexList(*_locationDialog, _locationHexes, std::move(rows), std::move(hexes));
    }
}

void StatusMenu::OnLeaderCasualties()
{
    if (_casualtyDialog) {
        FillCasualties();
        _casualtyDialog->exec();
    }
}

// Needs _casualtyDialog to exist, which its caller checks. The pointers kept in _casualties refer
// to the items in the engine's list, so they hold only while those items do; refilling before each
// opening replaces the old ones.
void StatusMenu::FillCasualties()
{
    Control& engine = Engine();
    const bool withPoints = LeadersCount(engine);
    std::vector<std::string> rows[2];
    _casualties[0].clear();
    _casualties[1].clear();
    for (const auto* node = engine._leaderCasualties.First(); node; node = node->_next) {
        const LeaderCasualty& casualty = node->_item;
        // A casualty without a hex is left out of both the rows and the pointers, so the two stay
        // in step and each row has a hex to go to.
        if (casualty.hex.x == -1 || casualty.hex.y == -1) {
            continue;
        }
        const int list = UnitSide(casualty.unit) == 0 ? 0 : 1;
        // The engine is asked for the points only under the leader casualty rule; otherwise 0 is
        // passed along with withPoints false.
        rows[list].push_back(CasualtyRowText(casualty, withPoints, withPoints ? engine.LeaderLossValue(casualty) : 0));
        _casualties[list].push_back(&casualty);
    }
    _casualtyDialog->SetRows(rows[0], rows[1]);
}

// Takes the side and row reported by the dialog, moves the map to the casualty's hex and then
// writes the leader's fate there. A row outside the list does nothing.
void StatusMenu::ShowCasualty(int side, int row)
{
    const std::vector<const LeaderCasualty*>& list = _casualties[side == 0 ? 0 : 1];
    if (row < 0 || row >= static_cast<int>(list.size())) {
        return;
    }
    const LeaderCasualty& casualty = *list[static_cast<std::size_t>(row)];
    const HexPos hex = casualty.hex;
    GoToHexIfNew(hex.x, hex.y, false);
    View().SetOnMapText(XCString(FateText(casualty.fate).c_str()), hex.x, hex.y, false);
}

// Lists the formations of the sides not hidden by fog of war, each side closed by its total. The
// strengths are refreshed before the list is walked.
void StatusMenu::OnStrength()
{
    Control& engine = Engine();
    engine.RefreshFormationStrengths();
    std::vector<std::string> rows[2];
    long totals[2] = {0, 0};
    for (const auto* node = engine._formationStrengths.First(); node; node = node->_next) {
        const FormationStrength& entry = node->_item;
        const int side = FormationSide(entry);
        // The negative side must be ruled out first, because side is passed to the engine and then
        // indexes rows and totals.
        if (side < 0 || engine.HasFogOfWar(side)) {
            continue;
        }
        rows[side].push_back(StrengthRowText(entry));
        // Only formations without a parent count towards the total, so that subordinate ones
        // aren't added on top: a parent of 5000 with children of 3000 and 2000 adds 5000, not
        // 10000.
        if (entry.formation && !entry.formation->Parent()) {
            totals[side] += entry.strength;
        }
    }
    for (int side = 0; side < 2; ++side) {
        // A side with a total of 0 gets no total row; a side under fog of war was skipped above,
        // so its list stays empty.
        if (totals[side] != 0) {
            rows[side].push_back(StrengthTotalText(totals[side]));
        }
    }
    // This dialog is made for the one call and gets no selection handler here, unlike the casualty
    // dialog, so its rows don't move the map.
    TwoListDialog dialog(StrengthShape, this);
    dialog.SetRows(rows[0], rows[1]);
    dialog.exec();
}

void StatusMenu::OnRemovedUnits() { ShowUnitList(Engine()._exited); }

void StatusMenu::OnVictory()
{
    VictoryDialog dialog(Engine(), LeadersCount(Engine()), this);
    dialog.exec();
}

// MusicPlaying is virtual and returns "" in this class, so a derived window has to override it for
// a name to appear.
void StatusMenu::OnNameOfMusic() { MessageBoxX(MusicText(MusicPlaying()).c_str(), "Background Music", BoxOk); }

// Copies name, start and chance of each weather entry into a plain list and leaves the wording to
// WeatherForecastText. It is separate from the command so that the text can be had without opening
// the box.
std::string StatusMenu::WeatherForecastReport()
{
    const Control& engine = Engine();
    std::vector<WeatherForecastEntry> entries;
    for (const auto* node = engine._parameters.Weather().First(); node; node = node->_next) {
        entries.push_back({node->_item.name.Text(), node->_item.from, node->_item.chance});
    }
    const int other = OtherSide(engine.Side());
    // The last argument tells whether the other side is under fog of war; a negative side counts
    // as no fog and is never passed to the engine.
    return WeatherForecastText(entries, engine._weather, engine, other >= 0 && engine.HasFogOfWar(other));
}

// The temporary string lives until the end of the full statement, so its text stays valid while
// the box is open.
void StatusMenu::OnWeatherForecast() { MessageBoxX(WeatherForecastReport().c_str(), "Weather Forecast", BoxOk); }
