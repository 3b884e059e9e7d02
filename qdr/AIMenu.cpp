// The AIMenu layer of the main window: the "AI" menu's side modes, activation,
// speeds and pause, the status text's suffixes, Esc and the tool windows.
#include "AIMenu.h"

#include "AIAction.h"
#include "Callbackk.h"
#include "MessageBox.h"
#include "OrderDialog.h"

#include <QKeyEvent>

namespace {

constexpr const char* SpecialModes = "A/I cannot be changed when using special modes";

struct ModeCommandRow {
    unsigned id;
    const char* prompt;
};

// The two command control modes are not in this table; RegisterCommands adds them separately.
constexpr ModeCommandRow ModeCommands[] = {
    {AIMenu::FrenchManual, "Toggle French Manual AI\nFrench Manual AI"},
    {AIMenu::FrenchAutomatic, "Toggle French Automatic AI\nFrench Auto AI"},
    {AIMenu::FrenchAutomaticFog, "Toggle French Automatic with FOW AI\nFrench Auto FOW AI"},
    {AIMenu::AlliedManual, "Toggle Non-French Manual AI\nNon-French Manual AI"},
    {AIMenu::AlliedAutomatic, "Toggle Non-French Automatic AI\nNon-French Auto AI"},
    {AIMenu::AlliedAutomaticFog, "Toggle Non-French Automatic with FOW AI\nNon-French Auto FOW AI"},
};

} // namespace

AIMenu::AIMenu(bool campaign, int campaignSide, QWidget* parent) : ModemMenu(campaign, campaignSide, parent)
{
    _stepTimer.setSingleShot(true);
    connect(&_stepTimer, &QTimer::timeout, this, [this] { OnStepTimer(); });
    _opportunityFireCallback = std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::OnOpportunityFire);
    // The engine gets a plain pointer while this window owns the callback, so the destructor must
    // clear the pointer before the callback is freed.
    Engine()._tripFireCallback = _opportunityFireCallback.get();
}

AIMenu::~AIMenu()
{
    Engine()._tripFireCallback = nullptr;
    RestoreCursor();
}

void AIMenu::RegisterCommands()
{
    ModemMenu::RegisterCommands();
    CommandRegistry& c = Commands();
    for (const ModeCommandRow& row : ModeCommands) {
        AddModeCommand(row.id, row.prompt);
    }
    AddModeCommand(FrenchCommandControl, "Toggle French Commander Control AI\nFrench Commander Control");
    AddModeCommand(AlliedCommandControl, "Toggle Non-French Commander Control AI\nNon-French Commander Control");
    c.Add(SetAdvantage, "Display Advantage Dialog\nAdvantage", [this] { OnSetAdvantage(); });
    c.Add(AutoDefensiveFire, "Adjust Auto Defensive Fire ranges (Alt+F)\nSet Auto Def Fire (Alt+F)",
          [this] { OnAutoDefensiveFire(); });
    c.SetKeys(AutoDefensiveFire, {QKeySequence("Alt+F")});
    c.Add(ActivateAI, "Activate AI processing\nActivate AI", [this] { OnActivateAI(); });
    c.Add(ResumePlanning, nullptr, [this] { OnResumePlanning(); });
}

// The second function works out the check mark from the engine's mode and fog for that side, so
// the menu keeps no copy that could fall out of step.
void AIMenu::AddModeCommand(unsigned id, const char* prompt)
{
    Commands().Add(
        id, prompt, [this, id] { OnModeCommand(id); }, {},
        [this, id] {
            const int side = SideOfModeCommand(id);
            return ModeCommandChecked(id, Engine().AIMode(side), Engine().HasFogOfWar(side));
        });
}

void AIMenu::OnModeCommand(unsigned id)
{
    const int side = SideOfModeCommand(id);
    const int mode = ModeOfModeCommand(id);
    // Command control goes to its dialog before the test for special modes below, so that refusal
    // is not made here.
    if (mode == 1) {
        OnCommandControl(side);
        return;
    }
    if (!ModeCommandAllowed(id, IsLocalMode(), LocalSide())) {
        ShowMessage(SpecialModes);
        return;
    }
    if (mode == 0) {
        Engine().SetManual(side);
    } else if (mode == 2) {
        Engine().SetAutomatic(side, false);
    } else {
        Engine().SetAutomaticWithFog(side);
    }
    SetModified(true);
    // The test is about the side to move, not the side just changed. Making the waiting side
    // automatic while the mover is manual starts nothing.
    const bool runs = mode != 0 && !SideToMoveManual();
    // A run that shows nothing until it ends draws the whole window then, once.
    if (runs) {
        HoldDrawingIfQuiet();
    }
    View().RedrawAll();
    RefreshHotSpot();
    if (runs) {
        StartAI();
    }
}

bool AIMenu::SideToMoveManual() { return Engine().AIMode(Engine()._side) == 0; }

bool AIMenu::SpeedCommandsApply()
{
    // The leading :: picks the free function that holds the rule; the member of the same name
    // hides it here.
    return ::SpeedCommandsApply(_oneShot, SideToMoveManual(), AutoDefensiveFirePending());
}

void AIMenu::OnActivateAI()
{
    // Pending automatic defensive fire is the one case in which activation is allowed outside
    // local mode.
    const bool pending = AutoDefensiveFirePending();
    if (!IsLocalMode() && !pending) {
        ShowMessage(SpecialModes);
        return;
    }
    if (Engine()._aiActive) {
        ShowMessage("A/I is already active");
        return;
    }
    const bool manual = SideToMoveManual();
    // The question is skipped only for a manual side with defensive fire pending; a computer side
    // is asked even then.
    if (!(pending && manual) &&
        MessageBoxX("OK to activate AI?", "Ask Before Activating AI", BoxOkCancel | BoxIconQuestion) != AnswerOk) {
        return;
    }
    View().ClearOverlay();
    View().ClearHighlight();
    ClearFeedback();
    if (manual) {
        // A manual side gets a one-shot run unless defensive fire is pending. The one-shot run
        // goes at 1000 milliseconds, while pending fire keeps the speed already set.
        _oneShot = !pending;
        if (!pending) {
            _aiAction->UseSpeed(1000);
        }
        _kind = AIActionKind::AutoDefensiveFire;
        // The claims and maps are renewed before StartAI, so the run does not begin on what an
        // earlier one left.
        Engine().ClearAttackClaims();
        Engine().RebuildAIMaps();
        Engine().Prime();
    }
    UpdateStatusText();
    StartAI();
}

void AIMenu::OnResumePlanning()
{
    ClearFeedback();
    StartAI();
    UpdateStatusText();
}

void AIMenu::OnSpeedCommand(unsigned id)
{
    // The same commands serve a replay, where the base class handles them and the computer's run
    // is left alone.
    if (Engine()._replaying) {
        ModemMenu::OnSpeedCommand(id);
    } else if (id == PauseResume) {
        OnPauseResume();
    } else {
        OnSpeed(id);
    }
}

void AIMenu::OnSpeed(unsigned id)
{
    if (!SpeedCommandsApply()) {
        return;
    }
    // The dereference needs an id that has a speed; OnSpeedCommand has already sent PauseResume
    // elsewhere. With numbers only, the dialog is told to leave itself out and just restart its
    // delay.
    _aiAction->SetSpeed(*SpeedOfCommand(id), !Engine()._numbersOnly);
    ReleaseDrawingUnlessQuiet();
    UpdateStatusText();
}

void AIMenu::OnPauseResume()
{
    if (!SpeedCommandsApply()) {
        return;
    }
    // There are two kinds of pause: with results on the map the waiting step's timer is held,
    // otherwise the dialog's own Run and Pause switch is turned.
    if (Engine()._numbersOnly) {
        // About to pause, so the player gets the normal cursor back.
        if (!_aiAction->Paused()) {
            RestoreCursor();
        }
        _aiAction->SetPaused(!_aiAction->Paused());
    } else {
        _aiAction->show();
        _aiAction->ToggleRun();
    }
    Engine()._aiActive = _aiAction->Paused() ? 0 : 1;
    ReleaseDrawingUnlessQuiet();
    UpdateStatusText();
}

void AIMenu::AbortAI()
{
    // Stopped first, so that no step already due continues the run after StopAI.
    _stepTimer.stop();
    // An aborted defensive fire must not leave its kind behind for the next run.
    if (_kind == AIActionKind::AutoDefensiveFire) {
        _kind = AIActionKind::Move;
    }
    StopAI();
}

void AIMenu::keyPressEvent(QKeyEvent* event)
{
    // The base class sees the key first, Escape included; the abort comes on top of its handling.
    ModemMenu::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape && RunMayBeActive(_oneShot, SideToMoveManual())) {
        AbortAI();
    }
}

XCString& AIMenu::StatusText(XCString& out)
{
    if (IsReplaying()) {
        return ModemMenu::StatusText(out);
    }
    // Calls ApplWindow directly, passing over ModemMenu's text, and then adds the suffix for the
    // run.
    ApplWindow::StatusText(out);
    AIStatusState state;
    state.sideManual = SideToMoveManual();
    state.oneShot = _oneShot;
    state.autoFirePending = AutoDefensiveFirePending();
    state.onMapResults = Engine()._numbersOnly;
    // The action dialog exists only between CreateToolWindows and DestroyToolWindows. Outside that
    // time the text assumes no pause and the 1000 millisecond speed.
    state.paused = _aiAction && _aiAction->Paused();
    state.speed = _aiAction ? _aiAction->Speed() : 1000;
    out += AIStatusSuffix(state).c_str();
    return out;
}

void AIMenu::ResetAISpeed()
{
    // Unlike StatusText, this needs the action dialog to exist.
    _aiAction->Reset();
    UpdateStatusText();
}

void AIMenu::HideToolWindows()
{
    ModemMenu::HideToolWindows();
    if (_orderDialog) {
        _orderDialog->hide();
    }
}

void AIMenu::CreateToolWindows()
{
    ModemMenu::CreateToolWindows();
    _aiAction = std::make_unique<AIAction>(this);
    _aiAction->SetCallbacks([this] { ContinueAI(); }, [this] { StopAI(); });
    // Asked at the moment of the step, so it sees the current _step: TakeNextAction and
    // ResolveSetUpAction keep the main window held off, RunFinished releases it.
    _aiAction->SetContinuesCallback([this] { return _step != RunFinished; });
    // The main window is held off while the dialog waits: the speed and pause keys
    // reach the run through the dialog.
    _aiAction->SetKeyCallback([this](int key) {
        // Relies on the ids from TopSpeed to PauseResume, 1609 to 1613, being consecutive.
        // Comparing with the action's shortcut means a changed key works here too.
        for (unsigned id = TopSpeed; id <= PauseResume; ++id) {
            const QAction* action = Commands().Action(id);
            if (action && action->shortcut() == QKeySequence(key)) {
                Commands().Run(id);
                // The key counts as taken even if the command then finds that it does not apply.
                return true;
            }
        }
        return false;
    });
    _orderDialog = std::make_unique<OrderDialog>(Engine(), &HexInfo().Pictures().Image(LeadersSheet), this);
    _orderDialog->SetCallbacks([this] { ShowEditedOrder(); }, [this] { PlaceEditedOrder(); });
}

void AIMenu::DestroyToolWindows()
{
    // This layer's dialogs go before the base class's windows, the reverse of their creation. The
    // functions that test the pointers then find null.
    _orderDialog.reset();
    _aiAction.reset();
    ModemMenu::DestroyToolWindows();
}

bool AIMenu::IsEditingOrder() { return _orderDialog && _orderDialog->Editing(); }

void AIMenu::SetOrderObjective(int x, int y)
{
    if (_orderDialog) {
        _orderDialog->SetObjective(x, y);
    }
}
