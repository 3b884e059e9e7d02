// The multi-player layer's play by e-mail and hot seat: the two mode commands,
// the action log of the running turn, and the turn file's writer and reader,
// which commits a received turn only once the player has chosen to go on.
#include "ModemMenu.h"

#include "GameMath.h"
#include "KeyDialog.h"
#include "MessageBox.h"
#include "PbemGameRecord.h"
#include "PbemSideKey.h"
#include "PbemWorkFiles.h"
#include "RandomGlobals.h"
#include "Sides.h"
#include "StartValues.h"

#include <QApplication>

#include <filesystem>
#include <iterator>
#include <sstream>

namespace {

// Passes a battle between two players as a turn file and starts the turn of the player who
// receives it. WritePbemFile packs the battle, keys, bids and action log into a turn and leaves a
// summary in _writtenTurn, which DocumentWritten takes up once the document is written.
// ReadPbemFile runs the other way: it judges the turn, opens it with the side's key, reads the
// battle, commits the work files, and then starts a replay or goes to BeginPbemTurn. After a
// replay, LoadPbemState rejoins that path from the state work file. The log must be closed while
// its file is read or replaced.
const char* const LogName = "Saves/pbemail.yyy";
const char* const StateName = "Saves/pbemail.xxx";

// The first lines of a battle's text, which give its turn and phase.
constexpr std::size_t PositionLines = 3;

} // namespace

// Starts an empty log. The old log is closed before its file is removed, and errors of the folder
// and remove calls are ignored because the open that follows decides the result. What the previous
// log held is gone afterwards, so a turn that is resumed must append instead.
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

// The mode and side change only after the log has opened, so a failure leaves the player in the
// mode that was running.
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
    // Either check ends the command before the player is asked about closing the game in play.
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

// Forgets both sides' keys, so the next sealed write asks for a key and makes a fresh record.
// _newGame then lets DocumentWritten replace the kept game record without loading it.
void ModemMenu::RestartPbemLog()
{
    _sideKeys = {};
    _typedKeys = {};
    _turnCompleted = false;
    _newGame = true;
    if (IsPbemOrHotSeat())
        OpenNewLog();
}

// A cancelled dialog gives nullopt, while an accepted empty answer gives an empty string.
// WritePbemFile stops on both; ReadPbemFile leaves the empty answer to CheckSideKey.
std::optional<std::string> ModemMenu::AskKey(int side)
{
    KeyDialog dialog(side, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Answer();
}

// Builds the whole text in memory before touching the stream, so a cancelled key, an unreadable
// log or a failed sealing leaves the stream unwritten. A key typed here stays in _typedKeys even
// when a later step fails.
bool ModemMenu::WritePbemFile(std::ostream& out)
{
    // Dropped first, so that a write that fails cannot leave an earlier turn for DocumentWritten
    // to announce.
    _writtenTurn.reset();
    PbemTurn turn;
    const bool sealed = IsPbemEncrypted();
    turn.header = !sealed ? PbemHeader::Plain : IsPbemNoSave() ? PbemHeader::SealedNoSave : PbemHeader::Sealed;
    const std::size_t side = _localSide == 1 ? 1 : 0;
    // The key is asked for once per side and then kept. If the side already has a key record, the
    // answer must match it, or the turn would be sealed with a key its own record rejects.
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
    // A turn saved before it is over carries both bids, so that it can be resumed; one that is
    // handed over carries the local side's bid alone.
    const bool keepsTurn = IsLocalControl() || AutoDefensiveFirePending();
    turn.info =
        keepsTurn ? PbemInfo::DuringTurn(_localSide, _opponentBid, _bid) : PbemInfo::AfterHandOver(_localSide, _bid);
    std::ostringstream battle;
    if (!Engine().WriteBattle(battle))
        return false;
    turn.stateLines = PbemTurnFile::SplitLines(battle.str());
    const PbemWorkFiles work(SavesFolder());
    // LogLines reads the file from disk, so the log is closed for it and reopened for appending
    // once the lines are copied.
    _log.Close();
    std::string error;
    const auto log = work.LogLines(error);
    if (!log) {
        MessageBoxX(error.c_str(), "Modem Error", BoxOk);
        return false;
    }
    turn.logLines = *log;
    _log.Append(work.LogPath().string());
    // The digest is stored in the turn as well, and reaches the game record through the summary
    // below.
    const auto text = PbemTurnFile::Write(turn, _typedKeys[side], error, &turn.digest);
    if (!text) {
        MessageBoxX(error.c_str(), "PBEM Message", BoxOk);
        return false;
    }
    out << *text;
    // The turn is announced, and kept in the game, once the file stands whole (DocumentWritten).
    WrittenTurn written;
    written.endOfGame = _turnCompleted && _mode == MultiPlayerMode::PlayByEmail && _localSide != SideToMove();
    written.handedOver = !written.endOfGame && out.good() && _mode == MultiPlayerMode::PlayByEmail && !keepsTurn;
    // The log went out with the file, so nothing more may be added to it after the hand-over.
    if (written.handedOver)
        _log.Close();
    // The summary keeps the position lines and drops the bulk of the turn. The minimum stops
    // resize from padding a short text: 5000 lines become 3, but 2 stay 2.
    turn.stateLines.resize(std::min(turn.stateLines.size(), PositionLines));
    turn.logLines.clear();
    written.turn = std::move(turn);
    _writtenTurn = std::move(written);
    update();
    return out.good();
}

// Takes the summary out of _writtenTurn before showing any message, so one write is announced and
// recorded once. Without a summary, or outside the two log modes, just the base class's step runs.
void ModemMenu::DocumentWritten()
{
    OptionsMenu::DocumentWritten();
    if (!_writtenTurn || !IsPbemOrHotSeat())
        return;
    const WrittenTurn written = std::move(*_writtenTurn);
    _writtenTurn.reset();
    if (_mode == MultiPlayerMode::PlayByEmail) {
        // The first turn of a new scenario begins a new game in place of the one kept.
        PbemGameRecord game;
        std::string error;
        // A record that fails to load is left as it is on disk: the player is warned and this turn
        // is not entered in it.
        if (!_newGame && !game.Load(GameRecordPath(), error))
            MessageBoxX(error.c_str(), "PBEM Message", BoxOk | BoxIconWarning);
        else
            KeepInGame(game, written.turn, true);
        _newGame = false;
    }
    if (written.endOfGame) {
        MessageBoxX("End of Play-by-Email game", "PBEM Message", BoxOk);
    } else if (written.handedOver) {
        if (IsCampaign())
            _pbemCampaignState = 2;
        else
            MessageBoxX("Battle file is ready to be E-Mailed to your opponent", "PBEM Message", BoxOk);
    }
}

// Called after the turn has been written or committed, so a failed save warns without undoing the
// turn. The first side comes from the engine, which means a received battle must be read before
// this call.
void ModemMenu::KeepInGame(PbemGameRecord& game, const PbemTurn& turn, bool written)
{
    if (written)
        game.NoteWritten(turn);
    else
        game.NoteRead(turn);
    game.SetFirstSide(Engine()._parameters._firstSide);
    std::string error;
    if (!game.Save(GameRecordPath(), error)) {
        const std::string text =
            "The record of this game could not be kept, so later turn files of it are not "
            "checked against this one:\n" +
            error;
        MessageBoxX(text.c_str(), "PBEM Message", BoxOk | BoxIconWarning);
    }
}

std::filesystem::path ModemMenu::GameRecordPath() const
{
    return std::filesystem::path(SavesFolder()) / PbemGameRecord::FileName;
}

// True means that reading may go on. A yes to a new game clears just the record in memory; the
// file on disk changes when KeepInGame saves, so a later refusal still leaves the old game intact.
bool ModemMenu::JudgeTurn(PbemGameRecord& game, const PbemTurn& turn)
{
    const PbemGameRecord::Judgement judgement = game.Judge(turn);
    switch (judgement.verdict) {
    case PbemGameRecord::Verdict::Accept: return true;
    case PbemGameRecord::Verdict::Refuse:
        MessageBoxX(judgement.why.c_str(), "PBEM Message", BoxOk | BoxIconStop);
        return false;
    case PbemGameRecord::Verdict::AskNewGame: break;
    }
    const std::string question = "This turn file is not a turn of the game kept in this folder: " + judgement.why +
                                 ".\nBegin a new game with it? The game kept here cannot be continued then.";
    if (MessageBoxX(question.c_str(), "PBEM Message", BoxYesNo | BoxIconQuestion) != AnswerYes)
        return false;
    game.Clear();
    return true;
}

// Returns false with a message when the turn is refused, but true when the player cancels at the
// replay question, since that is no error.
bool ModemMenu::ReadPbemFile(std::istream& in)
{
    std::string error;
    std::optional<PbemTurn> turn = PbemTurnFile::Read(in, error);
    const auto refuse = [&](const std::string& why) {
        MessageBoxX(why.c_str(), "PBEM Message", BoxOk | BoxIconStop);
        return false;
    };
    if (!turn)
        return refuse(error);
    const int side = turn->info.receivingSide;
    // By e-mail the turn must continue the game kept in this home, however fresh the program.
    const bool judged = _mode == MultiPlayerMode::PlayByEmail;
    PbemGameRecord game;
    if (judged && !game.Load(GameRecordPath(), error))
        return refuse(error);
    if (judged && !JudgeTurn(game, *turn))
        return false;
    // At one screen the game lives in this program only: the keys it has met bind its turns.
    const bool knowsKeys = !_sideKeys[0].empty() || !_sideKeys[1].empty();
    if (!judged && knowsKeys && !PbemTurnFile::MatchesKnownKeys(*turn, _sideKeys))
        return refuse("The side keys of the turn file differ from those of this game");
    std::string key;
    // A side without a key record is not asked, and the key stays empty. That is the case for a
    // side that has not yet set one.
    if (turn->IsSealed() && !turn->keyRecords[static_cast<std::size_t>(side)].empty()) {
        const std::optional<std::string> typed = AskKey(side);
        if (!typed || !PbemTurnFile::CheckSideKey(*turn, side, *typed))
            return refuse("The key does not match the key of your side");
        key = *typed;
    }
    if (turn->stateSealed && !PbemTurnFile::OpenState(*turn, key, error))
        return refuse(error);
    // Where the battle stands is known only now that its state is open.
    if (judged && !JudgeTurn(game, *turn))
        return false;
    if (_mode == MultiPlayerMode::HotSeat) {
        if (GameOptions::Beep.Get())
            QApplication::beep();
        const std::string ready = std::string("Ready for ") + SideName(side) + " player";
        MessageBoxX(ready.c_str(), "Hot-Seat Play", BoxOk);
    }
    // A turn without a replay keeps this answer and so takes the path without one below.
    int answer = AnswerNo;
    if (turn->info.replay == 1) {
        const std::string question =
            std::string("Do you want to see the ") + SideName(OtherSide(side)) + " battle replay?";
        answer = MessageBoxX(question.c_str(), "Replay Message", BoxYesNoCancel);
        update();
        // Cancelling in a campaign ends it. The close is queued, so the window is not closed while
        // this call is still running inside it.
        if (answer == AnswerCancel && IsCampaign()) {
            EndCampaign();
            QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
            return true;
        }
        // At hot seat outside a campaign, cancel is treated like no: the turn is still taken,
        // without its replay.
        if (answer == AnswerCancel && _mode == MultiPlayerMode::PlayByEmail)
            return true; // the battle in play stays as it was
    }
    // Nothing of the turn is taken before its battle has read: the engine goes back to the
    // battle it held when the read fails (the document layer keeps it), the dice too.
    const RandomSC dice = _randomSC;
    SeedRandom(turn->seed, false);
    std::istringstream state(PbemTurnFile::JoinLines(turn->stateLines));
    if (!Engine().ReadBattle(state, true, StateName)) {
        _randomSC = dice;
        return refuse(std::string("The battle of the turn file cannot be read: ") + Engine().ReadError().Text());
    }
    const PbemWorkFiles work(SavesFolder());
    // Commit puts the turn's files in place of the work files, so the log must not be open. If it
    // fails, logging goes on at the end of the log as before.
    _log.Close();
    if (!work.Commit(*turn, error)) {
        _randomSC = dice;
        _log.Append(work.LogPath().string());
        return refuse(error);
    }
    if (judged)
        KeepInGame(game, *turn, false);
    _newGame = false;
    // The turn is now taken, and the game's settings follow it: a sealed turn is answered with a
    // sealed one. Of the typed keys just the receiving side's is kept, which saves WritePbemFile
    // from asking again.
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
    // BeginPbemTurn is not called on this path; the end of the replay, or Escape, gets there
    // through LoadPbemState, which also shows the bid.
    if (answer == AnswerYes && turn->info.replay == 1) {
        // The replay draws its dice as the turn's first reader did.
        SeedRandom(turn->seed, false);
        return StartReplay(work.LogPath().string());
    }
    ShowOpponentBid();
    return BeginPbemTurn(turn->info.replay == 1, turn->info.replay == 1);
}

// A bid of -1 means that none was placed.
void ModemMenu::ShowOpponentBid()
{
    if (_opponentBid != -1) {
        MessageBoxX("Your opponent has placed a PBEM termination bid", "PBEM Message", BoxOk | BoxIconWarning);
        update();
    }
}

// Reads the battle again from the committed state file, because a replay has played its messages
// over the one in the engine. A missing or unreadable file gives false.
bool ModemMenu::LoadPbemState(bool newTurn, bool refreshView)
{
    ShowOpponentBid();
    const PbemWorkFiles work(SavesFolder());
    std::ifstream state(work.StatePath(), std::ios::binary);
    if (!state || !Engine().ReadBattle(state, true, StateName))
        return false;
    return BeginPbemTurn(newTurn, refreshView);
}

// A turn that is resumed keeps its log and fog settings and is merely shown. A new one gets an
// empty log, exchanged fog and the start of its phase.
bool ModemMenu::BeginPbemTurn(bool newTurn, bool refreshView)
{
    const PbemWorkFiles work(SavesFolder());
    Control& engine = Engine();
    if (!newTurn) {
        _log.Append(work.LogPath().string());
        return GameLoaded();
    }
    OpenNewLog();
    // Both flags are copied before either is set. With fog {true, false}, side 0 gets false and
    // side 1 gets true; without the copy, both would end up false.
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
    // The phase start can leave the other side to move. WritePbemFile takes this mark, if the
    // local side is still not to move, as the end of the game.
    if (_mode == MultiPlayerMode::PlayByEmail && _localSide != SideToMove())
        _turnCompleted = true;
    UpdateControlState();
    UpdateStatusText();
    return true;
}
