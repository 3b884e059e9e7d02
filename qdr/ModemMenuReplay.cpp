// The multi-player layer's battle file of network games (".btx"), the recording
// of a battle into a record file (".btr") and the replay of a record or an
// action log at its chosen pace.
#include "ModemMenu.h"

#include "Auxiliary.h"
#include "BtxFile.h"
#include "DataFileOpener.h"
#include "FileDialogService.h"
#include "MessageBox.h"
#include "TextHelpers.h"
#include "WaitCursor.h"
#include "XCFileDialogParams.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>

// ---- ".btx" ----

bool ModemMenu::WriteBtxFile(std::ostream& out)
{
    // The battle is written to memory and packed before the stream is touched, so a failure in
    // either step writes nothing.
    std::ostringstream battle;
    if (!Engine().WriteBattle(battle))
        return false;
    const auto bytes = BtxFile::Write({_localSide, battle.str()}, _sessionKey);
    if (!bytes)
        return false;
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return out.good();
}

// Refuses with a message for a file that is too long, unreadable or rejected by BtxFile. The
// session key must be the one the file was written with.
bool ModemMenu::ReadBtxFile(std::istream& in)
{
    // Read a chunk at a time, stopping one chunk past the cap: a longer file is refused unread.
    std::vector<std::uint8_t> bytes;
    std::array<char, 65536> chunk;
    // gcount gives the length of the last, short chunk even though that read fails: 70000 bytes
    // arrive as 65536 and then 4464. The next read yields 0 and ends the loop.
    while (bytes.size() <= MaxBtxBytes && in.read(chunk.data(), chunk.size()).gcount() > 0)
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + in.gcount());
    if (bytes.size() > MaxBtxBytes) {
        ShowMessage("The battle file is larger than 64 MiB: it is not read");
        return false;
    }
    // Reaching the end sets the end and fail bits, which is normal here; just the bad bit means a
    // real read error.
    if (in.bad()) {
        ShowMessage("Error reading the battle file");
        return false;
    }
    std::string error;
    const auto content = BtxFile::Read(bytes, _sessionKey, error);
    if (!content) {
        ShowMessage(error.c_str());
        return false;
    }
    std::istringstream battle(content->battle);
    if (!Engine().ReadBattle(battle, true))
        return false;
    // The players and the local side change only with a battle that was read.
    if (content->localSide != _localSide) {
        std::swap(_players[0], _players[1]);
        _localSide = content->localSide;
    }
    return true;
}

// ---- Recording ----

void ModemMenu::OnRecordBattle()
{
    if (RefusedInCampaign())
        return;
    // Choosing the command again while recording ends the recording.
    if (_mode == MultiPlayerMode::Record) {
        EndSpecialMode();
        UpdateControlState();
        return;
    }
    if (_mode != MultiPlayerMode::Single) {
        MessageBoxX("Must toggle special modes off before starting Record", "Modem State Error", BoxOk);
        return;
    }
    // The file is chosen before the mode changes, so cancelling leaves single play as it was.
    if (!OpenRecordFile())
        return;
    _mode = MultiPlayerMode::Record;
    _onHostSide = false;
    // The local side is side 1 if side 0 is under fog, otherwise side 0, which also covers a
    // battle without fog.
    _localSide = Engine().HasFogOfWar(0) ? 1 : 0;
    // An empty title is taken as no battle loaded, and then there is no state to send at the
    // start.
    if (!std::string(Engine().Title().Text()).empty())
        SendFullState();
    UpdateControlState();
}

// Without a home directory, the folder lies under the current one.
std::string ModemMenu::SavesFolder() const
{
    const std::string home = _GameHomeDirectory.empty() ? std::string(".") : _GameHomeDirectory;
    return (std::filesystem::path(home) / "Saves").string();
}

namespace {

// The path lies in the game's home folder (after "..", links and the like are
// resolved).
bool IsInsideHome(const std::string& path)
{
    std::error_code failure;
    const std::string home = _GameHomeDirectory.empty() ? std::string(".") : _GameHomeDirectory;
    const auto root = std::filesystem::weakly_canonical(home, failure);
    // The weak form accepts a path whose last parts do not exist yet, as with a new record file.
    const auto file = std::filesystem::weakly_canonical(path, failure);
    if (failure)
        return false;
    // Compares whole path components, not characters. With home /games/qdr, /games/qdr/Saves/a.btr
    // is inside and /games/qdr2/a.btr is not. The last test rejects the home folder itself.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return rootEnd == root.end() && fileAt != file.end();
}

} // namespace

// On true, _log is open on the chosen file. Cancelling returns false without a message.
bool ModemMenu::OpenRecordFile()
{
    SetFolder(SavesFolder().c_str());
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.folder = SavesFolder();
    request.defaultExt = "btr";
    request.fileName = RecordFileName;
    request.flags = FileDialogHideReadOnly | FileDialogOverwritePrompt | FileDialogNoChangeDir;
    request.filter = "Replay Files (*.btr)|*.btr|";
    const std::optional<std::string> path = CurrentFileDialogService().Choose(request, this);
    if (!path)
        return false;
    // The dialog lets the player move to another folder, so the result is checked before the file
    // is opened for writing.
    if (!IsInsideHome(*path)) {
        MessageBoxX("A record file must lie in the game's folder", "Replay Error", BoxOk);
        return false;
    }
    if (!_log.Open(*path)) {
        MessageBoxX(WithCause("Error opening replay file", *path + ": it cannot be written").c_str(), "Replay Error",
                    BoxOk);
        return false;
    }
    return true;
}

void ModemMenu::CloseLog()
{
    if (_log.IsOpen() && !_log.Close())
        MessageBoxX("Error closing replay file", "Modem Error", BoxOk);
}

// ---- Replay ----

bool ModemMenu::StartReplay(const std::string& path)
{
    _showReports = true;
    // The stream must be closed before it can be opened on another file.
    if (IsReplaying())
        CloseReplay();
    _replayFile.open(path, std::ios::binary);
    if (!_replayFile.is_open()) {
        _replayFile.clear();
        MessageBoxX(WithCause("Error opening replay file", OpenFailureOf(path, "replay file")).c_str(), "Replay Error",
                    BoxOk);
        return false;
    }
    _replayPath = path;
    _replayedMessages = 0;
    _replayReader = std::make_unique<RecordReader>(_replayFile);
    _pacer.Start();
    IsReplaying();
    // The first message is played from the event loop, after this call has returned.
    _replayTimer.start(0);
    UpdateStatusText();
    return true;
}

void ModemMenu::CloseReplay()
{
    // The reader goes first because it reads from the stream closed next.
    _replayReader.reset();
    _replayFile.close();
    _replayFile.clear();
    _pacer.Start();
    IsReplaying();
}

// Tells whether the caller's wait is handled: network games need no timer and give true, while
// false means that nothing is being replayed.
bool ModemMenu::ArmReplayTimer(int milliseconds)
{
    if (IsNetworkMode())
        return true;
    if (!IsReplaying())
        return false;
    // The old cursor is released before a new one is made, so two never overlap. A delay of 0
    // shows none.
    _waitCursor.reset();
    if (milliseconds > 0)
        _waitCursor = std::make_unique<WaitCursor>();
    _pacer.Armed(milliseconds);
    _replayTimer.start(milliseconds);
    return true;
}

void ModemMenu::OnReplayTimer()
{
    _waitCursor.reset();
    if (!ReplayNextMessage())
        EndReplay();
}

bool ModemMenu::ReplayNextMessage()
{
    if (!_replayReader)
        return false;
    std::string message;
    // Counted before the read, so a damaged third message is reported as message 3.
    ++_replayedMessages;
    switch (_replayReader->Next(message)) {
    case RecordReader::Status::Message: HandleMessage(message); return true;
    case RecordReader::Status::Damaged: ReplayReadError(); return true;
    case RecordReader::Status::End: return false;
    }
    return false;
}

// Closes the replay, then fires the timer once more: ReplayNextMessage finds no reader and returns
// false, and OnReplayTimer goes on to EndReplay. A damaged file thus ends the same way as a
// complete one.
void ModemMenu::ReplayReadError()
{
    if (IsNetworkMode())
        return;
    CloseReplay();
    const std::string cause =
        _replayPath + ": message " + std::to_string(_replayedMessages) + " is damaged or not one this game plays";
    MessageBoxX(WithCause("Error reading from replay file", cause).c_str(), "Replay Error", BoxOk | BoxIconStop);
    _replayTimer.start(0);
}

void ModemMenu::EndReplay()
{
    // Stopped before the message box, during which the timer could otherwise fire again.
    _replayTimer.stop();
    MessageBoxX("End of Battle Replay", "Replay Message", BoxOk);
    update();
    // StartReplay sets _showReports, so it is false here just when reports were turned off during
    // the replay.
    if (!_showReports)
        RestoreReportDelay();
    CloseReplay();
    UpdateStatusText();
    // The replay showed the opponent's actions; the player's own turn begins now.
    if (IsPbemOrHotSeat())
        LoadPbemState(true, false);
}

// Skips the closing message of EndReplay and, by e-mail or at hot seat, goes straight to the
// player's turn.
void ModemMenu::StopReplayByEscape()
{
    _waitCursor.reset();
    _replayTimer.stop();
    if (!_showReports)
        RestoreReportDelay();
    if (IsPbemOrHotSeat()) {
        CloseReplay();
        LoadPbemState(true, false);
    }
    UpdateStatusText();
}

void ModemMenu::SetReplaySpeed(ReplayPacer::Speed speed)
{
    // A negative delay means that the timer is left as it stands.
    if (const int delay = _pacer.SetSpeed(speed); delay >= 0)
        _replayTimer.start(delay);
    UpdateStatusText();
}

void ModemMenu::SetReplayTop() { SetReplaySpeed(ReplayPacer::Speed::Top); }
void ModemMenu::SetReplayFast() { SetReplaySpeed(ReplayPacer::Speed::Fast); }
void ModemMenu::SetReplayMedium() { SetReplaySpeed(ReplayPacer::Speed::Medium); }
void ModemMenu::SetReplaySlow() { SetReplaySpeed(ReplayPacer::Speed::Slow); }

void ModemMenu::ToggleReplayPause()
{
    // A delay of 0 or more resumes the replay after that time; a negative one means it is now
    // paused, so the timer and wait cursor go.
    const int delay = _pacer.TogglePause();
    if (delay >= 0) {
        _replayTimer.start(delay);
    } else {
        _waitCursor.reset();
        _replayTimer.stop();
    }
    UpdateStatusText();
}
