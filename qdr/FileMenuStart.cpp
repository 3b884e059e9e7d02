// The File menu's start of a battle: the start-up action, the file selection, the
// start options of a scenario, the opening of scenarios and saved battles, the
// session key of a network host, and the turn's hand-over at one screen.
#include "FileMenu.h"

#include "Auxiliary.h"
#include "BattleKeeper.h"
#include "CampaignDialog.h"
#include "ChooseDialog.h"
#include "DataFileOpener.h"
#include "DocumentPaths.h"
#include "FileSelDialog.h"
#include "GameOptions.h"
#include "MessageBox.h"
#include "NewModemDialog.h"
#include "RuleDialog.h"
#include "Startup.h"
#include "TextHelpers.h"
#include "WaitCursor.h"

#include <QApplication>

namespace {

// Starts battles from the command line, the selection dialog, a network key or the hot-seat
// hand-over. The start members say what to open; BeginMode comes first, and then OpenStartFile or
// StartFromTheCommandLine leads to OpenScenario or OpenBattle. A network host stops after
// BeginMode and goes on in KeyReceived. OpenScenario asks for the options, lets the engine read
// while the old battle is kept, and only after success sends the state, saves a campaign and lets
// the computer move.
constexpr int Manual = 0;
constexpr int CommandControl = 1;
constexpr int Automatic = 2;

// Copies the linked list in its order into the form the sending methods take; an empty list gives
// an empty vector.
std::vector<int> Values(const XCList<int>& list)
{
    std::vector<int> values;
    for (const auto* node = list.First(); node != nullptr; node = node->_next) {
        values.push_back(node->_item);
    }
    return values;
}

ModemMenu::HexList Hexes(const XCList<HexPos>& list)
{
    ModemMenu::HexList hexes;
    for (const auto* node = list.First(); node != nullptr; node = node->_next) {
        hexes.emplace_back(node->_item.x, node->_item.y);
    }
    return hexes;
}

} // namespace

bool FileMenu::StartUpAction()
{
    if (!DisplayMenu::StartUpAction()) {
        return false;
    }
    // While this is set, UpdateWindow only schedules a paint, since this action itself runs from
    // the first one.
    _startingUp = true;
    const bool started = StartFromTheCommandLine();
    _startingUp = false;
    return started;
}

bool FileMenu::StartFromTheCommandLine()
{
    UpdateWindow();
    // Asks only when the command line left everything open. Cancel keeps the members, so the
    // program then starts in Single mode without a battle.
    if (GameOptions::Prompt.Get() && _startMode == MultiPlayerMode::Single && _startFile.empty()) {
        ChooseFile();
    }
    // Comes after the question above, which may have changed _startMode.
    BeginMode(_startMode);
    if (IsCampaign() && !_startFile.empty()) {
        // The campaign's battle is saved back to the file it was started from.
        const std::string path = _startIsBattle ? StartBattleFile(_startFile) : StartScenarioFile(_startFile);
        SetFileName(path.c_str());
    }
    if (::IsNetworkMode(_startMode)) {
        // A host opens its start file once the caller's session key arrived; a caller
        // gets the battle from the host.
        return true;
    }
    // Counts as started even if the battle could not be read, whereas a named scenario that fails
    // to open makes the start-up action fail.
    if (_startIsBattle) {
        OpenStartFile();
        return true;
    }
    return _startFile.empty() || OpenScenario(_startFile.c_str());
}

// Without a file name the player is asked, through the same commands as in the menu and therefore
// with their refusals.
void FileMenu::OpenStartFile()
{
    if (_startIsBattle) {
        if (!_startFile.empty()) {
            NormaliseBattlePath();
        } else {
            SetFolder(SavesFolderName);
            OnOpenBattle();
        }
        return;
    }
    if (!_startFile.empty()) {
        OpenScenario(_startFile.c_str());
    } else {
        SetFolder(ScenariosFolderName);
        OnNewBattle();
    }
}

void FileMenu::BeginMode(MultiPlayerMode mode)
{
    switch (mode) {
    case MultiPlayerMode::DirectPlayHost: OnDirectPlayHost(); break;
    case MultiPlayerMode::DirectPlayCaller: OnDirectPlayCaller(); break;
    case MultiPlayerMode::PlayByEmail: StartPbem(); break;
    case MultiPlayerMode::HotSeat: OnHotSeat(); break;
    case MultiPlayerMode::Reserved: StartReservedMode(); break;
    case MultiPlayerMode::Single:
    case MultiPlayerMode::Record: break;
    }
}

void FileMenu::KeyReceived()
{
    if (_waitingForCaller) {
        // Cleared before the file is opened: with no start file, OpenStartFile runs the New or
        // Open command, which DocumentRefusal would otherwise turn away as still waiting. A later
        // key finds the flag down and only brings the message.
        _waitingForCaller = false;
        OpenStartFile();
        return;
    }
    if (_mode == MultiPlayerMode::DirectPlayHost) {
        MessageBoxX("New encryption key has been received", "Modem Message", BoxOk);
    }
}

void FileMenu::NormaliseBattlePath()
{
    _startFile = StartBattleFile(_startFile);
    OpenBattle(_startFile.c_str());
}

void FileMenu::OpenBattle(const char* path)
{
    // Reset even when the file turns out to be missing.
    _turnCompleted = false;
    const std::string file = StartBattleFile(path != nullptr ? path : "");
    if (!FileExists(file)) {
        return;
    }
    ReadBattleFile(file);
}

bool FileMenu::ChooseFile()
{
    FileSelDialog dialog(this);
    // Returns before any member is written; OnSelection and the start-up rely on that.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    _startMode = dialog.Mode();
    _startIsBattle = !dialog.IsNew();
    // An empty choice stays empty instead of becoming a bare folder name, because callers test
    // _startFile.empty() to see whether a file was chosen.
    _startFile =
        dialog.FileName().empty() ? std::string() : std::string(ScenariosFolderName) + "\\" + dialog.FileName();
    _waitingForCaller = _startMode == MultiPlayerMode::DirectPlayHost;
    return true;
}

void FileMenu::ChooseStartOptions(int modes[2], bool fog[2], int& advantage, int& rules)
{
    if (IsCampaign()) {
        CampaignDialog dialog(this);
        dialog.exec();
        // Any value other than 1 counts as side 0, which keeps both indexes below in range. With
        // campaign side 1, modes[1] comes from the dialog, modes[0] is automatic and only fog[0]
        // is set; by e-mail both sides get the dialog's mode.
        const int side = CampaignSide() == 1 ? 1 : 0;
        modes[side] = dialog.Mode();
        modes[1 - side] = _mode == MultiPlayerMode::PlayByEmail ? dialog.Mode() : Automatic;
        fog[side] = false;
        fog[1 - side] = true;
        advantage = 0;
        rules = dialog.Rules();
        if (_mode == MultiPlayerMode::PlayByEmail) {
            SetLocalSide(side);
        }
    } else if (IsLocalMode()) {
        ChooseDialog dialog(this);
        // The result of exec is not looked at: however the dialog closes, the scenario opens with
        // the choices it holds.
        dialog.exec();
        UpdateWindow();
        dialog.GetChoices(modes, fog);
        advantage = dialog.ChosenAdvantage();
        rules = dialog.Rules();
        // The player takes the side that is not hidden: fog on side 0 gives local side 1,
        // otherwise side 0.
        SetLocalSide(fog[0] ? 1 : 0);
    } else if (_mode == MultiPlayerMode::HotSeat) {
        RuleDialog dialog("RuleDialog", this, GameOptions::Rules.Get(), false);
        // Cancel keeps the stored rules instead of stopping the start.
        rules = dialog.exec() == QDialog::Accepted ? dialog.Mask() : GameOptions::Rules.Get();
        modes[0] = modes[1] = Manual;
        // Both sides start hidden; GreetHotSeatPlayer uncovers the one to move once its player has
        // answered.
        fog[0] = fog[1] = true;
        advantage = 0;
        SetLocalSide(Engine()._parameters._firstSide);
    } else {
        NewModemDialog dialog(this);
        dialog.exec();
        UpdateWindow();
        modes[0] = modes[1] = Manual;
        const int side = dialog.LocalSide();
        fog[side] = false;
        // The remote side is hidden only if the dialog asks for it. With local side 0 and no fog
        // of war, both entries are false.
        fog[1 - side] = dialog.FogOfWar();
        advantage = dialog.ChosenAdvantage();
        rules = dialog.Rules();
        SetLocalSide(side);
    }
    // Stored for every mode, so the next hot-seat dialog begins with the rules chosen last.
    GameOptions::Rules.Set(rules);
}

bool FileMenu::OpenScenario(const char* name)
{
    const std::string path = StartScenarioFile(name != nullptr ? name : "");
    // A missing scenario returns false without a message; one that exists but cannot be opened or
    // read is reported.
    if (path.empty() || !FileExists(path)) {
        return false;
    }
    std::string error;
    const std::unique_ptr<std::istream> in =
        OpenDataFile(FindGameFile(_GameHomeDirectory, path), "scenario file", error);
    if (!in) {
        MessageBoxX(WithCause("Unable to open scenario file", error).c_str(), "File Read Error",
                    BoxOk | BoxIconWarning);
        return false;
    }
    _pbemEncrypted = false;
    int modes[2] = {Manual, Manual};
    bool fog[2] = {false, false};
    int advantage = 0;
    int rules = 0;
    ChooseStartOptions(modes, fog, advantage, rules);
    XCString report;
    Scenario::TurnNumbers numbers;
    XCList<HexPos> changed;
    bool started = false;
    {
        BattleKeeper kept(Engine());
        const WaitCursor wait;
        started = Engine().StartBattle(*in, modes, fog, report, numbers, changed, path);
        if (!started) {
            // The text is copied before Restore, which reads the kept battle again and could
            // replace it.
            error = Engine().ReadError().Text();
            kept.Restore();
        }
    }
    if (!started) {
        // A scenario that failed to read is neither sent, saved nor played.
        ShowKeptBattle();
        MessageBoxX(WithCause("Error reading scenario file", error).c_str(), "File Read Error", BoxOk | BoxIconWarning);
        return false;
    }
    // The advantage and rules are set on the battle that StartBattle has just built, not on the
    // one before it.
    Engine()._advantage = advantage;
    Engine().SetRules(static_cast<std::uint32_t>(rules));
    for (int side = 0; side < 2; ++side) {
        if (modes[side] == CommandControl) {
            ChooseCommandLeaders(side);
        }
    }
    if (_mode == MultiPlayerMode::HotSeat) {
        GreetHotSeatPlayer();
    }
    // The full state goes out before the releases and changed hexes that belong to it.
    if (IsStateSource()) {
        RestartPbemLog();
        SendFullState();
        SendReleases(Values(numbers.releases));
        SendHexes(Hexes(changed));
    }
    _turnCompleted = false;
    // A battle just begun holds nothing its scenario does not: until something happens
    // in it, leaving it asks nothing.
    SetModified(false);
    // Writes the campaign's file at once. With a start file, its name was set in
    // StartFromTheCommandLine before the scenario opened.
    if (IsCampaign()) {
        SetFolder(SavesFolderName);
        Save();
    }
    // The report is held back when the side to move is under fog of war.
    if (report.Length() > 0 && !Engine().HasFogOfWar(Engine().Side())) {
        MessageBoxX(report.Text(), "New Scenario Message", BoxOk);
    }
    GameLoaded();
    ResetAISpeed();
    // Stays last, as the computer may begin to move here and needs the finished set-up.
    StartAIIfComputerSide();
    return true;
}

void FileMenu::GreetHotSeatPlayer()
{
    if (GameOptions::Beep.Get()) {
        QApplication::beep();
    }
    // After a scenario start both sides are still hidden, so this takes the open view off the
    // screen before the next player is called. The fog lifts only after the message is answered:
    // with side 1 to move, side 1 is shown and side 0 hidden.
    View().RedrawAll();
    const int side = Engine().Side();
    const std::string text = side == 0 ? "Ready for French player" : "Ready for " + _secondSideName + " player";
    MessageBoxX(text.c_str(), "Hot-Seat Play", BoxOk);
    SetLocalSide(side);
    Engine().SetFogOfWar(side, false);
    Engine().SetFogOfWar(1 - side, true);
}

bool FileMenu::GameLoaded()
{
    if (!DisplayMenu::GameLoaded()) {
        return false;
    }
    // An e-mail battle loaded while the other side is to move has nothing to play here, so its
    // turn ends at once; a replay is left alone.
    if (!IsLocalControl() && _mode == MultiPlayerMode::PlayByEmail && !IsReplaying()) {
        EndPbemTurn();
    }
    // The menus and the toolbar show the new battle's modes and states.
    Commands().UpdateStates();
    return true;
}

bool FileMenu::AdvancePhase(bool notifyRemote)
{
    if (!DisplayMenu::AdvancePhase(notifyRemote)) {
        return false;
    }
    EndPbemTurn();
    if (!IsLocalControl() && _mode == MultiPlayerMode::HotSeat && !IsReplaying()) {
        // The turn passes to the other player at this screen through the file.
        SetFolder(SavesFolderName);
        // Calls the frame's Save directly, past the refusals of FileMenu::Save.
        XCWindow::Save();
        if (CanClose()) {
            // Taken as a copy before ResetWindow, so that reopening does not depend on what the
            // reset does to the document's name.
            const std::string path = FileName();
            ResetWindow();
            OpenBattle(path.c_str());
        }
    }
    return true;
}
