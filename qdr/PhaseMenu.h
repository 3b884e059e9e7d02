// The phase layer of the main window: "Next", which ends the phase or turn; the
// steps around the engine's phase advance (auto-save, the messages to the peer,
// the phase entry and its report, the phase banner, the computer opponent's
// start); the end of a scenario with its victory splash and count; and the
// hand-over at the end of a local play-by-e-mail turn.
#pragma once

#include "StatusMenu.h"

#include <memory>
#include <string>

class PhaseDialog;
class XCSplashDS;

class PhaseMenu : public StatusMenu {
    Q_OBJECT
public:
    PhaseMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~PhaseMenu() override;

    // Commands 201 and 202.
    void OnNext();

    bool AdvancePhase(bool notifyRemote) override;
    bool PhaseStarted() override;
    bool GameLoaded() override;
    void EndPbemTurn();

    // The steps of the above.
    bool ConfirmAdvance();
    void ClosePhase();
    bool AnnouncePhase();
    void EndScenario();
    void ShowVictorySplash();
    void CloseVictorySplash();

    PhaseDialog* Banner() const { return _phaseDialog.get(); }
    XCSplashDS* VictorySplash() const { return _victorySplash.get(); }
    // The picture and the sound ("" for none) of the last victory splash.
    const std::string& SplashPicture() const { return _splashPicture; }
    const std::string& SplashSound() const { return _splashSound; }

protected:
    void RegisterCommands() override;

private:
    // The battle written through the frame's plain save into "Saves"; true when written.
    bool SaveToSaves();
    void SetMoveModeByPhase();
    void SendPhaseEntry(const XCList<HexPos>& changed, const Scenario::TurnNumbers& numbers);

    std::unique_ptr<PhaseDialog> _phaseDialog;
    std::unique_ptr<XCSplashDS> _victorySplash;
    std::string _splashPicture;
    std::string _splashSound;
};
