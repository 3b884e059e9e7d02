// The computer opponent's layer of the main window: its menu, its run loop and
// the opportunity fire that the window shows. The commands, the status text and
// the tool windows are in AIMenu.cpp; the run in AIMenuRun.cpp; opportunity fire
// and the effects of fire and melee in AIMenuFire.cpp; the dialogs' commands and
// the order editing in AIMenuDialogs.cpp.
#pragma once

#include "AIRunRules.h"
#include "HexPos.h"
#include "ModemMenu.h"

#include <QTimer>

#include <memory>
#include <string>

class AIAction;
class Callbackk;
class OrderDialog;
struct AIOrder;
template <typename T> class XCList;

class AIMenu : public ModemMenu {
    Q_OBJECT
public:
    // The commands of this layer.
    enum Command : unsigned {
        FrenchManual = 900,
        FrenchCommandControl = 901,
        FrenchAutomatic = 902,
        FrenchAutomaticFog = 903,
        AlliedManual = 904,
        AlliedCommandControl = 905,
        AlliedAutomatic = 906,
        AlliedAutomaticFog = 907,
        SetAdvantage = 908,
        AutoDefensiveFire = 909,
        ActivateAI = 910,
        ResumePlanning = 911,
        TopSpeed = 1609,
        FastSpeed = 1610,
        MediumSpeed = 1611,
        SlowSpeed = 1612,
        PauseResume = 1613,
    };
    // What the next continuation of a run does.
    enum RunStep : int {
        TakeNextAction = 0,
        ResolveSetUpAction = 1,
        RunFinished = 2,
    };

    AIMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~AIMenu() override;

    // Starts a run of the computer opponent for the side to move.
    void StartAI();
    void StartAIIfComputerSide();
    void StopAI();
    void ResetAISpeed();
    // Opportunity fire against hex (x, y), drawn by the firer's hex when one is
    // given (firerX < 0 for none); true when fire was drawn and played.
    bool CheckOpportunityFire(int firerX, int firerY, int x, int y, bool showSelection);
    void PlayOpportunityFire(bool showSelection, bool goToTarget);

    // ---- The chain's operations ----
    XCString& StatusText(XCString& out) override;
    void HideToolWindows() override;
    void CreateToolWindows() override;
    void DestroyToolWindows() override;

    // ---- What the tests and the layers above read ----
    AIAction* ActionDialog() const { return _aiAction.get(); }
    OrderDialog* OrderEditor() const { return _orderDialog.get(); }
    AIActionKind ActionKind() const { return _kind; }
    int Step() const { return _step; }
    bool OneShot() const { return _oneShot; }
    HexPos ActionHex() const { return _actionHex; }
    // The action dialog's step and the main window's timer 1.
    void ContinueAI();
    bool IsOpportunityFirePlaying() const override { return _playingOpportunityFire; }
    // The order dialog is editing an order, whose objective a right click sets.
    bool IsEditingOrder();
    void SetOrderObjective(int x, int y);
    // The leader dialog of a side under command control, without the mode command's
    // refusal: a new battle's start asks for the side's leaders.
    void ChooseCommandLeaders(int side);

protected:
    void RegisterCommands() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // ---- Commands (AIMenu.cpp) ----
    void AddModeCommand(unsigned id, const char* prompt);
    void OnModeCommand(unsigned id);
    void OnActivateAI();
    void OnResumePlanning();
    void OnSpeedCommand(unsigned id) override;
    void OnSpeed(unsigned id);
    void OnPauseResume();
    bool SideToMoveManual();
    bool SpeedCommandsApply();
    void AbortAI();

    // ---- The run (AIMenuRun.cpp) ----
    void ChooseActionKind();
    bool NextActionKind();
    void NextAction();
    void NextMoveAction(XCString& report);
    void SendPath(const XCList<HexPos>& path);
    void HideUnseenPath(XCList<HexPos>& path);
    void RedrawPath(const XCList<HexPos>& path);
    void NextFireAction(XCString& report, HexPos& firer, HexPos& target, int& unitNumber, bool beforeMovement);
    void ResolveAction();
    // A report of the run: on the map (nothing now, the next step after the delay)
    // or in the action dialog.
    void ShowRunReport(const XCString& report);
    void ShowResolvedReport(const XCString& report, const HexPos& at);
    void ArmStepTimer();
    void OnStepTimer();
    void PushRunReportSettings();
    // At Top speed with the reports in the hidden action dialog nothing is shown between
    // moves: the window then draws nothing until the run pauses, ends or shows more.
    bool QuietRun();
    void HoldDrawingIfQuiet();
    void ReleaseDrawing();
    void ReleaseDrawingUnlessQuiet();
    void SetWaitCursor();
    void RestoreCursor();

    // ---- Opportunity fire and effects (AIMenuFire.cpp) ----
    void OnOpportunityFire();
    // A pause of the report delay in which only events other than input are
    // handled, so that no command runs in the middle of a fire.
    void PauseForReport();

    // ---- Dialogs (AIMenuDialogs.cpp) ----
    void OnCommandControl(int side);
    void OnSetAdvantage();
    void OnAutoDefensiveFire();
    void ShowEditedOrder();
    void PlaceEditedOrder();

    std::unique_ptr<AIAction> _aiAction;
    int _step = TakeNextAction;
    bool _oneShot = false;
    AIActionKind _kind = AIActionKind::Move;
    HexPos _actionHex;
    // The hourglass stands in place of the cursor.
    bool _cursorSaved = false;
    bool _drawingHeld = false;
    std::unique_ptr<OrderDialog> _orderDialog;
    // The main window's timer 1: the next step with results on the map.
    QTimer _stepTimer;
    std::unique_ptr<Callbackk> _opportunityFireCallback;
    // Opportunity fire is being played: no second chain starts inside it.
    bool _playingOpportunityFire = false;
};
