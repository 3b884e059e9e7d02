// The computer opponent's run in the main window: one action at a time, its
// report shown on the map or in the action dialog, the next step on the player's
// "Step" or after the run's delay, and the phase advanced after the last one.
#include "AIMenu.h"

#include "AIAction.h"
#include "Direction.h"
#include "OrderDialog.h"

#include <QGuiApplication>

// Drives the computer's turn as a chain of single steps. StartAI plans, NextAction looks for an
// action that has something to report, and _step records what ContinueAI does once the report has
// been shown: resolve the action, take the next one or finish the run. Control goes back to the
// event loop between steps, so the run's progress lives in _kind, _step and _actionHex. Held
// drawing and the wait cursor each have a flag, so that they are taken and given back once.
void AIMenu::StartAIIfComputerSide()
{
    if (!SideToMoveManual()) {
        StartAI();
    }
}

void AIMenu::ChooseActionKind()
{
    // The :: picks the rule function; without it the name would mean this member, which takes no
    // arguments.
    _kind = ::ChooseActionKind(_kind, AutoDefensiveFirePending(), Engine()._rules, Engine()._phase);
}

bool AIMenu::NextActionKind()
{
    const std::optional<AIActionKind> next = ::NextActionKind(_kind, Engine()._rules);
    if (next) {
        _kind = *next;
    }
    return next.has_value();
}

void AIMenu::StartAI()
{
    HoldDrawingIfQuiet();
    ChooseActionKind();
    AIOrder order;
    XCList<AIOrder> subOrders;
    SetWaitCursor();
    const bool orderWaits = Engine().PlanNext(order, subOrders);
    RestoreCursor();
    // An order that waits for the player ends the start here. PlaceEditedOrder later runs
    // ResumePlanning to go on.
    if (orderWaits) {
        // The player edits the order on the map.
        ReleaseDrawing();
        Engine().RefreshGroups();
        _orderDialog->Load(order, subOrders);
        return;
    }
    if (View().ShowAIOrders()) {
        View().RedrawAll();
    }
    NextAction();
}

// Goes through the kinds until one yields a report; an empty report means that the kind has
// nothing left. In a turn without phases one call can pass from FireBeforeMove through Move and
// Fire to Melee, while in phase-based play the loop ends after a single kind.
void AIMenu::NextAction()
{
    CommitMoves();
    ClearMelee();
    HideToolWindows();
    View().SetOnMapText(XCString(""), -1, -1, false);
    if (!_aiAction->Paused()) {
        SetWaitCursor();
    }
    for (;;) {
        XCString report;
        HexPos hex;
        int unitNumber = 0;
        switch (_kind) {
        case AIActionKind::Move: NextMoveAction(report); break;
        case AIActionKind::Melee:
            Engine().NextMelee(report, hex);
            // Kept in the member because the melee is resolved in a later call, when the local hex
            // is gone.
            _actionHex = hex;
            View().SetShowMeleeMarker(false);
            break;
        case AIActionKind::FireBeforeMove: NextFireAction(report, _actionHex, hex, unitNumber, true); break;
        default: NextFireAction(report, _actionHex, hex, unitNumber, false); break;
        }
        if (report.Length() > 0) {
            // Fire and melee are shown with their effects on the map as they come.
            if (_kind != AIActionKind::Move) {
                ReleaseDrawing();
            }
            if (Engine().IsOnMap(hex.x, hex.y)) {
                GoToHex(hex.x, hex.y, false);
            }
            if (_kind == AIActionKind::Melee) {
                View().RedrawHexAndNeighbours(hex.x, hex.y);
                if (!Engine().IsKnownOccupied(hex.x, hex.y)) {
                    ShowMelee(hex.x, hex.y);
                }
                SendMelee(hex.x, hex.y);
                SendReport(report.Text(), hex.x, hex.y);
            } else if (_kind != AIActionKind::Move) {
                ShowFireFromHex(_actionHex.x, _actionHex.y, unitNumber, hex.x, hex.y);
                SendFire(unitNumber, _actionHex.x, _actionHex.y, hex.x, hex.y);
            }
            // Set before the report is shown, since showing it can lead on to ContinueAI, which
            // acts on _step.
            _step = ResolveSetUpAction;
            ShowRunReport(report);
            return;
        }
        if (!NextActionKind()) {
            break;
        }
    }
    _oneShot = false;
    // The phase is not advanced here: ContinueAI does that after the closing report.
    _step = RunFinished;
    // A quiet run draws the window when it is over and the window usable again, once.
    ShowRunReport(XCString("A/I processing completed"));
}

void AIMenu::PushRunReportSettings() { PushReportSettings(_aiAction.get(), _aiAction->Running(), _aiAction->Speed()); }

void AIMenu::NextMoveAction(XCString& report)
{
    XCList<HexPos> path;
    // Fire the move draws is shown while the move is made: its reports follow the
    // run's settings as every other report of the run does.
    PushRunReportSettings();
    HoldDrawingIfQuiet();
    report = Engine().NextMove(path);
    // Sent before HideUnseenPath cuts the path, so the messages cover the whole move whatever is
    // shown here.
    SendPath(path);
    HideUnseenPath(path);
    RedrawPath(path);
    if (report.Length() > 0) {
        SetModified(true);
    }
    // The move itself has set the trip fire, so the chain is played directly without asking
    // CheckOpportunityFire. It must come before PopReportSettings to follow the run's settings.
    if (Engine().HasTripFire()) {
        PlayOpportunityFire(true, false);
    }
    PopReportSettings();
}

void AIMenu::SendPath(const XCList<HexPos>& path)
{
    // Starting at the first node makes the first message a move from a hex to itself: a path A, B,
    // C is sent as A-A, A-B, B-C. An empty path sends nothing.
    const XCList<HexPos>::Node* previous = path.First();
    for (const XCList<HexPos>::Node* node = path.First(); node; node = node->_next) {
        SendMove(previous->_item.x, previous->_item.y, node->_item.x, node->_item.y);
        SendHexValue(node->_item.x, node->_item.y);
        previous = node;
    }
}

void AIMenu::HideUnseenPath(XCList<HexPos>& path)
{
    if (!path.First()) {
        return;
    }
    const HexPos first = path.First()->_item;
    const HexPos last = path.Item(0)->_item;
    const bool firstShown = Engine().IsHexShown(first.x, first.y);
    const bool lastShown = Engine().IsHexShown(last.x, last.y);
    // One unseen end is enough to drop the path. If just the start is shown, the start alone
    // remains, so the redraw and the scrolling give away neither the route nor the end. With both
    // ends unseen the path is empty and RedrawPath does nothing.
    if (!firstShown || !lastShown) {
        Engine().Commit();
        path.Clear();
        if (firstShown) {
            path.Append(first);
        } else if (lastShown) {
            path.Append(last);
        }
    }
}

void AIMenu::RedrawPath(const XCList<HexPos>& path)
{
    for (const XCList<HexPos>::Node* node = path.First(); node; node = node->_next) {
        View().RedrawHex(node->_item.x, node->_item.y);
        RedrawFogAround(node->_item.x, node->_item.y, false);
    }
    if (const XCList<HexPos>::Node* last = path.Item(0)) {
        GoToHex(last->_item.x, last->_item.y, false);
    }
}

void AIMenu::NextFireAction(XCString& report, HexPos& firer, HexPos& target, int& unitNumber, bool beforeMovement)
{
    Engine().NextFire(report, firer, target, unitNumber, beforeMovement);
    if (Engine().IsOnMap(firer.x, firer.y)) {
        View().RedrawFireLine();
        SendHex(firer.x, firer.y);
    }
}

void AIMenu::ShowRunReport(const XCString& report)
{
    // With numbers only, the run goes on by the timer and the dialog gets no report; the wait
    // cursor then stays until OnStepTimer restores it.
    if (Engine()._numbersOnly) {
        ArmStepTimer();
        return;
    }
    RestoreCursor();
    _aiAction->ShowReport(report.Text());
    // Tested after the report is shown: if that has made the dialog visible, the run is no longer
    // quiet and the drawing comes back.
    ReleaseDrawingUnlessQuiet();
}

void AIMenu::ShowResolvedReport(const XCString& report, const HexPos& at)
{
    if (Engine()._numbersOnly) {
        View().SetOnMapText(report, at.x, at.y, false);
        ArmStepTimer();
        return;
    }
    RestoreCursor();
    _aiAction->ShowReport(report.Text());
    ReleaseDrawingUnlessQuiet();
}

void AIMenu::ArmStepTimer()
{
    // Paused, the step waits for the player to resume or to choose a speed.
    _aiAction->AwaitStep();
    if (!_aiAction->Paused()) {
        _stepTimer.start(_aiAction->Speed());
    }
}

void AIMenu::OnStepTimer()
{
    // A timeout that arrives when no step is waiting is dropped, so it cannot push the run on
    // twice.
    if (!_aiAction->Waiting()) {
        return;
    }
    RestoreCursor();
    _aiAction->EndWait();
    ContinueAI();
}

void AIMenu::ContinueAI()
{
    // One continuation a step: a step the dialog took is not taken again by the
    // main window's timer.
    _stepTimer.stop();
    // Set anew at each step, so a pause or resume since the last one takes effect here.
    Engine()._aiActive = _aiAction->Paused() ? 0 : 1;
    switch (_step) {
    case TakeNextAction:
        // After a fire, the hex in _actionHex is tested for opportunity fire before the next
        // action is sought. A melee has had its test before it was resolved.
        if (_kind != AIActionKind::Melee && Engine().IsOnMap(_actionHex.x, _actionHex.y)) {
            PushRunReportSettings();
            CheckOpportunityFire(-1, -1, _actionHex.x, _actionHex.y, true);
            PopReportSettings();
        }
        update();
        NextAction();
        break;
    case ResolveSetUpAction:
        if (_kind == AIActionKind::Melee && Engine().IsOnMap(_actionHex.x, _actionHex.y)) {
            PushRunReportSettings();
            // Units committed to the melee stand in the hexes around it, so the six neighbours are
            // tested and not the melee hex itself. This comes before ResolveAction, so the fire
            // falls before the melee is decided.
            for (int index = 0; index < 6; ++index) {
                HexPos next;
                if (Engine().Neighbour(Direction::FromIndex(index), _actionHex.x, _actionHex.y, next) &&
                    Engine().HasCommittedUnit(next.x, next.y)) {
                    CheckOpportunityFire(-1, -1, next.x, next.y, true);
                }
            }
            PopReportSettings();
        }
        ResolveAction();
        break;
    default:
        ReleaseDrawing();
        Engine()._aiActive = 0;
        update();
        // Automatic defensive fire that is no longer pending ends without a new phase; every other
        // finished run advances it.
        if (!(_kind == AIActionKind::AutoDefensiveFire && !AutoDefensiveFirePending())) {
            AdvancePhase(true);
        }
        // Left as it was, this kind would be kept by ChooseActionKind if automatic fire were
        // pending at a later start.
        if (_kind == AIActionKind::AutoDefensiveFire) {
            _kind = AIActionKind::Move;
        }
        // The run's suffixes go when it is over, whether the phase advanced or not.
        UpdateStatusText();
        break;
    }
}

void AIMenu::ResolveAction()
{
    SetModified(true);
    // NextMoveAction has already had the engine make the move, so nothing is left to resolve.
    if (_kind == AIActionKind::Move) {
        NextAction();
        return;
    }
    XCString report;
    HexPos target = _actionHex;
    if (_kind == AIActionKind::Melee) {
        Engine().ResolveMelee(report, _actionHex);
        MeleeResolvedAt(_actionHex.x, _actionHex.y);
    } else {
        // ResolveFire is handed _actionHex itself; the copy keeps the redraw and the marks on the
        // firing hex whatever the call leaves there.
        const HexPos firer = _actionHex;
        XCString detail;
        Engine().ResolveFire(report, _actionHex, target, detail);
        View().RedrawBetween(firer.x, firer.y, target.x, target.y);
        ClearFireMarks(firer.x, firer.y, target.x, target.y);
        SendHexRefresh(firer.x, firer.y);
        SendHexRefresh(target.x, target.y);
        // Sent before the detail is added: the detail goes just into the text shown here, and not
        // when the side to move has fog of war.
        SendReport(report.Text(), target.x, target.y);
        if (!Engine().HasFogOfWar(Engine()._side)) {
            report += detail;
        }
    }
    _step = TakeNextAction;
    ShowResolvedReport(report, target);
}

void AIMenu::StopAI()
{
    ReleaseDrawing();
    _oneShot = false;
    Engine()._aiActive = 0;
    update();
    // Both hexes are copied before the engine's fire report is emptied, because the redraw below
    // still needs them. Emptying it first lets that redraw work with the cleared report.
    const HexPos firer = Engine()._fireReport.firerHex;
    const HexPos target = Engine()._fireReport.targetHex;
    Engine()._fireReport.firerHex = HexPos();
    Engine()._fireReport.targetHex = HexPos();
    if (Engine().IsOnMap(target.x, target.y)) {
        View().RedrawBetween(firer.x, firer.y, target.x, target.y);
        View().RedrawHex(target.x, target.y);
    }
    ClearMelee();
    UpdateStatusText();
}

bool AIMenu::QuietRun()
{
    // All of these must hold at the moment of asking: pausing, choosing a slower speed or opening
    // the dialog ends the quiet, and the next ReleaseDrawingUnlessQuiet then gives the drawing
    // back.
    return !Engine()._numbersOnly && _aiAction->Running() && _aiAction->Speed() == 0 && !_aiAction->Paused() &&
           !_aiAction->isVisible();
}

void AIMenu::HoldDrawingIfQuiet()
{
    // HoldWindowDrawing counts its calls. The flag lets the run add one hold at most, which the
    // single release in ReleaseDrawing matches.
    if (_drawingHeld || !QuietRun()) {
        return;
    }
    _drawingHeld = true;
    HoldWindowDrawing();
}

void AIMenu::ReleaseDrawing()
{
    if (!_drawingHeld) {
        return;
    }
    _drawingHeld = false;
    ReleaseWindowDrawing();
}

void AIMenu::ReleaseDrawingUnlessQuiet()
{
    if (!QuietRun()) {
        ReleaseDrawing();
    }
}

void AIMenu::SetWaitCursor()
{
    // Qt stacks override cursors, so a second call without this test would leave one behind after
    // RestoreCursor.
    if (!_cursorSaved) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        _cursorSaved = true;
    }
}

void AIMenu::RestoreCursor()
{
    if (_cursorSaved) {
        QGuiApplication::restoreOverrideCursor();
        _cursorSaved = false;
    }
}
