// The File menu's Selection, Snapshot and Replay commands.
#include "FileMenu.h"

#include "DocumentPaths.h"
#include "GameEvents.h"
#include "MessageBox.h"

#include <exception>

// Runs the commands that choose a new start, save a picture of the view and replay a record. The
// selection overwrites the start members before the player is asked about the battle in play, so
// they are copied first and put back on a refusal; then the mode begins, and only after it the
// file opens. Snapshot and replay set the folder before AskForFile, which reads it, and stop on an
// empty path.
void FileMenu::OnSelection()
{
    if (const char* refusal = ActivityRefusal()) {
        ShowMessage(refusal);
        return;
    }
    const StartChoice before{_startFile, _startMode, _startIsBattle, _waitingForCaller};
    // ChooseFile leaves the start members alone on Cancel, so nothing has to be put back here.
    if (!ChooseFile()) {
        return;
    }
    // A player who cancels the question about the battle in play keeps it, and the
    // start as it was (a host chosen and cancelled waits for no caller).
    if (!QueryCloseGame()) {
        _startFile = before.file;
        _startMode = before.mode;
        _startIsBattle = before.isBattle;
        _waitingForCaller = before.waitingForCaller;
        return;
    }
    // The mode has to run before the file opens, because the start options and the choice of
    // reader go by it.
    BeginMode(_startMode);
    if (::IsNetworkMode(_startMode)) {
        return;
    }
    if (!_startIsBattle && !_startFile.empty()) {
        // A later Save asks where the new battle goes.
        SetFileName("");
    }
    // An old battle without a name still goes on, and OpenStartFile then asks for one. A new
    // battle without a name opens nothing.
    if (_startIsBattle || !_startFile.empty()) {
        OpenStartFile();
    }
}

void FileMenu::OnSnapshot()
{
    if (IsReplaying()) {
        ShowMessage("Replay has to be finished first");
        return;
    }
    SetFolder(SavesFolderName);
    XCFileDialogParams params(FileDialogOverwritePrompt | FileDialogHideReadOnly | FileDialogNoChangeDir,
                              "PNG Files (*.png)|*.png|JPEG Files (*.jpg)|*.jpg|", "", SavesFolderName, "png", false);
    params.SetFileName("snapshot.png");
    const std::string path = AskForFile(FileDialogRequest::Kind::Save, params);
    if (path.empty()) {
        return;
    }
    UpdateWindow();
    try {
        // A failed write arrives as an exception; it ends here as a message and play goes on.
        View().SaveSnapshot(path.c_str());
    } catch (const std::exception& failure) {
        MessageBoxX(failure.what(), "Snapshot Error", BoxOk | BoxIconWarning);
    }
}

void FileMenu::OnReplay()
{
    // Only Single passes; Record, though it is started without any session of its own, is refused
    // as well.
    if (_mode != MultiPlayerMode::Single) {
        MessageBoxX("Cannot replay while using Special modes", "Replay Error", BoxOk | BoxIconWarning);
        return;
    }
    if (!CanClose()) {
        return;
    }
    SetFolder(SavesFolderName);
    XCFileDialogParams params(FileDialogFileMustExist | FileDialogHideReadOnly | FileDialogNoChangeDir,
                              "Replay Files (*.btr)|*.btr|", "", SavesFolderName, "btr", false);
    params.SetFileName(RecordFileName);
    const std::string path = AskForFile(FileDialogRequest::Kind::Open, params);
    if (path.empty()) {
        return;
    }
    StartReplay(path);
    // Posted after StartReplay, so listeners hear of the replay once it has been set up.
    GameEvents::GameEventsBase::Instance().Post(GameEvents::NewReplay, &Engine());
}
