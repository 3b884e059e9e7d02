// The game record of play by e-mail: its judgement of turn files and its file, a few plain
// lines that this program writes and reads back.
#include "PbemGameRecord.h"

#include "DataFileOpener.h"
#include "LineReader.h"
#include "PbemSideKey.h"
#include "SafeFileWrite.h"
#include "Sides.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <locale>
#include <sstream>

namespace {

// Judges a turn in two stages, its keys first and its age second, and leaves the record unchanged
// while doing so. A turn that is taken must then be passed to NoteRead or NoteWritten, or the next
// judgement will not count it. Both go through Note, which feeds the shared keys and digest list
// but keeps the last position read apart from the last one written. Text and ReadText have to
// agree on words and order of fields within a line, since Load and Save carry the record between
// runs through them.
constexpr const char* FirstLine = "Vellmoor play-by-e-mail game";
constexpr const char* KeyWords[2] = {"key0", "key1"};
// The record holds its lines and a digest per turn; anything longer is not one.
constexpr std::size_t MaxRecordLines = PbemGameRecord::MaxTurnsKept + 16;

// Only lower case is taken, because digests are compared as plain text and the same digest in
// capitals would not match.
bool IsDigest(std::string_view text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The whole numbers of a text separated by one blank, exactly count of them.
std::optional<std::vector<int>> Numbers(std::string_view text, std::size_t count)
{
    std::vector<int> values(count);
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The end is tested before the character is read. from_chars skips no blanks, so "12 0 3"
        // reads as three numbers while a doubled blank is refused, as is a number too large for
        // int.
        if (i > 0 && (at == end || *at++ != ' '))
            return std::nullopt;
        const auto [next, failure] = std::from_chars(at, end, values[i]);
        if (failure != std::errc())
            return std::nullopt;
        at = next;
    }
    // Anything left after the last number refuses the text.
    if (at != end)
        return std::nullopt;
    return values;
}

std::string PositionText(const std::optional<PbemPosition>& position)
{
    if (!position)
        return "-";
    return std::to_string(position->turn) + " " + std::to_string(position->side) + " " +
           std::to_string(position->phase);
}

// A "-" means no position and leaves good as it was, so an empty result alone does not tell
// absence from damage; good does.
std::optional<PbemPosition> ReadPosition(std::string_view text, bool& good)
{
    if (text == "-")
        return std::nullopt;
    const auto values = Numbers(text, 3);
    good = values && (*values)[1] >= 0 && (*values)[1] <= 1 && (*values)[2] >= 0 && (*values)[2] <= 3;
    if (!good)
        return std::nullopt;
    return PbemPosition{(*values)[0], (*values)[1], (*values)[2]};
}

// "word rest" split at the first blank; the rest is empty for a word alone.
std::pair<std::string_view, std::string_view> WordAndRest(std::string_view line)
{
    // Both parts are views into the line and last only until the line is read anew, which is why
    // ReadText copies what it keeps.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return {line, {}};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

// The order of a position in its turn when the first side is known: the first side's part
// (movement, the other side's defensive fire, offensive fire, melee), then the other side's.
int PlaceInTurn(const PbemPosition& position, int firstSide)
{
    // In phase 1 the side to move is the one firing defensively, so the part belongs to its
    // opponent. With side 0 first, side 1 in phase 1 is place 1, between side 0's phases 0 and 2,
    // while side 0 in phase 1 is place 5.
    const int owner = position.phase == 1 ? OtherSide(position.side) : position.side;
    return (owner == firstSide ? 0 : 4) + position.phase;
}

std::string WithSide(const char* format, int side)
{
    // The format must contain "%s": without it find gives npos and replace throws.
    std::string text = format;
    text.replace(text.find("%s"), 2, SideName(side));
    return text;
}

} // namespace

std::optional<PbemPosition> PbemPosition::Of(const std::vector<std::string>& stateLines)
{
    if (stateLines.size() < 3)
        return std::nullopt;
    // year month day hour minute side phase turn last turn
    std::istringstream in(stateLines[2]);
    // The classic locale keeps the user's regional number format from changing how the line reads.
    in.imbue(std::locale::classic());
    std::array<long long, 9> values{};
    for (long long& value : values)
        if (!(in >> value))
            return std::nullopt;
    in >> std::ws;
    // Values 5, 6 and 7 are the side, phase and turn; the others only have to be numbers.
    const long long side = values[5];
    const long long phase = values[6];
    const long long turn = values[7];
    // Skipping the blanks first lets a line with trailing blanks reach its end, while a tenth
    // field is refused. The upper limit on the turn keeps the later cast to int exact.
    if (!in.eof() || side < 0 || side > 1 || phase < 0 || phase > 3 || turn < 0 || turn > 1000000)
        return std::nullopt;
    return PbemPosition{static_cast<int>(turn), static_cast<int>(side), static_cast<int>(phase)};
}

PbemGameRecord::Order PbemGameRecord::Compare(const PbemPosition& position,
                                              const std::optional<PbemPosition>& kept) const
{
    // With nothing kept, every position counts as progress.
    if (!kept)
        return Order::Later;
    if (position == *kept)
        return Order::Same;
    if (position.turn != kept->turn)
        return position.turn < kept->turn ? Order::Earlier : Order::Later;
    if (_firstSide < 0)
        return Order::Unknown;
    // Different positions of one turn have different places from 0 to 7, so equality needs no case
    // here. With side 0 first, side 1 in phase 1 (place 1) is earlier than side 0 in phase 2
    // (place 2) of the same turn.
    return PlaceInTurn(position, _firstSide) < PlaceInTurn(*kept, _firstSide) ? Order::Earlier : Order::Later;
}

PbemGameRecord::Judgement PbemGameRecord::Judge(const PbemTurn& turn) const
{
    // This also guards JudgeOrder, which takes the last digest without asking whether there is
    // one.
    if (IsEmpty())
        return {};
    const Judgement keys = JudgeKeys(turn);
    if (keys.verdict != Verdict::Accept)
        return keys;
    // In a sealed game the keys bind the turn to the game: an older one is refused outright.
    return JudgeOrder(turn, _sealed);
}

PbemGameRecord::Judgement PbemGameRecord::JudgeKeys(const PbemTurn& turn) const
{
    if (_sealed && !turn.IsSealed()) {
        const auto position = PbemPosition::Of(turn.stateLines);
        // A plain file from before the kept positions may be the start of another game, so the
        // player is asked; one that is level, later or unreadable is refused.
        if (position &&
            (Compare(*position, _lastRead) == Order::Earlier || Compare(*position, _lastWritten) == Order::Earlier))
            return {Verdict::AskNewGame, "it is not sealed, while the turns of that game are"};
        return {Verdict::Refuse,
                "The turns of this game are sealed, but this turn file is not: a turn of the game "
                "is never sent plain"};
    }
    if (!turn.IsSealed())
        return {};
    bool known = false;
    bool shared = false;
    for (std::size_t side = 0; side < 2; ++side) {
        known = known || !_keys[side].empty();
        // One matching key is enough to tie the turn to the game. With A and B kept, a turn with C
        // and D asks for a new game, while one with A and C goes on to the loop below and is
        // refused for its second key.
        shared = shared || (!_keys[side].empty() && turn.keyRecords[side] == _keys[side]);
    }
    if (known && !shared)
        return {Verdict::AskNewGame, "the keys of both sides differ from those of that game"};
    for (int side = 0; side < 2; ++side) {
        const std::string& kept = _keys[static_cast<std::size_t>(side)];
        const std::string& record = turn.keyRecords[static_cast<std::size_t>(side)];
        // A side without a kept key may bring its first one here; Note stores it once the turn is
        // taken.
        if (kept.empty() || record == kept)
            continue;
        if (record.empty())
            return {Verdict::Refuse,
                    WithSide("The turn file has lost the key of the %s side, which this game has established", side)};
        return {Verdict::Refuse,
                WithSide("The key of the %s side in the turn file is not the one this game has established", side)};
    }
    return {};
}

PbemGameRecord::Judgement PbemGameRecord::JudgeOrder(const PbemTurn& turn, bool bound) const
{
    // The latest turn may be opened again. This must come before the search below, which would
    // find the same digest and call it older.
    if (turn.digest == _turns.back())
        return {};
    const Judgement older =
        bound ? Judgement{Verdict::Refuse,
                          "This turn file is older than the last turn of this game read or written "
                          "here"}
              : Judgement{Verdict::AskNewGame, "it is older than the last turn of that game read or written here"};
    if (std::find(_turns.begin(), _turns.end(), turn.digest) != _turns.end())
        return older;
    // A sealed state shows no position, so the order check ends here until the caller asks again
    // with the state open.
    if (turn.stateSealed)
        return {};
    const auto position = PbemPosition::Of(turn.stateLines);
    if (!position)
        return {Verdict::Refuse, "The battle in the turn file has no turn and phase that can be read"};
    // An equal position under a new digest counts as older too, since the turn brings the battle
    // no further. An Unknown order passes.
    for (const auto* kept : {&_lastRead, &_lastWritten}) {
        const Order order = Compare(*position, *kept);
        if (order == Order::Earlier || order == Order::Same)
            return older;
    }
    return {};
}

void PbemGameRecord::Note(const PbemTurn& turn, std::optional<PbemPosition>& last)
{
    // Once sealed, the game stays sealed, and a turn without a key for a side does not erase the
    // kept one.
    _sealed = _sealed || turn.IsSealed();
    for (std::size_t side = 0; side < 2; ++side)
        if (!turn.keyRecords[side].empty())
            _keys[side] = turn.keyRecords[side];
    // An unreadable or still sealed state leaves the earlier position in place.
    if (const auto position = PbemPosition::Of(turn.stateLines))
        last = position;
    if (turn.digest.empty())
        return;
    // A repeated digest moves to the end instead of standing twice, because JudgeOrder takes the
    // last entry as the latest turn.
    std::erase(_turns, turn.digest);
    _turns.push_back(turn.digest);
    if (_turns.size() > MaxTurnsKept)
        _turns.erase(_turns.begin(), _turns.begin() + static_cast<std::ptrdiff_t>(_turns.size() - MaxTurnsKept));
}

void PbemGameRecord::NoteRead(const PbemTurn& turn) { Note(turn, _lastRead); }

void PbemGameRecord::NoteWritten(const PbemTurn& turn) { Note(turn, _lastWritten); }

std::string PbemGameRecord::Text() const
{
    std::string text =
        std::string(FirstLine) + "\nsealed " + (_sealed ? "1" : "0") + "\nfirst " + std::to_string(_firstSide) + "\n";
    // A side without a key still gets its line, with the word alone.
    for (std::size_t side = 0; side < 2; ++side)
        text += std::string(KeyWords[side]) + (_keys[side].empty() ? "" : " " + _keys[side]) + "\n";
    text += "read " + PositionText(_lastRead) + "\nwritten " + PositionText(_lastWritten) + "\n";
    for (const std::string& digest : _turns)
        text += "turn " + digest + "\n";
    return text;
}

bool PbemGameRecord::ReadText(std::istream& in, std::string& error)
{
    LineReader lines(in, FileName);
    // Lines are gathered in a separate record, so damaged text leaves this one untouched.
    PbemGameRecord read;
    std::string line;
    std::size_t count = 0;
    bool good = lines.ReadLine(line) && line == FirstLine;
    // The first line is not counted. A full record has six further lines and 4096 turns, 4102 in
    // all, within the limit of 4112.
    while (good && lines.ReadLine(line) && ++count <= MaxRecordLines) {
        const auto [word, rest] = WordAndRest(line);
        if (word == "sealed" && (rest == "0" || rest == "1")) {
            read._sealed = rest == "1";
        } else if (word == "first" && (rest == "-1" || rest == "0" || rest == "1")) {
            read._firstSide = rest == "-1" ? -1 : rest == "1" ? 1 : 0;
        } else if ((word == KeyWords[0] || word == KeyWords[1]) && PbemSideKey::IsWellFormed(rest)) {
            read._keys[word == KeyWords[0] ? 0 : 1] = std::string(rest);
        } else if (word == "read" || word == "written") {
            (word == "read" ? read._lastRead : read._lastWritten) = ReadPosition(rest, good);
        } else if (word == "turn" && IsDigest(rest) && read._turns.size() < MaxTurnsKept) {
            read._turns.emplace_back(rest);
        } else {
            // An unknown word or a bad value condemns the whole record; nothing is skipped.
            good = false;
        }
    }
    if (!good || count > MaxRecordLines || lines.Error().IsSet()) {
        error = "the record of the game kept in this folder is damaged";
        return false;
    }
    *this = std::move(read);
    return true;
}

bool PbemGameRecord::Load(const std::filesystem::path& file, std::string& error)
{
    // After a failed load the record is empty and Judge would accept any turn, so the caller must
    // heed the result.
    Clear();
    std::error_code missing;
    // The link itself is looked at, not its target: a dangling link counts as a file and fails on
    // opening instead of passing for no game.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, missing)))
        return true;
    const std::unique_ptr<std::istream> in = OpenDataFile(file.string(), "game record", error);
    if (in && ReadText(*in, error))
        return true;
    // ReadText knows no path, so its message gets one here.
    if (in)
        error = file.string() + ": " + error;
    error += "; remove it to begin a new game in this folder";
    return false;
}

bool PbemGameRecord::Save(const std::filesystem::path& file, std::string& error) const
{
    const std::string text = Text();
    return WriteFileSafely(
        file.string(), [&](std::ostream& out) { return static_cast<bool>(out << text); }, error);
}
