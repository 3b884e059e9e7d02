// The multi-player layer's messages: the senders of every letter, the way a
// message goes (the peers or the open log), and the dispatcher that applies a
// received or replayed message and paces the replay.
#include "ModemMenu.h"

#include "BattleMessages.h"
#include "CommDialog.h"
#include "Direction.h"
#include "HexGeometry.h"
#include "Logging.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "MessageBuilder.h"
#include "MessageGate.h"
#include "MessageParser.h"
#include "ReportDialog.h"
#include "Sides.h"
#include "WaitCursor.h"

#include <QApplication>

#include <sstream>
#include <string_view>

namespace {

HexField Hex(int x, int y) { return {x, y}; }

// Letters whose receiver marks the document modified.
bool MarksModified(char letter) { return std::string_view("DabghilorvwxC").find(letter) != std::string_view::npos; }

} // namespace

// ---- Transmission ----

void ModemMenu::Transmit(const std::string& text)
{
    if (IsNetworkMode())
        TransmitToPeer(text, PeerTransport::AllPlayers);
    else
        WriteLogMessage(text);
}

bool ModemMenu::TransmitToPeer(const std::string& text, PeerTransport::PlayerId id)
{
    return _peer && _peer->Send(id, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void ModemMenu::WriteLogMessage(const std::string& text)
{
    if (!_log.Write(text))
        ShowMessage("Error writing to log file");
}

void ModemMenu::SendTo(PeerTransport::PlayerId id, const std::string& text)
{
    if (IsNetworkMode())
        TransmitToPeer(text, id);
}

// ---- Senders ----

void ModemMenu::SendFullState()
{
    WaitCursor wait;
    if (_mode != MultiPlayerMode::Single && _mode != MultiPlayerMode::Record)
        Engine().ClearSelectedAIScript();
    const std::string text = BattleMessages::FullState(Engine(), _localSide);
    if (IsNetworkMode())
        TransmitToPeer(text, PeerTransport::AllPlayers);
    else
        WriteLogMessage(text);
}

void ModemMenu::SendFullStateTo(PeerTransport::PlayerId id)
{
    WaitCursor wait;
    SendTo(id, BattleMessages::FullState(Engine(), _localSide));
}

void ModemMenu::SendArrivals(const std::vector<ArrivalEntry>& arrivals)
{
    if (_mode == MultiPlayerMode::Single)
        return;
    for (const ArrivalEntry& arrival : arrivals)
        Transmit(MessageBuilder::Arrival(arrival.position, Hex(arrival.x, arrival.y)));
}

void ModemMenu::SendBattleLists()
{
    if (_mode == MultiPlayerMode::Single)
        return;
    Transmit(BattleMessages::LeaderCasualties(Engine()));
    Transmit(BattleMessages::AmmoAndLosses(Engine()));
}

void ModemMenu::SendHex(int x, int y)
{
    if (_mode != MultiPlayerMode::Single)
        Transmit(BattleMessages::HexChange('g', Engine(), Hex(x, y)));
}

void ModemMenu::SendHexes(const HexList& hexes)
{
    if (_mode == MultiPlayerMode::Single)
        return;
    for (const auto& [x, y] : hexes)
        Transmit(BattleMessages::HexChange('h', Engine(), Hex(x, y)));
    Transmit(BattleMessages::LeaderCasualties(Engine()));
}

void ModemMenu::SendCommandReport(const char* text)
{
    if (_mode != MultiPlayerMode::Single && _mode != MultiPlayerMode::PlayByEmail)
        Transmit(MessageBuilder::CommandReport(_localSide, text));
}

void ModemMenu::SendFire(int firerPosition, int firerX, int firerY, int targetX, int targetY)
{
    if (_mode == MultiPlayerMode::Single)
        return;
    Control& engine = Engine();
    const auto unitLine = [&](int x, int y, int position) {
        std::ostringstream out;
        const XCList<UnitState>& units = engine.HexUnits(x, y);
        if (position >= 1 && position <= units.Count())
            units.Item(position)->_item.Write(out, engine.Oob());
        return out.str();
    };
    const std::string firer = unitLine(firerX, firerY, firerPosition);
    const std::string target = unitLine(targetX, targetY, 1);
    Transmit(MessageBuilder::Fire(firer, Hex(firerX, firerY), target, Hex(targetX, targetY)));
    SendHex(firerX, firerY);
    SendHex(targetX, targetY);
    SendBattleLists();
}

void ModemMenu::SendUnitChange(int x, int y)
{
    if (_mode != MultiPlayerMode::Single)
        Transmit(BattleMessages::HexChange('o', Engine(), Hex(x, y)));
}

void ModemMenu::SendHexRefresh(int x, int y)
{
    if (_mode != MultiPlayerMode::Single)
        Transmit(BattleMessages::HexChange('h', Engine(), Hex(x, y)));
}

void ModemMenu::SendReport(const char* text, int x, int y)
{
    if (_mode != MultiPlayerMode::Single)
        Transmit(MessageBuilder::Report(Hex(x, y), text));
}

void ModemMenu::SendMelee(int x, int y)
{
    if (_mode == MultiPlayerMode::Single)
        return;
    Transmit(MessageBuilder::Melee(Hex(x, y)));
    for (Direction direction = Direction::Up; direction.IsHexside(); direction = direction.Next()) {
        HexPos next;
        if (Neighbour(direction, x, y, next) && Engine().IsOnMap(next.x, next.y))
            SendHex(next.x, next.y);
    }
    SendHex(x, y);
    SendBattleLists();
}

void ModemMenu::SendMove(int fromX, int fromY, int toX, int toY)
{
    if (_mode != MultiPlayerMode::Single)
        Transmit(BattleMessages::Move(Engine(), Hex(fromX, fromY), Hex(toX, toY)));
}

void ModemMenu::SendHexValue(int x, int y)
{
    if (_mode == MultiPlayerMode::Single || !Engine().IsOnMap(x, y))
        return;
    const int value = Engine().Objective(x, y).value;
    if (value < 0)
        Transmit(MessageBuilder::ObjectiveValue(Hex(x, y), value));
}

void ModemMenu::SendPhaseAdvance()
{
    if (_mode != MultiPlayerMode::Single && !IsReplaying())
        Transmit(MessageBuilder::PhaseAdvance());
}

void ModemMenu::SendPlayerReady()
{
    if (_mode == MultiPlayerMode::Single || !_peer)
        return;
    MarkPlayerReady(LocalId());
    Transmit(MessageBuilder::PlayerReady(LocalId()));
}

void ModemMenu::SendArrivalPlaced(int position, int x, int y)
{
    if (_mode == MultiPlayerMode::Single)
        return;
    Transmit(MessageBuilder::ArrivalPlaced(position));
    SendHexRefresh(x, y);
    Transmit(BattleMessages::AmmoAndLosses(Engine()));
}

void ModemMenu::SendReleases(const std::vector<int>& positions)
{
    if (_mode == MultiPlayerMode::Single)
        return;
    for (const int position : positions)
        Transmit(MessageBuilder::Release(position));
}

void ModemMenu::SendEngineValue()
{
    if (_mode != MultiPlayerMode::Single)
        Transmit(MessageBuilder::Weather(Engine()._weather));
}

void ModemMenu::SendWithdrawals(const std::vector<int>& positions)
{
    if (_mode == MultiPlayerMode::Single)
        return;
    for (const int position : positions)
        Transmit(MessageBuilder::Withdrawal(position));
}

void ModemMenu::SendChat(bool sideOnly, const std::string& line)
{
    if (!IsNetworkMode())
        return;
    const std::string text = MessageBuilder::Chat(sideOnly, _onHostSide, line);
    if (!sideOnly) {
        Transmit(text);
        return;
    }
    // A line for the own side goes to its players alone.
    for (const std::uint32_t id : Snapshot().SideRecipients())
        TransmitToPeer(text, id);
}

// ---- Reception ----

MessageLimits ModemMenu::Limits() const
{
    Control& engine = const_cast<ModemMenu*>(this)->Engine();
    MessageLimits limits = BattleMessages::LimitsOf(engine, engine._parameters.Weather().Count());
    limits.playerCounts = {static_cast<int>(_players[0].size()), static_cast<int>(_players[1].size())};
    return limits;
}

MessageAuthority::Session ModemMenu::SessionFor(std::uint32_t sender) const
{
    MessageAuthority::Session session;
    session.localId = _peer->LocalPlayerId();
    session.hostId = _peer->HostPlayerId();
    session.gameCommanders = Snapshot().GameCommanders(SideToMove());
    for (const auto& side : _players)
        if (!side.empty())
            session.sideCommanders.push_back(side.front().id);
    session.commanderToMove = CommanderToMove();
    session.stateSender = _guard.FollowsFullState(sender) ? sender : 0;
    return session;
}

std::uint32_t ModemMenu::CommanderToMove() const
{
    const int side = SideToMove();
    const bool known = (side == 0 || side == 1) && !_players[static_cast<std::size_t>(side)].empty();
    return known ? _players[static_cast<std::size_t>(side)].front().id : 0;
}

void ModemMenu::OnPeerMessage(std::uint32_t sender, const QByteArray& bytes)
{
    if (!IsNetworkMode() || !_peer)
        return;
    const MessageGate::Outcome outcome =
        MessageGate::Receive(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), sender,
                             Limits(), SessionFor(sender));
    if (outcome.verdict == MessageGate::Verdict::Refuse) {
        ShowMessage(outcome.statusText.c_str());
        if (outcome.resyncTo != 0)
            SendFullStateTo(outcome.resyncTo);
        if (outcome.resyncFrom != 0)
            TransmitToPeer(MessageBuilder::ResyncRequest(), outcome.resyncFrom);
        return;
    }
    if (outcome.verdict != MessageGate::Verdict::Apply)
        return;
    if (outcome.message.letter == 'R') {
        if (_peer->IsHost())
            SendFullStateTo(sender);
        return;
    }
    ApplyFromPeer(outcome.message, sender);
}

void ModemMenu::ApplyFromPeer(const ProtocolMessage& m, std::uint32_t sender)
{
    // What a battle message may do to the side that is not moving is checked on every
    // receiver, whoever sent it.
    const bool battle = MessageAuthority::ChangesBattle(m.letter) || m.letter == 's';
    if (battle) {
        _guard.SetFirstSide(Engine()._parameters._firstSide);
        _guard.Begin(m, sender, Engine());
    }
    int delay = 0;
    if (Apply(m, delay, battle ? &_guard : nullptr))
        return;
    const std::string text =
        std::string("Message '") + m.letter + "' from player " + std::to_string(sender) + " could not be applied";
    ShowMessage(text.c_str());
    const std::string why = battle && !_guard.Refusal().empty() ? ": " + _guard.Refusal() : std::string();
    logit_text(LogErrorAndEngine, false, SeverityWarning, 0, __FILE__, __LINE__, __func__, "Network: " + text + why);
    // Whatever part of the battle went astray, the host's whole battle puts it right.
    if (_peer->IsHost())
        SendFullStateTo(sender);
    else
        TransmitToPeer(MessageBuilder::ResyncRequest(), _peer->HostPlayerId());
}

bool ModemMenu::HandleMessage(const std::string& text)
{
    const MessageParser::Result parsed = MessageParser::Parse(text, Limits());
    int delay = 0;
    bool applied = parsed.status == MessageParser::Status::Unknown;
    if (parsed.status == MessageParser::Status::Ok)
        applied = Apply(parsed.message, delay);
    if (!applied) {
        ReplayReadError();
        return false;
    }
    ArmReplayTimer(delay);
    return true;
}

bool ModemMenu::Apply(const ProtocolMessage& m, int& delay, WaitingSideGuard* guard)
{
    const char letter = m.letter;
    bool done = true;
    bool reportOnMap = false;
    switch (letter) {
    case 'A':
        _turnMinutes = static_cast<int>(m.numbers.front());
        UpdateControlState();
        MessageBoxX(_turnMinutes == 0 ? "Timer has been canceled"
                                      : ("Timer has been set to " + std::to_string(_turnMinutes) + " minutes").c_str(),
                    "Timer Message", BoxOk);
        break;
    case 'B': reportOnMap = ReceiveReport(m); break;
    case 'c': ReceiveChat(m); break;
    case 'd': {
        const int side = static_cast<int>(m.numbers.front());
        if (m.player == LocalId())
            _localSide = side;
        AddPlayer(m.text, side, m.player);
        break;
    }
    case 'e':
        if (_mode == MultiPlayerMode::DirectPlayHost) {
            const int side = static_cast<int>(m.numbers.front());
            AddPlayer(m.text, _localSide != 0 ? OtherSide(side) : side, m.player);
        }
        break;
    case 'j': MarkPlayerReady(m.player); break;
    case 'k':
        _sessionKey = m.text;
        KeyReceived();
        break;
    case 'm': ShowReceivedReport(m.text); break;
    case 'n':
        if (m.numbers.front() == _localSide)
            ShowCommandReport(m.text.c_str(), _localSide);
        break;
    case 'p': AdvancePhase(false); break;
    case 'q':
        std::swap(_players[0], _players[1]);
        _localSide = OtherSide(_localSide);
        RefreshPlayers();
        UpdateControlState();
        break;
    case 's': done = ReceiveFullState(m); break;
    case 't': SetAssignments(m.player, static_cast<int>(m.numbers.front()), m.paths); break;
    case 'u': ReceiveSideChange(m); break;
    case 'y': ChangeCommander(static_cast<int>(m.numbers[0]), static_cast<int>(m.numbers[1])); break;
    case 'z': StatusBar().SetIndicator(IsLocalControl() ? MapStatus::LocalExpired : MapStatus::RemoteExpired); break;
    case 'a': ReceiveMelee(m.hexes.front()); break;
    case 'f': done = ReceiveFire(m); break;
    default: done = ApplyBattleChange(m, guard); break;
    }
    if (!done)
        return false;
    if (MarksModified(letter))
        SetModified(true);
    delay = _pacer.DelayAfter(letter, reportOnMap);
    return true;
}

bool ModemMenu::ApplyBattleChange(const ProtocolMessage& m, WaitingSideGuard* guard)
{
    std::optional<HexField> destination;
    if (BattleMessages::Apply(Engine(), m, Limits(), !IsReplaying(), &destination, guard) ==
        BattleMessages::Applied::Failed)
        return false;
    // The receiver keeps its own spotted levels; the changed unit and a move's end are seen.
    if (m.letter == 'o')
        Engine().SpotHex(m.hexes.front().column, m.hexes.front().row);
    if (m.letter == 'x' && destination)
        Engine().SpotHex(destination->column, destination->row);
    ShowChangedHexes(m, destination);
    return true;
}

void ModemMenu::ReceiveMelee(const HexField& hex)
{
    Control& engine = Engine();
    engine.SetSeenLevel(OtherSide(engine.Side()), hex.column, hex.row, Spotted::Seen);
    if (ShouldScrollTo(hex.column, hex.row))
        GoToHex(hex.column, hex.row, false);
    if (!engine.IsKnownOccupied(hex.column, hex.row))
        ShowMelee(hex.column, hex.row);
}

void ModemMenu::ShowChangedHexes(const ProtocolMessage& m, const std::optional<HexField>& destination)
{
    std::vector<HexField> hexes = m.hexes;
    if (destination)
        hexes.push_back(*destination);
    if (m.letter == 'x' && destination && ShouldScrollTo(destination->column, destination->row))
        GoToHex(destination->column, destination->row, false);
    for (const HexField& hex : hexes) {
        if (m.letter == 'h' || IsVisibleToWaitingSide(hex.column, hex.row))
            HexChanged(hex.column, hex.row);
        if (m.letter == 'o' && ShouldScrollTo(hex.column, hex.row))
            GoToHex(hex.column, hex.row, false);
    }
}

bool ModemMenu::ReceiveFullState(const ProtocolMessage& m)
{
    const int sender = static_cast<int>(m.numbers.front());
    const int local = _onHostSide ? sender : OtherSide(sender);
    if (local != _localSide) {
        std::swap(_players[0], _players[1]);
        _localSide = local;
    }
    Control& engine = Engine();
    std::istringstream in(m.payload);
    const bool replaying = IsReplaying();
    if (!engine.ReadBattle(in, !replaying, "full state message"))
        return false;
    const bool fog = engine.HasFogOfWar(_localSide);
    if (replaying) {
        engine.SetManual(0);
        engine.SetManual(1);
    }
    if (!_onHostSide) {
        engine.SetFogOfWar(_localSide, false);
        engine.SetFogOfWar(OtherSide(_localSide), fog);
    }
    UpdateControlState();
    return GameLoaded();
}

bool ModemMenu::ReceiveFire(const ProtocolMessage& m)
{
    Control& engine = Engine();
    const MessageLimits limits = Limits();
    const bool secondFlags = engine.BattleVersion() > 13;
    std::istringstream in(m.payload);
    UnitState firer, target;
    HexField from, to;
    if (!firer.Read(in, engine.Oob(), secondFlags) || !MessageParser::ReadHex(in, limits, from) ||
        !target.Read(in, engine.Oob(), secondFlags) || !MessageParser::ReadHex(in, limits, to))
        return false;
    engine.SpotHex(from.column, from.row);
    if (ShouldScrollTo(to.column, to.row))
        GoToHex(to.column, to.row, false);
    View().RedrawBetween(from.column, from.row, to.column, to.row);
    return true;
}

bool ModemMenu::ReceiveReport(const ProtocolMessage& m)
{
    const HexField hex = m.hexes.front();
    const std::size_t end = m.text.find('\n');
    if (end == std::string::npos) {
        View().SetOnMapText(XCString(m.text.c_str()), hex.column, hex.row, false);
        return true;
    }
    ShowReceivedReport(m.text);
    return false;
}

void ModemMenu::ShowReceivedReport(const std::string& text)
{
    if (IsNetworkMode()) {
        _reportOkDialog->SetReport(text.c_str(), "");
        _reportOkDialog->show();
        return;
    }
    if (_mode == MultiPlayerMode::Record || _mode == MultiPlayerMode::Reserved || !_showReports)
        return;
    ReportDialog report("ReportOKCancelDialog", this, true);
    report.SetReport(text.c_str(), "Report");
    if (report.exec() == QDialog::Rejected) {
        _showReports = false;
        SetReportDelay(0);
    }
}

void ModemMenu::ReceiveChat(const ProtocolMessage& m)
{
    if (!IsNetworkMode())
        return;
    const bool sideOnly = m.numbers[0] != 0;
    const bool senderOnHostSide = m.numbers[1] != 0;
    if (sideOnly && senderOnHostSide != _onHostSide)
        return;
    _commDialog->AddText(m.text);
    if (GameOptions::Beep.Get())
        QApplication::beep();
}
