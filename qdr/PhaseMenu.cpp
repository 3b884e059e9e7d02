// The phase layer of the main window.
#include "PhaseMenu.h"

#include "GameSounds.h"

#include "Auxiliary.h"
#include "Control.h"
#include "GameEvents.h"
#include "MessageBox.h"
#include "PhaseDialog.h"
#include "StartValues.h"
#include "VictoryTally.h"
#include "WaitCursor.h"
#include "XCSplashDS.h"

#include <QMetaObject>
#include <QString>

namespace {

// Carries the battle from one phase to the next. The Next command goes through a chain of checks
// to AdvancePhase, which closes the old phase, lets the engine step on, and then either starts the
// new phase or ends the scenario. PhaseStarted has the engine enter the phase, sends the results
// to the other copies of the battle and passes to AnnouncePhase, which shows the phase dialog and
// may start the AI. Closing has to come before the engine's step, since the save and the move
// commit belong to the phase being left.
constexpr unsigned ActivateAI = 910;
constexpr int SplashTimeoutMs = 2000;

// Compares the last four characters without regard to case, so "Battle.SCN" counts. The size test
// comes first because size() - 4 would wrap around for a shorter name and make substr throw.
bool IsScenarioFile(const std::string& path)
{
    return path.size() >= 4 &&
           QString::fromStdString(path.substr(path.size() - 4)).compare(".scn", Qt::CaseInsensitive) == 0;
}

void Post(GameEvents::Event event, Control& engine) { GameEvents::GameEventsBase::Instance().Post(event, &engine); }

// Every hex of the moving side. The turn start clears its leaders' disorder, sets their
// command values and marks units in or out of command without naming those hexes as
// changed, and the other copies of the battle must see the same units.
void AppendSideHexes(const Control& engine, std::vector<std::pair<int, int>>& hexes)
{
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            // A hex without units is left out even when it counts as the moving side's, so the
            // message grows with the occupied hexes and not with the map.
            if (engine.SideOfHex(x, y) == engine.Side() && engine.HexUnits(x, y).First() != nullptr) {
                hexes.emplace_back(x, y);
            }
        }
    }
}

} // namespace

PhaseMenu::PhaseMenu(bool campaign, int campaignSide, QWidget* parent)
    : StatusMenu(campaign, campaignSide, parent), _phaseDialog(std::make_unique<PhaseDialog>(this, Engine()))
{
}

// Defined here, where PhaseDialog and XCSplashDS are complete types, as a unique_ptr needs to
// delete them.
PhaseMenu::~PhaseMenu() = default;

void PhaseMenu::RegisterCommands()
{
    StatusMenu::RegisterCommands();
    CommandRegistry& c = Commands();
    // One command answers as 201 in phase-based play and as 202 in turn-based play (the
    // frame renames it when a battle is loaded).
    c.Add(NextTurnPhase, "Advance to the next phase or turn (Ctrl+N)\nNext (Ctrl+N)", [this] { OnNext(); });
    // The main accelerator table lists Ctrl+N for 201 as well; its loader skips a key the command
    // already has.
    c.SetKeys(NextTurnPhase, {QKeySequence("Ctrl+N")});
}

void PhaseMenu::OnNext()
{
    Control& engine = Engine();
    const int side = engine.Side();
    // Pending automatic defensive fire lets a player through who is not in local control, but AI
    // mode 2 is refused in either case.
    if ((!IsLocalControl() && !AutoDefensiveFirePending()) || engine.AIMode(side) == 2) {
        ShowMessage("Cannot advance phase while under Remote Control");
        return;
    }
    View().ClearOverlay();
    View().ClearHighlight();
    View().RedrawAll();
    // Mode 2 has been refused above, so any other nonzero mode hands the phase to the AI here
    // instead of advancing it.
    if (engine.AIMode(side) != 0 || AutoDefensiveFirePending()) {
        StartAI();
        return;
    }
    // ShowArrivals is true only when its dialog was accepted. That uses up this Next, and the
    // player must ask again to advance; cancelling the dialog goes on with the advance, leaving
    // the units unplaced.
    if (engine.HasArrivalsToPlace() && ShowArrivals()) {
        return;
    }
    // A player who is not in command cannot advance the phase and only reports being ready.
    if (!IsCommanderInControl()) {
        SendPlayerReady();
        return;
    }
    if (!ConfirmAdvance()) {
        return;
    }
    AdvancePhase(true);
}

bool PhaseMenu::ConfirmAdvance()
{
    if (!GameOptions::Ask.Get()) {
        return true;
    }
    return MessageBoxX("OK to advance to next turn/phase?", "Ask Before Advancing", BoxOkCancel | BoxIconQuestion) ==
           AnswerOk;
}

// The result is false when the base layer refuses, when the scenario has ended, or when the player
// does not accept the phase dialog. With notifyRemote false the advance is carried out here
// without being sent on.
bool PhaseMenu::AdvancePhase(bool notifyRemote)
{
    if (!StatusMenu::AdvancePhase(notifyRemote)) {
        return false;
    }
    ClosePhase();
    // Sent before PhaseStarted sends the hexes and lists of the new phase, so the advance goes out
    // ahead of what depends on it.
    if (notifyRemote && !IsReplaying()) {
        SendPhaseAdvance();
    }
    if (Engine().AdvancePhase()) {
        return PhaseStarted();
    }
    EndScenario();
    return false;
}

void PhaseMenu::ClosePhase()
{
    // A game whose files may not be saved is not saved behind the player's back either,
    // and a battle never goes over the scenario file it was started from.
    if (GameOptions::Save.Get() && Engine().AIMode(Engine().Side()) != 2 &&
        Mode() != MultiPlayerMode::DirectPlayCaller && !IsReplaying() && !IsPbemNoSave() &&
        !IsScenarioFile(FileName())) {
        SaveToSaves();
    }
    ClearFeedback();
    CommitMoves();
    ClearMelee();
    HideToolWindows();
}

// Marks the battle as modified before saving, so a mark that is still set afterwards means no file
// was written. EndPbemTurn relies on this result before it closes a campaign battle.
bool PhaseMenu::SaveToSaves()
{
    const std::string folder =
        _GameHomeDirectory.empty() ? _SavesDirectory : FindGameFile(_GameHomeDirectory, _SavesDirectory);
    SetFolder(folder.c_str());
    // Only a written file clears the mark.
    XCWindow::SetModified(true);
    XCWindow::Save();
    return !IsModified();
}

bool PhaseMenu::PhaseStarted()
{
    UpdateControlState();
    RefreshCurrentHex();
    UpdateStatusText();
    SetModified(true);
    // The engine enters the phase only where the commander is in control or defensive fire is
    // pending; SendPhaseEntry then passes the outcome to the other copies.
    if (IsCommanderInControl() || AutoDefensiveFirePending()) {
        Control& engine = Engine();
        // Paints at once, since the phase entry below keeps the event loop from running a queued
        // update.
        repaint();
        XCString report;
        XCList<HexPos> changed;
        XCList<HexPos> routed;
        Scenario::TurnNumbers numbers;
        {
            // The block ends the wait cursor before any report or dialog waits for the player.
            WaitCursor wait;
            engine.EnterPhase(report, changed, routed, numbers);
            if (engine.HasFogOfWar(engine.Side())) {
                CommitMoves();
            } else {
                View().RedrawHexes(routed);
            }
            View().RedrawHexes(changed);
            View().RefreshAfterPhase();
            RefreshHotSpot();
            SendPhaseEntry(changed, numbers);
        }
        UpdateStatusText();
        if (report.Text()[0] != '\0') {
            if (Mode() != MultiPlayerMode::Single && Mode() != MultiPlayerMode::PlayByEmail) {
                SendCommandReport(report.Text());
            }
            ShowCommandReport(report.Text(), engine.Side());
        }
        // With AI mode 0 the pending fire is started through the command; a side with another mode
        // is left to AnnouncePhase.
        if (AutoDefensiveFirePending() && engine.AIMode(engine.Side()) == 0) {
            Commands().Run(ActivateAI);
        }
    }
    return AnnouncePhase();
}

// Sends the engine value first, then the hexes, arrivals, releases and withdrawals, with empty
// lists sent too. In the movement phase the side's hexes are added without a check for duplicates:
// if (3,4) has changed and also holds units of the moving side, it goes out twice.
void PhaseMenu::SendPhaseEntry(const XCList<HexPos>& changed, const Scenario::TurnNumbers& numbers)
{
    SendEngineValue();
    HexList hexes;
    for (const auto* node = changed.First(); node; node = node->_next) {
        hexes.emplace_back(node->_item.x, node->_item.y);
    }
    if (Engine().CurrentPhase() == MovementPhase) {
        AppendSideHexes(Engine(), hexes);
    }
    SendHexes(hexes);
    std::vector<ArrivalEntry> arrivals;
    for (const auto* node = numbers.reinforcements.First(); node; node = node->_next) {
        arrivals.push_back({node->_item.number, node->_item.hex.x, node->_item.hex.y});
    }
    SendArrivals(arrivals);
    const auto numbersOf = [](const XCList<int>& list) {
        std::vector<int> out;
        for (const auto* node = list.First(); node; node = node->_next) {
            out.push_back(node->_item);
        }
        return out;
    };
    SendReleases(numbersOf(numbers.releases));
    SendWithdrawals(numbersOf(numbers.withdrawals));
}

void PhaseMenu::SetMoveModeByPhase()
{
    const int phase = Engine().CurrentPhase();
    SetMoveMode(phase == MovementPhase || phase == MeleePhase);
}

bool PhaseMenu::AnnouncePhase()
{
    // The dialog of the previous phase may still be waiting in its own event loop when another
    // advance comes in; accepting it ends that loop before the dialog is used again.
    if (_phaseDialog->isVisible()) {
        _phaseDialog->accept();
    }
    SetMoveModeByPhase();
    Post(GameEvents::NewPhase, Engine());
    // In a game by e-mail the other player's phase stops here, with neither a dialog nor a start
    // of the AI.
    if (!IsLocalControl() && Mode() == MultiPlayerMode::PlayByEmail && !AutoDefensiveFirePending()) {
        return true;
    }
    // Continuous play skips the dialog, so only a player who is shown it can turn the phase down.
    if (IsLocalControl() && !IsContinuous() && _phaseDialog->exec() != QDialog::Accepted) {
        return false;
    }
    StartAIIfComputerSide();
    return true;
}

void PhaseMenu::EndScenario()
{
    Control& engine = Engine();
    _turnCompleted = true;
    // Both sides go to manual play and lose their fog of war before the redraw, so the final map
    // hides nothing on that account.
    for (int side = 0; side < 2; ++side) {
        engine.SetManual(side);
        engine.SetFogOfWar(side, false);
    }
    View().RedrawAll();
    RefreshHotSpot();
    // Stopping on turn 8 of 10 reports the conclusion of the scenario; on turn 10 of 10 the
    // comparison fails and the time limit is reported.
    MessageBoxX(
        engine.Phase::Turn() < engine.LastTurn() ? "Conclusion of scenario reached" : "Time limit of scenario reached",
        "Command Report", BoxOk);
    ShowVictorySplash();
    OnVictory();
    EndPbemTurn();
}

void PhaseMenu::ShowVictorySplash()
{
    _battleResult = 2;
    const VictoryTally tally = VictoryTally::Of(Engine());
    _battleResult = tally.ResultCode();
    // One name from the tally picks both files, the .bmp picture and the .wav sound.
    const std::string name = tally.SplashName();
    _splashPicture = FindGameFile(_GameHomeDirectory, JoinFolder(_ScreensDirectory, name + ".bmp"));
    // Any one of the three sound options is enough for the splash to be heard; with all of them
    // off it gets a null sound.
    const bool audible = GameOptions::Sound.Get() || GameOptions::Music.Get() || GameOptions::Back.Get();
    _splashSound = audible ? JoinFolder(_soundsFolder, name + ".wav") : std::string();
    StopMusic();
    CloseVictorySplash();
    _victorySplash = std::make_unique<XCSplashDS>("BlankDialog", this, audible ? _splashSound.c_str() : nullptr,
                                                  _splashPicture.c_str(), nullptr, SplashTimeoutMs);
    _victorySplash->show();
}

void PhaseMenu::CloseVictorySplash()
{
    if (_victorySplash) {
        _victorySplash->hide();
        _victorySplash.reset();
    }
}

void PhaseMenu::EndPbemTurn()
{
    if (IsLocalControl() || Mode() != MultiPlayerMode::PlayByEmail || IsReplaying() || AutoDefensiveFirePending()) {
        return;
    }
    MessageBoxX("End of Play-By-E-Mail local control", "Play by E-Mail", BoxOk);
    // A campaign battle closes only once its turn is safely written.
    if (SaveToSaves() && IsCampaign()) {
        // The close is queued so that it runs from the event loop, after the calls that led here
        // have returned, and not while they still use the window.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    }
}

// Brings the window in line with a loaded battle without calling EnterPhase, so loading does not
// repeat the effects of a phase's start. For a local player the result tells whether the phase
// dialog was accepted.
bool PhaseMenu::GameLoaded()
{
    if (!StatusMenu::GameLoaded()) {
        return false;
    }
    {
        WaitCursor wait;
        CloseVictorySplash();
        if (GameOptions::Music.Get()) {
            StartMusic();
        }
        if (GameOptions::Back.Get()) {
            StartBackgroundSounds();
        }
    }
    SetMoveModeByPhase();
    Post(GameEvents::NewScenario, Engine());
    if (IsLocalControl()) {
        return _phaseDialog->exec() == QDialog::Accepted;
    }
    return true;
}
