// The Info menu's layer of the main window: reports of the battle's state read
// from the engine (strengths, objectives, supply sources, leader casualties,
// removed units, victory, map locations, the music playing, the weather
// forecast). Nothing here changes the battle; selecting a row of most lists
// moves the map to the row's hex.
#pragma once

#include "ReinfMenu.h"

#include "ListDialog.h"

#include <memory>
#include <string>
#include <vector>

class TwoListDialog;

class StatusMenu : public ReinfMenu {
    Q_OBJECT
public:
    enum Command : unsigned {
        Strength = 601,
        Objectives = 602,
        SupplySources = 603,
        LeaderCasualties = 604,
        RemovedUnits = 605,
        Victory = 606,
        Locations = 607,
        NameOfMusic = 608,
        WeatherForecast = 609,
    };

    StatusMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~StatusMenu() override;

    void OnStrength();
    void OnObjectives();
    void OnSupplySources();
    void OnLeaderCasualties();
    void OnRemovedUnits();
    void OnVictory();
    void OnLocations();
    void OnNameOfMusic();
    void OnWeatherForecast();

    ListDialog* ObjectiveDialog() const { return _objectiveDialog.get(); }
    ListDialog* SourceDialog() const { return _sourceDialog.get(); }
    ListDialog* LocationDialog() const { return _locationDialog.get(); }
    TwoListDialog* CasualtyDialog() const { return _casualtyDialog.get(); }

    // The texts of the two boxes, as they read now.
    std::string WeatherForecastReport();

protected:
    void RegisterCommands() override;
    void CreateToolWindows() override;
    void DestroyToolWindows() override;
    // The name of the background music playing; "" when none.
    virtual std::string MusicPlaying() { return {}; }

private:
    // A list dialog whose rows each stand for a hex; selecting a row goes there.
    std::unique_ptr<ListDialog> MakeHexListDialog(const ListDialog::Shape& shape, std::vector<HexPos>& hexes);
    void RunHexList(ListDialog& dialog, std::vector<HexPos>& hexes, std::vector<std::string> rows,
                    std::vector<HexPos> rowHexes);
    void FillCasualties();
    void ShowCasualty(int side, int row);

    std::unique_ptr<ListDialog> _objectiveDialog;
    std::unique_ptr<ListDialog> _sourceDialog;
    std::unique_ptr<ListDialog> _locationDialog;
    std::unique_ptr<TwoListDialog> _casualtyDialog;
    std::vector<HexPos> _objectiveHexes;
    std::vector<HexPos> _sourceHexes;
    std::vector<HexPos> _locationHexes;
    // The casualties of each list, in row order.
    std::vector<const LeaderCasualty*> _casualties[2];
};
