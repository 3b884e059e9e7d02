// The frame layer of the main window: construction, creation, layout, the
// chain's first implementations and the services of every layer.
#include "ApplWindow.h"

#include "AtlasLayout.h"
#include "Auxiliary.h"
#include "DataFileOpener.h"
#include "MainMenu.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "OptionMappings.h"
#include "OptionalRule.h"
#include "PanelLayout.h"
#include "ProfileStore.h"
#include "SoundOutput.h"
#include "StartValues.h"
#include "Startup.h"
#include "ToolBarLayout.h"
#include "XCCurtain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include <QPaintEvent>
#include <QTimer>
#include <QToolBar>

// Builds the main window around the engine and gives the other layers their common services:
// layout, status text, held drawing, move mode and the opening of a scenario. The constructor
// makes the engine, the view and the panel; Create then adds options, commands, menus and toolbar,
// and the first paint starts the game's start-up action. Closing the window saves the options
// before the destructor takes the parts down. This flag stands outside the class, so start-up runs
// once in the process, not once for each window.
bool _firstPaint = true;

// The client area between the toolbar and the status bar; it lays the view and
// the panel out whenever its size changes.
class ApplWindow::MapBand : public QWidget {
public:
    MapBand(ApplWindow& window) : QWidget(&window), _window(window) { setObjectName("MapBand"); }

protected:
    // The view and the panel have no layout manager; without this call they would keep their old
    // places when the band changes size.
    void resizeEvent(QResizeEvent*) override { _window.LayOut(); }

private:
    ApplWindow& _window;
};

// The order matters: the view and the panel take the engine by reference, the panel also takes the
// view's drawing adapter, and both are children of the band. Commands, menus and toolbar wait for
// Create.
ApplWindow::ApplWindow(bool campaign, int campaignSide, QWidget* parent)
    : XCWindow(nullptr, parent), _campaign(campaign), _campaignSide(campaignSide)
{
    setObjectName("MainWindow");
    _engine = std::make_unique<Control>();
    CreateSoundPlayer();
    ReadMediaFolders();
    _commands = new CommandRegistry(this);
    _band = new MapBand(*this);
    setCentralWidget(_band);
    _view = new MapView(*_engine, _band);
    _view->setObjectName("MapView");
    _panelView = std::make_unique<DrawPanelView>(*_view);
    _hexInfo = new HexInfoPanel(*_engine, *_panelView, _band);
    _hexInfo->SetSelectionCallback(std::make_unique<ClassCallbackk<ApplWindow>>(this, &ApplWindow::SelectionChanged));
}

ApplWindow::~ApplWindow()
{
    // The options are registered in OnCreate, so there are callbacks to clear just when it has
    // succeeded.
    if (_created) {
        ClearOptionCallbacks();
    }
    // The toolbar goes before the panel: taking it away lays the band out again.
    DestroyToolBar();
    // The view and the panel hold the engine: they go first.
    delete _hexInfo;
    // Set to null because LayOut tests both pointers and returns if one is gone.
    _hexInfo = nullptr;
    delete _view;
    _view = nullptr;
    // Null once the first paint has removed the curtain, and deleting null does nothing; a window
    // that was never painted still has it here.
    delete _curtain;
}

// Can be called again: once creation has succeeded, later calls return true without building
// anything twice.
bool ApplWindow::Create()
{
    if (_created) {
        return true;
    }
    _created = OnCreate();
    return _created;
}

// Each step rests on earlier ones: the menu bar is built from the registered commands, and the
// side and media menus change actions that must exist by then. The states are brought up to date
// last, when everything they show is in place.
bool ApplWindow::OnCreate()
{
    RegisterOptions();
    CreateStatusBar();
    _view->viewport()->installEventFilter(this);
    RegisterCommands();
    BuildMenuBar(*menuBar(), MainMenuRows(), *_commands);
    UpdateTurnMenu();
    // Built once every layer has registered its commands and the next command has
    // the id of the rules, so that each button is bound to its command from the start.
    CreateToolBar();
    RemoveMissingMediaMenus();
    UpdateSideMenu();
    CreateToolWindows();
    _sound->OnCreate(MakeSoundOutput());
    if (_introductionEnabled && GameOptions::Intro.Get() && !_campaign) {
        PlayIntroduction();
    }
    if (_showStartedManual) {
        OpenManual("Started.pdf", nullptr);
    }
    _commands->UpdateStates();
    return true;
}

// Reached from closeEvent once the close is accepted. A window deleted without being closed does
// not pass through here, so its options are not saved.
void ApplWindow::OnDestroy()
{
    SaveOptions();
    DestroyToolWindows();
}

void ApplWindow::RegisterCommands()
{
    CommandRegistry& c = *_commands;
    c.Add(
        FullScreenMap, "Toggle full-screen mode (\\)\nFull Screen (\\)", [this] { ToggleFullScreenMap(); }, {},
        [this] { return _fullScreenMap; });
    c.SetKeys(FullScreenMap, {QKeySequence(Qt::Key_Backslash)});
    c.Add(
        RoamingMode, "Toggle Mouse Roaming Mode (R)\nRoaming Mode (R)",
        [this] { _view->SetRoaming(!_view->Roaming()); }, {}, [this] { return _view->Roaming(); });
    c.SetKeys(RoamingMode, {QKeySequence(Qt::Key_R)});
    c.Add(ContinuousMode, nullptr, [this] {
        _continuous = !_continuous;
        MessageBoxX(_continuous ? "Mode ON" : "Mode OFF", "Continuous Mode", BoxOk);
    });
    // Ctrl+Alt+F-keys switch the console on Linux desktops: Ctrl+Shift+F-keys
    // serve beside them.
    c.SetKeys(ContinuousMode, {QKeySequence("Ctrl+Alt+F12"), QKeySequence("Ctrl+Shift+F12")});
    // An empty action still takes its keys, so pressing them does nothing here.
    c.Add(NoCommand1507, nullptr, [] {});
    c.SetKeys(NoCommand1507, {QKeySequence("Ctrl+Alt+F8"), QKeySequence("Ctrl+Shift+F8")});
    c.Add(NoCommand1508, nullptr, [] {});
    c.SetKeys(NoCommand1508, {QKeySequence("Ctrl+Alt+F4"), QKeySequence("Ctrl+Shift+F4")});
    // The mark shows fire mode, the opposite of _moveMode: the command is checked while _moveMode
    // is false.
    c.Add(
        MoveFireMode, "Toggle Move/Fire Mode\nMove/Fire Mode", [this] { _moveMode = !_moveMode; }, {},
        [this] {
            // The map cursor follows the mode whenever the states are brought up to
            // date.
            GameOptions::CursorSize.Register();
            return !_moveMode;
        });
}

void ApplWindow::closeEvent(QCloseEvent* event)
{
    XCWindow::closeEvent(event);
    // The base class decides first, and a refused close keeps the window whole. The flag is set
    // before the work, so a second close event does not save and destroy again.
    if (event->isAccepted() && !_destroyed) {
        _destroyed = true;
        OnDestroy();
    }
}

void ApplWindow::paintEvent(QPaintEvent* event)
{
    XCWindow::paintEvent(event);
    OnFirstPaint();
}

// Watches the view's viewport, whose paint events do not pass through this window's paintEvent.
// The events are not swallowed here: the result is the base class's, so the view still gets its
// paints and clicks.
bool ApplWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == _view->viewport()) {
        OnFirstPaint();
    }
    if (event->type() == QEvent::MouseButtonPress && watched == _view->viewport() && _view->Roaming()) {
        // The click ends roaming in the view: the button shows it once the click is done.
        QTimer::singleShot(0, this, [this] { _commands->UpdateStates(); });
    }
    return XCWindow::eventFilter(watched, event);
}

void ApplWindow::OnFirstPaint()
{
    if (!_firstPaint) {
        return;
    }
    // Cleared before StartUpAction, so paints that arrive while it is running return at once and
    // do not start it again.
    _firstPaint = false;
    delete _curtain;
    // The destructor deletes the curtain too, so the pointer must not be left dangling.
    _curtain = nullptr;
    StartUpAction();
}

// The arrow keys scroll the map; other keys go on to the base class.
void ApplWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: _view->ScrollLeft(); break;
    case Qt::Key_Up: _view->ScrollUp(); break;
    case Qt::Key_Right: _view->ScrollRight(); break;
    case Qt::Key_Down: _view->ScrollDown(); break;
    default: XCWindow::keyPressEvent(event); break;
    }
}

void ApplWindow::LayOut()
{
    // The band can be resized while one of the two is missing, for instance when the destructor
    // takes the toolbar away.
    if (_view == nullptr || _hexInfo == nullptr) {
        return;
    }
    const PanelLayout layout = LayOutPanel(_band->width(), _band->height(), 0, 0, _hexInfo->Position(), _fullScreenMap);
    _view->setGeometry(layout.view);
    _hexInfo->setGeometry(layout.panel);
    _hexInfo->setVisible(layout.panelShown);
}

void ApplWindow::HideToolWindows() {}
void ApplWindow::CreateToolWindows() {}
void ApplWindow::DestroyToolWindows() {}
// The frame has no phases of its own, so the argument is ignored and success reported.
bool ApplWindow::AdvancePhase(bool) { return true; }
bool ApplWindow::IsLocalControl() { return true; }
bool ApplWindow::StartUpAction() { return true; }
bool ApplWindow::PhaseStarted() { return true; }

// Fills the caller's string and returns that same string, so UpdateStatusText can read it in one
// expression while its local is alive.
XCString& ApplWindow::StatusText(XCString& out)
{
    _engine->StatusText(out);
    return out;
}

void ApplWindow::ResetWindow()
{
    // The engine is reset first, because the title, the status text and the redraw below are all
    // read from it.
    _engine->Reset();
    SetModified(false);
    ClearFeedback();
    CommitMoves();
    HideToolWindows();
    _view->RedrawAll();
    setWindowTitle(QString::fromUtf8(_engine->Title().Text()));
    UpdateStatusText();
    RefreshHotSpot();
}

bool ApplWindow::GameLoaded()
{
    // The steps show nothing between them: the view and the panel are drawn once, at the end.
    HoldWindowDrawing();
    ClearFeedback();
    UpdateTurnMenu();
    _view->Reset();
    HideToolWindows();
    setWindowTitle(_campaign ? QStringLiteral("Campaign Game") : QString::fromUtf8(_engine->Title().Text()));
    UpdateStatusText();
    // The hot spot starts at the units, away from the corner where the compass
    // rose stands.
    const HexPos centre = _engine->OrganisationCentre(nullptr);
    // The view has been reset above, so CurrentHex is its fresh position. When the centre is off
    // the map or already current there is nowhere to go, and the hot spot is refreshed in place.
    if (_engine->IsOnMap(centre.x, centre.y) && _view->CurrentHex() != centre) {
        GoToHex(centre.x, centre.y, true);
    } else {
        RefreshHotSpot();
    }
    ReleaseWindowDrawing();
    return true;
}

void ApplWindow::HoldWindowDrawing()
{
    // Holds nest, and just the first one switches the drawing off. If a run holds the drawing
    // while GameLoaded holds it too, the count goes 1, 2, 1, and the window stays still until the
    // run's own release brings it to 0.
    if (_drawingHolds++ > 0) {
        return;
    }
    setUpdatesEnabled(false);
    _view->HoldDrawing(true);
    _hexInfo->HoldDrawing(true);
}

void ApplWindow::ReleaseWindowDrawing()
{
    // A release without a hold is ignored, so the count cannot fall below zero and upset later
    // holds.
    if (_drawingHolds == 0 || --_drawingHolds > 0) {
        return;
    }
    _view->HoldDrawing(false);
    _hexInfo->HoldDrawing(false);
    // Enabling updates makes Qt repaint the window, so it comes after the view and the panel may
    // draw again.
    setUpdatesEnabled(true);
}

void ApplWindow::ShowMessage(const char* text)
{
    _statusBar->ShowRefusal(QString::fromUtf8(text));
    if (_view->_beepOnError) {
        QApplication::beep();
    }
}

void ApplWindow::SetStatusText(const char* text) { _statusBar->SetText(QString::fromUtf8(text)); }

void ApplWindow::UpdateStatusText()
{
    XCString text;
    SetStatusText(StatusText(text).Text());
}

bool ApplWindow::IsMoveMode() const
{
    // Asks for the keys held at this moment, not those of the last event handled, so a key pressed
    // or let go since then counts.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    return IsMoveModeFor(_moveMode, keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::GroupSwitchModifier));
}

// Keeps one earlier mode only, so each call must be paired with RestoreMoveMode before the next; a
// second call in between replaces the mode saved by the first.
void ApplWindow::SetMoveMode(bool move)
{
    _savedMoveMode = _moveMode;
    _moveMode = move;
}

void ApplWindow::RestoreMoveMode() { _moveMode = _savedMoveMode; }

void ApplWindow::UpdateSideMenu()
{
    static constexpr const char* Suffixes[] = {" (Manual)", " (Command Control)", " (Automatic)",
                                               " (Automatic with Fog-of-War)"};
    // Commands 904 to 907 are the second side's modes, in the order of the suffixes: 906 gets the
    // side's name and " (Automatic)". Commands without an action are skipped.
    for (unsigned i = 0; i < 4; ++i) {
        if (QAction* item = _commands->Action(904 + i)) {
            item->setText(QString::fromStdString(_secondSideName + Suffixes[i]));
        }
    }
}

void ApplWindow::UpdateTurnMenu()
{
    const unsigned wanted = NextCommandId();
    const bool phases = wanted == NextTurnPhase;
    // One command serves both ways of play: whichever id is not wanted is changed to the wanted
    // one, so switching the rules either way works.
    _commands->ChangeId(phases ? NextTurn : NextTurnPhase, wanted);
    if (QAction* next = _commands->Action(wanted)) {
        next->setText("Next");
    }
    for (QAction* top : menuBar()->actions()) {
        // Both titles are accepted, since the menu may have been renamed by an earlier call. The
        // match is on the exact text, so a changed title in the menu rows must be changed here
        // too.
        if (top->text() == "Turn" || top->text() == "Phase") {
            top->setText(phases ? "Phase" : "Turn");
        }
    }
    // The toolbar's next button follows: it answers to the id of the rules.
    if (!_toolBarRows.empty() && ToolBarBindings() != _toolBarBindings) {
        DestroyToolBar();
        CreateToolBar();
    }
}

void ApplWindow::RemoveMissingMediaMenus()
{
    const auto remove = [this](unsigned id) {
        if (QAction* item = _commands->Action(id)) {
            // The item is hidden, not deleted: the command stays registered and its id can still
            // be looked up.
            item->setVisible(false);
        }
    };
    if (!QDir(QString::fromStdString(MediaFolder(_musicFolder))).exists()) {
        remove(1109);
        remove(608);
        // The option is switched off along with its menu item; left on, it could no longer be
        // turned off from the hidden item.
        GameOptions::Music.Set(false);
    }
    if (!QDir(QString::fromStdString(MediaFolder(_backgroundFolder))).exists()) {
        remove(1110);
        GameOptions::Back.Set(false);
    }
}

void ApplWindow::ToggleFullScreenMap()
{
    _fullScreenMap = !_fullScreenMap;
    // Called directly, because the band keeps its size when the mode changes and so gets no resize
    // event.
    LayOut();
}

void ApplWindow::ReadMediaFolders()
{
    ProfileStore& profile = ProfileStore::Application();
    _soundsFolder = profile.ReadString("Install", "sounds", "Media");
    _musicFolder = profile.ReadString("Install", "music", "Music");
    _backgroundFolder = profile.ReadString("Install", "back", "Background");
    _videosFolder = profile.ReadString("Install", "videos", "Media");
}

// Opens the file, starts the battle with mode 0 and no fog for both sides, then brings the window
// up to date. On failure it returns false with the reason in error, before the file name, the
// title or the audio is touched.
bool ApplWindow::OpenScenario(const std::string& path, std::string& error)
{
    // With a home directory set, the path is looked up from there to open the file, while the
    // battle and the file name keep the path as it was given.
    const std::string file = _GameHomeDirectory.empty() ? path : FindGameFile(_GameHomeDirectory, path);
    const std::unique_ptr<std::istream> in = OpenDataFile(file, "scenario file", error);
    if (!in) {
        return false;
    }
    const int modes[2] = {0, 0};
    const bool fog[2] = {false, false};
    XCString report;
    Scenario::TurnNumbers numbers;
    XCList<HexPos> changed;
    if (!_engine->StartBattle(*in, modes, fog, report, numbers, changed, path)) {
        error = _engine->ReadError().Text();
        return false;
    }
    SetFileName(path.c_str());
    GameLoaded();
    StartBackgroundAudio();
    return true;
}

// Needs the view, which loads the symbol sheet for it. setStatusBar hands the bar to the window,
// so the destructor does not delete it.
void ApplWindow::CreateStatusBar()
{
    _statusBar = new MapStatus(this);
    _statusBar->SetSymbolAtlas(_view->LoadAtlas(SymbolSheetFile));
    setStatusBar(_statusBar);
}
