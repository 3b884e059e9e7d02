// The multi-player layer's network games: hosting and joining a session, the
// players of each side and their assignments, the turn timer, termination
// bids, chat and the session key.
#include "ModemMenu.h"

#include "BidDialog.h"
#include "CommDialog.h"
#include "EntryDialog.h"
#include "ForcesDraw.h"
#include "KeyDialog.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "MessageBuilder.h"
#include "MultiDialog.h"
#include "PeerSettings.h"
#include "PlayerDialog.h"
#include "ProfileStore.h"
#include "RespondDialog.h"
#include "Sides.h"
#include "StartValues.h"
#include "TimerDialog.h"
#include "XCPeer.h"

#include <algorithm>

namespace {

const char* const MultiPlayerCaption = "Multi-Player Message";

// The victory level seen from the other side.
int Mirrored(int level) { return level >= 0 && level <= 4 ? 4 - level : level; }

} // namespace

PeerTransport::PlayerId ModemMenu::LocalId() const { return _peer ? _peer->LocalPlayerId() : 0; }

// ---- Starting ----

bool ModemMenu::MakeTransport(const QString& name, const QString& password)
{
    // A record or log of the mode that gives way is closed whole first.
    CloseLog();
    _peer = Factory() ? Factory()() : std::make_unique<XCPeer>(PeerSettings::Load(ProfileStore::Application()));
    if (!_peer) {
        MessageBoxX("Error initializing Direct Play", "Direct Play Error", BoxOk);
        return false;
    }
    _peer->SetPlayerName(name);
    _peer->SetPassword(password);
    ConnectTransport();
    return true;
}

void ModemMenu::ConnectTransport()
{
    connect(_peer.get(), &PeerTransport::messageReceived, this,
            [this](std::uint32_t sender, const QByteArray& message) { OnPeerMessage(sender, message); });
    connect(_peer.get(), &PeerTransport::playerJoined, this,
            [this](std::uint32_t id, const QString& name) { OnPlayerJoined(id, name); });
    connect(_peer.get(), &PeerTransport::playerLeft, this,
            [this](std::uint32_t id, const QString& name) { OnPlayerLeft(id, name); });
    connect(_peer.get(), &PeerTransport::hostMigrated, this,
            [this](std::uint32_t id, bool isHost) { OnHostMigrated(id, isHost); });
    // The host sees whom it turned away (a wrong password among them) without a beep: a flood
    // of them must not ring.
    connect(_peer.get(), &PeerTransport::refused, this,
            [this](const QString& text) { SetStatusText(text.toUtf8().constData()); });
}

void ModemMenu::OnDirectPlayHost()
{
    if (RefusedInCampaign() || ToggledOff(MultiPlayerMode::DirectPlayHost))
        return;
    PlayerDialog player("Host", true, this);
    if (player.exec() != QDialog::Accepted)
        return;
    update();
    _onHostSide = true;
    if (!MakeTransport(QString::fromStdString(player.Name()), QString::fromStdString(player.Password())))
        return;
    if (!_peer->Host("Vellmoor")) {
        _peer.reset();
        MessageBoxX("Error establishing system as host", "Direct Play Error", BoxOk);
        return;
    }
    _mode = MultiPlayerMode::DirectPlayHost;
    _localSide = 0;
    _playerName = player.Name();
    _commDialog->SetPlayerName(_playerName);
    ResetPlayers();
    OnCommDialog();
    ResetWindow();
}

void ModemMenu::OnDirectPlayCaller()
{
    if (RefusedInCampaign() || ToggledOff(MultiPlayerMode::DirectPlayCaller))
        return;
    PlayerDialog player("Caller", false, this);
    if (player.exec() != QDialog::Accepted)
        return;
    _onHostSide = player.SameSideAsHost();
    EntryDialog address("IPAddressDialog", "IP Address Dialog", "Enter IP Address of Host:", 255, this);
    if (address.exec() != QDialog::Accepted)
        return;
    update();
    if (!MakeTransport(QString::fromStdString(player.Name()), QString::fromStdString(player.Password())))
        return;
    if (!_peer->FindHosts(QString::fromStdString(address.Answer())) || !_peer->Connect()) {
        // A host that answered and said no is told apart from one that is not there.
        const std::string why = _peer->HostRefused() ? _peer->LastError().toStdString() : std::string();
        _peer.reset();
        MessageBoxX(why.empty() ? "Error establishing system as caller" : why.c_str(), "Direct Play Error", BoxOk);
        return;
    }
    _mode = MultiPlayerMode::DirectPlayCaller;
    _localSide = _onHostSide ? 0 : 1;
    _playerName = player.Name();
    _commDialog->SetPlayerName(_playerName);
    ResetPlayers();
    Transmit(MessageBuilder::Caller(LocalId(), _localSide, player.Name()));
    OnCommDialog();
    ResetWindow();
}

// ---- Transport events ----

void ModemMenu::OnPlayerJoined(std::uint32_t id, const QString& name)
{
    if (name.isEmpty())
        return;
    const std::string text = "Player '" + name.toStdString() + "' has joined the game";
    ShowMessage(text.c_str());
    if (_mode != MultiPlayerMode::DirectPlayHost)
        return;
    if (!_waitingForCaller)
        SendFullStateTo(id);
    SendPlayerListsTo(id);
}

void ModemMenu::OnPlayerLeft(std::uint32_t id, const QString& name)
{
    if (name.isEmpty())
        return;
    const bool wasCommander = IsSideCommander(_localSide);
    RemovePlayerById(id);
    MessageBoxX(("Player '" + name.toStdString() + "' has left the game").c_str(), MultiPlayerCaption, BoxOk);
    RefreshPlayers();
    if (!wasCommander && IsSideCommander(_localSide)) {
        MessageBoxX("You are the Commander for your side", MultiPlayerCaption, BoxOk);
        UpdateControlState();
    }
}

void ModemMenu::OnHostMigrated(std::uint32_t, bool isHost)
{
    if (!isHost)
        return;
    MessageBoxX("You are now the host computer", MultiPlayerCaption, BoxOk);
    _mode = MultiPlayerMode::DirectPlayHost;
    RefreshPlayers();
}

// ---- Players ----

void ModemMenu::ResetPlayers()
{
    _players = {};
    _scrollToEnemyAction = true;
    UpdateControlState();
    if (_mode == MultiPlayerMode::DirectPlayHost && _peer)
        AddPlayer(_playerName, _localSide, LocalId());
    RefreshPlayers();
}

void ModemMenu::AddPlayer(const std::string& name, int side, std::uint32_t id)
{
    if (side != 0 && side != 1)
        return;
    RemovePlayerById(id);
    auto& list = _players[static_cast<std::size_t>(side)];
    PlayerEntry entry;
    entry.id = id;
    entry.name = name;
    if (list.empty())
        entry.organisations = SideOrganisations(side);
    list.push_back(entry);
    if (_mode == MultiPlayerMode::DirectPlayHost)
        Transmit(MessageBuilder::Player(side, id, name));
    else if (!_onHostSide && id == LocalId() && list.size() == 1) {
        MessageBoxX("You are the Commander for your side", MultiPlayerCaption, BoxOk);
        KeyDialog key(-1, this);
        // The chooser seals its own battle files with the key too: it may host the game later.
        _sessionKey = key.exec() == QDialog::Accepted ? key.Answer() : std::string();
        Transmit(MessageBuilder::Key(_sessionKey));
    }
    if (side != _localSide && list.size() > 1)
        _scrollToEnemyAction = false;
    RefreshPlayers();
    UpdateControlState();
}

void ModemMenu::RemovePlayerById(std::uint32_t id)
{
    for (auto& list : _players)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const PlayerEntry& e) { return e.id == id; }),
                   list.end());
    RefreshAssignmentHighlight();
}

void ModemMenu::ResetAssignments(int side)
{
    auto& list = _players[static_cast<std::size_t>(side)];
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].organisations = i == 0 ? SideOrganisations(side) : std::vector<int>{};
}

void ModemMenu::ChangeCommander(int position, int side)
{
    auto& list = _players[static_cast<std::size_t>(side)];
    if (position < 1 || position > static_cast<int>(list.size()) || list.empty())
        return;
    const std::uint32_t oldHead = list.front().id;
    std::rotate(list.begin(), list.begin() + (position - 1), list.begin() + position);
    RefreshPlayers();
    if (_mode == MultiPlayerMode::DirectPlayHost)
        return;
    if (oldHead == LocalId() && list.front().id != LocalId())
        MessageBoxX("You have been demoted from Commander of your side", MultiPlayerCaption, BoxOk);
    if (list.front().id == LocalId() && oldHead != LocalId())
        MessageBoxX("You have been promoted to Commander of your side", MultiPlayerCaption, BoxOk);
}

void ModemMenu::SetAssignments(std::uint32_t id, int side, const std::vector<std::string>& paths)
{
    auto& list = _players[static_cast<std::size_t>(side)];
    const auto entry = std::find_if(list.begin(), list.end(), [id](const PlayerEntry& e) { return e.id == id; });
    if (entry == list.end())
        return;
    entry->organisations.clear();
    for (const std::string& path : paths)
        // A path that names nothing of this battle is left out.
        if (const int item = ItemId(Engine().Oob().FindByPath(path.c_str())); item >= 0)
            entry->organisations.push_back(item);
    RefreshPlayers();
    if (side == _localSide)
        RefreshAssignmentHighlight();
    if (id == LocalId()) {
        OnMultiPlayerDialog();
        MessageBoxX("Your org assignments have been changed", MultiPlayerCaption, BoxOk);
    }
}

void ModemMenu::MarkPlayerReady(std::uint32_t id)
{
    for (auto& list : _players)
        for (PlayerEntry& entry : list)
            if (entry.id == id)
                entry.flags |= PlayerEntry::ReadyFlag;
    RefreshPlayers();
}

void ModemMenu::ClearReadyMarks()
{
    const int side = SideToMove();
    if (side != 0 && side != 1)
        return;
    for (PlayerEntry& entry : _players[static_cast<std::size_t>(side)])
        entry.flags &= ~PlayerEntry::ReadyFlag;
    RefreshPlayers();
}

void ModemMenu::SendPlayerListsTo(std::uint32_t id)
{
    for (int side = 0; side < 2; ++side)
        for (const PlayerEntry& entry : _players[static_cast<std::size_t>(side)]) {
            SendTo(id, MessageBuilder::Player(side, entry.id, entry.name));
            SendTo(id, AssignmentsText(side, entry));
        }
}

void ModemMenu::ReceiveSideChange(const ProtocolMessage& m)
{
    const int side = static_cast<int>(m.numbers.front());
    if (m.player == LocalId()) {
        _onHostSide = !_onHostSide;
        _localSide = side;
        Control& engine = Engine();
        const bool fog = engine.HasFogOfWar(_localSide);
        engine.SetFogOfWar(_localSide, false);
        engine.SetFogOfWar(OtherSide(_localSide), fog);
        if (!RefreshAssignmentHighlight())
            View().RedrawAll();
        RefreshHotSpot();
        CommitMoves();
        MessageBoxX("You have been switched to the other side", MultiPlayerCaption, BoxOk);
    } else {
        RefreshAssignmentHighlight();
        MessageBoxX(("Player '" + m.text + "' has changed sides").c_str(), MultiPlayerCaption, BoxOk);
    }
    UpdateControlState();
}

void ModemMenu::ShowAssignmentHighlight()
{
    XCList<Item*> own, other;
    for (const PlayerEntry& entry : _players[static_cast<std::size_t>(_localSide == 1 ? 1 : 0)])
        for (const int id : entry.organisations)
            (entry.id == LocalId() ? own : other)
                .Append(const_cast<Item*>(_organisations[static_cast<std::size_t>(id)]));
    View().HighlightCommanded(own, other);
}

bool ModemMenu::RefreshAssignmentHighlight()
{
    if (View().GetHighlightMode() != ForcesDraw::HighlightCommandedMode)
        return false;
    ShowAssignmentHighlight();
    return true;
}

int ModemMenu::HolderNumber(const Item& item) const
{
    const int id = ItemId(&item);
    const int side = SideOfSlot(item.NationSlot());
    if (id < 0 || (side != 0 && side != 1))
        return -1;
    const auto& list = _players[static_cast<std::size_t>(side)];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::find(list[i].organisations.begin(), list[i].organisations.end(), id) != list[i].organisations.end())
            return static_cast<int>(i) + 1;
    return -1;
}

void ModemMenu::RefreshPlayers()
{
    _multiDialog->Refresh();
    _multiDialog->SetHost(_mode == MultiPlayerMode::DirectPlayHost);
    _multiDialog->SetCommander(IsSideCommander(_localSide));
}

void ModemMenu::OnMultiPlayerDialog()
{
    if (!_peer) {
        ShowMessage("Multi-Player dialog only available under network play");
        return;
    }
    RefreshPlayers();
    _multiDialog->show();
}

void ModemMenu::ShowOrganisation()
{
    if (const Item* chosen = _multiDialog->SelectedOrganisation())
        View().HighlightOrganization(const_cast<Item*>(chosen), nullptr);
    else
        View().RedrawAll();
}

void ModemMenu::AssignOrganisation()
{
    const int side = _multiDialog->SelectedSide();
    const Item* organisation = _multiDialog->SelectedOrganisation();
    if (side < 0 || _multiDialog->SelectedPlayer() < 0 || !organisation) {
        ShowMessage("No selections have been made for assignment");
        return;
    }
    if (side != _localSide) {
        ShowMessage("Cannot make assignments for other side");
        return;
    }
    if (SideOfSlot(organisation->NationSlot()) != side) {
        ShowMessage("Cannot make assignments across sides");
        return;
    }
    UnassignOrganisation();
    PlayerEntry& player =
        _players[static_cast<std::size_t>(side)][static_cast<std::size_t>(_multiDialog->SelectedPlayer())];
    player.organisations.push_back(ItemId(organisation));
    SendAssignments(side, player);
    RefreshPlayers();
    RefreshAssignmentHighlight();
}

void ModemMenu::UnassignOrganisation()
{
    const Item* organisation = _multiDialog->SelectedOrganisation();
    if (!organisation || SideOfSlot(organisation->NationSlot()) != _localSide)
        return;
    const int id = ItemId(organisation);
    for (PlayerEntry& player : _players[static_cast<std::size_t>(_localSide)]) {
        const auto held = std::find(player.organisations.begin(), player.organisations.end(), id);
        if (held == player.organisations.end())
            continue;
        player.organisations.erase(held);
        SendAssignments(_localSide, player);
        break;
    }
    RefreshPlayers();
    RefreshAssignmentHighlight();
}

std::string ModemMenu::AssignmentsText(int side, const PlayerEntry& player) const
{
    std::vector<std::string> paths;
    for (const int item : player.organisations)
        paths.push_back(
            const_cast<ModemMenu*>(this)->Engine().Oob().PathOf(_organisations[static_cast<std::size_t>(item)]).Text());
    return MessageBuilder::Assignments(side, player.id, paths);
}

void ModemMenu::SendAssignments(int side, const PlayerEntry& player) { Transmit(AssignmentsText(side, player)); }

void ModemMenu::MakeCommander()
{
    const int position = _multiDialog->SelectedPlayer();
    const int side = _multiDialog->SelectedSide();
    if (side < 0 || position < 1)
        return;
    ChangeCommander(position + 1, side);
    Transmit(MessageBuilder::Commander(position + 1, side));
}

void ModemMenu::SwitchPlayerSide()
{
    const int position = _multiDialog->SelectedPlayer();
    const int side = _multiDialog->SelectedSide();
    if (side < 0 || position < 0)
        return;
    const PlayerEntry player = _players[static_cast<std::size_t>(side)][static_cast<std::size_t>(position)];
    if (player.id == LocalId())
        return;
    AddPlayer(player.name, OtherSide(side), player.id);
    RefreshAssignmentHighlight();
    Transmit(MessageBuilder::SideChange(OtherSide(side), player.id, player.name));
}

// ---- Chat and keys ----

void ModemMenu::OnCommDialog()
{
    if (!_peer) {
        ShowMessage("Comm dialog only available when modem is being used");
        return;
    }
    if (!_commDialog->isVisible()) {
        _commDialog->show();
        _commDialog->PlaceOverOwner();
    }
}

void ModemMenu::OnNewEncryptionKey()
{
    if (_mode != MultiPlayerMode::DirectPlayCaller) {
        ShowMessage("Encryption keys are only used with modem callers");
        return;
    }
    KeyDialog key(-1, this);
    if (key.exec() != QDialog::Accepted)
        return;
    _sessionKey = key.Answer();
    Transmit(MessageBuilder::Key(_sessionKey));
}

// ---- Turn timer ----

void ModemMenu::OnSetTimer()
{
    if (!_peer) {
        ShowMessage("Timer can only be established under network play");
        return;
    }
    if (_mode != MultiPlayerMode::DirectPlayHost) {
        ShowMessage("Only the modem host can establish timer");
        return;
    }
    TimerDialog dialog(_turnMinutes, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    _turnMinutes = dialog.Minutes();
    UpdateControlState();
    Transmit(MessageBuilder::Timer(_turnMinutes));
}

void ModemMenu::OnTurnTimer()
{
    _turnTimer.stop();
    const int indicator = StatusBar().IndicatorState();
    if (indicator != MapStatus::LocalExpired && indicator != MapStatus::RemoteExpired) {
        StatusBar().SetIndicator(IsLocalControl() ? MapStatus::LocalExpired : MapStatus::RemoteExpired);
        _turnTimer.start(60000);
        Transmit(MessageBuilder::TurnExpired());
        return;
    }
    AdvancePhase(true);
}

// ---- Termination bids ----

std::pair<int, int> ModemMenu::TerminationLevel()
{
    Control& engine = Engine();
    const int side = engine._parameters._firstSide == 1 ? 1 : 0;
    Casualties losses;
    engine.CasualtySummary(losses);
    const auto points = [&](int s) {
        const auto i = static_cast<std::size_t>(s);
        return losses.infantryPoints[i] + losses.cavalryPoints[i] + losses.artilleryPoints[i] + losses.wagonPoints[i] +
               losses.leaderPoints[i];
    };
    const int score = engine.VictoryPoints() + points(OtherSide(side)) - points(side);
    const auto& levels = engine._victoryLevels;
    const int level = score <= levels[0]   ? 0
                      : score <= levels[1] ? 1
                      : score < levels[2]  ? 2
                      : score < levels[3]  ? 3
                                           : 4;
    return {side, level};
}

std::string ModemMenu::TerminationText(int side, int level) const
{
    static const char* const Words[] = {"Major Defeat", "Minor Defeat", "Draw", "Minor Victory", "Major Victory"};
    if (level == 2)
        return "Draw";
    const std::string name = std::string(SideName(side)) + " ";
    return level >= 0 && level <= 4 ? name + Words[level] : name;
}

void ModemMenu::OnPlaceBid()
{
    if (_mode != MultiPlayerMode::PlayByEmail && !IsCampaign()) {
        ShowMessage("Termination bid may only be placed during PBEM or Campaign Game");
        return;
    }
    const auto [side, level] = TerminationLevel();
    std::vector<std::string> levels;
    for (int l = 0; l <= 4; ++l)
        levels.push_back(TerminationText(side, l));
    BidDialog dialog(TerminationText(side, level), levels, _bid, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    update();
    _bid = dialog.ChosenBid();
    if (_bid >= 0 && _mode != MultiPlayerMode::PlayByEmail) {
        _opponentBid = _bid;
        EndBattleByBid(side);
    }
}

void ModemMenu::OnRespondToBid()
{
    if (_mode != MultiPlayerMode::PlayByEmail) {
        ShowMessage("Bids may only be responded to during PBEM");
        return;
    }
    if (_opponentBid == -1) {
        ShowMessage("There is no bid from your opponent to respond to");
        return;
    }
    const auto [side, level] = TerminationLevel();
    RespondDialog dialog(TerminationText(side, level), TerminationText(side, _opponentBid), this);
    if (dialog.exec() == QDialog::Accepted)
        EndBattleByBid(side);
}

void ModemMenu::EndBattleByBid(int side)
{
    if (_opponentBid >= 0 && _opponentBid <= 4)
        _battleResult = side == 0 ? _opponentBid : Mirrored(_opponentBid);
    Control& engine = Engine();
    engine.SetTurnPosition(OtherSide(side), MeleePhase, engine.Phase::Turn(), engine.Phase::Turn());
    UpdateControlState();
    SetFolder(SavesFolder().c_str());
    XCWindow::Save();
    if (IsCampaign())
        QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}
