// The "AI" menu's dialogs in the main window: command control with its leaders,
// the advantage, the automatic defensive fire ranges, and the order editing that
// connects the order dialog to the map and to the computer opponent's planning.
#include "AIMenu.h"

#include "ADFDialog.h"
#include "AdvantageDialog.h"
#include "LeaderDialog.h"
#include "OptionalRule.h"
#include "OrderDialog.h"
#include "Startup.h"

#include <QMetaObject>

// Lets the player change what a running battle reads: the leaders with command control, the
// advantage, the automatic defensive fire ranges and the computer's planned orders. The menu
// handlers check the mode, run a modal dialog and write to the engine after OK, so a cancelled
// dialog leaves the engine as it was. An edited order takes another path: it is shown on the map
// while it is edited, then placed, and the planning is resumed by a queued command.
void AIMenu::OnCommandControl(int side)
{
    if (!IsLocalMode() && LocalSide() != side) {
        ShowMessage("A/I cannot be changed when using special modes");
        return;
    }
    LeaderDialog dialog(Engine(), side, &View().SymbolAtlas2D(), this);
    // Esc or closing the dialog keeps the side's mode: only OK gives command
    // control to the leaders chosen.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    Engine().SetCommandControl(side, dialog.ChosenLeaders());
    SetModified(true);
    View().RedrawAll();
    RefreshHotSpot();
    StartAIIfComputerSide();
}

void AIMenu::OnSetAdvantage()
{
    AdvantageDialog dialog(Engine()._advantage, _secondSideName, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (!IsLocalMode()) {
        ShowMessage("Advantage value cannot be changed during Special modes");
        return;
    }
    Engine()._advantage = dialog.Value();
    SetModified(true);
}

void AIMenu::OnAutoDefensiveFire()
{
    const std::uint32_t rules = Engine()._rules;
    // Refused just when manual defensive fire is on without the automatic option; with neither
    // rule set the ranges can still be edited.
    if ((rules & OptionalRule::ManualDefensiveFire) != 0 && (rules & OptionalRule::AutoDefensiveFire) == 0) {
        ShowMessage("Auto Defensive Fire Optional Rule not set");
        return;
    }
    if (!IsLocalControl()) {
        ShowMessage("Cannot set Auto Defensive Fire while under Remote Control");
        return;
    }
    const int side = Engine()._side;
    // The table is indexed by kind of fire first and by side second. Holding it by reference makes
    // the writes after OK reach the engine's own table.
    auto& ranges = Engine()._autoFireRange;
    ADFDialog dialog(ranges[AutoFireOther][side], ranges[AutoFireArtillery][side], this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    ranges[AutoFireOther][side] = dialog.Infantry();
    ranges[AutoFireArtillery][side] = dialog.Artillery();
    SetModified(true);
}

void AIMenu::ShowEditedOrder()
{
    if (!_orderDialog->Editing()) {
        update();
        View().ShowOrder(AIOrder());
        return;
    }
    const AIOrder& order = _orderDialog->CurrentOrder();
    View().ShowOrder(order);
    HexPos leaderHex;
    for (const auto* node = Engine().Orders().Groups().First(); node; node = node->_next) {
        // The order is matched to its group by item. Without a match leaderHex keeps its default,
        // and the IsOnMap tests below decide whether the map scrolls or selects.
        if (node->_item.item == order.item) {
            leaderHex = node->_item.leaderHex;
            break;
        }
    }
    if (Engine().IsOnMap(leaderHex.x, leaderHex.y)) {
        View().ScrollToHex(leaderHex.x, leaderHex.y, false);
    }
    // An order that has no objective yet selects its leader's hex instead.
    const HexPos chosen = order.objective == HexPos() ? leaderHex : order.objective;
    if (Engine().IsOnMap(chosen.x, chosen.y)) {
        SelectHex(chosen.x, chosen.y);
    }
}

void AIMenu::PlaceEditedOrder()
{
    AIOrder order;
    XCList<AIOrder> subOrders;
    _orderDialog->GetOrder(order, subOrders);
    Engine().PlaceOrder(order, subOrders);
    // Queued, so the planning starts from the event loop after this method has returned, not
    // inside the call that placed the order.
    QMetaObject::invokeMethod(
        this, [this] { Commands().Run(ResumePlanning); }, Qt::QueuedConnection);
}

// Changes the leaders alone: unlike OnCommandControl it does not check the mode, mark the game
// modified, redraw or start the computer.
void AIMenu::ChooseCommandLeaders(int side)
{
    LeaderDialog dialog(Engine(), side, &View().SymbolAtlas2D(), this);
    if (dialog.exec() == QDialog::Accepted) {
        Engine().SetCommandControl(side, dialog.ChosenLeaders());
    }
}
