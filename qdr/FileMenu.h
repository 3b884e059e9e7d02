// The File menu's layer of the main window: New, Open, Save and Save As by the
// running mode, the opening of scenarios and saved battles with the start options
// asked for each scenario, the start-up action, the file selection, and the
// Selection, Snapshot and Replay commands (FileMenuCommands.cpp; the start in
// FileMenuStart.cpp).
#pragma once

#include "DisplayMenu.h"
#include "FileDialogService.h"
#include "XCFileDialogParams.h"

#include <string>

class FileMenu : public DisplayMenu {
    Q_OBJECT
public:
    enum Command : unsigned {
        FileNew = 101,
        FileOpen = 102,
        FileSave = 103,
        FileSaveAs = 104,
        FileSelection = 105,
        FileSnapshot = 106,
        FileReplay = 107,
        FileExit = 108,
    };

    // The message shown when a file dialog's answer lies outside the game's home.
    static constexpr const char* OutsideHomeText = "Only files inside the game's folder can be used";

    FileMenu(const char* startFile, MultiPlayerMode startMode, bool startIsBattle, bool campaign, int campaignSide,
             QWidget* parent = nullptr);
    ~FileMenu() override;

    // ---- The document by mode ----
    bool CanClose() override;
    void Save() override;
    void SaveAs() override;
    void OnNew() override;
    bool ReadDocument(std::istream& in, const char* path) override;
    std::string ReadFailure(const std::string& path) const override;
    bool WriteDocument(std::ostream& out) override;
    void GetOpenParams(XCFileDialogParams& params) override;
    void GetSaveParams(XCFileDialogParams& params) override;

    // ---- The chain's operations ----
    bool GameLoaded() override;
    bool AdvancePhase(bool notifyRemote) override;
    bool StartUpAction() override;
    void KeyReceived() override;

    // Opens and starts the scenario (a bare name from "Scenarios"); false when it is
    // missing or cannot be read, the battle open before then kept.
    using ApplWindow::OpenScenario;
    bool OpenScenario(const char* name);
    // Opens a saved battle (a bare name from "Saves"); a missing file is passed over.
    void OpenBattle(const char* path);
    // The file selection: the start file, its kind and the mode; false on Cancel.
    bool ChooseFile();
    // Asks how the sides are played for the scenario about to open.
    void ChooseStartOptions(int modes[2], bool fog[2], int& advantage, int& rules);

    // ---- Commands ----
    void OnNewBattle();
    void OnOpenBattle();
    void OnSelection();
    void OnSnapshot();
    void OnReplay();

    const std::string& StartFile() const { return _startFile; }
    MultiPlayerMode StartMode() const { return _startMode; }
    bool StartIsBattle() const { return _startIsBattle; }
    bool IsWaitingForCaller() const { return _waitingForCaller; }

protected:
    void RegisterCommands() override;
    // The start file as a saved battle of "Saves", opened.
    void NormaliseBattlePath();

private:
    // Why New or Open may not run now (their own texts for the first three tests);
    // null when they may.
    const char* DocumentRefusal(const char* campaign, const char* caller, const char* remote);
    const char* SaveRefusal();
    // Replays, automatic defensive fire and the computer opponent's run.
    const char* ActivityRefusal();
    // The dialog for the parameters in the window's folder; the chosen file, empty when
    // cancelled or outside the game's home (then said so).
    std::string AskForFile(FileDialogRequest::Kind kind, const XCFileDialogParams& params);
    // Reads the battle file at path; the path becomes the document's once read.
    bool ReadBattleFile(const std::string& path);
    // The path names the file in the reader's errors.
    bool ReadByMode(std::istream& in, const std::string& path);
    // After a saved battle of Single or Record play was read and its banner accepted:
    // the local side by the sides' fog of war, and the computer's run when its side is
    // to move.
    void ResumeSides();
    // The view, panel and status after the engine's battle was put back.
    void ShowKeptBattle();
    // The start of the mode (network sessions, play by e-mail, hot seat).
    void BeginMode(MultiPlayerMode mode);
    // In hot-seat play: the player whose side is to move is greeted and sees that side.
    void GreetHotSeatPlayer();
    // The start-up action's steps after the lower layers' ones.
    bool StartFromTheCommandLine();
    // The start file as the start-up and the Selection command open it.
    void OpenStartFile();

    // Draws the window now; while the start-up action runs from the first paint, at the
    // next turn of the event loop (a paint may not start another).
    void UpdateWindow();

    // What the start members held before the Selection command chose anew.
    struct StartChoice {
        std::string file;
        MultiPlayerMode mode;
        bool isBattle;
        bool waitingForCaller;
    };

    bool _startingUp = false;
    // The battle just read may be played on (ResumeSides).
    bool _playOn = false;
    // The values of the command line or the file selection.
    std::string _startFile;
    // What the engine found wrong in the battle file last refused, "" for none.
    std::string _readFailure;
    MultiPlayerMode _startMode;
    bool _startIsBattle;
};

// The dialog parameters of the battle files of a mode.
XCFileDialogParams BattleFileParams(MultiPlayerMode mode);
