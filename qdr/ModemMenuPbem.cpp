// The multi-player layer's play by e-mail and hot seat: the two mode commands,
// the action log of the running turn, and the turn file's writer and reader,
// which commits a received turn only once the player has chosen to go on.
#include "ModemMenu.h"

#include "GameMath.h"
#include "KeyDialog.h"
#include "MessageBox.h"
#include "PbemSideKey.h"
#include "PbemWorkFiles.h"
#include "Sides.h"
#include "StartValues.h"

#include <QApplication>

#include <filesystem>
#include <iterator>
#include <sstream>

namespace {

const char* const LogName = "Saves/pbemail.yyy";

} // namespace

bool ModemMenu::OpenNewLog()
{
    _log.Close();
    const PbemWorkFiles work(SavesFolder());
    std::error_code ignored;
    std::filesystem::create_directories(SavesFolder(), ignored);
    std::filesystem::remove(work.LogPath(), ignored);
    if (_log.Open(work.LogPath().string()))
        return true;
    MessageBoxX((std::string("Error opening log file: ") + LogName).c_str(), "Modem Error", BoxOk);
    return false;
}

bool ModemMenu::StartLogMode(MultiPlayerMode mode)
{
    if (!OpenNewLog())
        return false;
    _mode = mode;
    _localSide = 0;
    _onHostSide = false;
    ResetWindow();
    UpdateControlState();
    return true;
}

void ModemMenu::StartPbem() { StartLogMode(MultiPlayerMode::PlayByEmail); }

void ModemMenu::OnPlayByEmail()
{
    if (RefusedInCampaign() || ToggledOff(MultiPlayerMode::PlayByEmail))
        return;
    if (QueryCloseGame())
        StartPbem();
}

void ModemMenu::OnHotSeat()
{
    if (RefusedInCampaign() || ToggledOff(MultiPlayerMode::HotSeat))
        return;
    if (QueryCloseGame())
        StartLogMode(MultiPlayerMode::HotSeat);
}

void ModemMenu::RestartPbemLog()
{
    _sideKeys = {};
    _typedKeys = {};
    _turnCompleted = false;
    if (IsPbemOrHotSeat())
        OpenNewLog();
}

std::optional<std::string> ModemMenu::AskKey(int side)
{
    KeyDialog dialog(side, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Answer();
}

bool ModemMenu::WritePbemFile(std::ostream& out)
{
    PbemTurn turn;
    const bool sealed = IsPbemEncrypted();
    turn.header = !sealed ? PbemHeader::Plain : IsPbemNoSave() ? PbemHeader::SealedNoSave : PbemHeader::Sealed;
    const std::size_t side = _localSide == 1 ? 1 : 0;
    if (sealed && _typedKeys[side].empty()) {
        const std::optional<std::string> key = AskKey(_localSide);
        if (!key || key->empty())
            return false;
        if (!_sideKeys[side].empty() && !PbemSideKey::Matches(_sideKeys[side], *key)) {
            MessageBoxX("The key does not match the key of your side", "PBEM Message", BoxOk);
            return false;
        }
        _typedKeys[side] = *key;
    }
    if (sealed && _sideKeys[side].empty())
        _sideKeys[side] = PbemSideKey::MakeRecord(_typedKeys[side]).value_or("");
    if (sealed)
        turn.keyRecords = _sideKeys;
    const bool keepsTurn = IsLocalControl() || AutoDefensiveFirePending();
    turn.info =
        keepsTurn ? PbemInfo::DuringTurn(_localSide, _opponentBid, _bid) : PbemInfo::AfterHandOver(_localSide, _bid);
    std::ostringstream battle;
    if (!Engine().WriteBattle(battle))
        return false;
    turn.stateLines = PbemTurnFile::SplitLines(battle.str());
    const PbemWorkFiles work(SavesFolder());
    _log.Close();
    std::string error;
    const auto log = work.LogLines(error);
    if (!log) {
        MessageBoxX(error.c_str(), "Modem Error", BoxOk);
        return false;
    }
    turn.logLines = *log;
    _log.Append(work.LogPath().string());
    const auto text = PbemTurnFile::Write(turn, _typedKeys[side], error);
    if (!text) {
        MessageBoxX(error.c_str(), "PBEM Message", BoxOk);
        return false;
    }
    out << *text;
    if (_turnCompleted && _mode == MultiPlayerMode::PlayByEmail && _localSide != SideToMove()) {
        MessageBoxX("End of Play-by-Email game", "PBEM Message", BoxOk);
    } else if (out.good() && _mode == MultiPlayerMode::PlayByEmail && !keepsTurn) {
        _log.Close();
        if (IsCampaign())
            _pbemCampaignState = 2;
        else
            MessageBoxX("Battle file is ready to be E-Mailed to your opponent", "PBEM Message", BoxOk);
    }
    update();
    return out.good();
}

bool ModemMenu::ReadPbemFile(std::istream& in)
{
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<PbemTurn> turn = PbemTurnFile::Read(text, error);
    const auto refuse = [&](const std::string& why) {
        MessageBoxX(why.c_str(), "PBEM Message", BoxOk | BoxIconStop);
        return false;
    };
    if (!turn)
        return refuse(error);
    const int side = turn->info.receivingSide;
    const bool knowsKeys = !_sideKeys[0].empty() || !_sideKeys[1].empty();
    if (knowsKeys && !PbemTurnFile::MatchesKnownKeys(*turn, _sideKeys))
        return refuse("The side keys of the turn file differ from those of this game");
    std::string key;
    if (turn->IsSealed() && !turn->keyRecords[static_cast<std::size_t>(side)].empty()) {
        const std::optional<std::string> typed = AskKey(side);
        if (!typed || !PbemTurnFile::CheckSideKey(*turn, side, *typed))
            return refuse("The key does not match the key of your side");
        key = *typed;
    }
    if (turn->stateSealed && !PbemTurnFile::OpenState(*turn, key, error))
        return refuse(error);
    if (_mode == MultiPlayerMode::HotSeat) {
        if (GameOptions::Beep.Get())
            QApplication::beep();
        const std::string ready = std::string("Ready for ") + SideName(side) + " player";
        MessageBoxX(ready.c_str(), "Hot-Seat Play", BoxOk);
    }
    int answer = AnswerNo;
    if (turn->info.replay == 1) {
        const std::string question =
            std::string("Do you want to see the ") + SideName(OtherSide(side)) + " battle replay?";
        answer = MessageBoxX(question.c_str(), "Replay Message", BoxYesNoCancel);
        update();
        if (answer == AnswerCancel && IsCampaign()) {
            EndCampaign();
            QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
            return true;
        }
        if (answer == AnswerCancel && _mode == MultiPlayerMode::PlayByEmail)
            return true; // the battle in play stays as it was
    }
    const PbemWorkFiles work(SavesFolder());
    _log.Close();
    if (!work.Commit(*turn, error))
        return refuse(error);
    _pbemEncrypted = turn->IsSealed();
    _pbemNoSave = turn->header == PbemHeader::SealedNoSave;
    _sideKeys = turn->keyRecords;
    _typedKeys = {};
    if (!key.empty())
        _typedKeys[static_cast<std::size_t>(side)] = key;
    _turnCompleted = false;
    _localSide = side;
    _opponentBid = turn->info.otherBid;
    _bid = turn->info.ownBid;
    SeedRandom(turn->seed, false);
    if (turn->info.replay == 0)
        return LoadPbemState(false, false);
    if (answer == AnswerYes)
        return StartReplay(work.LogPath().string());
    return LoadPbemState(true, true);
}

bool ModemMenu::LoadPbemState(bool newTurn, bool refreshView)
{
    if (_opponentBid != -1) {
        MessageBoxX("Your opponent has placed a PBEM termination bid", "PBEM Message", BoxOk | BoxIconWarning);
        update();
    }
    const PbemWorkFiles work(SavesFolder());
    std::ifstream state(work.StatePath(), std::ios::binary);
    Control& engine = Engine();
    if (!state || !engine.ReadBattle(state, true, "Saves/pbemail.xxx"))
        return false;
    if (!newTurn) {
        _log.Append(work.LogPath().string());
        return GameLoaded();
    }
    OpenNewLog();
    const bool fog[2] = {engine.HasFogOfWar(0), engine.HasFogOfWar(1)};
    engine.SetFogOfWar(0, fog[1]);
    engine.SetFogOfWar(1, fog[0]);
    _turnCompleted = false;
    SendFullState();
    if (refreshView) {
        GameLoaded();
    } else {
        View().RedrawAll();
        setWindowTitle(IsCampaign() ? QStringLiteral("Campaign Game") : QString::fromUtf8(engine.Title().Text()));
        IndexOrganisations();
    }
    PhaseStarted();
    if (_mode == MultiPlayerMode::PlayByEmail && _localSide != SideToMove())
        _turnCompleted = true;
    UpdateControlState();
    UpdateStatusText();
    return true;
}
