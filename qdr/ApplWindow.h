// The frame layer of the main window, on which every menu layer stands: it owns
// the engine object, the map view, the hex information panel, the status bar
// and the toolbar; creates, lays out and destroys them; introduces the chain's
// virtual operations; and offers the services every layer uses (status
// messages, the status text, move or fire mode, the side and turn menus, the
// window's reset after a new battle). The options are registered in
// ApplWindowOptions.cpp.
#pragma once

#include "CommandRegistry.h"
#include "Control.h"
#include "DrawPanelView.h"
#include "GameOptions.h"
#include "HexInfo.h"
#include "MapView.h"
#include "XCString.h"
#include "XCWindow.h"

#include <QImage>

#include <memory>
#include <string>

class MapStatus;
class QToolBar;

// The panel of the main window.
using HexInfoPanel = HexInfo;

class ApplWindow : public XCWindow {
    Q_OBJECT
public:
    // The commands of this layer.
    enum Command : unsigned {
        NextTurnPhase = 201,   // "Next" in phase-based play
        NextTurn = 202,        // "Next" in turn-based play
        FullScreenMap = 711,   // the map fills the band, the panel is hidden
        RoamingMode = 1505,    // the view follows the mouse
        ContinuousMode = 1506, // no command report dialogs and no fire effects of a unit
        NoCommand1507 = 1507,  // does nothing
        NoCommand1508 = 1508,  // does nothing
        MoveFireMode = 1615,   // move or fire mode
    };

    ApplWindow(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~ApplWindow() override;

    // Creates the window's parts once (the window-creation steps of every layer);
    // false when it failed, and nothing is made then.
    bool Create();

    // ---- The chain's virtual operations ----
    virtual void HideToolWindows();
    virtual void ResetWindow();
    virtual bool GameLoaded();
    virtual void CreateToolWindows();
    virtual void DestroyToolWindows();
    virtual XCString& StatusText(XCString& out);
    virtual bool AdvancePhase(bool notifyRemote);
    virtual bool IsLocalControl();
    virtual bool StartUpAction();
    virtual bool PhaseStarted();

    // ---- Services of every layer ----
    // A refusal: the text into the status bar, with a beep when option "beep" is
    // on.
    void ShowMessage(const char* text);
    void SetStatusText(const char* text);
    void UpdateStatusText();
    bool IsMoveMode() const;
    void SetMoveMode(bool move);
    void RestoreMoveMode();
    void UpdateSideMenu();
    void UpdateTurnMenu();
    void RemoveMissingMediaMenus();
    void ToggleFullScreenMap();
    // Places the view and the panel in the client area (the panel's position,
    // full screen).
    void LayOut();

    // ---- Reports (ApplWindowReports.cpp) ----
    // On the map at (x, y) with option "onmap", else in a report dialog (none
    // with a delay of 0).
    void ShowReport(const char* text, const char* caption, int x, int y);
    // The report of a phase change for side: none in Continuous Mode or while one
    // is open.
    void ShowCommandReport(const char* text, int side);
    // The report parent, auto-close flag and delay for a while; one level is
    // kept.
    void PushReportSettings(QWidget* parent, bool autoClose, int delay);
    void PopReportSettings();
    void SetReportDelay(int milliseconds);
    void RestoreReportDelay();
    int ReportDelay() const { return _reportDelay; }
    bool ReportAutoClose() const { return _reportAutoClose; }
    QWidget* ReportParent() const { return _reportParent; }

    // ---- The hot spot (ApplWindowHotSpot.cpp) ----
    void SelectHex(int x, int y);
    void SelectHexIfNew(int x, int y);
    void GoToHex(int x, int y, bool centre);
    void GoToHexIfNew(int x, int y, bool centre);
    void RefreshHotSpot();
    void RefreshCurrentHex();
    void HexChanged(int x, int y);
    // The panel's selection callback, also run after every change of the hot
    // spot.
    void SelectionChanged();
    // The status text again, the last blocked line of sight and the on-map text
    // gone.
    void ClearFeedback();
    // The moves made can no longer be undone; their hexes are drawn again.
    void CommitMoves();
    void RedrawFogAround(int x, int y, bool wide);
    void MeleeResolvedAt(int x, int y);

    // Opens a scenario file of the game's home in the engine and shows it; false
    // with the reason when it cannot be read. The start-up battle goes through
    // here until the File menu's layer opens battles.
    bool OpenScenario(const std::string& path, std::string& error);

    Control& Engine() { return *_engine; }
    MapView& View() { return *_view; }
    HexInfoPanel& HexInfo() { return *_hexInfo; }
    MapStatus& StatusBar() { return *_statusBar; }
    CommandRegistry& Commands() { return *_commands; }
    QToolBar* ToolBar() const { return _toolBar; }
    bool IsFullScreenMap() const { return _fullScreenMap; }
    bool IsContinuous() const { return _continuous; }
    bool IsCampaign() const { return _campaign; }
    int CampaignSide() const { return _campaignSide; }

protected:
    // Window creation; an upper layer's override calls this one first and goes on
    // only when it succeeded.
    virtual bool OnCreate();
    // Window destruction: the options are saved, the tool windows destroyed.
    virtual void OnDestroy();
    // Each layer adds its commands; an override calls this one first. Runs before
    // the menu is built from its table.
    virtual void RegisterCommands();
    // The first paint: runs the start-up action, once in the life of the process.
    void OnFirstPaint();
    void RegisterOptions();
    void SaveOptions();
    // Music and background sounds, started and stopped by their options.
    virtual void StartMusic() {}
    virtual void StopMusic() {}
    virtual void StartBackgroundSounds() {}
    virtual void StopBackgroundSounds() {}
    // The toolbar of the options "toolbartype" and "toolbarcategory".
    void SetToolBarType(int type);
    void SetToolBarCategory(int category);
    void CreateToolBar();
    void DestroyToolBar();
    void CreateStatusBar();

    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The folders of the media (profile section "Install").
    std::string _soundsFolder;
    std::string _musicFolder;
    std::string _backgroundFolder;
    std::string _videosFolder;

private:
    class MapBand;

    void InstallOptionCallbacks();
    void ClearOptionCallbacks();
    void InstallViewCallbacks();
    void InstallUnitDrawingCallbacks();
    void InstallFrameCallbacks();
    void ReadMediaFolders();
    void RelabelSideMenu();

    bool _moveMode = true;
    bool _savedMoveMode = true;
    std::unique_ptr<Control> _engine;
    MapBand* _band = nullptr;
    MapView* _view = nullptr;
    std::unique_ptr<DrawPanelView> _panelView;
    HexInfoPanel* _hexInfo = nullptr;
    MapStatus* _statusBar = nullptr;
    QToolBar* _toolBar = nullptr;
    CommandRegistry* _commands = nullptr;
    bool _fullScreenMap = false;
    QWidget* _reportParent = this;
    QWidget* _savedReportParent = this;
    bool _reportAutoClose = false;
    bool _savedReportAutoClose = false;
    int _reportDelay = 1500;
    int _savedReportDelay = 1500;
    bool _campaign;
    bool _continuous = false;
    int _campaignSide;
    bool _created = false;
    bool _destroyed = false;
    // The settings the view's unit and mouse layers take over.
    bool _beepOnError = true;
    bool _smoothScroll = false;
    bool _roaming = false;

public:
    // ---- Hot spot and movement services the unit and melee layers call ----
    // The hex made current with these zero-based list indices selected.
    void SelectHexAndUnits(int x, int y, const int* indices, int count);
    // The engine's melee ends; its defending hex and neighbours are drawn again.
    void ClearMelee();
    // The movement sound of the selected units (1-based positions) arriving in a
    // hex, or of the hex's own stack; and the melee's effects in a hex.
    void PlaySelectionMoveSound(int x, int y, const int* positions, int count);
    void PlayHexMoveSound(int x, int y);
    void ShowMelee(int x, int y);
};

// True until the first paint of the main window.
extern bool _firstPaint;
// False while a command report is open.
extern bool _commandReportIdle;

// Zero-based list indices to the engine's 1-based stacking positions and back,
// in place; the count, 0 when below 1.
int ToListPositions(int* values, int count);
int ToListIndices(int* values, int count);
