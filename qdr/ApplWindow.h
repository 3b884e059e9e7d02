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
#include "GameSounds.h"
#include "HexInfo.h"
#include "MapView.h"
#include "SoundTable.h"
#include "ToolBarLayout.h"
#include "XCSoundDS.h"
#include "XCString.h"
#include "XCWindow.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MapStatus;
class QAction;
class QTimer;
class QToolBar;
class XCCurtain;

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
    // Opportunity fire is being played out; the computer opponent's layer knows.
    virtual bool IsOpportunityFirePlaying() const { return false; }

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
    // The hex with these units selected (zero-based indices of its list).
    void SelectHexAndUnits(int x, int y, const int indices[], int count);
    void SelectHexIfNew(int x, int y);
    void GoToHex(int x, int y, bool centre);
    void GoToHexIfNew(int x, int y, bool centre);
    void RefreshHotSpot();
    void RefreshCurrentHex();
    void HexChanged(int x, int y);
    // The panel's selection callback, also run after every change of the hot
    // spot.
    void SelectionChanged();
    // The selection's highlights of the view's overlay and highlight modes.
    void ShowCommandRange();
    void ShowFireRange();
    void ShowReachableHexes();
    void ShowOrganization();
    // The hexes of the last reachable-hex highlight.
    const XCList<HexPos>& ReachableHexes() const { return _reachableHexes; }
    // The status text again, the last blocked line of sight and the on-map text
    // gone.
    void ClearFeedback();
    // The moves made can no longer be undone; their hexes are drawn again.
    void CommitMoves();
    void RedrawFogAround(int x, int y, bool wide);
    void MeleeResolvedAt(int x, int y);
    // The engine's melee ends; its defending hex and neighbours are drawn again.
    void ClearMelee();
    // After a fire from (x1, y1) at (x2, y2): the fire marks go and both hexes are
    // drawn again; in phase-based play, outside opportunity fire, the panel's
    // selection is cleared.
    void ClearFireMarks(int x1, int y1, int x2, int y2);

    // ---- Sounds, music and the introduction (ApplWindowSounds.cpp) ----
    // The sound message of the player (a track has ended) and the movement
    // sound's timer.
    static constexpr int SoundMessage = 0x3B9;
    static constexpr int MovementTimer = 9;
    static constexpr int MovementPauseMs = 4000;
    // The file in the sounds folder played; its id, 0 with option "sound" off or
    // when it cannot play.
    int PlaySoundFile(const char* name);
    void PlayFireSound(const UnitState& unit, bool weapon);
    // The fire of unit from (x1, y1) at (x2, y2): sounds and the view's animation.
    void ShowFire(const UnitState& unit, int x1, int y1, int x2, int y2);
    // The fire of the unit at list position (from 1) of hex (x, y); none in
    // Continuous Mode.
    void ShowFireFromHex(int x, int y, int position, int x2, int y2);
    void ShowMelee(int x, int y);
    void PlayMeleeSound(int x, int y);
    void PlayHexMoveSound(int x, int y);
    void PlaySelectionMoveSound(int x, int y, const int positions[], int count);
    // Each kind of mover is heard once in a burst of moves: the same kind again
    // stays silent until the movement timer has run out.
    void PlayUnitMoveSound(int x, int y, const UnitState& unit);
    int PlayMovementSound(char letter);
    // The music and the background sounds that their options ask for.
    void StartBackgroundAudio();
    void PlayMusic(const std::string& name);
    void PlayBackgroundSound(const std::string& name);
    // What the player's message says has ended: 1 background audio, 32769 the
    // music, 32770 the background sounds.
    void OnMciNotify(qintptr wParam);
    void OnTimer(int id);
    // The curtain, the video where one is, then the cover with its sound.
    void PlayIntroduction();
    // The choices of the effect sounds (tests seed them).
    GameSounds& SoundChoices() { return *_gameSounds; }
    const SoundTable& Sounds() const { return *_soundTable; }
    const std::string& LastMusic() const { return _lastMusic; }
    const std::string& LastBackground() const { return _lastBackground; }
    char LastMovementLetter() const { return _lastMovementLetter; }
    // Music and background sounds, started and stopped by their options.
    virtual void StartMusic();
    virtual void StopMusic();
    virtual void StartBackgroundSounds();
    virtual void StopBackgroundSounds();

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
    // Every row of the toolbar, the first being ToolBar().
    const std::vector<QToolBar*>& ToolBarRows() const { return _toolBarRows; }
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
    // The battle is no longer one of a campaign: its close saves nothing and the launcher
    // gets no result.
    void EndCampaign() { _campaign = false; }
    void RegisterOptions();
    void SaveOptions();
    // The toolbar of the options "toolbartype" and "toolbarcategory".
    void SetToolBarType(int type);
    void SetToolBarCategory(int category);
    void CreateToolBar();
    void DestroyToolBar();
    // While held, the window, its map view and its panel draw nothing; at the last release each
    // is drawn once. Holds nest.
    void HoldWindowDrawing();
    void ReleaseWindowDrawing();
    // Puts the toolbar's buttons into rows that fit the width.
    void WrapToolBar(int clientWidth);
    void CreateStatusBar();
    void resizeEvent(QResizeEvent* event) override;

    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

signals:
    // The path of each sound file the window asks its player to play.
    void SoundAsked(const QString& path);

protected:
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
    void CreateSoundPlayer();
    // A media folder below the game's home, found whatever the case of its name.
    std::string MediaFolder(const std::string& folder) const;
    // The music or the background sounds: a folder of tracks played one after
    // another, each end posting the chain's message.
    struct AudioChain {
        const std::string& folder;
        std::string& last;
        int& sound;
        GameOptions::BoolOption& option;
        qintptr message;
    };
    AudioChain MusicAudio();
    AudioChain BackgroundAudio();
    // The next track, other than the last one where the folder has another.
    void StartChain(const AudioChain& chain);
    void PlayInChain(const AudioChain& chain, const std::string& name);
    void StopChain(const AudioChain& chain);
    bool IsIn3D() const;
    // The next command's id under the rules of the battle: 201 phase-based, else 202.
    unsigned NextCommandId() const;
    // The toolbar's table, its next button answering to that id.
    std::vector<unsigned> ToolBarEntriesInEffect() const;
    // Each entry in effect with the command it runs, null for a separator: the toolbar is
    // made again only when these change.
    std::vector<std::pair<unsigned, const QAction*>> ToolBarBindings() const;
    WrapContext ToolBarWrapContext(int clientWidth) const;
    std::vector<int> ToolBarWrap(int clientWidth) const;
    // The width a toolbar row takes beside its entries.
    int ToolBarOverhead(bool drawn) const;
    QToolBar* MakeDrawnRow(const std::vector<unsigned>& ids, const QImage& strip, int firstCell);
    QToolBar* MakePlainRow(const std::vector<unsigned>& ids, const QImage& strip, int firstCell);
    // The unit's side plays with fog of war.
    bool IsFogged(const UnitState& unit) const;
    // The units of a hex of the map, top first; null off the map.
    const XCList<UnitState>* HexUnitsAt(int x, int y) const;

    XCCurtain* _curtain = nullptr;
    std::unique_ptr<SoundTable> _soundTable;
    std::unique_ptr<GameSounds> _gameSounds;
    int _musicSound = 0;
    int _backgroundSound = 0;
    int _movementSound = 0;
    bool _moveMode = true;
    bool _savedMoveMode = true;
    char _lastMovementLetter = ' ';
    QTimer* _movementTimer = nullptr;
    std::unique_ptr<Control> _engine;
    MapBand* _band = nullptr;
    MapView* _view = nullptr;
    std::unique_ptr<DrawPanelView> _panelView;
    HexInfoPanel* _hexInfo = nullptr;
    MapStatus* _statusBar = nullptr;
    QToolBar* _toolBar = nullptr;
    std::vector<QToolBar*> _toolBarRows;
    std::vector<int> _toolBarRowEnds;
    std::vector<std::pair<unsigned, const QAction*>> _toolBarBindings;
    int _drawingHolds = 0;
    CommandRegistry* _commands = nullptr;
    std::unique_ptr<XCSoundDS> _sound;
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
    std::string _lastMusic;
    std::string _lastBackground;
    XCList<HexPos> _reachableHexes;
};

// True until the first paint of the main window.
extern bool _firstPaint;
// The program plays the introduction at window creation (option "intro"); windows
// made by tests do not.
extern bool _introductionEnabled;
// False while a command report is open.
extern bool _commandReportIdle;

// Zero-based list indices to the engine's 1-based stacking positions and back,
// in place; the count, 0 when below 1.
int ToListPositions(int* values, int count);
int ToListIndices(int* values, int count);
