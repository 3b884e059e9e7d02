// The File menu's layer of the main window: construction, its commands, and the
// document's reading and writing by the running mode.
#include "FileMenu.h"

#include "Auxiliary.h"
#include "BattleKeeper.h"
#include "DataFileOpener.h"
#include "DocumentPaths.h"
#include "MessageBox.h"
#include "StartValues.h"
#include "TextHelpers.h"
#include "WaitCursor.h"

#include <string_view>

namespace {

// Decides which battle file format belongs to the running mode and carries the battle between the
// engine and such files. A command first asks a refusal method for a reason not to run, then sets
// the folder, gets a path through AskForFile and hands it on. Opening runs from ReadBattleFile
// through ReadDocument to ReadByMode, which puts the former battle back on failure; saving goes
// through the frame to WriteDocument. _playOn and _readFailure carry the outcome of a read back up
// to ReadBattleFile, so both are reset before a new read.
constexpr const char* OpenErrorCaption = "File Open Error";
constexpr const char* ReadErrorCaption = "File Read Error";

constexpr unsigned OpenFlags = FileDialogFileMustExist | FileDialogHideReadOnly | FileDialogNoChangeDir;

// The defaults a file dialog needs for one format: suggested name, extension, filter, and whether
// the file is binary.
struct BattleFileKind {
    const char* file;
    const char* extension;
    const char* filter;
    bool binary;
};

constexpr BattleFileKind LocalFiles{"battle.btl", "btl", "Battle Files (*.btl)|*.btl|", false};
constexpr BattleFileKind PbemFiles{"battle.bte", "bte", "PBEM Battle Files (*.bte)|*.bte|", false};
constexpr BattleFileKind HotSeatFiles{"battle.btt", "btt", "Hot Seat Battle Files (*.btt)|*.btt|", false};
constexpr BattleFileKind EncryptedFiles{"battle.btx", "btx", "Encrypted Battle Files (*.btx)|*.btx|", true};

// Local modes are tested first, then e-mail and hot seat; whatever is left gets the encrypted
// kind, so a mode added later lands there unless it is tested here. The reference stays valid
// because the kinds are namespace constants.
const BattleFileKind& KindOf(MultiPlayerMode mode)
{
    if (IsLocalMode(mode)) {
        return LocalFiles;
    }
    if (mode == MultiPlayerMode::PlayByEmail) {
        return PbemFiles;
    }
    return mode == MultiPlayerMode::HotSeat ? HotSeatFiles : EncryptedFiles;
}

} // namespace

// Hot seat, for example, suggests battle.btt inside the saves folder with the extension btt. The
// flags are those for opening; GetSaveParams replaces them.
XCFileDialogParams BattleFileParams(MultiPlayerMode mode)
{
    const BattleFileKind& kind = KindOf(mode);
    XCFileDialogParams params(OpenFlags, kind.filter, "", SavesFolderName, kind.extension, kind.binary);
    params.SetFileName(std::string(SavesFolderName) + "\\" + kind.file);
    params.SetFolder(SavesFolderName);
    return params;
}

FileMenu::FileMenu(const char* startFile, MultiPlayerMode startMode, bool startIsBattle, bool campaign,
                   int campaignSide, QWidget* parent)
    : DisplayMenu(campaign, campaignSide, parent),
      _startFile(startFile ? startFile : ""),
      _startMode(startMode),
      _startIsBattle(startIsBattle)
{
    // Clears the window's folder; each command sets its own before it asks for a file.
    SetFolder("");
    if (startMode == MultiPlayerMode::PlayByEmail && campaign) {
        _pbemCampaignState = 1;
    }
    // The extension is added for a scenario and a saved battle alike, so a name "x" becomes
    // "x.btc". An empty name stays empty, because the start code tests for that to see whether a
    // file was given.
    if (IsCampaign() && !_startFile.empty()) {
        _startFile += ".btc";
    }
    // A host has no battle until the caller's key arrives. Until KeyReceived clears this flag,
    // DocumentRefusal turns New and Open away.
    _waitingForCaller = startMode == MultiPlayerMode::DirectPlayHost;
}

FileMenu::~FileMenu() = default;

void FileMenu::RegisterCommands()
{
    DisplayMenu::RegisterCommands();
    CommandRegistry& c = Commands();
    c.Add(FileNew, "Start new battle\nNew Battle", [this] { OnNewBattle(); });
    c.Add(FileOpen, "Open old battle\nOld Battle", [this] { OnOpenBattle(); });
    c.Add(FileSave, "Save current battle\nSave Battle", [this] { Save(); });
    c.Add(FileSaveAs, "Save current battle under different name\nSave Battle As", [this] { SaveAs(); });
    c.Add(FileSelection, nullptr, [this] { OnSelection(); });
    c.Add(FileSnapshot, "Save snapshot of current battle\nSnapshot", [this] { OnSnapshot(); });
    c.Add(FileReplay, "Replay recorded battle file\nReplay Battle", [this] { OnReplay(); });
    c.Add(FileExit, "Exit program\nExit", [this] { OnExit(); });
}

// ---- Refusals ----

const char* FileMenu::ActivityRefusal()
{
    if (IsReplaying()) {
        return "Replay has to be finished first";
    }
    if (AutoDefensiveFirePending()) {
        return "Auto defensive fire has to be finished first";
    }
    if (Engine()._aiActive != 0) {
        return "Active A/I has to be paused or finished first";
    }
    return nullptr;
}

// The first test that applies decides the message, so a campaign's text wins over the others. The
// three texts come from the command, since New and Open word them differently; the remaining ones
// are shared.
const char* FileMenu::DocumentRefusal(const char* campaign, const char* caller, const char* remote)
{
    if (IsCampaign()) {
        return campaign;
    }
    if (_waitingForCaller) {
        return "Waiting for connection from Modem Caller";
    }
    if (_mode == MultiPlayerMode::DirectPlayCaller) {
        return caller;
    }
    // Lack of local control blocks neither play by e-mail nor a host. A hot-seat game without
    // local control does get the remote text.
    if (!IsLocalControl() && _mode != MultiPlayerMode::PlayByEmail && _mode != MultiPlayerMode::DirectPlayHost) {
        return remote;
    }
    return ActivityRefusal();
}

// Unlike DocumentRefusal this lets a campaign battle through, which CanClose depends on: it saves
// a campaign through Save.
const char* FileMenu::SaveRefusal()
{
    if (_mode == MultiPlayerMode::DirectPlayCaller) {
        return "Modem host is responsible for saving battle file";
    }
    if (IsPbemNoSave()) {
        return "File Save has been disabled in this game";
    }
    return ActivityRefusal();
}

// ---- Commands ----

void FileMenu::OnNewBattle()
{
    if (const char* refusal = DocumentRefusal("New battle cannot be started during campaign battle",
                                              "Modem host is responsible for starting scenario",
                                              "Cannot start new scenario while under Remote Control")) {
        ShowMessage(refusal);
        return;
    }
    SetFolder(ScenariosFolderName);
    New();
}

void FileMenu::OnOpenBattle()
{
    if (const char* refusal = DocumentRefusal("New battle cannot be opened during campaign battle",
                                              "Modem host is responsible for reading battle file",
                                              "Cannot read battle file while under Remote Control")) {
        ShowMessage(refusal);
        return;
    }
    SetFolder(SavesFolderName);
    // The battle in play is settled before a file is asked for, so a player who keeps it never
    // sees the dialog.
    if (!CanClose()) {
        return;
    }
    XCFileDialogParams params;
    GetOpenParams(params);
    const std::string path = AskForFile(FileDialogRequest::Kind::Open, params);
    if (!path.empty()) {
        // The result can be dropped because ReadBattleFile shows its own error messages.
        ReadBattleFile(path);
    }
}

void FileMenu::Save()
{
    if (const char* refusal = SaveRefusal()) {
        ShowMessage(refusal);
        return;
    }
    SetFolder(SavesFolderName);
    // The qualified call reaches the frame's version; an unqualified Save() would dispatch back to
    // this override and recurse without end.
    XCWindow::Save();
}

void FileMenu::SaveAs()
{
    if (const char* refusal = SaveRefusal()) {
        ShowMessage(refusal);
        return;
    }
    SetFolder(SavesFolderName);
    XCFileDialogParams params;
    // The suggested name and extension follow the running mode, not the name the document has now.
    GetSaveParams(params);
    const std::string path = AskForFile(FileDialogRequest::Kind::Save, params);
    if (path.empty()) {
        return;
    }
    SetFileName(path.c_str());
    // With a path, the frame's Save writes through WriteDocument without asking.
    XCWindow::Save();
}

bool FileMenu::CanClose()
{
    if (!IsCampaign()) {
        return DisplayMenu::CanClose();
    }
    // A campaign battle is saved without a question, and the window closes only once
    // that save succeeded.
    SetFolder(SavesFolderName);
    // Save reports nothing to its caller. When it is refused, for instance during a replay, the
    // modified mark stays, and the test below then keeps a changed battle's window open.
    Save();
    return !IsModified();
}

void FileMenu::OnNew()
{
    SetFolder(ScenariosFolderName);
    XCFileDialogParams params(OpenFlags, "Scenario Files (*.scn)|*.scn|", "", ScenariosFolderName, "scn", false);
    params.SetFileName("main.scn");
    const std::string path = AskForFile(FileDialogRequest::Kind::Open, params);
    if (!path.empty()) {
        // The result is not used: a cancelled dialog and a scenario that fails to open both leave
        // the earlier battle in place.
        OpenScenario(path.c_str());
    }
}

void FileMenu::GetOpenParams(XCFileDialogParams& params) { params = BattleFileParams(_mode); }

void FileMenu::GetSaveParams(XCFileDialogParams& params)
{
    params = BattleFileParams(_mode);
    // SetFlags replaces the opening flags: a new file need not exist yet, and an existing one
    // calls for a question before it is overwritten.
    params.SetFlags(FileDialogOverwritePrompt | FileDialogHideReadOnly | FileDialogNoChangeDir);
}

std::string FileMenu::AskForFile(FileDialogRequest::Kind kind, const XCFileDialogParams& params)
{
    FileDialogRequest request;
    request.kind = kind;
    // The dialog starts in the window's folder, not in the folder held by params, so callers have
    // to call SetFolder first.
    request.folder = Folder();
    request.defaultExt = params.DefaultExt();
    request.fileName = params.FileName();
    request.flags = params.Flags();
    request.filter = params.Filter();
    const std::optional<std::string> chosen = CurrentFileDialogService().Choose(request, this);
    UpdateWindow();
    // No answer and an empty answer both count as Cancel. Callers see an empty string for these
    // and for a path outside the home folder, and simply stop.
    if (!chosen || chosen->empty()) {
        return {};
    }
    if (!IsInsideFolder(*chosen, _GameHomeDirectory)) {
        MessageBoxX(OutsideHomeText, kind == FileDialogRequest::Kind::Open ? OpenErrorCaption : "File Write Error",
                    BoxOk | BoxIconWarning);
        return {};
    }
    return *chosen;
}

void FileMenu::UpdateWindow()
{
    if (_startingUp) {
        update();
    } else {
        repaint();
    }
}

// ---- Reading and writing ----

bool FileMenu::ReadBattleFile(const std::string& path)
{
    std::string error;
    const std::unique_ptr<std::istream> in = OpenDataFile(FindGameFile(_GameHomeDirectory, path), "battle file", error);
    if (!in) {
        MessageBoxX(WithCause("Unable to open battle file", error).c_str(), OpenErrorCaption, BoxOk | BoxIconWarning);
        return false;
    }
    // ReadDocument sets this only after a successful read, so it is cleared here to keep an
    // earlier file's answer from surviving a failure.
    _playOn = false;
    if (!ReadDocument(*in, path.c_str())) {
        MessageBoxX(WithCause("Error reading battle file", ReadFailure(path)).c_str(), ReadErrorCaption,
                    BoxOk | BoxIconWarning);
        return false;
    }
    // The name and the unmodified mark change only after success; a failed read leaves the
    // document under its former name. Both are settled before play resumes, so a change made by
    // the computer's move is not wiped out.
    SetFileName(path.c_str());
    SetModified(false);
    if (_playOn) {
        ResumeSides();
    }
    return true;
}

bool FileMenu::ReadDocument(std::istream& in, const char* path)
{
    UpdateWindow();
    // A null path becomes "" because a std::string cannot be built from a null pointer.
    if (!ReadByMode(in, path != nullptr ? path : "")) {
        // Nothing is sent and no turn begins for a file that was not read.
        return false;
    }
    if (IsStateSource() && !IsPbemOrHotSeat()) {
        SendFullState();
    }
    // The order matters. GameLoaded does work of its own and is skipped for e-mail and hot seat,
    // but has to run for network modes too, which the last test then keeps from playing on.
    // Testing IsLocalMode first would skip it for them.
    _playOn = !IsPbemOrHotSeat() && GameLoaded() && IsLocalMode();
    return true;
}

void FileMenu::ResumeSides()
{
    // A saved battle keeps who plays each side: the player takes the side the computer
    // does not hide, as when the battle began, and the computer plays on when its side
    // is to move.
    SetLocalSide(Engine().HasFogOfWar(0) ? 1 : 0);
    ResetAISpeed();
    StartAIIfComputerSide();
}

bool FileMenu::ReadByMode(std::istream& in, const std::string& path)
{
    // Has to exist before a reader touches the engine, since Restore brings back the battle held
    // at this point.
    BattleKeeper kept(Engine());
    bool read = false;
    // Cleared for every mode, so that a failed e-mail or network read does not repeat the engine's
    // text from an earlier file.
    _readFailure.clear();
    {
        // The inner block ends the wait cursor before the kept battle is drawn and before callers
        // show a message.
        const WaitCursor wait;
        if (IsLocalMode()) {
            read = Engine().ReadBattle(in, true, path);
            // Taken before the kept battle comes back, which reads again.
            if (!read) {
                _readFailure = Engine().ReadError().Text();
            }
        } else if (IsPbemOrHotSeat()) {
            read = ReadPbemFile(in);
        } else {
            read = ReadBtxFile(in);
        }
        if (!read) {
            kept.Restore();
        }
    }
    if (!read) {
        ShowKeptBattle();
    }
    return read;
}

// Uses the engine's text when there is one, as after a failed local read. Otherwise the path is
// put before a general sentence, as in "battle.bte: the battle in it cannot be read".
std::string FileMenu::ReadFailure(const std::string& path) const
{
    // The play-by-e-mail and network readers have said what was wrong in their own words.
    return _readFailure.empty() ? path + ": the battle in it cannot be read" : _readFailure;
}

void FileMenu::ShowKeptBattle()
{
    View().RedrawAll();
    UpdateStatusText();
    RefreshHotSpot();
}

// The modes are told apart by the same tests in the same order as in ReadByMode. A change to one
// has to be made in the other, or a mode could no longer read what it wrote.
bool FileMenu::WriteDocument(std::ostream& out)
{
    const WaitCursor wait;
    if (IsLocalMode()) {
        return Engine().WriteBattle(out);
    }
    if (IsPbemOrHotSeat()) {
        return WritePbemFile(out);
    }
    return WriteBtxFile(out);
}
