// The multi-player layer of the main window: the special mode of the battle, its
// players, sessions, turn files, records and replays, and the questions other
// layers ask before an action.
#pragma once

#include "OptionsMenu.h"

#include "MultiPlayerMode.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class ModemMenu : public OptionsMenu {
    Q_OBJECT
public:
    // A hex of the map.
    using HexList = std::vector<std::pair<int, int>>;
    // An arrival and where it was placed: its 1-based position and hex.
    struct ArrivalEntry {
        int position;
        int x;
        int y;
    };

    ModemMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~ModemMenu() override;

    // ---- Mode tests ----
    MultiPlayerMode Mode() const { return _mode; }
    int LocalSide() const { return _localSide; }
    bool IsNetworkMode() const;
    bool IsLocalMode() const;
    bool IsPbemOrHotSeat() const;
    bool IsStateSource() const;
    bool IsReplaying();
    bool IsPbemEncrypted() const;
    bool IsPbemNoSave() const;
    bool AutoDefensiveFirePending();

    // ---- Control tests ----
    bool IsLocalControl() override;
    bool IsCommanderInControl();
    bool MayCommandUnits(const int* positions, int count, int x, int y);
    bool MayCommandHex(int x, int y);

    // ---- The chain's operations ----
    bool GameLoaded() override;
    XCString& StatusText(XCString& out) override;
    bool AdvancePhase(bool notifyRemote) override;
    // Called after a new session key arrived.
    virtual void KeyReceived() {}

    // ---- Mode transitions ----
    void SetModified(bool modified);
    void SetLocalSide(int side);
    void UpdateControlState();
    bool QueryCloseGame();
    bool StartReplay(const std::string& path);
    void ToggleReplayPause();
    void SetReplayTop();
    void SetReplayFast();
    void SetReplayMedium();
    void SetReplaySlow();
    void ShowAssignmentHighlight();

    // ---- Documents of the special modes ----
    bool ReadBtxFile(std::istream& in);
    bool WriteBtxFile(std::ostream& out);
    bool ReadPbemFile(std::istream& in);
    bool WritePbemFile(std::ostream& out);
    void StartPbem();
    void RestartPbemLog();
    void StartReservedMode();

    // ---- Senders: nothing in Single; to the peers or the open log otherwise ----
    void SendFullState();
    void SendArrivals(const std::vector<ArrivalEntry>& arrivals);
    void SendBattleLists();
    void SendHex(int x, int y);
    void SendHexes(const HexList& hexes);
    void SendCommandReport(const char* text);
    void SendFire(int firerPosition, int firerX, int firerY, int targetX, int targetY);
    void SendUnitChange(int x, int y);
    void SendHexRefresh(int x, int y);
    void SendReport(const char* text, int x, int y);
    void SendMelee(int x, int y);
    void SendMove(int fromX, int fromY, int toX, int toY);
    void SendHexValue(int x, int y);
    void SendPhaseAdvance();
    void SendPlayerReady();
    void SendArrivalPlaced(int position, int x, int y);
    void SendReleases(const std::vector<int>& positions);
    void SendEngineValue();
    void SendWithdrawals(const std::vector<int>& positions);

protected:
    MultiPlayerMode _mode = MultiPlayerMode::Single;
    int _localSide = 0;
    // Nothing more is to be done in this turn by mail.
    bool _turnCompleted = false;
    // A host started with a file waits for the caller's session key.
    bool _waitingForCaller = false;
    bool _pbemEncrypted = false;
    bool _pbemNoSave = false;

public:
    // The start of the network host's, the network caller's and the hot-seat game.
    void OnDirectPlayHost();
    void OnDirectPlayCaller();
    void OnHotSeat();
};
