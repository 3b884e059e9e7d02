// The multi-player layer's state, its mode and control tests, the chain's
// operations it answers, the mode transitions and the "Modes" menu.
#include "ModemMenu.h"

#include "CommDialog.h"
#include "CompoundItem.h"
#include "Item.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "MultiDialog.h"
#include "OptionalRule.h"
#include "ReportDialog.h"
#include "Sides.h"
#include "WaitCursor.h"

#include <QKeyEvent>

namespace {

// A status-bar refusal of a command.
struct Refusal {
    // Worked out when the entry is built, so every condition in a list of refusals is evaluated
    // before the first one is looked at.
    bool applies;
    const char* text;
};

} // namespace

ModemMenu::ModemMenu(bool campaign, int campaignSide, QWidget* parent) : OptionsMenu(campaign, campaignSide, parent)
{
    // Both dialogs call back into this window through captured this pointers, so they must not
    // outlive it. They are Qt children as well as unique_ptr members, and the members let go
    // first, while the window still exists as their parent.
    _commDialog = std::make_unique<CommDialog>(
        [this](bool sideOnly, const std::string& line) { SendChat(sideOnly, line); }, this);
    _multiDialog = std::make_unique<MultiDialog>(
        Engine(), _players, [this](const Item& item) { return HolderNumber(item); },
        MultiDialog::Callbacks{[this] { ShowOrganisation(); }, [this] { AssignOrganisation(); },
                               [this] { UnassignOrganisation(); }, [this] { MakeCommander(); },
                               [this] { SwitchPlayerSide(); }},
        this);
    // Each timer fires once per start, so a replay's next step and a turn's next warning both need
    // a fresh start.
    _replayTimer.setSingleShot(true);
    connect(&_replayTimer, &QTimer::timeout, this, [this] { OnReplayTimer(); });
    _turnTimer.setSingleShot(true);
    connect(&_turnTimer, &QTimer::timeout, this, [this] { OnTurnTimer(); });
}

ModemMenu::~ModemMenu()
{
    // The transport closes first, while the dialogs, the player lists and the other members are
    // still alive for whatever the closing sets off.
    if (_peer)
        _peer->Close();
    _multiDialog.reset();
    _commDialog.reset();
    _replayTimer.stop();
    _turnTimer.stop();
}

ModemMenu::TransportFactory& ModemMenu::Factory()
{
    // One factory serves all windows. Being local to the function, it is constructed at the first
    // call, so installing a factory does not depend on the order in which other statics are set
    // up.
    static TransportFactory factory;
    return factory;
}

void ModemMenu::SetTransportFactory(TransportFactory factory) { Factory() = std::move(factory); }

bool ModemMenu::OnCreate()
{
    if (!OptionsMenu::OnCreate())
        return false;
    // Built only once the base layers have been created. After a failed creation the pointer stays
    // null.
    _reportOkDialog = std::make_unique<ReportDialog>("ReportOkDialog", this, true);
    return true;
}

// ---- Mode tests ----

bool ModemMenu::IsNetworkMode() const { return ::IsNetworkMode(_mode); }
bool ModemMenu::IsLocalMode() const { return ::IsLocalMode(_mode); }
bool ModemMenu::IsPbemOrHotSeat() const { return ::IsPbemOrHotSeat(_mode); }
bool ModemMenu::IsStateSource() const { return ::IsStateSource(_mode); }

bool ModemMenu::IsReplaying()
{
    // The open file is itself the replay state; there is no separate flag. The engine's copy is
    // brought up to date only by this call, which is why the test is not const.
    const bool replaying = _replayFile.is_open();
    Engine()._replaying = replaying ? 1 : 0;
    return replaying;
}

bool ModemMenu::IsPbemEncrypted() const
{
    // Either the current option or the game's own flag is enough, so switching the option off does
    // not end encryption for a game already marked. A campaign battle is never encrypted.
    return _mode == MultiPlayerMode::PlayByEmail && (GameOptions::Encrypt.Get() || _pbemEncrypted) && !IsCampaign();
}

bool ModemMenu::IsPbemNoSave() const { return IsPbemEncrypted() && (GameOptions::NoSave.Get() || _pbemNoSave); }

bool ModemMenu::AutoDefensiveFirePending()
{
    Control& engine = Engine();
    const int side = engine.Side();
    // Fire counts as automatic through the rule in force for the battle or through AI mode 2 of
    // the engine's current side. Either one matters only while that side is not the local one and
    // no replay runs.
    const bool automatic = (engine._rules & OptionalRule::AutoDefensiveFire) != 0 || engine.AIMode(side) == 2;
    return _mode == MultiPlayerMode::PlayByEmail && engine.CurrentPhase() == DefensiveFirePhase && automatic &&
           _localSide != side && !IsReplaying();
}

// ---- Control tests ----

MultiPlayerState ModemMenu::Snapshot() const
{
    // Gives the id of an item's parent, so the state can climb the organisation by numbers alone.
    // An id out of range, or a parent that is not indexed, gives -1. The function reads this
    // window's index when called, whereas the fields below are copies taken now.
    MultiPlayerState state([this](int item) {
        if (item < 0 || item >= static_cast<int>(_organisations.size()))
            return -1;
        return ItemId(_organisations[static_cast<std::size_t>(item)]->Parent());
    });
    state.mode = _mode;
    state.localSide = _localSide;
    state.onHostSide = _onHostSide;
    state.replaying = _replayFile.is_open();
    state.turnCompleted = _turnCompleted;
    state.hasTransport = _peer != nullptr;
    state.localPlayerId = LocalId();
    state.players = _players;
    return state;
}

int ModemMenu::SideToMove() const { return const_cast<ModemMenu*>(this)->Engine().Side(); }

bool ModemMenu::IsLocalControl()
{
    // Called for its side effect: it refreshes the engine's replay flag before the control flag is
    // set next to it. The snapshot reads the file itself.
    IsReplaying();
    const bool local = Snapshot().IsLocalControl(SideToMove());
    Engine()._localControl = local ? 1 : 0;
    return local;
}

// Without a transport there is no commander to distinguish, so local control alone is enough.
bool ModemMenu::IsCommanderInControl() { return IsLocalControl() && (!_peer || IsSideCommander(_localSide)); }

bool ModemMenu::IsSideCommander(int side) const { return Snapshot().IsSideCommander(side); }

// Lists the formation ids of the units at the given 1-based positions, or of the whole hex when
// positions is null. Positions outside the stack are skipped: with three units, {2, 5} yields only
// the second unit's formation. Duplicates are kept, and a hex off the map yields an empty list.
std::vector<int> ModemMenu::FormationsAt(int x, int y, const int* positions, int count) const
{
    std::vector<int> formations;
    Control& engine = const_cast<ModemMenu*>(this)->Engine();
    if (!engine.IsOnMap(x, y))
        return formations;
    const XCList<UnitState>& units = engine.HexUnits(x, y);
    const int total = units.Count();
    const auto add = [&](int position) {
        if (position >= 1 && position <= total)
            formations.push_back(ItemId(units.Item(position)->_item.Formation()));
    };
    if (positions) {
        for (int i = 0; i < count; ++i)
            add(positions[i]);
    } else {
        for (int position = 1; position <= total; ++position)
            add(position);
    }
    return formations;
}

bool ModemMenu::MayCommandUnits(const int* positions, int count, int x, int y)
{
    // Assignments restrict orders only in a game with a transport; otherwise no formations are
    // gathered at all.
    return !_peer || Snapshot().MayCommandUnits(FormationsAt(x, y, positions, count), _localSide);
}

bool ModemMenu::MayCommandHex(int x, int y)
{
    return !_peer || Snapshot().MayCommandHex(FormationsAt(x, y, nullptr, 0), _localSide);
}

bool ModemMenu::IsVisibleToWaitingSide(int x, int y)
{
    Control& engine = Engine();
    const int side = engine.Side();
    // A hex hides something only when it is on the map, fog of war applies to the side to move and
    // the waiting side does not hold it. Then the spotted level decides, and 0 means unseen.
    if (!engine.IsOnMap(x, y) || !engine.HasFogOfWar(side) || engine.SideOfHex(x, y) == OtherSide(side))
        return true;
    return engine.SpottedLevel(x, y) != 0;
}

bool ModemMenu::ShouldScrollTo(int x, int y)
{
    // The map follows an action only if the waiting side could see it; otherwise the scrolling
    // itself would give away a hidden move. The local player's own moves scroll only in a replay.
    return _scrollToEnemyAction && IsVisibleToWaitingSide(x, y) && (SideToMove() != _localSide || IsReplaying());
}

// ---- Organisations by id ----

void ModemMenu::IndexOrganisations()
{
    // Ids are places in a depth-first walk: a first top item with two childless children takes 0,
    // 1 and 2, and the next top item takes 3. The list and the map must be rebuilt together. They
    // hold plain pointers into the order of battle, so they have to be renewed whenever its items
    // are replaced.
    _organisations.clear();
    _organisationIds.clear();
    const std::function<void(const Item&)> add = [&](const Item& item) {
        // The id is the list's size before the item is appended, so this line must come before the
        // push_back.
        _organisationIds[&item] = static_cast<int>(_organisations.size());
        _organisations.push_back(&item);
        if (const auto* compound = dynamic_cast<const CompoundItem*>(&item))
            for (const auto& child : compound->Children())
                add(*child);
    };
    for (const auto& item : Engine().Oob().Items())
        add(*item);
}

int ModemMenu::ItemId(const Item* item) const
{
    const auto found = _organisationIds.find(item);
    // A null or unindexed item gives -1, which callers can use as the end of a climb through the
    // parents.
    return found == _organisationIds.end() ? -1 : found->second;
}

std::vector<int> ModemMenu::SideOrganisations(int side) const
{
    std::vector<int> ids;
    // Takes top-level items only; what lies beneath them is reached through the parent ids.
    for (const auto& item : const_cast<ModemMenu*>(this)->Engine().Oob().Items())
        if (SideOfSlot(item->NationSlot()) == side)
            ids.push_back(ItemId(item.get()));
    return ids;
}

// ---- The chain's operations ----

bool ModemMenu::CanClose()
{
    // The order of the tests matters. A network caller is never asked. A game that may not be
    // saved gets its own question, and only when modified, instead of the base class's. A replay
    // then closes without any question.
    if (_mode == MultiPlayerMode::DirectPlayCaller)
        return true;
    if (IsPbemNoSave())
        return !IsModified() ||
               MessageBoxX("OK to exit without saving?", "PBEM File No Save", BoxOkCancel) != AnswerCancel;
    if (IsReplaying())
        return true;
    return OptionsMenu::CanClose();
}

bool ModemMenu::GameLoaded()
{
    // The index comes first because the old ids and pointers belong to the previous battle, and
    // work on assignments needs the new ones. The base class runs last, with players and control
    // already settled.
    IndexOrganisations();
    ResetAssignments(0);
    ResetAssignments(1);
    RefreshPlayers();
    UpdateControlState();
    return OptionsMenu::GameLoaded();
}

XCString& ModemMenu::StatusText(XCString& out)
{
    OptionsMenu::StatusText(out);
    if (!IsReplaying())
        return out;
    // A completed turn takes precedence over the replay's pace in the status text.
    const std::string suffix = _turnCompleted ? " (Completed)" : _pacer.StatusSuffix();
    out = XCString((std::string(out.Text()) + suffix).c_str());
    return out;
}

bool ModemMenu::AdvancePhase(bool notifyRemote)
{
    // The marks go before the base class advances, so they are cleared even when it returns false.
    ClearReadyMarks();
    return OptionsMenu::AdvancePhase(notifyRemote);
}

// ---- Mode transitions ----

void ModemMenu::SetModified(bool modified)
{
    // A network caller's battle is never marked as modified, in keeping with CanClose, which lets
    // a caller leave without a question.
    if (_mode != MultiPlayerMode::DirectPlayCaller)
        XCWindow::SetModified(modified);
}

void ModemMenu::SetLocalSide(int side)
{
    // The change is made on a copy, which also adjusts the player lists, so both the side and the
    // lists must be copied back. The message goes out last, when this window already stands on the
    // new side.
    MultiPlayerState state = Snapshot();
    const bool tell = state.SetLocalSide(side);
    _localSide = side;
    _players = state.players;
    RefreshPlayers();
    if (tell)
        Transmit("q");
}

void ModemMenu::UpdateControlState()
{
    // Stopped on every call, so a change of control or of mode never leaves the old turn's timer
    // running.
    _turnTimer.stop();
    if (_mode == MultiPlayerMode::Single) {
        StatusBar().SetIndicator(MapStatus::NoIndicator);
        return;
    }
    StatusBar().SetIndicator(IsLocalControl() ? MapStatus::LocalControl : MapStatus::RemoteControl);
    // The timer fires one minute before the turn time is up: 5 minutes give 300000 - 60000 =
    // 240000 ms, and 1 minute gives 0, which fires at once from the event loop. It runs only for a
    // local player in command, and a turn time of 0 means no timer.
    if (IsCommanderInControl() && _turnMinutes > 0)
        _turnTimer.start(_turnMinutes * 60000 - 60000);
}

void ModemMenu::EndSpecialMode()
{
    if (IsNetworkMode() || _mode == MultiPlayerMode::Single) {
        // The mode changes before the transport closes and the window resets, so whatever runs
        // during those steps already finds Single.
        _mode = MultiPlayerMode::Single;
        if (_peer) {
            _peer->Close();
            _peer.reset();
        }
        ResetWindow();
        return;
    }
    _mode = MultiPlayerMode::Single;
    // The modes that write a log only close it here. The window is left as it is, and callers that
    // want it cleared after turn files do so themselves.
    CloseLog();
}

bool ModemMenu::QueryCloseGame()
{
    switch (_mode) {
    case MultiPlayerMode::Single: return CanClose();
    case MultiPlayerMode::Record: EndSpecialMode(); return true;
    case MultiPlayerMode::Reserved: return false;
    default: {
        if (!CanClose())
            return false;
        // Must be read before EndSpecialMode, which sets the mode to Single and would make this
        // test false.
        const bool turnFiles = IsPbemOrHotSeat();
        EndSpecialMode();
        if (turnFiles)
            ResetWindow();
        return true;
    }
    }
}

void ModemMenu::StartReservedMode() {}

// ---- The "Modes" menu ----

bool ModemMenu::RefusedInCampaign()
{
    if (!IsCampaign())
        return false;
    ShowMessage("Special mode cannot be invoked during campaign battle");
    return true;
}

bool ModemMenu::ToggledOff(MultiPlayerMode mode)
{
    // True means the start command was given for the mode already running, so the caller must not
    // start it again. That holds even when the player declines to close and the mode goes on.
    if (_mode != mode)
        return false;
    if (CanClose()) {
        const bool turnFiles = IsPbemOrHotSeat();
        EndSpecialMode();
        if (turnFiles)
            ResetWindow();
    }
    UpdateControlState();
    return true;
}

void ModemMenu::OnResync()
{
    // The first refusal that applies is shown and ends the command, so in Single the question of
    // control is never raised.
    for (const Refusal& refusal :
         {Refusal{_mode == MultiPlayerMode::Single, "Resync only applies when using modem"},
          Refusal{_localSide != SideToMove(), "Resync can only be performed under local control"}})
        if (refusal.applies) {
            ShowMessage(refusal.text);
            return;
        }
    SendFullState();
}

void ModemMenu::OnRestartReplay()
{
    if (_mode != MultiPlayerMode::Single) {
        ShowMessage("Restart cannot be used when special mode is on");
        return;
    }
    if (!IsReplaying()) {
        ShowMessage("No replay file is currently open");
        return;
    }
    // A delay of 0 takes up the replay from the still open file at its present place, through the
    // timer rather than by a direct call.
    ArmReplayTimer(0);
}

void ModemMenu::RegisterCommands()
{
    OptionsMenu::RegisterCommands();
    CommandRegistry& c = Commands();
    // Builds the test for a menu entry's check mark. It compares with the mode at the time it is
    // asked, so the marks follow later mode changes without registering again.
    const auto mode = [this](MultiPlayerMode m) { return [this, m] { return _mode == m; }; };
    c.Add(
        DirectPlayHost, "Host a network game\nNetwork Host", [this] { OnDirectPlayHost(); }, {},
        mode(MultiPlayerMode::DirectPlayHost));
    c.Add(
        DirectPlayCaller, "Join a network game\nNetwork Caller", [this] { OnDirectPlayCaller(); }, {},
        mode(MultiPlayerMode::DirectPlayCaller));
    c.Add(
        PlayByEmail, "Play by e-mail\nPlay by E-Mail", [this] { OnPlayByEmail(); }, {},
        mode(MultiPlayerMode::PlayByEmail));
    c.Add(
        HotSeat, "Two players at one computer\nHot-Seat", [this] { OnHotSeat(); }, {}, mode(MultiPlayerMode::HotSeat));
    c.Add(
        RecordBattle, "Record the battle to a replay file\nRecord Battle", [this] { OnRecordBattle(); }, {},
        mode(MultiPlayerMode::Record));
    c.Add(NewEncryptionKey, "Choose a new session key\nNew Encryption Key", [this] { OnNewEncryptionKey(); });
    c.Add(Resync, "Send the whole battle to the other computers\nResync", [this] { OnResync(); });
    c.Add(RestartReplay, "Continue a stopped replay\nRestart Replay", [this] { OnRestartReplay(); });
    c.Add(PlaceBid, "Propose to end the battle at a victory level\nTermination Bid", [this] { OnPlaceBid(); });
    c.Add(RespondToBid, "Accept or decline the opponent's bid\nRespond to Bid", [this] { OnRespondToBid(); });
    c.Add(CommunicationDialog, "Chat with the other players\nCommunication", [this] { OnCommDialog(); });
    c.Add(SetTimer, "Set the turn time of a network game\nMulti-Player Timer", [this] { OnSetTimer(); });
    c.Add(MultiPlayerDialog, "Players and their assignments\nMulti-Player Dialog", [this] { OnMultiPlayerDialog(); });
    c.Add(
        ScrollToEnemyAction, "Scroll the map to the enemy's actions\nScroll to Enemy Action",
        [this] { _scrollToEnemyAction = !_scrollToEnemyAction; }, {}, [this] { return _scrollToEnemyAction; });
    // One registration serves a replay's pace and, in the layers above, the computer
    // opponent's speed.
    const struct {
        unsigned id;
        int key;
        const char* prompt;
    } speeds[] = {{ReplayTop, Qt::Key_F8, "Top AI / Replay speed (F8)\nTop Speed (F8)"},
                  {ReplayFast, Qt::Key_F7, "Fast AI / Replay speed (F7)\nFast Speed (F7)"},
                  {ReplayMedium, Qt::Key_F6, "Medium AI / Replay speed (F6)\nMedium Speed (F6)"},
                  {ReplaySlow, Qt::Key_F5, "Slow AI / Replay speed (F5)\nSlow Speed (F5)"},
                  {ReplayPause, Qt::Key_F9, "Pause or Unpause AI / Replay (F9)\nPause/Unpause (F9)"}};
    for (const auto& speed : speeds) {
        // The id is copied into the handler because the loop variable and the table are gone by
        // the time the command runs.
        c.Add(speed.id, speed.prompt, [this, id = speed.id] { OnSpeedCommand(id); });
        c.SetKeys(speed.id, {QKeySequence(speed.key)});
    }
}

void ModemMenu::OnSpeedCommand(unsigned id)
{
    // Outside a replay these commands do nothing at this level; a layer above can override the
    // handler to give them a use.
    if (!IsReplaying())
        return;
    switch (id) {
    case ReplayTop: SetReplayTop(); break;
    case ReplayFast: SetReplayFast(); break;
    case ReplayMedium: SetReplayMedium(); break;
    case ReplaySlow: SetReplaySlow(); break;
    case ReplayPause: ToggleReplayPause(); break;
    default: break;
    }
}

void ModemMenu::keyPressEvent(QKeyEvent* event)
{
    OptionsMenu::keyPressEvent(event);
    // Tested after the base class has handled the key, so it sees the replay state left by that.
    // Auto-repeat is ignored, so holding Escape down counts as one press.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && IsReplaying())
        StopReplayByEscape();
}
