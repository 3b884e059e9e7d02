// Opportunity fire as the main window shows it, for the player's actions and for
// the computer's moves alike, and the effects of fire and melee on the map.
#include "AIMenu.h"

#include "AIAction.h"
#include "OptionalRule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// A chain's chance falls with every fire; this only bounds a chain that the
// engine keeps drawing.
constexpr int MostChainFires = 1000;

// Handles the waiting events other than input.
void PumpNonInputEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

// Plays a chain the engine already holds; without a trip fire PlayOpportunityFire returns at once.
// The map goes to the target and the panel's selection is left alone.
void AIMenu::OnOpportunityFire() { PlayOpportunityFire(false, true); }

// A firerX of 0 or more names the firer and goes through SetTripFire; a negative one, such as the
// -1, -1 from ContinueAI, leaves the search to CheckTripFire. True means that a trip fire was
// found and handed to PlayOpportunityFire.
bool AIMenu::CheckOpportunityFire(int firerX, int firerY, int x, int y, bool showSelection)
{
    // The chain pumps events and waits in a nested loop, so a call can arrive in the middle of it.
    // The flag keeps that call from replacing the firer and target in play.
    if (_playingOpportunityFire) {
        return false;
    }
    const bool ordered = firerX >= 0;
    if (ordered ? !Engine().SetTripFire(firerX, firerY, x, y) : !Engine().CheckTripFire(x, y)) {
        return false;
    }
    // The chain is played to its end before PlayOpportunityFire returns, so _ordered holds for the
    // whole chain and is cleared after it.
    Engine()._ordered = ordered ? 1 : 0;
    PlayOpportunityFire(showSelection, false);
    Engine()._ordered = 0;
    return true;
}

void AIMenu::PauseForReport()
{
    if (ReportDelay() <= 0) {
        return;
    }
    SetWaitCursor();
    // A nested loop keeps painting and timers alive during the wait; the player's input stays
    // queued until later.
    QEventLoop loop;
    QTimer::singleShot(ReportDelay(), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    RestoreCursor();
}

void AIMenu::PlayOpportunityFire(bool showSelection, bool goToTarget)
{
    if (_playingOpportunityFire || !Engine().HasTripFire()) {
        return;
    }
    _playingOpportunityFire = true;
    // The fire is shown as it comes.
    ReleaseDrawing();
    const bool manual = SideToMoveManual();
    HexPos target = Engine().TripFire::_target;
    for (int fire = 0; fire < MostChainFires; ++fire) {
        // With a text on the map, a player's move pauses before the first fire already, the
        // computer's from the second fire on.
        if (PausesBeforeOpportunityFire(Engine().IsOnMap(View().OnMapTextHex().x, View().OnMapTextHex().y), fire == 0,
                                        manual, _kind)) {
            PauseForReport();
        }
        View().SetOnMapText(XCString(""), -1, -1, false);
        // Copied before ExecuteTripFire, since the marks, the redraw and the messages after it
        // still need this fire's hexes and unit.
        const HexPos firer = Engine().TripFire::_firer;
        target = Engine().TripFire::_target;
        const int unit = Engine().TripFire::_firingUnit;
        if (goToTarget) {
            GoToHex(target.x, target.y, false);
            SendHexRefresh(target.x, target.y);
        }
        View().RedrawHex(firer.x, firer.y);
        ShowFireFromHex(firer.x, firer.y, unit, target.x, target.y);
        XCString text;
        XCString detail;
        Engine().ExecuteTripFire(text, detail);
        if (showSelection) {
            // The indices are read before the hex is set again and given to view and panel alike,
            // so both keep the same selection.
            const std::vector<int> selection = HexInfo().SelectedIndices();
            const int count = static_cast<int>(selection.size());
            View().SetCurrentHexAndSelection(target.x, target.y, selection.data(), count);
            HexInfo().SetHexAndSelection(target.x, target.y, selection.data(), count);
            SelectionChanged();
        }
        ClearFireMarks(firer.x, firer.y, target.x, target.y);
        View().RedrawBetween(firer.x, firer.y, target.x, target.y);
        SendFire(unit, firer.x, firer.y, target.x, target.y);
        ShowReport(text.Text(), "Fire Report", target.x, target.y);
        XCString sent = text;
        if (!Engine()._numbersOnly) {
            sent += detail;
        }
        SendReport(sent.Text(), target.x, target.y);
        CommitMoves();
        PumpNonInputEvents();
        // The same target is tested after each fire. If it draws another, the loop reads the new
        // firer from the engine at its top; otherwise the chain ends.
        if (!Engine().CheckTripFire(target.x, target.y)) {
            break;
        }
    }
    if (PausesAfterOpportunityFire(manual, _kind)) {
        PauseForReport();
    }
    _playingOpportunityFire = false;
}
