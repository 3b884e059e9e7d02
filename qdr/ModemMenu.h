// The multi-player layer of the main window: the special mode of the battle, its
// players, sessions, turn files, records and replays, and the questions other
// layers ask before an action. Its work is spread over ModemMenu.cpp (state,
// modes, menu), ModemMenuMessages.cpp (senders and the dispatcher),
// ModemMenuReplay.cpp (record, replay, ".btx"), ModemMenuPbem.cpp (play by
// e-mail, hot seat) and ModemMenuNetwork.cpp (sessions, players, timer, bids,
// chat and keys).
#pragma once

#include "OptionsMenu.h"

#include "MessageAuthority.h"
#include "MultiPlayerMode.h"
#include "MultiPlayerState.h"
#include "PbemTurnFile.h"
#include "PeerTransport.h"
#include "PlayerEntry.h"
#include "ProtocolMessage.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "ReplayPacer.h"
#include "WaitingSideGuard.h"

#include <QTimer>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CommDialog;
class MultiDialog;
class Item;
class PbemGameRecord;
class ReportDialog;
class WaitCursor;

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
    // Makes the transport of a network game (the TCP one unless a test installs
    // another).
    using TransportFactory = std::function<std::unique_ptr<PeerTransport>()>;

    enum Command : unsigned {
        DirectPlayHost = 1001,
        DirectPlayCaller = 1002,
        PlayByEmail = 1003,
        HotSeat = 1004,
        RecordBattle = 1005,
        NewEncryptionKey = 1006,
        Resync = 1007,
        RestartReplay = 1008,
        PlaceBid = 1009,
        RespondToBid = 1010,
        CommunicationDialog = 1011,
        SetTimer = 1012,
        MultiPlayerDialog = 1013,
        ScrollToEnemyAction = 1014,
        ReplayTop = 1609,
        ReplayFast = 1610,
        ReplayMedium = 1611,
        ReplaySlow = 1612,
        ReplayPause = 1613,
    };

    // The name a record file is proposed under, when recording and when replaying.
    static constexpr const char* RecordFileName = "battle.btr";
    // A network game's battle file is read only up to this size.
    static constexpr std::size_t MaxBtxBytes = 64u << 20;

    ModemMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~ModemMenu() override;

    static void SetTransportFactory(TransportFactory factory);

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
    bool IsSideCommander(int side) const;
    bool MayCommandUnits(const int* positions, int count, int x, int y);
    bool MayCommandHex(int x, int y);
    bool IsVisibleToWaitingSide(int x, int y);
    bool ShouldScrollTo(int x, int y);

    // ---- The chain's operations ----
    bool CanClose() override;
    bool GameLoaded() override;
    // A turn file written: the game's record and the announcement of the turn.
    void DocumentWritten() override;
    XCString& StatusText(XCString& out) override;
    bool AdvancePhase(bool notifyRemote) override;
    // Called after a new session key arrived.
    virtual void KeyReceived() {}

    // ---- Mode transitions ----
    void SetModified(bool modified);
    void SetLocalSide(int side);
    void UpdateControlState();
    void EndSpecialMode();
    bool QueryCloseGame();
    bool StartReplay(const std::string& path);
    void CloseReplay();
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
    void SendFullStateTo(PeerTransport::PlayerId id);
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
    void SendChat(bool sideOnly, const std::string& line);

    // ---- The dispatcher: a message read back from a record or log ----
    // False when it could not be applied (the replay then stops).
    bool HandleMessage(const std::string& text);

    // ---- What the players and tests look at ----
    PeerTransport* Transport() const { return _peer.get(); }
    const std::array<std::vector<PlayerEntry>, 2>& Players() const { return _players; }
    const std::string& SessionKeyText() const { return _sessionKey; }
    int TurnMinutes() const { return _turnMinutes; }
    int Bid() const { return _bid; }
    int OpponentBid() const { return _opponentBid; }
    bool ScrollsToEnemyAction() const { return _scrollToEnemyAction; }
    const ReplayPacer& Pacer() const { return _pacer; }
    const QTimer& ReplayTimer() const { return _replayTimer; }
    const QTimer& TurnTimer() const { return _turnTimer; }
    CommDialog* Chat() const { return _commDialog.get(); }
    MultiDialog* PlayersDialog() const { return _multiDialog.get(); }
    // "Draw", or the side's name, a blank and the level's words.
    std::string TerminationText(int side, int level) const;
    // The first side and the victory level the battle stands at now.
    std::pair<int, int> TerminationLevel();
    void OnReplayTimer();
    void OnTurnTimer();

protected:
    bool OnCreate() override;
    void RegisterCommands() override;
    void keyPressEvent(QKeyEvent* event) override;
    // The speed and pause commands 1609 to 1613: here the pace of a running replay;
    // a layer above gives them a use outside replays.
    virtual void OnSpeedCommand(unsigned id);

    MultiPlayerMode _mode = MultiPlayerMode::Single;
    int _localSide = 0;
    // Nothing more is to be done in this turn by mail.
    bool _turnCompleted = false;
    // A host started with a file waits for the caller's session key.
    bool _waitingForCaller = false;
    bool _pbemEncrypted = false;
    bool _pbemNoSave = false;

public:
    // The starts of the network host's, the network caller's and the hot-seat game,
    // which the start-up also takes.
    void OnDirectPlayHost();
    void OnDirectPlayCaller();
    void OnHotSeat();

private:
    // ---- Menu handlers ----
    void OnPlayByEmail();
    void OnRecordBattle();
    void OnNewEncryptionKey();
    void OnResync();
    void OnRestartReplay();
    void OnPlaceBid();
    void OnRespondToBid();
    void OnCommDialog();
    void OnSetTimer();
    void OnMultiPlayerDialog();
    bool RefusedInCampaign();
    // Toggles off the running mode of a start command: true when it ran.
    bool ToggledOff(MultiPlayerMode mode);

    // ---- State ----
    MultiPlayerState Snapshot() const;
    int SideToMove() const;
    std::vector<int> FormationsAt(int x, int y, const int* positions, int count) const;
    void IndexOrganisations();
    int ItemId(const Item* item) const;
    std::vector<int> SideOrganisations(int side) const;

    // ---- Transmission (ModemMenuMessages.cpp) ----
    void Transmit(const std::string& text);
    bool TransmitToPeer(const std::string& text, PeerTransport::PlayerId id);
    void WriteLogMessage(const std::string& text);
    void SendTo(PeerTransport::PlayerId id, const std::string& text);
    void OnPeerMessage(std::uint32_t sender, const QByteArray& bytes);
    MessageAuthority::Session SessionFor(std::uint32_t sender) const;
    // The commander of the side to move; 0 when that side has no player.
    std::uint32_t CommanderToMove() const;
    // Applies a message the sender was entitled to send; a failure is logged and answered
    // by a resync.
    void ApplyFromPeer(const ProtocolMessage& message, std::uint32_t sender);
    MessageLimits Limits() const;
    // Applies a checked message; false when it failed. The pause to arm after it
    // comes back in delay. With a guard, begun for the message, the changes it refuses fail.
    bool Apply(const ProtocolMessage& message, int& delay, WaitingSideGuard* guard = nullptr);
    bool ApplyBattleChange(const ProtocolMessage& message, WaitingSideGuard* guard);
    bool ReceiveFullState(const ProtocolMessage& message);
    bool ReceiveReport(const ProtocolMessage& message);
    // Both hexes of a fire must lie on the map and both units read.
    bool ReceiveFire(const ProtocolMessage& message);
    // The melee's hex is seen by the side not moving; its sounds and pictures unless the
    // hex is known to hold unseen enemies.
    void ReceiveMelee(const HexField& hex);
    void ShowReceivedReport(const std::string& text);
    void ReceiveChat(const ProtocolMessage& message);
    void ReceiveSideChange(const ProtocolMessage& message);
    void ShowChangedHexes(const ProtocolMessage& message, const std::optional<HexField>& destination);

    // ---- Record and replay (ModemMenuReplay.cpp) ----
    bool OpenRecordFile();
    bool ArmReplayTimer(int milliseconds);
    bool ReplayNextMessage();
    void ReplayReadError();
    void EndReplay();
    void StopReplayByEscape();
    void SetReplaySpeed(ReplayPacer::Speed speed);
    void CloseLog();

    // ---- Play by e-mail and hot seat (ModemMenuPbem.cpp) ----
    bool OpenNewLog();
    bool StartLogMode(MultiPlayerMode mode);
    bool LoadPbemState(bool newTurn, bool refreshView);
    // The steps of LoadPbemState once the battle is read.
    bool BeginPbemTurn(bool newTurn, bool refreshView);
    void ShowOpponentBid();
    // The turn file against the game kept in this home: false, after the refusal's box or a
    // No to a new game, when the turn is not taken; Yes to a new game clears game.
    bool JudgeTurn(PbemGameRecord& game, const PbemTurn& turn);
    // Notes the turn in the game and keeps the game in this home.
    void KeepInGame(PbemGameRecord& game, const PbemTurn& turn, bool written);
    std::filesystem::path GameRecordPath() const;
    std::optional<std::string> AskKey(int side);
    std::string SavesFolder() const;

    // ---- Network games (ModemMenuNetwork.cpp) ----
    bool MakeTransport(const QString& name, const QString& password);
    void ConnectTransport();
    void OnPlayerJoined(std::uint32_t id, const QString& name);
    void OnPlayerLeft(std::uint32_t id, const QString& name);
    void OnHostMigrated(std::uint32_t newHostId, bool isHost);
    void ResetPlayers();
    void AddPlayer(const std::string& name, int side, std::uint32_t id);
    void RemovePlayerById(std::uint32_t id);
    void ResetAssignments(int side);
    void ChangeCommander(int position, int side);
    void SetAssignments(std::uint32_t id, int side, const std::vector<std::string>& paths);
    void MarkPlayerReady(std::uint32_t id);
    void ClearReadyMarks();
    void SendPlayerListsTo(std::uint32_t id);
    void EndBattleByBid(int side);
    PeerTransport::PlayerId LocalId() const;
    // The players dialog's actions.
    void ShowOrganisation();
    void AssignOrganisation();
    void UnassignOrganisation();
    void MakeCommander();
    void SwitchPlayerSide();
    void RefreshPlayers();
    // Shows the commanded units again when the view highlights them; false when it does not.
    bool RefreshAssignmentHighlight();
    void SendAssignments(int side, const PlayerEntry& player);
    std::string AssignmentsText(int side, const PlayerEntry& player) const;
    // The 1-based number of the player of the item's side holding that very
    // organisation, -1 for none.
    int HolderNumber(const Item& item) const;

    static TransportFactory& Factory();

    std::unique_ptr<PeerTransport> _peer;
    std::unique_ptr<CommDialog> _commDialog;
    std::unique_ptr<MultiDialog> _multiDialog;
    std::unique_ptr<ReportDialog> _reportOkDialog;
    std::string _sessionKey;
    std::string _playerName;
    RecordWriter _log;
    std::ifstream _replayFile;
    std::string _replayPath;   // the file being replayed, for its error box
    int _replayedMessages = 0; // the messages read from it so far
    std::unique_ptr<RecordReader> _replayReader;
    std::unique_ptr<WaitCursor> _waitCursor;
    bool _showReports = true;
    std::array<std::string, 2> _sideKeys;  // the side-key records of the game
    std::array<std::string, 2> _typedKeys; // this session's keys, never stored
    // The turn file being written, announced once the file stands whole.
    struct WrittenTurn {
        PbemTurn turn; // its state cut to the lines that give its position
        bool endOfGame = false;
        bool handedOver = false;
    };
    std::optional<WrittenTurn> _writtenTurn;
    // A new scenario began a new game: the first turn written replaces the one kept.
    bool _newGame = false;
    bool _onHostSide = false;
    int _turnMinutes = 0;
    std::array<std::vector<PlayerEntry>, 2> _players;
    std::vector<const Item*> _organisations; // items by their ids
    std::unordered_map<const Item*, int> _organisationIds;
    bool _scrollToEnemyAction = true;
    int _bid = -1;
    int _opponentBid = -1;
    ReplayPacer _pacer;
    // What the other players' messages may do to the side that is not moving.
    WaitingSideGuard _guard;
    QTimer _replayTimer;
    QTimer _turnTimer;
};
